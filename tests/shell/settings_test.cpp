#include "platform/inifile.h"
#include "db/program_globals.h"
#include "platform/files.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ProgramGlobals::AppDir = dir.path() + "/"; }
    void TearDown() override { ProgramGlobals::AppDir.clear(); }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, FirstRunUsesCodeDefaultsThenTheDefaultFile)
{
    using namespace ProgramGlobals;
    LoadNumberFormats();
    EXPECT_EQ(GDisplayFormat, "#,###0.##");
    EXPECT_EQ(GEditFormat, "###0.##");
    EXPECT_EQ(DEF_NAT_FOR, "###");
    EXPECT_EQ(MNSYMBOL, " TL");
    LoadBackupFolders();
    EXPECT_EQ(AutoBackupDir, QDir::homePath() + "/STOK OTO Yedek/");
    EXPECT_EQ(DefaultBackupDir, QDir::homePath() + "/STOK Yedek/");

    ASSERT_TRUE(ExtractResourceToFile("RESOURCE_1", AppDir + "Ayarlar.ini", false));
    LoadNumberFormats();
    EXPECT_EQ(GDisplayFormat, "#,###.00");
    EXPECT_EQ(GEditFormat, "###0.00");

    IniFile ini = Ayarlar();
    EXPECT_FALSE(ini.readBool("SQLConf", "isODBC", true)) << "the embedded database stays the database";
    EXPECT_FALSE(ini.valueExists("SQLConf", "uname"));
    EXPECT_FALSE(ini.valueExists("SQLConf", "upass"));
    EXPECT_EQ(ini.readInteger("AutoBackup", "001", 1), 6);
    EXPECT_EQ(ini.readInteger("AutoBackup", "007", 1), 1);
    EXPECT_EQ(ini.readString("AYARLAR", "TAKSIT_TAHSILAT"), "MÜŞTERİ TAKSİT ÖDEMESİ");
    EXPECT_EQ(ini.readInteger("CEK_AYARLARI", "GUN5", 0), 3);
    EXPECT_EQ(ini.readString("AYARLAR", "ZVKOtoBackup"), QDir::homePath() + "/STOK OTO Yedek/");
    LoadBackupFolders();
    EXPECT_EQ(AutoBackupDir, QDir::homePath() + "/STOK OTO Yedek/");
}

TEST_F(SettingsTest, DefaultFileIsWrittenOnlyWhenMissingUnlessOverwritten)
{
    write("ayarlar.ini", "[ZVK_GENEL]\r\nGDisplayFormat=0.0\r\n[AYARLAR]\r\nZVKOtoBackup=/yedek/\r\n");
    ASSERT_TRUE(ExtractResourceToFile("RESOURCE_1", AyarlarPath(), false));
    LoadNumberFormats();
    EXPECT_EQ(ProgramGlobals::GDisplayFormat, "0.0") << "found whatever the case of its name";
    LoadBackupFolders();
    EXPECT_EQ(ProgramGlobals::AutoBackupDir, "/yedek/");
    EXPECT_EQ(ProgramGlobals::DefaultBackupDir, QDir::homePath() + "/STOK Yedek/");
    ASSERT_TRUE(ExtractResourceToFile("RESOURCE_1", AyarlarPath(), true));
    LoadNumberFormats();
    EXPECT_EQ(ProgramGlobals::GDisplayFormat, "#,###.00");
    EXPECT_FALSE(ExtractResourceToFile("NO_SUCH_RESOURCE", dir.filePath("x"), false));
}

TEST_F(SettingsTest, BrokenSettingsFileFallsBackToDefaults)
{
    write("Ayarlar.ini", "\x01\x02garbage\r\n[ZVK_GENEL\r\nGDisplayFormat\r\n=x\r\n[AYARLAR]\r\nOTOYEDEK=evet\r\n");
    LoadNumberFormats();
    EXPECT_EQ(ProgramGlobals::GDisplayFormat, "#,###0.##");
    EXPECT_TRUE(Ayarlar().readBool("AYARLAR", "OTOYEDEK", true));
}

TEST_F(SettingsTest, TextBlocksBetweenTaggedLines)
{
    write("help.txt", "x\r\n[A]\r\nline 1\r\n[A]\r\n  line 2 \r\n[/A]\r\nafter\r\n[B]\r\nb\r\n[/B]\r\n");
    EXPECT_EQ(GetTextBlock("[A]", "[/A]", "help.txt"), "line 1\r\n  line 2 \r\n");
    EXPECT_EQ(GetTextBlock("[B]", "[/B]", "help.txt"), "b\r\n");
    EXPECT_EQ(GetTextBlock("[a]", "[/A]", "help.txt"), "") << "lines compare case-sensitively";
    EXPECT_EQ(GetTextBlock("[C]", "[/C]", "help.txt"), "");
    EXPECT_EQ(GetTextBlock("[A]", "[/A]", "missing.txt"), "");
    write("order.txt", "[/A]\r\n[A]\r\nx\r\n");
    EXPECT_EQ(GetTextBlock("[A]", "[/A]", "order.txt"), "");
}

TEST_F(SettingsTest, CopyFolderCopiesTheWholeTree)
{
    QDir(dir.path()).mkpath("src/sub");
    write("src/a.txt", "a");
    write("src/sub/b.txt", "b");
    ASSERT_TRUE(CopyFolder(dir.filePath("src"), dir.filePath("dest")));
    EXPECT_TRUE(QFile::exists(dir.filePath("dest/src/sub/b.txt")));
    EXPECT_FALSE(CopyFolder(dir.filePath("src"), dir.filePath("src/sub"))) << "never into itself";
    EXPECT_FALSE(CopyFolder(dir.filePath("missing"), dir.filePath("dest")));
}

} // namespace

TEST(TextAfterHash, GivesTheCompanyCode)
{
    EXPECT_EQ(GetTextAfterHash("Merkez Şube # 003 "), "003");
    EXPECT_EQ(GetTextAfterHash("Merkez#003\r\n"), "003");
    EXPECT_EQ(GetTextAfterHash("Şube #2#003"), "003");
    EXPECT_EQ(GetTextAfterHash("Merkez"), "");
    EXPECT_EQ(GetTextAfterHash("   "), "");
}
