/*
 * Drives the label program's main window, Tbarform, through its buttons, menu actions, keys and
 * modal dialogs, then checks the group file on disk, the status texts and the messages raised.
 * SetUp makes each test's fresh temporary folder the program folder. A msg::Recorder collects
 * every message box and gives the replies queued with answer(). Dialogs the window opens go to
 * modal::ScopedHandler callbacks, which fill their fields and press their buttons in place of a
 * user. Tests that need a second program holding a group start the LABEL_GROUP_HOLDER helper
 * through OtherProgram and talk to it one line at a time over its standard input and output.
 */
#include "fixtures.h"
#include "label/frm_find_rec.h"
#include "label/frm_grup_islemleri.h"
#include "label/frm_kayitkopyala.h"
#include "label/frm_numfrom.h"
#include "label/label_table.h"
#include "label/frm_barform.h"
#include "label/whole_number_edit.h"
#include "platform/appdirs.h"
#include "platform/filedialogs.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "common/frm_input_form.h"
#include "support/xls_builder.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {
// Every action refused while the current record has an unsaved change shows this text.
// PendingChangeRefusesDeleteCopyAndGroupSwitches expects it five times, once per action tried.
const QString kPending = QStringLiteral(
    "\r\nAktif kayıtta değişiklik yapılmış.\r\n\r\nDeğişikliği iptal edin veya kaydedin.\r\n\r\n*** İşlem "
    "gerçekleştirilmedi.");

// Another label program with a group open, in a process of its own.
class OtherProgram
{
public:
    // Starts the helper with the group path as its only argument and waits for its first line.
    // ready is true only if the process started within five seconds and that line reads "open", so
    // tests assert on ready before sending any command.
    explicit OtherProgram(const QString &group)
    {
        m_process.start(QStringLiteral(LABEL_GROUP_HOLDER), {group});
        ready = m_process.waitForStarted(5000) && line() == "open";
    }
    // Closes the helper's input first, then waits up to five seconds for it to end and kills it
    // otherwise. The helper therefore does not outlive this object, and a test can rely on the
    // group being free after the block that owns it.
    ~OtherProgram()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    // Sends "append" followed by the text and returns the helper's one-line answer. Tests compare
    // that answer with "ok" to show the helper could still write to the group.
    QByteArray append(const QByteArray &text) { return send("append " + text); }
    // "lock": holds the file for writing alone until "unlock".
    QByteArray send(const QByteArray &command)
    {
        // Each command is one line ending in a newline, and the answer is read back at once, so
        // commands and answers strictly alternate.
        m_process.write(command + "\n");
        return line();
    }
    bool ready = false;

private:
    // Blocks until a whole line is buffered or a 15-second wait passes with no new data, then
    // returns that line without surrounding whitespace. After a timeout it returns whatever is
    // buffered, possibly nothing, and the caller's comparison then fails.
    QByteArray line()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(15000)) {
        }
        return m_process.readLine().trimmed();
    }
    QProcess m_process;
};
} // namespace

// Fixture shared by every test in this file. Each test gets its own program folder and message
// recorder, and builds windows through start().
class BarformTest : public ::testing::Test
{
protected:
    // Points the program folder at the fresh temporary folder, so the settings, groups and
    // hand-over file a test writes are the only ones the window finds. It also clears any clock
    // set by an earlier test.
    void SetUp() override
    {
        appdirs::setAppDir(dir.path());
        Tbarform::setClock({});
    }
    // Both settings are global to the process, so they are undone here, before the temporary
    // folder is deleted along with the fixture.
    void TearDown() override
    {
        appdirs::setAppDir({});
        Tbarform::setClock({});
    }

    // Shown and drawn: the hand-over import runs once the window is drawn.
    std::unique_ptr<Tbarform> start(const QStringList &args = {})
    {
        // args are the window's command-line arguments. A first argument of exactly "0" asks for
        // the hand-over import, as HandOverImportRunsOnlyForTheArgumentZero checks.
        auto w = std::make_unique<Tbarform>(args);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // One more turn of the event loop after exposure lets work queued for the drawn window run
        // before the test goes on, such as the hand-over import and its warning.
        QCoreApplication::processEvents();
        return w;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Writes one key into section genel of a settings file under the temporary folder. The file is
    // ayarlar.ini unless another relative name is given.
    void settings(const QString &key, const QString &value, const QString &file = QStringLiteral("ayarlar.ini"))
    {
        IniFile(path(file)).writeString(QStringLiteral("genel"), key, value);
    }
    // Appends n records in one call, numbered from one: i = 0 gives N1 and T1, so after
    // fillGroup(w, 5) the last record is N5, T5. ASSERT_TRUE in a helper returns only from the
    // helper, so on failure the calling test goes on.
    static void fillGroup(Tbarform &w, int n)
    {
        ASSERT_TRUE(w.table()->appendMany(n, [](qint64 i) {
            return LabelRecord{QStringLiteral("N%1").arg(i + 1), QStringLiteral("T%1").arg(i + 1)};
        }));
    }
    // Reads the stored records in row order for whole-group comparisons. recordCount leaves out a
    // new row that has not been saved, so such a row never appears here.
    static std::vector<LabelRecord> records(Tbarform &w)
    {
        std::vector<LabelRecord> out;
        for (int i = 0; i < w.table()->recordCount(); ++i)
            out.push_back(w.table()->record(i));
        return out;
    }

    // Deleted with its contents when the fixture ends; every path() points inside it.
    QTemporaryDir dir;
    // Keeps the title, text and default button of each message the window raises, and replies with
    // whatever answer() queued. Tests check count(), last() and texts() after each action.
    msg::Recorder messages;
};

// A start with no settings and no data folder creates Veriler/Default.dat, opens it and comes up
// outside service mode: RzBitBtn22 hidden, the warning and menu buttons shown, report type 1, the
// fixed size, all print actions enabled, and no message and no settings file written.
TEST_F(BarformTest, FirstStartInAnEmptyFolder)
{
    auto w = start();
    EXPECT_FALSE(w->startupFailed());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Veriler/Default.dat"))).isFile());
    // The open name is spelled Default.DAT even though the file created on disk is Default.dat,
    // and the status text shows the same spelling.
    EXPECT_EQ(w->OPENFILEX, QStringLiteral("Default.DAT"));
    EXPECT_EQ(w->statusPanel0->text(), QStringLiteral("Veri Dosyası : Default.DAT"));
    EXPECT_EQ(w->statusPanel1->text(), QString());
    EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : 0"));
    EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("dudode_ayarlar.ini"));
    EXPECT_FALSE(w->serviceMode());
    EXPECT_FALSE(w->RzBitBtn22->isVisibleTo(w.get()));
    EXPECT_TRUE(w->btnDikkat->isVisibleTo(w.get()));
    EXPECT_TRUE(w->RzMenuButton3->isVisibleTo(w.get()));
    EXPECT_EQ(w->rapor_turu->checkedId(), 1);
    EXPECT_FALSE(w->c_auto_file->isChecked());
    EXPECT_EQ(w->size(), QSize(643, 474));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ayarlar.ini")))); // nothing written at start
    EXPECT_EQ(messages.count(), 0);
    for (QAction *a : w->printActions)
        EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(w->RzBitBtn17->isEnabled());

    // Only when the shot variable is set, the test fills 30 records, gives the fourth a long text
    // with Turkish letters and saves images of both pages: one to the named file and one to that
    // name with .2.png appended. Otherwise this part does nothing.
    if (!qEnvironmentVariableIsEmpty("VOVADA_SHOT")) {
        fillGroup(*w, 30);
        w->table()->moveTo(3);
        w->table()->setField(LabelTable::TN, QStringLiteral("ŞİŞE ÇAYDANLIK ığüşöç ") + QString(60, u'W'));
        w->table()->post();
        const QString shot = qEnvironmentVariable("VOVADA_SHOT");
        w->grab().save(shot);
        w->RzPageControl1->setCurrentIndex(1);
        w->grab().save(shot + QStringLiteral(".2.png"));
    }
}

TEST_F(BarformTest, SettingsOfSectionGenelWhateverTheFileNameCase)
{
    IniFile ini(path(QStringLiteral("AYARLAR.INI")));
    ini.writeString(QStringLiteral("GENEL"), QStringLiteral("web_pg"), QStringLiteral("http://krds.local/no.asp"));
    ini.writeString(QStringLiteral("GENEL"), QStringLiteral("aktif_dosya"), QStringLiteral("benim.ini"));
    ini.writeInteger(QStringLiteral("GENEL"), QStringLiteral("rapor_turu"), 5);
    ini.writeInteger(QStringLiteral("GENEL"), QStringLiteral("webyazdir"), 2);
    ini.writeInteger(QStringLiteral("GENEL"), QStringLiteral("webform1"), 0);
    // The layout file named by aktif_dosya is taken only if it exists, as the next test shows. One
    // empty section is enough.
    writeBytes(path(QStringLiteral("benim.ini")), "[AYARLAR]\n");
    auto w = start();
    EXPECT_TRUE(w->serviceMode());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Vovada Etiket Basımı  v2.0 - ")));
    EXPECT_TRUE(w->RzBitBtn22->isVisibleTo(w.get()));
    EXPECT_FALSE(w->btnDikkat->isVisibleTo(w.get()));
    EXPECT_FALSE(w->RzMenuButton3->isVisibleTo(w.get()));
    EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("benim.ini"));
    EXPECT_EQ(w->statusPanel1->text(), QStringLiteral("Ayar Dosyası: benim.ini"));
    EXPECT_EQ(w->rapor_turu->checkedId(), 5);
    EXPECT_TRUE(w->webOnizle->isChecked());
    EXPECT_TRUE(w->webSiradakiNumara->isChecked());

    // The after-fetch choice is written at once, into the file that exists.
    w->webHicbiri->trigger();
    // Triggering webHicbiri stores webyazdir 3 at once into the upper-case file. The value reads
    // back there through a lower-case section name, and no second ayarlar.ini appears beside it.
    EXPECT_EQ(ini.readInteger(QStringLiteral("genel"), QStringLiteral("webyazdir"), 0), 3);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ayarlar.ini"))));
}

// A layout name with no file behind it falls back to dudode_ayarlar.ini, and the status panel
// stays empty. Once a file of that name exists in any letter case, the panel shows it in the
// lower-case spelling.
TEST_F(BarformTest, MissingLayoutFileFallsBackToTheDefaultName)
{
    settings(QStringLiteral("aktif_dosya"), QStringLiteral("yok.ini"));
    auto w = start();
    EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("dudode_ayarlar.ini"));
    EXPECT_EQ(w->statusPanel1->text(), QString());

    writeBytes(path(QStringLiteral("Dudode_Ayarlar.ini")), "[AYARLAR]\n");
    auto w2 = start();
    EXPECT_EQ(w2->statusPanel1->text(), QStringLiteral("Ayar Dosyası: dudode_ayarlar.ini"));
}

// The setting names a file, never a folder: a name that leads out of the
// program folder is not taken, and a save stays at home.
TEST_F(BarformTest, LayoutFileNameWithAFolderIsNotTaken)
{
    // The program folder moves one level down. "../disari.ini" then leads to a real file outside
    // it and "alt/ic.ini" to a real file in a subfolder, each holding one key that a save would
    // change.
    QDir(dir.path()).mkpath(QStringLiteral("program/alt"));
    appdirs::setAppDir(path(QStringLiteral("program")));
    writeBytes(path(QStringLiteral("disari.ini")), "[AYARLAR]\r\nMarginTopx=3\r\n");
    writeBytes(path(QStringLiteral("program/alt/ic.ini")), "[AYARLAR]\r\nMarginTopx=4\r\n");
    // For each name, the window keeps the default layout name, and clicking RzBitBtn17 saves the
    // layout. Both outside files must still hold only MarginTopx afterwards, and the save creates
    // dudode_ayarlar.ini in the program folder.
    for (const QString &name : {QStringLiteral("../disari.ini"), QStringLiteral("alt/ic.ini")}) {
        settings(QStringLiteral("aktif_dosya"), name, QStringLiteral("program/ayarlar.ini"));
        auto w = start();
        EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("dudode_ayarlar.ini")) << name.toStdString();
        w->RzBitBtn17->click();
    }
    EXPECT_EQ(IniFile(path(QStringLiteral("disari.ini"))).readSection(QStringLiteral("AYARLAR")),
              QStringList{QStringLiteral("MarginTopx")});
    EXPECT_EQ(IniFile(path(QStringLiteral("program/alt/ic.ini"))).readSection(QStringLiteral("AYARLAR")),
              QStringList{QStringLiteral("MarginTopx")});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("program/dudode_ayarlar.ini"))));
}

// With c_auto_file set, the group opened at start is named after the clock's day: two digits each
// for day, month and year, followed by .dat. It is created in Veriler if it does not exist yet.
TEST_F(BarformTest, DailyGroupIsNamedAfterTheDay)
{
    settings(QStringLiteral("c_auto_file"), QStringLiteral("1"));
    QDate day(2026, 3, 12);
    // The lambda captures day by reference, so changing day below changes what the window reads at
    // its next start.
    Tbarform::setClock([&] { return day; });
    {
        auto w = start();
        EXPECT_EQ(w->OPENFILEX, QStringLiteral("120326.dat"));
        EXPECT_TRUE(w->c_auto_file->isChecked());
        // These two records must still be there at the next start on the same day, which shows the
        // daily file is reopened rather than made anew.
        fillGroup(*w, 2);
    }
    {
        auto w = start(); // the same day: the same group
        EXPECT_EQ(w->OPENFILEX, QStringLiteral("120326.dat"));
        EXPECT_EQ(w->table()->recordCount(), 2);
        EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : 2"));
    }
    // A day later, a new empty daily group is made. The earlier one stays on disk, and Default.dat
    // is still empty, so the daily mode never wrote to the default group.
    day = day.addDays(1);
    auto w = start();
    EXPECT_EQ(w->OPENFILEX, QStringLiteral("130326.dat"));
    EXPECT_EQ(w->table()->recordCount(), 0);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Veriler/120326.dat"))).isFile());
    LabelGroup def;
    ASSERT_TRUE(def.open(path(QStringLiteral("Veriler/Default.dat"))));
    EXPECT_EQ(def.count(), 0);
}

// A lower-case default.dat already in Veriler is opened as the default group, and no second file
// named Default.dat is made.
TEST_F(BarformTest, DefaultGroupFileFoundWhateverItsCase)
{
    QDir().mkpath(path(QStringLiteral("Veriler")));
    ASSERT_TRUE(LabelGroup::create(path(QStringLiteral("Veriler/default.dat"))));
    auto w = start();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Veriler/Default.dat"))));
    EXPECT_EQ(w->table()->group().path(), path(QStringLiteral("Veriler/default.dat")));
}

// A plain file named Veriler blocks the creation of the data folder. Start-up then reports failure
// and raises exactly one message, titled Hata.
TEST_F(BarformTest, StartUpStopsWhenTheDataFolderCannotBeMade)
{
    writeBytes(path(QStringLiteral("Veriler")), "a file in the way");
    auto w = start();
    EXPECT_TRUE(w->startupFailed());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
}

// The first window stores five records and is destroyed. The second start, with argument "0",
// replaces those five with the three hand-over records, in file order.
TEST_F(BarformTest, HandOverImportReplacesTheOpenGroup)
{
    {
        auto w = start();
        fillGroup(*w, 5);
    }
    // The first text is encoded with cp1254, so Turkish letters must come back decoded. The second
    // record has an empty number and a third handoverRecord argument, and is still imported, its
    // text decoded from cp1254.
    const QByteArray bytes = handoverRecord("8690000000001", cp1254::encode(QStringLiteral("ŞİŞE [12,50 TL]"))) +
                             handoverRecord("", "adsız", 'Q') + handoverRecord("ABC", "x");
    writeBytes(path(QStringLiteral("TStokEx.txt")), bytes);
    auto w = start({QStringLiteral("0")});
    EXPECT_EQ(messages.count(), 0);
    const std::vector<LabelRecord> expected = {
        {QStringLiteral("8690000000001"), QStringLiteral("ŞİŞE [12,50 TL]")},
        {QString(), cp1254::decode("adsız")},
        {QStringLiteral("ABC"), QStringLiteral("x")}};
    EXPECT_EQ(records(*w), expected);
    // After the import the first record is current. The hand-over file is only read: its bytes are
    // compared unchanged below.
    EXPECT_EQ(w->table()->currentRow(), 0);
    EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : 3"));
    // The file stays as it was.
    QFile f(path(QStringLiteral("TStokEx.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// Only an exact first argument "0" imports. With no arguments, with "00" or with "1", the two
// stored records stay. Further arguments after "0" do not prevent the import, and the file is
// found under the lower-case name tstokex.TXT.
TEST_F(BarformTest, HandOverImportRunsOnlyForTheArgumentZero)
{
    {
        auto w = start();
        fillGroup(*w, 2);
    }
    writeBytes(path(QStringLiteral("tstokex.TXT")), handoverRecord("1", "a"));
    for (const QStringList &args : {QStringList(), QStringList{QStringLiteral("00")}, QStringList{QStringLiteral("1")}}) {
        auto w = start(args);
        EXPECT_EQ(w->table()->recordCount(), 2) << args.join(u' ').toStdString();
    }
    auto w = start({QStringLiteral("0"), QStringLiteral("x")});
    EXPECT_EQ(w->table()->recordCount(), 1); // the file name's case does not matter
}

// Each unusable hand-over file leaves the two stored records and raises one Dikkat message naming
// TStokEx.txt. The third case is two records plus 2 stray bytes, 170 in all, so each record is 84
// bytes. The fourth case follows one record with a tail of 1 + 83 = 84 bytes.
TEST_F(BarformTest, UnreadableHandOverFileLeavesTheGroupAndSaysWhy)
{
    struct Case {
        const char *what;
        bool present;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"170 bytes", true, handoverRecord("1", "a") + handoverRecord("2", "b") + "xx"},
        {"bad length", true, handoverRecord("1", "a") + QByteArray(1, char(40)) + QByteArray(83, 'a')},
    };
    {
        auto w = start();
        fillGroup(*w, 2);
    }
    for (const Case &c : cases) {
        // The previous case's file is removed first, so the missing case really has none, and the
        // messages are cleared so that each case counts only its own.
        QFile::remove(path(QStringLiteral("TStokEx.txt")));
        if (c.present)
            writeBytes(path(QStringLiteral("TStokEx.txt")), c.bytes);
        messages.clear();
        auto w = start({QStringLiteral("0")});
        EXPECT_EQ(w->table()->recordCount(), 2) << c.what;
        ASSERT_EQ(messages.count(), 1) << c.what;
        EXPECT_EQ(messages.last().title, QStringLiteral("Dikkat")) << c.what;
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("TStokEx.txt"))) << c.what;
    }
}

// Started with "0" and no hand-over file: the warning comes over the drawn
// window, not over an empty screen.
TEST_F(BarformTest, HandOverWarningComesAfterTheWindowIsDrawn)
{
    bool drawnFirst = false;
    int shown = 0;
    Tbarform w({QStringLiteral("0")});
    // The responder runs inside the message call itself, so it records whether the window was
    // already visible and exposed at the moment the warning was raised.
    msg::setResponder([&](const msg::Request &) {
        ++shown;
        drawnFirst = w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed();
        return msg::Ok;
    });
    // show() alone must raise nothing. The warning is expected only once the window is exposed and
    // the event loop has turned once more.
    w.show();
    EXPECT_EQ(shown, 0) << "nothing is said while the window is shown";
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    // Puts back a responder that just answers Ok, so the lambda that captures this test's local
    // window and counters is never called after they are gone.
    msg::setResponder([](const msg::Request &) { return msg::Ok; });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(drawnFirst);
}

// RzBitBtn2 saves, RzBitBtn1 starts a new record, and RzBitBtn8, 16, 7 and 6 move to the last,
// first, next and previous record. RzBitBtn4 drops a change. The count label follows only stored
// records.
TEST_F(BarformTest, RecordButtonsAndTheCountLabel)
{
    auto w = start();
    w->RzBitBtn2->click(); // save on an empty group saves one empty record
    EXPECT_EQ(w->table()->recordCount(), 1);
    EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : 1"));

    w->RzBitBtn1->click();
    LabelTable *t = w->table();
    // Row 1 is the new record that RzBitBtn1 opened after the single stored one.
    t->setData(t->index(1, 0), QStringLiteral("YENİ"));
    t->setData(t->index(1, 1), QStringLiteral("Tanım"));
    EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : 1")); // not saved yet
    w->RzBitBtn2->click();
    EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : 2"));

    // Editing a cell and clicking another row saves the change, as the grid always did.
    t->setData(t->index(1, 1), QStringLiteral("değişti"));
    // Moving the grid's current index to row 0 posts row 1's pending change, so the table leaves
    // editing and the stored record holds the new text.
    w->wwDBGrid1->setCurrentIndex(t->index(0, 0));
    EXPECT_FALSE(t->isEditing());
    EXPECT_EQ(t->record(1).TN, QStringLiteral("değişti"));

    w->RzBitBtn8->click();
    EXPECT_EQ(t->currentRow(), 1);
    w->RzBitBtn16->click();
    EXPECT_EQ(t->currentRow(), 0);
    w->RzBitBtn7->click();
    EXPECT_EQ(t->currentRow(), 1);
    w->RzBitBtn6->click();
    EXPECT_EQ(t->currentRow(), 0);
    EXPECT_EQ(w->wwDBGrid1->currentIndex().row(), 0);

    t->setData(t->index(0, 0), QStringLiteral("vazgeçilecek"));
    // A change to row 0 followed by RzBitBtn4 is dropped. The number returns to its stored value,
    // which is empty because the first record was saved empty.
    w->RzBitBtn4->click();
    EXPECT_EQ(t->record(0).NM, QString());

    // A new record left untouched goes away when another row is clicked.
    w->RzBitBtn1->click();
    // An untouched new record adds a grid row but not a stored record. Choosing another row drops
    // it, leaving two rows with row 0 current in both the table and the grid.
    EXPECT_EQ(t->rowCount(), 3);
    w->wwDBGrid1->setCurrentIndex(t->index(0, 1));
    EXPECT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->currentRow(), 0);
    EXPECT_EQ(w->wwDBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(messages.count(), 0);
}

// "Y&eni" and "K&aydet" pressed by their keys leave the grid's cell editor
// open: its text is the current record's, as when the button is clicked.
TEST_F(BarformTest, NewAndSaveTakeTheCellBeingEdited)
{
    auto w = start();
    fillGroup(*w, 2);
    LabelTable *t = w->table();
    // Opens the grid's editor on a row's number cell and types into the editor only, so the table
    // has not received the text yet. The buttons must take the text from the open editor.
    auto editCell = [&](int row, const QString &text) {
        t->moveTo(row);
        const QModelIndex cell = t->index(row, 0);
        w->wwDBGrid1->setCurrentIndex(cell);
        w->wwDBGrid1->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(w->wwDBGrid1->indexWidget(cell));
        // ASSERT_TRUE inside the lambda returns only from the lambda. The test then goes on and
        // fails on the checks that follow.
        ASSERT_TRUE(editor);
        editor->setText(text);
    };
    editCell(0, QStringLiteral("YAZILAN"));
    // RzBitBtn1 first stores the edited text of row 0, then opens a new row at index 2, after the
    // two stored records, without adding to recordCount.
    w->RzBitBtn1->click();
    EXPECT_EQ(t->state(), LabelTable::State::Insert);
    EXPECT_EQ(t->currentRow(), 2);
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->record(0).NM, QStringLiteral("YAZILAN"));

    editCell(1, QStringLiteral("KAYDEDİLEN"));
    // RzBitBtn2 stores row 1 with the text from the still-open editor and ends editing.
    w->RzBitBtn2->click();
    EXPECT_FALSE(t->isEditing());
    EXPECT_EQ(t->record(1).NM, QStringLiteral("KAYDEDİLEN"));
    EXPECT_EQ(messages.count(), 0);
}

// With a change pending in row 1, each of five actions is refused with the same Dikkat message:
// both delete actions and the copy, new-group and open-group buttons. No dialog opens, and the
// records, the open group and the change all stay.
TEST_F(BarformTest, PendingChangeRefusesDeleteCopyAndGroupSwitches)
{
    auto w = start();
    fillGroup(*w, 3);
    // A second group file exists, so the open-group list would not be empty.
    ASSERT_TRUE(LabelGroup::create(path(QStringLiteral("Veriler/Başka.dat"))));
    LabelTable *t = w->table();
    t->setData(t->index(1, 0), QStringLiteral("değişti"));
    int dialogs = 0;
    // The handler counts any dialog and accepts it, so a dialog that did open would let its action
    // go on. The count must stay at zero.
    modal::ScopedHandler h([&](QDialog *) {
        ++dialogs;
        return QDialog::Accepted;
    });
    for (QAction *a : {w->Sil1, w->TumunuSil1})
        a->trigger();
    for (QPushButton *b : {w->RzBitBtn13, w->RzBitBtn9, w->RzBitBtn10})
        b->click();
    EXPECT_EQ(messages.texts(), QStringList(5, kPending));
    EXPECT_EQ(messages.last().title, QStringLiteral("Dikkat"));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(t->recordCount(), 3);
    EXPECT_EQ(w->OPENFILEX, QStringLiteral("Default.DAT"));
    EXPECT_TRUE(t->isModified());
}

// The answer queued with answer() goes to the next question. No keeps all four records. Yes
// deletes the current record, row 1, and the record after it, N3, becomes current. The question
// defaults to No.
TEST_F(BarformTest, DeleteAndDeleteAllAskFirst)
{
    auto w = start();
    fillGroup(*w, 4);
    w->table()->moveTo(1);
    messages.answer(msg::No);
    w->Sil1->trigger();
    EXPECT_EQ(w->table()->recordCount(), 4);
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\nAktif satır silinecek.\r\n\r\nDevam edilsin mi?"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Doğrulama"));
    EXPECT_EQ(messages.last().defaultButton, msg::No);
    messages.answer(msg::Yes);
    w->Sil1->trigger();
    EXPECT_EQ(w->table()->recordCount(), 3);
    EXPECT_EQ(w->table()->currentRecord().NM, QStringLiteral("N3"));
    EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : 3"));

    // Deleting all records empties the group but keeps its file.
    messages.answer(msg::Yes);
    w->TumunuSil1->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\nTüm satırlar silinecek.\r\n\r\nDevam edilsin mi?"));
    EXPECT_EQ(w->table()->recordCount(), 0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Veriler/Default.dat"))));

    // On an empty group neither asks.
    messages.clear();
    w->Sil1->trigger();
    w->TumunuSil1->trigger();
    EXPECT_EQ(messages.count(), 0);
}

// Copying the fifth record (row 4) three times appends three equal records after the ten, for 13
// in all, and makes the last one current. The grid is shown again and the progress bar hidden.
TEST_F(BarformTest, CopyAppendsTheCurrentRecordNTimes)
{
    auto w = start();
    fillGroup(*w, 10);
    w->table()->moveTo(4);
    modal::ScopedHandler h([&](QDialog *d) {
        auto *k = qobject_cast<Tkayitkopyala *>(d);
        EXPECT_NE(k, nullptr);
        // The count is set before OK is pressed. The window keeps the dialog object, so the value
        // 3 is still there after the copy.
        k->e1->setValue(3);
        k->btn_ok->click();
        return d->result();
    });
    w->RzBitBtn13->click();
    const auto all = records(*w);
    ASSERT_EQ(all.size(), 13u);
    for (int i = 10; i < 13; ++i)
        EXPECT_EQ(all[static_cast<size_t>(i)], (LabelRecord{QStringLiteral("N5"), QStringLiteral("T5")}));
    EXPECT_EQ(w->table()->currentRow(), 12);
    EXPECT_TRUE(w->wwDBGrid1->isVisibleTo(w.get()));
    EXPECT_FALSE(w->pb1->isVisibleTo(w.get()));
    EXPECT_EQ(w->kayitkopyala->e1->value(), 3); // kept for next time
}

// A search matches the start of the field and ignores case. "abc" skips XABC, which only contains
// it, and stops on ABC123 at row 1. The description search "TANIM 2" finds row 2. A text with no
// match leaves the current row as it was and raises no message.
TEST_F(BarformTest, FindMovesToTheFirstMatch)
{
    auto w = start();
    ASSERT_TRUE(w->table()->appendMany(3, [](qint64 i) {
        const char *nm[] = {"XABC", "ABC123", "Q"};
        return LabelRecord{QString::fromLatin1(nm[i]), QStringLiteral("tanım %1").arg(i)};
    }));
    w->table()->moveTo(2);
    auto find = [&](bool description, const QString &text) {
        modal::ScopedHandler h([&](QDialog *d) {
            auto *f = qobject_cast<Tfind_rec *>(d);
            (description ? f->sxTanim : f->sxNumara)->setChecked(true);
            f->ex->setText(text);
            f->btn_ok->click();
            return d->result();
        });
        w->RzBitBtn19->click();
        return w->table()->currentRow();
    };
    EXPECT_EQ(find(false, QStringLiteral("abc")), 1);
    EXPECT_EQ(find(true, QStringLiteral("TANIM 2")), 2);
    EXPECT_EQ(find(false, QStringLiteral("yok")), 2);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(BarformTest, NewGroupCleansTheNameAndOffersToOpenIt)
{
    auto w = start();
    auto newGroup = [&](const QString &typed) {
        modal::ScopedHandler h([&](QDialog *d) {
            auto *in = qobject_cast<Tinput_form *>(d);
            EXPECT_EQ(in->windowTitle(), QStringLiteral("Yebi Grup Oluştur"));
            in->txt_msg->setText(typed);
            in->btn_ok->click();
            return d->result();
        });
        w->RzBitBtn9->click();
    };
    // Answering No to the question after creation keeps Default.DAT open. Yes opens the new group
    // at once.
    messages.answer(msg::No);
    // The typed name is trimmed, and some characters become underscores: " Şişe ürün/1 " gives
    // Şişe__r_n_1.dat, with the inner space, both ü and the slash each turned into one underscore.
    newGroup(QStringLiteral(" Şişe ürün/1 "));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Veriler/Şişe__r_n_1.dat"))).isFile());
    EXPECT_EQ(messages.last().text,
              QStringLiteral("\r\nİşlem başarıyla tamamlandı.\r\n\r\nOluşturulan gruba geçmek istermisiniz."));
    EXPECT_EQ(w->OPENFILEX, QStringLiteral("Default.DAT"));

    messages.answer(msg::Yes);
    newGroup(QStringLiteral("CDGrubu"));
    EXPECT_EQ(w->OPENFILEX, QStringLiteral("CDGrubu.dat"));
    EXPECT_EQ(w->statusPanel0->text(), QStringLiteral("Veri Dosyası : CDGrubu.dat"));

    // A name that matches an existing group in another letter case is refused with Hata.
    messages.clear();
    newGroup(QStringLiteral("default"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\nGirdiğiniz grup tanımlı.\r\n\r\nİşlem gerçekleştirilemedi."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));

    // A 31-character name and a blank name are dropped silently: no message and no file. Veriler
    // therefore holds only Default.dat, Şişe__r_n_1.dat and CDGrubu.dat.
    messages.clear();
    newGroup(QString(31, u'a'));
    newGroup(QStringLiteral("   "));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(QDir(path(QStringLiteral("Veriler"))).entryList(QDir::Files).size(), 3);
}

// RzBitBtn10 opens a group and RzBitBtn11 deletes one, both through the same list dialog. The
// handler picks the item named pick, or cancels when no such item exists.
TEST_F(BarformTest, OpenAndDeleteGroups)
{
    auto w = start();
    int shown = 0;
    QString pick;
    modal::ScopedHandler h([&](QDialog *d) {
        ++shown;
        auto *g = qobject_cast<Tgrup_islemleri *>(d);
        const auto items = g->filex->findItems(pick, Qt::MatchExactly);
        if (items.isEmpty())
            return int(QDialog::Rejected);
        g->filex->setCurrentItem(items.first());
        g->btn_ok->click();
        return d->result();
    });

    w->RzBitBtn10->click(); // only the default group: nothing to choose
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\nTanımlı grup yok."));
    EXPECT_EQ(shown, 0);

    ASSERT_TRUE(LabelGroup::create(path(QStringLiteral("Veriler/CDGrubu.dat"))));
    ASSERT_TRUE(LabelGroup::create(path(QStringLiteral("Veriler/Eski.DAT"))));
    pick = QStringLiteral("CDGrubu.dat");
    w->RzBitBtn10->click();
    EXPECT_EQ(w->OPENFILEX, QStringLiteral("CDGrubu.dat"));
    // Here fileCount is 3: Default.dat, CDGrubu.dat and Eski.DAT, the open group included.
    EXPECT_EQ(w->grup_islemleri->fileCount(), 3);

    // The two refusals have different texts: one for Default.dat and one for CDGrubu.dat, the
    // group open now. Both files stay.
    struct Refusal {
        const char *pick;
        const char *text;
    };
    const Refusal refusals[] = {
        {"Default.dat", "\r\nSeçmiş olduğunuz dosya SİLİNEMEZ. ŞUAN AKTİF."},
        {"CDGrubu.dat", "\r\nSeçmiş olduğunuz Grup Dosyası Şuan Aktif.\r\n\r\nişlem gerçekleştirilemedi."},
    };
    for (const Refusal &r : refusals) {
        pick = QString::fromUtf8(r.pick);
        w->RzBitBtn11->click();
        EXPECT_EQ(messages.last().text, QString::fromUtf8(r.text));
        EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("Veriler/") + pick)));
    }

    pick = QStringLiteral("Eski.DAT");
    // An index file with the same base name is placed beside Eski.DAT. Answering No keeps
    // Eski.DAT, and a confirmed delete removes both files.
    writeBytes(path(QStringLiteral("Veriler/Eski.idx")), "old index");
    messages.answer(msg::No);
    w->RzBitBtn11->click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Veriler/Eski.DAT"))));
    messages.answer(msg::Yes);
    w->RzBitBtn11->click();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Veriler/Eski.DAT"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Veriler/Eski.idx"))));
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\nİşlem başarıyla tamamlandı."));

    // A file that is no group leaves the open group open.
    writeBytes(path(QStringLiteral("Veriler/bozuk.dat")), QByteArray(4096, 'x'));
    pick = QStringLiteral("bozuk.dat");
    // Opening a file of 4096 'x' bytes fails with Hata, and CDGrubu.dat stays open and usable.
    w->RzBitBtn10->click();
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
    EXPECT_EQ(w->OPENFILEX, QStringLiteral("CDGrubu.dat"));
    EXPECT_TRUE(w->table()->isOpen());
}

// The import by RzBitBtn21 asks first, with No as the default. Only the first two columns are
// taken: numbers come in as their digits, text is trimmed, a missing second cell gives an empty
// text, and an empty row adds nothing.
TEST_F(BarformTest, SpreadsheetImportAppendsTheFirstTwoColumns)
{
    auto w = start();
    fillGroup(*w, 1);
    const QString xlsx = path(QStringLiteral("liste.xlsx"));
    // Row 1 holds a 13-digit number and a padded text, row 2 is left empty, and row 3 has text in
    // column A plus text in column C, which must not be read.
    writeXlsx(xlsx, [](lxw_workbook *, lxw_worksheet *ws) {
        worksheet_write_number(ws, 0, 0, 8690000000001, nullptr);
        worksheet_write_string(ws, 0, 1, " Çay ", nullptr);
        worksheet_write_string(ws, 2, 0, "ABC", nullptr);
        worksheet_write_string(ws, 2, 2, "okunmaz", nullptr);
    });
    // The .xls is built in memory with one cell written by sharedText and one by inlineText, and
    // both are expected back in one record.
    XlsBuilder x;
    x.sharedText(0, 0, QStringLiteral("ŞİŞE"));
    x.inlineText(0, 1, QStringLiteral("şişe"));
    const QString xls = path(QStringLiteral("eski.xls"));
    writeBytes(xls, x.build());
    writeBytes(path(QStringLiteral("bozuk.xls")), "not a workbook");

    QString chosen;
    // The file dialog handler returns chosen, so each click imports the file the test set last. An
    // empty string stands for a cancelled dialog.
    filedlg::ScopedHandler files([&](const filedlg::Request &) { return chosen; });

    chosen = xlsx;
    // No to the question imports nothing and leaves the single stored record.
    messages.answer(msg::No);
    w->RzBitBtn21->click();
    EXPECT_EQ(w->table()->recordCount(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Dikkat"));
    EXPECT_EQ(messages.last().defaultButton, msg::No);

    messages.clear();
    messages.answer(msg::Yes);
    w->RzBitBtn21->click();
    messages.answer(msg::Yes);
    chosen = xls;
    w->RzBitBtn21->click();
    const auto all = records(*w);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1], (LabelRecord{QStringLiteral("8690000000001"), QStringLiteral("Çay")}));
    EXPECT_EQ(all[2], (LabelRecord{QStringLiteral("ABC"), QString()}));
    EXPECT_EQ(all[3], (LabelRecord{QStringLiteral("ŞİŞE"), QStringLiteral("şişe")}));
    // Each successful import ends with one completion message, so two are expected among the
    // recorded texts.
    EXPECT_EQ(messages.texts().count(QStringLiteral("İŞLEM TAMAMLANDI.")), 2);

    messages.clear();
    messages.answer(msg::Yes);
    // A file that is not a workbook adds nothing and gives two messages: the question, then a Hata
    // calling it unreadable.
    chosen = path(QStringLiteral("bozuk.xls"));
    w->RzBitBtn21->click();
    EXPECT_EQ(w->table()->recordCount(), 4);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("okunabilir bir Excel dosyası değil")));

    messages.clear();
    chosen.clear(); // cancelled
    w->RzBitBtn21->click();
    EXPECT_EQ(messages.count(), 0);
}

// Each run fills the numbering dialog. From and to bound the range inclusively, CheckBox2 pads the
// numbers to four digits, and CheckBox1 copies each number into the text. When CheckBox1 is off,
// e3 is the text put into every record, and -1 to 1 shows that negative numbers pass through.
TEST_F(BarformTest, SerialNumberingRangesAndPattern)
{
    auto w = start();
    struct Run {
        int from, to;
        bool format, textIsNumber;
        const char *common;
        QStringList numbers;
        QStringList texts;
    };
    const Run runs[] = {
        {1, 3, true, false, "Toplu", {"0001", "0002", "0003"}, {"Toplu", "Toplu", "Toplu"}},
        {1, 3, false, true, "", {"1", "2", "3"}, {"1", "2", "3"}},
        {-1, 1, false, false, "", {"-1", "0", "1"}, {"", "", ""}},
    };
    for (const Run &r : runs) {
        // Each run starts from an empty group, so the records read back are only those the run
        // made.
        w->table()->deleteAll();
        modal::ScopedHandler h([&](QDialog *d) {
            auto *n = qobject_cast<Tnumfrom *>(d);
            n->e1->setValue(r.from);
            n->e2->setValue(r.to);
            n->CheckBox2->setChecked(r.format);
            n->CheckBox1->setChecked(r.textIsNumber);
            n->e3->setText(QString::fromUtf8(r.common));
            n->RzBitBtn1->click();
            return d->result();
        });
        w->RzBitBtn20->click();
        QStringList numbers, texts;
        for (const LabelRecord &l : records(*w)) {
            numbers << l.NM;
            texts << l.TN;
        }
        EXPECT_EQ(numbers, r.numbers);
        EXPECT_EQ(texts, r.texts);
    }
    EXPECT_EQ(messages.count(), 0);

    // Equal or falling ranges are refused by the dialog, which stays open.
    for (const std::pair<int, int> &range : {std::pair{5, 5}, std::pair{10, 9}}) {
        const int from = range.first, to = range.second; // clang 14 does not capture bindings
        messages.clear();
        bool stillOpen = false;
        modal::ScopedHandler h([&](QDialog *d) {
            auto *n = qobject_cast<Tnumfrom *>(d);
            n->e1->setValue(from);
            n->e2->setValue(to);
            n->RzBitBtn1->click();
            // The dialog refuses OK when from is not below to: it stays visible without an
            // accepted result. Its second button then closes it, so the modal call returns.
            stillOpen = d->isVisible() && d->result() != QDialog::Accepted;
            n->RzBitBtn2->click();
            return d->result();
        });
        const int before = w->table()->recordCount();
        w->RzBitBtn20->click();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("\r\nBAŞLANGIÇ VE BİTİŞ NUMARALARI UYGUN DEĞİL.")});
        EXPECT_EQ(w->table()->recordCount(), before);
    }
}

// Outside service mode, F5, F6 and F7 sent to the window raise nothing and add no record.
TEST_F(BarformTest, ServiceKeysDoNothingInFreeMode)
{
    auto w = start();
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7})
        QTest::keyClick(w.get(), key);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w->table()->recordCount(), 0);
}

// "Sil" and "Kopyala" act on the row the grid shows as current: right after
// "Yeni" that is the new row, never the last saved record.
TEST_F(BarformTest, DeleteAndCopyRightAfterNewActOnTheNewRow)
{
    auto w = start();
    fillGroup(*w, 3);
    LabelTable *t = w->table();
    const std::vector<LabelRecord> saved = records(*w);

    // Sil1 runs while a new row is open. After Yes, the new row goes away and the three stored
    // records are unchanged, with editing ended.
    w->RzBitBtn1->click();
    messages.answer(msg::Yes);
    w->Sil1->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("\r\nAktif satır silinecek.\r\n\r\nDevam edilsin mi?")});
    EXPECT_EQ(records(*w), saved);
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_FALSE(t->isEditing());

    modal::ScopedHandler h([&](QDialog *d) {
        auto *k = qobject_cast<Tkayitkopyala *>(d);
        k->e1->setValue(2);
        k->btn_ok->click();
        return d->result();
    });
    // From row 0, a new row is opened and then copied twice. The copies are two empty records
    // after the three stored ones, and the one message counted is the delete question above.
    t->moveTo(0);
    w->RzBitBtn1->click();
    w->RzBitBtn13->click();
    std::vector<LabelRecord> expected = saved;
    expected.resize(5); // two copies of the empty new row
    EXPECT_EQ(records(*w), expected);
    EXPECT_EQ(messages.count(), 1);
}

// Closing the window saves a pending edit as moving to another record would:
// a cell still being typed and a new record alike.
TEST_F(BarformTest, ClosingSavesThePendingEdit)
{
    {
        // The first window closes with text still in the open cell editor of row 1, and the second
        // window finds that text stored. The second window then closes with an unsaved new record,
        // which the third finds as the third record.
        auto w = start();
        fillGroup(*w, 2);
        const QModelIndex cell = w->table()->index(1, 1);
        w->wwDBGrid1->setCurrentIndex(cell);
        w->wwDBGrid1->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(w->wwDBGrid1->indexWidget(cell));
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("yazılan"));
        // close() returns true, so the pending edit did not keep the window open.
        EXPECT_TRUE(w->close());
    }
    {
        auto w = start();
        EXPECT_EQ(w->table()->record(1).TN, QStringLiteral("yazılan"));
        w->RzBitBtn1->click();
        w->table()->setData(w->table()->index(2, 0), QStringLiteral("YENİ"));
        EXPECT_TRUE(w->close());
    }
    auto w = start();
    ASSERT_EQ(w->table()->recordCount(), 3);
    EXPECT_EQ(w->table()->record(2).NM, QStringLiteral("YENİ"));
    EXPECT_EQ(messages.count(), 0);
}

// An edit of a record that another program deleted meanwhile is no saved
// edit: the save says so, and closing keeps the window and the edit.
TEST_F(BarformTest, AnEditOfARecordAnotherProgramDeletedIsReported)
{
    // Row 1 is changed in the window while a second LabelGroup on the same file deletes the record
    // with the second id, the one row 1 shows.
    auto w = start();
    fillGroup(*w, 3);
    LabelTable *t = w->table();
    t->moveTo(1);
    t->setField(LabelTable::TN, QStringLiteral("değişti"));
    {
        // The block closes the second LabelGroup before the window saves.
        LabelGroup other;
        ASSERT_TRUE(other.open(t->group().path()));
        std::vector<qint64> ids;
        ASSERT_TRUE(other.ids(ids));
        ASSERT_TRUE(other.remove(ids[1]));
    }
    // The save then fails with one Hata message, and the change stays pending.
    w->RzBitBtn2->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("başka bir program silmiş")))
        << messages.last().text.toStdString();
    EXPECT_TRUE(t->isModified());

    // While the change is pending, close() refuses and raises a second message. Once RzBitBtn4
    // drops the change, close() succeeds with no further message.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messages.count(), 2);
    w->RzBitBtn4->click();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(messages.count(), 2);
}

// The group list reads in the Turkish alphabet's order, not with Ç, İ, Ş
// and Ü after Z.
TEST_F(BarformTest, GroupsAreListedInTurkishOrder)
{
    // Letter case is ignored in the order, so lower-case armut comes first, and Default.dat falls
    // between Çay and İncir.
    auto w = start();
    for (const char *name : {"Zeytin", "Üzüm", "Şeker", "İncir", "Çay", "armut", "Un"})
        ASSERT_TRUE(LabelGroup::create(path(QStringLiteral("Veriler/%1.dat").arg(QString::fromUtf8(name)))));
    QStringList listed;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *g = qobject_cast<Tgrup_islemleri *>(d);
        for (int i = 0; i < g->filex->count(); ++i)
            listed << g->filex->item(i)->text();
        // The handler only reads the list and cancels, so no group is opened.
        return int(QDialog::Rejected);
    });
    w->RzBitBtn10->click();
    EXPECT_EQ(listed, QStringList({"armut.dat", "Çay.dat", "Default.dat", "İncir.dat", "Şeker.dat", "Un.dat",
                                   "Üzüm.dat", "Zeytin.dat"}));
}

// A group that another running label program has open is not deleted under
// its hands; once that program lets it go, it is.
TEST_F(BarformTest, AGroupAnotherProgramHasOpenIsNotDeleted)
{
    auto w = start();
    const QString group = path(QStringLiteral("Veriler/Ortak.dat"));
    ASSERT_TRUE(LabelGroup::create(group));
    modal::ScopedHandler h([&](QDialog *d) {
        auto *g = qobject_cast<Tgrup_islemleri *>(d);
        g->filex->setCurrentItem(g->filex->findItems(QStringLiteral("Ortak.dat"), Qt::MatchExactly).value(0));
        g->btn_ok->click();
        return d->result();
    });
    messages.answer(msg::Yes);
    {
        // The helper keeps Ortak.dat open for this block. A delete attempted now is refused with
        // one Hata before any yes/no question, and the file stays.
        OtherProgram other(group);
        ASSERT_TRUE(other.ready);
        w->RzBitBtn11->click();
        ASSERT_GE(messages.count(), 1);
        EXPECT_EQ(messages.count(), 1); // refused before the question
        EXPECT_EQ(messages.requests()[0].title, QStringLiteral("Hata"));
        EXPECT_EQ(messages.requests()[0].text,
                  QStringLiteral("\r\nOrtak.dat grubu şu anda başka bir Vovada programında açık.\r\n\r\nO programda "
                                 "başka bir gruba geçin veya programı kapatın.\r\n\r\nişlem gerçekleştirilemedi."));
        EXPECT_TRUE(QFile::exists(group));
        // The helper can still append afterwards, so the refused delete left the group usable.
        EXPECT_EQ(other.append("A1"), "ok");
    }
    // Once the helper object is destroyed, its process has ended, and the same confirmed delete
    // removes the file.
    messages.answer(msg::Yes);
    w->RzBitBtn11->click();
    EXPECT_FALSE(QFile::exists(group));
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\nİşlem başarıyla tamamlandı."));
}

// Serial numbers of 13 digits and more, up to the end of the 64-bit range.
TEST_F(BarformTest, SerialNumbersPastTheThirtyTwoBitRange)
{
    // Ranges are typed into e1 one key at a time, so the spin box must accept numbers of 13 and 19
    // digits. The second run ends at the largest qint64 and must neither wrap around nor stop
    // early.
    auto w = start();
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    struct Run {
        const char *from; // typed
        qint64 to;
        bool format;
        QStringList numbers;
    };
    const Run runs[] = {
        {"8690000000000", 8690000000002, false, {"8690000000000", "8690000000001", "8690000000002"}},
        {"9223372036854775806", top, true, {"9223372036854775806", "9223372036854775807"}},
    };
    for (const Run &r : runs) {
        w->table()->deleteAll();
        modal::ScopedHandler h([&](QDialog *d) {
            auto *n = qobject_cast<Tnumfrom *>(d);
            // e1's line editor is found as its child. Selecting all first makes the typed digits
            // replace the current value, which the toLongLong comparison then checks.
            auto *typed = n->e1->findChild<QLineEdit *>();
            typed->selectAll();
            QTest::keyClicks(typed, QString::fromLatin1(r.from));
            EXPECT_EQ(n->e1->value(), QByteArray(r.from).toLongLong());
            n->e2->setValue(r.to);
            n->CheckBox2->setChecked(r.format);
            n->CheckBox1->setChecked(true);
            n->RzBitBtn1->click();
            return d->result();
        });
        w->RzBitBtn20->click();
        QStringList numbers;
        for (const LabelRecord &l : records(*w))
            numbers << l.NM;
        EXPECT_EQ(numbers, r.numbers);
    }
    EXPECT_EQ(messages.count(), 0);

    // A range whose count does not fit in 64 bits is refused.
    modal::ScopedHandler h([&](QDialog *d) {
        auto *n = qobject_cast<Tnumfrom *>(d);
        // From the smallest to the largest qint64 is 2^64 numbers, one more than a 64-bit unsigned
        // count holds. The dialog refuses with the same message as for a falling range, and the
        // second button closes it.
        n->e1->setValue(std::numeric_limits<qint64>::min());
        n->e2->setValue(top);
        n->RzBitBtn1->click();
        n->RzBitBtn2->click();
        return d->result();
    });
    w->RzBitBtn20->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("\r\nBAŞLANGIÇ VE BİTİŞ NUMARALARI UYGUN DEĞİL.")});
}

// The window watches events of its pages from the start of its making; the
// grid it compares them with is null until the grid exists, never garbage.
TEST_F(BarformTest, TheGridIsNullUntilItIsMade)
{
    // The raw memory is filled with the byte 0xA5 before the window is built in place. A member
    // read before it is set then holds that pattern rather than a zero that happened to be there.
    void *memory = ::operator new(sizeof(Tbarform), std::align_val_t(alignof(Tbarform)));
    std::memset(memory, 0xA5, sizeof(Tbarform));
    auto *form = static_cast<Tbarform *>(memory);
    // All of garbage's bytes are that same pattern, which is the value wwDBGrid1 would show if it
    // were read before being set.
    QTableView *const garbage = [] {
        QTableView *p;
        std::memset(static_cast<void *>(&p), 0xA5, sizeof p);
        return p;
    }();

    // An application's filter sees each event before the window's filter does.
    struct Spy : QObject {
        Tbarform *form;
        QTableView *garbage;
        int looked = 0;
        int garbageSeen = 0;
        // For each event sent to a child widget of the form, the filter copies wwDBGrid1's bytes
        // with memcpy, reading them without using them as a pointer, and counts the reads that
        // still hold the fill pattern.
        bool eventFilter(QObject *o, QEvent *) override
        {
            auto *widget = qobject_cast<QWidget *>(o);
            // window() walks up the parents to the top-level widget. The form itself is skipped,
            // so only its children count.
            if (widget && widget != static_cast<QWidget *>(form) && widget->window() == static_cast<QWidget *>(form)) {
                QTableView *grid;
                std::memcpy(static_cast<void *>(&grid), static_cast<const void *>(&form->wwDBGrid1), sizeof grid);
                ++looked;
                garbageSeen += grid == garbage;
            }
            return false;
        }
    } spy;
    spy.form = form;
    spy.garbage = garbage;
    qApp->installEventFilter(&spy);
    // Placement new builds the window in the prepared memory while the spy is installed, so events
    // sent during construction are seen.
    new (memory) Tbarform();
    qApp->removeEventFilter(&spy);
    // looked above zero shows that the spy really saw events during construction, which is what
    // gives garbageSeen at zero its meaning.
    EXPECT_GT(spy.looked, 0);
    EXPECT_EQ(spy.garbageSeen, 0);
    // The destructor is called by hand and the memory freed with the matching aligned delete,
    // because a placement-new object cannot go through delete.
    form->~Tbarform();
    ::operator delete(memory, std::align_val_t(alignof(Tbarform)));
}

// "Kayıt Bul" opens ready for typing: the keys go to the search text (the
// last one selected, so that typing replaces it) and Enter searches.
TEST_F(BarformTest, FindTakesTheTypedTextAndEnter)
{
    auto w = start();
    ASSERT_TRUE(w->table()->appendMany(3, [](qint64 i) {
        const char *nm[] = {"XABC", "ABC123", "Q"};
        return LabelRecord{QString::fromLatin1(nm[i]), QString()};
    }));
    auto find = [&](const QString &typed) {
        modal::ScopedHandler h([&](QDialog *d) {
            auto *f = qobject_cast<Tfind_rec *>(d);
            // focusWidget is read as soon as the dialog is handed over, so the search field must
            // already hold the focus. The typed keys and Return then go to it without any click.
            QWidget *keys = d->focusWidget();
            EXPECT_EQ(keys, f->ex);
            if (!keys)
                return int(QDialog::Rejected);
            QTest::keyClicks(keys, typed);
            QTest::keyClick(keys, Qt::Key_Return);
            return d->result();
        });
        w->RzBitBtn19->click();
        return w->table()->currentRow();
    };
    // The second search starts from row 1, where the first one ended. find_rec is kept by the
    // window, so after each search its field still holds the text typed last.
    w->table()->moveTo(2);
    EXPECT_EQ(find(QStringLiteral("abc")), 1);
    EXPECT_EQ(w->find_rec->ex->text(), QStringLiteral("abc"));
    EXPECT_EQ(find(QStringLiteral("q")), 2);
    EXPECT_EQ(w->find_rec->ex->text(), QStringLiteral("q"));
}

// Both columns fit the grid: editing the description, or Tab from the
// number, never scrolls the number out of view.
TEST_F(BarformTest, GridColumnsFitTheGrid)
{
    auto w = start();
    fillGroup(*w, 40); // a vertical scroll bar too
    QTableView *g = w->wwDBGrid1;
    QCoreApplication::processEvents();
    // The number column takes about 40/98 of the two columns' width, give or take 0.05, and the
    // two together fit within the viewport.
    const int number = g->columnWidth(0);
    const int text = g->columnWidth(1);
    EXPECT_LE(number + text, g->viewport()->width());
    EXPECT_NEAR(double(number) / (number + text), 40.0 / 98.0, 0.05);

    const QModelIndex tn = w->table()->index(5, 1);
    // Editing the description of row 5 must leave the horizontal scroll at 0 and column 0 at the
    // viewport's left edge. RzBitBtn4 then drops the edit.
    g->setFocus();
    g->setCurrentIndex(tn);
    g->edit(tn);
    EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(g->columnViewportPosition(0), 0);
    w->RzBitBtn4->click();

    g->setCurrentIndex(w->table()->index(6, 0));
    // Tab from the number cell of row 6 moves to the description cell without scrolling column 0
    // out of view.
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex().column(), 1);
    EXPECT_EQ(g->columnViewportPosition(0), 0);
}

// "İptal" on a new record with typed text drops it, whichever way the typed
// text reaches the record: a click that takes the focus from the cell
// editor, or a click that leaves the editor open. Nothing is stored, and
// the grid shows the rows the group holds.
TEST_F(BarformTest, CancelOfATypedNewRecordStoresNothing)
{
    const struct {
        const char *way;
        bool focusMoves;
    } ways[] = {{"the mouse takes the focus", true}, {"the editor stays open", false}};
    for (const auto &c : ways) {
        auto w = start();
        w->table()->deleteAll();
        fillGroup(*w, 3);
        const std::vector<LabelRecord> saved = records(*w);
        LabelTable *t = w->table();
        // The window is made active so that focus and keys reach it. RzBitBtn1 then leaves the
        // focus on the grid, and the typed keys open a cell editor that takes them.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << c.way;

        w->RzBitBtn1->click();
        ASSERT_EQ(QApplication::focusWidget(), w->wwDBGrid1) << c.way;
        QTest::keyClicks(QApplication::focusWidget(), "777");
        ASSERT_NE(QApplication::focusWidget(), w->wwDBGrid1) << c.way << ": the cell editor takes the keys";
        // mouseClick first takes the focus from the cell editor to RzBitBtn4, and click() leaves
        // the editor open. Both ways must end with the new row dropped.
        if (c.focusMoves)
            QTest::mouseClick(w->RzBitBtn4, Qt::LeftButton);
        else
            w->RzBitBtn4->click();

        EXPECT_FALSE(t->isEditing()) << c.way;
        EXPECT_EQ(records(*w), saved) << c.way;
        EXPECT_EQ(t->rowCount(), 3) << c.way;
        // The vertical header counts the grid's rows, so it shows whether the view still has a row
        // for the dropped record.
        EXPECT_EQ(w->wwDBGrid1->verticalHeader()->count(), t->rowCount()) << c.way;
        EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : 3")) << c.way;
        // The current row ends on the last stored record, row 2, in both the table and the grid.
        EXPECT_EQ(t->currentRow(), 2) << c.way;
        EXPECT_EQ(w->wwDBGrid1->currentIndex().row(), 2) << c.way;
        // A separate LabelGroup opened on Default.dat shows what is on disk, three records. The
        // check after RzBitBtn16 shows that moving on later stores nothing either.
        LabelGroup onDisk;
        ASSERT_TRUE(onDisk.open(path(QStringLiteral("Veriler/Default.dat")))) << c.way;
        EXPECT_EQ(onDisk.count(), 3) << c.way;
        EXPECT_EQ(messages.count(), 0) << c.way << messages.texts().join(u'|').toStdString();
        // Moving on afterwards stores nothing either.
        w->RzBitBtn16->click();
        EXPECT_EQ(onDisk.count(), 3) << c.way;
    }
}

// A copy of a record that cannot be read is no copy of an empty record: the
// copy stops with the reason before it asks for the count.
TEST_F(BarformTest, CopyOfARecordThatCannotBeReadStops)
{
    auto w = start();
    fillGroup(*w, 13000);
    LabelTable *t = w->table();
    ASSERT_TRUE(t->moveTo(0));
    // Looking at the far end of the group leaves the first block unheld.
    for (int row = 256; row < 13000; row += 256)
        t->data(t->index(row, 0));
    // Reading is broken here, before the copy. The copy then raises one Hata, never opens the
    // count dialog, and the file still holds 13000 records.
    ASSERT_TRUE(breakReading(t->group()));
    int asked = 0;
    modal::ScopedHandler h([&](QDialog *d) {
        ++asked;
        return d->result();
    });
    w->RzBitBtn13->click();
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
    LabelGroup onDisk;
    ASSERT_TRUE(onDisk.open(path(QStringLiteral("Veriler/Default.dat"))));
    EXPECT_EQ(onDisk.count(), 13000);
}

// Moving on from the grid's last cell (Enter or Tab, typing in the cell or
// not) stores a new last row and stays on it, and moving back from the first
// cell stays there: the grid never wraps around to the other end of a large
// group.
TEST_F(BarformTest, TheGridKeepsThePlaceAtItsEnds)
{
    const struct {
        const char *way;
        Qt::Key key;
        bool typed;    // a new last row typed through the cell editors first
        int fromRow;   // where the key is pressed when nothing is typed: 0 first cell, 1 last cell
        int rowAfter;  // 0 first row, 1 last row
    } cases[] = {
        {"Enter after typing a new row", Qt::Key_Return, true, 1, 1},
        {"Tab after typing a new row", Qt::Key_Tab, true, 1, 1},
        {"Enter on the last cell", Qt::Key_Return, false, 1, 1},
        {"Tab on the last cell", Qt::Key_Tab, false, 1, 1},
        {"Shift+Tab on the first cell", Qt::Key_Backtab, false, 0, 0},
    };
    // Each case starts a fresh window on 600 records and makes it active, so keys reach whichever
    // widget has the focus.
    for (const auto &c : cases) {
        auto w = start();
        w->table()->deleteAll();
        fillGroup(*w, 600);
        LabelTable *t = w->table();
        QTableView *grid = w->wwDBGrid1;
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << c.way;
        // keys asks for the focus widget again at every key, because the focus moves from the grid
        // to a cell editor and back.
        const auto keys = [] { return QApplication::focusWidget(); };
        // Each key to whichever widget has the focus then: the first opens the cell editor.
        const auto type = [&](const QString &text) {
            // toLatin1 gives each character as the key to click. All texts typed here are plain
            // letters, digits and spaces.
            for (const QChar ch : text)
                QTest::keyClick(keys(), ch.toLatin1());
        };

        int rows = 600;
        // The sequence is RzBitBtn1, the number, the key, the text, the key. The first key moves
        // from the number cell to the description, and the second, pressed on the last cell,
        // stores the record: 601 in all.
        if (c.typed) {
            w->RzBitBtn1->click();
            type(QStringLiteral("4242"));
            QTest::keyClick(keys(), c.key);
            type(QStringLiteral("Yeni etiket"));
            QTest::keyClick(keys(), c.key);
            rows = 601;
        } else {
            // With nothing typed, the key is pressed either on the last row's description cell or
            // on the first row's number cell.
            const int row = c.fromRow ? rows - 1 : 0;
            t->moveTo(row);
            grid->setCurrentIndex(t->index(row, c.fromRow ? 1 : 0));
            grid->setFocus();
            QTest::keyClick(keys(), c.key);
        }
        QCoreApplication::processEvents();
        // rowAfter picks either rows − 1 (599, or 600 with a typed row) or row 0. The table and
        // the grid must agree on it, and no cell editor may be open.
        const int expected = c.rowAfter ? rows - 1 : 0;
        EXPECT_EQ(t->currentRow(), expected) << c.way;
        EXPECT_EQ(grid->currentIndex().row(), expected) << c.way;
        EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << c.way << ": no cell editor opened";
        EXPECT_FALSE(t->isEditing()) << c.way;
        EXPECT_EQ(t->recordCount(), rows) << c.way;
        // The typed row is stored at index 600 with exactly what was typed.
        if (c.typed) {
            EXPECT_EQ(t->record(600), (LabelRecord{QStringLiteral("4242"), QStringLiteral("Yeni etiket")})) << c.way;
        }
        EXPECT_EQ(w->Label12->text(), QStringLiteral("Kayıt Sayısı : %1").arg(rows)) << c.way;
        EXPECT_EQ(messages.count(), 0) << c.way << messages.texts().join(u'|').toStdString();
    }
}

// A group that another program holds locked cannot be read, and no way of
// reading it takes that for an empty group or a missing record: moving to
// rows not read yet, "Kayıt Bul", and the reading anew after a copy each say
// so once, in an error message with the engine's own words, and the grid
// waits no busy time per cell (moves within the same run of failures say it
// no more). Once the file is free, the next move shows the rows.
TEST_F(BarformTest, AGroupLockedByAnotherProgramIsSaidToBeUnreadable)
{
    // Five turns of the event loop let queued reads and messages run after each action.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    const auto keys = [] { return QApplication::focusWidget(); };
    // Searches by number with the text set directly. The handler captures text by value.
    const auto find = [](Tbarform &w, const QString &text) {
        modal::ScopedHandler h([text](QDialog *d) {
            auto *f = qobject_cast<Tfind_rec *>(d);
            f->sxNumara->setChecked(true);
            f->ex->setText(text);
            f->btn_ok->click();
            return d->result();
        });
        w.RzBitBtn19->click();
    };
    const struct Case {
        const char *way;
        bool lockedMidway; // taken once the command has written, before it reads the group anew
        std::function<void(Tbarform &)> act;
        const char *says;
        int currentAfter; // -1: none, the rows not read
        int records;
    } cases[] = {
        {"moving to rows not read yet", false,
         [&](Tbarform &w) {
             // Ctrl+End and PageUp reach rows not yet read while the group is locked, then
             // RzBitBtn8 asks for the last record. All three together may raise only one message.
             QTest::keyClick(keys(), Qt::Key_End, Qt::ControlModifier);
             settle();
             // A row shown empty takes no typing: saved, it would overwrite the file's.
             EXPECT_FALSE(w.table()->flags(w.table()->index(2999, 0)) & Qt::ItemIsEditable);
             QTest::keyClick(keys(), Qt::Key_PageUp);
             settle();
             w.RzBitBtn8->click(); // the last record
         },
         "\r\nGrubun kayıtları okunamadı.\r\n\r\n", 2999, 3000},
        {"Kayıt Bul", false, [&](Tbarform &w) { find(w, QStringLiteral("N5")); },
         "\r\nGrubun kayıtları okunamadı; kayıt aranamadı.\r\n\r\n", 0, 3000},
        {"copying the current record", true,
         [](Tbarform &w) {
             // The copy writes its two copies before the lock is taken. Reading the group anew
             // afterwards is what fails, and 3002 records are expected once the file is free.
             modal::ScopedHandler h([](QDialog *d) {
                 auto *k = qobject_cast<Tkayitkopyala *>(d);
                 k->e1->setValue(2);
                 k->btn_ok->click();
                 return d->result();
             });
             w.RzBitBtn13->click();
         },
         "\r\nGrubun kayıtları okunamadı.\r\n\r\n", -1, 3002},
    };
    // Each case opens a fresh window on 3000 records at row 0, starts a helper on Default.dat and
    // takes the lock either at once or from a zero-delay timer.
    for (const Case &c : cases) {
        auto w = start();
        w->table()->deleteAll();
        fillGroup(*w, 3000);
        w->table()->moveTo(0);
        LabelTable *t = w->table();
        QTableView *grid = w->wwDBGrid1;
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << c.way;
        grid->setFocus();
        messages.clear();
        OtherProgram other(path(QStringLiteral("Veriler/Default.dat")));
        ASSERT_TRUE(other.ready) << c.way;
        // Midway: at the first turn of the event loop, which a command makes
        // only once it has written.
        QTimer lockMidway;
        lockMidway.setSingleShot(true);
        // The answer is checked inside the slot, so a lock that fails midway shows up as a failure
        // named after its case.
        QObject::connect(&lockMidway, &QTimer::timeout, [&] { EXPECT_EQ(other.send("lock"), "ok") << c.way; });
        if (c.lockedMidway)
            lockMidway.start(0);
        else
            ASSERT_EQ(other.send("lock"), "ok") << c.way;

        c.act(*w);
        settle();
        // Exactly one message, a Hata, whose text starts with the case's sentence. currentAfter −1
        // means no row is current.
        ASSERT_EQ(messages.count(), 1) << c.way << ": " << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(messages.last().title, QStringLiteral("Hata")) << c.way;
        EXPECT_TRUE(messages.last().text.startsWith(QString::fromUtf8(c.says)))
            << c.way << ": " << messages.last().text.toStdString();
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("database is locked")))
            << c.way << ": " << messages.last().text.toStdString();
        EXPECT_EQ(t->currentRow(), c.currentAfter) << c.way;
        // A move while the file stays locked says it no more.
        QApplication::setActiveWindow(w.get()); // back from a dialog
        w->RzBitBtn16->click(); // the first record
        settle();
        EXPECT_EQ(messages.count(), 1) << c.way << ": " << messages.texts().join(u'|').toStdString();

        // After unlock, a move to the last record reads the group again. The record count, the
        // current row at count − 1, N3000 in row 2999 and that row being editable again all show
        // the rows came back, still with one message only.
        ASSERT_EQ(other.send("unlock"), "ok") << c.way;
        w->RzBitBtn8->click(); // the last record
        settle();
        EXPECT_EQ(t->recordCount(), c.records) << c.way;
        EXPECT_EQ(t->currentRow(), c.records - 1) << c.way;
        EXPECT_EQ(grid->model()->index(2999, 0).data().toString(), QStringLiteral("N3000")) << c.way;
        EXPECT_TRUE(t->flags(t->index(2999, 0)) & Qt::ItemIsEditable) << c.way;
        EXPECT_EQ(messages.count(), 1) << c.way << ": " << messages.texts().join(u'|').toStdString();
    }
}

// Scrolling the grid through a large group leaves no read of the group open
// between the user's keys: another program that writes to the group stores
// at once instead of failing for the lock the grid would hold.
TEST_F(BarformTest, TheGridHoldsNoLockOnTheGroupBetweenKeys)
{
    auto w = start();
    fillGroup(*w, 3000);
    w->table()->moveTo(0);
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->wwDBGrid1->setFocus();
    // Forty PageDown presses, each followed by a turn of the event loop, move the grid through the
    // group in order. The assertion below makes sure it got past two blocks of 256 rows.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCoreApplication::processEvents();
    }
    ASSERT_GT(w->table()->currentRow(), 2 * 256); // past a few blocks, read in order
    // The helper starts only after the scrolling. Its append must answer "ok", and no message may
    // have been raised.
    OtherProgram other(path(QStringLiteral("Veriler/Default.dat")));
    ASSERT_TRUE(other.ready);
    EXPECT_EQ(other.append("BAŞKA"), "ok");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
}
