#pragma once
// How the data layer reaches the user without windows of its own: the
// program installs handlers (a log record and the error window), tests
// install spies. Without handlers a failure goes to the error stream.
#include <QString>

#include <functional>

namespace dbreport {

using FailureHandler = std::function<void(const QString &tag, const QString &error, const QString &statement)>;
using LogHandler = std::function<void(const QString &line)>;

void setFailureHandler(FailureHandler handler);
void setLogHandler(LogHandler handler);

} // namespace dbreport

// The one failure path of the shared SQL routines: the program logs
// tag + ">" + error + two blanks + statement and shows the error window
// with the tag and error + CR CR LF + statement.
void ReportSqlFailure(const QString &tag, const QString &error, const QString &statement);
// A record of the application log (deletions, data errors).
void LogDataEvent(const QString &line);
