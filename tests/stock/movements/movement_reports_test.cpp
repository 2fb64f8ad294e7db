// The sums and cells of the movement browser's printed lists.
#include "stock/movements/movement_reports.h"

#include "platform/money.h"

#include <QDate>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>

namespace {

struct Row {
    double giren, cikan, fiyat, tutar;
};

// Answers each column from one Row; TARIHI is fixed, CINSI is a null string, and any other column
// gets an invalid QVariant.
MovementValue valuesOf(const Row &r)
{
    return [r](const QString &column) -> QVariant {
        const std::map<QString, QVariant> v{{"GIREN", r.giren}, {"CIKAN", r.cikan}, {"FIYAT", r.fiyat},
                                            {"TUTAR", r.tutar}, {"TARIHI", QDate(2014, 2, 1)},
                                            {"CINSI", QVariant(QMetaType(QMetaType::QString))}};
        const auto it = v.find(column);
        return it == v.end() ? QVariant() : it->second;
    };
}

// The last report in the list is the detailed one, the one the landscape check expects.
const MovementReport &detailed()
{
    return MovementReports().back();
}

} // namespace

TEST(MovementReportSums, AveragesWeighPricesByQuantity)
{
    struct Case {
        std::vector<Row> rows;
        Fixed entryAverage, exitAverage;
    };
    const Case cases[] = {
        // (2 × 1 + 4 × 3) / 4 = 3.5, not the plain mean of the prices.
        {{{1, 0, 2, 2}, {3, 0, 4, 12}, {0, 2, 5, 10}}, toFixed(3.5), toFixed(5)},
        // Thirds stay in fixed point: 10 / 3.
        {{{1, 0, 1, 1}, {2, 0, 4.5, 9}}, toFixed(3.3333), 0},
        // No quantity: 0, never a division error.
        {{}, 0, 0},
        {{{0, 0, 7, 0}}, 0, 0},
    };
    // Each case starts from fresh sums.
    for (const Case &c : cases) {
        MovementReportSums sums;
        for (const Row &r : c.rows)
            sums.add(valuesOf(r));
        EXPECT_EQ(sums.averageEntryPrice(), c.entryAverage);
        EXPECT_EQ(sums.averageExitPrice(), c.exitAverage);
    }
    MovementReportSums sums;
    // 0.1 + 0.2 summed in fixed point is exactly 0.3, with no binary remainder.
    sums.add(valuesOf({0.1, 0, 0.2, 0.3}));
    sums.add(valuesOf({0.2, 0, 0.1, 0.3}));
    EXPECT_EQ(sums.giren(), toFixed(0.3)) << "no binary remainder";
    // The summary uses a comma for the decimal mark: the totals 0.3 and 0.6 are shown as "0,3" and
    // "0,6".
    const auto rows = sums.summary(detailed(), "#,###0.##");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][6], "0,3");
    EXPECT_EQ(rows[0][9], "0,6");
    EXPECT_EQ(rows[1][2], "Ortalama Giriş Fiyatı :");
    // reset brings the sums back to zero, so the same object can be used again.
    sums.reset();
    EXPECT_EQ(sums.tutar(), 0);
}

TEST(MovementReportSums, CellsAndTheSumsOfEachReport)
{
    ASSERT_EQ(MovementReports().size(), 6u);
    const MovementValue v = valuesOf({0, 1234.5, 2, 2469});
    // Report 4's cells show the quantity 1234.5 as "1.234,5" and the total 2469 as "2.469", and
    // mark the movement as an exit with "Ç".
    const MovementReport &prices = MovementReports()[4];
    QStringList cells;
    for (const MovementReportColumn &c : prices.columns)
        cells << MovementReportCell(c, v);
    EXPECT_EQ(cells, QStringList({"", "Ç", "", "01.02.2014", "2", "2.469", "1.234,5"}));
    MovementReportSums sums;
    sums.add(v);
    EXPECT_EQ(sums.summary(prices, {})[0], QStringList({"", "", "", "Toplam :", "2", "2.469", ""}));
    // Report 0 has no summary rows.
    EXPECT_TRUE(sums.summary(MovementReports()[0], {}).empty());
    EXPECT_TRUE(detailed().landscape);
}
