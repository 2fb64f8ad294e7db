/*
 * Builds requests for a number service, reads its replies, and fetches them with a blocking HTTP
 * GET. The free functions form the token and address from the typed count, split a reply into
 * lines and word network errors. NumberServiceClient::get() runs a local event loop until the
 * reply finishes, the size limit or the deadline aborts it, or the user cancels from a wait
 * window. That window appears only when the reply takes longer than the wait delay. The Result
 * carries either the body or a message, and cancelled is set only for a user cancel.
 */
#include "label/number_service.h"

#include "platform/codepage.h"
#include "common/md5/md5.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace number_service {

QString requestToken(const QString &countText, const QString &programId, const QDate &today)
{
    // The token is the lower-case MD5 hex of count text, program id and today's "MM-yyyy", so the
    // same count and id give the same token throughout a calendar month.
    return MD5Hex(countText + programId + today.toString(QStringLiteral("MM-yyyy"))).toLower();
}

QByteArray requestAddress(const QString &page, const QString &countText, const QString &token)
{
    // Encodes the page through QUrl, then appends the count and token as raw Latin-1 under the
    // keys "@" and "@@"; neither is percent-encoded here.
    return QUrl(page.trimmed()).toEncoded() + "?@=" + countText.toLatin1() + "&@@=" + token.toLatin1();
}

int seriesCount(const QString &typed)
{
    // Allows leading spaces and one sign but no trailing spaces: "  12" gives 12, while "12 " and
    // "1a" give 0. A number too large for int also gives 0 through toInt's ok flag.
    static const QRegularExpression number(QStringLiteral("^ *[+-]?[0-9]+$"));
    if (!number.match(typed).hasMatch())
        return 0;
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString seriesCountText(const QString &typed)
{
    qsizetype i = 0;
    // Drops leading spaces and one '+' but keeps a '-' and everything after it: "  +7" becomes "7"
    // and " -3" becomes "-3".
    while (i < typed.size() && typed.at(i) == u' ')
        ++i;
    if (i < typed.size() && typed.at(i) == u'+')
        ++i;
    return typed.mid(i);
}

Reply parseReply(const QByteArray &body)
{
    Reply r;
    // Decodes the body as code page 1254 and trims it; a '#' anywhere in it marks the whole reply
    // as an error.
    r.trimmed = cp1254::decode(body).trimmed();
    r.isError = r.trimmed.contains(u'#');
    // An empty reply gives no lines rather than one empty line. CR LF, a lone CR and a lone LF all
    // split, so "A\r\nB" gives two lines.
    if (!r.trimmed.isEmpty()) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        r.lines = r.trimmed.split(breaks);
    }
    return r;
}

bool isNumber(const QString &line)
{
    // Only the trimmed length is checked against kNumberLength, not which characters make up the
    // line.
    return line.trimmed().size() == kNumberLength;
}

QString failureText(QNetworkReply::NetworkError error, const QString &detail)
{
    // Most messages point to the setting that holds the service address. When present, the Qt
    // error text is appended in brackets after the message.
    const QString address = QStringLiteral("servis adresini (ayarlar.ini, web_pg)");
    QString text;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        text = QStringLiteral("Numara servisine bağlanılamadı: sunucu bağlantıyı reddetti.\r\nAyarlardaki ") +
               address + QStringLiteral(" ve servisin çalıştığını kontrol edin.");
        break;
    case QNetworkReply::HostNotFoundError:
        text = QStringLiteral("Numara servisinin sunucusu bulunamadı.\r\nAyarlardaki ") + address +
               QStringLiteral(" ve ağ bağlantısını kontrol edin.");
        break;
    case QNetworkReply::TimeoutError:
        text = QStringLiteral("Numara servisinin sunucusuna ulaşılamadı: bağlantı zaman aşımına uğradı.\r\nAğ "
                              "bağlantısını ve ayarlardaki ") +
               address + QStringLiteral(" kontrol edin.");
        break;
    case QNetworkReply::RemoteHostClosedError:
        text = QStringLiteral("Numara servisi bağlantıyı yanıt vermeden kapattı.\r\nServisin çalıştığını ve "
                              "ayarlardaki ") +
               address + QStringLiteral(" kontrol edin.");
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        text = QStringLiteral("Ağ bağlantısı kurulamadı.\r\nAğ bağlantısını kontrol edin.");
        break;
    case QNetworkReply::SslHandshakeFailedError:
        text = QStringLiteral("Numara servisiyle güvenli bağlantı kurulamadı.\r\nAyarlardaki ") + address +
               QStringLiteral(" kontrol edin.");
        break;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        text = QStringLiteral("Numara servisinin yanıtı anlaşılamadı.\r\nAyarlardaki ") + address +
               QStringLiteral(" kontrol edin.");
        break;
    default:
        text = QStringLiteral("Numara servisiyle bağlantıda hata oluştu.\r\nAyarlardaki ") + address +
               QStringLiteral(" ve ağ bağlantısını kontrol edin.");
        break;
    }
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n(") + detail + u')';
    return text;
}

} // namespace number_service

namespace {

// What the window waits for, and the way out.
class WaitWindow : public QDialog
{
public:
    WaitWindow(QWidget *parent, const QUrl &page, int timeoutMs) : QDialog(parent)
    {
        setObjectName(QStringLiteral("numberServiceWait"));
        setWindowTitle(QApplication::applicationName());
        // Its close box cancels the wait as "İptal" does (a dialog's close is its reject()).
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // Window-modal over the parent, or application-modal without one, so only this window
        // takes input while get() runs its second loop without excluding user input.
        setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        // (timeoutMs + 999) / 1000 rounds up, so 2500 ms shows as 3 seconds. The query and user
        // info are removed from the address shown, so the token is not displayed.
        auto *text = new QLabel(QStringLiteral("Numara servisinden yanıt bekleniyor:\n%1\n\nEn çok %2 saniye "
                                               "beklenir.")
                                    .arg(page.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo))
                                    .arg(QString::number((timeoutMs + 999) / 1000)),
                                this);
        text->setObjectName(QStringLiteral("waitText"));
        // Plain text keeps the address from being read as rich text.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        auto *cancel = new QPushButton(QStringLiteral("İptal"), this);
        cancel->setObjectName(QStringLiteral("waitCancel"));
        // "İptal", the close box and Escape all end in reject(), which get() turns into an abort.
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto *box = new QVBoxLayout(this);
        box->addWidget(text);
        box->addWidget(bar);
        box->addWidget(cancel, 0, Qt::AlignHCenter);
        setMinimumWidth(360);
    }
};

} // namespace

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
    // Only http and https pass; any other address is refused before a request exists, and the
    // message quotes the address.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        result.error = QStringLiteral("Geçersiz adres: ") + QString::fromLatin1(address);
        return result;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // Redirects, cookies and credential reuse are all left off, so nothing from one call carries
    // over to the next.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // m_timeoutMs is both this inactivity timeout and the overall deadline started below.
    request.setTransferTimeout(m_timeoutMs);

    QNetworkReply *reply = m_nam->get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout waits only for silence: a service that keeps
    // sending a little, or sends without end, is stopped here.
    bool tooLong = false;
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        // Checks both the bytes received so far and the announced total, so an oversized announced
        // length is stopped before the data arrive; tooLong keeps abort() from running twice.
        if (!tooLong && (received > number_service::kMaxReplyBytes || total > number_service::kMaxReplyBytes)) {
            tooLong = true;
            reply->abort();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    // The deadline, the size limit and a user cancel all abort, giving OperationCanceledError; the
    // flags set in those paths tell them apart later.
    connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    // A reply that comes at once goes without a word; a longer wait is shown.
    QTimer showWait;
    showWait.setSingleShot(true);
    connect(&showWait, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool cancelled = false;
    // A reply that has already finished skips both loops. This first loop ignores user input and
    // ends either on finished() or when showWait fires.
    if (!reply->isFinished()) {
        deadline.start(m_timeoutMs);
        showWait.start(m_waitDelayMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Still unfinished here means the wait delay ran out, so the window is shown until the reply
    // ends.
    if (!reply->isFinished()) {
        // The wait window is modal: input reaches it, not the window behind.
        WaitWindow wait(qobject_cast<QWidget *>(parent()), url, m_timeoutMs);
        connect(&wait, &QDialog::rejected, reply, [&] {
            cancelled = true;
            reply->abort();
        });
        wait.show();
        // The reply can finish while the window is being shown; exec() would then wait for a
        // finished() that has already been emitted.
        if (!reply->isFinished())
            loop.exec();
    }

    // The status is 0 when no HTTP response arrived.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order of these tests matters: the cancel and size flags come before the generic cancel
    // error, so that what remains of that error is the deadline.
    if (cancelled) {
        result.cancelled = true;
        result.error = QStringLiteral("Bekleme iptal edildi; numara alınmadı.");
    } else if (tooLong) {
        result.error = QStringLiteral("Numara servisinin yanıtı beklenenden uzun (%1 bayttan fazla).")
                           .arg(number_service::kMaxReplyBytes);
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Seconds with at most 3 significant digits and a decimal comma: 15000 ms gives "15" and
        // 2500 gives "2,5".
        result.error = QStringLiteral("Numara servisi %1 saniye içinde yanıt vermedi.")
                           .arg(QString::number(m_timeoutMs / 1000.0, 'g', 3).replace(u'.', u','));
    } else if (status != 0 && (status < 200 || status > 299)) {
        // Redirects are not followed: the service answers at its own address.
        result.error = QStringLiteral("HTTP %1 %2")
                           .arg(status)
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        // Errors with no failing HTTP status get the worded message together with Qt's own text.
        result.error = number_service::failureText(reply->error(), reply->errorString());
    } else {
        result.ok = true;
        // Returns the body raw; decoding and splitting it are left to parseReply().
        result.body = reply->readAll();
    }
    // deleteLater() is used because the reply is a child of the long-lived manager and would
    // otherwise stay until the client is destroyed.
    reply->deleteLater();
    return result;
}
