// The quick exit's search and save without its window, on both databases.
#include "movement_window_fixture.h"

#include "db/stock_lookups.h"
#include "stock/movements/quick_exit.h"

using namespace movement;

namespace {

class QuickExitLogic : public MovementWindowTest
{
protected:
    void SetUp() override
    {
        // On top of the window fixture, card 3, DEFTER, has two prices, 18% VAT and a 10%
        // discount, and a barcode registered for it in 001.
        MovementWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TStokValueAllOf c;
        c.OTOSN = 3;
        c.STOK_KODU = "DEFTER";
        c.CINSI = "Çizgili defter";
        c.BIRIMI = "ADET";
        c.FIYAT1 = toFixed(3.33);
        c.FIYAT2 = toFixed(4);
        c.KDV = toFixed(18);
        c.ISKONTO = toFixed(10);
        insertCard(c);
        insertBarcode(3, "8690000000011");
    }
};

TEST_P(QuickExitLogic, SearchFillsTheCardByTheSettings)
{
    QuickExitCard card;
    Notice n;
    // The barcode is trimmed before the search. With settings {1, 1, 1}, the price is the card's
    // second price (4), VAT and discount are taken from the card, and the quantity starts at 1.
    ASSERT_TRUE(quickExitSearch(SearchKind::Barcode, " 8690000000011 ", {1, 1, 1}, &card, &n));
    EXPECT_EQ(card.code, "DEFTER");
    EXPECT_EQ(card.name, "Çizgili defter");
    EXPECT_EQ(card.unit, "ADET");
    EXPECT_EQ(card.price, toFixed(4));
    EXPECT_EQ(card.quantity, toFixed(1));
    EXPECT_EQ(card.vat, toFixed(18));
    EXPECT_EQ(card.discount, toFixed(10));

    // The product number matches regardless of case. With zero for the last two settings, VAT and
    // discount stay 0.
    ASSERT_TRUE(quickExitSearch(SearchKind::ProductNumber, "defter", {4, 0, 0}, &card, &n));
    EXPECT_EQ(card.price, toFixed(3.33)); // any other level takes price 1
    EXPECT_EQ(card.vat, 0);
    EXPECT_EQ(card.discount, 0);
}

TEST_P(QuickExitLogic, AFailedSearchLeavesNothingToStore)
{
    QuickExitCard card;
    Notice n;
    ASSERT_TRUE(quickExitSearch(SearchKind::Barcode, "8690000000011", {}, &card, &n));
    // A failed search clears the card it was given, so a later save has nothing to store and
    // writes no row.
    EXPECT_FALSE(quickExitSearch(SearchKind::Barcode, "123", {}, &card, &n));
    EXPECT_EQ(n.text, "\r\nGİRMİŞ OLDUĞUNUZ STOK BULUNAMADI.");
    EXPECT_TRUE(n.dialog);
    EXPECT_TRUE(card.code.isEmpty());
    EXPECT_EQ(quickExitSave(card, {}, &n), QuickExitResult::Nothing);
    EXPECT_EQ(rows("001"), 0);

    // Once two cards may share a code, a search by product number that finds both is refused.
    allowSharedCodes();
    insertCard(9, "DEFTER", "İkinci defter");
    EXPECT_FALSE(quickExitSearch(SearchKind::ProductNumber, "DEFTER", {}, &card, &n));
    EXPECT_EQ(n.text, "\r\nBirden fazla stok bulundu.");
}

TEST_P(QuickExitLogic, AnExitOfTodayWithFixedPointTotals)
{
    QuickExitCard card;
    card.code = "DEFTER";
    card.name = "Çizgili defter";
    card.unit = "ADET";
    card.quantity = toFixed(2.5);
    card.price = toFixed(3.33);
    card.discount = toFixed(10);
    card.vat = toFixed(18);
    Notice n;
    // A pasted apostrophe is stored as a blank, as every movement writer stores it.
    ASSERT_EQ(quickExitSave(card, "Ayşe'nin", &n), QuickExitResult::Stored);
    TStokHareketAllOf r;
    ASSERT_TRUE(GetStokHareketAllOf(1, r));
    EXPECT_EQ(r.TARIHI, QDate::currentDate());
    EXPECT_EQ(r.CIKAN, toFixed(2.5));
    EXPECT_EQ(r.GIREN, 0);
    EXPECT_EQ(r.ISK_TUT, toFixed(0.8325));
    EXPECT_EQ(r.KDV_TUT, toFixed(1.3486));
    EXPECT_EQ(r.TUTAR, toFixed(8.8411));
    EXPECT_EQ(r.ISLEMYAPILAN, "Ayşe nin");
    EXPECT_EQ(r.BIRIMI, "ADET");
    EXPECT_EQ(r.KAYNAK, "STOK");
    EXPECT_EQ(r.ISLEMCINSI, "NORMAL");
}

// A transfer needs the card in the target company, and a card found by its
// barcode needs that barcode registered there as well.
TEST_P(QuickExitLogic, TransfersNeedTheCardAndItsBarcodeInTheTarget)
{
    QuickExitCard card;
    Notice n;
    ASSERT_TRUE(quickExitSearch(SearchKind::Barcode, "8690000000011", {}, &card, &n));
    // Naming the own company as the target is refused before the card is looked at in the target.
    EXPECT_EQ(quickExitSave(card, "Kendi#001", &n), QuickExitResult::Refused);
    EXPECT_EQ(n.reason, Reason::SameCompany);
    EXPECT_EQ(quickExitSave(card, "İki#002", &n), QuickExitResult::Refused);
    EXPECT_EQ(n.reason, Reason::CardMissingInTarget);
    EXPECT_TRUE(n.dialog);
    EXPECT_EQ(rows("001"), 0);

    // Card 7 with the same code now exists in 002, but under a different barcode, so the save is
    // still refused with a dialog.
    insertCard(7, "DEFTER", "Defter", 0, 0, 0, "002");
    insertBarcode(7, "8690000000028", "002");
    EXPECT_EQ(quickExitSave(card, "İki#002", &n), QuickExitResult::Refused);
    EXPECT_EQ(n.reason, Reason::CardMissingInTarget);
    EXPECT_TRUE(n.dialog);
    EXPECT_EQ(rows("001") + rows("002"), 0);

    // With the barcode registered for the card in 002, the transfer is stored. 002 receives an
    // entry of 1 whose counterparty is "Bir#001".
    insertBarcode(7, "8690000000011", "002");
    ASSERT_EQ(quickExitSave(card, "İki#002", &n), QuickExitResult::Stored);
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(scalar("SELECT GIREN FROM stokhareketi_002").toDouble(), 1);
    EXPECT_EQ(scalar("SELECT ISLEMYAPILAN FROM stokhareketi_002").toString(), "Bir#001");

    // Found by its product number, the card alone is enough.
    exec("DELETE FROM anastokgirisi_bar_002");
    // Found by product number, the card is enough in 002 even with every barcode there deleted.
    ASSERT_TRUE(quickExitSearch(SearchKind::ProductNumber, "DEFTER", {}, &card, &n));
    EXPECT_EQ(quickExitSave(card, "İki#002", &n), QuickExitResult::Stored);
    EXPECT_EQ(rows("002"), 2);
}

INSTANTIATE_TEST_SUITE_P(Db, QuickExitLogic, DB_BACKENDS);

} // namespace
