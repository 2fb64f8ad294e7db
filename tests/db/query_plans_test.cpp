// The hot statements never scan the movement table (or the card and barcode
// tables) row by row: each is served by an index.
#include "support/db_fixture.h"

#include "db/sql_statements.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

class QueryPlans : public DbTest
{
protected:
    QString plan(const QString &statement)
    {
        QSqlQuery q(db().db());
        const bool sqlite = GetParam() == Backend::SQLite;
        // PostgreSQL prefers a sequential scan of a tiny table; switched off,
        // it shows whether an index can serve the statement at all.
        if (!sqlite) {
            EXPECT_TRUE(q.exec("SET enable_seqscan = off"));
        }
        EXPECT_TRUE(q.exec((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + statement))
            << q.lastError().text().toStdString();
        QStringList lines;
        while (q.next())
            lines << q.value(sqlite ? 3 : 0).toString();
        return lines.join('\n');
    }

    // A whole-table read: SQLite "SCAN t" without an index, PostgreSQL "Seq Scan on t".
    bool scansTable(const QString &plan, const QString &table)
    {
        for (const QString &line : plan.split('\n')) {
            const QString l = line.trimmed();
            if (l.contains("Seq Scan on " + table, Qt::CaseInsensitive))
                return true;
            if (l.startsWith("SCAN " + table, Qt::CaseInsensitive) && !l.contains("INDEX", Qt::CaseInsensitive))
                return true;
        }
        return false;
    }
};

TEST_P(QueryPlans, HotStatementsUseIndexes)
{
    const QString code = "001";
    const QString moves = "stokhareketi_001";
    const struct {
        const char *name;
        QString statement;
        QString table;
    } hot[] = {
        {"balance of one card", sqltext::SQL_MIKTAR("A", code), moves},
        {"entry totals", sqltext::GetStokHareketToplam("A", "GIREN", {}, code).shown, moves},
        {"exit totals in a date range",
         sqltext::GetStokHareketToplam("A", "CIKAN", " and TARIHI >= '2026-01-01' and TARIHI <= '2026-12-31'", code)
             .shown,
         moves},
        {"last entry", sqltext::GetStokSonHareket("A", "GIREN", code).shown, moves},
        {"extreme exits", sqltext::GetStokEnuEnP("A", "CIKAN", code).shown, moves},
        {"all balances", "SELECT STOK_KODU, SUM(GIREN) AS G, SUM(CIKAN) AS C FROM stokhareketi_001 GROUP BY STOK_KODU",
         moves},
        {"movements of a date range", "SELECT * FROM stokhareketi_001 WHERE TARIHI BETWEEN '2026-01-01' AND '2026-01-31'",
         moves},
        {"card by code", sqltext::GetStokValue("STOK_KODU", "A", code).shown, "anastokgirisi_001"},
        {"barcode", QString(sqltext::BAR2STOKNO(code)).replace(":BARX", "'8690000000012'"), "anastokgirisi_bar_001"},
        {"barcode joins its card", QString(sqltext::BAR2STOKNO(code)).replace(":BARX", "'8690000000012'"),
         "anastokgirisi_001"},
    };
    for (const auto &h : hot) {
        const QString p = plan(h.statement);
        EXPECT_FALSE(scansTable(p, h.table)) << h.name << "\n" << p.toStdString();
        if (qEnvironmentVariableIsSet("DEPORA_SHOW_PLANS"))
            std::cout << h.name << "\n" << p.toStdString() << "\n";
    }
}

// The check itself: a statement without a usable index is seen as a scan.
TEST_P(QueryPlans, AFullScanIsRecognised)
{
    const QString p = plan("SELECT * FROM stokhareketi_001 WHERE EVRAKNO = 'x'");
    EXPECT_TRUE(scansTable(p, "stokhareketi_001")) << p.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Db, QueryPlans, DB_BACKENDS);

} // namespace
