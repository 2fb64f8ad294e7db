/*
 * Tests the automatic backup taken at exit. It covers the counter that names the backup files, the
 * exit window that switches the backup on or off and picks its folder, and RunExitBackup and
 * WriteSqliteBackupZip, which zip a copy of the open SQLite database together with the settings
 * file. The code under test reads its inputs from ini() and from the globals AutoBackupDir,
 * ActiveCompanyCode and AppDir, so each test sets these first. Modal windows, file choosers and
 * message boxes are answered by scoped handlers and a recorder, so no test waits for a user. A
 * successful backup advances the company's counter and stores the date, while the failures tested
 * here leave the counter as it was.
 */
#include "support/app_folder.h"
#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "shell/auto_backup.h"
#include "shell/frm_cikis_formu.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/widgets/gauge.h"

#include <QCheckBox>
#include <QLabel>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

#include "platform/zip_reader.h"

#include <set>

#include <sys/stat.h>
#include <zip.h>

using namespace ProgramGlobals;

// The name is "zvk00" followed by the counter with no padding to a fixed width, so 6 gives
// zvk006.bak but 50 gives zvk0050.bak. The next counter is one more, except that 51 wraps back to
// 1.
TEST(BackupCounter, NamesRunFromOneToFiftyOneAndStartAgain)
{
    const struct {
        int counter;
        const char *name;
        int next;
    } cases[] = {{1, "zvk001.bak", 2}, {6, "zvk006.bak", 7}, {50, "zvk0050.bak", 51}, {51, "zvk0051.bak", 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(BackupFileName(c.counter), c.name);
        EXPECT_EQ(NextBackupCounter(c.counter), c.next) << c.counter;
    }
}

using ExitWindow = AppFolderTest;

TEST_F(ExitWindow, WithoutServerFlagTheBackupIsOffAndSavedOff)
{
    // With isserver set to "0" the window must disable the checkbox and show it unchecked. Closing
    // with Hayır then writes OTOYEDEK "0" over the stored "1".
    ini().writeString("SQLConf", "isserver", "0");
    ini().writeString("AYARLAR", "OTOYEDEK", "1");
    AutoBackupDir = "/yedek/";
    Tcikis_formu w;
    // The handler stands in for the modal loop: it inspects the window, presses a button, and
    // whatever it returns is what modal::exec reports.
    modal::ScopedHandler h([](QDialog *d) {
        auto *f = static_cast<Tcikis_formu *>(d);
        EXPECT_FALSE(f->CheckBox1->isEnabled());
        EXPECT_FALSE(f->CheckBox1->isChecked());
        EXPECT_EQ(f->Edit12->text(), "/yedek/");
        f->btnHayir->click();
        return d->result();
    });
    EXPECT_EQ(modal::exec(&w), QDialog::Rejected);
    EXPECT_EQ(ini().readString("AYARLAR", "OTOYEDEK"), "0");
}

TEST_F(ExitWindow, CheckBoxFollowsTheSettingAndIsSavedByEitherButton)
{
    // The same window object is run twice. Each run must write the checkbox state to OTOYEDEK
    // whichever button closes it: Evet gives Accepted and Hayır gives Rejected.
    Tcikis_formu w;
    {
        modal::ScopedHandler h([](QDialog *d) {
            auto *f = static_cast<Tcikis_formu *>(d);
            EXPECT_TRUE(f->CheckBox1->isEnabled());
            EXPECT_TRUE(f->CheckBox1->isChecked()) << "OTOYEDEK defaults to on";
            f->CheckBox1->setChecked(false);
            f->btnEvet->click();
            return d->result();
        });
        EXPECT_EQ(modal::exec(&w), QDialog::Accepted);
    }
    EXPECT_EQ(ini().readString("AYARLAR", "OTOYEDEK"), "0");
    {
        modal::ScopedHandler h([](QDialog *d) {
            auto *f = static_cast<Tcikis_formu *>(d);
            EXPECT_FALSE(f->CheckBox1->isChecked());
            f->CheckBox1->setChecked(true);
            f->btnHayir->click();
            return d->result();
        });
        EXPECT_EQ(modal::exec(&w), QDialog::Rejected);
    }
    // Hayır does not discard the change: the box ticked before Rejected is still saved as "1".
    EXPECT_EQ(ini().readString("AYARLAR", "OTOYEDEK"), "1");
}

TEST_F(ExitWindow, ToggleShowsTheFolderRowAndTheChooserSavesTheFolderAtOnce)
{
    AutoBackupDir = "/eski/";
    Tcikis_formu w;
    // The window must be shown first, because isVisible reports false for every child of a hidden
    // window.
    w.show();
    EXPECT_EQ(w.height(), Tcikis_formu::kShortHeight);
    EXPECT_FALSE(w.Edit12->isVisible());
    // SpeedButton1 toggles between kShortHeight with the folder edit hidden and kTallHeight with
    // it shown.
    w.SpeedButton1->click();
    EXPECT_EQ(w.height(), Tcikis_formu::kTallHeight);
    EXPECT_TRUE(w.Edit12->isVisible());
    w.SpeedButton1->click();
    EXPECT_EQ(w.height(), Tcikis_formu::kShortHeight);
    EXPECT_FALSE(w.Edit12->isVisible());

    // The chooser answers with a folder that has no trailing slash, so the expectations below show
    // the window adding one.
    filedlg::ScopedHandler fh([](const filedlg::Request &r) {
        EXPECT_EQ(r.caption, "Otomatik Yedekleme yapılacak dizini belirleyin");
        return QString("/yeni yedek");
    });
    w.SpeedButton3->click();
    // The chosen folder reaches the edit, AutoBackupDir and ZVKOtoBackup on the click itself,
    // before the window is closed.
    EXPECT_EQ(w.Edit12->text(), "/yeni yedek/");
    EXPECT_EQ(AutoBackupDir, "/yeni yedek/");
    EXPECT_EQ(ini().readString("AYARLAR", "ZVKOtoBackup"), "/yeni yedek/");
}

namespace {

// An SQLite database with a few rows under a connection of its own.
class BackupTest : public AppFolderTest
{
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        // The connection has a name of its own so it cannot clash with the default connection or
        // with the ones opened by companies().
        db = QSqlDatabase::addDatabase("QSQLITE", "backup_test");
        db.setDatabaseName(path("Stok_DB.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // In WAL mode committed rows can sit in the -wal file rather than the main file. A backup
        // that copied only Stok_DB.sqlite could therefore miss them, so it must read through the
        // connection.
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL"));
        ASSERT_TRUE(q.exec("CREATE TABLE kblg (KOD VARCHAR(10), AD VARCHAR(30))"));
        ASSERT_TRUE(q.exec("INSERT INTO kblg VALUES ('001', 'Şişli Ölçü'), ('002', 'Kadıköy')"));
        // This gives a recognisable line to look for in the zipped Ayarlar.ini.
        ini().writeString("ZVK_GENEL", "GDisplayFormat", "#,###.00");
        // The folder name contains a space and does not exist yet, so the backup must create it.
        AutoBackupDir = path("oto yedek") + "/";
        ActiveCompanyCode = "001";
    }
    void TearDown() override
    {
        db.close();
        // The handle is dropped before removeDatabase; otherwise Qt reports the connection as
        // still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("backup_test");
        ActiveCompanyCode.clear();
        AppFolderTest::TearDown();
    }

    // Rows enough for a backup to take several steps.
    void fillDatabase()
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE dolgu (x TEXT)"));
        // Running all 20000 inserts in one transaction keeps the fill fast. Each row is its number
        // repeated twenty times, so row 7 stores twenty sevens.
        ASSERT_TRUE(db.transaction());
        ASSERT_TRUE(q.prepare("INSERT INTO dolgu VALUES (?)"));
        for (int i = 0; i < 20000; ++i) {
            q.bindValue(0, QString::number(i).repeated(20));
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(db.commit());
    }

    // The rows of kblg in a database file.
    static QStringList companies(const QString &file)
    {
        QStringList rows;
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "backup_copy");
            copy.setDatabaseName(file);
            if (copy.open()) {
                QSqlQuery q("SELECT KOD, AD FROM kblg ORDER BY KOD", copy);
                while (q.next())
                    rows << q.value(0).toString() + "#" + q.value(1).toString();
            }
        }
        QSqlDatabase::removeDatabase("backup_copy");
        return rows;
    }

    QSqlDatabase db;
};

QByteArray unzip(const QString &zipPath, const QString &name)
{
    ZipReader zip;
    QByteArray out;
    // An open failure and a read failure both return an empty array, so callers only need to check
    // isEmpty.
    if (!zip.open(zipPath) || !zip.read(name, out))
        return {};
    return out;
}

} // namespace

TEST_F(BackupTest, ZipHoldsADatabaseWithTheSameRowsAndTheSettings)
{
    // A counter of 6 must produce zvk006.bak and leave 7 behind, with SONYEDEKLEME set to today as
    // dd.MM.yyyy.
    ini().writeInteger("AutoBackup", "001", 6);
    msg::Recorder rec;
    // The recorder must stay empty: a successful backup shows no message.
    ASSERT_TRUE(RunExitBackup(db, true));
    EXPECT_EQ(rec.count(), 0);

    const QString zipPath = AutoBackupDir + "zvk006.bak";
    ASSERT_TRUE(QFile::exists(zipPath));
    EXPECT_TRUE(QFile::exists(AutoBackupDir + "rwok.txt"));
    const QByteArray dbBytes = unzip(zipPath, "Stok_DB.sqlite");
    ASSERT_FALSE(dbBytes.isEmpty());
    // The zipped database is written back to disk and reopened, which proves its rows survived the
    // trip.
    const QString restored = path("restored.sqlite");
    {
        QFile out(restored);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dbBytes);
    }
    EXPECT_EQ(companies(restored), QStringList({"001#Şişli Ölçü", "002#Kadıköy"}));
    EXPECT_TRUE(unzip(zipPath, "Ayarlar.ini").contains("GDisplayFormat=#,###.00"));

    EXPECT_EQ(ini().readInteger("AutoBackup", "001", 0), 7);
    EXPECT_EQ(ini().readString("AYARLAR", "SONYEDEKLEME"), QDate::currentDate().toString("dd.MM.yyyy"));
}

// Unpacked, the database (with the password digests) and the settings get
// the permissions they had, not everyone's.
TEST_F(BackupTest, TheZipKeepsTheFilesPermissions)
{
    ASSERT_TRUE(QFile::setPermissions(path("Stok_DB.sqlite"), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(path("Ayarlar.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    msg::Recorder rec;
    ASSERT_TRUE(RunExitBackup(db, true));
    // No counter is stored for 001 here, so the backup takes the first name, zvk001.bak.
    const QByteArray zipPath = QFile::encodeName(AutoBackupDir + "zvk001.bak");
    int failure = 0;
    zip_t *zip = zip_open(zipPath.constData(), ZIP_RDONLY, &failure);
    ASSERT_NE(zip, nullptr) << failure;
    for (const auto &[name, mode] : {std::pair{"Stok_DB.sqlite", 0600u}, std::pair{"Ayarlar.ini", 0640u}}) {
        const zip_int64_t index = zip_name_locate(zip, name, 0);
        ASSERT_GE(index, 0) << name;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        ASSERT_EQ(zip_file_get_external_attributes(zip, zip_uint64_t(index), 0, &system, &attributes), 0);
        EXPECT_EQ(system, ZIP_OPSYS_UNIX) << name;
        // For an entry made on Unix, the upper 16 bits of the external attributes hold st_mode
        // including the file type. So 0600 must read as S_IFREG|0600, which is 0100600.
        EXPECT_EQ(attributes >> 16, S_IFREG | mode) << name << std::oct << " " << (attributes >> 16);
    }
    zip_close(zip);
}

TEST_F(BackupTest, CompaniesKeepSeparateCountersAndTheLastNameWrapsToOne)
{
    // A counter of 51 writes zvk0051.bak and wraps to 1.
    ini().writeInteger("AutoBackup", "001", 51);
    ASSERT_TRUE(RunExitBackup(db, true));
    EXPECT_TRUE(QFile::exists(AutoBackupDir + "zvk0051.bak"));
    EXPECT_EQ(ini().readInteger("AutoBackup", "001", 0), 1);

    ActiveCompanyCode = "002"; // no counter yet: starts at 1
    ASSERT_TRUE(RunExitBackup(db, true));
    // zvk001.bak was free in this folder, since 001 had just written zvk0051.bak, so company 002
    // gets the plain name. Company 001's counter is not touched.
    EXPECT_TRUE(QFile::exists(AutoBackupDir + "zvk001.bak"));
    EXPECT_EQ(ini().readInteger("AutoBackup", "002", 0), 2);
    EXPECT_EQ(ini().readInteger("AutoBackup", "001", 0), 1);
}

TEST_F(BackupTest, AnUnusableFolderRecordsNothing)
{
    // A plain file named dosya makes the folder dosya/alt/ impossible to create.
    QFile blocker(path("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AutoBackupDir = path("dosya") + "/alt/";
    ini().writeInteger("AutoBackup", "001", 4);
    msg::Recorder rec;
    EXPECT_FALSE(RunExitBackup(db, true));
    ASSERT_EQ(rec.count(), 1);
    // The message is an error with an empty title, and it names the folder that could not be made.
    EXPECT_EQ(rec.last().text, "Hata Oluştu : [" + AutoBackupDir + "] Dizin oluşturulamadı");
    EXPECT_EQ(rec.last().icon, msg::Icon::Error);
    EXPECT_EQ(rec.last().title, "");
    EXPECT_EQ(ini().readInteger("AutoBackup", "001", 0), 4);
    EXPECT_FALSE(ini().valueExists("AYARLAR", "SONYEDEKLEME"));
}

TEST_F(BackupTest, AFailedCopyKeepsTheCounterAndTheOldFile)
{
    ini().writeInteger("AutoBackup", "001", 3);
    ASSERT_TRUE(QDir().mkpath(AutoBackupDir));
    QFile old(AutoBackupDir + "zvk003.bak");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old backup");
    old.close();
    // The copy fails because the connection is closed. The old zvk003.bak must keep its bytes, so
    // the failed run may not write over its target.
    db.close(); // the copy cannot be taken from a closed connection
    msg::Recorder rec;
    EXPECT_FALSE(RunExitBackup(db, true));
    ASSERT_EQ(rec.count(), 1);
    EXPECT_TRUE(rec.last().text.startsWith("Hata Oluştu : "));
    EXPECT_EQ(ini().readInteger("AutoBackup", "001", 0), 3);
    QFile kept(AutoBackupDir + "zvk003.bak");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old backup");
}

TEST_F(BackupTest, AServerDatabaseIsLeftToTheServersBackup)
{
    msg::Recorder rec;
    // With false as the second argument the only outcome is an Information message mentioning the
    // server. No folder is made and no counter or date is written.
    EXPECT_FALSE(RunExitBackup(db, false));
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().icon, msg::Icon::Information);
    EXPECT_TRUE(rec.last().text.contains("sunucu"));
    EXPECT_FALSE(QDir(AutoBackupDir).exists());
    EXPECT_FALSE(ini().valueExists("AutoBackup", "001"));
    EXPECT_FALSE(ini().valueExists("AYARLAR", "SONYEDEKLEME"));
}

TEST_F(BackupTest, TheCopyAndTheZipReportTheirProgress)
{
    ASSERT_NO_FATAL_FAILURE(fillDatabase());

    std::vector<std::pair<double, bool>> reports;
    QString error, written;
    // The progress callback receives the share done so far and whether the copy is still running
    // inside the connection.
    ASSERT_TRUE(WriteSqliteBackupZip(db, path("Ayarlar.ini"), dir.path(), "mark", &written, &error,
                                     [&](double share, bool busy) { reports.emplace_back(share, busy); }))
        << error.toStdString();
    EXPECT_TRUE(QFileInfo(written).isFile());
    ASSERT_GE(reports.size(), 3u);
    EXPECT_TRUE(reports.front().second) << "the copy runs in the connection first";
    EXPECT_FALSE(reports.back().second);
    EXPECT_DOUBLE_EQ(reports.back().first, 1.0);
    // The share never decreases. Once busy has turned false it never turns true again, so the
    // whole copy comes before the zipping.
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].first, reports[i - 1].first) << i;
        EXPECT_FALSE(reports[i - 1].second == false && reports[i].second) << "the copy is over before the zip";
    }
}

// The zip holds the password digests: it has the database file's
// permissions from the moment it exists, not everyone's read right.
TEST_F(BackupTest, TheZipHasTheDatabasesModeFromItsFirstByte)
{
    ASSERT_NO_FATAL_FAILURE(fillDatabase());
    // The usual umask, which gives a new file 0644.
    struct Umask {
        mode_t was = ::umask(022);
        ~Umask() { ::umask(was); }
    } umask022;
    for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(path("Stok_DB.sqlite")).constData(), mode), 0);
        // Each mode gets its own folder named in octal, such as yedek-600 and yedek-640.
        const QString folder = path(QString("yedek-%1").arg(mode, 0, 8));
        ASSERT_TRUE(QDir().mkpath(folder));
        std::set<mode_t> seen; // modes of the zip while it is written
        QString error, written;
        ASSERT_TRUE(WriteSqliteBackupZip(db, path("Ayarlar.ini"), folder, "mark", &written, &error,
                                         [&](double, bool) {
                                             // At every progress report each file in the folder is
                                             // stat'ed, hidden or partly written files included,
                                             // and its permission bits are collected.
                                             for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
                                                 struct stat st;
                                                 if (::stat(QFile::encodeName(f.filePath()).constData(), &st) == 0)
                                                     seen.insert(st.st_mode & 0777);
                                             }
                                         }))
            << error.toStdString();
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(written).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode) << std::oct << (st.st_mode & 0777);
        EXPECT_FALSE(seen.empty());
        // No file may grant any bit to others. A file created 0644 under this umask would show 4
        // here and fail.
        for (const mode_t m : seen)
            EXPECT_EQ(m & 0007, 0u) << "readable by others while written: " << std::oct << m;
    }
}

// Two program folders (the default backup folder is the same for both)
// and two companies back up into one folder: a backup replaces only the
// backup of its own database and company, never another one's, and never a
// file that is no backup at all.
TEST_F(BackupTest, BackupsOfOtherDatabasesAndCompaniesAreNeverReplaced)
{
    // AppDir is switched between two folders while AutoBackupDir stays shared.
    AutoBackupDir = path("ortak") + "/";
    QTemporaryDir second;
    const QString folderA = ProgramGlobals::AppDir, folderB = second.path() + "/";
    QSqlDatabase dbB = QSqlDatabase::addDatabase("QSQLITE", "backup_test_b");
    dbB.setDatabaseName(folderB + "Stok_DB.sqlite");
    ASSERT_TRUE(dbB.open());
    ASSERT_TRUE(QSqlQuery(dbB).exec("CREATE TABLE kblg (KOD VARCHAR(10), AD VARCHAR(30))"));
    ASSERT_TRUE(QSqlQuery(dbB).exec("INSERT INTO kblg VALUES ('001', 'B klasörü')"));
    ASSERT_TRUE(QDir().mkpath(AutoBackupDir));
    {
        QFile mine(AutoBackupDir + "zvk002.bak"); // a file of the user's that happens to have the name
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("notlarım");
    }

    // Each row holds the program folder, the company, the counter stored before the run, and the
    // file name that run must produce.
    const struct {
        char folder; // 'A' this program folder, 'B' the second one
        const char *company;
        int counter;
        const char *made;
    } exits[] = {
        {'A', "001", 1, "zvk001.bak"},
        {'B', "001", 1, "zvk001-001.bak"}, // another database, the same code
        {'A', "002", 1, "zvk001-002.bak"}, // the same database, another company
        {'B', "002", 1, "zvk001-002-2.bak"},
        {'A', "001", 2, "zvk002-001.bak"}, // the user's own file keeps its name
        {'A', "001", 1, "zvk001.bak"},     // its own backup is replaced
        {'B', "001", 1, "zvk001-001.bak"},
    };
    // Tracing the table: B/001 finds zvk001.bak held by A/001 and gets zvk001-001.bak. A/002 adds
    // its company to get zvk001-002.bak. B/002 finds that taken and adds -2. A/001 with counter 2
    // finds the user's zvk002.bak and gets zvk002-001.bak. The last two runs find their own
    // backups and rewrite the same names.
    for (const auto &e : exits) {
        SCOPED_TRACE(std::string(1, e.folder) + e.company);
        ProgramGlobals::AppDir = e.folder == 'A' ? folderA : folderB;
        ActiveCompanyCode = e.company;
        ini().writeInteger("AutoBackup", e.company, e.counter);
        msg::Recorder rec;
        ASSERT_TRUE(RunExitBackup(e.folder == 'A' ? db : dbB, true));
        EXPECT_EQ(rec.count(), 0);
        EXPECT_EQ(ini().readInteger("AutoBackup", e.company, 0), e.counter + 1);
        // HoldsBackupMark compares the mark stored in the zip with BackupMark of that folder's
        // database path and company, which identifies whose backup each file is.
        EXPECT_TRUE(HoldsBackupMark(AutoBackupDir + e.made,
                                    BackupMark((e.folder == 'A' ? folderA : folderB) + "Stok_DB.sqlite", e.company)));
    }
    // AppDir is restored so the rest of the test and the fixture's teardown see the original
    // folder.
    ProgramGlobals::AppDir = folderA;

    QStringList names = QDir(AutoBackupDir).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    // Exactly seven files must remain, so the repeated runs left no extra backups behind.
    EXPECT_EQ(names, QStringList({"rwok.txt", "zvk001-001.bak", "zvk001-002-2.bak", "zvk001-002.bak", "zvk001.bak",
                                  "zvk002-001.bak", "zvk002.bak"}));
    QFile mine(AutoBackupDir + "zvk002.bak");
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "notlarım");
    // Each holds the database it was made of.
    for (const auto &[name, rows] : {std::pair{"zvk001.bak", QStringList({"001#Şişli Ölçü", "002#Kadıköy"})},
                                     std::pair{"zvk001-001.bak", QStringList({"001#B klasörü"})}}) {
        const QString restored = path(QString("geri-") + name);
        QFile out(restored);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(unzip(AutoBackupDir + name, "Stok_DB.sqlite"));
        out.close();
        EXPECT_EQ(companies(restored), rows) << name;
    }
    dbB.close();
    dbB = QSqlDatabase();
    QSqlDatabase::removeDatabase("backup_test_b");
}

TEST_F(BackupTest, TheWaitWindowShowsTheGaugeUntilTheEnd)
{
    Tislem_yapiliyordurlan wait;
    // RunExitBackup is checked through the global wait-window pointer. The pointer is cleared
    // before the local window is destroyed so it never points at a dead object.
    islem_yapiliyordurlan = &wait;
    ASSERT_TRUE(RunExitBackup(db, true));
    islem_yapiliyordurlan = nullptr;
    EXPECT_EQ(wait.Bilgi->text(), "Yedekleme işlemi sürüyor... Lütfen bekleyin...");
    // When the backup ends, the gauge must stand at its maximum and the window must be hidden.
    EXPECT_EQ(wait.ilerle->Progress(), wait.ilerle->MaxValue());
    EXPECT_FALSE(wait.isVisible());
}
