// ZIP archives written and read back through libzip.
#include "platform/zip_reader.h"
#include "platform/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary folder. write stores bytes there and returns the path, which
// serves as a member's source file.
class ZipTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir dir;
};

// Several blocks of data that is partly random, partly repeated across block
// boundaries, so a block that loses its primer or its end shows.
QByteArray mixedData(int size)
{
    // The fixed seed gives the same data on every run. The loop alternates random numbers repeated
    // up to 40 times with one fixed line repeated up to 2000 times, then truncates to the exact
    // size.
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(size);
    while (out.size() < size) {
        if (rng.bounded(2))
            out += QByteArray::number(rng.generate64()).repeated(1 + int(rng.bounded(40)));
        else
            out += QByteArray("stok kartı ŞİŞE 8690000000001;").repeated(1 + int(rng.bounded(2000)));
    }
    out.truncate(size);
    return out;
}

} // namespace

TEST_F(ZipTest, WrittenMembersReadBackWhole)
{
    const struct {
        const char *name;
        QByteArray data;
    } members[] = {
        {"Stok_DB.sqlite", mixedData(5 * 1024 * 1024 + 123)}, // six blocks, the last one short
        {"Ayarlar.ini", "[AYARLAR]\r\nOTOYEDEK=1\r\n"},
        {"boş.txt", {}},
    };
    std::vector<zipwriter::Member> list;
    for (const auto &m : members)
        list.push_back({QString::fromUtf8(m.name), write(QString::fromUtf8(m.name) + ".src", m.data)});
    std::vector<double> shares;
    QString error;
    const QString zipPath = file("zvk001.bak");
    // The progress callback records each share it is given. The shares must never decrease and
    // must end at exactly 1.0.
    ASSERT_TRUE(zipwriter::writeArchive(zipPath, list, [&](double s) { shares.push_back(s); }, &error))
        << error.toStdString();
    // No hidden file matching .zip-* may remain in the folder after a successful write.
    EXPECT_EQ(QDir(dir.path()).entryList({".zip-*"}, QDir::Files | QDir::Hidden), QStringList()) << "nothing left";
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ(shares.back(), 1.0);

    ZipReader zip;
    ASSERT_TRUE(zip.open(zipPath, &error)) << error.toStdString();
    for (const auto &m : members) {
        QByteArray back;
        ASSERT_TRUE(zip.read(QString::fromUtf8(m.name), back, &error)) << m.name << error.toStdString();
        EXPECT_TRUE(back == m.data) << m.name;
    }
    // The archive must be under a quarter of the largest member, which only compression can
    // achieve.
    EXPECT_LT(QFile(zipPath).size(), members[0].data.size() / 4) << "the data is deflated";

    // Another implementation reads it too: headers, deflate streams and checksums.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess p;
    // The script exits 1 if testzip finds a bad member, 2 if any member is not stored with method
    // 8 (deflate), and 0 otherwise.
    p.start(python, {"-c", "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                           "sys.exit(1 if z.testzip() else 0 if all(i.compress_type == 8 for i in z.infolist()) else 2)",
                     zipPath});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST_F(ZipTest, AFailedWriteLeavesTheOldArchive)
{
    // An existing archive with known content, which a failed write must leave untouched.
    const QString zipPath = write("zvk003.bak", "old backup");
    const QString good = write("data", "veri");
    QString error;
    // A folder cannot be read as a file: the write fails half-way.
    EXPECT_FALSE(zipwriter::writeArchive(zipPath, {{"a", good}, {"b", dir.path()}}, {}, &error));
    // The error names the path that failed.
    EXPECT_TRUE(error.contains(dir.path())) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({".zip-*"}, QDir::Files | QDir::Hidden), QStringList()) << "nothing left";
    QFile old(zipPath);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old backup");

    // A missing source file fails too, and the error names it.
    EXPECT_FALSE(zipwriter::writeArchive(zipPath, {{"a", file("yok")}}, {}, &error));
    EXPECT_TRUE(error.contains("yok")) << error.toStdString();
}

TEST_F(ZipTest, AFullDiskSaysSoAndWhere)
{
    // Every write to /dev/full fails for lack of space. writeArchiveTo takes the open descriptor
    // and uses the path only for naming and the message.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    QString error;
    EXPECT_FALSE(zipwriter::writeArchiveTo(fd, dir.filePath("zvk001.bak"), {{"a", write("data", mixedData(100000))}},
                                           {}, &error));
    ::close(fd);
    // The message names the folder, not the archive file.
    EXPECT_EQ(error, "Diskte yer kalmadı: " + dir.path());
}

TEST_F(ZipTest, MembersAreFoundWhateverTheCase)
{
    QString error;
    const QString zipPath = file("a.zip");
    ASSERT_TRUE(zipwriter::writeArchive(zipPath, {{"xl/Workbook.xml", write("w", "<workbook/>")}}, {}, &error));
    ZipReader zip;
    ASSERT_TRUE(zip.open(zipPath));
    EXPECT_TRUE(zip.contains("XL/workbook.XML"));
    // Sizes are looked up ignoring case too, and 11 is the length of "<workbook/>".
    EXPECT_EQ(zip.size("xl/workbook.xml"), 11);
    EXPECT_FALSE(zip.contains("xl/styles.xml"));
    QByteArray out;
    EXPECT_FALSE(zip.read("xl/styles.xml", out, &error));
    EXPECT_TRUE(error.contains("xl/styles.xml"));
}
