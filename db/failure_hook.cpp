/*
 * Holds one failure handler and one log handler in function-local statics; the setters replace
 * them, and an empty function restores the fallback of each report function.
 */
#include "db/failure_hook.h"

#include <cstdio>

namespace dbreport {

namespace {
FailureHandler &failureHandler()
{
    static FailureHandler h;
    return h;
}
LogHandler &logHandler()
{
    static LogHandler h;
    return h;
}
} // namespace

void setFailureHandler(FailureHandler handler)
{
    failureHandler() = std::move(handler);
}

void setLogHandler(LogHandler handler)
{
    logHandler() = std::move(handler);
}

} // namespace dbreport

void ReportSqlFailure(const QString &tag, const QString &error, const QString &statement)
{
    if (dbreport::failureHandler()) {
        dbreport::failureHandler()(tag, error, statement);
        return;
    }
    // Without a failure handler the report becomes one log line, which still reaches a log handler
    // if one is set.
    LogDataEvent(tag + u'>' + error + QStringLiteral("  ") + statement);
}

void LogDataEvent(const QString &line)
{
    if (dbreport::logHandler()) {
        dbreport::logHandler()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(line));
}
