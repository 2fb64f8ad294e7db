// The bulk window's footer: the day's entry and exit amounts summed by the
// database, the same to the ten-thousandth as adding the movements one by
// one in fixed point, on both databases.
#include "support/db_fixture.h"

#include "db/program_globals.h"
#include "stock/bulk/day_list.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {

class DaySums : public DbTest
{
protected:
    // A movement as another program may have stored it: any double.
    void insert(int id, const QDate &day, const QVariant &giren, const QVariant &cikan, const QVariant &tutar)
    {
        QSqlQuery q(db().db());
        ASSERT_TRUE(q.prepare("INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, TARIHI, GIREN, CIKAN, TUTAR) "
                              "VALUES (?, 'K', ?, ?, ?, ?)"));
        for (const QVariant &v : {QVariant(id), QVariant(day), giren, cikan, tutar})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
};

TEST_P(DaySums, AreThoseOfAddingEachAmountInFixedPoint)
{
    const QDate day(2026, 5, 4);
    struct Row {
        double giren, cikan;
        QVariant tutar;
    };
    // Halves of a ten-thousandth (0.00005, 0.00025, 0.00035, 0.12345 are
    // exact halves once scaled) go to the even neighbour, as the program
    // rounds; tenths add up without drifting; both sides, neither side, a
    // negative quantity, a negative and a missing amount.
    const std::vector<Row> rows = {
        {1, 0, 0.00005},  {1, 0, 0.00025},  {1, 0, 0.00035},      {1, 0, 0.12345}, {0, 2, 0.00025},
        {0, 2, -0.00025}, {0, 1, 1234.5678}, {3, 1, 10.00015},    {0, 0, 99.0},    {-1, 0, 7.0},
        {2, 0, QVariant()}, {0, 5, -12.34565}, {1, 0, 19999999.9999},
    };
    Fixed entries = 0, exits = 0;
    int id = 1;
    for (const Row &r : rows) {
        insert(id++, day, r.giren, r.cikan, r.tutar);
        const Fixed amount = r.tutar.isNull() ? 0 : toFixed(r.tutar.toDouble());
        entries += r.giren > 0 ? amount : 0;
        exits += r.cikan > 0 ? amount : 0;
    }
    for (int i = 0; i < 1000; ++i, entries += toFixed(0.1))
        insert(id++, day, 1, 0, 0.1);
    // Another day is not summed.
    insert(id++, day.addDays(1), 1, 1, 500.0);

    bulk::DaySums sums;
    ASSERT_TRUE(bulk::readDaySums(day, sums));
    EXPECT_EQ(sums.entries, entries);
    EXPECT_EQ(sums.exits, exits);
    EXPECT_EQ(sums.difference(), entries - exits);

    ASSERT_TRUE(bulk::readDaySums(day.addDays(2), sums)) << "a day without movements";
    EXPECT_EQ(sums.entries, 0);
    EXPECT_EQ(sums.exits, 0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(DaySums, AFailedSumIsReportedAndGivesNothing)
{
    exec("DROP TABLE stokhareketi_001");
    bulk::DaySums sums;
    sums.entries = 5;
    EXPECT_FALSE(bulk::readDaySums(QDate(2026, 5, 4), sums));
    EXPECT_EQ(sums.entries, 0);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "SQL_FREE");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Db, DaySums, DB_BACKENDS);
