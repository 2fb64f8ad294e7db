#include "shell/applog.h"

#include "platform/files.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/numberformat.h"
#include "db/program_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString AppLogFileName(const QDateTime &moment)
{
    return ProgramGlobals::AppDir + QStringLiteral("AppLogs/Log ") +
           moment.date().toString(QStringLiteral("MM_yy")) + QStringLiteral(".log");
}

namespace {

void putShortString(QByteArray &rec, int offset, int capacity, const QString &text)
{
    const QByteArray b = cp1254::encodeCut(text, capacity);
    rec[offset] = static_cast<char>(b.size());
    for (int i = 0; i < b.size(); ++i)
        rec[offset + 1 + i] = b[i];
}

QString getShortString(const char *rec, int offset, int capacity)
{
    const int len = std::min(static_cast<int>(static_cast<unsigned char>(rec[offset])), capacity);
    return cp1254::decode(QByteArray(rec + offset + 1, len));
}

} // namespace

QByteArray BuildAppLogRecord(const QDateTime &moment, std::int32_t userId, const QString &message)
{
    QByteArray rec(kAppLogRecordSize, '\0');
    putShortString(rec, 0, 14, moment.toString(QStringLiteral("dd.MM.yy hh:mm")));
    putShortString(rec, 15, 6, QString::number(userId));
    putShortString(rec, 22, 250, message);
    return rec;
}

void WriteAppLog(const QString &message)
{
    WriteAppLog(message, QDateTime::currentDateTime());
}

void WriteAppLog(const QString &message, const QDateTime &moment)
{
    const QString folder = ProgramGlobals::AppDir + QStringLiteral("AppLogs");
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        msg::dialog(msg::Kind::Information, QStringLiteral("Dizin oluşturulmadı: ") + folder);
        return;
    }
    const QByteArray rec = BuildAppLogRecord(moment, ProgramGlobals::CurrentUserID, message);
    QFile f(AppLogFileName(moment));
    // Append mode with one write per record: concurrent writers never
    // interleave inside a record.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        msg::dialog(msg::Kind::Information, QStringLiteral("Log yazılırken hata Oluştu:") + f.errorString());
        return;
    }
    // A torn last record would shift every later one: new records start
    // after the last whole record.
    const qint64 size = f.size();
    if (size % kAppLogRecordSize != 0)
        f.resize(size - size % kAppLogRecordSize);
    if (f.write(rec) != rec.size() || !f.flush()) {
        msg::dialog(msg::Kind::Information, QStringLiteral("Log yazılırken hata Oluştu:") + f.errorString());
    }
}

void ReadAppLog(QStringList &lines, const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = f.readAll();
    const int whole = static_cast<int>(all.size() / kAppLogRecordSize);
    for (int i = 0; i < whole; ++i) {
        const char *rec = all.constData() + static_cast<qsizetype>(i) * kAppLogRecordSize;
        lines << QStringLiteral("%1 , Kullanıcı ID:%2 , Mesaj:%3")
                     .arg(getShortString(rec, 0, 14), getShortString(rec, 15, 6), getShortString(rec, 22, 250));
    }
}

bool SaveLogExport(const QStringList &lines, const QString &fileName)
{
    QByteArray out;
    for (const QString &l : lines)
        out += (l + QStringLiteral("\r\n")).toUtf8();
    return writeFileAtomic(fileName, out);
}
