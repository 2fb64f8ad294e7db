#include "platform/chooser_guard.h"
#include "platform/window_opening.h"

#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

// Widgets need an application object; tests run on the offscreen platform.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // As the programs do: Qt takes the desktop's locale, file writers must not.
    std::setlocale(LC_NUMERIC, "C");
    // As the programs do: no file chooser reads the database's files.
    chooserguard::install();
    // As the programs do: every window opens inside the screen.
    showing::keepWindowsOnScreen();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
