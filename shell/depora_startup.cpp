#include "shell/depora_startup.h"

#include "platform/app_start.h"
#include "platform/appdirs.h"
#include "platform/modal.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/frm_first_start.h"
#include "shell/frm_acilis.h"
#include "shell/frm_anasayfa.h"
#include "shell/frm_cikis_formu.h"
#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/datamod_tmp.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/frm_iletisim_formu.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/frm_sifreyigirin.h"
#include "shell/frm_tekli_mesaj.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "shell/frm_error_form.h"
#include "platform/files.h"
#include "shell/settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProxyStyle>
#include <QHelpEvent>
#include <QToolTip>

using namespace ProgramGlobals;

namespace {

// Hints show almost at once.
class HintStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 20;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Hints stay up fifteen seconds; Qt's own time depends on the text's length.
class HintDuration : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // Widgets without a hint of their own (item views, menus) show theirs.
        if (widget->toolTip().isEmpty())
            return false;
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), widget->toolTip(), widget, {}, 15000);
        return true;
    }
};

bool login()
{
    const DbSettings settings = Tsifreyigirin::SettingsFromFile();
    if (FirstStartNeeded(settings)) {
        FirstStartDialog first(settings.sqliteFile);
        if (modal::exec(&first) != QDialog::Accepted)
            return false;
    }
    sifreyigirin = new Tsifreyigirin;
    modal::exec(sifreyigirin);
    if (!sifreyigirin->klnc_SDR) {
        delete sifreyigirin;
        return false;
    }
    return true;
}

} // namespace

void PrepareFoldersAndSettings()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    AppDir = appdirs::appDir();
    appstart::removeLeftovers(AyarlarPath());
    LoadNumberFormats();
    WinDir = GetWindowsFolder();
    TmpDbDir = appdirs::scratchDir();
    QDir().mkpath(TmpDbDir);
    LoadBackupFolders();
}

void ShutdownStockProgram()
{
    // Windows first: their grids show models of the data modules.
    const QWidgetList tops = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> windows(tops.begin(), tops.end());
    // Hidden while each is still whole: hiding moves the focus, and an
    // editor's focus-out signal must reach a window, not half of one.
    for (const QPointer<QWidget> &w : windows)
        if (w)
            w->hide();
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    delete DATAMOD_TMP;
    delete DATA_TABLOLAR;
    delete DATALAR;
    appdb::close();
}

DeporaStartup::DeporaStartup(const QString &lockPath) : m_instance(lockPath) {}

DeporaStartup::~DeporaStartup()
{
    ShutdownStockProgram();
}

bool DeporaStartup::run(const StockWindows &createStockWindows)
{
    if (!m_instance.acquire()) {
        RefuseSecondInstance();
        return false;
    }
    if (!dynamic_cast<HintStyle *>(QApplication::style()))
        QApplication::setStyle(new HintStyle);
    // Once per application; the filter has no meta-object of its own, so it
    // cannot be looked up among the application's children by type.
    static QPointer<QObject> hintDuration;
    if (!hintDuration) {
        hintDuration = new HintDuration(qApp);
        qApp->installEventFilter(hintDuration);
    }
    // Windows other than the main one may close without ending the program.
    QApplication::setQuitOnLastWindowClosed(false);
    PrepareFoldersAndSettings();
    InstallSqlFailureReporting();
    // The defaults go to disk before the login writes its first key, or the
    // file would hold that key alone and never get the embedded defaults.
    // This run keeps the code defaults it has read.
    if (!QFileInfo::exists(AyarlarPath()))
        ExtractResourceToFile(QStringLiteral("RESOURCE_1"), AyarlarPath(), false);

    if (!login())
        return false;

    CreateProgramWindows(createStockWindows);
    return true;
}

void CreateProgramWindows(const DeporaStartup::StockWindows &createStockWindows)
{
    frm_acilis = new Tfrm_acilis;
    frm_acilis->rpth = AppDir + QStringLiteral("interface/");
    frm_acilis->show();
    frm_acilis->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The application title. Not the display name: the window system would
    // append " — Depora" to every window and message-box title.
    QApplication::setApplicationName(QStringLiteral("Depora"));

    frmana = new Tfrmana;
    new TDATALAR(qApp);
    SplashProgressStep();
    new TDATA_TABLOLAR(qApp);
    SplashProgressStep();
    new TDATAMOD_TMP(qApp);
    SplashProgressStep();
    islem_yapiliyordurlan = new Tislem_yapiliyordurlan;
    islem_yapiliyordurlan2 = new Tislem_yapiliyordurlan2;
    genel_ayarlar = new Tgenel_ayarlar;
    genel_ayarlar->setFixedLists(DATALAR->evrakno_gc, DATALAR->smk_gc);
    tekli_mesaj = new Ttekli_mesaj;
    cikis_formu = new Tcikis_formu;
    iletisim_formu = new Tiletisim_formu;
    if (createStockWindows)
        createStockWindows(*frmana);

    delete frm_acilis;
    frm_acilis = nullptr;
}
