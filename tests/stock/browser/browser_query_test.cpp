/*
 * Tests the stock browser's SQL builders: the filter line with its bound values, the order line,
 * and the drop-down statement. The first suite checks BrowserFilterLine's text and values on
 * SQLite's dialect, plus one PostgreSQL case. BrowserSearch runs the same filters against real
 * card tables on each backend and compares the stock codes found. column() supplies search column
 * definitions by item name to all suites.
 */
#include "support/db_fixture.h"

#include "stock/browser/browser_query.h"

#include "db/sql_dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Returns the first column whose item matches by qstrcmp; an unknown name yields
// DefaultSearchColumn instead of an error.
const BrowserSearchColumn &column(const char *item)
{
    for (const BrowserSearchColumn &c : BrowserSearchColumns())
        if (qstrcmp(c.item, item) == 0)
            return c;
    return DefaultSearchColumn();
}

} // namespace

// The filter line as the query builder writes it, on SQLite's fold: the
// Part's shape, every typed or ticked value bound.
TEST(BrowserFilterLine, Texts)
{
    const auto sqlite = SqlDialect::create(SqlDialect::Kind::SQLite);
    // Each case holds a name for failure messages, the filter, the expected line with its spacing,
    // and the values expected in BF0, BF1, ... order.
    const struct {
        const char *name;
        BrowserFilter filter;
        QString line;
        QStringList values;
    } cases[] = {
        {"nothing", {}, " ", {}},
        {"the example: a unit and a joker search",
         {{"ADET"}, {}, {}, &column("SOR2"), "KAL", {}, true, false},
         "Where ((BIRIMI=:BF0))  and (TR_UPPER(CINSI) like :BF1)",
         {"ADET", "KAL%"}},
        {"two units, one group, no text",
         {{"ADET", "KG"}, {}, {"X"}, &column("SOR2"), {}, {}, false, false},
         "Where ((BIRIMI=:BF0) or (BIRIMI=:BF1)) and ((TR_UPPER(GRUBU) like :BF2)) ",
         {"ADET", "KG", "%X%"}},
        {"a class alone", {{}, {"A"}, {}, nullptr, {}, {}, false, false}, "Where ((TR_UPPER(SINIFI) like :BF0)) ",
         {"%A%"}},
        {"text without joker", {{}, {}, {}, &column("SOR1"), "S01", {}, false, false},
         "Where (TR_UPPER(STOK_KODU) like :BF0)", {"S01"}},
        {"inside with joker", {{}, {}, {}, &column("SOR5"), "kırmızı", {}, true, true},
         "Where (TR_UPPER(ACIKLAMA1) like :BF0)", {"%KIRMIZI%"}},
        {"circumflexed letters fold as the column does", {{}, {}, {}, &column("SOR2"), "kâğıt", {}, true, false},
         "Where (TR_UPPER(CINSI) like :BF0)", {"KÂĞIT%"}},
        {"inside without joker adds nothing", {{}, {}, {}, &column("SOR11"), "R1", {}, false, true},
         "Where (TR_UPPER(RAFNO) like :BF0)", {"R1"}},
        {"apostrophes stay in the values", {{"O'NE"}, {}, {}, &column("SOR2"), "D'AL", {}, true, false},
         "Where ((BIRIMI=:BF0))  and (TR_UPPER(CINSI) like :BF1)", {"O'NE", "D'AL%"}},
        {"a known barcode", {{}, {}, {}, &column("SOR8"), "8690001", "S7", true, true}, "Where (STOK_KODU = :BF0)",
         {"S7"}},
        {"an unknown barcode lists what the filter gives",
         {{"ADET"}, {}, {}, &column("SOR8"), "999", {}, true, false},
         "Where ((BIRIMI=:BF0)) ",
         {"ADET"}},
        {"an unknown barcode alone lists all", {{}, {}, {}, &column("SOR8"), "999", {}, false, false}, " ", {}},
    };
    for (const auto &c : cases) {
        const BrowserFilterSql sql = BrowserFilterLine(c.filter, *sqlite);
        EXPECT_EQ(sql.line, c.line) << c.name;
        QStringList values;
        // Values are read by the keys BF0 up to the parameter count, so the check also needs the
        // names to run from zero without gaps: two units and a group give BF0..BF2 as "ADET",
        // "KG", "%X%".
        for (int i = 0; i < sql.params.size(); ++i)
            values << sql.params.value(QString("BF%1").arg(i)).toString();
        EXPECT_EQ(values, c.values) << c.name;
    }

    // PostgreSQL's fold, and its LIKE told that a backslash is a character.
    const auto pg = SqlDialect::create(SqlDialect::Kind::PostgreSQL);
    // The fold comes from the dialect itself, so this pins only the LIKE shape and its empty
    // ESCAPE clause, not PostgreSQL's fold function.
    EXPECT_EQ(BrowserFilterLine({{}, {}, {}, &column("SOR2"), "a\\b", {}, false, false}, *pg).line,
              "Where (" + pg->foldCase("CINSI") + " like :BF0 ESCAPE '')");
}

TEST(BrowserFilterLine, OrderAndDropDownTexts)
{
    EXPECT_EQ(BrowserOrderLine("CINSI", false), "Order By CINSI ASC;");
    EXPECT_EQ(BrowserOrderLine("FIYAT1", true), "Order By FIYAT1 DESC;");
    EXPECT_EQ(kNaturalOrderLine, "Order By OTOSN");
    // Column SOR2 reads CINSI; the company code "001" becomes the table suffix.
    EXPECT_EQ(DistinctValuesStatement(column("SOR2"), "001"), "SELECT distinct (CINSI) AS LISTELE FROM anastokgirisi_001");
    int listable = 0;
    for (const BrowserSearchColumn &c : BrowserSearchColumns())
        listable += c.listable;
    // Adding or removing a listable column changes this count.
    EXPECT_EQ(listable, 4);
}

// The same search finds the same cards on both databases: Turkish case,
// a backslash, a class that is part of another.
class BrowserSearch : public DbTest
{
protected:
    // Runs the built filter on company 001's card table and returns the codes in code order; a
    // failed prepare or exec is reported with its SQL, and the empty list is still returned.
    QStringList codes(const BrowserFilter &f)
    {
        QSqlQuery q(db().db());
        const BrowserFilterSql filter = BrowserFilterLine(f, dialect());
        const QString sql = "SELECT STOK_KODU FROM anastokgirisi_001 " + filter.line + " ORDER BY STOK_KODU";
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        // Parameter keys carry no colon, so one is added to match the placeholders.
        for (auto it = filter.params.cbegin(); it != filter.params.cend(); ++it)
            q.bindValue(":" + it.key(), it.value());
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_P(BrowserSearch, FindsTheSameCardsOnBothDatabases)
{
    TStokValueAllOf c;
    const struct {
        const char *code, *name, *unit, *classes;
    } cards[] = {{"K1", "SİYAH KALEM", "ADET", "A"},   {"K2", "kalem kutusu", "KG", "AB"},
                 {"K3", "ıslak mendil", "ADET", "B"}, {"K4", "C:\\yol", "ADET", ""},
                 {"K5", "Cxyol", "ADET", ""},         {"K6", "D'ALEMDAR", "ADET", ""}};
    int id = 1;
    // OTOSN numbers the cards 1 to 6 in the order listed.
    for (const auto &k : cards) {
        c.OTOSN = id++;
        c.STOK_KODU = k.code;
        c.CINSI = k.name;
        c.BIRIMI = k.unit;
        c.SINIFI = k.classes;
        insertCard(c);
    }
    // Stored as typed, apostrophe and all.
    exec("UPDATE anastokgirisi_001 SET CINSI = 'D''ALEMDAR' WHERE STOK_KODU = 'K6'");
    const BrowserSearchColumn *name = &column("SOR2");
    // "kal" with only the joker matches names that start with it: K2, not "SİYAH KALEM"; with
    // inside on, K1 joins.
    EXPECT_EQ(codes({{}, {}, {}, name, "kal", {}, true, false}), QStringList({"K2"}));
    EXPECT_EQ(codes({{}, {}, {}, name, "kal", {}, true, true}), QStringList({"K1", "K2"}));
    // "ISLAK" finds "ıslak" only if both sides fold dotless ı the Turkish way.
    EXPECT_EQ(codes({{}, {}, {}, name, "ISLAK", {}, true, false}), QStringList({"K3"}));
    // "C:\y" must not match "Cxyol", so the backslash is compared as a character.
    EXPECT_EQ(codes({{}, {}, {}, name, "C:\\y", {}, true, false}), QStringList({"K4"}));
    // Class search is a contains match: "A" also finds K2's "AB".
    EXPECT_EQ(codes({{}, {"A"}, {}, name, {}, {}, false, false}), QStringList({"K1", "K2"}));
    // Classes are OR'd and the unit is AND'ed: K2 is dropped by its unit KG.
    EXPECT_EQ(codes({{"ADET"}, {"A", "B"}, {}, name, {}, {}, false, false}), QStringList({"K1", "K3"}));
    // Units are compared exactly, without folding, so "adet" finds nothing.
    EXPECT_EQ(codes({{"adet"}, {}, {}, name, {}, {}, false, false}), QStringList());
    EXPECT_EQ(codes({{}, {}, {}, name, "d'al", {}, true, false}), QStringList({"K6"}));
}

// Runs the suite once for each backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, BrowserSearch, DB_BACKENDS);
