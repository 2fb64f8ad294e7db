// Depora, the stock program.
#include "shell/depora_startup.h"
#include "shell/frm_anasayfa.h"
#include "stock/stock_windows.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Depora"));

    DeporaStartup startup;
    // The stock windows are wired into the main window here as they are built.
    if (!startup.run())
        return 0;

    QObject::connect(frmana, &Tfrmana::programEnding, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frmana->show();
    frmana->activateWindow();
    return app.exec();
}
