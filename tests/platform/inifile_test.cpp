/*
 * Checks IniFile against Windows profile file behaviour: sections and keys match without regard to
 * case, the first match wins, unreadable values fall back to the given default, and a write
 * changes one line while keeping comments and order. Every call reads the file again, so two
 * IniFile objects on one path see each other's writes. Lines are decoded one at a time as UTF-8 or
 * the cp1254 code page, and one pair of surrounding quotes is dropped. A failed write leaves the
 * old bytes, and writers in several processes are kept apart by a FileLockGuard lock file that is
 * gone once writing ends.
 */
#include "platform/codepage.h"
#include "platform/file_lock.h"
#include "platform/inifile.h"

#include <QDir>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>
#include <sys/resource.h>

namespace {

// Each test gets a fresh temporary folder, removed with its contents when the test ends, holding
// one Ayarlar.ini that writeRaw and readRaw reach without going through IniFile.
class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Ayarlar.ini")); }
    // Bytes go to disk as given, truncating the file, so tests can plant CRLF endings, code page
    // bytes or stray marks.
    void writeRaw(const QByteArray &bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readRaw()
    {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(IniFileTest, ReadsLikeWindowsProfileFunctions)
{
    // Lines before any section and a line with no equals sign are skipped, the repeated [sqlconf]
    // loses to the first [SQLConf] for LUser, and blanks around key and value are trimmed.
    writeRaw("; comment\r\n"
             "garbage line without equals\r\n"
             "[SQLConf]\r\n"
             "  LUser  =  ahmet  \r\n"
             "isODBC=1\r\n"
             "isodbc=0\r\n"
             "[sqlconf]\r\n"
             "LUser=second section ignored\r\n"
             "[ZVK_GENEL]\r\n"
             "GDisplayFormat=#,###.00\r\n"
             "AY9=yes\r\n"
             "AY8=-3\r\n"
             "GUN=12x\r\n"
             "ppr1=12,5\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("sqlconf", "luser"), "ahmet");
    EXPECT_TRUE(ini.readBool("SQLCONF", "ISODBC", false)) << "the first match wins";
    EXPECT_EQ(ini.readString("ZVK_GENEL", "GDisplayFormat"), "#,###.00");
    EXPECT_TRUE(ini.readBool("ZVK_GENEL", "AY9", true)) << "text that is not a number gives the default";
    EXPECT_FALSE(ini.readBool("ZVK_GENEL", "AY9", false));
    EXPECT_TRUE(ini.readBool("ZVK_GENEL", "AY8", false)) << "any non-zero integer is true";
    EXPECT_EQ(ini.readInteger("ZVK_GENEL", "GUN", 7), 7);
    // The comma in 12,5 is read as the decimal point.
    EXPECT_DOUBLE_EQ(ini.readFloat("ZVK_GENEL", "ppr1", 0), 12.5);
    EXPECT_EQ(ini.readString("NoSuchSection", "x", "def"), "def");
    EXPECT_EQ(ini.readString("SQLConf", "missing", "def"), "def");
    EXPECT_TRUE(ini.valueExists("SQLConf", "LUSER"));
    EXPECT_FALSE(ini.valueExists("SQLConf", "nope"));
}

TEST_F(IniFileTest, WriteChangesOneKeyAndKeepsTheRest)
{
    writeRaw("; keep me\r\n[A]\r\nx=1\r\n; inside\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    IniFile ini(path());
    // Y is found as y and changed in place past the comment, w is added at the end of [A] before
    // its blank line, and [C] is appended after a blank line.
    ASSERT_TRUE(ini.writeString("a", "Y", "20"));
    ASSERT_TRUE(ini.writeString("A", "w", "new"));
    ASSERT_TRUE(ini.writeString("C", "k", "v"));
    EXPECT_EQ(QString::fromUtf8(readRaw()),
              "; keep me\r\n[A]\r\nx=1\r\n; inside\r\ny=20\r\nw=new\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nk=v\r\n");
}

TEST_F(IniFileTest, RereadsTheFileOnEveryCall)
{
    // Built while the file is missing; the other object's writes show up here without reopening
    // it.
    IniFile ini(path());
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readInteger("AutoBackup", "001", 1), 1);
    IniFile other(path());
    ASSERT_TRUE(other.writeInteger("AutoBackup", "001", 6));
    EXPECT_EQ(ini.readInteger("AutoBackup", "001", 1), 6);
    ASSERT_TRUE(other.deleteKey("AutoBackup", "001"));
    EXPECT_EQ(ini.readInteger("AutoBackup", "001", 1), 1) << "a deleted key reads its default again";
}

TEST_F(IniFileTest, WriteCreatesFileAndMissingFolders)
{
    IniFile ini(dir.filePath(QStringLiteral("sub/deeper/x.ini")));
    ASSERT_TRUE(ini.writeBool("genel", "webyazdir", true));
    EXPECT_TRUE(ini.exists());
    EXPECT_TRUE(ini.readBool("genel", "webyazdir", false));
}

TEST_F(IniFileTest, TurkishTextRoundTripsAsUtf8AndCp1254IsAccepted)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("genel", "aktif_dosya", "Şirket Çıktı Ğİ"));
    EXPECT_EQ(ini.readString("genel", "aktif_dosya"), "Şirket Çıktı Ğİ");
    EXPECT_TRUE(readRaw().contains(QStringLiteral("Şirket").toUtf8()));

    writeRaw("[AYARLAR]\r\nTAKSIT_TAHSILAT=" + cp1254::encode("MÜŞTERİ ÖDEMESİ") + "\r\n");
    EXPECT_EQ(ini.readString("ayarlar", "taksit_tahsilat"), "MÜŞTERİ ÖDEMESİ");
}

TEST_F(IniFileTest, SectionsAndKeysAreListed)
{
    writeRaw("[X]\r\na=1\r\nb=2\r\n[Y]\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readSections(), QStringList({"X", "Y"}));
    EXPECT_EQ(ini.readSection("x"), QStringList({"a", "b"}));
    EXPECT_TRUE(ini.sectionExists("y"));
    ASSERT_TRUE(ini.eraseSection("X"));
    EXPECT_EQ(ini.readSections(), QStringList({"Y"}));
}

TEST_F(IniFileTest, AWriteThatRunsOutOfSpaceFailsAndKeepsTheFile)
{
    writeRaw("[genel]\r\naktif_dosya=dudode_ayarlar.ini\r\n");
    const QByteArray before = readRaw();
    IniFile ini(path());

    // A file-size limit stands in for a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // The limit is the current size plus 8 bytes, too small for a 200-character value; SIGXFSZ is
    // ignored so going over makes the write fail instead of ending the process, and both are put
    // back before the checks.
    small.rlim_cur = static_cast<rlim_t>(before.size() + 8);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.writeString("genel", "web_pg", QString(200, u'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(readRaw(), before);
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_TRUE(ini.writeFailureText().startsWith("\r\nAyarlar kaydedilemedi.\r\n\r\n" + path()))
        << ini.writeFailureText().toStdString();
}

TEST_F(IniFileTest, OnePairOfDoubleQuotesGoesAsInWindowsProfileFiles)
{
    writeRaw("[ZVK_GENEL]\r\n"
             "MNSYMBOL=\" TL\"\r\n"
             "twice=\"\"x\"\"\r\n"
             "open=\"x\r\n"
             "inner=a \"b\" c\r\n"
             "lone=\"\r\n");
    // Only quotes at both ends of the value go: a lone quote, or a quote at one end only, stays.
    IniFile ini(path());
    EXPECT_EQ(ini.readString("ZVK_GENEL", "MNSYMBOL"), " TL") << "the symbol keeps its leading blank";
    EXPECT_EQ(ini.readString("ZVK_GENEL", "twice"), "\"x\"") << "only one pair goes";
    EXPECT_EQ(ini.readString("ZVK_GENEL", "open"), "\"x");
    EXPECT_EQ(ini.readString("ZVK_GENEL", "inner"), "a \"b\" c");
    EXPECT_EQ(ini.readString("ZVK_GENEL", "lone"), "\"");

    // What is written reads back as it was given.
    for (const QString &v : {QString(" TL"), QString("\"q\""), QString("plain"), QString(" ")}) {
        // Each value, including leading blanks and its own quotes, must read back unchanged after
        // writing.
        ASSERT_TRUE(ini.writeString("S", "v", v));
        EXPECT_EQ(ini.readString("S", "v"), v);
    }
}

TEST_F(IniFileTest, ALineInTheCodePageLeavesTheUtf8LinesAlone)
{
    // The [AYARLAR] line is in cp1254 and the [genel] line in UTF-8; each is decoded on its own.
    writeRaw("[AYARLAR]\r\nTAKSIT_TAHSILAT=" + cp1254::encode("MÜŞTERİ ÖDEMESİ") + "\r\n" +
             QStringLiteral("[genel]\r\naktif_dosya=Şirket Çıktı.ini\r\n").toUtf8());
    IniFile ini(path());
    EXPECT_EQ(ini.readString("AYARLAR", "TAKSIT_TAHSILAT"), "MÜŞTERİ ÖDEMESİ");
    EXPECT_EQ(ini.readString("genel", "aktif_dosya"), "Şirket Çıktı.ini");
}

// A byte-order mark that is not the file's own (a second one, or one after a
// bare CR) is read past, so a rewrite that moves its line first changes nothing.
TEST_F(IniFileTest, StrayByteOrderMarksReadTheSameBeforeAndAfterAWrite)
{
    const QByteArray mark("\xEF\xBB\xBF");
    // Two cases: a mark right after the file's own, and one after a bare CR, which ends the [a]
    // line.
    for (const QByteArray &text : {mark + mark + "[k]\nk=1\n", "[a]\r" + mark + "[k]\nk=1\n"}) {
        SCOPED_TRACE(text.toStdString());
        writeRaw(text);
        IniFile ini(path());
        EXPECT_EQ(ini.readString("k", "k"), "1");
        ASSERT_TRUE(ini.writeString("yeni", "x", "2"));
        EXPECT_EQ(ini.readString("k", "k"), "1");
        EXPECT_EQ(ini.readString("yeni", "x"), "2");
    }
}

TEST_F(IniFileTest, WritersInSeveralProcessesKeepEachOthersKeys)
{
    const int writers = 3, keys = 150;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        // Each writer process gets the path, its own key prefix and a key count; 3 × 150 gives 450
        // keys that must all be in AYARLAR at the end.
        p->start(CONCURRENT_WRITER_EXE, {"ini", path(), QStringLiteral("w%1_").arg(w), QString::number(keys)});
        ASSERT_TRUE(p->waitForStarted(10000));
        procs.push_back(std::move(p));
    }
    for (auto &p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    IniFile ini(path());
    EXPECT_EQ(ini.readSection("AYARLAR").size(), writers * keys);
    // The last writer took its lock file with it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ayarlar.ini"});
    // Samples every 37th key, i = 0, 37, 74, 111 and 148, expecting each key's value to be its own
    // number.
    for (int w = 0; w < writers; ++w)
        for (int i = 0; i < keys; i += 37)
            EXPECT_EQ(ini.readInteger("AYARLAR", QStringLiteral("w%1_%2").arg(w).arg(i), -1), i);
}

// Both programs share the program folder: a lock file is there only while a
// write is going on, whether the settings file exists or not.
TEST_F(IniFileTest, NoLockFileStaysInTheFolder)
{
    IniFile ini(path());
    // Clears any lock file first, so the listing starts empty.
    ini.removeLeftovers();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_TRUE(ini.writeString("genel", "a", "1"));
    // Deleting a key that is not there still succeeds and leaves no lock file behind.
    ASSERT_TRUE(ini.deleteKey("genel", "yok"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ayarlar.ini"});

    // While one writer holds the lock the next waits; then it takes it.
    {
        FileLockGuard first(path());
        ASSERT_TRUE(first.isLocked());
        // A second guard given 50 to wait cannot lock while the first holds the lock; once the
        // first leaves its scope, one can.
        EXPECT_FALSE(FileLockGuard(path(), 50).isLocked());
    }
    EXPECT_TRUE(FileLockGuard(path(), 50).isLocked());
}

TEST_F(IniFileTest, ValuesCannotBreakIntoNewLines)
{
    IniFile ini(path());
    // The CR LF in the value must not start a new line in the file, or [Evil] would become a
    // section.
    ASSERT_TRUE(ini.writeString("S", "k", "a\r\n[Evil]\r\nx=1"));
    EXPECT_FALSE(ini.sectionExists("Evil"));
}

} // namespace
