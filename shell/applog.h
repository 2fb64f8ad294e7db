#pragma once
// The application log: monthly files of fixed-size records.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

// The log: fixed 273-byte records in AppDir + "AppLogs/Log mm_yy.log".
constexpr int kAppLogRecordSize = 273;
QString AppLogFileName(const QDateTime &moment);
QByteArray BuildAppLogRecord(const QDateTime &moment, std::int32_t userId, const QString &message);
void WriteAppLog(const QString &message);
void WriteAppLog(const QString &message, const QDateTime &moment);
void ReadAppLog(QStringList &lines, const QString &fileName);
// Saves lines as UTF-8 with CR LF line ends.
bool SaveLogExport(const QStringList &lines, const QString &fileName);
