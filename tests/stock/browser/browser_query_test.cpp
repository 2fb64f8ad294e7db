#include "support/db_fixture.h"

#include "stock/browser/browser_query.h"

#include "db/sql_dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const BrowserSearchColumn &column(const char *item)
{
    for (const BrowserSearchColumn &c : BrowserSearchColumns())
        if (qstrcmp(c.item, item) == 0)
            return c;
    return DefaultSearchColumn();
}

} // namespace

// The filter line as the query builder writes it, on SQLite's fold.
TEST(BrowserFilterLine, Texts)
{
    const auto sqlite = SqlDialect::create(SqlDialect::Kind::SQLite);
    const struct {
        const char *name;
        BrowserFilter filter;
        QString line;
    } cases[] = {
        {"nothing", {}, " "},
        {"the example: a unit and a joker search",
         {{"ADET"}, {}, {}, &column("SOR2"), "KAL", {}, true, false},
         "Where ((BIRIMI='ADET'))  and (TR_UPPER(CINSI) like 'KAL%')"},
        {"two units, one group, no text",
         {{"ADET", "KG"}, {}, {"X"}, &column("SOR2"), {}, {}, false, false},
         "Where ((BIRIMI='ADET') or (BIRIMI='KG')) and ((TR_UPPER(GRUBU) like '%X%')) "},
        {"a class alone", {{}, {"A"}, {}, nullptr, {}, {}, false, false}, "Where ((TR_UPPER(SINIFI) like '%A%')) "},
        {"text without joker", {{}, {}, {}, &column("SOR1"), "S01", {}, false, false},
         "Where (TR_UPPER(STOK_KODU) like 'S01')"},
        {"inside with joker", {{}, {}, {}, &column("SOR5"), "kırmızı", {}, true, true},
         "Where (TR_UPPER(ACIKLAMA1) like '%KIRMIZI%')"},
        {"inside without joker adds nothing", {{}, {}, {}, &column("SOR11"), "R1", {}, false, true},
         "Where (TR_UPPER(RAFNO) like 'R1')"},
        {"apostrophes doubled", {{"O'NE"}, {}, {}, &column("SOR2"), "D'AL", {}, true, false},
         "Where ((BIRIMI='O''NE'))  and (TR_UPPER(CINSI) like 'D''AL%')"},
        {"a known barcode", {{}, {}, {}, &column("SOR8"), "8690001", "S7", true, true}, "Where (STOK_KODU = 'S7')"},
        {"an unknown barcode lists what the filter gives",
         {{"ADET"}, {}, {}, &column("SOR8"), "999", {}, true, false},
         "Where ((BIRIMI='ADET')) "},
        {"an unknown barcode alone lists all", {{}, {}, {}, &column("SOR8"), "999", {}, false, false}, " "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BrowserFilterLine(c.filter, *sqlite).shown, c.line) << c.name;

    // PostgreSQL's fold, and its LIKE told that a backslash is a character.
    const auto pg = SqlDialect::create(SqlDialect::Kind::PostgreSQL);
    EXPECT_EQ(BrowserFilterLine({{}, {}, {}, &column("SOR2"), "a\\b", {}, false, false}, *pg).shown,
              "Where (" + pg->foldCase("CINSI") + " like 'A\\B' ESCAPE '')");
}

TEST(BrowserFilterLine, OrderAndDropDownTexts)
{
    EXPECT_EQ(BrowserOrderLine("CINSI", false), "Order By CINSI ASC;");
    EXPECT_EQ(BrowserOrderLine("FIYAT1", true), "Order By FIYAT1 DESC;");
    EXPECT_EQ(kNaturalOrderLine, "Order By OTOSN");
    EXPECT_EQ(DistinctValuesStatement(column("SOR2"), "001"), "SELECT distinct (CINSI) AS LISTELE FROM anastokgirisi_001");
    int listable = 0;
    for (const BrowserSearchColumn &c : BrowserSearchColumns())
        listable += c.listable;
    EXPECT_EQ(listable, 4);
}

// The same search finds the same cards on both databases: Turkish case,
// a backslash, a class that is part of another.
class BrowserSearch : public DbTest
{
protected:
    QStringList codes(const BrowserFilter &f)
    {
        QSqlQuery q(db().db());
        const BoundStatement where = BrowserFilterLine(f, dialect());
        const QString sql = "SELECT STOK_KODU FROM anastokgirisi_001 " + where.text + " ORDER BY STOK_KODU";
        q.prepare(sql);
        for (int i = 0; i < where.values.size(); ++i)
            q.bindValue(i, where.values[i]);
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
                 {"K5", "Cxyol", "ADET", ""}};
    int id = 1;
    for (const auto &k : cards) {
        c.OTOSN = id++;
        c.STOK_KODU = k.code;
        c.CINSI = k.name;
        c.BIRIMI = k.unit;
        c.SINIFI = k.classes;
        insertCard(c);
    }
    const BrowserSearchColumn *name = &column("SOR2");
    EXPECT_EQ(codes({{}, {}, {}, name, "kal", {}, true, false}), QStringList({"K2"}));
    EXPECT_EQ(codes({{}, {}, {}, name, "kal", {}, true, true}), QStringList({"K1", "K2"}));
    EXPECT_EQ(codes({{}, {}, {}, name, "ISLAK", {}, true, false}), QStringList({"K3"}));
    EXPECT_EQ(codes({{}, {}, {}, name, "C:\\y", {}, true, false}), QStringList({"K4"}));
    EXPECT_EQ(codes({{}, {"A"}, {}, name, {}, {}, false, false}), QStringList({"K1", "K2"}));
    EXPECT_EQ(codes({{"ADET"}, {"A", "B"}, {}, name, {}, {}, false, false}), QStringList({"K1", "K3"}));
    EXPECT_EQ(codes({{"adet"}, {}, {}, name, {}, {}, false, false}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Db, BrowserSearch, DB_BACKENDS);
