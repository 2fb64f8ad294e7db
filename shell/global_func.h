#pragma once
// SQL literals, Turkish upper case, splitting, and the application log.
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

// Numbers with "." as decimal point, at most 15 significant digits, never
// depending on the locale.
QString CurrToSQL(Fixed value);
QString IntToSQL(std::int32_t value);
// ISO date in apostrophes ('2026-12-13'), which every supported database reads.
QString DateToSQL(const QDate &date);
// Apostrophes become blanks; with `quote` the result is put in apostrophes.
QString StrToSQL(const QString &text, bool quote);
QString BoolToSQL(bool value);
// 0 " = ", 1 " != ", 2 " Like ", anything else " = ".
QString GetSQLOperator(int index);
// Standard quoting for key values the routines quote themselves: apostrophes doubled.
QString QuotedStr(const QString &text);

QChar TurkishUpperChar(QChar c);
QString TurkishUpperCase(const QString &text);

void SplitToList(const QString &text, const QString &delimiter, QStringList &list);

// The log: fixed 273-byte records in AppDir + "AppLogs/Log mm_yy.log".
constexpr int kAppLogRecordSize = 273;
QString AppLogFileName(const QDateTime &moment);
QByteArray BuildAppLogRecord(const QDateTime &moment, std::int32_t userId, const QString &message);
void WriteAppLog(const QString &message);
void WriteAppLog(const QString &message, const QDateTime &moment);
void ReadAppLog(QStringList &lines, const QString &fileName);
// Saves lines as UTF-8 with CR LF line ends.
bool SaveLogExport(const QStringList &lines, const QString &fileName);
