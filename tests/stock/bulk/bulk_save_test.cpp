// The bulk save through the movement writer, on both databases.
#include "bulk_fixture.h"

#include "db/stock_lookups.h"
#include "stock/bulk/bulk_save.h"

using namespace bulk;

namespace {

// Runs each bulk-save case on every backend named by DB_BACKENDS, using the fixture's database,
// its movement writer and its row-counting helpers.
class BulkSaveTest : public BulkDb
{
protected:
    // Saves the lines on a fixed day and passes no progress callback. When told is given, each
    // notice the save raises is appended to it in order, so a case can compare the first failure
    // message word for word.
    SaveReport save(const BulkLines &lines, bool isEntry, QStringList *told = nullptr)
    {
        // A new writer is taken for each save, so no state from an earlier save in the same case
        // is reused.
        movement::MovementWriter w = writer();
        return saveBulkLines(lines, isEntry, QDate(2026, 3, 9), w, {}, [&](const movement::Notice &n) {
            if (told)
                *told << n.text;
        });
    }
};

// The third line's ISLEMYAPILAN names company 002, so that line is a transfer. Company 001 gets
// three exit rows, 1 + 2 + 4 = 7 in CIKAN. Company 002 gets one mirrored row whose GIREN is 4 and
// whose ISLEMYAPILAN names the source company.
TEST_P(BulkSaveTest, AnExitWithATransferWritesTheMirroredRow)
{
    const SaveReport r = save({line("KALEM", 1), line("ŞİŞE", 2), line("KALEM", 4, "ABC#002")}, false);
    EXPECT_EQ(r.saved, 3);
    EXPECT_TRUE(r.unsaved.isEmpty());
    EXPECT_EQ(rows("001"), 3);
    EXPECT_EQ(rows("002"), 1);
    EXPECT_EQ(scalar("SELECT SUM(CIKAN) FROM stokhareketi_001").toDouble(), 7);
    EXPECT_EQ(scalar("SELECT SUM(GIREN) FROM stokhareketi_001").toDouble(), 0);
    TStokHareketAllOf master;
    // The transfer's source row has id 3, the third line's id. It carries the master flag, the
    // target company's code and the fixed save day.
    ASSERT_TRUE(GetStokHareketAllOf(3, master));
    EXPECT_TRUE(master.MREC);
    EXPECT_EQ(master.KBLG_KOD, "002");
    EXPECT_EQ(master.TARIHI, QDate(2026, 3, 9));
    EXPECT_EQ(master.ISLEMCINSI, "NORMAL");
    EXPECT_EQ(master.KAYNAK, "STOK");
    EXPECT_EQ(master.TUTAR, line("KALEM", 4).TUTAR);
    EXPECT_EQ(scalar("SELECT GIREN FROM stokhareketi_002").toDouble(), 4);
    EXPECT_EQ(scalar("SELECT ISLEMYAPILAN FROM stokhareketi_002").toString(), "Bir#001");
}

TEST_P(BulkSaveTest, EntriesGoIntoGirenAsTyped)
{
    // The quantities 2, -1 and 0 add up to 1 in GIREN. A negative or zero entry is stored as typed
    // and is never moved into CIKAN.
    save({line("KALEM", 2), line("DEFTER", -1), line("ŞİŞE", 0)}, true);
    EXPECT_EQ(scalar("SELECT SUM(GIREN) FROM stokhareketi_001").toDouble(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE CIKAN <> 0").toInt(), 0);
}

TEST_P(BulkSaveTest, ALineWithoutAnIdIsSkippedAndTheOthersAreStored)
{
    // The counter runs out after the first line.
    exec("UPDATE RefTbl_001 SET LRID = 2147483646 WHERE FNM = 'stokhareketi'");
    // The counter stands one below the largest 32-bit value, so KALEM takes the last id and DEFTER
    // and ŞİŞE fail. Both come back flagged in unsaved, the first notice names DEFTER, and no row
    // is written with a zero id.
    QStringList told;
    const SaveReport r = save({line("KALEM", 1), line("DEFTER", 1), line("ŞİŞE", 1)}, true, &told);
    EXPECT_EQ(r.saved, 1);
    ASSERT_EQ(r.unsaved.size(), 2);
    EXPECT_TRUE(r.unsaved[0].DRM);
    EXPECT_EQ(told.value(0), QStringLiteral("\r\nKayıt işlemi gerçekleştirilemedi! > Ürün DEFTER"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE GIZLI_NO = 0").toInt(), 0);
}

TEST_P(BulkSaveTest, AFailedTransferIsRolledBackWholeAndKept)
{
    // The id the target's counter gives next is taken already.
    insertMovement(1, "KALEM", QDate(2026, 1, 1), 1, 0, 0, 0, "002");
    QStringList told;
    // The failing transfer is the middle line. The lines before and after it are still saved, its
    // source row is undone together with the target's, and 002 keeps only the row inserted above.
    const SaveReport r = save({line("DEFTER", 1), line("KALEM", 2, "İki#002"), line("ŞİŞE", 1)}, false, &told);
    EXPECT_EQ(r.saved, 2);
    ASSERT_EQ(r.unsaved.size(), 1);
    EXPECT_EQ(r.unsaved[0].STOK_KODU, "KALEM");
    EXPECT_EQ(told.value(0), QStringLiteral("\r\nHedef şirket için kayıt işlemi gerçekleştirilemedi! > Ürün KALEM"));
    EXPECT_EQ(rows("001"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE STOK_KODU = 'KALEM'").toInt(), 0);
    EXPECT_EQ(rows("002"), 1);
    EXPECT_TRUE(logLines().last().contains(QStringLiteral("geri alındı")));
}

TEST_P(BulkSaveTest, ThousandLinesWithUniqueIdsAndAFailureInTheMiddle)
{
    BulkLines lines;
    for (int i = 0; i < 1000; ++i) {
        // Every hundredth line is a transfer to 002, ten in all. Of the other lines, indexes
        // divisible by 3 are DEFTER and the rest are KALEM.
        const bool transfer = i % 100 == 0;
        lines << line(transfer || i % 3 ? "KALEM" : "DEFTER", 1, transfer ? "İki#002" : QString());
    }
    // Line 500 names a company that was removed after the confirmation.
    lines[500].ISLEMYAPILAN = "Üç#003";
    int progress = 0;
    movement::MovementWriter w = writer();
    // The progress callback keeps the last count it was given. That count must reach 1000 even
    // though one line fails.
    const SaveReport r = saveBulkLines(lines, true, QDate(2026, 3, 9), w, [&](int done) { progress = done; });
    EXPECT_EQ(progress, 1000);
    EXPECT_EQ(r.saved, 999);
    EXPECT_EQ(r.unsaved.size(), 1);
    EXPECT_EQ(rows("001"), 999);
    // 999 distinct positive ids whose largest is 999 must be exactly 1 to 999, so the failed line
    // left no hole in the counter.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT GIZLI_NO) FROM stokhareketi_001").toInt(), 999);
    EXPECT_EQ(scalar("SELECT MAX(GIZLI_NO) FROM stokhareketi_001").toInt(), 999);
    EXPECT_EQ(rows("002"), 9); // line 500 is not among the transfers
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE MREC = 1").toInt(), 9);
}

INSTANTIATE_TEST_SUITE_P(Db, BulkSaveTest, DB_BACKENDS);

} // namespace
