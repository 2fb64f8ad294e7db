// The movement card's rules without its window.
#include "stock/movements/movement_card_rules.h"

#include <gtest/gtest.h>

using namespace movement;

namespace {

TEST(MovementCardRules, CardRatesFollowTheSettingsAndTheDirection)
{
    // One rate of 18 serves as both VAT and discount, so each expectation is either that rate or
    // zero.
    const Fixed rate = toFixed(18);
    // Each row gives a direction, a setting, and whether the card's VAT and discount apply; for
    // example, Entry with setting 3 keeps VAT and drops the discount, and Both keeps only VAT, at
    // setting 3.
    const struct {
        Direction tag;
        int setting;
        bool vat, discount;
    } cases[] = {
        {Entry, 0, false, false}, {Entry, 1, false, false}, {Entry, 2, true, true}, {Entry, 3, true, false},
        {Exit, 0, false, false},  {Exit, 1, true, true},    {Exit, 2, false, false}, {Exit, 3, true, false},
        {Both, 1, false, false},  {Both, 2, false, false},  {Both, 3, true, false},
    };
    for (const auto &c : cases) {
        // The streamed direction and setting identify the failing row.
        EXPECT_EQ(defaultVat(c.tag, c.setting, rate), c.vat ? rate : 0) << c.tag << " " << c.setting;
        EXPECT_EQ(defaultDiscount(c.tag, c.setting, rate), c.discount ? rate : 0) << c.tag << " " << c.setting;
    }
}

TEST(MovementCardRules, TotalsOverwriteTypedAmountsUnlessThePriceIsZero)
{
    Amounts a;
    a.giren = toFixed(3);
    a.fiyat = toFixed(10);
    a.iskonto = toFixed(10);
    a.kdv = toFixed(18);
    a.tutar = toFixed(999);
    // Worked: 3 entered at a price of 10 is 30; a discount of 10 takes 3, leaving 27; VAT of 18 on
    // 27 is 4.86; the total of 31.86 replaces the typed 999.
    calcTotals(a);
    EXPECT_EQ(a.iskTut, toFixed(3));
    EXPECT_EQ(a.kdvTut, toFixed(4.86));
    EXPECT_EQ(a.tutar, toFixed(31.86));

    Amounts typed;
    typed.cikan = toFixed(2);
    typed.iskTut = toFixed(1);
    typed.kdvTut = toFixed(2);
    typed.tutar = toFixed(50);
    // The price is left at its default here, so calcTotals must return the struct unchanged, with
    // the typed discount, VAT and total all kept.
    const Amounts before = typed;
    calcTotals(typed);
    EXPECT_EQ(typed, before);
}

TEST(MovementCardRules, OneDirectionPerMovement)
{
    const struct {
        Direction tag;
        bool leavingEntry;
        double in, out, wantIn, wantOut;
    } cases[] = {
        {Exit, true, 5, 0, 0, 0},   // an exit window takes no entry
        {Exit, true, 5, 3, 0, 3},
        {Entry, false, 0, 4, 0, 0}, // an entry window takes no exit
        {Both, true, 5, 3, 5, 0},   // the last typed wins
        {Both, false, 5, 3, 0, 3},
        {Entry, true, 2, 0, 2, 0},
    };
    for (const auto &c : cases) {
        Amounts a;
        a.giren = toFixed(c.in);
        a.cikan = toFixed(c.out);
        // The flag picks the quantity field just left. For example, with Both and 5 in and 3 out,
        // leaving the entry keeps 5 and clears the exit.
        if (c.leavingEntry)
            leaveEntryQuantity(a, c.tag);
        else
            leaveExitQuantity(a, c.tag);
        EXPECT_EQ(a.giren, toFixed(c.wantIn)) << c.tag << " " << c.in << "/" << c.out;
        EXPECT_EQ(a.cikan, toFixed(c.wantOut)) << c.tag << " " << c.in << "/" << c.out;
    }
}

TEST(MovementCardRules, DirectionOfAStoredMovement)
{
    // A nonzero entry gives Entry, a nonzero exit gives Exit, and neither gives Both.
    EXPECT_EQ(directionOf(toFixed(1), 0), Entry);
    EXPECT_EQ(directionOf(0, toFixed(1)), Exit);
    EXPECT_EQ(directionOf(0, 0), Both);
    EXPECT_EQ(directionPrefix(Entry) + "Yeni Stok Hareketi", "[Giriş] Yeni Stok Hareketi");
    EXPECT_EQ(storedCaption("KALEM"), "Stok Hareket Kartı [ KALEM ]");
}

} // namespace
