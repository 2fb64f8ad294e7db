// The local scratch tables: recreated from the compiled-in script, never
// from the "sql.sql" written beside the program.
#include "platform/messages.h"
#include "db/datamod_tmp.h"

#include "db/program_globals.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fixture points the program's app and scratch-database folders into a fresh temporary
// directory, so each test starts with no sql.sql and no scratch database; messages collects
// whatever the code under test shows.
class ScratchTables : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramGlobals::AppDir = dir.path() + "/app/";
        ProgramGlobals::TmpDbDir = dir.path() + "/win/tmdb/";
        // Only the app folder is made here; the scratch folder is left for the code under test to
        // create, so a test can check that a refused call never created it.
        QDir().mkpath(ProgramGlobals::AppDir);
        // The module is built only after both folders are set, so any path it reads from
        // ProgramGlobals already points into the temporary directory.
        module = std::make_unique<TDATAMOD_TMP>();
    }
    void TearDown() override
    {
        // Tear down in reverse order: first the module and its datasets, then the shared scratch
        // connection they used.
        module.reset();
        TDATAMOD_TMP::closeScratchDatabase();
    }
    // Returns -1 when the query fails or yields no row, so a missing table can be told apart from
    // an empty one (0).
    int rows(const QString &table)
    {
        QSqlQuery q(TDATAMOD_TMP::scratchDatabase());
        return q.exec("SELECT COUNT(*) FROM " + table) && q.next() ? q.value(0).toInt() : -1;
    }
    // SQLite's table_info returns one row per column in declaration order, with the name at index
    // 1; a missing table gives an empty list.
    QStringList columns(const QString &table)
    {
        QSqlQuery q(TDATAMOD_TMP::scratchDatabase());
        QStringList out;
        q.exec("PRAGMA table_info(" + table + ")");
        while (q.next())
            out << q.value(1).toString();
        return out;
    }
    QTemporaryDir dir;
    std::unique_ptr<TDATAMOD_TMP> module;
    msg::Recorder messages;
};

TEST_F(ScratchTables, FirstCallWritesTheScriptAndCreatesTheTable)
{
    EXPECT_TRUE(CreateTempTable(4));
    QFile written(ProgramGlobals::AppDir + "sql.sql");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(QString::fromUtf8(bytes), ScratchScript());
    // Each block in the script sits between an opening and a closing tag, and the closing tag ends
    // in CRLF.
    EXPECT_TRUE(bytes.contains("</tmphizli_hareket>\r\n"));
    EXPECT_EQ(columns("HizliHarket"),
              QStringList({"DUDODENO", "STOK_KODU", "CINSI", "ACIKLAMA1", "ISLEMYAPILAN", "EVRAKNO", "MIKTAR", "BIRIMI",
                           "FIYAT", "TUTAR", "ISKONTO", "KDV", "ISK_TUT", "KDV_TUT", "OZELNO", "DRM", "KRITIK",
                           "HAREKET_TIPI", "VERITABANI", "SIRKET"}));
    // Indexes 9 and 12 build bakiyerporu and StokTMP from the same script, and none of the three
    // calls may show a message.
    EXPECT_TRUE(CreateTempTable(9));
    EXPECT_EQ(columns("bakiyerporu").size(), 20);
    EXPECT_TRUE(CreateTempTable(12));
    EXPECT_EQ(columns("StokTMP"),
              QStringList({"REC_ID", "STOK_KODU", "DUDODENO", "CINSI", "BIRIMI", "SINIFI", "GRUBU", "FIYAT1", "FIYAT2",
                           "FIYAT3", "FIYAT4", "KDVOR", "MIKTAR", "DRM"}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ScratchTables, AChangedScriptOnDiskIsNeverRun)
{
    QFile f(ProgramGlobals::AppDir + "sql.sql");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file on disk declares HizliHarket with one column and adds a second statement; the table
    // still comes out with the 20 compiled-in columns.
    f.write("<tmphizli_hareket>\r\nCREATE TABLE HizliHarket(X INTEGER); DROP TABLE y;\r\n</tmphizli_hareket>\r\n");
    f.close();
    EXPECT_TRUE(CreateTempTable(4));
    EXPECT_EQ(columns("HizliHarket").size(), 20);
}

TEST_F(ScratchTables, IndexWithoutABlockTouchesNothing)
{
    // Index 0 and index 14 have no block, so the call fails before it writes any file or creates
    // any folder.
    EXPECT_FALSE(CreateTempTable(0));
    EXPECT_FALSE(CreateTempTable(14));
    EXPECT_FALSE(QFile::exists(ProgramGlobals::AppDir + "sql.sql"));
    EXPECT_FALSE(QDir(ProgramGlobals::TmpDbDir).exists());
}

TEST_F(ScratchTables, RecreatingEmptiesTheTableAndTotalsFollowChanges)
{
    ASSERT_TRUE(CreateTempTable(4));
    SqlDataSet *lines = module->thzhareket;
    lines->open();
    // Opening the line dataset opens the totals dataset as well.
    ASSERT_TRUE(module->sql_hes->isOpen());
    for (double tutar : {10.5, 4.25}) {
        const int row = lines->append();
        lines->setValue(row, "STOK_KODU", "A");
        lines->setValue(row, "TUTAR", tutar);
        lines->setValue(row, "KDV_TUT", 1.0);
        lines->post();
    }
    // The totals follow each post: 10.5 + 4.25 = 14.75 for TUTAR and 1 + 1 = 2 for KDV_TUT;
    // deleting the 10.5 line leaves 4.25.
    EXPECT_EQ(module->sql_hes->value(0, "TUTAR").toDouble(), 14.75);
    EXPECT_EQ(module->sql_hes->value(0, "KDV_TUT").toDouble(), 2.0);
    lines->deleteRow(0);
    EXPECT_EQ(module->sql_hes->value(0, "TUTAR").toDouble(), 4.25);
    lines->close();
    module->sql_hes->close();

    // Recreating the table drops the rows that were posted before.
    ASSERT_TRUE(CreateTempTable(4));
    EXPECT_EQ(rows("HizliHarket"), 0);
}

// A second connection on the same file holds a read transaction, so the table cannot be dropped:
// the call returns false, shows one message naming the file, and the row inserted earlier
// survives.
TEST_F(ScratchTables, ATableAnotherProgramHoldsIsReportedAndKept)
{
    ASSERT_TRUE(CreateTempTable(4));
    QSqlQuery(TDATAMOD_TMP::scratchDatabase()).exec("INSERT INTO HizliHarket (STOK_KODU) VALUES ('A')");
    {
        // Another program reading the table holds it.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(ProgramGlobals::TmpDbDir + kScratchFileName);
        ASSERT_TRUE(other.open());
        QSqlQuery reading(other);
        ASSERT_TRUE(reading.exec("BEGIN"));
        ASSERT_TRUE(reading.exec("SELECT * FROM HizliHarket"));
        ASSERT_TRUE(reading.next());
        EXPECT_FALSE(CreateTempTable(4));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, "Dosya silinemedi. \"\\HizliHarket.db\"");
        // The reader's statement is finished and its transaction committed before its connection
        // closes; removeDatabase runs outside the block, once the QSqlDatabase handle has been
        // destroyed.
        reading.finish();
        reading.exec("COMMIT");
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    EXPECT_EQ(rows("HizliHarket"), 1);
}

TEST_F(ScratchTables, DeleteAllEmptiesAnExistingTableOnly)
{
    // The argument is a file name ending in .db; for a table that does not exist yet, the call
    // does nothing and shows no message.
    DELETE_ALL_OF_TMP_TABLE("HizliHarket.db"); // not there yet: nothing
    EXPECT_EQ(messages.count(), 0);
    ASSERT_TRUE(CreateTempTable(4));
    QSqlQuery(TDATAMOD_TMP::scratchDatabase()).exec("INSERT INTO HizliHarket (STOK_KODU) VALUES ('A')");
    DELETE_ALL_OF_TMP_TABLE("HizliHarket.db");
    EXPECT_EQ(rows("HizliHarket"), 0);
    // A name that carries a second statement also shows no message.
    DELETE_ALL_OF_TMP_TABLE("HizliHarket; DROP TABLE StokTMP");
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
