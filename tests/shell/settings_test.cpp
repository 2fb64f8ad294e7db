/*
 * Tests the settings helpers against files in a temporary folder that is set as the global AppDir.
 * The helpers load number formats and backup folders from the settings file, write the embedded
 * default file, read tagged text blocks, copy folder trees and take the text after a hash mark.
 * The fixture copies the four format globals when it is constructed and puts them back in
 * TearDown, because LoadNumberFormats overwrites them.
 */
#include "platform/inifile.h"
#include "db/program_globals.h"
#include "platform/files.h"
#include "platform/money.h"
#include "platform/numberformat.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    // The trailing slash lets AppDir + name build a path inside the temporary folder.
    void SetUp() override { ProgramGlobals::AppDir = dir.path() + "/"; }
    void TearDown() override
    {
        ProgramGlobals::AppDir.clear();
        // The formats read here stay with this test.
        ProgramGlobals::GDisplayFormat = formats[0];
        ProgramGlobals::GEditFormat = formats[1];
        ProgramGlobals::DEF_NAT_FOR = formats[2];
        ProgramGlobals::MNSYMBOL = formats[3];
    }
    // Writes raw bytes so a test controls line endings and malformed content exactly. An ASSERT
    // failure here only returns from this helper.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    // Initialised at construction, before SetUp or any load, so these hold the values from before
    // the test.
    const QString formats[4] = {ProgramGlobals::GDisplayFormat, ProgramGlobals::GEditFormat,
                                ProgramGlobals::DEF_NAT_FOR, ProgramGlobals::MNSYMBOL};
};

TEST_F(SettingsTest, FirstRunUsesTheDefaultFilesFormatsThenWritesIt)
{
    using namespace ProgramGlobals;
    // No settings file exists yet, so the defaults are used.
    LoadNumberFormats();
    EXPECT_EQ(GDisplayFormat, "#,###.00");
    EXPECT_EQ(GEditFormat, "###0.00");
    EXPECT_EQ(DEF_NAT_FOR, "###");
    // The currency symbol is compared after its blank is trimmed.
    EXPECT_EQ(MNSYMBOL, "TL") << "as the file reads, its blank trimmed";
    LoadBackupFolders();
    EXPECT_EQ(AutoBackupDir, QDir::homePath() + "/STOK OTO Yedek/");
    EXPECT_EQ(DefaultBackupDir, QDir::homePath() + "/STOK Yedek/");

    // With overwrite false the default file is written only because none exists yet.
    ASSERT_TRUE(ExtractResourceToFile("RESOURCE_1", AppDir + "Ayarlar.ini", false));
    LoadNumberFormats();
    EXPECT_EQ(GDisplayFormat, "#,###.00");
    EXPECT_EQ(GEditFormat, "###0.00");

    IniFile ini = Ayarlar();
    // A default of true would expose a missing key, so this proves the file sets it to false.
    EXPECT_FALSE(ini.readBool("SQLConf", "isODBC", true)) << "the embedded database stays the database";
    EXPECT_FALSE(ini.valueExists("SQLConf", "uname"));
    EXPECT_FALSE(ini.valueExists("SQLConf", "upass"));
    // Defaults are passed that differ from what the file is expected to hold, so 6 can only come
    // from the file.
    EXPECT_EQ(ini.readInteger("AutoBackup", "001", 1), 6);
    EXPECT_EQ(ini.readInteger("AutoBackup", "007", 1), 1);
    EXPECT_EQ(ini.readString("AYARLAR", "TAKSIT_TAHSILAT"), "MÜŞTERİ TAKSİT ÖDEMESİ");
    EXPECT_EQ(ini.readInteger("CEK_AYARLARI", "GUN5", 0), 3);
    // The stored folder matches the current home folder, so what is written depends on where the
    // test runs.
    EXPECT_EQ(ini.readString("AYARLAR", "ZVKOtoBackup"), QDir::homePath() + "/STOK OTO Yedek/");
    LoadBackupFolders();
    EXPECT_EQ(AutoBackupDir, QDir::homePath() + "/STOK OTO Yedek/");
}

TEST_F(SettingsTest, DefaultFileIsWrittenOnlyWhenMissingUnlessOverwritten)
{
    // Lower-case name with CRLF lines, only two keys, and a backup folder of its own.
    write("ayarlar.ini", "[ZVK_GENEL]\r\nGDisplayFormat=0.0\r\n[AYARLAR]\r\nZVKOtoBackup=/yedek/\r\n");
    // Overwrite is false, so the hand-written file is kept.
    ASSERT_TRUE(ExtractResourceToFile("RESOURCE_1", AyarlarPath(), false));
    LoadNumberFormats();
    // The file is found even though its name differs in case from the one written by default.
    EXPECT_EQ(ProgramGlobals::GDisplayFormat, "0.0") << "found whatever the case of its name";
    LoadBackupFolders();
    EXPECT_EQ(ProgramGlobals::AutoBackupDir, "/yedek/");
    // The default backup key is absent from this file, so it falls back to the home-based default.
    EXPECT_EQ(ProgramGlobals::DefaultBackupDir, QDir::homePath() + "/STOK Yedek/");
    // Overwrite true replaces the hand-written file with the default, which brings the default
    // display format back.
    ASSERT_TRUE(ExtractResourceToFile("RESOURCE_1", AyarlarPath(), true));
    LoadNumberFormats();
    EXPECT_EQ(ProgramGlobals::GDisplayFormat, "#,###.00");
    // An unknown resource name gives false.
    EXPECT_FALSE(ExtractResourceToFile("NO_SUCH_RESOURCE", dir.filePath("x"), false));
}

TEST_F(SettingsTest, BrokenSettingsFileFallsBackToDefaults)
{
    // Control bytes, an unclosed section header and a key whose '=' is on the next line.
    write("Ayarlar.ini", "\x01\x02garbage\r\n[ZVK_GENEL\r\nGDisplayFormat\r\n=x\r\n[AYARLAR]\r\nOTOYEDEK=evet\r\n");
    LoadNumberFormats();
    // A broken format section gives the default display format.
    EXPECT_EQ(ProgramGlobals::GDisplayFormat, "#,###.00");
    // The value evet yields true here, which is also the default passed.
    EXPECT_TRUE(Ayarlar().readBool("AYARLAR", "OTOYEDEK", true));
}

// Amounts show alike in every program folder, whatever its settings file
// leaves out: a folder set up by hand for a database server, one the label
// program started, a first start without a file, and the default file.
TEST_F(SettingsTest, EveryFolderGetsTheSameNumberFormats)
{
    using namespace ProgramGlobals;
    const struct {
        const char *what;
        const char *file; // nullptr: no settings file
    } cases[] = {
        {"no settings file", nullptr},
        {"set up by hand for a database server", "[SQLConf]\r\nisODBC=1\r\n"},
        {"started by the label program", "[genel]\r\naktif_dosya=Default\r\n"},
        {"the format section without the formats", "[ZVK_GENEL]\r\nAY9=1\r\n"},
        {"the default file", ""},
    };
    // Each case starts from a deleted file so one case cannot leak into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dir.filePath("Ayarlar.ini"));
        // Non-empty text is written as is, an empty string means the default file, and nullptr
        // means no file at all.
        if (c.file && *c.file) {
            write("Ayarlar.ini", c.file);
        } else if (c.file) {
            ASSERT_TRUE(ExtractResourceToFile("RESOURCE_1", AppDir + "Ayarlar.ini", false));
        }
        // A placeholder that a load leaving any format unset would show as a wrong mask.
        GDisplayFormat = GEditFormat = DEF_NAT_FOR = "?";
        LoadNumberFormats();
        // A dot groups thousands and a comma marks decimals, so 1234.5 shows as 1.234,50.
        EXPECT_EQ(formatMask(GDisplayFormat, toFixed(0)), "0,00");
        EXPECT_EQ(formatMask(GDisplayFormat, toFixed(2.5)), "2,50");
        EXPECT_EQ(formatMask(GDisplayFormat, toFixed(1234.5)), "1.234,50");
        EXPECT_EQ(formatMask(GEditFormat, toFixed(600)), "600,00");
        EXPECT_EQ(GDisplayFormat, "#,###.00");
        EXPECT_EQ(GEditFormat, "###0.00");
        EXPECT_EQ(DEF_NAT_FOR, "###");
    }
}

TEST_F(SettingsTest, TextBlocksBetweenTaggedLines)
{
    write("help.txt", "x\r\n[A]\r\nline 1\r\n[A]\r\n  line 2 \r\n[/A]\r\nafter\r\n[B]\r\nb\r\n[/B]\r\n");
    // The repeated opening tag is dropped. Inner lines keep their spaces and CRLF, and lines after
    // the closing tag are not taken.
    EXPECT_EQ(GetTextBlock("[A]", "[/A]", "help.txt"), "line 1\r\n  line 2 \r\n");
    EXPECT_EQ(GetTextBlock("[B]", "[/B]", "help.txt"), "b\r\n");
    // The opening tag is matched case-sensitively, so [a] finds nothing.
    EXPECT_EQ(GetTextBlock("[a]", "[/A]", "help.txt"), "") << "lines compare case-sensitively";
    EXPECT_EQ(GetTextBlock("[C]", "[/C]", "help.txt"), "");
    EXPECT_EQ(GetTextBlock("[A]", "[/A]", "missing.txt"), "");
    write("order.txt", "[/A]\r\n[A]\r\nx\r\n");
    // A closing tag before the opening one does not end the block. With no closing tag afterwards,
    // the result is empty.
    EXPECT_EQ(GetTextBlock("[A]", "[/A]", "order.txt"), "");
}

TEST_F(SettingsTest, CopyFolderCopiesTheWholeTree)
{
    QDir(dir.path()).mkpath("src/sub");
    write("src/a.txt", "a");
    write("src/sub/b.txt", "b");
    // The source folder itself is copied under the destination, giving dest/src/...
    ASSERT_TRUE(CopyFolder(dir.filePath("src"), dir.filePath("dest")));
    EXPECT_TRUE(QFile::exists(dir.filePath("dest/src/sub/b.txt")));
    // A destination inside the source is refused.
    EXPECT_FALSE(CopyFolder(dir.filePath("src"), dir.filePath("src/sub"))) << "never into itself";
    EXPECT_FALSE(CopyFolder(dir.filePath("missing"), dir.filePath("dest")));
}

TEST_F(SettingsTest, CopyFolderSeesThroughLinksAndNeverRunsAway)
{
    QDir(dir.path()).mkpath("src/sub");
    write("src/a.txt", "a");
    // A link inside the source back to itself, and links to the source outside it.
    ASSERT_TRUE(QFile::link(dir.filePath("src"), dir.filePath("src/sub/loop")));
    ASSERT_TRUE(QFile::link(dir.filePath("src"), dir.filePath("to-src")));
    ASSERT_TRUE(QFile::link(dir.filePath("src/sub"), dir.filePath("to-sub")));
    const struct {
        const char *target;
    } refused[] = {{"to-src"}, {"to-sub"}, {"to-src/sub/new"}, {"src/../src"}, {"to-src/.."}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.target);
        // "to-src/.." is the folder that holds the source: the copy would land on the source itself.
        QString why;
        EXPECT_FALSE(CopyFolder(dir.filePath("src"), dir.filePath(c.target), &why));
        EXPECT_TRUE(why.startsWith("Hedef klasör kopyalanan klasörün içinde")) << why.toStdString();
        // A refused copy leaves no partial tree in either place the copy could have landed.
        EXPECT_FALSE(QDir(dir.filePath("src/src")).exists()) << "nothing is copied";
        EXPECT_FALSE(QDir(dir.filePath("src/sub/src")).exists()) << "nothing is copied";
    }
    ASSERT_TRUE(CopyFolder(dir.filePath("src"), dir.filePath("dest")));
    const QFileInfo loop(dir.filePath("dest/src/sub/loop"));
    // The loop link is recreated as a link and still resolves to the original source.
    EXPECT_TRUE(loop.isSymLink()) << "a link is copied as a link, not followed";
    EXPECT_EQ(QFileInfo(loop.symLinkTarget()).canonicalFilePath(), QFileInfo(dir.filePath("src")).canonicalFilePath());
    EXPECT_TRUE(QFile::exists(dir.filePath("dest/src/a.txt")));
}

} // namespace

TEST(TextAfterHash, GivesTheCompanyCode)
{
    // Only the text after the last hash counts, trimmed of spaces and line endings: "Şube #2#003"
    // gives 003, and no hash gives an empty string.
    EXPECT_EQ(GetTextAfterHash("Merkez Şube # 003 "), "003");
    EXPECT_EQ(GetTextAfterHash("Merkez#003\r\n"), "003");
    EXPECT_EQ(GetTextAfterHash("Şube #2#003"), "003");
    EXPECT_EQ(GetTextAfterHash("Merkez"), "");
    EXPECT_EQ(GetTextAfterHash("   "), "");
}
