/*
 * Tests the stock import functions without the window. It covers building one ImportRow from cell
 * texts, reading a sheet into the scratch rows, and transferring those rows into the card,
 * barcode, movement and name-list tables. The fixture points the temp database folder at the test
 * folder, creates the scratch table and writes a small xlsx list whose cells exercise trimming,
 * blank barcode pieces, a formula, a code-less row and an apostrophe. Helpers read and transfer
 * everything, then return each scratch row's status in order, so tests compare whole status lists.
 * Further tests cover barcode length limits, barcodes owned by another card, rollback of a failed
 * row, runs stopped or cancelled midway, a sheet read twice, and xls and non-workbook files.
 */
#include "stock/stock_window_fixture.h"

#include "db/datamod_tmp.h"
#include "db/program_globals.h"
#include "stock/import/stock_import.h"
#include "support/xls_builder.h"
#include "support/xlsx_writer.h"

#include <QFile>
#include <QSqlQuery>

namespace {

class StockImport : public DataWindowTest
{
protected:
    void SetUp() override
    {
        DataWindowTest::SetUp();
        // Returns before building the scratch module when the base fixture skipped or fatally
        // failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        ProgramGlobals::TmpDbDir = folder() + "tmdb/";
        scratch = std::make_unique<TDATAMOD_TMP>();
        ASSERT_TRUE(CreateTempTable(12));
    }
    void TearDown() override
    {
        scratch.reset();
        TDATAMOD_TMP::closeScratchDatabase();
        DataWindowTest::TearDown();
    }
    // Reads the sheet and transfers every scratch row; the statuses in order.
    QStringList importAll(const QString &path, bool updatePrices)
    {
        // The read must end as Done; otherwise its error text is printed, and the transfer still
        // runs.
        const SheetImport read = ReadSheetIntoScratch(path);
        EXPECT_EQ(read.outcome, SheetImport::Done) << read.error.toStdString();
        return transferAll(updatePrices);
    }
    QStringList transferAll(bool updatePrices)
    {
        // Transfers every scratch row with or without the price option and expects the run to end
        // as Done.
        EXPECT_EQ(TransferScratchRows(updatePrices).outcome, TransferRun::Done);
        return statuses();
    }
    static QStringList statuses()
    {
        std::vector<ImportRow> rows;
        // Statuses are collected in scratch row order, one entry per row, empty for rows not yet
        // transferred.
        EXPECT_TRUE(LoadScratchRows(rows));
        QStringList out;
        for (const ImportRow &r : rows)
            out << r.status;
        return out;
    }
    QString sample()
    {
        const QString path = folder() + "stok.xlsx";
        // The second sheet row's code " abc-ı1 " becomes ABC-I1, its barcode cell gives two
        // barcodes with the empty piece dropped, and its formula's stored value 25 is what gets
        // read. The third row has no code and is skipped; the fourth's code O'NE is stored as O NE
        // with price 7,5, so two rows are read.
        writeXlsx(path, [](lxw_workbook *, lxw_worksheet *ws) {
            const char *header[] = {"Kod", "Barkod", "Adı", "Birim", "Sınıf", "Grup",
                                    "F1",  "F2",     "F3",  "F4",    "KDV",   "Miktar"};
            for (int c = 0; c < 12; ++c)
                worksheet_write_string(ws, 0, c, header[c], nullptr);
            // The example row: lower-case code, barcodes with blanks and an empty piece.
            worksheet_write_string(ws, 1, 0, " abc-ı1 ", nullptr);
            worksheet_write_string(ws, 1, 1, " 869001 ;;869002", nullptr);
            worksheet_write_string(ws, 1, 2, "Çay bardağı", nullptr);
            worksheet_write_string(ws, 1, 3, "ADET", nullptr);
            worksheet_write_string(ws, 1, 4, "CAM", nullptr);
            worksheet_write_string(ws, 1, 5, "MUTFAK EŞYASI UZUN", nullptr);
            worksheet_write_number(ws, 1, 6, 12.5, nullptr);
            worksheet_write_number(ws, 1, 7, 13.25, nullptr);
            worksheet_write_formula_num(ws, 1, 8, "=G2*2", nullptr, 25);
            // price 4 left empty
            worksheet_write_number(ws, 1, 10, 18, nullptr);
            worksheet_write_number(ws, 1, 11, 40, nullptr);
            // No code: skipped though it holds data.
            worksheet_write_string(ws, 2, 2, "kodsuz", nullptr);
            // An apostrophe in the code, no quantity.
            worksheet_write_string(ws, 3, 0, "O'NE", nullptr);
            worksheet_write_string(ws, 3, 2, "Tabak", nullptr);
            worksheet_write_string(ws, 3, 6, "7,5", nullptr);
        });
        return path;
    }
    std::unique_ptr<TDATAMOD_TMP> scratch;
};

} // namespace

TEST(StockImportRows, CellsAreTrimmedCutAndReadAsNumbers)
{
    // The code is trimmed to k1, the 30-character barcode cell stays whole, and KILOGRAM is cut to
    // KILOGRA. Both 1,5 and 2.25 parse, the empty cell and abc give no price, and an empty KDV
    // reads as 0.
    const ImportRow r = ImportRowFromCells({"  k1 ", QString(30, '1'), "ad", "KILOGRAM", "s", "g", "1,5", "", "abc",
                                            "2.25", "", "3"});
    EXPECT_EQ(r.code, "k1");
    EXPECT_EQ(r.barcodes, QString(30, '1')) << "the barcode cell is kept whole";
    EXPECT_EQ(r.unit, "KILOGRA");
    EXPECT_EQ(r.prices[0], toFixed(1.5));
    EXPECT_FALSE(r.prices[1]) << "an empty cell is no price";
    EXPECT_FALSE(r.prices[2]) << "nor is a text";
    EXPECT_EQ(r.prices[3], toFixed(2.25));
    EXPECT_EQ(r.kdv, 0);
    EXPECT_EQ(r.miktar, toFixed(3));
}

TEST_P(StockImport, CardsWithOpeningQuantityBarcodesAndListNames)
{
    // Both rows are added; only ABC-I1 has a quantity, so one opening movement of 40 marked DEVİR
    // KAYDI is written, and ADET joins the unit list.
    EXPECT_EQ(importAll(sample(), false), QStringList({importstatus::Added, importstatus::Added}));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 2);
    EXPECT_EQ(scalar("SELECT CINSI FROM anastokgirisi_001 WHERE STOK_KODU = 'ABC-I1'").toString(), "Çay bardağı");
    EXPECT_EQ(scalar("SELECT FIYAT3 FROM anastokgirisi_001 WHERE STOK_KODU = 'ABC-I1'").toDouble(), 25.0)
        << "a formula gives its value";
    EXPECT_EQ(scalar("SELECT FIYAT1 FROM anastokgirisi_001 WHERE STOK_KODU = 'O NE'").toDouble(), 7.5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_bar_001").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_bar_001 WHERE DUDODENO = '869001'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001").toInt(), 1);
    EXPECT_EQ(scalar("SELECT GIREN FROM stokhareketi_001 WHERE ISLEMYAPILAN = 'DEVİR KAYDI'").toDouble(), 40.0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM birimtanimlari_001 WHERE BIRIMADI = 'ADET'").toInt(), 1);
    // The card keeps the 18-character group name whole, while gruplar_001 holds only its first 15
    // characters.
    EXPECT_EQ(scalar("SELECT GRUBU FROM anastokgirisi_001 WHERE STOK_KODU = 'ABC-I1'").toString(),
              "MUTFAK EŞYASI UZUN");
    EXPECT_EQ(scalar("SELECT GRUP_ADI FROM gruplar_001").toString(), "MUTFAK EŞYASI U")
        << "cut to the list's column";
    std::vector<ImportRow> rows;
    ASSERT_TRUE(LoadScratchRows(rows));
    EXPECT_EQ(rows[0].code, "ABC-I1") << "the normalised code goes back to the list";

    // The same list again: nothing new, and prices only with the option.
    exec("UPDATE anastokgirisi_001 SET FIYAT1 = 1, FIYAT4 = 9");
    // FIYAT1 and FIYAT4 were changed by hand so each pass shows what it writes. Without the option
    // both rows are only Found and FIYAT1 stays 1; with it FIYAT1 returns to 12.5, while FIYAT4
    // keeps 9 because price 4 is blank.
    EXPECT_EQ(transferAll(false), QStringList({importstatus::Found, importstatus::Found}));
    EXPECT_EQ(scalar("SELECT FIYAT1 FROM anastokgirisi_001 WHERE STOK_KODU = 'ABC-I1'").toDouble(), 1.0);
    EXPECT_EQ(transferAll(true), QStringList({importstatus::PricesUpdated, importstatus::PricesUpdated}));
    EXPECT_EQ(scalar("SELECT FIYAT1 FROM anastokgirisi_001 WHERE STOK_KODU = 'ABC-I1'").toDouble(), 12.5);
    EXPECT_EQ(scalar("SELECT FIYAT4 FROM anastokgirisi_001 WHERE STOK_KODU = 'ABC-I1'").toDouble(), 9.0)
        << "an empty cell never writes 0";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gruplar_001").toInt(), 1) << "no name is added twice";
    EXPECT_EQ(errors.count(), 0);
}

// The barcode cell is split into its numbers before anything is cut: a cell
// longer than the old 25 keeps both of its numbers, and a number longer
// than its column is refused, said in the row's status, never stored cut.
TEST_P(StockImport, ABarcodeCellIsSplitBeforeAnyCut)
{
    // Each case gives a barcode cell, the barcodes expected on the card and the returned status.
    // In the second case the 31-character number is refused but the other number is still stored;
    // the third case shows that exactly 30 characters pass.
    const struct {
        const char *what;
        QString cell;
        QStringList stored;
        QString status;
    } cases[] = {
        {"27 characters, two numbers", "8690000000012;8690000000029", {"8690000000012", "8690000000029"},
         importstatus::Added},
        {"a number of 31 characters", QString(31, '7') + "; 8690000000036", {"8690000000036"},
         importstatus::BarcodeTooLong},
        {"a number of exactly 30", QString(30, '5'), {QString(30, '5')}, importstatus::Added},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own code B1, B2 or B3, so the join on OTOSN reads only that card's
        // barcodes.
        const QString code = QString("B%1").arg(++n);
        ImportRow r = ImportRowFromCells({code, c.cell, "Kart", "", "", "", "1", "", "", "", "", ""});
        EXPECT_EQ(r.barcodes, c.cell);
        EXPECT_EQ(TransferRow(r, false), c.status);
        QSqlQuery q(db().db());
        ASSERT_TRUE(q.exec("SELECT b.DUDODENO FROM anastokgirisi_bar_001 b JOIN anastokgirisi_001 k ON k.OTOSN = b.OTOSN "
                           "WHERE k.STOK_KODU = '" + code + "' ORDER BY b.DUDODENO"));
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString();
        EXPECT_EQ(stored, c.stored);
    }
    EXPECT_LE(importstatus::BarcodeTooLong.size(), 40) << "fits the status column";
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(StockImport, ABarcodeOfAnotherCardIsSkippedAndAFailedRowLeavesNothing)
{
    // Card 500 already owns barcode 869001, so the imported ABC-I1 is still added, but that
    // barcode stays with card 500 and is not stored again; 869002 is stored once.
    const int id = 500;
    insertCard(id, "ESKI", "Eski");
    exec(QString("INSERT INTO anastokgirisi_bar_001 VALUES (%1, '869001', '')").arg(id));
    EXPECT_EQ(importAll(sample(), false).first(), importstatus::Added);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_bar_001 WHERE DUDODENO = '869001'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_bar_001 WHERE DUDODENO = '869002'").toInt(), 1);

    // The movement table is gone: the row's card goes back with it.
    exec("DROP TABLE stokhareketi_001");
    // With the movement table dropped, YENI's quantity of 5 cannot be written: the row returns
    // Failed, no YENI card remains, an error is reported, and fatal comes back false.
    ImportRow r = ImportRowFromCells({"YENI", "", "Yeni", "", "", "", "1", "", "", "", "", "5"});
    bool fatal = true;
    EXPECT_EQ(TransferRow(r, false, &fatal), importstatus::Failed);
    EXPECT_FALSE(fatal) << "the next row may still be written";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001 WHERE STOK_KODU = 'YENI'").toInt(), 0);
    EXPECT_GT(errors.count(), 0);

    // A quantity of 0 needs no movement: that card is written.
    ImportRow plain = ImportRowFromCells({"YENI2", "", "Yeni", "", "", "", "1", "", "", "", "", "0"});
    // Quantity 0 writes no movement, so the missing table does not matter and YENI2 is added.
    EXPECT_EQ(TransferRow(plain, false), importstatus::Added);
}

TEST_P(StockImport, AFailedListCountStopsTheTransferAndACancelKeepsWhatIsDone)
{
    ASSERT_EQ(ReadSheetIntoScratch(sample()).outcome, SheetImport::Done);
    // With the group list dropped, the run stops after one row. That row is Failed, the second
    // keeps an empty status, no card exists and only one error is shown.
    exec("DROP TABLE gruplar_001");
    const TransferRun stopped = TransferScratchRows(false);
    EXPECT_EQ(stopped.outcome, TransferRun::Stopped);
    EXPECT_EQ(stopped.rows, 1);
    EXPECT_EQ(statuses(), QStringList({importstatus::Failed, QString()}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 0);
    EXPECT_EQ(errors.count(), 1) << "one error window, not one per row";

    // The recreated list has only the group name column. The callback returns true while done is
    // below 1, so exactly one row is transferred before the run ends Cancelled, and that row's
    // card is kept.
    exec("CREATE TABLE gruplar_001 (GRUP_ADI VARCHAR(15))");
    const TransferRun cancelled = TransferScratchRows(false, [](int done, int) { return done < 1; });
    EXPECT_EQ(cancelled.outcome, TransferRun::Cancelled);
    EXPECT_EQ(statuses(), QStringList({importstatus::Added, QString()}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 1);
}

TEST_P(StockImport, ReadingTheSheetTwiceFindsTheFirstCopyOnTransfer)
{
    // Reading the same file twice appends, leaving four scratch rows. On transfer the second
    // copies find the cards the first copies added and, with the option, update their prices,
    // while the opening movement is written only once.
    const QString path = sample();
    ASSERT_EQ(ReadSheetIntoScratch(path).rows, 2);
    ASSERT_EQ(ReadSheetIntoScratch(path).rows, 2);
    EXPECT_EQ(transferAll(true), QStringList({importstatus::Added, importstatus::Added, importstatus::PricesUpdated,
                                              importstatus::PricesUpdated}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001").toInt(), 1);
}

TEST_P(StockImport, ReadsXlsAndRefusesWhatIsNoWorkbook)
{
    // Builds an xls in memory with a text header, code x1 with 3.5 in the first price column, and
    // the number 1234 in the code column, which reads as the code 1234; two rows result.
    XlsBuilder b;
    b.sharedText(0, 0, "Kod");
    b.sharedText(1, 0, "x1");
    b.number(1, 6, 3.5);
    b.number(2, 0, 1234);
    QFile f(folder() + "stok.xls");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b.build());
    f.close();
    EXPECT_EQ(ReadSheetIntoScratch(folder() + "stok.xls").rows, 2);
    std::vector<ImportRow> rows;
    ASSERT_TRUE(LoadScratchRows(rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, "x1");
    EXPECT_EQ(rows[0].prices[0], toFixed(3.5));
    EXPECT_EQ(rows[1].code, "1234");

    // A missing path gives Missing, a plain text file gives Unreadable, and a progress callback
    // returning false gives Cancelled.
    EXPECT_EQ(ReadSheetIntoScratch(folder() + "yok.xls").outcome, SheetImport::Missing);
    QFile bad(folder() + "bad.xls");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("metin");
    bad.close();
    EXPECT_EQ(ReadSheetIntoScratch(folder() + "bad.xls").outcome, SheetImport::Unreadable);
    // Cancelled: what was read stays, nothing half-read is claimed.
    EXPECT_EQ(ReadSheetIntoScratch(sample(), [](qint64, qint64) { return false; }).outcome, SheetImport::Cancelled);
}

// Runs every StockImport test once per database backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, StockImport, DB_BACKENDS);
