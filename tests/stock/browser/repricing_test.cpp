/*
 * Tests repricing. RepriceCalc turns a base price into a new one in rounded steps,
 * RepriceSettingsValid checks the settings, and RepriceCards writes the result for each card to
 * the chosen FIYAT column on every backend. The RepriceList fixture reads a stored price back by
 * card id and price number, so the database writes can be checked.
 */
#include "browser_fixture.h"

#include "stock/browser/repricing.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
Fixed fx(double v)
{
    return toFixed(v);
}
} // namespace

TEST(Repricing, Formula)
{
    const struct {
        const char *name;
        int op;
        double base, ppr1, ppr2, ppr3, ppr4, result;
    } cases[] = {
        {"the example: VAT out, 10 % on, VAT in", kAddPercent, 118, 0, 18, 10, 18, 129.8},
        {"VAT out rounds to four decimals", kRepriceNone, 10, 0, 18, 0, 0, 8.4746},
        // 8.4746 × 1.1 = 9.32206; from the unrounded 8.474576.. it would be 9.3220.
        {"later steps start from the rounded price", kAddPercent, 10, 0, 18, 10, 0, 9.3221},
        {"discount out", kRepriceNone, 200, 25, 0, 0, 0, 150},
        {"an amount on", kAddAmount, 0, 0, 0, 5, 0, 5},
        {"percent of 0 stays 0", kAddPercent, 0, 10, 18, 50, 18, 0},
        {"percent off", kSubtractPercent, 80, 0, 0, 12.5, 0, 70},
        {"an amount off may go below zero", kSubtractAmount, 3, 0, 0, 5, 0, -2},
        {"zero percent changes nothing", kSubtractPercent, 7.77, 0, 0, 0, 0, 7.77},
        {"half to even: 0.00005 of a step", kAddPercent, 0.0001, 0, 0, 50, 0, 0.0002},
        {"half to even down", kAddPercent, 0.0003, 0, 0, 50, 0, 0.0004},
    };
    // ppr1 takes a discount off, ppr2 takes VAT out, ppr3 applies the operation and ppr4 adds VAT,
    // each step rounded to four decimals, half to even. In the first case 118 / 1.18 = 100, plus
    // 10 % gives 110, and times 1.18 gives 129.8. In the last two cases 0.00015 rounds to 0.0002
    // and 0.00045 to 0.0004.
    for (const auto &c : cases)
        EXPECT_EQ(RepriceCalc(c.op, fx(c.base), fx(c.ppr1), fx(c.ppr2), fx(c.ppr3), fx(c.ppr4)), fx(c.result))
            << c.name;

    RepriceSettings s;
    s.vatIncluded = fx(-100);
    // A rate of -100 is refused, since taking that VAT out would divide by 1 + rate/100 = 0;
    // -99.99 is still allowed.
    EXPECT_FALSE(RepriceSettingsValid(s));
    s.vatIncluded = fx(-99.99);
    EXPECT_TRUE(RepriceSettingsValid(s));
}

class RepriceList : public BrowserTest
{
protected:
    // Reads FIYATn of card otosn in company 001 as a double.
    double price(int otosn, int n)
    {
        return scalar(QString("SELECT FIYAT%1 FROM anastokgirisi_001 WHERE OTOSN = %2").arg(n).arg(otosn)).toDouble();
    }
};

TEST_P(RepriceList, WritesTheTargetPriceOfEveryCard)
{
    insertCard(1, "A", "Kalem", 118);
    insertCard(2, "B", "Silgi", 10);
    RepriceSettings s;
    s.operation = kAddPercent;
    s.base = 0;
    s.target = 1;
    s.vatIncluded = fx(18);
    s.amount = fx(10);
    s.vatToAdd = fx(18);
    // Each card carries its four prices. Base 0 and target 1 read the first price and write the
    // second, so FIYAT1 keeps its value.
    std::vector<RepriceCard> cards{{1, {fx(118), 0, 0, 0}}, {2, {fx(10), 0, 0, 0}}};
    ASSERT_TRUE(RepriceCards(cards, s));
    // 118 goes to 100, 110 and then 129.8, as in the formula test.
    EXPECT_DOUBLE_EQ(price(1, 2), 129.8);
    EXPECT_DOUBLE_EQ(price(2, 2), 11.0001); // 8.4746, 9.3221, 11.0001
    EXPECT_DOUBLE_EQ(price(1, 1), 118);

    // In place: a price recomputed from itself, each card once.
    s.target = 0;
    s.operation = kAddAmount;
    s.vatIncluded = s.vatToAdd = 0;
    s.amount = fx(1);
    ASSERT_TRUE(RepriceCards(cards, s));
    // 119 and 11 show that each card was raised by 1 exactly once.
    EXPECT_DOUBLE_EQ(price(1, 1), 119);
    EXPECT_DOUBLE_EQ(price(2, 1), 11);
}

// A failure part-way reprices nothing, so running it again prices no card twice.
TEST_P(RepriceList, AFailurePartWayWritesNothing)
{
    insertCard(1, "A", "Kalem", 5);
    insertCard(2, "B", "Silgi", 6);
    insertCard(3, "C", "Defter", 7);
    // On either backend a trigger aborts any update of card 3 with the message kilitli.
    if (GetParam() == Backend::SQLite) {
        exec("CREATE TRIGGER no_c BEFORE UPDATE ON anastokgirisi_001 WHEN NEW.OTOSN = 3 "
             "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    } else {
        exec("CREATE FUNCTION no_c() RETURNS trigger AS $$ BEGIN IF NEW.OTOSN = 3 THEN RAISE EXCEPTION 'kilitli'; "
             "END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        exec("CREATE TRIGGER no_c BEFORE UPDATE ON anastokgirisi_001 FOR EACH ROW EXECUTE FUNCTION no_c()");
    }
    RepriceSettings s;
    s.operation = kAddAmount;
    s.amount = fx(1);
    // RepriceCards returns false and reports the trigger's message as a single error.
    EXPECT_FALSE(RepriceCards({{1, {fx(5), 0, 0, 0}}, {2, {fx(6), 0, 0, 0}}, {3, {fx(7), 0, 0, 0}}}, s));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.shown()[0].text.contains("kilitli"));
    // Cards 1 and 2 keep 5 and 6: none of the call's updates remain.
    EXPECT_DOUBLE_EQ(price(1, 1), 5);
    EXPECT_DOUBLE_EQ(price(2, 1), 6);
}

INSTANTIATE_TEST_SUITE_P(Db, RepriceList, DB_BACKENDS);
