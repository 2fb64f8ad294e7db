// Layout files and the layout commands of the printing page.
#include "fixtures.h"
#include "window_fixture.h"

#include "label/label_report.h"
#include "label/layout_file.h"
#include "platform/filedialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {

// Fills the layout with fractions and set booleans that the round-trip and control tests compare
// as a whole, so any field lost, swapped or rounded on the way shows as a mismatch.
LabelLayout unusual()
{
    LabelLayout l;
    l.rColumnTraversal = 1;
    l.MarginTopx = 11;
    l.MarginBottomx = 12;
    l.MarginLeftx = 13;
    l.MarginRightx = 14;
    l.orientationx = 1;
    l.pgtp = 3;
    l.aralik_boslugux = 2.5;
    l.bilgilerxxx = 30.125;
    l.RzSpinEdit3 = 1.5;
    l.RzSpinEdit4 = 2.75;
    l.ColumnWidthx = 70;
    l.RzSpinEdit1 = 15.5;
    l.RzSpinEdit2 = 64.333333;
    l.RzSpinEdit5 = 9;
    l.SpinEdit1 = 7;
    l.PrintHumanReadablex = false;
    l.aciklamax = true;
    l.ComboBox1 = 4;
    return l;
}

// Reads the file as UTF-8 text, so checks can look for exact lines, \r\n included.
QString fileText(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(LayoutFile, RoundTripKeepsEveryValueAndTheRestOfTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("etiket.ini"));
    // Text before the layout, a comment line and another section, which write must keep in front
    // of the [AYARLAR] section it adds.
    writeBytes(file, "; bizim notumuz\r\n[Baska]\r\nx=1\r\n");
    ASSERT_TRUE(layout_file::write(file, unusual()));
    EXPECT_EQ(layout_file::read(file), unusual());
    const QString text = fileText(file);
    EXPECT_TRUE(text.startsWith(QStringLiteral("; bizim notumuz\r\n[Baska]\r\nx=1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n[AYARLAR]\r\n")));
    // Decimals are written with a comma (30.125 becomes 30,125) and booleans as 0 or 1, each line
    // ending in \r\n.
    for (const char *line : {"rColumnTraversal=1", "pgtp=3", "bilgilerxxx=30,125", "RzSpinEdit2=64,333333",
                             "PrintHumanReadablex=0", "aciklamax=1", "ComboBox1=4", "RzSpinEdit5=9"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line) + QStringLiteral("\r\n"))) << line;
    // A missing file reads as fileDefaults rather than failing.
    EXPECT_EQ(layout_file::read(dir.filePath(QStringLiteral("yok.ini"))), LabelLayout::fileDefaults());
}

// A save that fails half-way (here the disk takes only a few more bytes)
// leaves the layout file as it was, not half old and half new.
TEST(LayoutFile, AFailedSaveLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("etiket.ini"));
    ASSERT_TRUE(layout_file::write(file, LabelLayout::fileDefaults()));
    const QString before = fileText(file);

    // RLIMIT_FSIZE caps any file this process writes at the old text's byte size plus 8, so the
    // write of the new layout fails once it passes that size.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = rlim_t(before.toUtf8().size() + 8);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not the end of the program
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = layout_file::write(file, unusual());
    // Limit and signal handler go back right after the write and before any check, so later file
    // writes in the run are not capped.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(saved);
    // The file is unchanged byte for byte and still reads as the defaults.
    EXPECT_EQ(fileText(file), before);
    EXPECT_EQ(layout_file::read(file), LabelLayout::fileDefaults());
}

TEST(LayoutFile, UnreadableValuesTakeTheirDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bozuk.ini"));
    // A lower-case section name still counts. The values are a word for a number, a decimal in an
    // integer field, numbers that pgtp, ComboBox1 and orientationx do not take, both decimal
    // separators, and a word for a boolean.
    writeBytes(file, "[ayarlar]\r\nMarginTopx=altı\r\nMarginLeftx=2.5\r\npgtp=10\r\nComboBox1=-1\r\n"
                     "orientationx=2\r\nRzSpinEdit1=12.5\r\nRzSpinEdit2=48,25\r\nbilgilerxxx=yirmi\r\n"
                     "aciklamax=evet\r\nPrintHumanReadablex=0\r\n");
    const LabelLayout l = layout_file::read(file);
    const LabelLayout d = LabelLayout::fileDefaults();
    EXPECT_EQ(l.MarginTopx, d.MarginTopx);
    EXPECT_EQ(l.MarginLeftx, d.MarginLeftx); // a whole number is expected
    EXPECT_EQ(l.pgtp, d.pgtp);
    EXPECT_EQ(l.ComboBox1, d.ComboBox1);
    EXPECT_EQ(l.orientationx, d.orientationx);
    EXPECT_EQ(l.RzSpinEdit1, 12.5); // either decimal point reads
    EXPECT_EQ(l.RzSpinEdit2, 48.25);
    EXPECT_EQ(l.bilgilerxxx, d.bilgilerxxx);
    EXPECT_EQ(l.aciklamax, d.aciklamax);
    // PrintHumanReadablex=0 is well formed, so it reads as false rather than taking its default.
    EXPECT_FALSE(l.PrintHumanReadablex);
}

// Values no control can hold are brought into the panel's ranges on read,
// and a layout that holds them anyway is not printed.
TEST(LayoutFile, ValuesOutsideThePanelsRangesAreBounded)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uc.ini"));
    // Extreme values: a negative number, 1e308, the lowest 32-bit int, a margin of 5000, nan and
    // inf.
    writeBytes(file, "[ayarlar]\r\nbilgilerxxx=-50\r\nColumnWidthx=1e308\r\nMarginTopx=-2147483648\r\n"
                     "MarginLeftx=5000\r\nRzSpinEdit5=nan\r\nRzSpinEdit2=inf\r\n");
    const LabelLayout l = layout_file::read(file);
    // Finite values are clamped into range: -50 and the lowest int become 0, 1e308 becomes
    // kMaxLength and 5000 becomes kMaxMargin. nan and inf take their defaults instead, and the
    // result then passes outOfRange.
    EXPECT_EQ(l.bilgilerxxx, 0);
    EXPECT_EQ(l.ColumnWidthx, layout_file::kMaxLength);
    EXPECT_EQ(l.MarginTopx, 0);
    EXPECT_EQ(l.MarginLeftx, layout_file::kMaxMargin);
    EXPECT_EQ(l.RzSpinEdit5, LabelLayout::fileDefaults().RzSpinEdit5);
    EXPECT_EQ(l.RzSpinEdit2, LabelLayout::fileDefaults().RzSpinEdit2);
    EXPECT_TRUE(layout_file::outOfRange(l).isEmpty());

    // A layout built in code skips the clamping that read does; outOfRange reports its four bad
    // fields, ComboBox1=6 among them.
    LabelLayout raw = LabelLayout::fileDefaults();
    raw.bilgilerxxx = -50;
    raw.ColumnWidthx = 1e308;
    raw.MarginTopx = -2147483648;
    raw.ComboBox1 = 6;
    EXPECT_EQ(layout_file::outOfRange(raw).size(), 4);
    PrintSettings settings;
    const LabelReport report = makeLabelReport(settings);
    settings.layout = raw;
    const QStringList problems = layoutProblems(settings, report);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.first().startsWith("Geçersiz değer: ")) << problems.first().toStdString();
}

// Window tests in the program folder given by path(). layoutFile is the file the window saves to
// by default, and settings() opens ayarlar.ini afresh on each call, so checks see what was last
// written.
class LayoutCommands : public VovadaWindowTest
{
protected:
    QString layoutFile() const { return path(QStringLiteral("dudode_ayarlar.ini")); }
    IniFile settings() const { return IniFile(path(QStringLiteral("ayarlar.ini"))); }
};

TEST_F(LayoutCommands, StartUpLoadsTheActiveLayoutFile)
{
    ASSERT_TRUE(layout_file::write(path(QStringLiteral("Benim.ini")), unusual()));
    // The setting names benim.ini while the file is Benim.ini: the file is found all the same, and
    // the status line shows the name as the setting gives it.
    setting(QStringLiteral("aktif_dosya"), QStringLiteral("benim.ini"));
    auto w = start();
    EXPECT_EQ(w->layoutControls->values(), unusual());
    EXPECT_EQ(w->statusPanel1->text(), QStringLiteral("Ayar Dosyası: benim.ini"));
    // The pictures show the chosen traversal and orientation.
    EXPECT_TRUE(w->layoutControls->rx_1->isVisibleTo(w->layoutControls));
    EXPECT_FALSE(w->layoutControls->rx_0->isVisibleTo(w->layoutControls));
    EXPECT_TRUE(w->layoutControls->ry_1->isVisibleTo(w->layoutControls));
    EXPECT_FALSE(w->layoutControls->ry_0->isVisibleTo(w->layoutControls));
}

// Without a layout file the page starts from "Varsayılan Ayarlar" and the
// report type's preset, not from sizes of 0 that print blank pages; nothing
// is written until the user saves.
TEST_F(LayoutCommands, DefaultsWithoutALayoutFile)
{
    auto w = start();
    LabelLayout expected = LabelLayout::fileDefaults();
    // With no file, pgtp is set to A4 over fileDefaults. Values show with a comma decimal, and
    // bilgilerxxx shows no decimals when whole but 26,125 for 26.125.
    expected.pgtp = layout_file::kPaperA4;
    EXPECT_EQ(w->layoutControls->values(), expected);
    EXPECT_EQ(w->layoutControls->paperName(), QStringLiteral("A4"));
    EXPECT_EQ(w->layoutControls->moduleWidthText(), QStringLiteral("0,254"));
    EXPECT_EQ(w->layoutControls->bilgilerxxx->text(), QStringLiteral("26"));
    w->layoutControls->bilgilerxxx->setValue(26.125);
    EXPECT_EQ(w->layoutControls->bilgilerxxx->text(), QStringLiteral("26,125"));
    EXPECT_FALSE(QFile::exists(layoutFile()));

    // A roll printer's report type gets its own preset over the defaults.
    w.reset();
    setting(QStringLiteral("rapor_turu"), QStringLiteral("5"));
    auto roll = start();
    expected = LabelLayout::fileDefaults();
    layout_file::applyPreset(5, expected);
    EXPECT_EQ(roll->layoutControls->values(), expected);
}

TEST_F(LayoutCommands, SaveWarnsOfAWideBarcodeAndSavesAllTheSame)
{
    auto w = start();
    w->layoutControls->setValues(unusual());
    // A barcode width of 100 over a label width of 99 brings the warning.
    w->layoutControls->RzSpinEdit2->setValue(100);
    w->layoutControls->ColumnWidthx->setValue(99);
    w->c_auto_file->setChecked(true);
    w->RzBitBtn17->click();
    // Exactly one message, an information; the file still gets the layout with both changed
    // widths.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Dikkat"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Information);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("\r\nDudode genişliği, Etiken genişliğinden büyük.\r\n* Kayıt işlemine devam edilecek."));
    LabelLayout expected = unusual();
    expected.RzSpinEdit2 = 100;
    expected.ColumnWidthx = 99;
    EXPECT_EQ(layout_file::read(layoutFile()), expected);
    // Saving also stores c_auto_file and report type 1 under genel, but writes no aktif_dosya.
    EXPECT_TRUE(settings().readBool(QStringLiteral("genel"), QStringLiteral("c_auto_file"), false));
    EXPECT_EQ(settings().readInteger(QStringLiteral("genel"), QStringLiteral("rapor_turu"), -1), 1);
    EXPECT_FALSE(settings().valueExists(QStringLiteral("genel"), QStringLiteral("aktif_dosya")));
}

TEST_F(LayoutCommands, AFileThatCannotBeWrittenLeavesTheSettingsAlone)
{
    // A folder in the file's place cannot be written, whatever the user's rights.
    ASSERT_TRUE(QDir().mkpath(layoutFile()));
    auto w = start();
    // The save fails with one "Hata" message, and ayarlar.ini is never created, so no settings are
    // stored when the layout save fails.
    w->RzBitBtn17->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ayarlar.ini"))));
}

TEST_F(LayoutCommands, SaveAsRefusesTheSettingsFilesOfBothPrograms)
{
    auto w = start();
    // The program's own settings file in upper and lower case, plus two more names; each must be
    // refused.
    for (const char *name : {"AYARLAR.INI", "ayarlar.ini", "gridayarlari.ini", "RepSettings.INI"}) {
        const QString target = path(QString::fromLatin1(name));
        // The handler checks that the dialog asks for a save with the ini filter and no overwrite
        // prompt of its own, then returns the forbidden name.
        filedlg::ScopedHandler files([&](const filedlg::Request &r) {
            EXPECT_EQ(r.type, filedlg::Request::Save);
            EXPECT_EQ(r.filter, QStringLiteral("Yapılandırma Dosyaları (*.ini)"));
            EXPECT_FALSE(r.confirmOverwrite);
            return target;
        });
        // Cleared on each turn, so the count of one is this click's warning alone.
        messages.clear();
        w->RzBitBtn3->click();
        ASSERT_EQ(messages.count(), 1) << name;
        EXPECT_EQ(messages.last().text, QStringLiteral("\r\nGeçersiz dosya !"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_F(LayoutCommands, SaveAsReplacesAFileOnlyWhenAllowed)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("baska.ini"));
    writeBytes(target, "[Eski]\r\nanahtar=deger\r\n");
    auto w = start();
    w->layoutControls->setValues(unusual());
    filedlg::ScopedHandler files([&](const filedlg::Request &) { return target; });

    // Answers are queued in the order the questions come.
    messages.answer(msg::No); // do not replace
    w->RzBitBtn3->click();
    ASSERT_EQ(messages.count(), 1);
    // Only the replace question was asked. It offers Yes and No with No as the default, and No
    // leaves the old text as it was.
    EXPECT_EQ(messages.last().buttons, msg::Yes | msg::No);
    EXPECT_EQ(messages.last().defaultButton, msg::No);
    EXPECT_EQ(fileText(target), QStringLiteral("[Eski]\r\nanahtar=deger\r\n"));

    messages.answer(msg::Yes); // replace
    messages.answer(msg::No);  // not the active file
    w->RzBitBtn3->click();
    // The first click's question, then this click's replace question and the question whether the
    // file becomes the default.
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().title, QStringLiteral("Ayarlar"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("\r\nAyar dosyanız kayıt edildi.\r\n\r\nBu dosyayı varsayılan yapmak istermisiniz?"));
    // Replacing writes the file anew: the old section is gone and the text starts with [AYARLAR],
    // unlike write on an existing file, which kept the text before it.
    EXPECT_FALSE(fileText(target).contains(QStringLiteral("Eski")));
    EXPECT_TRUE(fileText(target).startsWith(QStringLiteral("[AYARLAR]\r\n")));
    EXPECT_EQ(layout_file::read(target), unusual());
    // Answering No keeps dudode_ayarlar.ini active and writes no settings.
    EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("dudode_ayarlar.ini"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ayarlar.ini"))));
}

TEST_F(LayoutCommands, SaveAsMayMakeTheNewFileTheActiveOne)
{
    auto w = start();
    // Report type 3 and c_auto_file are set first, so the save can be seen storing them.
    chooseReportType(*w, 3);
    w->c_auto_file->setChecked(true);
    filedlg::ScopedHandler files([&](const filedlg::Request &r) {
        // The dialog opens in the window's pbdzn folder.
        EXPECT_EQ(r.dir, w->pbdzn);
        return path(QStringLiteral("yeni")); // the default extension is added
    });
    messages.answer(msg::Yes);
    w->RzBitBtn3->click();
    // Yes to the default question makes yeni.ini the active file in the window, the status line
    // and aktif_dosya, and stores the report type and c_auto_file alongside.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("yeni.ini"))));
    EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("yeni.ini"));
    EXPECT_EQ(w->statusPanel1->text(), QStringLiteral("Ayar Dosyası: yeni.ini"));
    EXPECT_EQ(settings().readString(QStringLiteral("genel"), QStringLiteral("aktif_dosya")), QStringLiteral("yeni.ini"));
    EXPECT_EQ(settings().readInteger(QStringLiteral("genel"), QStringLiteral("rapor_turu"), -1), 3);
    EXPECT_TRUE(settings().readBool(QStringLiteral("genel"), QStringLiteral("c_auto_file"), false));
}

TEST_F(LayoutCommands, LoadTakesTheChosenFileAndRemembersItsName)
{
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("magaza.ini"));
    ASSERT_TRUE(layout_file::write(chosen, unusual()));
    auto w = start();
    {
        // The open dialog returns a file outside the program folder; loading shows no message and
        // remembers only the file name, not its folder.
        filedlg::ScopedHandler files([&](const filedlg::Request &r) {
            EXPECT_EQ(r.type, filedlg::Request::Open);
            return chosen;
        });
        w->RzBitBtn12->click();
    }
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w->layoutControls->values(), unusual());
    EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("magaza.ini"));
    EXPECT_EQ(w->statusPanel1->text(), QStringLiteral("Ayar Dosyası: magaza.ini"));
    EXPECT_EQ(settings().readString(QStringLiteral("genel"), QStringLiteral("aktif_dosya")),
              QStringLiteral("magaza.ini"));

    // Reload reads the program folder's file of that name, when there is one.
    w->layoutControls->MarginTopx->setValue(40);
    // There is no magaza.ini in the program folder yet, so reload keeps the edited margin of 40.
    w->RzBitBtn18->click();
    EXPECT_EQ(w->layoutControls->MarginTopx->value(), 40);
    LabelLayout saved = unusual();
    saved.MarginTopx = 3;
    // Once a file of that name exists in the program folder, reload takes it, not the file in the
    // folder it was loaded from.
    ASSERT_TRUE(layout_file::write(path(QStringLiteral("magaza.ini")), saved));
    w->RzBitBtn18->click();
    EXPECT_EQ(w->layoutControls->values(), saved);

    // ayarlar.ini is never a layout file.
    const QString settingsCopy = elsewhere.filePath(QStringLiteral("AYARLAR.INI"));
    // A copy of the settings file in another folder and in upper case is still refused, and the
    // active name stays magaza.ini.
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("ayarlar.ini")), settingsCopy));
    filedlg::ScopedHandler files([&](const filedlg::Request &) { return settingsCopy; });
    w->RzBitBtn12->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\nGeçersiz dosya !"));
    EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("magaza.ini"));
}

TEST_F(LayoutCommands, SettingsThatCannotBeWrittenAreReportedNotTakenAsSaved)
{
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("magaza.ini"));
    ASSERT_TRUE(layout_file::write(chosen, unusual()));
    auto w = start();
    // A folder in the settings file's place: every write of it fails.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("ayarlar.ini"))));
    // Each case must end in this error, which names the settings file by its full path.
    const QString failed = QStringLiteral("\r\nDosyaya yazılamadı:\r\n") + path(QStringLiteral("ayarlar.ini"));
    const struct {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        {"save as, made the active file",
         [&] {
             filedlg::ScopedHandler files([&](const filedlg::Request &) { return path(QStringLiteral("yeni.ini")); });
             messages.answer(msg::Yes);
             w->RzBitBtn3->click();
             EXPECT_EQ(w->yapilandirma_fl, QStringLiteral("dudode_ayarlar.ini")) << "not the active file";
         }},
        {"load",
         [&] {
             filedlg::ScopedHandler files([&](const filedlg::Request &) { return chosen; });
             w->RzBitBtn12->click();
         }},
        {"after-fetch choice", [&] { w->webOnizle->trigger(); }},
    };
    // Each action stores something in ayarlar.ini, and each must report the failed write as an
    // error rather than go on as if saved.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        c.act();
        // Other questions may come first, such as whether to make the new file active, so only the
        // last message is checked.
        ASSERT_FALSE(messages.requests().empty());
        EXPECT_EQ(messages.last().text, failed);
        EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    }
}

TEST_F(LayoutCommands, PresetsOfTheRollTypes)
{
    auto w = start();
    // Type 5 brings its preset of margins, sizes and counts, with the paper shown as 2 x 1.
    chooseReportType(*w, 5);
    LabelLayout l = w->layoutControls->values();
    EXPECT_EQ(l.MarginTopx, 7);
    EXPECT_EQ(l.MarginBottomx, 0);
    EXPECT_EQ(l.MarginLeftx, 5);
    EXPECT_EQ(l.MarginRightx, 0);
    EXPECT_EQ(l.RzSpinEdit1, 8);
    EXPECT_EQ(l.ColumnWidthx, 53);
    EXPECT_EQ(l.RzSpinEdit2, 50);
    EXPECT_EQ(l.RzSpinEdit4, 0);
    EXPECT_EQ(l.RzSpinEdit3, 0);
    EXPECT_EQ(l.RzSpinEdit5, 8);
    EXPECT_EQ(l.SpinEdit1, 12);
    EXPECT_EQ(l.bilgilerxxx, 25);
    EXPECT_EQ(w->layoutControls->paperName(), QStringLiteral("2 x 1"));
    // Type 7 differs at least in label width: 106.
    chooseReportType(*w, 7);
    EXPECT_EQ(w->layoutControls->values().ColumnWidthx, 106);
    // Another type only brings the paper back to A4.
    chooseReportType(*w, 5);
    chooseReportType(*w, 1);
    EXPECT_EQ(w->layoutControls->values().ColumnWidthx, 53);
    EXPECT_EQ(w->layoutControls->paperName(), QStringLiteral("A4"));
}

TEST_F(LayoutCommands, DefaultsSetAndSaveTheLayout)
{
    auto w = start();
    w->layoutControls->setValues(unusual()); // paper "2.50 x 0.50", traversal left to right
    w->RzBitBtn15->click();                  // report type 1 already: the paper stays
    // Defaults keeps the traversal and the paper, sets the rest to fileDefaults, and saves the
    // result to the layout file without a message.
    LabelLayout expected = LabelLayout::fileDefaults();
    expected.rColumnTraversal = 1;
    expected.pgtp = 3;
    EXPECT_EQ(w->layoutControls->values(), expected);
    EXPECT_EQ(layout_file::read(layoutFile()), expected);
    EXPECT_EQ(messages.count(), 0);

    // From type 5, Defaults switches the report type back to 1, which brings A4, and stores type 1
    // in the settings.
    chooseReportType(*w, 5);
    w->RzBitBtn15->click();
    EXPECT_EQ(w->rapor_turu->checkedId(), 1);
    expected.pgtp = layout_file::kPaperA4;
    EXPECT_EQ(w->layoutControls->values(), expected);
    EXPECT_EQ(settings().readInteger(QStringLiteral("genel"), QStringLiteral("rapor_turu"), -1), 1);
}
