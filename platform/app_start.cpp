/*
 * Startup steps shared by the programs. A display check runs before the application object exists;
 * locale, translation and the platform guards are set after it exists; a killed run's files are
 * cleaned up.
 */
#include "platform/app_start.h"

#include "platform/chooser_guard.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/message_box.h"
#include "platform/window_opening.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>
#include <cstdio>

namespace appstart {

bool displayAvailable(const QString &programName)
{
    // A platform chosen on purpose (offscreen, xcb with its own display)
    // is Qt's to check.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // The message goes to stderr, names the program and asks for a desktop session.
    std::fprintf(stderr,
                 "%s bir masaüstü penceresinde çalışır, ama görüntü yok (DISPLAY ya da WAYLAND_DISPLAY "
                 "tanımlı değil).\nProgramı masaüstü oturumundan başlatın.\n",
                 qPrintable(programName));
    return false;
}

void prepare()
{
    std::setlocale(LC_NUMERIC, "C");
    auto *t = new QTranslator(QCoreApplication::instance());
    // The translator is parented to the application, which owns it once loaded, and a failed load
    // deletes it at once.
    if (t->load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(t);
    else
        delete t;
    msg::useMessageBoxes();
    chooserguard::install();
    showing::keepWindowsOnScreen();
}

void removeLeftovers(const QString &settingsFile)
{
    // The settings file's leftovers are cleared before the run's temporary files.
    IniFile(settingsFile).removeLeftovers();
    removeRunLeftovers();
}

} // namespace appstart
