// Stock lookups on both databases.
#include "support/db_fixture.h"

#include "db/db_admin.h"
#include "db/sql_literals.h"
#include "platform/turkish_text.h"
#include "db/program_globals.h"
#include "db/stock_lookups.h"

namespace {

// Runs once per backend listed in DB_BACKENDS; the suite is instantiated with that list at the end
// of the file.
class StockLookups : public DbTest
{
};

// The three dates are in increasing order, so the date filters and the latest-movement checks
// below can rely on d1 < d2 < d3.
const QDate d1(2026, 3, 1), d2(2026, 3, 5), d3(2026, 3, 9);

TEST_P(StockLookups, BalanceIsOpeningPlusEntriesMinusExits)
{
    // The last two arguments become the card's critical quantity and opening quantity, which the
    // expectations below read as 3 and 5.
    insertCard(1, "A", "Elma", 0, 3, 5);
    insertMovement(1, "A", d1, 10, 0, 0, 0);
    insertMovement(2, "A", d2, 2.5, 0, 0, 0);
    insertMovement(3, "A", d3, 0, 4, 0, 0);
    // Card B's exit must not reach A's balance, or A would fall far below zero.
    insertMovement(4, "B", d3, 0, 100, 0, 0);
    insertCard(2, "C", "Armut", 0, 1, 7);

    // Both outputs start at -1, so a lookup that left them unwritten would fail the checks.
    Fixed qty = -1, critical = -1;
    // Fixed values are scaled by 10000: opening 5 + entries 10 and 2.5 - exit 4 = 13.5, read as
    // 135000.
    GetStokMiktar("A", qty, critical);
    EXPECT_EQ(qty, 135000);
    EXPECT_EQ(critical, 30000);
    GetStokMiktar("C", qty, critical); // no movements: the opening quantity
    EXPECT_EQ(qty, 70000);
    EXPECT_EQ(critical, 10000);
    // An unknown code gives zero for both outputs rather than leaving the earlier values of 70000
    // and 10000.
    GetStokMiktar("YOK", qty, critical); // no card, no movements
    EXPECT_EQ(qty, 0);
    EXPECT_EQ(critical, 0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(StockLookups, BalanceSumFailureReachesTheCaller)
{
    // Without the movement table, the sum query fails, and GetStokMiktar lets the DbError reach
    // the caller instead of answering zero.
    exec("DROP TABLE stokhareketi_001");
    Fixed qty = 0, critical = 0;
    EXPECT_THROW(GetStokMiktar("A", qty, critical), DbError);
}

TEST_P(StockLookups, StockValueTakesThePriceOfThePriceIndex)
{
    TStokValueAllOf c;
    c.OTOSN = 7;
    c.STOK_KODU = "A";
    c.CINSI = "Elma";
    c.BIRIMI = "KG";
    c.FIYAT1 = 10000;
    c.FIYAT2 = 20000;
    c.FIYAT3 = 30000;
    c.FIYAT4 = 40000;
    c.KDV = 180000;
    c.ISKONTO = 25000;
    insertCard(c);
    const struct {
        int index;
        Fixed price;
    } cases[] = {{0, 10000}, {1, 20000}, {2, 30000}, {3, 40000}, {4, 10000}, {-1, 10000}};
    for (const auto &k : cases) {
        TStokValue v;
        // MIKTAR is preset, so the check below shows that the lookup leaves the quantity field
        // alone.
        v.MIKTAR = 90000;
        GetStokValue("STOK_KODU", "A", v, k.index);
        EXPECT_EQ(v.FIYAT1, k.price) << "index " << k.index;
        EXPECT_EQ(v.OTOSN, 7);
        EXPECT_EQ(v.CINSI, "Elma");
        EXPECT_EQ(v.BIRIMI, "KG");
        EXPECT_EQ(v.KDV, 180000);
        EXPECT_EQ(v.ISKONTO, 25000);
        EXPECT_EQ(v.MIKTAR, 90000); // never touched
    }
    TStokValue none;
    none.CINSI = "eski";
    // A missing card clears the output: the old name becomes empty and OTOSN becomes 0.
    GetStokValue("STOK_KODU", "YOK", none, 0);
    EXPECT_TRUE(none.CINSI.isEmpty());
    EXPECT_EQ(none.OTOSN, 0);
    // Company 999 has no tables, and GetStokValue throws there; this lookup is not in the
    // error-window test further down.
    ProgramGlobals::ActiveCompanyCode = "999";
    EXPECT_THROW(GetStokValue("STOK_KODU", "A", none, 0), DbError);
}

TEST_P(StockLookups, CardWrittenWith24ValuesReadsBackByName)
{
    TStokValueAllOf c;
    c.OTOSN = 12;
    // The Turkish letters in the code, name and special codes, and the semicolon in SINIFI, must
    // survive the write and the read unchanged.
    c.STOK_KODU = "ŞEKER-1";
    c.CINSI = "Toz şeker";
    c.BIRIMI = "KG";
    c.SINIFI = "GIDA ; TOZ";
    c.GRUBU = "TEMEL";
    c.ACIKLAMA1 = "a1";
    c.ACIKLAMA2 = "a2";
    c.ACIKLAMA3 = "a3";
    c.FIYAT1 = 125000;
    c.FIYAT2 = 1;
    c.FIYAT3 = -35000;
    c.FIYAT4 = 999999999;
    c.KRITIK = 50000;
    c.KDV = 80000;
    c.ISKONTO = 0;
    c.RESADI = "12.jpg";
    c.OZELKOD1 = "Ö1";
    c.OZELKOD2 = "Ç2";
    c.YILB_MIK = 30000;
    c.YILB_TUT = 375000;
    c.RAFNO = "R1";
    c.GOZNO = "G9";
    insertCard(c);
    TStokValueAllOf byCode, byId;
    ASSERT_TRUE(GetStokFieldsAllOf("STOK_KODU", "ŞEKER-1", 0, byCode));
    EXPECT_EQ(byCode, c);
    // A lookup by OTOSN ignores the text argument and matches on the number 12.
    ASSERT_TRUE(GetStokFieldsAllOf("OTOSN", "", 12, byId));
    EXPECT_EQ(byId, c);
    TStokValueAllOf untouched;
    untouched.CINSI = "eski";
    // A failed lookup returns false and leaves the struct exactly as it was.
    EXPECT_FALSE(GetStokFieldsAllOf("STOK_KODU", "YOK", 0, untouched));
    EXPECT_EQ(untouched.CINSI, "eski");
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(StockLookups, MovementWrittenPositionallyReadsBackFieldForField)
{
    TStokHareketAllOf m;
    m.GIZLI_NO = 31;
    m.STOK_KODU = "A";
    m.CINSI = "Elma";
    m.TARIHI = QDate(2026, 12, 13);
    m.ISLEMYAPILAN = "Şube#002";
    m.ACIKLAMA1 = "açıklama";
    m.EVRAKNO = "E-1";
    m.GIREN = 0;
    m.CIKAN = 25000;
    m.FIYAT = 12345;
    m.TUTAR = 30863;
    m.ISKONTO = 100000;
    m.KDV = 180000;
    m.ISLEMCINSI = "NORMAL";
    m.OZELNO = "Ö6";
    m.ISK_TUT = 3086;
    m.KDV_TUT = 5000;
    m.KAYNAK = "STOK";
    m.KOD1 = "k1";
    m.KOD2 = -4;
    m.NORMAL_DEGIL = true;
    m.BIRIMI = "KG";
    m.USATIS_SATIR_ID = 77;
    m.MREC = true;
    m.KBLG_KOD = "002";
    insertMovement(m);
    TStokHareketAllOf back;
    ASSERT_TRUE(GetStokHareketAllOf(31, back));
    EXPECT_EQ(back, m);
    // Reading a missing GIZLI_NO returns false and keeps the earlier row in back.
    EXPECT_FALSE(GetStokHareketAllOf(32, back));
    EXPECT_EQ(back, m);
}

TEST_P(StockLookups, MovementTotalsOfOneDirection)
{
    // The arguments after the date are entry quantity, exit quantity, price and amount.
    insertMovement(1, "A", d1, 0, 2, 5, 10);
    insertMovement(2, "A", d2, 0, 3, 10, 30);
    insertMovement(3, "A", d3, 6, 0, 1, 6); // an entry: left out of the exit sums
    insertMovement(4, "B", d3, 0, 9, 1, 9);
    Fixed qty, amount, average;
    int rows;
    // The exits of A are 2 + 3 = 5 with amounts 10 + 30 = 40, so the average is 40 / 5 = 8.
    GetStokHareketToplam(qty, amount, average, rows, "A", "CIKAN");
    EXPECT_EQ(qty, 50000);
    EXPECT_EQ(amount, 400000);
    EXPECT_EQ(average, 80000); // 40 / 5
    EXPECT_EQ(rows, 2);
    // The extra text is appended to the WHERE clause, so only the d1 exit of 2 is counted.
    GetStokHareketToplam(qty, amount, average, rows, "A", "CIKAN", " and TARIHI <= " + DateToSQL(d1));
    EXPECT_EQ(qty, 20000);
    EXPECT_EQ(rows, 1);
    // With no rows, all four outputs are zero, and the average does not divide by the zero
    // quantity.
    GetStokHareketToplam(qty, amount, average, rows, "YOK", "GIREN");
    EXPECT_EQ(qty, 0);
    EXPECT_EQ(amount, 0);
    EXPECT_EQ(average, 0);
    EXPECT_EQ(rows, 0);
}

TEST_P(StockLookups, EntriesThatCancelOutAverageToZero)
{
    insertMovement(1, "A", d1, 5, 0, 2, 10);
    // 5 + (-5) = 0: the average must come out as 0 rather than a division by a zero quantity.
    insertMovement(2, "A", d2, -5, 0, 2, -10);
    Fixed qty, amount, average;
    int rows = 0;
    GetStokHareketToplam(qty, amount, average, rows, "A", "GIREN");
    EXPECT_EQ(qty, 0);
    EXPECT_EQ(average, 0);
    EXPECT_EQ(rows, 2);
}

TEST_P(StockLookups, LastAndExtremeMovements)
{
    insertMovement(1, "A", d1, 4, 0, 2, 8);
    insertMovement(2, "A", d3, 1, 0, 3, 3);
    // Entries 2 and 3 share the latest date d3 and the price 3, so either one's quantity is
    // accepted below.
    insertMovement(3, "A", d3, 2, 0, 3, 6); // same latest entry date
    insertMovement(4, "A", d2, 0, 7, 5, 35);
    insertMovement(5, "A", d1, 0, 1, 5, 5);
    TStokSonHareketValue last;
    GetStokSonHareket("A", last);
    EXPECT_EQ(last.InDate, d3);
    EXPECT_EQ(last.InPrice, 30000);
    EXPECT_TRUE(last.InQuantity == 10000 || last.InQuantity == 20000);
    // The amount must belong to the same row as the quantity chosen: 1 gives 3, and 2 gives 6.
    EXPECT_EQ(last.InAmount, last.InQuantity * 3);
    // The latest exit is the d2 row, even though it was inserted before the d1 exit.
    EXPECT_EQ(last.OutDate, d2);
    EXPECT_EQ(last.OutQuantity, 70000);
    EXPECT_EQ(last.OutAmount, 350000);

    TStokSonHareketValue onlyIn;
    // A preset exit quantity shows that, with no exits, the exit fields are reset to zero and an
    // invalid date.
    onlyIn.OutQuantity = 99;
    insertMovement(6, "B", d1, 1, 0, 1, 1);
    GetStokSonHareket("B", onlyIn);
    EXPECT_EQ(onlyIn.InDate, d1);
    EXPECT_FALSE(onlyIn.OutDate.isValid());
    EXPECT_EQ(onlyIn.OutQuantity, 0);

    TStokEnuEnPValue e;
    GetStokEnuEnP("A", e);
    // The extremes are taken over the amount column: entry amounts 8, 3 and 6 give min 3 and max
    // 8; exit amounts 35 and 5 give min 5 and max 35.
    EXPECT_EQ(e.MinIn, 30000);
    EXPECT_EQ(e.MaxIn, 80000);
    EXPECT_EQ(e.MinOut, 50000);
    EXPECT_EQ(e.MaxOut, 350000);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(StockLookups, BarcodeFindsItsCard)
{
    insertCard(1, "A", "Elma");
    insertCard(2, "B", "Armut");
    // A barcode points at a card number; GetBar2StokNo answers with that card's stock code.
    insertBarcode(2, "8690000000012");
    insertBarcode(1, "8690000000029");
    EXPECT_EQ(GetBar2StokNo("8690000000012"), "B");
    EXPECT_EQ(GetBar2StokNo("8690000000029"), "A");
    EXPECT_EQ(GetBar2StokNo("0000"), "");
    EXPECT_EQ(errors.count(), 0);
}

// The lookups keep their statements prepared; another company or another
// connection must never be answered by a statement kept for the last one.
TEST_P(StockLookups, KeptStatementsFollowTheCompanyAndTheConnection)
{
    insertCard(1, "A", "Elma", 0, 3, 5);
    insertBarcode(1, "8690000000012");
    // In company 002, card 1 is B and card 2 is A, so a statement kept from company 001 would
    // answer with the wrong card for both the balance and the barcode.
    insertCard(1, "B", "Armut", 0, 9, 2, "002");
    insertCard(2, "A", "Elma", 0, 4, 6, "002");
    insertBarcode(1, "8690000000012", "002");
    const auto expect = [](const char *company, Fixed qty, Fixed critical, const char *barcodeOwner) {
        ProgramGlobals::ActiveCompanyCode = company;
        Fixed q = -1, c = -1;
        GetStokMiktar("A", q, c);
        EXPECT_EQ(q, qty) << company;
        EXPECT_EQ(c, critical) << company;
        EXPECT_EQ(GetBar2StokNo("8690000000012"), barcodeOwner) << company;
    };
    expect("001", 50000, 30000, "A");
    expect("002", 60000, 40000, "B");
    // Going back to 001 shows that the statements kept for 002 are not reused.
    expect("001", 50000, 30000, "A");

    // A connection opened anew on another database.
    appdb::close();
    QTemporaryDir other;
    QString why, error;
    const auto s = FreshDatabase(GetParam(), other.path() + u'/', &why);
    ASSERT_TRUE(s) << why.toStdString();
    ASSERT_TRUE(appdb::open(*s, &error)) << error.toStdString();
    ASSERT_TRUE(dbadmin::CreateDatabase(db()).ok);
    ASSERT_TRUE(dbadmin::AddCompany(db(), "001", "Bir").ok);
    insertCard(1, "A", "Elma", 0, 7, 8);
    // The new database has no barcode rows, so an empty owner means no statement from the closed
    // connection survived.
    expect("001", 80000, 70000, "");
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(StockLookups, TaggedLookupFailuresShowTheErrorWindow)
{
    // Every lookup below fails on the missing tables; each one reports once under its own tag
    // instead of throwing.
    ProgramGlobals::ActiveCompanyCode = "999"; // tables never created
    EXPECT_EQ(GetBar2StokNo("8690000000012"), "");
    TStokValueAllOf card;
    EXPECT_FALSE(GetStokFieldsAllOf("STOK_KODU", "A", 0, card));
    TStokHareketAllOf m;
    EXPECT_FALSE(GetStokHareketAllOf(1, m));
    TStokSonHareketValue last;
    GetStokSonHareket("A", last);
    TStokEnuEnPValue e;
    GetStokEnuEnP("A", e);
    ASSERT_EQ(errors.count(), 5);
    EXPECT_EQ(errors.shown()[0].tag, "GetBar2StokNo");
    // The barcode stands where a statement would.
    EXPECT_TRUE(errors.shown()[0].text.endsWith("\r\r\n8690000000012"));
    // The log line ends with two spaces and the barcode.
    EXPECT_TRUE(logLines()[0].endsWith("  8690000000012"));
    EXPECT_EQ(errors.shown()[1].tag, "GetStokFieldsAllOf");
    EXPECT_EQ(errors.shown()[2].tag, "GetStokHareketAllOf");
    EXPECT_EQ(errors.shown()[3].tag, "GetStokSonHareket");
    EXPECT_EQ(errors.shown()[4].tag, "GetStokEnuEnP");
}

// Searches fold both sides by the Turkish rules: the database's fold of a
// column is the program's fold of a typed text.
TEST_P(StockLookups, TurkishCaseFoldMatchesTheTypedTextsFold)
{
    insertCard(1, "K1", "istanbul ılık şeker");
    insertCard(2, "K2", "İSTANBUL ILIK ŞEKER");
    insertCard(3, "K3", "Istanbul");
    const QString folded = scalar("SELECT " + dialect().foldCase("CINSI") + " FROM anastokgirisi_001 WHERE OTOSN = 1")
                               .toString();
    EXPECT_EQ(folded, TurkishSearchFold("istanbul ılık şeker"));
    // Dotted i folds to İ and dotless ı folds to I, as the Turkish rules require, not as in
    // English.
    EXPECT_EQ(folded, "İSTANBUL ILIK ŞEKER");
    // Every Turkish letter, the circumflexed ones, and letters the fold
    // leaves alone, whatever the server's locale.
    const QString every = QString::fromUtf8("çiğ üzüm ölçüsü âşık îmâ ûfuk ÂÎÛ é ß ÇĞİÖŞÜ");
    insertCard(4, "K4", every);
    EXPECT_EQ(scalar("SELECT " + dialect().foldCase("CINSI") + " FROM anastokgirisi_001 WHERE OTOSN = 4").toString(),
              "ÇİĞ ÜZÜM ÖLÇÜSÜ ÂŞIK ÎMÂ ÛFUK ÂÎÛ é ß ÇĞİÖŞÜ");
    // Circumflexed letters fold to capitals; é and ß stay as they are, on both sides.
    EXPECT_EQ(TurkishSearchFold(every), "ÇİĞ ÜZÜM ÖLÇÜSÜ ÂŞIK ÎMÂ ÛFUK ÂÎÛ é ß ÇĞİÖŞÜ");
    const QString typed = TurkishSearchFold("istanbul");
    // The fold of "istanbul%" matches cards 1 and 2; "Istanbul" folds to ISTANBUL with a dotless
    // I, so card 3 does not match.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001 WHERE " + dialect().foldCase("CINSI") + " LIKE " +
                     QuotedStr(typed + "%"))
                  .toInt(),
              2);
}

INSTANTIATE_TEST_SUITE_P(Db, StockLookups, DB_BACKENDS);

} // namespace
