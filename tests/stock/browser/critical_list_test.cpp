/*
 * Checks that the critical stock list, whose SQL sums per code first, returns the same rows as a
 * reference statement that groups every joined movement by the card columns, on each backend in
 * DB_BACKENDS. Cards and movements are inserted through the BrowserTest fixture. The criterion and
 * order lines of the bound KTIKLISTE SQL are then replaced for every choice, and both statements
 * are run and flattened by rowsOf. A second test pins the exact lines that CriticalOrderLine and
 * CriticalCriterionLine build, and the lines the bound list starts with.
 */
#include "browser_fixture.h"

#include "stock/browser/critical_list.h"

#include "db/sql_dataset.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The critical list as first written: every joined movement grouped by the
// card columns. The list now sums per code first; both must give the same rows.
QStringList groupedStatement(const QString &criterion, const QString &order)
{
    // The criterion is a HAVING clause or blanks, and the order line is the one also given to the
    // list, so the two statements differ only in how they sum.
    const QString c = "anastokgirisi_001", m = "stokhareketi_001";
    return {"SELECT     " + c + ".STOK_KODU, " + c + ".CINSI, " + c + ".KRITIK, SUM(" + m + ".GIREN) ",
            "                      AS GMIK, SUM(" + m + ".CIKAN) AS CMIK, SUM(" + m + ".GIREN) - SUM(" + m +
                ".CIKAN) AS KALAN",
            "FROM         " + c + " LEFT OUTER JOIN",
            "                      " + m + " ON " + c + ".STOK_KODU = " + m + ".STOK_KODU",
            "GROUP BY " + c + ".STOK_KODU, " + c + ".CINSI, " + c + ".KRITIK",
            criterion,
            order};
}

class CriticalList : public BrowserTest
{
protected:
    // Runs the lines joined with CRLF and flattens each row to code|name|KRITIK|GMIK|CMIK|KALAN. A
    // failed exec is reported with its SQL and yields an empty list, because next() then finds no
    // row.
    QStringList rowsOf(const QStringList &lines)
    {
        QSqlQuery q(db().db());
        const QString sql = lines.join("\r\n");
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        QStringList out;
        while (q.next()) {
            // KRITIK goes through a double, so its text does not depend on the column type the
            // backend returns.
            QString row = q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                          QString::number(q.value(2).toDouble());
            // For a card with no movement the left join gives one row of NULLs and the sums are
            // NULL, so card C reads C|Cetvel|5|NULL|NULL|NULL.
            for (int i = 3; i < 6; ++i)
                row += "|" + (q.value(i).isNull() ? QString("NULL") : QString::number(q.value(i).toDouble()));
            out << row;
        }
        return out;
    }
};

} // namespace

TEST_P(CriticalList, SummingPerCodeFirstGivesTheSameRows)
{
    const struct {
        const char *code, *name;
        double kritik;
    } cards[] = {{"A", "Kalem", 10}, {"B", "Silgi", 2}, {"C", "Cetvel", 5}, {"D", "Defter", 0},
                 {"E", "Zımba", 7}, {"F", "Ataş", 3}};
    int id = 1;
    for (const auto &c : cards)
        insertCard(id++, c.code, c.name, 0, c.kritik);
    int m = 1;
    insertMovement(m++, "A", {2026, 1, 1}, 12, 0, 0, 0);
    insertMovement(m++, "A", {2026, 1, 2}, 0, 3, 0, 0);
    insertMovement(m++, "B", {2026, 1, 3}, 2, 0, 0, 0);  // at its level
    insertMovement(m++, "D", {2026, 1, 4}, 1, 0, 0, 0);
    insertMovement(m++, "D", {2026, 1, 5}, 0, 4.5, 0, 0); // below zero
    insertMovement(m++, "E", {2026, 1, 6}, 30, 0, 0, 0);
    insertMovement(m++, "F", {2026, 1, 7}, 0, 0, 0, 0);   // sums of 0
    insertMovement(m++, "X", {2026, 1, 8}, 5, 0, 0, 0);   // no card
    // C has no movement.

    SqlDataSet *list = DATA_TABLOLAR->KTIKLISTE;
    // Every pairing of criterion, sort field and direction is compared, eight runs in all.
    for (bool criticalOnly : {true, false}) {
        const QString groupedCriterion =
            criticalOnly ? "HAVING      (SUM(stokhareketi_001.GIREN) - SUM(stokhareketi_001.CIKAN) <= "
                           "anastokgirisi_001.KRITIK)"
                         : "   ";
        for (int field : {kSortCode, kSortName})
            for (bool desc : {false, true}) {
                const QString order = CriticalOrderLine(field, desc, "001");
                QStringList lines = list->SQL;
                lines[kCriticalCriterionLine] = CriticalCriterionLine(criticalOnly, "001");
                lines[kCriticalOrderLine] = order;
                const QStringList now = rowsOf(lines);
                EXPECT_EQ(now, rowsOf(groupedStatement(groupedCriterion, order))) << criticalOnly << field << desc;
                if (criticalOnly && field == kSortCode && !desc) {
                    // A (12 - 3 = 9 ≤ 10), B (2 ≤ 2), D (1 - 4.5 = -3.5 ≤ 0) and F (0 ≤ 3) are
                    // kept. E (30 > 7) is dropped, C's NULL remainder fails the HAVING test, and
                    // X's movement has no card to join to.
                    EXPECT_EQ(now, QStringList({"A|Kalem|10|12|3|9", "B|Silgi|2|2|0|2", "D|Defter|0|1|4.5|-3.5",
                                                "F|Ataş|3|0|0|0"}));
                }
                // Without the criterion all six cards appear, C included; X still does not.
                if (!criticalOnly) {
                    EXPECT_EQ(now.size(), 6);
                }
            }
    }
    // Sorted by the remaining quantity, largest first.
    QStringList lines = list->SQL;
    lines[kCriticalCriterionLine] = CriticalCriterionLine(false, "001");
    lines[kCriticalOrderLine] = CriticalOrderLine(kSortRemaining, true, "001");
    const QStringList byRemaining = rowsOf(lines);
    // C has a NULL KALAN, which one backend sorts ahead of all values in descending order and the
    // other after them. The first row with sums is therefore at index 0 or 1, and E with 30 must
    // lead.
    const int firstWithSums = byRemaining.first().startsWith("C|") ? 1 : 0; // empty sums first or last
    EXPECT_TRUE(byRemaining[firstWithSums].startsWith("E|")) << byRemaining.join(", ").toStdString();
}

TEST_P(CriticalList, LinesOfTheChoices)
{
    // The remaining quantity is ordered by its KALAN alias, while code and name use the card table
    // with the given company suffix, as the 002 case shows.
    EXPECT_EQ(CriticalOrderLine(kSortRemaining, false, "001"), "ORDER BY KALAN");
    EXPECT_EQ(CriticalOrderLine(kSortRemaining, true, "001"), "ORDER BY KALAN DESC");
    EXPECT_EQ(CriticalOrderLine(kSortCode, false, "001"), "ORDER BY anastokgirisi_001.STOK_KODU");
    EXPECT_EQ(CriticalOrderLine(kSortName, true, "002"), "ORDER BY anastokgirisi_002.CINSI DESC");
    // Not filtering gives three blanks, the same filler that groupedStatement gets for that case.
    EXPECT_EQ(CriticalCriterionLine(false, "001"), "   ");
    // The bound list opens with the critical criterion and its order.
    SqlDataSet *list = DATA_TABLOLAR->KTIKLISTE;
    // Before any choice is applied, KTIKLISTE starts with the critical criterion for company 001
    // and an ascending remaining order.
    EXPECT_EQ(list->SQL[kCriticalCriterionLine], CriticalCriterionLine(true, "001"));
    EXPECT_EQ(list->SQL[kCriticalOrderLine], "ORDER BY KALAN");
}

INSTANTIATE_TEST_SUITE_P(Db, CriticalList, DB_BACKENDS);
