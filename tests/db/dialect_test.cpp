// What differs between the databases, behind one dialect.
#include "support/db_fixture.h"

#include "db/db_schema.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "platform/turkish_text.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

class Dialect : public DbTest
{
};

TEST_P(Dialect, SchemaUpgradePiecesFindWidenAndAddColumns)
{
    QSqlDatabase d = db().db();
    EXPECT_TRUE(dialect().tableExists(d, "AnaStokgirisi_001"));
    EXPECT_FALSE(dialect().tableExists(d, "anastokgirisi_999"));
    EXPECT_EQ(dialect().textColumnLength(d, "anastokgirisi_001", "sinifi"), 120);
    EXPECT_EQ(dialect().textColumnLength(d, "anastokgirisi_001", "FIYAT1"), 0);
    EXPECT_EQ(dialect().textColumnLength(d, "anastokgirisi_001", "YOK"), -1);

    exec("CREATE TABLE eski_001 (SINIFI VARCHAR(30))");
    const QString widen = dialect().widenTextColumn("eski_001", "SINIFI", 120);
    if (!widen.isEmpty())
        exec(widen);
    exec("INSERT INTO eski_001 (SINIFI) VALUES ('" + QString(100, 'x') + "')");
    exec(dialect().addColumn("eski_001", "MREC", ColumnType::Bool));
    exec(dialect().addColumn("eski_001", "KBLG_KOD", ColumnType::Text, 10));
    EXPECT_EQ(dialect().textColumnLength(d, "eski_001", "KBLG_KOD"), 10);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM eski_001 WHERE MREC IS NULL").toInt(), 1);
}

TEST_P(Dialect, MoneyIsFloatingPointAndBooleansAreZeroOrOne)
{
    insertCard(1, "A", "Elma", 5);
    EXPECT_EQ(scalar("SELECT FIYAT1 / 2 FROM anastokgirisi_001").toDouble(), 2.5);
    insertMovement(1, "A", QDate(2026, 12, 13), 1, 0, 0, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE MREC = 0 AND NORMAL_DEGIL = " + QString("0")).toInt(),
              1);
    // Date ranges compare dates: the end day is included.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE TARIHI >= '2026-12-01' AND TARIHI <= '2026-12-13'")
                  .toInt(),
              1);
    EXPECT_EQ(scalar("SELECT TARIHI FROM stokhareketi_001").toDate(), QDate(2026, 12, 13));
}

TEST_P(Dialect, ColumnsAreFoundWhateverCaseTheDatabaseGivesNames)
{
    insertCard(1, "A", "Elma");
    QSqlQuery q(db().db());
    ASSERT_TRUE(q.exec("SELECT STOK_KODU, CINSI AS Ad FROM anastokgirisi_001"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(sqlrun::field(q, "stok_kodu").toString(), "A");
    EXPECT_EQ(sqlrun::field(q, "STOK_KODU").toString(), "A");
    EXPECT_EQ(sqlrun::field(q, "AD").toString(), "Elma");
    EXPECT_FALSE(sqlrun::field(q, "YOK").isValid());
}

TEST_P(Dialect, AFailedInnerStepLeavesTheOuterTransactionUsable)
{
    DbTransaction outer(db());
    ASSERT_TRUE(outer.ok());
    insertCard(1, "A", "Elma");
    exec("UPDATE RefTbl_001 SET LRID = 2147483647 WHERE FNM = 'notlar'");
    EXPECT_EQ(GetRecID("notlar"), 0); // fails inside its savepoint
    insertCard(2, "B", "Armut");
    ASSERT_TRUE(outer.commit()) << outer.error().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 2);
    EXPECT_EQ(errors.count(), 1);
}

// The same when the savepoint is the first statement of the transaction and
// the statement it guards is prepared: the work after it is committed.
TEST_P(Dialect, ASavepointThatOpensTheTransactionProtectsIt)
{
    DbTransaction outer(db());
    ASSERT_TRUE(outer.ok());
    {
        DbTransaction inner(db());
        ASSERT_TRUE(inner.ok()) << inner.error().toStdString();
        QSqlQuery q(db().db());
        EXPECT_FALSE(q.prepare("CREATE INDEX ix_yok ON yok_tablo (x)") && q.exec());
    } // rolled back
    insertCard(1, "A", "Elma");
    ASSERT_TRUE(outer.commit()) << outer.error().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 1);
}

TEST_P(Dialect, BothDatabasesReadABackslashAndAnEmptyDateAlike)
{
    insertCard(1, "A\\", "ters bölü");
    insertCard(2, "A\\B", "ortada");
    insertCard(3, "AB", "yok");
    // Like: a backslash is plain text, % and _ are the only wildcards.
    EXPECT_EQ(SQLFILTER("A\\", "STOK_KODU", "anastokgirisi", 2), 1);
    EXPECT_EQ(SQLFILTER("A\\%", "STOK_KODU", "anastokgirisi", 2), 2);
    EXPECT_EQ(SQLFILTER("A\\_", "STOK_KODU", "anastokgirisi", 2), 1);
    EXPECT_EQ(SQLFILTER("A_", "STOK_KODU", "anastokgirisi", 2), 2);
    EXPECT_EQ(SQLFILTER("A\\", "STOK_KODU", "anastokgirisi", 0), 1);
    // An empty date is NULL, which a DATE column of either database takes.
    exec("UPDATE anastokgirisi_001 SET KAYIT_TARIHI = " + DateToSQL(QDate()) + " WHERE OTOSN = 1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001 WHERE KAYIT_TARIHI IS NULL AND OTOSN = 1").toInt(), 1);
    EXPECT_EQ(errors.count(), 0);
}

// The database sorts texts as the lists sorted in the program do
// (TurkishLess), so a grid the database sorts and a list read whole agree:
// Turkish letters, dotted and dotless i, case, circumflex, digits, blanks and
// signs; the key an index holds is the program's own, byte for byte, and so
// is the order of a text no index holds.
TEST_P(Dialect, TextsSortInTheOrderOfTheProgramsLists)
{
    const QStringList names{
        "Çay",   "Cam",    "İnci",  "Irmak", "ırmak", "ıhlamur", "Ihlamur", "Şeker", "Sabun",  "Zeytin", "Öğe",
        "Ok",    "Ürün",   "Un",    "Ğ",     "inci",  "ihlamur", "çay",     "cam",   "ZEYTİN", "zeytin", "a b",
        "a-b",   "a_b",    "ab",    "A",     "a",     "10",      "9",       "",      "Âdem",   "adem",   "Şşş",
        "şeker", "ığdır",  "Iğdır", "İğne",  "iğne",  "öğe",     "Öğe 2",   "öğe 10", "Z",     "Ü",      "ÂÎÛ",
        "âîû",   "ÇĞIİÖŞÜ", "çğıiöşü", "é",  "ÉCLAIR", "c😀",   "cz",      "{x}",   "~",      "Ω"};
    for (int i = 0; i < names.size(); ++i)
        insertCard(i + 1, QStringLiteral("K%1").arg(i), names[i]);
    QStringList expected = names;
    SortTurkish(expected);
    QSqlQuery q(db().db());
    ASSERT_TRUE(q.exec("SELECT CINSI, " + dialect().turkishKey("CINSI") + " FROM anastokgirisi_001"))
        << q.lastError().text().toStdString();
    while (q.next())
        EXPECT_EQ(q.value(1).toString(), TurkishSortKey(q.value(0).toString())) << q.value(0).toString().toStdString();
    for (const QString &term : {dialect().turkishKey("CINSI"), dialect().turkishOrder("CINSI")})
        for (const bool descending : {false, true}) {
            ASSERT_TRUE(q.exec("SELECT CINSI FROM anastokgirisi_001 ORDER BY " + term +
                               (descending ? " DESC" : " ASC")))
                << q.lastError().text().toStdString();
            QStringList got;
            while (q.next())
                got << q.value(0).toString();
            if (descending)
                std::reverse(got.begin(), got.end());
            EXPECT_EQ(got, expected) << term.toStdString();
        }
    // A comparison with a bound text follows the same order, the text given
    // as the key where the term compares keys.
    const QString text = QStringLiteral("Irmak");
    for (const auto &[term, keys] : {std::pair{dialect().turkishKey("CINSI"), true},
                                     {dialect().turkishOrder("CINSI"), dialect().turkishOrderComparesKeys()}}) {
        ASSERT_TRUE(q.prepare("SELECT COUNT(*) FROM anastokgirisi_001 WHERE " + term + " < ?"));
        q.addBindValue(keys ? TurkishSortKey(text) : text);
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toInt(), expected.indexOf(text)) << term.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Db, Dialect, DB_BACKENDS);

} // namespace
