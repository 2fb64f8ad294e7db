/*
 * Tests the login window against each database backend. The Login fixture adds the user "ayşe",
 * opens a fresh window on the fixture's database, and fills and submits it through attempt(). Each
 * test then checks the process-wide login values (CurrentUserID, ActiveCompanyCode,
 * ActiveCompanyName, LoginPassword), the recorded message boxes, error windows and the program
 * log. LoginConnection runs without a database fixture: it points AppDir at a temporary folder and
 * gives settings that cannot connect. AfterLogin builds on Login by creating the data modules,
 * logging in, and checking the main window's first-show setup, rights and exit.
 */
#include "support/db_fixture.h"
#include "support/full_disk.h"

#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "db/db_admin.h"
#include "shell/frm_anasayfa.h"
#include "shell/frm_cikis_formu.h"
#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/datamod_tmp.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/frm_sifreyigirin.h"

#include "common/md5/md5.h"
#include "db/program_globals.h"
#include "shell/applog.h"
#include "shell/settings.h"
#include "db/sql_dataset.h"
#include "db/user_rights.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QScreen>
#include <QMessageBox>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace ProgramGlobals;

namespace {

// The records the program wrote into this month's log file.
QStringList programLogLines()
{
    QStringList lines;
    ReadAppLog(lines, AppLogFileName(QDateTime::currentDateTime()));
    return lines;
}


// Holds a Turkish letter and a quote, so a successful login shows both pass through the
// name/password check and the digest.
const QString kPassword = "Şifre'1";

class Login : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped backend or failed base setup has no usable database, so the user is not added.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These globals live for the whole process, so a value left by an earlier test could make
        // a refusal look like a login.
        CurrentUserID = 0;
        ActiveCompanyCode.clear();
        ActiveCompanyName.clear();
        // AddUser writes the new user's id into ayse, which the tests compare with CurrentUserID.
        ASSERT_TRUE(dbadmin::AddUser(db(), "ayşe", kPassword, &ayse).ok);
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's own teardown runs.
        login.reset();
        // The login stores its digest in this global; clearing it keeps it from leaking into the
        // next test.
        LoginPassword.clear();
        DbTest::TearDown();
    }

    Tsifreyigirin &open()
    {
        // Each call replaces any earlier window, so a test can open several in turn.
        login = std::make_unique<Tsifreyigirin>();
        // Settings must come before show(): the LoginConnection tests show the connection is tried
        // while the window is being shown.
        login->setDatabaseSettings(settings());
        login->show();
        return *login;
    }
    // Types the name and password, picks the company row and presses GİRİŞ.
    bool attempt(const QString &name, const QString &password, int companyRow = 0)
    {
        login->edtUname->setText(name);
        login->edtUPass->setText(password);
        login->selectCompany(companyRow);
        login->Button1->clicked();
        // klnc_SDR is the window's record of whether the last attempt let the user in.
        return login->klnc_SDR;
    }
    void key(QWidget *w, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        // sendEvent delivers synchronously to the given widget, so its key handling runs without
        // it needing focus.
        QApplication::sendEvent(w, &e);
    }

    std::int32_t ayse = 0;
    std::unique_ptr<Tsifreyigirin> login;
};

} // namespace

TEST_P(Login, AGoodLoginFillsTheLoginValuesAndRemembersTheUser)
{
    open();
    ASSERT_TRUE(login->companyListOpen());
    ASSERT_EQ(login->companyCount(), 2);
    // Row 1 is the second of the fixture's two companies, code "002" named "İki".
    EXPECT_TRUE(attempt("ayşe", kPassword, 1));
    EXPECT_FALSE(login->isVisible());
    // The typed name comes back upper-cased by Turkish rules: "ayşe" becomes "AYŞE".
    EXPECT_EQ(login->edtUname->text(), "AYŞE");
    EXPECT_EQ(ActiveCompanyCode, "002");
    EXPECT_EQ(ActiveCompanyName, "İki");
    EXPECT_EQ(CurrentUserID, ayse);
    EXPECT_EQ(LoginPassword, MD5Hex(kPassword)) << "only the digest of the password is kept";
    EXPECT_TRUE(login->edtUPass->text().isEmpty());
    // The remembered user is stored in the settings in its upper-cased form.
    EXPECT_EQ(Ayarlar().readString("SQLConf", "LUser"), "AYŞE");
    EXPECT_TRUE(appdb::isOpen()) << "the connection outlives the login window's showing";
    EXPECT_EQ(messages.count(), 0);

    // The next showing offers the last user and waits for the password.
    login->show();
    EXPECT_EQ(login->edtUname->text(), "AYŞE");
}

TEST_P(Login, ALoginStandsWhenTheNameCannotBeRememberedAndSaysSo)
{
    open();
    {
        // While FullDisk is in scope the settings cannot be written; the login still succeeds and
        // only the remembering fails.
        FullDisk full;
        EXPECT_TRUE(attempt("ayşe", kPassword));
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("\r\nAyarlar kaydedilemedi.\r\n\r\n" + Ayarlar().path()))
        << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    // Nothing was saved, so even after the disk frees up the remembered user is empty.
    EXPECT_EQ(Ayarlar().readString("SQLConf", "LUser"), "");
    EXPECT_EQ(CurrentUserID, ayse);
}

TEST_P(Login, RefusalsGiveTheirMessageAndNoLogin)
{
    const QString badLogin = "\r\nHatalı Kullanıcı Adı veya Parola !";
    const QString noAccess = "\r\nAktif şirket'e girme yetkiniz yok!";
    const QString noTable = "Kontrol başarısız! [1] >> Veri tabanında [users2kblg] isimli tablo olmayabilir!";
    // One row per refusal: a preparation on the database, what is typed, the company row, and the
    // expected message text and title.
    const struct {
        const char *why;
        std::function<void()> prepare;
        QString name, password;
        int row;
        QString text, title;
    } cases[] = {
        {"wrong password", {}, "AYŞE", "şifre'1", 0, badLogin, "Giriş Başarısız"},
        {"unknown user", {}, "MEHMET", kPassword, 0, badLogin, "Giriş Başarısız"},
        {"locked user", [this] { exec("UPDATE Users SET UserLock = 1"); }, "ayşe", kPassword, 0, badLogin,
         "Giriş Başarısız"},
        {"company not granted",
         [this] { ASSERT_TRUE(dbadmin::LimitToCompany(db(), "AYŞE", "001").ok); }, "ayşe", kPassword, 1,
         noAccess, "Dikkat"},
        {"no access table", [this] { exec("DROP TABLE users2kblg"); }, "ayşe", kPassword, 0, noTable,
         "Depora"},
    };
    // The missing-table message is titled with the application name, so the name is fixed here.
    QApplication::setApplicationName("Depora");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        if (c.prepare)
            c.prepare();
        open();
        // Cleared after open() so only the attempt's own message is counted.
        messages.clear();
        EXPECT_FALSE(attempt(c.name, c.password, c.row));
        EXPECT_TRUE(login->isVisible());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.text);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(CurrentUserID, 0);
        EXPECT_TRUE(ActiveCompanyCode.isEmpty());
        EXPECT_FALSE(login->edtUPass->text().isEmpty()) << "a failed login keeps the password";
        // Only the lock is undone: the company limit and the dropped table stay for the cases
        // after them, so the order of the rows matters.
        exec("UPDATE Users SET UserLock = 0");
    }
    const QStringList log = programLogLines();
    // Only three of the five refusals reach the program log; the second names the unknown user
    // MEHMET, the third ends with AYŞE.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[1].endsWith("Mesaj:Hatalı kullanıcı adı veya parola:Kullanıcı Adı:MEHMET"));
    EXPECT_TRUE(log[2].endsWith("Kullanıcı Adı:AYŞE"));
    EXPECT_EQ(errors.count(), 0);
}

// The digest reads a character outside Windows-1254 as "?": such a typed
// password would open the account whose password has a "?" in its place.
TEST_P(Login, APasswordWithALetterOutsideTheCodePageIsWrong)
{
    // The stored password has a real "?" where the typed ones below have an emoji and a Chinese
    // character.
    ASSERT_TRUE(dbadmin::AddUser(db(), "veli", "gizli?1").ok);
    open();
    for (const char *typed : {"gizli😀1", "gizli中1"}) {
        messages.clear();
        EXPECT_FALSE(attempt("veli", QString::fromUtf8(typed))) << typed;
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, "\r\nHatalı Kullanıcı Adı veya Parola !");
    }
    // The stored password itself still logs in, so the refusals above come from the typed letters
    // and not from the account.
    EXPECT_TRUE(attempt("veli", "gizli?1"));
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(Login, CompanyAccessRowsLimitTheUserToTheListedCompanies)
{
    // Limited to "002", and row 1 is "002", so the limit allows this login, unlike the "company
    // not granted" refusal.
    ASSERT_TRUE(dbadmin::LimitToCompany(db(), "AYŞE", "002").ok);
    open();
    EXPECT_TRUE(attempt("ayşe", kPassword, 1));
    EXPECT_EQ(ActiveCompanyCode, "002");
}

TEST_P(Login, TurkishLettersAndApostrophesInNamesAreMatchedExactly)
{
    std::int32_t id = 0;
    // The stored name mixes dotless ı, dotted İ and an apostrophe.
    ASSERT_TRUE(dbadmin::AddUser(db(), "ığdır o'neİl", "p", &id).ok);
    open();
    // Typed with a plain "i", which upper-cases to "İ" under Turkish rules and so matches the
    // stored "NEİL".
    EXPECT_TRUE(attempt("ığdır o'neil", "p"));
    EXPECT_EQ(login->edtUname->text(), "IĞDIR O'NEİL");
    EXPECT_EQ(CurrentUserID, id);
}

TEST_P(Login, AFailingUserCheckShowsTheErrorWindowWithoutThePassword)
{
    // Without the Users table the user check fails with an error instead of a refusal.
    exec("DROP TABLE Users");
    open();
    EXPECT_FALSE(attempt("ayşe", kPassword));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "UserCheckSystem");
    // Neither the password nor its digest may appear in the error window or in any log line.
    EXPECT_FALSE(errors.shown()[0].text.contains(MD5Hex(kPassword)));
    EXPECT_FALSE(errors.shown()[0].text.contains(kPassword));
    for (const QString &line : programLogLines()) {
        EXPECT_FALSE(line.contains(MD5Hex(kPassword)));
        EXPECT_FALSE(line.contains(kPassword));
    }
    EXPECT_EQ(messages.last().title, "Giriş Başarısız");
}

TEST_P(Login, ACompanyCodeThatCannotNameTablesIsRefused)
{
    // A code with a space, semicolon and comment marker cannot be used to form the company's table
    // names.
    exec("INSERT INTO kblg (KOD, AD) VALUES ('0 1;--', 'Bozuk')");
    open();
    ASSERT_EQ(login->companyCount(), 3);
    EXPECT_FALSE(attempt("ayşe", kPassword, 2));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("geçersiz")) << messages.last().text.toStdString();
    EXPECT_TRUE(ActiveCompanyCode.isEmpty());
}

TEST_P(Login, NoCompanyNoLogin)
{
    exec("DELETE FROM kblg");
    open();
    // With no company rows the attempt fails with the no-user message, although a user exists.
    EXPECT_FALSE(attempt("ayşe", kPassword));
    EXPECT_EQ(messages.last().text, "\r\nTANIMLI HİÇBİR KULLANICI YOK...\r\n\r\nKullanıcı işlemlerini kullanarak Yeni "
                                    "bir kullanıcı tanımlayınız.");
}

TEST_P(Login, KeysOfThePasswordEditAndTheWaysOut)
{
    open();
    login->edtUPass->setText("yanlış");
    // Esc empties the password but leaves the window open.
    key(login->edtUPass, Qt::Key_Escape);
    EXPECT_TRUE(login->edtUPass->text().isEmpty());
    EXPECT_TRUE(login->isVisible()) << "Esc clears the password only";
    key(login->edtUPass, Qt::Key_Down);
    EXPECT_EQ(login->selectedCode(), "002");
    // Only two companies: a second Down stays on the last row.
    key(login->edtUPass, Qt::Key_Down);
    EXPECT_EQ(login->selectedCode(), "002");
    key(login->edtUPass, Qt::Key_Up);
    EXPECT_EQ(login->selectedCode(), "001");

    login->edtUname->setText("ayşe");
    login->edtUPass->setText(kPassword);
    // Return submits with company "002" selected, as GİRİŞ would.
    key(login->edtUPass, Qt::Key_Return);
    EXPECT_TRUE(login->klnc_SDR);

    open();
    // F12 hides the window without logging in and keeps the database open.
    key(login.get(), Qt::Key_F12);
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(login->klnc_SDR);
    EXPECT_TRUE(appdb::isOpen()) << "F12 leaves the connection open";

    open();
    // VAZGEÇ hides the window and also closes the connection.
    login->Label1->clicked(); // VAZGEÇ
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(appdb::isOpen());
}

// The right button opens the company list's menu over the company chosen
// before: its "VT Alan Kontrol" works on that one, so the click must not
// choose another. The left button chooses.
TEST_P(Login, TheRightButtonOnTheCompanyListOpensItsMenuWithoutChoosing)
{
    open();
    // Lets the grid lay out its rows so visualRect returns real positions.
    QCoreApplication::processEvents();
    QWidget *rows = login->DBGrid1->viewport();
    // Centre of the cell in column 1 of the second row, company "002".
    const QPoint second = login->DBGrid1->visualRect(login->DBGrid1->model()->index(1, 1)).center();
    ASSERT_EQ(login->selectedCode(), "001");
    const QPoint at = rows->mapTo(login.get(), second);
    // Clicking on the window handle sends the press through the window system, as a real click
    // would, so the context menu path runs.
    QTest::mouseClick(login->windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(login->selectedCode(), "001");
    EXPECT_TRUE(login->ppcon->isVisible()) << "the menu opens all the same";
    // The menu is closed first so the left click reaches the grid.
    login->ppcon->close();
    QTest::mouseClick(login->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(login->selectedCode(), "002");
}

INSTANTIATE_TEST_SUITE_P(Db, Login, DB_BACKENDS);

TEST(LoginConnection, AFailedConnectionRefusesEveryAttempt)
{
    // AppDir points at the temporary folder so files the program writes land there.
    QTemporaryDir dir;
    AppDir = dir.path() + "/";
    msg::Recorder rec;
    // The status window that stays on top steps aside for the message.
    rec.onRequest([](const msg::Request &) {
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible() && top->objectName() == "arabirimdrm");
    });
    Tsifreyigirin w;
    // A path under folders that do not exist, so SQLite cannot open the file.
    w.setDatabaseSettings(DbSettings::sqlite(dir.path() + "/yok/yok/Stok_DB.sqlite"));
    w.show();
    // The failed connection is reported once, while the window is shown.
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().title, "Hata Oluştu");
    EXPECT_TRUE(rec.last().text.startsWith("Hata Oluştu : "));
    EXPECT_EQ(rec.last().icon, msg::Icon::Error);
    w.edtUname->setText("AYŞE");
    w.Button1->clicked();
    // With no connection, a submit is refused before any user check.
    EXPECT_EQ(rec.last().text, "Veri tabanı bağlantısı bulunamadı.");
    EXPECT_FALSE(w.klnc_SDR);
    // Cleared so later tests do not write into the deleted folder.
    AppDir.clear();
}

// A failed connection is told in a box in the middle of the screen, as the
// program's other boxes are, on either database: it comes while the login
// window is being opened, before the window system has placed it.
TEST(LoginConnection, TheFailureIsToldInTheMiddleOfTheScreen)
{
    QTemporaryDir dir;
    AppDir = dir.path() + "/";
    const struct {
        const char *what;
        DbSettings settings;
    } cases[] = {
        {"SQLite file out of reach", DbSettings::sqlite(dir.path() + "/yok/yok/Stok_DB.sqlite")},
        {"data source that does not exist", DbSettings::odbc("yok_boyle_bir_kaynak")},
    };
    // Real message boxes are shown here instead of being recorded, so their geometry can be
    // measured.
    msg::useMessageBoxes();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QRect box, area;
        bool owned = false;
        // Queued with zero delay, this runs inside the box's own modal loop started during show(),
        // measures the box and accepts it so show() can return.
        QTimer::singleShot(0, [&] {
            auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            box = shown->frameGeometry();
            area = shown->screen()->availableGeometry();
            owned = shown->parentWidget() != nullptr;
            shown->accept();
        });
        Tsifreyigirin w;
        w.setDatabaseSettings(c.settings);
        w.show();
        ASSERT_TRUE(box.isValid());
        EXPECT_TRUE(owned);
        // Allows up to 6 pixels, as a Manhattan distance, between the box's centre and the
        // screen's available area.
        EXPECT_LE((box.center() - area.center()).manhattanLength(), 6) << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        EXPECT_LE((w.frameGeometry().center() - area.center()).manhattanLength(), 6) << "and so is the login";
    }
    // Restores the default presenter and closes whatever connection the attempts left.
    msg::setPresenter({});
    appdb::close();
    AppDir.clear();
}

// After the login: the main window's first showing binds the data modules,
// reads the company header and applies the user's rights.
class AfterLogin : public Login
{
protected:
    void SetUp() override
    {
        Login::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Made children of modules so TearDown can delete them together; the tests reach them as
        // DATALAR and DATA_TABLOLAR.
        new TDATALAR(&modules);
        new TDATA_TABLOLAR(&modules);
        new TDATAMOD_TMP(&modules);
    }
    void TearDown() override
    {
        // These global form pointers are deleted and nulled so a later test never sees a pointer
        // to a deleted form.
        delete genel_ayarlar;
        genel_ayarlar = nullptr;
        delete cikis_formu;
        cikis_formu = nullptr;
        // Modules are deleted before the base teardown destroys the login window.
        qDeleteAll(modules.children());
        Login::TearDown();
    }
    void logIn(int row = 1)
    {
        open();
        ASSERT_TRUE(attempt("ayşe", kPassword, row));
    }

    QObject modules;
};

TEST_P(AfterLogin, EveryDatasetIsBoundToTheCompanysTables)
{
    QMap<QString, QString> designed;
    QList<SqlDataSet *> all = DATALAR->datasets() + DATA_TABLOLAR->datasets();
    for (SqlDataSet *ds : all)
        designed[ds->objectName()] = ds->kind() == SqlDataSet::Kind::Table ? ds->TableName : ds->sqlText();
    logIn();
    Tfrmana w;
    w.FirstShowSetup();

    const QRegularExpression placeholder("%userid", QRegularExpression::CaseInsensitiveOption);
    for (SqlDataSet *ds : all) {
        SCOPED_TRACE(ds->objectName().toStdString());
        const QString before = designed[ds->objectName()];
        if (ds->kind() == SqlDataSet::Kind::Table) {
            // Table datasets tagged 2 get the company suffix: "Notlar" becomes "Notlar_002";
            // others keep their name.
            EXPECT_EQ(ds->TableName, ds->tag() == 2 ? before + "_002" : before);
        } else {
            QString expected = before;
            // Query datasets tagged 3 have every %userid, in any case, replaced with the company
            // code "002".
            if (ds->tag() == 3)
                expected.replace(placeholder, "002");
            EXPECT_EQ(ds->sqlText(), expected);
            if (ds->tag() == 3) {
                EXPECT_FALSE(ds->sqlText().contains(placeholder));
            }
        }
    }
    EXPECT_EQ(DATALAR->TNOTLAR->TableName, "Notlar_002");
    EXPECT_EQ(DATA_TABLOLAR->TADRES->TableName, "Adresler_002");
    EXPECT_TRUE(DATALAR->TLISTNTLR->sqlText().contains("Notlar_002"));
    // The bound texts run on the company's tables.
    for (SqlDataSet *ds : {DATALAR->TNOTLAR, DATALAR->tf_blg, DATA_TABLOLAR->TADRES, DATA_TABLOLAR->TBIRIMLER}) {
        // Opening proves the bound names refer to tables that exist in the company's database.
        EXPECT_NO_THROW(ds->open()) << ds->objectName().toStdString();
        ds->close();
    }
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(AfterLogin, RightsOpenExactlyTheCommandsTheyAllow)
{
    // View only on new stock cards, every right on definitions, view only on the general settings.
    ASSERT_TRUE(dbadmin::GrantRights(db(), "ayşe", "yeni_stok_karti", {true, false, false, false}).ok);
    ASSERT_TRUE(dbadmin::GrantRights(db(), "ayşe", "tanimlar", {true, true, true, true}).ok);
    ASSERT_TRUE(dbadmin::GrantRights(db(), "ayşe", "zvk_genel_ayarlar", {true, false, false, false}).ok);
    logIn();
    Tfrmana w;
    for (QAction *a : w.commands())
        w.setCommand(a, [](QAction *) {});
    w.FirstShowSetup();
    const QStringList open = {"STOKBLGDZENLEME1", "BRMLER1",  "SINIFLAR1", "GRUPLAR1",
                              "KDVORANI1",        "AYARLAR1", "Receteler1"};
    for (const MenuRightsRule &rule : MenuRightsRules()) {
        QAction *a = w.findChild<QAction *>(rule.item);
        ASSERT_NE(a, nullptr);
        // Every rule's item must exist and be enabled exactly when it is in the open list.
        EXPECT_EQ(a->isEnabled(), open.contains(rule.item)) << rule.item;
    }
    EXPECT_TRUE(w.KritikSeviyedekiStoklar1->isEnabled()) << "not subject to rights";
    EXPECT_FALSE(w.ToolButton3->isEnabled());
    EXPECT_TRUE(w.ToolButton4->isEnabled());
    // Only view was granted on the general settings, so the update right stays off.
    EXPECT_FALSE(FormRightsTable[RightsForm::zvk_genel_ayarlar].Updx);
}

TEST_P(AfterLogin, CompanyHeaderComesFromTheCompanysTable)
{
    exec("INSERT INTO firmablg_002 (FIRMA_ADI, FIRMAADRESI, FIRMAADRESI2, FIRMA_TEL1) "
         "VALUES ('İki Ticaret', 'Çarşı Cd. 5', 'Şişli', '0212 555 00 00')");
    logIn();
    Tfrmana w;
    w.FirstShowSetup();
    EXPECT_EQ(HeaderFirmaAdi, "İki Ticaret");
    EXPECT_EQ(HeaderFirmaAdresi, "Çarşı Cd. 5");
    EXPECT_EQ(HeaderFirmaAdresi2, "Şişli");
    EXPECT_EQ(HeaderFirmaTel1, "0212 555 00 00");
    // The company table is closed again once the header values are read.
    EXPECT_FALSE(DATALAR->tf_blg->isOpen());
    // The title carries the company name and code after the version.
    EXPECT_EQ(w.windowTitle(), "Depora v2.3.1 [İki#002 ]");
}

TEST_P(AfterLogin, FixedListsAreEditedAndPostedWhenTheSettingsClose)
{
    logIn();
    genel_ayarlar = new Tgenel_ayarlar;
    genel_ayarlar->setFixedLists(DATALAR->evrakno_gc, DATALAR->smk_gc);
    genel_ayarlar->setChangeAllowed(false);
    // Stands in for the dialog's modal loop: inserts a row in the grid with Insert, types a value
    // into its first column and closes the form.
    modal::ScopedHandler h([](QDialog *d) {
        auto *g = static_cast<Tgenel_ayarlar *>(d);
        QTableView *grid = g->DBGrid1;
        grid->setFocus();
        QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        QApplication::sendEvent(grid, &ins);
        const QModelIndex cell = grid->currentIndex();
        EXPECT_TRUE(cell.isValid());
        grid->model()->setData(grid->model()->index(cell.row(), 0), "İRS-2026");
        g->close();
        return d->result();
    });
    modal::exec(genel_ayarlar);
    // The new row is in the table after the dialog closes, so closing posted it.
    EXPECT_EQ(scalar("SELECT valx FROM evrakno_gc").toString(), "İRS-2026");
    EXPECT_EQ(scalar("SELECT giris FROM evrakno_gc").toInt(), 0);
    EXPECT_FALSE(DATALAR->evrakno_gc->isOpen());
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(AfterLogin, ExitBackupOnTheEmbeddedDatabaseOnlyAndTheConnectionCloses)
{
    logIn();
    // Backups go into a folder under the test's own folder.
    AutoBackupDir = folder() + "yedek/";
    Tfrmana w;
    w.FirstShowSetup();
    w.show();
    modal::ScopedHandler h([](QDialog *d) {
        auto *f = static_cast<Tcikis_formu *>(d);
        // The backup box comes checked; the handler answers yes.
        EXPECT_TRUE(f->CheckBox1->isChecked());
        f->btnEvet->click();
        return d->result();
    });
    messages.clear();
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(appdb::isOpen());
    // A backup is written only on the embedded SQLite database; other backends write no folder or
    // setting and show one information box.
    if (GetParam() == Backend::SQLite) {
        EXPECT_TRUE(QFile::exists(AutoBackupDir + "zvk001.bak"));
        EXPECT_EQ(Ayarlar().readInteger("AutoBackup", "002", 0), 2);
        EXPECT_EQ(messages.count(), 0);
    } else {
        EXPECT_FALSE(QDir(AutoBackupDir).exists());
        EXPECT_FALSE(Ayarlar().valueExists("AutoBackup", "002"));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().icon, msg::Icon::Information);
    }
}

INSTANTIATE_TEST_SUITE_P(Db, AfterLogin, DB_BACKENDS);
