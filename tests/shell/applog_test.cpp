/*
 * Tests the application log. Each entry is a fixed 273-byte record holding the time, the user id
 * and a cp1254 message. Records are appended to one file per month under AppDir, read back as
 * lines, checked when several processes append at once, and refused cleanly when the disk or the
 * folder fails, with errors going to msg::Recorder. The fixture points ProgramGlobals at a
 * temporary folder, so every path is known to the test.
 */
#include "platform/codepage.h"
#include "platform/messages.h"
#include "shell/applog.h"
#include "db/program_globals.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

class AppLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Paths are built by appending to AppDir, so it must end with a slash.
        ProgramGlobals::AppDir = dir.path() + "/";
        ProgramGlobals::CurrentUserID = 1;
    }
    void TearDown() override
    {
        // The globals are reset so that later tests do not write into a folder that has been
        // removed.
        ProgramGlobals::AppDir.clear();
        ProgramGlobals::CurrentUserID = 0;
    }
    QTemporaryDir dir;
    // A fixed time keeps the month file name and the date text predictable.
    const QDateTime march{QDate(2015, 3, 1), QTime(9, 5)};
};

TEST_F(AppLogTest, RecordLayoutIsByteExact)
{
    // Each field is a length byte followed by a fixed-width area: 1+14 for the date, 1+6 for the
    // id and 1+250 for the message, which makes 273 bytes. In cp1254 ş is 0xFE.
    const QByteArray rec = BuildAppLogRecord(march, 1234567, QString(300, u'ş'));
    ASSERT_EQ(rec.size(), 273);
    EXPECT_EQ(rec[0], 14);
    EXPECT_EQ(rec.mid(1, 14), "01.03.15 09:05");
    EXPECT_EQ(rec[15], 6);
    EXPECT_EQ(rec.mid(16, 6), "123456") << "a longer user id keeps its first six digits";
    EXPECT_EQ(static_cast<unsigned char>(rec[22]), 250);
    EXPECT_EQ(rec.mid(23, 250), QByteArray(250, '\xFE')) << "cut to 250 cp1254 bytes";

    // With id 7, the length byte is 1 and bytes 17 to 21 are zero. "ok" fills bytes 23 and 24, and
    // the 248 bytes from 25 to 272 are zero.
    const QByteArray small = BuildAppLogRecord(march, 7, "ok");
    EXPECT_EQ(small[15], 1);
    EXPECT_EQ(small.mid(17, 5), QByteArray(5, '\0')) << "bytes behind a text are zero";
    EXPECT_EQ(small.mid(25), QByteArray(248, '\0'));
}

TEST_F(AppLogTest, WritesMonthlyFilesAndReadsThemBack)
{
    // The recorder catches user messages, and a successful write must produce none.
    msg::Recorder rec;
    WriteAppLog("bir", march);
    WriteAppLog("iki Şeker", march.addSecs(60));
    WriteAppLog("üç", march);
    WriteAppLog("nisan", QDateTime(QDate(2015, 4, 1), QTime(0, 0)));
    EXPECT_EQ(rec.count(), 0);

    const QString file = dir.path() + "/AppLogs/Log 03_15.log";
    EXPECT_EQ(QFile(file).size(), 3 * 273);
    // The April record goes to its own file.
    EXPECT_EQ(QFile(dir.path() + "/AppLogs/Log 04_15.log").size(), 273);

    QStringList lines;
    ReadAppLog(lines, file);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "01.03.15 09:05 , Kullanıcı ID:1 , Mesaj:bir");
    EXPECT_EQ(lines[1], "01.03.15 09:06 , Kullanıcı ID:1 , Mesaj:iki Şeker");

    // A missing file adds nothing and leaves the list as it was.
    QStringList none{"x"};
    ReadAppLog(none, dir.path() + "/AppLogs/missing.log");
    EXPECT_EQ(none, QStringList{"x"});
}

TEST_F(AppLogTest, TornLastRecordIsIgnoredAndOverwritten)
{
    WriteAppLog("bir", march);
    const QString file = AppLogFileName(march);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Appends seven bytes, less than one record.
        f.write("partial");
    }
    QStringList lines;
    ReadAppLog(lines, file);
    EXPECT_EQ(lines.size(), 1);
    WriteAppLog("iki", march);
    // The new record overwrites the torn bytes, so the file stays an exact multiple of 273.
    EXPECT_EQ(QFile(file).size(), 2 * 273);
    lines.clear();
    ReadAppLog(lines, file);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith("Mesaj:iki"));
}

TEST_F(AppLogTest, UnwritableFolderGivesTheMessageAndNoCrash)
{
    // A file where the folder should be makes the folder impossible to create.
    ProgramGlobals::AppDir = dir.path() + "/blocker/";
    // A plain file takes the folder's name.
    QFile(dir.path() + "/blocker").open(QIODevice::WriteOnly);
    msg::Recorder rec;
    WriteAppLog("x", march);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Dizin oluşturulmadı: " + dir.path() + "/blocker/AppLogs");

    // A folder where the month's file should be is a write error.
    ProgramGlobals::AppDir = dir.path() + "/";
    // mkpath makes a folder at the path where the month's file should be.
    QDir().mkpath(AppLogFileName(march));
    WriteAppLog("x", march);
    ASSERT_EQ(rec.count(), 2);
    EXPECT_TRUE(rec.last().text.startsWith("Log yazılırken hata Oluştu:"));
}

TEST_F(AppLogTest, SeveralProgramsAppendingAtOnceLoseNothing)
{
    const int writers = 4, each = 1500;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        // Four processes, each told to write 1500 records with its own prefix, run at the same
        // time.
        p->start(CONCURRENT_WRITER_EXE, {"log", dir.path() + "/", QStringLiteral("w%1-").arg(w), QString::number(each)});
        ASSERT_TRUE(p->waitForStarted(10000));
        procs.push_back(std::move(p));
    }
    for (auto &p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const QString file = AppLogFileName(march);
    EXPECT_EQ(QFile(file).size(), qint64(writers) * each * kAppLogRecordSize);
    QStringList lines;
    ReadAppLog(lines, file);
    QSet<QString> messages;
    for (const QString &l : lines)
        messages.insert(l.section("Mesaj:", 1));
    // The file size must be exact and all 6000 messages distinct, so no record was torn, lost or
    // duplicated.
    EXPECT_EQ(messages.size(), writers * each) << "every record whole and none twice";
    EXPECT_TRUE(messages.contains("w3-1499"));
}

TEST_F(AppLogTest, AFullDiskSaysSoAndWhere)
{
    WriteAppLog("bir", march);
    const QString file = AppLogFileName(march);
    // A file-size limit stands in for a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // The limit leaves room for the first record plus 100 bytes, so the second 273-byte record is
    // cut part-way.
    small.rlim_cur = kAppLogRecordSize + 100;
    // SIGXFSZ is ignored, so going over the limit makes the write fail instead of killing the test
    // process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    msg::Recorder rec;
    WriteAppLog("iki", march);
    // The limit and the signal are restored before any assertion, so a failed ASSERT cannot leave
    // them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Log yazılırken hata Oluştu:Diskte yer kalmadı (" + file + ")");
    // The part of the second record that was written is removed again.
    EXPECT_EQ(QFile(file).size(), kAppLogRecordSize) << "no torn record stays behind";
}

TEST_F(AppLogTest, ExportIsUtf8WithCrLf)
{
    const QString out = dir.filePath("tlog.txt");
    ASSERT_TRUE(SaveLogExport({"ş", "b"}, out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line ends in CRLF, the last one included.
    EXPECT_EQ(f.readAll(), QStringLiteral("ş\r\nb\r\n").toUtf8());
}

} // namespace
