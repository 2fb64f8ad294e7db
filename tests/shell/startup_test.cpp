/*
 * Tests the start-up sequence: refusing a second copy, the first-start dialog that creates the
 * database, the login, building the main window and its data modules, and removing leftovers of
 * earlier runs. The fixture points the application and system folders at a temporary tree.
 * TearDown deletes the global windows and data modules that start-up may have created, closes the
 * database and clears the folder settings, so each test starts empty. Modal windows are answered
 * by handlers and message boxes by a recorder.
 */
#include "platform/appdirs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "shell/depora_startup.h"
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
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/frm_sifreyigirin.h"
#include "shell/frm_tekli_mesaj.h"
#include "shell/widgets/gauge.h"
#include "platform/inifile.h"
#include "db/program_globals.h"
#include "db/user_rights.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace ProgramGlobals;

namespace {

void setModified(const QString &path, const QDateTime &when)
{
    // Whole seconds only; both access and modification times get the same value.
    const timespec t{static_cast<time_t>(when.toSecsSinceEpoch()), 0};
    const timespec times[2] = {t, t};
    // An ASSERT failure in this void helper only returns from the helper; the path is printed to
    // show which file failed.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The application and system folders both live in the temporary tree, under app and win.
        appdirs::setAppDir(dir.filePath("app"));
        appdirs::setWinDir(dir.filePath("win"));
        QDir().mkpath(dir.filePath("app"));
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so tests that never built these windows still tear
        // down.
        delete frmana;
        for (QWidget *w : std::initializer_list<QWidget *>{islem_yapiliyordurlan, islem_yapiliyordurlan2, genel_ayarlar,
                                                           tekli_mesaj, cikis_formu, iletisim_formu, sifreyigirin})
            delete w;
        // Reset so the next test sees these windows as not created.
        islem_yapiliyordurlan = nullptr;
        islem_yapiliyordurlan2 = nullptr;
        genel_ayarlar = nullptr;
        tekli_mesaj = nullptr;
        cikis_formu = nullptr;
        iletisim_formu = nullptr;
        delete DATALAR;
        delete DATA_TABLOLAR;
        delete DATAMOD_TMP;
        appdb::close();
        appdirs::setAppDir({});
        appdirs::setWinDir({});
        AppDir.clear();
    }
    QString lockPath() const { return dir.filePath("Depora.lock"); }

    QTemporaryDir dir;
    msg::Recorder rec;
};

} // namespace

TEST_F(Startup, ASecondCopyIsRefusedAndEndsQuietly)
{
    // The first copy holds the lock before the second starts.
    SingleInstance first(lockPath());
    ASSERT_TRUE(first.acquire());
    DeporaStartup second(lockPath());
    // Any modal window counts as a failure: the refusal must come before any dialog.
    modal::ScopedHandler h([](QDialog *d) -> int {
        ADD_FAILURE() << "no window may open: " << d->objectName().toStdString();
        return QDialog::Rejected;
    });
    EXPECT_FALSE(second.run());
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "\r\nDepora Programı Aktif.\r\n\r\nYeniden Çalıştırılamaz.");
    // The refusal box is titled Dikkat.
    EXPECT_EQ(rec.last().title, "Dikkat");
    EXPECT_EQ(frmana, nullptr);
}

TEST_F(Startup, WithoutADatabaseCancellingTheFirstStartEndsAndLeavesNothing)
{
    std::vector<QString> shown;
    // Records each window and rejects it, which cancels the first-start dialog.
    modal::ScopedHandler h([&](QDialog *d) {
        shown.push_back(d->objectName());
        return int(QDialog::Rejected);
    });
    DeporaStartup s(lockPath());
    EXPECT_FALSE(s.run());
    EXPECT_EQ(shown, std::vector<QString>({"FirstStartDialog"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("app/Stok_DB.sqlite")));
    // The scratch folder under win exists even though the run ended at the first-start dialog.
    EXPECT_TRUE(QDir(dir.filePath("win/tmdb")).exists()) << "the scratch folder comes before the login";
    EXPECT_EQ(frmana, nullptr);
}

TEST_F(Startup, FirstStartCreatesTheDatabaseThenTheLoginLeadsToTheMainWindow)
{
    int splashSteps = -1;
    // One handler answers both dialogs, told apart by their type.
    modal::ScopedHandler h([&](QDialog *d) -> int {
        if (auto *f = qobject_cast<FirstStartDialog *>(d)) {
            f->edtCompanyCode->setText("001");
            f->edtCompanyName->setText("Şişli Ölçü");
            f->edtUserName->setText("ayşe");
            f->edtPassword->setText("Gizli'1");
            // Mismatched passwords keep the dialog open and raise the one box counted below.
            f->edtPassword2->setText("yanlış");
            f->btnCreate->click();
            EXPECT_TRUE(f->isVisible()) << "the two passwords differ";
            f->edtPassword2->setText("Gizli'1");
            f->btnCreate->click();
            return f->result();
        }
        if (auto *l = qobject_cast<Tsifreyigirin *>(d)) {
            l->edtUname->setText("ayşe");
            l->edtUPass->setText("Gizli'1");
            // The clicked signal is emitted directly rather than by click().
            l->Button1->clicked();
            return l->result();
        }
        ADD_FAILURE() << "unexpected window " << d->objectName().toStdString();
        return QDialog::Rejected;
    });
    DeporaStartup s(lockPath());
    // The callback gets the main window while the splash still exists. Its progress shows four
    // steps: the main window plus three data modules.
    ASSERT_TRUE(s.run([&](Tfrmana &) { splashSteps = frm_acilis ? frm_acilis->ProgressBar1->Progress() : -1; }));
    EXPECT_EQ(rec.count(), 1) << "only the password mismatch";
    EXPECT_TRUE(QFile::exists(dir.filePath("app/Stok_DB.sqlite")));
    ASSERT_NE(frmana, nullptr);
    EXPECT_EQ(frm_acilis, nullptr) << "the splash is gone once the windows exist";
    EXPECT_EQ(splashSteps, 4) << "main window and three data modules";
    EXPECT_EQ(ActiveCompanyCode, "001");
    EXPECT_EQ(ActiveCompanyName, "Şişli Ölçü");
    EXPECT_TRUE(sifreyigirin && sifreyigirin->klnc_SDR);
    EXPECT_EQ(QApplication::applicationName(), "Depora") << "the application title";
    // No display name of its own: the window system would append it to every title.
    QApplication::setApplicationName("Başka");
    EXPECT_EQ(QApplication::applicationDisplayName(), "Başka");
    QApplication::setApplicationName("Depora");
    for (QWidget *w : std::initializer_list<QWidget *>{islem_yapiliyordurlan, islem_yapiliyordurlan2, genel_ayarlar,
                                                       tekli_mesaj, cikis_formu, iletisim_formu})
        EXPECT_NE(w, nullptr);

    frmana->show();
    // The title joins the version, company name and company code.
    EXPECT_EQ(frmana->windowTitle(), "Depora v2.3.1 [Şişli Ölçü#001 ]");
    // The user created on first start holds the enter and update rights for every form.
    for (int i = 0; i < kRightsFormCount; ++i)
        EXPECT_TRUE(FormRightsTable.entries[size_t(i)].Enterx && FormRightsTable.entries[size_t(i)].Updx)
            << "the first user holds every right";
    EXPECT_TRUE(frmana->AYARLAR1->isEnabled());

    // The first run shows amounts as every later one; the file written for
    // the next run keeps the embedded database.
    EXPECT_EQ(GDisplayFormat, "#,###.00");
    IniFile ini(dir.filePath("app/Ayarlar.ini"));
    EXPECT_EQ(ini.readString("ZVK_GENEL", "GDisplayFormat"), "#,###.00");
    // The user name is stored upper-cased: "ayşe" becomes "AYŞE" with the Turkish dotted capital.
    EXPECT_EQ(ini.readString("SQLConf", "LUser"), "AYŞE");
    EXPECT_EQ(Tsifreyigirin::SettingsFromFile().provider, DbSettings::Provider::SQLite);
}

TEST_F(Startup, LeftoversOfAKilledRunGoAtTheNextStart)
{
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.filePath("tmp").toUtf8());
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForFinished(5000));
    // The pid of a process that has already ended marks folders of a dead run; 999999 is used if
    // no pid was reported.
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;
    const auto make = [&](const QString &file) {
        QDir().mkpath(QFileInfo(dir.filePath(file)).path());
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[AYARLAR]\r\n");
    };
    const QString live = QStringLiteral("tmp/depora-%1-AbCdEf/Stok_DB.sqlite").arg(QCoreApplication::applicationPid());
    const QString dead = QStringLiteral("tmp/depora-%1-AbCdEf/Stok_DB.sqlite").arg(deadPid);
    const struct {
        QString file;
        bool stays;
        // Entries marked fresh keep the current time, so a recent folder whose owner cannot be
        // told stays.
        bool fresh = false; // changed a moment ago, as a running program's folder is
    } cases[] = {
        {"app/Ayarlar.ini", true},
        {"app/Ayarlar.ini.AbCdEf", false},
        {"app/Ayarlar.ini.QWERTY", false},
        {"app/Ayarlar.ini.backup", true},  // a name someone chose
        {"app/Ayarlar.ini.yedek1", true},
        {"app/Ayarlar.ini.lock", false}, // a lock file older versions left
        {"app/Baska.ini.AbCdEf", true},    // not the settings file
        {"tmp/qt_temp-AbCdEf/Stok_DB.sqlite", false},
        {"tmp/Depora-XyZabc/Stok_DB.sqlite", false},
        {"tmp/Vovada Basım-XyZabc/layout.ini", false},
        {"tmp/qt_temp-ZzZzZz/someone-elses.txt", true},
        {"tmp/Vovada Basım-FrEsHa/layout.ini", true, true},
        {dead, false},
        {live, true},
        // A copy of a workbook being read, and an export beside its target.
        {"tmp/depora-xls-AbCdEf", false},
        {"tmp/depora-xls-FrEsHa", true, true},
        {QStringLiteral("tmp/depora-xls-%1-AbCdEf").arg(deadPid), false},
        {QStringLiteral("tmp/depora-xls-%1-AbCdEf").arg(QCoreApplication::applicationPid()), true},
        {"out/.exportAbCdEf", false},
        {"out/.exportFrEsHa", true, true},
        {QStringLiteral("out/.export-%1-AbCdEf").arg(deadPid), false},
        {QStringLiteral("out/.export-%1-AbCdEf").arg(QCoreApplication::applicationPid()), true},
        {"out/rapor.xlsx", true},
        {"elsewhere/.exportAbCdEf", true}, // no export of ours went there
    };
    // An export into "out" tells the clean-up to look there.
    EXPECT_TRUE(tempTemplate(TempKind::Export, dir.filePath("out")).startsWith(dir.filePath("out/.export-")));
    // Default-named folders tell no owner: only those untouched for a while go.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * 3600);
    // Both the file and its folder are dated two hours back, since the age of either may decide
    // removal.
    for (const auto &c : cases) {
        make(c.file);
        if (!c.fresh) {
            setModified(dir.filePath(c.file), old);
            setModified(QFileInfo(dir.filePath(c.file)).path(), old);
        }
    }
    // Runs the clean-up against the cases built above.
    PrepareFoldersAndSettings();
    for (const auto &c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(c.file)), c.stays) << c.file.toStdString();
    // For a dead run's folder, the folder is removed along with its database.
    EXPECT_FALSE(QDir(QFileInfo(dir.filePath(dead)).path()).exists()) << "the whole folder goes";
    // TMPDIR is restored, or unset if it was not set before.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

TEST_F(Startup, ClosingTheLoginEndsBeforeAnyOtherWindow)
{
    QString message;
    // An existing database makes start-up skip the first-start dialog and go to the login.
    ASSERT_TRUE(CreateFirstDatabase(dir.filePath("app/Stok_DB.sqlite"), "001", "Bir", "ali", "p", &message))
        << message.toStdString();
    std::vector<QString> shown;
    modal::ScopedHandler h([&](QDialog *d) {
        shown.push_back(d->objectName());
        // Closing the login gives its result to the handler, and start-up then ends.
        static_cast<Tsifreyigirin *>(d)->CloseClick();
        return d->result();
    });
    DeporaStartup s(lockPath());
    // The callback would run only once the main window exists, so it must never be reached.
    EXPECT_FALSE(s.run([](Tfrmana &) { ADD_FAILURE() << "no window may be created"; }));
    EXPECT_EQ(shown, std::vector<QString>({"sifreyigirin"}));
    EXPECT_EQ(frmana, nullptr);
    EXPECT_EQ(sifreyigirin, nullptr);
    EXPECT_EQ(rec.count(), 0);
}

TEST(FirstStartDialogChecks, TheCodeAtOnceThenAPasswordTheCodePageCannotCarry)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Stok_DB.sqlite");
    msg::Recorder rec;
    FirstStartDialog f(file);
    f.show();
    const QString rule = f.lblCodeHint->text();
    // The rule for a valid code is shown before anything is typed.
    EXPECT_TRUE(rule.contains("yalnız harf (A-Z, a-z), rakam ve _")) << "what a valid code is shows from the start";

    f.edtCompanyCode->setText("Şube 1");
    // An invalid code is reported in the hint label while typing, with no box.
    EXPECT_TRUE(f.lblCodeHint->text().startsWith("Geçersiz şirket kodu: \"Şube 1\"")) << "said while typing";
    EXPECT_EQ(rec.count(), 0);
    f.edtCompanyName->setText("Merkez");
    f.edtUserName->setText("ivan");
    f.edtPassword->setText("пароль");
    f.edtPassword2->setText("пароль");
    f.btnCreate->click();
    ASSERT_EQ(rec.count(), 1);
    // The code is checked before the password, so the first box is about the code.
    EXPECT_TRUE(rec.last().text.startsWith("\r\nGeçersiz şirket kodu: \"Şube 1\"")) << "the code comes before the password";

    f.edtCompanyCode->setText("SUBE_1");
    EXPECT_EQ(f.lblCodeHint->text(), rule);
    f.btnCreate->click();
    ASSERT_EQ(rec.count(), 2);
    // A Cyrillic password cannot be carried by Windows-1254. The box names that code page, the
    // dialog stays open and no database is created.
    EXPECT_TRUE(rec.last().text.contains("Windows-1254")) << rec.last().text.toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(file)) << "a password that would collapse to \"?\" is never stored";

    f.edtPassword->setText("Şifre'1");
    f.edtPassword2->setText("Şifre'1");
    f.btnCreate->click();
    // A password the code page can carry creates the file without another box.
    EXPECT_EQ(rec.count(), 2);
    EXPECT_TRUE(QFile::exists(file));
}

TEST(FirstDatabase, AFailedStepLeavesNoFileBehind)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Stok_DB.sqlite");
    QString message;
    // A code containing a space fails and fills the message.
    EXPECT_FALSE(CreateFirstDatabase(file, "0 1", "Bir", "ali", "p", &message));
    EXPECT_FALSE(message.isEmpty());
    // An empty user name also fails.
    EXPECT_FALSE(CreateFirstDatabase(file, "001", "Bir", "", "p", &message));
    // Neither failure leaves any file, including a partly built database.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(CreateFirstDatabase(file, "001", "Bir", "ali", "p", &message)) << message.toStdString();
    // A successful run leaves the database file and nothing else beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Stok_DB.sqlite"}));
}
