#include "label/frm_barform.h"
#include "platform/app_start.h"
#include "platform/appdirs.h"
#include "platform/files.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (!appstart::displayAvailable(QStringLiteral("Vovada")))
        return 1;
    QApplication app(argc, argv);
    appstart::prepare();
    // The application's title is also the title of its plain message boxes.
    QApplication::setApplicationName(QStringLiteral("Vovada Basım"));
    appstart::removeLeftovers(findFileNoCase(appdirs::appDir(), QStringLiteral("ayarlar.ini")));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // The window goes before the application object, whatever way out.
    Tbarform window(arguments);
    window.show();
    if (window.startupFailed())
        return 1;
    return app.exec();
}
