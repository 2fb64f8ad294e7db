// Depora, the stock program.
#include "platform/app_start.h"
#include "shell/depora_startup.h"
#include "shell/frm_anasayfa.h"
#include "stock/stock_windows.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (!appstart::displayAvailable(QStringLiteral("Depora")))
        return 1;
    QApplication app(argc, argv);
    appstart::prepare();
    QApplication::setApplicationName(QStringLiteral("Depora"));

    // The start-up object ends the run: windows, data modules and the
    // connection go before the application object, whatever way out.
    DeporaStartup startup;
    if (!startup.run(createStockWindows))
        return 0;

    // Every window has been asked by then: exit, not quit, which would ask
    // them again (hidden ones too) after the database has closed.
    QObject::connect(
        frmana, &Tfrmana::programEnding, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    frmana->show();
    frmana->activateWindow();
    return app.exec();
}
