// The shared SQL routines on both databases: results, the failure path and
// the refusal of names that would change a statement.
#include "support/db_fixture.h"


#include "db/program_globals.h"
#include "db/sql_routines.h"


namespace {

// The suite runs once per backend listed in DB_BACKENDS; DbTest supplies the helpers used here
// (insertCard, insertBarcode, exec, scalar, logLines, db) and the errors recorder.
class SqlRoutines : public DbTest
{
};

TEST_P(SqlRoutines, CountsInTheCompanyTheSuffixNames)
{
    // Card A goes into the active company, whose tables end in _001; cards B and C go into company
    // 002.
    insertCard(1, "A", "Bir");
    insertCard(2, "B", "İki", 0, 0, 0, "002");
    insertCard(3, "C", "Üç", 0, 0, 0, "002");
    // With the 002 suffix, B matches once; without it the active company's table has no B.
    // Operator 1 (!=) on A counts B and C in 002, and operator 2 with "%" counts both 002 cards.
    EXPECT_EQ(SQLFILTER("B", "STOK_KODU", "anastokgirisi", 0, "002"), 1);
    EXPECT_EQ(SQLFILTER("B", "STOK_KODU", "anastokgirisi", 0), 0);
    EXPECT_EQ(SQLFILTER("A", "STOK_KODU", "anastokgirisi", 1, "002"), 2);
    EXPECT_EQ(SQLFILTER("%", "STOK_KODU", "anastokgirisi", 2, "002"), 2);
    EXPECT_EQ(SQLFILTER(2, "OTOSN", "anastokgirisi", 0, "002"), 1);
    EXPECT_EQ(SQLFILTER3("anastokgirisi", "OTOSN > 0", "002"), 2);
    EXPECT_EQ(SQLFILTER3("anastokgirisi", "OTOSN > 0"), 1);
    // With the flag true the company suffix is appended to the table name; with it false the
    // shared kblg table is counted, which the fixture fills with two rows.
    EXPECT_EQ(RCRD_CNT("anastokgirisi", "WHERE STOK_KODU = 'A'", true), 1);
    EXPECT_EQ(RCRD_CNT("kblg", "", false), 2);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(SqlRoutines, FailureLogsShowsTheErrorWindowOnceAndGivesTheDefault)
{
    // The company suffix is added to the table name before the statement runs, so the failed
    // statement names yoktablo_001. The error text ends with CR CR LF and then the statement; the
    // log line starts with the tag and "&gt;" and ends with two spaces and the statement.
    EXPECT_EQ(SQLFILTER("A", "STOK_KODU", "yoktablo", 0), -1);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "SQLFILTER");
    const QString statement = "SELECT COUNT(*) AS RECC FROM yoktablo_001 WHERE STOK_KODU = 'A'";
    EXPECT_TRUE(errors.shown()[0].text.endsWith("\r\r\n" + statement)) << errors.shown()[0].text.toStdString();
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("SQLFILTER>")) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith("  " + statement)) << log[0].toStdString();

    errors.clear();
    // Each routine fails once and shows its own tag, in call order. On failure the integer form of
    // SQLFILTER gives 0, unlike the -1 that the text form gives; the writers give false. The
    // one-key and two-key deletes are told apart by the (1) and (2) in their tags.
    EXPECT_EQ(SQLFILTER(1, "OTOSN", "yoktablo", 0), 0);
    EXPECT_EQ(SQLFILTER3("yoktablo", "1 = 1"), 0);
    EXPECT_EQ(GetFieldValueR("yoktablo", "STOK_KODU", "A", 0, "KRITIK"), 0);
    EXPECT_EQ(RCRD_CNT("yoktablo", "", true), 0);
    EXPECT_FALSE(InsertSQL({IntValue(1)}, "yoktablo"));
    EXPECT_FALSE(Update_SQL_({{"A", IntValue(1)}}, "yoktablo", "OTOSN", 1));
    EXPECT_FALSE(Update_SimpleSQL("UPDATE yoktablo_001 SET A = 1"));
    EXPECT_FALSE(DELETE_RECORD_("yoktablo", 1, "OTOSN"));
    EXPECT_FALSE(DELETE_RECORD_("yoktablo", 1, "OTOSN", "DUDODENO", "x"));
    QStringList tags;
    for (const auto &s : errors.shown())
        tags << s.tag;
    EXPECT_EQ(tags, QStringList({"SQLFILTER", "SQLFILTER3", "GetFieldValueR", "RCRD_CNT", "InsertSQL", "Update_SQL_",
                                 "Update_SimpleSQL", "DELETE_RECORD_(1)", "DELETE_RECORD_(2)"}));
}

TEST_P(SqlRoutines, CompanyWhoseTablesWereNeverCreatedFailsThroughTheCommonPath)
{
    // Company 999 has no tables, so both calls fail through the usual error window, and the
    // counter's error ends with the counter name.
    ProgramGlobals::ActiveCompanyCode = "999";
    EXPECT_EQ(SQLFILTER3("anastokgirisi", "1 = 1"), 0);
    EXPECT_EQ(GetRecID("stokhareketi"), 0);
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.shown()[1].tag, "GetRecID");
    // The counter shows its table name in place of a statement.
    EXPECT_TRUE(errors.shown()[1].text.endsWith("\r\r\nstokhareketi"));
}

// A suffix or company code that is not a plain code never reaches SQL.
TEST_P(SqlRoutines, BadCompanyCodeIsRefusedBeforeAnyStatement)
{
    // The spaces, semicolon and equals sign make this an invalid company code, so each call below
    // shows an error beginning "Geçersiz" and runs no statement.
    const QString evil = "001 WHERE 1=1; DROP TABLE kblg; --";
    EXPECT_EQ(SQLFILTER3("anastokgirisi", "1 = 1", evil), 0);
    EXPECT_EQ(SQLFILTER("A", "STOK_KODU", "anastokgirisi", 0, evil), -1);
    EXPECT_EQ(SQLFILTER(1, "OTOSN", "anastokgirisi", 0, evil), 0);
    EXPECT_FALSE(InsertSQL({IntValue(1)}, "birimtanimlari", {}, evil));
    EXPECT_FALSE(Update_SQL_({{"A", IntValue(1)}}, "anastokgirisi", "OTOSN", 1, evil));
    EXPECT_FALSE(DELETE_RECORD_("anastokgirisi", 1, "OTOSN", evil));
    EXPECT_EQ(GetRecID("stokhareketi", evil), 0);
    // Here the company code is valid, but the table name is not a plain identifier.
    EXPECT_FALSE(InsertSQL({IntValue(1)}, "kblg; DROP TABLE kblg", {}, "001"));
    // An apostrophe in the active company code is refused by every routine that falls back to that
    // code.
    ProgramGlobals::ActiveCompanyCode = "001'";
    EXPECT_EQ(GetFieldValueR("anastokgirisi", "STOK_KODU", "A", 0, "KRITIK"), 0);
    EXPECT_EQ(GetRecordIDValue("stokhareketi"), 0);
    EXPECT_FALSE(DELETE_RECORD_("anastokgirisi", 1, "OTOSN", "STOK_KODU", "A"));
    EXPECT_EQ(RCRD_CNT("Notlar", "", true), 0);
    // Eight refusals above and four below make twelve; kblg still holds its two seeded rows, so
    // nothing ran.
    EXPECT_EQ(errors.count(), 12);
    for (const auto &s : errors.shown())
        EXPECT_TRUE(s.text.startsWith("Geçersiz")) << s.tag.toStdString() << ": " << s.text.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kblg").toInt(), 2);
}

TEST_P(SqlRoutines, InsertUpdateAndDeleteByKey)
{
    insertCard(1, "A", "Bir");
    insertCard(2, "B", "İki");
    EXPECT_TRUE(Update_SQL_({{"CINSI", TextValue("Yeni ad")}, {"FIYAT1", CurrValue(toFixed(12.5))}}, "anastokgirisi",
                            "OTOSN", 2));
    EXPECT_EQ(scalar("SELECT CINSI FROM anastokgirisi_001 WHERE OTOSN = 2").toString(), "Yeni ad");
    // A key of 2 is not zero, so the empty text key is ignored; the stored 12.5 comes back as
    // 125000 ten-thousandths.
    EXPECT_EQ(GetFieldValueR("anastokgirisi", "OTOSN", "", 2, "FIYAT1"), 125000);

    EXPECT_TRUE(InsertSQL({IntValue(7), IntValue(2), CurrValue(toFixed(1.5))}, "recete2stok",
                          " (recete_id,stok_id,miktar) "));
    EXPECT_EQ(scalar("SELECT miktar FROM recete2stok_001 WHERE recete_id = 7").toDouble(), 1.5);

    insertBarcode(1, "111");
    insertBarcode(1, "222");
    // The two-key delete removes only barcode 111, so one barcode row is left for card 1.
    EXPECT_TRUE(DELETE_RECORD_("anastokgirisi_bar", 1, "OTOSN", "DUDODENO", "111"));
    EXPECT_EQ(SQLFILTER(1, "OTOSN", "anastokgirisi_bar", 0), 1);
    EXPECT_TRUE(DELETE_RECORD_("anastokgirisi", 1, "OTOSN"));
    // Deleting nothing is success.
    EXPECT_TRUE(DELETE_RECORD_("anastokgirisi", 1, "OTOSN"));
    // A key pair that matches no row still counts as success.
    EXPECT_TRUE(DELETE_RECORD_("anastokgirisi_bar", 9, "OTOSN", "DUDODENO", "x"));
    EXPECT_EQ(SQLFILTER3("anastokgirisi", "1 = 1"), 1);
    EXPECT_EQ(errors.count(), 0);
}

// Callers that must tell "nothing matched" from success get the count.
TEST_P(SqlRoutines, StatementsGiveTheRowsTheyChanged)
{
    insertCard(1, "A", "Bir");
    insertBarcode(1, "111");
    insertBarcode(1, "222");
    // rows starts at 99, so each check below proves the routine wrote the count: 1 or 0 when it
    // succeeds, -1 when it fails.
    int rows = 99;
    EXPECT_TRUE(Update_SQL_({{"CINSI", TextValue("X")}}, "anastokgirisi", "OTOSN", 1, {}, &rows));
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(Update_SQL_({{"CINSI", TextValue("X")}}, "anastokgirisi", "OTOSN", 5, {}, &rows));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(InsertSQL({IntValue(7), IntValue(2), CurrValue(toFixed(1.5))}, "recete2stok",
                          " (recete_id,stok_id,miktar) ", {}, &rows));
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(DELETE_RECORD_("anastokgirisi_bar", 1, "OTOSN", "DUDODENO", "111", &rows));
    EXPECT_EQ(rows, 1);
    // The empty fourth argument is the company code, so this is the one-key delete in the active
    // company; it removes the remaining barcode 222, and a second run removes nothing.
    EXPECT_TRUE(DELETE_RECORD_("anastokgirisi_bar", 1, "OTOSN", {}, &rows));
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(DELETE_RECORD_("anastokgirisi_bar", 1, "OTOSN", {}, &rows));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_FALSE(DELETE_RECORD_("yoktablo", 1, "OTOSN", {}, &rows));
    EXPECT_EQ(rows, -1);
}

TEST_P(SqlRoutines, FieldValueIsFixedPointRoundedHalfToEven)
{
    insertCard(1, "A", "Bir");
    insertCard(2, "B", "İki");
    // 12.5 and 13.5 ten-thousandths: ties go to the even neighbour.
    exec("UPDATE anastokgirisi_001 SET FIYAT1 = 0.00125 WHERE OTOSN = 1");
    exec("UPDATE anastokgirisi_001 SET FIYAT1 = 0.00135 WHERE OTOSN = 2");
    EXPECT_EQ(GetFieldValueR("anastokgirisi", "OTOSN", "", 1, "FIYAT1"), 12);
    EXPECT_EQ(GetFieldValueR("anastokgirisi", "OTOSN", "", 2, "FIYAT1"), 14);
    EXPECT_EQ(GetFieldValueR("anastokgirisi", "STOK_KODU", "yok", 0, "FIYAT1"), 0);
}

TEST_P(SqlRoutines, RecordCounterIssuesTheNextIdsAndSharesOneCounterPerName)
{
    // GetRecordIDValue reads the counter without moving it; GetRecID advances it by one and
    // returns the new value.
    const std::int32_t n = GetRecordIDValue("anastokgirisi");
    EXPECT_EQ(GetRecID("anastokgirisi"), n + 1);
    EXPECT_EQ(GetRecID("anastokgirisi"), n + 2);
    EXPECT_EQ(GetRecordIDValue("anastokgirisi"), n + 2);
    // Counter names are lower-cased, so "Notlar" and "notlar" share a single counter.
    EXPECT_EQ(GetRecID("Notlar"), 1);
    EXPECT_EQ(GetRecID("notlar"), 2);
    // Another company's counter moves; the active company's stays.
    EXPECT_EQ(GetRecID("stokhareketi", "002"), 1);
    EXPECT_EQ(GetRecID("stokhareketi", "002"), 2);
    EXPECT_EQ(GetRecordIDValue("stokhareketi"), 0);
    // A name without a counter row gets one.
    EXPECT_EQ(GetRecID("receteler"), 1);
    EXPECT_EQ(GetRecID("receteler"), 2);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(SqlRoutines, RecordCounterIs32BitAndFailsAtItsEnd)
{
    // 32768 shows the counter is not limited to 16 bits; from 2147483647 the next id would not fit
    // in 32 bits, so 0 is returned, one error is shown and the stored value is left unchanged.
    exec("UPDATE RefTbl_001 SET LRID = 32767 WHERE FNM = 'stokhareketi'");
    EXPECT_EQ(GetRecID("stokhareketi"), 32768);
    exec("UPDATE RefTbl_001 SET LRID = 2147483647 WHERE FNM = 'stokhareketi'");
    EXPECT_EQ(GetRecID("stokhareketi"), 0);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "GetRecID");
    // Nothing was issued: the counter stays where it was.
    EXPECT_EQ(scalar("SELECT LRID FROM RefTbl_001 WHERE FNM = 'stokhareketi'").toLongLong(), 2147483647);
}

TEST_P(SqlRoutines, RecordCounterInsideACallersTransaction)
{
    {
        // GetRecID runs inside the caller's open transaction on the same connection, and its
        // increments are committed with the caller's work.
        DbTransaction outer(db());
        ASSERT_TRUE(outer.ok()) << outer.error().toStdString();
        EXPECT_EQ(GetRecID("stokhareketi"), 1);
        EXPECT_EQ(GetRecID("stokhareketi"), 2);
        ASSERT_TRUE(outer.commit());
    }
    {
        DbTransaction outer(db());
        // The transaction object is destroyed without a commit, so this increment is rolled back
        // and 3 is issued again below.
        EXPECT_EQ(GetRecID("stokhareketi"), 3);
        // Rolled back with the caller's work.
    }
    EXPECT_EQ(GetRecID("stokhareketi"), 3);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(SqlRoutines, LastRecordInfoReadsTheRowOfTheCounter)
{
    // The ids come from the counter, so after two calls the counter points at card B's row.
    insertCard(GetRecID("anastokgirisi"), "A", "Bir");
    insertCard(GetRecID("anastokgirisi"), "B", "İki");
    QString kod = "önce", ad = "önce";
    // The counter's current value picks the row through the key column, and the two named columns
    // are copied out.
    GetLastRecordInf("anastokgirisi", "STOK_KODU", "CINSI", "OTOSN", kod, ad);
    EXPECT_EQ(kod, "B");
    EXPECT_EQ(ad, "İki");
    kod = ad = "önce";
    // With an unknown column the outputs keep their earlier values and one error is shown.
    GetLastRecordInf("anastokgirisi", "STOK_KODU", "YOKSUTUN", "OTOSN", kod, ad);
    EXPECT_EQ(kod, "önce");
    EXPECT_EQ(errors.count(), 1);
}

TEST_P(SqlRoutines, ListReadersGiveColumnOrderAndThrowOnFailure)
{
    insertCard(1, "B", "İki");
    insertCard(2, "A", "Bir");
    // Rows come back sorted by the first column, whatever order they were inserted in; with a
    // second column each item is written as code[name].
    EXPECT_EQ(ListItemsFromTable("anastokgirisi", "STOK_KODU", "CINSI"), QStringList({"A[Bir]", "B[İki]"}));
    EXPECT_EQ(ListItemsFromTable("anastokgirisi", "CINSI"), QStringList({"Bir", "İki"}));

    exec("INSERT INTO evrakno_gc (valx, giris) VALUES ('G1', 1)");
    exec("INSERT INTO evrakno_gc (valx, giris) VALUES ('C1', 0)");
    exec("INSERT INTO smk_gc (valx, giris) VALUES ('S1', 1)");
    // Kind 1 reads evrakno_gc and kind 2 reads smk_gc, keeping rows whose giris matches the flag;
    // any other kind yields an empty list.
    EXPECT_EQ(GCListItems(true, 1), QStringList({"G1"}));
    EXPECT_EQ(GCListItems(false, 1), QStringList({"C1"}));
    EXPECT_EQ(GCListItems(true, 2), QStringList({"S1"}));
    EXPECT_TRUE(GCListItems(true, 5).isEmpty());

    // List readers throw DbError instead of showing the error window, so the error count stays at
    // 0.
    EXPECT_THROW(ListItemsFromTable("yoktablo", "A"), DbError);
    EXPECT_EQ(errors.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Db, SqlRoutines, DB_BACKENDS);

} // namespace
