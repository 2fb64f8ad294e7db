// A second (third, ...) program writing the shared files at the same time
// as others, for the tests of writers in several processes:
//   concurrent_writer ini FILE PREFIX COUNT   writes keys PREFIX0.. to FILE
//   concurrent_writer log APPDIR PREFIX COUNT appends COUNT log records
// Exit code 0 when every write reported success.
#include "db/program_globals.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "shell/applog.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: concurrent_writer ini|log PATH PREFIX COUNT\n", stderr);
        return 2;
    }
    const QString mode = args[1], path = args[2], prefix = args[3];
    const int count = args[4].toInt();
    int failures = 0;
    if (mode == QLatin1String("ini")) {
        IniFile ini(path);
        for (int i = 0; i < count; ++i)
            if (!ini.writeString(QStringLiteral("AYARLAR"), prefix + QString::number(i), QString::number(i)))
                ++failures;
    } else {
        ProgramGlobals::AppDir = path;
        msg::setResponder([&failures](const msg::Request &r) {
            std::fprintf(stderr, "%s\n", qPrintable(r.text));
            ++failures;
            return msg::Ok;
        });
        const QDateTime moment(QDate(2015, 3, 1), QTime(9, 5));
        for (int i = 0; i < count; ++i)
            WriteAppLog(prefix + QString::number(i), moment);
    }
    return failures == 0 ? 0 : 1;
}
