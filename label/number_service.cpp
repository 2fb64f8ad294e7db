#include "label/number_service.h"

#include "platform/codepage.h"
#include "common/md5/md5.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace number_service {

QString requestToken(const QString &countText, const QString &programId, const QDate &today)
{
    return MD5Hex(countText + programId + today.toString(QStringLiteral("MM-yyyy"))).toLower();
}

QByteArray requestAddress(const QString &page, const QString &countText, const QString &token)
{
    return QUrl(page.trimmed()).toEncoded() + "?@=" + countText.toLatin1() + "&@@=" + token.toLatin1();
}

int seriesCount(const QString &typed)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(typed).hasMatch() ? typed.toInt() : 0;
}

Reply parseReply(const QByteArray &body)
{
    Reply r;
    r.trimmed = cp1254::decode(body).trimmed();
    r.isError = r.trimmed.contains(u'#');
    if (!r.trimmed.isEmpty()) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        r.lines = r.trimmed.split(breaks);
    }
    return r;
}

bool isNumber(const QString &line)
{
    return line.trimmed().size() == kNumberLength;
}

} // namespace number_service

NumberServiceClient::NumberServiceClient(QObject *parent)
    : QObject(parent), m_nam(new QNetworkAccessManager(this))
{
    // The service is reached directly, as the program always did.
    m_nam->setProxy(QNetworkProxy::NoProxy);
}

NumberServiceClient::Result NumberServiceClient::get(const QByteArray &address)
{
    Result result;
    const QUrl url = QUrl::fromEncoded(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        result.error = QStringLiteral("Geçersiz adres: ") + QString::fromLatin1(address);
        return result;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(m_timeoutMs);

    QNetworkReply *reply = m_nam->get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout waits only for silence: a service that keeps
    // sending a little, or sends without end, is stopped here.
    bool tooLong = false;
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (!tooLong && (received > number_service::kMaxReplyBytes || total > number_service::kMaxReplyBytes)) {
            tooLong = true;
            reply->abort();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    if (!reply->isFinished()) {
        deadline.start(m_timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLong) {
        result.error = QStringLiteral("Numara servisinin yanıtı beklenenden uzun (%1 bayttan fazla).")
                           .arg(number_service::kMaxReplyBytes);
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        result.error = QStringLiteral("Numara servisi %1 saniye içinde yanıt vermedi.")
                           .arg(QString::number(m_timeoutMs / 1000.0, 'g', 3).replace(u'.', u','));
    } else if (status != 0 && (status < 200 || status > 299)) {
        // Redirects are not followed: the service answers at its own address.
        result.error = QStringLiteral("HTTP %1 %2")
                           .arg(status)
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else {
        result.ok = true;
        result.body = reply->readAll();
    }
    reply->deleteLater();
    return result;
}
