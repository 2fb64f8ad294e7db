// The compact stock card dialog as the movement windows use it.
#include "stock/stock_fixture.h"

#include "db/stock_lookups.h"
#include "platform/modal.h"
#include "shell/widgets/fixed_edit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The fixture plays the user through modal::ScopedHandler: the handler gets the dialog when it is
// shown modally, runs the test's actions on it, and its return value is what the modal call
// reports.
class CompactCard : public StockWindowTest
{
protected:
    // Mode "N" with a code typed by the caller; `user` fills the rest.
    bool create(QString &code, const std::function<void(Thareketten_stok_tanimlama *)> &user,
                std::int32_t *id = nullptr)
    {
        // The caller's actions may leave the dialog open, for example after a refused save.
        // Closing it here lets CreateCardOnTheSpot return, and d->result() hands back whatever
        // result the dialog then holds.
        modal::ScopedHandler h([&](QDialog *d) {
            user(static_cast<Thareketten_stok_tanimlama *>(d));
            if (d->isVisible())
                d->close();
            return d->result();
        });
        // `code` is passed by reference and the dialog writes back into it, so the tests read the
        // upper-cased code afterwards.
        return CreateCardOnTheSpot(code, id);
    }
};

TEST_P(CompactCard, CreatesACardOnTheSpot)
{
    // With the counter at 20, the new card is expected to take id 21.
    exec("UPDATE RefTbl_001 SET LRID = 20 WHERE FNM = 'anastokgirisi'");
    QString code = "şişe-1";
    std::int32_t id = 0;
    const bool saved = create(
        code,
        [](Thareketten_stok_tanimlama *d) {
            EXPECT_EQ(d->windowTitle(), "Yeni Stok Kartı");
            EXPECT_EQ(d->width(), 342);
            // The typed code comes back upper-cased with the Turkish dotted capital: "şişe-1"
            // becomes "ŞİŞE-1".
            EXPECT_EQ(d->STOK_KODU->text(), "ŞİŞE-1");
            d->CINSI->setText("Cam şişe");
            d->RAFNO->setText("R1");
            d->FIYAT2->setValue(25000);
            // F5 saves here; F12 cancels in the second run below.
            QTest::keyClick(d, Qt::Key_F5);
        },
        &id);
    ASSERT_TRUE(saved) << messages.texts().join("|").toStdString();
    EXPECT_EQ(code, "ŞİŞE-1");
    EXPECT_EQ(id, 21);
    TStokValueAllOf c;
    ASSERT_TRUE(GetStokFieldsAllOf("OTOSN", {}, 21, c));
    EXPECT_EQ(c.CINSI, "Cam şişe");
    EXPECT_EQ(c.RAFNO, "R1");
    EXPECT_EQ(c.FIYAT2, 25000);
    EXPECT_EQ(c.RESADI, "");
    EXPECT_EQ(c.YILB_MIK, 0);

    // The next new card does not inherit the shelf; cancelling saves nothing.
    code.clear();
    // The dialog is reused, so a second open must show empty fields and STOK_REC_ID_ 0, not the
    // shelf or price of the card just saved.
    EXPECT_FALSE(create(code, [](Thareketten_stok_tanimlama *d) {
        EXPECT_EQ(d->RAFNO->text(), "");
        EXPECT_EQ(d->FIYAT2->value(), 0);
        EXPECT_EQ(d->STOK_REC_ID_, 0);
        QTest::keyClick(d, Qt::Key_F12);
    }));
    // After a cancel, the shared dialog's DURUM stays false and the table still holds only the
    // first card.
    EXPECT_FALSE(hareketten_stok_tanimlama->DURUM);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 1);
}

TEST_P(CompactCard, RefusesDuplicatesMissingFieldsAndUsersWithoutTheInsertRight)
{
    insertCard(1, "A", "Elma");
    // Each case must keep the dialog open and show its own message. "a" clashes with the existing
    // "A" because codes are upper-cased, and "Elma" repeats that card's name.
    const struct {
        const char *code, *name, *message;
    } cases[] = {
        {" ", "x", "\r\nStok Kodu belirtilmemiş."},
        {"B", " ", "\r\nStok Cinsi belirtilmemiş."},
        {"a", "Yeni", "\r\nGirmeye çalıştırğınız \"Stok Kodu\" tanımlı."},
        {"B", "Elma", "\r\nGirmeye çalıştırğınız \"Stok Cinsi\" tanımlı."},
    };
    for (const auto &c : cases) {
        QString code = c.code;
        EXPECT_FALSE(create(code, [&](Thareketten_stok_tanimlama *d) {
            d->CINSI->setText(c.name);
            click(d, "btnTamam");
            EXPECT_TRUE(d->isVisible()) << "stays open";
        }));
        EXPECT_EQ(messages.last().text, c.message);
    }
    // Only the insert right of the card form is removed; the save is refused with its own message
    // and the count stays 1.
    FormRightsTable[RightsForm::yeni_stok_karti].Insx = false;
    QString code = "B";
    EXPECT_FALSE(create(code, [](Thareketten_stok_tanimlama *d) {
        d->CINSI->setText("Armut");
        click(d, "btnTamam");
    }));
    EXPECT_EQ(messages.last().text, "\r\nStok kartı ekleme yetkiniz yok.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 1);
}

TEST_P(CompactCard, DetailsOfOneCard)
{
    TStokValueAllOf c;
    c.OTOSN = 2;
    c.STOK_KODU = "D";
    c.CINSI = "Defter";
    c.FIYAT3 = 30000;
    c.YILB_MIK = 20000;
    insertCard(c);
    insertMovement(1, "D", QDate(2026, 3, 4), 10, 0, 4, 40);
    insertMovement(2, "D", QDate(2026, 3, 5), 0, 3, 6, 18);
    modal::ScopedHandler h([](QDialog *d) {
        auto *w = static_cast<Thareketten_stok_tanimlama *>(d);
        EXPECT_EQ(w->windowTitle(), "Stok Detay Bilgi");
        EXPECT_EQ(w->width(), 581);
        EXPECT_FALSE(w->CINSI->isEnabled());
        EXPECT_FALSE(w->btnVazgec->isVisible());
        EXPECT_EQ(w->CINSI->text(), "Defter");
        EXPECT_EQ(w->FIYAT3->value(), 30000);
        EXPECT_EQ(w->lblInDate->text(), "04.03.2026");
        EXPECT_EQ(w->lblOutAmount->text(), "18");
        EXPECT_EQ(w->lblMaxIn->text(), "40");
        // The quantity is the opening 20000 read as 2 (stored times 10000), plus 10 in, minus 3
        // out, giving 9. lblMaxIn 40 is the in movement's amount and lblOutAmount 18 the out
        // movement's amount.
        EXPECT_EQ(w->lblMiktar->text(), "9");
        return int(QDialog::Accepted);
    });
    ShowCardDetails("D");
    EXPECT_EQ(messages.count(), 0);

    // Two cards with one code (an old database): refused, and nothing of the
    // last card stays.
    allowSharedCodes();
    insertCard(3, "D", "Kopya");
    modal::ScopedHandler refused([](QDialog *d) {
        EXPECT_EQ(static_cast<Thareketten_stok_tanimlama *>(d)->CINSI->text(), "");
        EXPECT_EQ(static_cast<Thareketten_stok_tanimlama *>(d)->lblMiktar->text(), "");
        return int(QDialog::Accepted);
    });
    ShowCardDetails("D");
    // The dialog's fields stay blank, so nothing from card 2 is shown, and the lookup failure is
    // reported.
    EXPECT_EQ(messages.last().text, "\r\nStok Kartına erişilemedi.");
}

// Each test here runs once for every backend listed in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, CompactCard, DB_BACKENDS);

} // namespace
