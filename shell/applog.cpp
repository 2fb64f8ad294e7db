/*
 * Writes and reads the application log, one file per month, as fixed-size records. Each record
 * holds three length-prefixed strings in code page 1254: the time, the user id and the message.
 * WriteAppLog makes the folder, builds the record with BuildAppLogRecord and passes it to
 * appendRecord, which locks the file, cuts any partial trailing record and appends the new one.
 * Write failures go to an information dialog, not to the caller. ReadAppLog turns only whole
 * records back into display lines, and SaveLogExport writes such lines to a UTF-8 file.
 */
#include "shell/applog.h"

#include "platform/codepage.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/numberformat.h"
#include "db/program_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString AppLogFileName(const QDateTime &moment)
{
    // The name carries only month and two-digit year, so every entry of one month appends to the
    // same file.
    return ProgramGlobals::AppDir + QStringLiteral("AppLogs/Log ") +
           moment.date().toString(QStringLiteral("MM_yy")) + QStringLiteral(".log");
}

namespace {

// Field layout: a length byte at offset, then the bytes right after it. Fields are time at 0
// (1+14), user id at 15 (1+6) and message at 22 (1+250); 22+1+250 = 273 = kAppLogRecordSize.
void putShortString(QByteArray &rec, int offset, int capacity, const QString &text)
{
    // The field relies on encodeCut returning at most capacity bytes; more would spill into the
    // next field.
    const QByteArray b = cp1254::encodeCut(text, capacity);
    rec[offset] = static_cast<char>(b.size());
    for (int i = 0; i < b.size(); ++i)
        rec[offset + 1 + i] = b[i];
}

QString getShortString(const char *rec, int offset, int capacity)
{
    // The length byte is read unsigned and clamped to the field. A damaged byte of 200 in the
    // 6-byte user field reads 6 bytes and never goes past the field.
    const int len = std::min(static_cast<int>(static_cast<unsigned char>(rec[offset])), capacity);
    return cp1254::decode(QByteArray(rec + offset + 1, len));
}

} // namespace

QByteArray BuildAppLogRecord(const QDateTime &moment, std::int32_t userId, const QString &message)
{
    // Zero-filled, so unused bytes after each string are zeros.
    QByteArray rec(kAppLogRecordSize, '\0');
    // "dd.MM.yy hh:mm" is exactly 14 characters and fills its field.
    putShortString(rec, 0, 14, moment.toString(QStringLiteral("dd.MM.yy hh:mm")));
    // The user id is stored as decimal text.
    putShortString(rec, 15, 6, QString::number(userId));
    putShortString(rec, 22, 250, message);
    return rec;
}

void WriteAppLog(const QString &message)
{
    // Takes the local time now, which also chooses the month's file.
    WriteAppLog(message, QDateTime::currentDateTime());
}

namespace {

// The reason of a failed write, with the file: a full disk says so.
QString writeErrorText(int error, const QString &file)
{
    const QString where = QDir::toNativeSeparators(file);
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return QStringLiteral("Diskte yer kalmadı (") + where + u')';
    return qt_error_string(error) + QStringLiteral(" (") + where + u')';
}

// Appends one record under an exclusive lock on the file: another
// program's record is never seen half written, so the repair of a torn
// tail (a crash during a write) never cuts a whole record away.
bool appendRecord(const QString &file, const QByteArray &rec, QString *error)
{
    // O_APPEND puts every write at the current end of file. The 0666 mode is reduced by the
    // process umask.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = writeErrorText(errno, file);
        return false;
    }
    QString lockError;
    // Waits up to the default timeout for the lock, and reports the lock's own message together
    // with the path.
    if (!filelock::lockExclusive(fd, filelock::kDefaultTimeoutMs, &lockError)) {
        *error = lockError + QStringLiteral(" (") + QDir::toNativeSeparators(file) + u')';
        ::close(fd);
        return false;
    }
    bool ok = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        ok = false;
    // New records start after the last whole record.
    const off_t torn = ok ? st.st_size % kAppLogRecordSize : 0;
    // A size that is not a multiple of the record length is cut back. For example, 550 bytes gives
    // 550 % 273 = 4, so the file is truncated to 546, two whole records.
    if (ok && torn != 0 && ::ftruncate(fd, st.st_size - torn) != 0)
        ok = false;
    qsizetype done = 0;
    while (ok && done < rec.size()) {
        const ssize_t n = ::write(fd, rec.constData() + done, static_cast<size_t>(rec.size() - done));
        // An interrupted write is retried with the same remaining range.
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 counts as failure so the loop cannot spin forever.
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    // errno is saved before fstat or close can change it.
    const int e = errno;
    // A short write must not stay as a torn record.
    if (!ok && done > 0 && ::fstat(fd, &st) == 0)
        (void)::ftruncate(fd, st.st_size - st.st_size % kAppLogRecordSize);
    ::close(fd);
    // An errno of 0 becomes EIO so a failure never reads as no error.
    if (!ok)
        *error = writeErrorText(e == 0 ? EIO : e, file);
    return ok;
}

} // namespace

void WriteAppLog(const QString &message, const QDateTime &moment)
{
    const QString folder = ProgramGlobals::AppDir + QStringLiteral("AppLogs");
    // The folder is created only when missing; if that fails the entry is dropped after the
    // dialog.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        msg::dialog(msg::Kind::Information, QStringLiteral("Dizin oluşturulmadı: ") + folder);
        return;
    }
    const QByteArray rec = BuildAppLogRecord(moment, ProgramGlobals::CurrentUserID, message);
    QString error;
    // The file comes from the moment given, so a passed moment selects that month's file.
    if (!appendRecord(AppLogFileName(moment), rec, &error))
        msg::dialog(msg::Kind::Information, QStringLiteral("Log yazılırken hata Oluştu:") + error);
}

void ReadAppLog(QStringList &lines, const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = f.readAll();
    // Integer division ignores a torn tail; 550 bytes yields 2 records.
    const int whole = static_cast<int>(all.size() / kAppLogRecordSize);
    for (int i = 0; i < whole; ++i) {
        // The offset is computed in qsizetype, so large files do not overflow int.
        const char *rec = all.constData() + static_cast<qsizetype>(i) * kAppLogRecordSize;
        lines << QStringLiteral("%1 , Kullanıcı ID:%2 , Mesaj:%3")
                     .arg(getShortString(rec, 0, 14), getShortString(rec, 15, 6), getShortString(rec, 22, 250));
    }
}

bool SaveLogExport(const QStringList &lines, const QString &fileName)
{
    QByteArray out;
    // CR LF follows every line, the last included.
    for (const QString &l : lines)
        out += (l + QStringLiteral("\r\n")).toUtf8();
    return writeFileAtomic(fileName, out);
}
