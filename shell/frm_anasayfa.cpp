/*
 * Builds the main window's menu bar and toolbar from QActions. Each action is mapped to a command
 * function and a rights flag, and it is enabled only when it has a command, the rights allow it
 * and, for the reminder item, the reminder timer has fired. Menu clicks, shortcuts and toolbar
 * buttons all go through dispatch, which checks the enabled state, and then run, which calls the
 * command and shows any std::exception in an error box. The first opening lays the window along
 * the top of the screen and runs FirstShowSetup once to load the data modules, settings, company
 * header and rights. Closing passes through the exit dialog, the other open windows, an optional
 * backup and the database close, then emits programEnding.
 */
#include "shell/frm_anasayfa.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/auto_backup.h"
#include "db/db_connection.h"
#include "shell/frm_acilis.h"
#include "shell/frm_cikis_formu.h"
#include "shell/frm_ekran_kilit.h"
#include "db/datalar.h"
#include "shell/frm_error_form.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/frm_iletisim_formu.h"
#include "common/maker_links.h"
#include "db/program_globals.h"
#include "shell/settings.h"
#include "db/table_binding.h"
#include "db/user_rights.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace ProgramGlobals;

// Being a QPointer, this goes null by itself when the window is deleted; the destructor also
// clears it when it still points here.
QPointer<Tfrmana> frmana;

namespace {

// A small padlock for the lock command; the style has no such icon.
QIcon padlockIcon()
{
    // 20x20 matches the icon size every toolbar button is given in toolButton.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // Angles are in sixteenths of a degree, so 0 to 180*16 draws the top half of the ellipse as
    // the shackle's arch; the two lines below carry its legs down into the body, which starts at y
    // 9.
    p.drawArc(QRectF(5, 2, 10, 12), 0, 180 * 16);
    p.drawLine(QPointF(5, 8), QPointF(5, 10));
    p.drawLine(QPointF(15, 8), QPointF(15, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 150, 30));
    p.drawRoundedRect(QRectF(3, 9, 14, 10), 2, 2);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(8.5, 12, 3, 3));
    return QIcon(pm);
}

} // namespace

Tfrmana::Tfrmana(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmana"));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    // Closing this window does not quit the application by itself; the end of the program is
    // announced through programEnding instead.
    setAttribute(Qt::WA_QuitOnClose, false);

    // A single-shot timer, so one activation leads to at most one build of the reminder page.
    tmr1x = new QTimer(this);
    tmr1x->setObjectName(QStringLiteral("tmr1x"));
    tmr1x->setInterval(800);
    tmr1x->setSingleShot(true);
    connect(tmr1x, &QTimer::timeout, this, &Tfrmana::tmr1xTimer);

    // Order matters: toolButton reads each action's enabled state and connects to it, so the menu
    // actions must exist before the toolbar. The refresh loop then disables every item that got no
    // command here, because new QActions start out enabled.
    buildMenu();
    buildToolBar();
    bindBuiltInCommands();
    for (QAction *a : commands())
        refresh(a);

    // One step of the splash bar for this creator.
    SplashProgressStep();
}

Tfrmana::~Tfrmana()
{
    // Cleared only while it still names this window, so a newer main window keeps its pointer.
    if (frmana == this)
        frmana = nullptr;
}

// Every action is owned by the window. Its object name is what ApplyRights finds it by. A
// window-context shortcut fires only while this window is active.
QAction *Tfrmana::item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    if (menu)
        menu->addAction(a);
    else
        addAction(a); // reachable by its key while not in a menu
    // Every trigger, from menu, key or toolbar button, goes through dispatch and its enabled
    // check.
    connect(a, &QAction::triggered, this, [this, a] { dispatch(a); });
    return a;
}

void Tfrmana::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("ANA_MENU"));

    QMenu *stok = bar->addMenu(QStringLiteral("Stok İşlemleri"));
    YENSTOKGR1 = item(stok, "YENSTOKGR1", QStringLiteral("Yeni Stok Kartı"), Qt::Key_F2);
    STOKBLGDZENLEME1 = item(stok, "STOKBLGDZENLEME1", QStringLiteral("Kayıtlı Stoklar && Stok Raporları"), Qt::Key_F3);
    stok->addSeparator();
    Hzlk1 = item(stok, "Hzlk1", QStringLiteral("Hızlı Çıkış"), Qt::Key_F5);
    YENSTOKHAREKET1 = item(stok, "YENSTOKHAREKET1", QStringLiteral("Yeni Stok Hareketi (Giriş)"), Qt::Key_F6);
    // Commands receive the sender, so one command can serve both movement items and tell them
    // apart by this data: 1 here and 2 for the exit item.
    YENSTOKHAREKET1->setData(1);
    YeniStokHareketik1 = item(stok, "YeniStokHareketik1", QStringLiteral("Yeni Stok Hareketi (Çıkış)"), Qt::Key_F7);
    YeniStokHareketik1->setData(2);
    stok->addSeparator();
    HIZLIHAREKETGR1 = item(stok, "HIZLIHAREKETGR1", QStringLiteral("Toplu Stok Giriş/Çıkış"), Qt::Key_F8);
    TopluStokGirisi1 = item(stok, "TopluStokGirisi1", QStringLiteral("Toplu Stok Girişi"), Qt::Key_F9);
    TopluStokCikisi1 = item(stok, "TopluStokCikisi1", QStringLiteral("Toplu Stok Çıkışı"), Qt::Key_F10);
    stok->addSeparator();
    ESKSTOKHAREKETLER1 =
        item(stok, "ESKSTOKHAREKETLER1", QStringLiteral("Kayıtlı Stok Hareketleri && Raporlar"), Qt::Key_F11);
    stok->addSeparator();
    KritikSeviyedekiStoklar1 = item(stok, "KritikSeviyedekiStoklar1", QStringLiteral("Kritik Seviyedeki Stoklar"));
    StokVeriAlFiyatGncelle1 = item(stok, "StokVeriAlFiyatGncelle1", QStringLiteral("Stok Veri Al && Fiyat Güncelle"));
    DevirIslemleri1 = stok->addMenu(QStringLiteral("Devir İşlemleri"));
    DevirIslemleri1->setObjectName(QStringLiteral("DevirIslemleri1"));
    // With the sub-menu's action hidden, its three items cannot be reached from the menu bar; they
    // are still listed in commands and refreshed like the others.
    DevirIslemleri1->menuAction()->setVisible(false);
    DevirIslemleri2 =
        item(DevirIslemleri1, "DevirIslemleri2", QStringLiteral("Devir İşlemleri (Stok Hareketleri İçin)"));
    DevirBilgiSifirla1 = item(DevirIslemleri1, "DevirBilgiSifirla1", QStringLiteral("Devir Bilgi Sıfırla (Stok)"));
    DevirIslemleri1->addSeparator();
    DevirTarihiniDuzelt1 = item(DevirIslemleri1, "DevirTarihiniDuzelt1", QStringLiteral("Devir Tarihini Düzelt"));

    QMenu *ek = bar->addMenu(QStringLiteral("Ek Modüller"));
    ADRESDEFTER1 = item(ek, "ADRESDEFTER1", QStringLiteral("Adres Defteri"), QKeySequence(Qt::CTRL | Qt::Key_A));
    NOTLAR1 = item(ek, "NOTLAR1", QStringLiteral("Notlar"));

    QMenu *tanim = bar->addMenu(QStringLiteral("Tanımlar"));
    BRMLER1 = item(tanim, "BRMLER1", QStringLiteral("Birimler"));
    // The three definition items carry a text key in their data, so one shared command can tell
    // which was chosen.
    BRMLER1->setData(QStringLiteral("BIRIM"));
    SINIFLAR1 = item(tanim, "SINIFLAR1", QStringLiteral("Sınıflar"));
    SINIFLAR1->setData(QStringLiteral("SINIF"));
    GRUPLAR1 = item(tanim, "GRUPLAR1", QStringLiteral("Gruplar"));
    GRUPLAR1->setData(QStringLiteral("GRUP"));
    Receteler1 = item(tanim, "Receteler1", QStringLiteral("Reçeteler"));
    tanim->addSeparator();
    KDVORANI1 = item(tanim, "KDVORANI1", QStringLiteral("Genel KDV Oranı"));

    QMenu *diger = bar->addMenu(QStringLiteral("Diğer İşlemler"));
    EkranKilitle1 = item(diger, "EkranKilitle1", QStringLiteral("Ekran Kilitle"), QKeySequence(Qt::CTRL | Qt::Key_L));

    QMenu *ayar = bar->addMenu(QStringLiteral("Ayarlar"));
    AYARLAR1 = item(ayar, "AYARLAR1", QStringLiteral("Genel Ayarlar"), QKeySequence(Qt::CTRL | Qt::Key_G));
    FirmaBilgileri1 = item(ayar, "FirmaBilgileri1", QStringLiteral("Firma Bilgileri"));

    QMenu *yardim = bar->addMenu(QStringLiteral("Yardım"));
    Hakkinda1 = item(yardim, "Hakkinda1", QStringLiteral("Hakkında"));
    yardim->addSeparator();
    Norvel1 = item(yardim, "Norvel1", QStringLiteral("Norvel"));
    NorvelForum1 = item(yardim, "NorvelForum1", QStringLiteral("Norvel Forum"));
    IletisimFormu1 = item(yardim, "IletisimFormu1", QStringLiteral("İletişim Formu"));
    SurumYenilikleri1 = item(yardim, "SurumYenilikleri1", QStringLiteral("Sürüm Yenilikleri"));
    HatalarveCozumleri1 = item(yardim, "HatalarveCozumleri1", QStringLiteral("Hatalar ve Çözümleri"));

    // These three are in no menu: the toolbar buttons reach them, and Cikis1 is also reachable by
    // F12.
    Belgelerim1 = item(nullptr, "Belgelerim1", QStringLiteral("Belgelerim..."));
    UyariSistemiSonuclari1 = item(nullptr, "UyariSistemiSonuclari1", QStringLiteral("Uyarı sistemi sonuçları"));
    Cikis1 = item(nullptr, "Cikis1", QStringLiteral("Çıkış"), Qt::Key_F12);
}

QToolButton *Tfrmana::toolButton(const char *name, QAction *command, const QString &hint, const QIcon &icon)
{
    // A separate button, not the action itself, is put on the toolbar, so it gets its own size,
    // tooltip and icon and is tied to the action below.
    auto *b = new QToolButton(ToolBar2);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(27, 26);
    b->setAutoRaise(true);
    // The starting state is copied here because enabledChanged reports only later changes.
    b->setEnabled(command->isEnabled());
    // The button runs its menu item's command and follows the item's state.
    connect(b, &QToolButton::clicked, command, &QAction::trigger);
    connect(command, &QAction::enabledChanged, b, &QToolButton::setEnabled);
    ToolBar2->addWidget(b);
    return b;
}

void Tfrmana::buildToolBar()
{
    // The toolbar cannot be moved, floated or hidden through its context menu.
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar2);

    QStyle *s = style();
    ToolButton29 = toolButton("ToolButton29", Belgelerim1, QStringLiteral("Belgelerim..."),
                              s->standardIcon(QStyle::SP_DirOpenIcon));
    ToolBar2->addSeparator();
    ToolButton3 = toolButton("ToolButton3", YENSTOKGR1, QStringLiteral("Yeni Stok Kartı"),
                             s->standardIcon(QStyle::SP_FileIcon));
    ToolButton6 = toolButton("ToolButton6", YENSTOKHAREKET1, QStringLiteral("Yeni Stok Hareket Girişi"),
                             s->standardIcon(QStyle::SP_ArrowDown));
    ToolButton7 = toolButton("ToolButton7", YeniStokHareketik1, QStringLiteral("Yeni Stok Hareket Çıkışı"),
                             s->standardIcon(QStyle::SP_ArrowUp));
    ToolBar2->addSeparator();
    ToolButton4 = toolButton("ToolButton4", STOKBLGDZENLEME1, QStringLiteral("Kayıtlı Stoklar & Stok Raporları"),
                             s->standardIcon(QStyle::SP_FileDialogDetailedView));
    ToolButton1 = toolButton("ToolButton1", HIZLIHAREKETGR1, QStringLiteral("Toplu Stok Giriş/Çıkış"),
                             s->standardIcon(QStyle::SP_FileDialogListView));
    ToolBar2->addSeparator();
    ToolButton2 = toolButton("ToolButton2", KritikSeviyedekiStoklar1, QStringLiteral("kritik seviyedeki stoklar"),
                             s->standardIcon(QStyle::SP_MessageBoxWarning));
    ToolButton26 = toolButton("ToolButton26", UyariSistemiSonuclari1, QStringLiteral("Uyarı sistemi sonuçları"),
                              s->standardIcon(QStyle::SP_MessageBoxInformation));
    ToolBar2->addSeparator();
    ToolButton20 = toolButton("ToolButton20", NOTLAR1, QStringLiteral("Notlar"),
                              s->standardIcon(QStyle::SP_FileDialogContentsView));
    ToolBar2->addSeparator();
    ToolButton17 = toolButton("ToolButton17", EkranKilitle1, QStringLiteral("Ekran Kilitle [ Ctrl + L ]"), padlockIcon());
    ToolBar2->addSeparator();
    ToolButton19 = toolButton("ToolButton19", Cikis1, QStringLiteral("Çıkış"),
                              s->standardIcon(QStyle::SP_DialogCloseButton));
}

void Tfrmana::bindBuiltInCommands()
{
    // Returns a command that opens a fixed address; the address is captured by value, so each
    // command keeps its own.
    const auto open = [this](const QString &address) {
        return [this, address](QAction *) { desktop::openUrlOrSay(address, this); };
    };
    setCommand(EkranKilitle1, [this](QAction *) { lockScreen(); });
    setCommand(AYARLAR1, [this](QAction *) { openGeneralSettings(); });
    setCommand(Hakkinda1, [this](QAction *) { startAboutProgram(); });
    setCommand(Norvel1, open(maker::kMainSite));
    setCommand(NorvelForum1, open(maker::kForum));
    setCommand(HatalarveCozumleri1, open(maker::kKnownErrors));
    setCommand(SurumYenilikleri1, open(maker::kStockProgramPage));
    // The contact form is created on first use and kept in a global pointer; later calls only
    // bring it forward.
    setCommand(IletisimFormu1, [](QAction *) {
        if (!iletisim_formu)
            iletisim_formu = new Tiletisim_formu;
        showing::bringForward(iletisim_formu);
    });
    setCommand(Belgelerim1, [this](QAction *) { startDocumentsProgram(); });
    // Exit goes through close(), so closeEvent and its confirmation decide whether the program
    // ends.
    setCommand(Cikis1, [this](QAction *) { close(); });
}

QList<QAction *> Tfrmana::commands() const
{
    // This list must stay in step with the action members: the constructor refreshes only what is
    // listed here.
    return {YENSTOKGR1, STOKBLGDZENLEME1, Hzlk1, YENSTOKHAREKET1, YeniStokHareketik1, HIZLIHAREKETGR1,
            TopluStokGirisi1, TopluStokCikisi1, ESKSTOKHAREKETLER1, KritikSeviyedekiStoklar1,
            StokVeriAlFiyatGncelle1, DevirIslemleri2, DevirBilgiSifirla1, DevirTarihiniDuzelt1, ADRESDEFTER1,
            NOTLAR1, BRMLER1, SINIFLAR1, GRUPLAR1, Receteler1, KDVORANI1, EkranKilitle1, AYARLAR1,
            FirmaBilgileri1, Hakkinda1, Norvel1, NorvelForum1, IletisimFormu1, SurumYenilikleri1,
            HatalarveCozumleri1, Belgelerim1, UyariSistemiSonuclari1, Cikis1};
}

void Tfrmana::setCommand(QAction *item, Command command)
{
    // Replaces any earlier command for the item and recomputes its enabled state.
    m_commands[item] = std::move(command);
    refresh(item);
}

bool Tfrmana::hasCommand(QAction *item) const
{
    return m_commands.count(item) != 0;
}

bool Tfrmana::rightsAllow(QAction *item) const
{
    const auto it = m_rights.find(item);
    // An item with no entry is allowed, so rights restrict only the items that ApplyRights has
    // touched.
    return it == m_rights.end() || it->second;
}

void Tfrmana::setRightsAllow(QAction *item, bool allowed)
{
    m_rights[item] = allowed;
    refresh(item);
}

void Tfrmana::refresh(QAction *item)
{
    // The reminder results are there only once the timer has built them.
    const bool ready = item != UyariSistemiSonuclari1 || m_alertTag == 1;
    // All three must hold. For example, UyariSistemiSonuclari1 with a command and allowing rights
    // stays disabled while m_alertTag is 0.
    item->setEnabled(hasCommand(item) && rightsAllow(item) && ready);
}

void Tfrmana::dispatch(QAction *sender)
{
    // A disabled item does nothing, whichever road led here.
    if (!sender->isEnabled())
        return;
    // The enabled state is checked above, and run itself does not check it again.
    run(sender);
}

// run does not look at the enabled state, which lets tmr1xTimer build the reminder page while its
// item is still disabled; an item without a command does nothing.
void Tfrmana::run(QAction *sender)
{
    const auto it = m_commands.find(sender);
    if (it == m_commands.end())
        return;
    // Only std::exception is caught; its text is shown after a line break in an error box owned by
    // this window.
    try {
        it->second(sender);
    } catch (const std::exception &e) {
        msg::box(QStringLiteral("Hata Oluştu"), QStringLiteral("\r\n") + QString::fromUtf8(e.what()), msg::Icon::Error,
                 msg::Ok, msg::Ok, this);
    }
}

QString Tfrmana::captionText() const
{
    // For example, a company named ABC with code 01 gives the title followed by " [ABC#01 ]".
    return QString::fromLatin1(kProgramTitle) + QStringLiteral(" [") + ActiveCompanyName + u'#' + ActiveCompanyCode +
           QStringLiteral(" ]");
}

void Tfrmana::showEvent(QShowEvent *event)
{
    // Only an opening showing, as showing::isOpening judges it, repositions the window and runs
    // the setup; other show events go straight to the base class.
    if (!showing::isOpening(this, event)) {
        QMainWindow::showEvent(event);
        return;
    }
    error_form();
    // A strip along the top of the screen, as high as its menu and toolbar.
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Full width of the screen's available area, with the height of the menu and toolbar only;
        // for example, a 1920-pixel-wide area gives a 1920-wide strip at its top-left corner.
        resize(area.width(), sizeHint().height());
        move(area.topLeft());
    }
    // FirstShowSetup guards itself as well; this check only skips the call once setup is done.
    if (!m_once)
        FirstShowSetup();
    QMainWindow::showEvent(event);
}

bool Tfrmana::event(QEvent *event)
{
    // FormActivate: the reminder page is built shortly after the first activation.
    if (event->type() == QEvent::WindowActivate && m_alertTag == 0 && !tmr1x->isActive())
        tmr1x->start();
    return QMainWindow::event(event);
}

void Tfrmana::tmr1xTimer()
{
    tmr1x->stop();
    // A second firing after the page is built does nothing.
    if (m_alertTag != 0)
        return;
    // The tag is set first so the refresh after run enables the reminder item, provided it has a
    // command and the rights allow it.
    m_alertTag = 1;
    run(UyariSistemiSonuclari1);
    refresh(UyariSistemiSonuclari1);
}

void Tfrmana::FirstShowSetup()
{
    // m_settingUp blocks re-entry while setup is in progress and events can arrive.
    if (m_once || m_settingUp)
        return;
    m_settingUp = true;
    setWindowTitle(captionText());
    // A maximized window would lose the strip geometry set when it was shown.
    if (isMaximized())
        showNormal();
    PrepareDataModules();
    // The settings file is extracted from the resources only when it is missing, so an existing
    // one is kept.
    if (!QFileInfo::exists(AyarlarPath()))
        ExtractResourceToFile(QStringLiteral("RESOURCE_1"), AyarlarPath(), false);
    if (genel_ayarlar) {
        genel_ayarlar->LoadFromSettings();
        // When the version check is on, today's day number is stored under
        // AYARLAR/lapp_vers_check, comparing whole days only. For example, a stored 45000.0
        // against a today of 45001 is rewritten, while an equal day is left alone.
        if (genel_ayarlar->app_vers_check->isChecked()) {
            IniFile ini = Ayarlar();
            const double today = QDate(1899, 12, 30).daysTo(QDate::currentDate());
            if (static_cast<qint64>(ini.readFloat(QStringLiteral("AYARLAR"), QStringLiteral("lapp_vers_check"), 0)) !=
                static_cast<qint64>(today))
                ini.writeFloat(QStringLiteral("AYARLAR"), QStringLiteral("lapp_vers_check"), today);
        }
    }
    LoadCompanyHeader();
    // Setup is marked finished before the rights are applied and before any deferred close. The
    // zero-delay close runs on the next event-loop turn, when m_settingUp is false, so it goes
    // through the normal exit confirmation.
    m_once = true;
    m_settingUp = false;
    ApplyRightsToMenu();
    if (m_closeAfterSetup)
        QTimer::singleShot(0, this, [this] { close(); });
}

const std::vector<MenuRightsRule> &MenuRightsRules()
{
    using F = RightsForm;
    // Each rule holds the item's object name, the window whose rights count, and whether insert
    // and update rights are also needed. For example, StokVeriAlFiyatGncelle1 needs Enterx, Insx
    // and Updx of yeni_stok_karti.
    static const std::vector<MenuRightsRule> rules = {
        {"YENSTOKGR1", F::yeni_stok_karti, true},
        {"STOKBLGDZENLEME1", F::yeni_stok_karti, false},
        // The import adds cards and changes their prices.
        {"StokVeriAlFiyatGncelle1", F::yeni_stok_karti, true, true},
        {"Hzlk1", F::hizli_stok_cik, true},
        {"YENSTOKHAREKET1", F::yeni_stok_hareketi, true},
        {"YeniStokHareketik1", F::yeni_stok_hareketi, true},
        {"HIZLIHAREKETGR1", F::yeni_stok_hareketi, false},
        {"ESKSTOKHAREKETLER1", F::yeni_stok_hareketi, false},
        // The bulk entry and exit lead to windows that add movements.
        {"TopluStokGirisi1", F::yeni_stok_hareketi, true},
        {"TopluStokCikisi1", F::yeni_stok_hareketi, true},
        {"ADRESDEFTER1", F::frm_adresler, false},
        {"NOTLAR1", F::frm_notlar, false},
        {"BRMLER1", F::tanimlar, false},
        {"SINIFLAR1", F::tanimlar, false},
        {"GRUPLAR1", F::tanimlar, false},
        {"KDVORANI1", F::tanimlar, false},
        {"Receteler1", F::tanimlar, false},
        {"AYARLAR1", F::zvk_genel_ayarlar, false},
    };
    return rules;
}

void Tfrmana::ApplyRightsToMenu()
{
    // The rights table is filled first and then applied to the items.
    AllOfRights();
    ApplyRights(FormRightsTable);
}

void Tfrmana::ApplyRights(const TFormRightsTable &rights)
{
    for (const MenuRightsRule &rule : MenuRightsRules()) {
        const TFormRights &r = rights[rule.form];
        // A rule whose name matches no action of this window is skipped.
        QAction *a = findChild<QAction *>(QString::fromLatin1(rule.item));
        // For example, TopluStokGirisi1 with Enterx true but Insx false is disallowed and so
        // disabled.
        if (a)
            setRightsAllow(a, r.Enterx && (!rule.needsInsert || r.Insx) && (!rule.needsUpdate || r.Updx));
    }
}

void Tfrmana::LoadCompanyHeader()
{
    // Without the data module, the header fields keep whatever they held.
    if (!DATALAR)
        return;
    SqlDataSet *t = DATALAR->tf_blg;
    try {
        // Values come from the dataset's current row. The dataset is closed afterwards in every
        // case, even if it was already open before.
        if (!t->isOpen())
            t->open();
        HeaderFirmaAdi = t->value(QStringLiteral("FIRMA_ADI")).toString();
        HeaderFirmaAdresi = t->value(QStringLiteral("FIRMAADRESI")).toString();
        HeaderFirmaAdresi2 = t->value(QStringLiteral("FIRMAADRESI2")).toString();
        HeaderFirmaTel1 = t->value(QStringLiteral("FIRMA_TEL1")).toString();
    } catch (const DbError &e) {
        // After a database error, fields read before the failure keep their new values and the
        // rest keep their old ones.
        ReportSqlFailure(QStringLiteral("LoadCompanyHeader"), e.message(), e.statement());
    }
    t->close();
}

void Tfrmana::DB_CLOSE_()
{
    appdb::close();
}

void Tfrmana::RunBackupOnExit()
{
    DbConnection *c = appdb::current();
    // Without a connection there is nothing to back up.
    if (!c)
        return;
    QSqlDatabase db = c->db();
    // The second argument is true only when the connection's provider is SQLite.
    RunExitBackup(db, c->settings().provider == DbSettings::Provider::SQLite);
}

void Tfrmana::lockScreen()
{
    // The lock window and its connections are made once, so repeated locking never doubles the
    // handlers.
    if (!ekran_kilit) {
        ekran_kilit = new Tekran_kilit;
        connect(ekran_kilit, &Tekran_kilit::unlocked, this, [this] {
            setEnabled(true);
            showing::bringForward(this);
        });
        connect(ekran_kilit, &Tekran_kilit::terminateRequested, this, &Tfrmana::TerminateProgram);
    }
    // The main window stays disabled until the lock window reports unlocked; its terminate request
    // ends the program without the exit dialog.
    setEnabled(false);
    showing::bringForward(ekran_kilit);
}

void Tfrmana::openGeneralSettings()
{
    // Settings are refused while any other visible top-level window is open; popups, tooltips, the
    // desktop and windows named frmana do not count.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || w->objectName() == QLatin1String("frmana"))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nGenel ayarlara geçmeden önce açık olan\r\nkayıt formlarını lütfen kapayınız."),
                    msg::Ok, msg::Ok, this);
        return;
    }
    // Created once; the fixed lists are handed over only at creation, and only when the data
    // module exists.
    if (!genel_ayarlar) {
        genel_ayarlar = new Tgenel_ayarlar;
        if (DATALAR)
            genel_ayarlar->setFixedLists(DATALAR->evrakno_gc, DATALAR->smk_gc);
    }
    // Whether changes are allowed follows the update right and is set again on every opening.
    genel_ayarlar->setChangeAllowed(FormRightsTable[RightsForm::zvk_genel_ayarlar].Updx);
    modal::exec(genel_ayarlar);
}

void Tfrmana::startAboutProgram()
{
    // Looks for the helper in the program folder; when it is not a file, the error names the path
    // it looked for in native form.
    const QString about = findFileNoCase(AppDir, QStringLiteral("about"));
    if (QFileInfo(about).isFile())
        desktop::startProcessOrSay(about, {QStringLiteral("Depora")}, AppDir, this);
    else
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya bulunamadı.\r\n\r\n") + QDir::toNativeSeparators(about),
                    msg::Ok, msg::Ok, this);
}

void Tfrmana::startDocumentsProgram()
{
    const QString program = findFileNoCase(AppDir, QStringLiteral("Tamesko"));
    if (QFileInfo(program).isFile())
        desktop::startProcessOrSay(program, {}, AppDir, this);
    else
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya bulunamadı.\r\n\r\n") + QDir::toNativeSeparators(program),
                    msg::Ok, msg::Ok, this);
}

bool Tfrmana::CloseOpenWindows()
{
    // In the order the windows were first shown, so the questions come in
    // the same order every time.
    const QWindowList order = QGuiApplication::topLevelWindows();
    // QPointer entries become null if closing an earlier window deletes a later one, and the loop
    // below skips those.
    QList<QPointer<QWidget>> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != this && w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            open << w;
    }
    // A window missing from the list gets index -1 and sorts first; stable_sort keeps ties in
    // their widget order.
    std::stable_sort(open.begin(), open.end(), [&order](const QPointer<QWidget> &a, const QPointer<QWidget> &b) {
        return order.indexOf(a->windowHandle()) < order.indexOf(b->windowHandle());
    });
    for (const QPointer<QWidget> &w : open) {
        // Windows already gone or hidden are passed over; close() returns false when a window
        // refuses to close.
        if (!w || !w->isVisible() || w->close())
            continue;
        // The window the user kept comes forward with what it holds.
        showing::bringForward(w);
        // Stops at the first refusal, so the windows after it stay open and are not asked.
        return false;
    }
    return true;
}

bool Tfrmana::ConfirmAndPrepareExit()
{
    // A modal window finishes first: whoever opened it still runs under it.
    // While the screen is locked, only the lock window ends the program.
    if (modal::running() || (ekran_kilit && ekran_kilit->isVisible()))
        return false;
    // The exit dialog is created once and reused on later attempts.
    if (!cikis_formu)
        cikis_formu = new Tcikis_formu;
    // Anything other than Yes leaves the program running and the database open.
    if (modal::exec(cikis_formu) != QDialog::Accepted)
        return false;
    // Every window is asked while the database is still open; one that
    // keeps its changes keeps the program.
    if (!CloseOpenWindows())
        return false;
    // The checkbox is read after the dialog closes, and the backup runs before the database is
    // closed.
    if (cikis_formu->CheckBox1->isChecked())
        RunBackupOnExit();
    // Stopping the timer keeps the reminder page from starting after the database has closed.
    tmr1x->stop();
    DB_CLOSE_();
    return true;
}

void Tfrmana::TerminateProgram()
{
    // Skips the exit dialog and the other windows. m_ending makes any later close event accept at
    // once.
    DB_CLOSE_();
    m_ending = true;
    emit programEnding();
}

void Tfrmana::closeEvent(QCloseEvent *event)
{
    // The first showing lets events through between its datasets; a close
    // that comes then waits for it, so it never reads from a closed database.
    if (m_settingUp && !m_ending) {
        m_closeAfterSetup = true;
        event->ignore();
        return;
    }
    // m_ending is set on this path too, so further close events end without asking again.
    if (m_ending || ConfirmAndPrepareExit()) {
        m_ending = true;
        event->accept();
        emit programEnding();
        return;
    }
    // The window and the program stay as they were.
    event->ignore();
}
