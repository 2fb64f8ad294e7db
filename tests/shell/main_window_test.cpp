/*
 * Exercises the main window Tfrmana against a fresh SQLite database holding company 003 and a user
 * with every right. It covers the menu layout, shortcut keys and tool buttons, and how commands,
 * rights and the reminder timer enable items. It also covers the first-showing setup, outside
 * programs and web pages, the screen lock and the exit path. setCommand wires a handler into an
 * item and ApplyRights enables or disables items from a rights table; each tool button and key
 * follows its item. Messages, dialogs and desktop actions are captured by recorders and handlers
 * instead of being shown.
 */
#include "support/app_folder.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "db/db_admin.h"
#include "shell/frm_anasayfa.h"
#include "db/datalar.h"
#include "shell/frm_cikis_formu.h"
#include "shell/frm_ekran_kilit.h"
#include "shell/frm_genel_ayarlar.h"
#include "common/maker_links.h"
#include "common/md5/md5.h"
#include "db/user_rights.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ProgramGlobals;

namespace {

// Each test gets a Tfrmana and a message recorder as members. These are built with the fixture
// object before SetUp runs, so the database and globals set here are in place only by the time a
// test shows the window.
class MainWindow : public AppFolderTest
{
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        ActiveCompanyName = "Şişli Ölçü";
        ActiveCompanyCode = "003";
        // The rights table is emptied so that nothing left by another test leaks in.
        FormRightsTable = {};
        // The first showing reads the rights and the company header.
        QString error;
        // The database lives in the test's own program folder; on failure the error text is
        // printed.
        ASSERT_TRUE(appdb::open(DbSettings::sqlite(path("Stok_DB.sqlite")), &error)) << error.toStdString();
        DbConnection &c = *appdb::current();
        ASSERT_TRUE(dbadmin::CreateDatabase(c).ok);
        ASSERT_TRUE(dbadmin::AddCompany(c, "003", "Şişli Ölçü").ok);
        std::int32_t id = 0;
        ASSERT_TRUE(dbadmin::AddUser(c, "deneme", "gizli", &id).ok);
        // Full rights on every rights form, so the user's rights never close an item on their own
        // in tests that do not call ApplyRights.
        for (const QString &form : RightsFormNames())
            ASSERT_TRUE(dbadmin::GrantRights(c, "deneme", form, {true, true, true, true}).ok);
        CurrentUserID = id;
    }
    // TearDown runs before the members are destroyed. The lock, general-settings and exit windows
    // are therefore deleted and their globals reset while the main window still exists, and the
    // database closes before the main window goes.
    void TearDown() override
    {
        delete ekran_kilit;
        ekran_kilit = nullptr;
        delete genel_ayarlar;
        genel_ayarlar = nullptr;
        delete cikis_formu;
        cikis_formu = nullptr;
        ActiveCompanyName.clear();
        ActiveCompanyCode.clear();
        CurrentUserID = 0;
        appdb::close();
        AppFolderTest::TearDown();
    }

    // The captions of a menu, "-" for a separator, sub-menus in brackets.
    static QStringList captions(QMenu *menu)
    {
        // Sub-menus recurse, and an invisible sub-menu is marked "(hidden)" so a test can see it
        // exists.
        QStringList out;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                out << "-";
            else if (a->menu())
                out << "[" + a->text() + (a->isVisible() ? "" : " (hidden)") + ": " +
                           captions(a->menu()).join(", ") + "]";
            else
                out << a->text();
        }
        return out;
    }

    Tfrmana w;
    msg::Recorder rec;
};

} // namespace

TEST_F(MainWindow, MenuHoldsTheCommandsInOrder)
{
    // The "&&" in expected captions is the stored text, which Qt displays as a single "&".
    const QList<QAction *> top = w.menuBar()->actions();
    QStringList menus;
    for (QAction *a : top)
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"Stok İşlemleri", "Ek Modüller", "Tanımlar", "Diğer İşlemler", "Ayarlar", "Yardım"}));
    EXPECT_EQ(captions(top[0]->menu()),
              QStringList({"Yeni Stok Kartı", "Kayıtlı Stoklar && Stok Raporları", "-", "Hızlı Çıkış",
                           "Yeni Stok Hareketi (Giriş)", "Yeni Stok Hareketi (Çıkış)", "-", "Toplu Stok Giriş/Çıkış",
                           "Toplu Stok Girişi", "Toplu Stok Çıkışı", "-", "Kayıtlı Stok Hareketleri && Raporlar", "-",
                           "Kritik Seviyedeki Stoklar", "Stok Veri Al && Fiyat Güncelle",
                           "[Devir İşlemleri (hidden): Devir İşlemleri (Stok Hareketleri İçin), Devir Bilgi Sıfırla "
                           "(Stok), -, Devir Tarihini Düzelt]"}));
    EXPECT_EQ(captions(top[1]->menu()), QStringList({"Adres Defteri", "Notlar"}));
    EXPECT_EQ(captions(top[2]->menu()),
              QStringList({"Birimler", "Sınıflar", "Gruplar", "Reçeteler", "-", "Genel KDV Oranı"}));
    EXPECT_EQ(captions(top[3]->menu()), QStringList({"Ekran Kilitle"}));
    EXPECT_EQ(captions(top[4]->menu()), QStringList({"Genel Ayarlar", "Firma Bilgileri"}));
    EXPECT_EQ(captions(top[5]->menu()), QStringList({"Hakkında", "-", "Norvel", "Norvel Forum", "İletişim Formu",
                                                     "Sürüm Yenilikleri", "Hatalar ve Çözümleri"}));
    // Item data: SINIFLAR1 carries "SINIF" and the exit movement item carries 2; the entry item
    // hands 1 to its handler in a later test.
    EXPECT_EQ(w.SINIFLAR1->data().toString(), "SINIF");
    EXPECT_EQ(w.YeniStokHareketik1->data().toInt(), 2);
}

// Each key must be set on the item itself, and each tool button must show its hint and trigger its
// own item.
TEST_F(MainWindow, KeysAndToolButtonsReachTheirItems)
{
    const struct {
        QAction *item;
        QKeySequence key;
    } keys[] = {
        {w.YENSTOKGR1, Qt::Key_F2},         {w.STOKBLGDZENLEME1, Qt::Key_F3},   {w.Hzlk1, Qt::Key_F5},
        {w.YENSTOKHAREKET1, Qt::Key_F6},    {w.YeniStokHareketik1, Qt::Key_F7}, {w.HIZLIHAREKETGR1, Qt::Key_F8},
        {w.TopluStokGirisi1, Qt::Key_F9},   {w.TopluStokCikisi1, Qt::Key_F10},  {w.ESKSTOKHAREKETLER1, Qt::Key_F11},
        {w.Cikis1, Qt::Key_F12},            {w.ADRESDEFTER1, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {w.EkranKilitle1, QKeySequence(Qt::CTRL | Qt::Key_L)}, {w.AYARLAR1, QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    for (const auto &k : keys)
        EXPECT_EQ(k.item->shortcut(), k.key) << k.item->objectName().toStdString();

    const struct {
        QToolButton *button;
        QAction *item;
        const char *hint;
    } buttons[] = {
        {w.ToolButton29, w.Belgelerim1, "Belgelerim..."},
        {w.ToolButton3, w.YENSTOKGR1, "Yeni Stok Kartı"},
        {w.ToolButton6, w.YENSTOKHAREKET1, "Yeni Stok Hareket Girişi"},
        {w.ToolButton7, w.YeniStokHareketik1, "Yeni Stok Hareket Çıkışı"},
        {w.ToolButton4, w.STOKBLGDZENLEME1, "Kayıtlı Stoklar & Stok Raporları"},
        {w.ToolButton1, w.HIZLIHAREKETGR1, "Toplu Stok Giriş/Çıkış"},
        {w.ToolButton2, w.KritikSeviyedekiStoklar1, "kritik seviyedeki stoklar"},
        {w.ToolButton26, w.UyariSistemiSonuclari1, "Uyarı sistemi sonuçları"},
        {w.ToolButton20, w.NOTLAR1, "Notlar"},
        {w.ToolButton17, w.EkranKilitle1, "Ekran Kilitle [ Ctrl + L ]"},
        {w.ToolButton19, w.Cikis1, "Çıkış"},
    };
    // Without a fired timer ToolButton26 stays disabled and its click would not reach the handler.
    w.tmr1xTimer(); // the reminder results open once the timer has fired
    for (const auto &b : buttons) {
        EXPECT_EQ(b.button->toolTip(), b.hint);
        QAction *got = nullptr;
        // setCommand also enables the item, so the click reaches the capturing handler.
        w.setCommand(b.item, [&](QAction *sender) { got = sender; });
        b.button->click();
        EXPECT_EQ(got, b.item) << b.hint;
    }
}

// Before any command is wired only these ten items are enabled. Tool buttons follow their item:
// ToolButton26 and ToolButton3 start disabled and the lock button enabled.
TEST_F(MainWindow, CommandsWithoutTheirWindowStayDisabledOnEveryRoad)
{
    const QList<QAction *> open = {w.EkranKilitle1, w.AYARLAR1,          w.Hakkinda1,      w.Norvel1,
                                   w.NorvelForum1,  w.IletisimFormu1,    w.SurumYenilikleri1, w.HatalarveCozumleri1,
                                   w.Belgelerim1,   w.Cikis1};
    for (QAction *a : w.commands())
        EXPECT_EQ(a->isEnabled(), open.contains(a)) << a->objectName().toStdString();
    EXPECT_FALSE(w.ToolButton26->isEnabled());
    EXPECT_FALSE(w.ToolButton3->isEnabled());
    EXPECT_TRUE(w.ToolButton17->isEnabled());

    // Wiring a command in opens the item; a rights refusal closes it again
    // for the menu, the toolbar and the key alike.
    int runs = 0;
    // Wiring enables both the item and its tool button at once.
    w.setCommand(w.YENSTOKHAREKET1, [&](QAction *sender) {
        EXPECT_EQ(sender->data().toInt(), 1);
        ++runs;
    });
    EXPECT_TRUE(w.YENSTOKHAREKET1->isEnabled());
    EXPECT_TRUE(w.ToolButton6->isEnabled());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The key, the tool button and the menu item each run the handler once, giving three runs.
    QTest::keyClick(&w, Qt::Key_F6);
    w.ToolButton6->click();
    w.YENSTOKHAREKET1->trigger();
    EXPECT_EQ(runs, 3);

    TFormRightsTable rights;
    // After a refusal the key and a direct trigger run nothing, so the count stays at three.
    rights[RightsForm::yeni_stok_hareketi] = {true, false, false, false}; // may open, may not add
    w.ApplyRights(rights);
    EXPECT_FALSE(w.YENSTOKHAREKET1->isEnabled());
    EXPECT_FALSE(w.ToolButton6->isEnabled());
    QTest::keyClick(&w, Qt::Key_F6);
    w.YENSTOKHAREKET1->trigger();
    EXPECT_EQ(runs, 3);
}

TEST_F(MainWindow, RightsOpenExactlyTheItemsTheyName)
{
    // Every item gets a command, so only the rights decide.
    for (QAction *a : w.commands())
        w.setCommand(a, [](QAction *) {});
    w.tmr1xTimer();
    // The table names only four forms; forms it leaves out, such as the address book and notes,
    // end up closed.
    TFormRightsTable rights;
    rights[RightsForm::yeni_stok_karti] = {true, false, false, false};
    rights[RightsForm::yeni_stok_hareketi] = {true, true, false, false};
    // Without the first flag the definitions items close, even though the other three flags are
    // set.
    rights[RightsForm::tanimlar] = {false, true, true, true};
    rights[RightsForm::zvk_genel_ayarlar] = {true, false, false, false};
    w.ApplyRights(rights);

    // YENSTOKGR1 closes because yeni_stok_karti lacks the add flag, while the stock browser stays
    // open on the first flag alone.
    const QStringList closed = {"YENSTOKGR1", "StokVeriAlFiyatGncelle1", "Hzlk1",    "ADRESDEFTER1", "NOTLAR1",
                                "BRMLER1",    "SINIFLAR1",               "GRUPLAR1", "KDVORANI1",    "Receteler1"};
    for (QAction *a : w.commands())
        EXPECT_EQ(a->isEnabled(), !closed.contains(a->objectName())) << a->objectName().toStdString();
    EXPECT_FALSE(w.ToolButton3->isEnabled());
    EXPECT_TRUE(w.ToolButton4->isEnabled()) << "the stock browser opens with Enterx alone";
    EXPECT_FALSE(w.ToolButton20->isEnabled());
    EXPECT_TRUE(w.TopluStokGirisi1->isEnabled());

    // Dropping the add flag of movements closes both bulk items, while the combined entry/exit
    // item stays open.
    rights[RightsForm::yeni_stok_hareketi] = {true, false, false, false};
    w.ApplyRights(rights);
    EXPECT_FALSE(w.TopluStokGirisi1->isEnabled()) << "bulk entry needs the right to add movements";
    EXPECT_FALSE(w.TopluStokCikisi1->isEnabled());
    EXPECT_TRUE(w.HIZLIHAREKETGR1->isEnabled());

    // With the add flag but not the fourth flag the import stays closed; setting the fourth flag
    // opens it.
    rights[RightsForm::yeni_stok_karti] = {true, true, false, false};
    w.ApplyRights(rights);
    EXPECT_FALSE(w.StokVeriAlFiyatGncelle1->isEnabled()) << "the import changes prices too";
    rights[RightsForm::yeni_stok_karti] = {true, true, false, true};
    w.ApplyRights(rights);
    EXPECT_TRUE(w.StokVeriAlFiyatGncelle1->isEnabled());
}

// The reminder results item needs both a command and one run of the timer. The timer is started
// only by the first activation of the window.
TEST_F(MainWindow, ReminderResultsOpenOnlyAfterTheTimerHasBuiltThePageOnce)
{
    int runs = 0;
    w.setCommand(w.UyariSistemiSonuclari1, [&](QAction *) { ++runs; });
    EXPECT_FALSE(w.UyariSistemiSonuclari1->isEnabled()) << "a command alone does not open it";
    EXPECT_FALSE(w.ToolButton26->isEnabled());
    EXPECT_FALSE(w.tmr1x->isActive());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.tmr1x->isActive()) << "the first activation starts it";
    // The timer fires once, 800 ms after that first activation.
    EXPECT_EQ(w.tmr1x->interval(), 800);
    EXPECT_TRUE(w.tmr1x->isSingleShot());

    // Calling the slot directly runs the command once, sets alertTag to 1, stops the timer and
    // enables the tool button; a second call does nothing.
    w.tmr1xTimer();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w.alertTag(), 1);
    EXPECT_FALSE(w.tmr1x->isActive());
    EXPECT_TRUE(w.ToolButton26->isEnabled());
    w.tmr1xTimer();
    EXPECT_EQ(runs, 1) << "once per run";
    w.ToolButton26->click();
    EXPECT_EQ(runs, 2);
    // Later activations do not start it again.
    w.hide();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(w.tmr1x->isActive());
}

// The global genel_ayarlar must exist before FirstShowSetup, because FirstShowSetup loads values
// into it.
TEST_F(MainWindow, FirstShowingWritesTheDefaultFileAndLoadsTheGeneralSettings)
{
    genel_ayarlar = new Tgenel_ayarlar;
    w.FirstShowSetup();
    // The title joins the company name and code with "#".
    EXPECT_EQ(w.windowTitle(), "Depora v2.3.1 [Şişli Ölçü#003 ]");
    ASSERT_TRUE(ini().exists());
    // FirstShowSetup writes the default settings file, and its GUN5 value of 3 reaches SpinEdit5.
    EXPECT_EQ(ini().readString("ZVK_GENEL", "GDisplayFormat"), "#,###.00");
    EXPECT_EQ(genel_ayarlar->SpinEdit5->value(), 3) << "GUN5 of the default file";
    // With the version-check option off, no check date is written.
    EXPECT_FALSE(ini().valueExists("AYARLAR", "lapp_vers_check"));

    // Runs once per run; a later showing changes nothing.
    ini().writeString("CEK_AYARLARI", "GUN5", "9");
    w.FirstShowSetup();
    EXPECT_EQ(genel_ayarlar->SpinEdit5->value(), 3);
}

// The check date is stored as a count of days since 30 December 1899. With app_vers_check on, the
// old value 40000 is replaced by today's count.
TEST_F(MainWindow, VersionCheckDateIsStampedWithTodayWhenTheOptionIsOn)
{
    ini().writeString("AYARLAR", "app_vers_check", "1");
    ini().writeString("AYARLAR", "lapp_vers_check", "40000");
    genel_ayarlar = new Tgenel_ayarlar;
    w.FirstShowSetup();
    EXPECT_EQ(ini().readInteger("AYARLAR", "lapp_vers_check", 0), QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

// General settings refuse to open while another recording window is visible, here a widget named
// stok_karti. The fourth right enables RzButton9.
TEST_F(MainWindow, GeneralSettingsAreRefusedWhileAnotherWindowIsOpen)
{
    genel_ayarlar = new Tgenel_ayarlar;
    FormRightsTable[RightsForm::zvk_genel_ayarlar] = {true, false, false, true};
    w.show();
    QWidget other;
    other.setObjectName("stok_karti");
    other.show();
    int shown = 0;
    modal::ScopedHandler h([&](QDialog *d) {
        EXPECT_EQ(d, genel_ayarlar);
        EXPECT_TRUE(genel_ayarlar->RzButton9->isEnabled()) << "the user holds Updx";
        ++shown;
        return int(QDialog::Rejected);
    });
    w.AYARLAR1->trigger();
    // Refused: no dialog is shown, and one warning titled "Dikkat" is recorded.
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "\r\nGenel ayarlara geçmeden önce açık olan\r\nkayıt formlarını lütfen kapayınız.");
    EXPECT_EQ(rec.last().title, "Dikkat");

    // Hidden windows do not count, so the dialog now opens and no new message appears.
    other.hide();
    w.AYARLAR1->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rec.count(), 1);
}

// Missing helper files are named in an error message and nothing starts. Once they exist, About
// starts a process with the argument "Depora" and ToolButton29 starts Tamesko; the four web items
// then open their addresses in order.
TEST_F(MainWindow, OutsideProgramsAndWebPages)
{
    desktop::Recorder desk;
    w.Hakkinda1->trigger();
    w.ToolButton29->click();
    ASSERT_EQ(rec.count(), 2);
    // The message names the file that was looked for.
    EXPECT_EQ(rec.requests()[0].text, "\r\nDosya bulunamadı.\r\n\r\n" + path("about"));
    EXPECT_EQ(rec.requests()[0].icon, msg::Icon::Error);
    EXPECT_EQ(rec.requests()[1].text, "\r\nDosya bulunamadı.\r\n\r\n" + path("Tamesko"));
    EXPECT_TRUE(desk.actions().empty());

    // Empty files are enough for both programs to be started.
    for (const char *name : {"about", "Tamesko"}) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    w.Hakkinda1->trigger();
    w.ToolButton29->click();
    w.Norvel1->trigger();
    w.NorvelForum1->trigger();
    w.SurumYenilikleri1->trigger();
    w.HatalarveCozumleri1->trigger();
    ASSERT_EQ(desk.actions().size(), 6u);
    EXPECT_EQ(desk.actions()[0].type, desktop::Action::StartProcess);
    EXPECT_EQ(desk.actions()[0].target, path("about"));
    EXPECT_EQ(desk.actions()[0].arguments, QStringList({"Depora"}));
    EXPECT_EQ(desk.actions()[1].target, path("Tamesko"));
    EXPECT_EQ(desk.actions()[2].target, maker::kMainSite);
    EXPECT_EQ(desk.actions()[3].target, maker::kForum);
    EXPECT_EQ(desk.actions()[4].target, maker::kStockProgramPage);
    EXPECT_EQ(desk.actions()[5].target, maker::kKnownErrors);
    EXPECT_EQ(rec.count(), 2) << "what opened says nothing";
}

// With every desktop request failing, starting a program and opening an address give different
// messages. The address message is a warning and tells the user to type the address themselves.
TEST_F(MainWindow, WhatCannotBeOpenedOrStartedIsNamed)
{
    desktop::Recorder failing(false);
    QFile f(path("about"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    w.Hakkinda1->trigger();
    w.Norvel1->trigger();
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.requests()[0].text, "\r\nProgram başlatılamadı:\r\n\r\n" + path("about"));
    EXPECT_EQ(rec.requests()[1].text, "\r\nAdres tarayıcıda açılamadı:\r\n\r\n" + maker::kMainSite +
                                          "\r\n\r\nAdresi tarayıcınıza kendiniz yazabilirsiniz.");
    EXPECT_EQ(rec.requests()[1].icon, msg::Icon::Warning);
}

TEST_F(MainWindow, ScreenLockDisablesTheWindowUntilThePasswordIsTyped)
{
    // LoginPassword is set to the MD5 hex of "gizli", the text typed below to unlock.
    LoginPassword = MD5Hex(QString("gizli"));
    w.show();
    w.EkranKilitle1->trigger();
    ASSERT_NE(ekran_kilit, nullptr);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(ekran_kilit->isVisible());
    {
        // A close request of the locked main window (its close box) starts
        // no exit: the other windows are not asked to save for a locked user.
        modal::ScopedHandler h([](QDialog *d) -> int {
            ADD_FAILURE() << "no window may show: " << d->objectName().toStdString();
            return QDialog::Rejected;
        });
        // close() returns false: the locked window stays up, and so does the lock window.
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(ekran_kilit->isVisible());
    }
    // The right password re-enables the main window and hides the lock.
    ekran_kilit->S->setText("gizli");
    ekran_kilit->RzButton1->click();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(ekran_kilit->isVisible());

    // Ending from the lock skips the exit window.
    QSignalSpy ending(&w, &Tfrmana::programEnding);
    // ToolButton17 locks again. SpeedButton2 on the lock then ends the program once the message is
    // answered Ok, emitting programEnding once without showing the exit window.
    w.ToolButton17->click();
    modal::ScopedHandler h([](QDialog *d) -> int {
        ADD_FAILURE() << "no window may show: " << d->objectName().toStdString();
        return QDialog::Rejected;
    });
    rec.answer(msg::Ok);
    ekran_kilit->SpeedButton2->click();
    EXPECT_EQ(ending.count(), 1);
    LoginPassword.clear();
}

// The first showing lets events through while it binds the datasets; a
// close that comes then (a timer, the session) waits for it to finish
// instead of closing the database under it.
TEST_F(MainWindow, CloseDuringTheFirstShowingWaitsForIt)
{
    // DATALAR is a global used by the first showing; the guard deletes it however the test ends.
    DATALAR = new TDATALAR;
    const auto dropModule = qScopeGuard([] {
        delete DATALAR;
        DATALAR = nullptr;
    });
    QSignalSpy ending(&w, &Tfrmana::programEnding);
    QStringList shown;
    modal::ScopedHandler h([&](QDialog *d) {
        shown << d->objectName();
        if (auto *f = qobject_cast<Tcikis_formu *>(d)) {
            // The handler unchecks CheckBox1, presses Evet and returns the dialog's result, so the
            // window sees that answer.
            f->CheckBox1->setChecked(false);
            f->btnEvet->click();
        }
        return d->result();
    });
    // The zero-delay close is queued, so it comes due during the event processing inside show().
    QTimer::singleShot(0, &w, [&] { w.close(); });
    w.show();
    // When show() returns the exit window has not appeared yet: the close has waited.
    EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
    // The deferred close then runs through the exit window and ends the program within five
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(ending.count(), 1, 5000);
    EXPECT_EQ(shown, QStringList{"cikis_formu"});
    EXPECT_FALSE(w.isVisible());
}

// The exit window appears on each close. Hayır makes close() return false and keeps the window up;
// Evet hides it and emits programEnding.
TEST_F(MainWindow, ClosingAsksFirstAndHayirKeepsTheProgramRunning)
{
    QSignalSpy ending(&w, &Tfrmana::programEnding);
    w.show();
    // The answers are used in order, one for each exit window shown.
    std::vector<bool> answers = {false, true};
    modal::ScopedHandler h([&](QDialog *d) {
        auto *f = qobject_cast<Tcikis_formu *>(d);
        EXPECT_NE(f, nullptr);
        f->CheckBox1->setChecked(false);
        const bool yes = answers.front();
        answers.erase(answers.begin());
        (yes ? f->btnEvet : f->btnHayir)->click();
        return d->result();
    });
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ending.count(), 0);
    w.Cikis1->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ending.count(), 1);
    // The unchecked CheckBox1 is stored as OTOYEDEK "0".
    EXPECT_EQ(ini().readString("AYARLAR", "OTOYEDEK"), "0");
}
