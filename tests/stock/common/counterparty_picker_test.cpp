// The counterparty and company picker, on both databases.
#include "stock/stock_fixture.h"

#include "db/db_admin.h"
#include "platform/modal.h"
#include "shell/settings.h"
#include "stock/common/frm_samu_lis.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Seeds six counterparties, each on two movements with consecutive GIZLI_NO values from 1 to 12,
// plus one movement numbered 99 outside that range, and adds company 003.
class CounterpartyPicker : public StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // When the base fixture skipped the test or failed fatally, nothing is seeded.
        if (IsSkipped() || HasFatalFailure())
            return;
        int id = 0;
        for (const char *who : {"ABC Ltd", "Ab Market", "abacı", "Zeytin", "ışık", "İpek"}) {
            TStokHareketAllOf m;
            m.GIZLI_NO = ++id;
            m.STOK_KODU = "A";
            m.ISLEMYAPILAN = who;
            insertMovement(m);
            m.GIZLI_NO = ++id;
            insertMovement(m); // each twice: listed once
        }
        insertMovement(99, "A", QDate(2026, 1, 1), 1, 0, 0, 0); // no counterparty: not listed
        // The company name itself holds a '#', so the company test can check that the code "003"
        // is still read back after it.
        ASSERT_TRUE(dbadmin::AddCompany(db(), "003", "ACME # Şube").ok);
    }
    // Shows a fresh picker; `user` plays in it.
    TSAMU_LIS *pick(bool tb1, const std::function<void(TSAMU_LIS *)> &user)
    {
        // The picker is heap-made and kept in `dialogs`, so its `drm` and `svalue` can still be
        // read once the modal showing has ended; TearDown frees it.
        auto *d = new TSAMU_LIS;
        d->tb1 = tb1;
        modal::ScopedHandler h([&](QDialog *dlg) {
            user(static_cast<TSAMU_LIS *>(dlg));
            // If `user` left the picker open, it is closed so the showing ends, and the handler
            // reports whatever result the picker holds then.
            if (dlg->isVisible())
                dlg->close();
            return dlg->result();
        });
        modal::exec(d);
        dialogs.emplace_back(d);
        return d;
    }
    std::vector<std::unique_ptr<TSAMU_LIS>> dialogs;
    void TearDown() override
    {
        // The pickers are destroyed before the base fixture's own tear-down runs.
        dialogs.clear();
        StockWindowTest::TearDown();
    }
};

// The filter matches a prefix with Turkish casing: "I" finds only ışık and "i" finds only İpek;
// Esc clears the filter and Return accepts the single row left.
TEST_P(CounterpartyPicker, CounterpartiesByPrefixIgnoringCase)
{
    TSAMU_LIS *d = pick(false, [](TSAMU_LIS *p) {
        EXPECT_EQ(p->hareket2saticisec->currentIndex(), 0);
        EXPECT_EQ(p->visibleRows(0), 6);
        QTest::keyClicks(p->Edit1, "ab");
        EXPECT_EQ(p->visibleRows(0), 3) << "ABC, Ab and aba, not Zeytin";
        QTest::keyClick(p->Edit1, Qt::Key_Escape);
        EXPECT_EQ(p->visibleRows(0), 6);
        p->Edit1->setText("I");
        EXPECT_EQ(p->visibleRows(0), 1) << "ışık, not İpek";
        p->Edit1->setText("i");
        EXPECT_EQ(p->visibleRows(0), 1) << "İpek";
        QTest::keyClick(p->Edit1, Qt::Key_Return);
    });
    EXPECT_TRUE(d->drm);
    EXPECT_EQ(d->svalue, "İpek");
}

// The counterparties read in the Turkish alphabet's order, not in the
// database's (which puts İ and ı after Z, and every capital before "a").
TEST_P(CounterpartyPicker, CounterpartiesInTurkishOrder)
{
    pick(false, [](TSAMU_LIS *p) {
        QStringList shown;
        for (int r = 0; r < p->visibleRows(0); ++r)
            shown << p->DBGrid1->model()->index(r, 0).data().toString();
        EXPECT_EQ(shown, QStringList({"Ab Market", "abacı", "ABC Ltd", "ışık", "İpek", "Zeytin"}));
        EXPECT_EQ(p->DBGrid1->currentIndex().row(), 0);
        QTest::keyClick(p->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.back()->svalue, "Ab Market");
}

// With tb1 set, Seç on the counterparty page is refused with a message; F1 moves to the company
// page, F11 accepts, and the page index is saved in the settings.
TEST_P(CounterpartyPicker, CompaniesComeBackAsNameHashCode)
{
    TSAMU_LIS *d = pick(true, [](TSAMU_LIS *p) {
        click(p, "btnSec");
        EXPECT_TRUE(p->isVisible()) << "tb1 refuses the counterparty page";
        QTest::keyClick(p, Qt::Key_F1);
        EXPECT_EQ(p->hareket2saticisec->currentIndex(), 1);
        EXPECT_EQ(p->visibleRows(1), 3);
        p->Edit2->setText("acme");
        ASSERT_EQ(p->visibleRows(1), 1);
        QTest::keyClick(p, Qt::Key_F11);
    });
    EXPECT_EQ(messages.last().text,
              "\r\n\"Kayıtlı Ürün Satıcı/Ürün Alıcı Bilgisi\" bölümünden seçim yapma yetkiniz yok !");
    EXPECT_TRUE(d->drm);
    EXPECT_EQ(d->svalue, "ACME # Şube#003");
    EXPECT_EQ(GetTextAfterHash(d->svalue), "003");
    // It opens again on the page it was closed on.
    EXPECT_EQ(Ayarlar().readInteger("AYARLAR", "hareket2saticisec", 0), 1);
    pick(false, [](TSAMU_LIS *p) { EXPECT_EQ(p->hareket2saticisec->currentIndex(), 1); });
}

// Only the companies the user may enter.
TEST_P(CounterpartyPicker, OnlyCompaniesTheUserMayEnter)
{
    std::int32_t id = 0;
    ASSERT_TRUE(dbadmin::AddUser(db(), "veli", "gizli", &id).ok);
    ASSERT_TRUE(dbadmin::LimitToCompany(db(), "veli", "002").ok);
    ProgramGlobals::CurrentUserID = id;
    TSAMU_LIS *d = pick(false, [](TSAMU_LIS *p) {
        p->hareket2saticisec->setCurrentIndex(1);
        EXPECT_EQ(p->visibleRows(1), 1);
        click(p, "btnVazgec");
    });
    EXPECT_FALSE(d->drm);
}

// Every test in the suite runs once for each backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, CounterpartyPicker, DB_BACKENDS);

} // namespace
