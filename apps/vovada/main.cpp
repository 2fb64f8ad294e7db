#include "label/frm_barform.h"
#include "platform/messages.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The application's title is also the title of its plain message boxes.
    QApplication::setApplicationName(QStringLiteral("Vovada Basım"));
    msg::setCaptions(msg::labelCaptions());

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    Tbarform window(arguments);
    window.show();
    if (window.startupFailed())
        return 1;
    return app.exec();
}
