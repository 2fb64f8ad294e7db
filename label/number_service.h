#pragma once
#include <QByteArray>
#include <QDate>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;

// The client of the document system's number service: one GET per fetch,
// answered by one 15-character number per line, or by an error text with "#".
namespace number_service {

// A fetched number is exactly this long.
constexpr int kNumberLength = 15;
// A series brings at most this many numbers.
constexpr int kMaxSeries = 500;
// A reply longer than this is no answer of the service (500 numbers take
// under 9 KB) and is refused before it fills the memory.
constexpr qint64 kMaxReplyBytes = 1 << 20;

// 32 lower-case hex digits: the MD5 of the count text as it goes into the
// query, the program identifier and the month ("mm-yyyy"), in Windows-1254.
QString requestToken(const QString &countText, const QString &programId, const QDate &today);

// The page address, "?@=", the count, "&@@=" and the token, exactly as they
// go on the wire (the at-signs, "=" and "&" stay as they are).
QByteArray requestAddress(const QString &page, const QString &countText, const QString &token);

// A series count as typed, read as a whole number: blanks before it and a
// sign are passed over, as are leading zeros; 0 for anything else (blanks
// after it, letters, more than a 32-bit number holds).
int seriesCount(const QString &typed);
// The count as it goes into the request and its token: as typed, leading
// zeros kept, without the blanks and the plus sign before it. A blank may
// not stand unescaped in an address, and a service reads "+" as a blank.
QString seriesCountText(const QString &typed);

struct Reply {
    QString trimmed;     // the whole body, trimmed
    bool isError = false; // the service reports an error ("#" anywhere)
    QStringList lines;   // the lines of the trimmed body
};
// The body is Windows-1254 text.
Reply parseReply(const QByteArray &body);
// A line that, trimmed, is a number.
bool isNumber(const QString &line);

// A request that failed on the way, in the user's words: what failed and
// what to check, then the client's own words.
QString failureText(QNetworkReply::NetworkError error, const QString &detail);

} // namespace number_service

// The HTTP side: a GET with the service's headers, a transfer timeout, no
// redirects followed, no cookies and no proxy.
class NumberServiceClient : public QObject
{
    Q_OBJECT
public:
    explicit NumberServiceClient(QObject *parent = nullptr);

    // Milliseconds after which a request gives up, whether or not the
    // service is still sending.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

    struct Result {
        bool ok = false;
        bool cancelled = false; // the user stopped the wait
        QString error;          // the failure, as the user reads it
        QByteArray body;
    };
    // Waits for the reply; the window keeps painting meanwhile but takes no
    // input. A wait of more than a moment shows a small window over the
    // parent widget that says what it waits for and lets the user stop it.
    Result get(const QByteArray &address);

private:
    QNetworkAccessManager *m_nam;
    int m_timeoutMs = 30000;
    // Milliseconds of waiting before the wait is shown with its "İptal".
    int m_waitDelayMs = 400;
};
