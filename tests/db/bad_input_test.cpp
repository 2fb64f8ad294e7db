// Text values with quotes, wildcards, comment and statement marks,
// backslashes and Turkish letters are stored and found again as the literal
// rules say, and change no statement.
#include "support/db_fixture.h"

#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "db/stock_lookups.h"

namespace {

const QStringList kBadValues{
    "O'Neil",       "''",          "\"çift\"",    "100%",        "a_b",          "x; DROP TABLE kblg",
    "-- yorum",     "a' OR '1'='1", "C:\\yol\\",   "\\'",         "şğüöçıİ ĞÜŞÖÇ", "?",
    "{fn now()}",   ":BARX",       "%_%",         "end\\",
};

class BadInput : public DbTest
{
};

TEST_P(BadInput, ValuesRoundTripThroughInsertCountLookupAndDelete)
{
    std::int32_t id = 0;
    for (const QString &typed : kBadValues) {
        SCOPED_TRACE(typed.toStdString());
        ++id;
        // Writing: StrToSQL turns an apostrophe into a blank.
        const QString stored = StrToSQL(typed, false);
        insertCard(id, typed, typed);
        insertBarcode(id, typed);
        ASSERT_EQ(scalar("SELECT STOK_KODU FROM anastokgirisi_001 WHERE OTOSN = " + IntToSQL(id)).toString(), stored);

        // Counting and looking up quote with doubled apostrophes.
        EXPECT_EQ(SQLFILTER(stored, "STOK_KODU", "anastokgirisi", 0), 1);
        EXPECT_EQ(SQLFILTER(stored, "CINSI", "anastokgirisi", 1), id - 1);
        EXPECT_EQ(SQLFILTER(typed, "STOK_KODU", "anastokgirisi", 0), typed.contains('\'') ? 0 : 1);
        EXPECT_EQ(GetFieldValueR("anastokgirisi", "STOK_KODU", stored, 0, "OTOSN"), Fixed(id) * kFixedScale);
        TStokValue v;
        GetStokValue("STOK_KODU", stored, v, 0);
        EXPECT_EQ(v.OTOSN, id);
        EXPECT_EQ(v.CINSI, stored);
        EXPECT_EQ(GetBar2StokNo(stored), stored);

        EXPECT_TRUE(DELETE_RECORD_("anastokgirisi_bar", id, "OTOSN", "DUDODENO", stored));
        EXPECT_EQ(GetBar2StokNo(stored), "");
    }
    // Every value was one card; no statement was changed by a value.
    EXPECT_EQ(SQLFILTER3("anastokgirisi", "1 = 1"), kBadValues.size());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kblg").toInt(), 2);
    for (std::int32_t i = 1; i <= id; ++i)
        EXPECT_TRUE(DELETE_RECORD_("anastokgirisi", i, "OTOSN"));
    EXPECT_EQ(SQLFILTER3("anastokgirisi", "1 = 1"), 0);
    EXPECT_EQ(errors.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Db, BadInput, DB_BACKENDS);

} // namespace
