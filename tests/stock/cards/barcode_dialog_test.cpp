// The barcode numbers of a card, through the dialog, on both databases.
#include "stock/stock_fixture.h"

#include "db/stock_lookups.h"
#include "db/sql_routines.h"
#include "platform/modal.h"
#include "shell/settings.h"
#include "stock/cards/barcode_rules.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

class BarcodeDialog : public StockWindowTest
{
protected:
    // The base SetUp may skip the test or stop on a fatal failure. Returning then keeps the test
    // from inserting a card or building the dialog on a database that is not ready. Card 4, "K-4",
    // is the card whose numbers the dialog edits, and the global barkod_tanimla points at the same
    // dialog.
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        insertCard(4, "K-4", "Kalem");
        dialog = new Tbarkod_tanimla;
        barkod_tanimla = dialog;
        dialog->_stok_id = 4;
        dialog->_stok_no = "K-4";
        dialog->_stok_cinsi = "Kalem";
    }
    // Shows the dialog modally and plays `user` in it.
    void run(const std::function<void(Tbarkod_tanimla *)> &user)
    {
        // Each run ends by closing the dialog and answering Rejected, so modal::exec returns and
        // the test can check the database afterwards.
        modal::ScopedHandler h([&](QDialog *d) {
            user(static_cast<Tbarkod_tanimla *>(d));
            d->close();
            return int(QDialog::Rejected);
        });
        modal::exec(dialog);
    }
    // Counts only card 4's rows, so numbers a test stores for other cards are left out.
    int rows() { return scalar("SELECT COUNT(*) FROM anastokgirisi_bar_001 WHERE OTOSN = 4").toInt(); }
    Tbarkod_tanimla *dialog = nullptr;
};

// The number is trimmed before it is stored, and the box is emptied after each add. Enter in the
// box adds just as the button does. All three numbers then find card K-4 through GetBar2StokNo,
// and the description stays with the number it was typed with.
TEST_P(BarcodeDialog, AddsTrimmedNumbersAndFindsTheCardByThem)
{
    insertBarcode(9, "555", "002"); // another company's number is free here
    run([&](Tbarkod_tanimla *d) {
        EXPECT_EQ(d->lblStokNo->text(), "K-4");
        EXPECT_TRUE(d->chkbar_oto_kayit->isChecked());
        d->txtbarkod->setText(" 8690001 ");
        d->txtaciklama->setText("koli");
        click(d, "btnEkle");
        EXPECT_TRUE(d->txtbarkod->text().isEmpty());
        // Scanned one after another, each ended by Enter.
        for (const char *n : {"8690002", "555"}) {
            QTest::keyClicks(d->txtbarkod, n);
            QTest::keyClick(d->txtbarkod, Qt::Key_Return);
        }
        EXPECT_EQ(d->DBGrid1->model()->rowCount(), 3);
    });
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(GetBar2StokNo("8690001"), "K-4");
    EXPECT_EQ(GetBar2StokNo("555"), "K-4");
    EXPECT_EQ(scalar("SELECT aciklama FROM anastokgirisi_bar_001 WHERE DUDODENO = '8690001'").toString(), "koli");
}

// "777 " trims to the number card 5 already has. The add stops with one message and writes no row
// for card 4.
TEST_P(BarcodeDialog, ANumberOfAnotherCardIsRefused)
{
    insertCard(5, "K-5", "Silgi");
    insertBarcode(5, "777");
    run([&](Tbarkod_tanimla *d) {
        d->txtbarkod->setText("777 ");
        click(d, "btnEkle");
    });
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "\r\nKayıt işlemi durduruldu..\r\n\r\nGirmeye çalıştırğınız \"Vovada No\" tanımlı.");
    EXPECT_EQ(rows(), 0);
    // The database refuses a second card for a number, too.
    EXPECT_FALSE(InsertSQL({IntValue(4), TextValue("777"), TextValue({})}, "anastokgirisi_bar"));
}

TEST_P(BarcodeDialog, DeleteAsksAndNeedsARow)
{
    // With no row in the list, Sil asks no question and deletes nothing.
    run([&](Tbarkod_tanimla *) { click(dialog, "btnSil"); });
    EXPECT_EQ(messages.count(), 0) << "an empty list asks nothing";
    insertBarcode(4, "111");
    insertBarcode(4, "222");
    messages.answer(msg::Yes);
    // Row 1 is the second of the two, "222"; the Yes answer lets it go and leaves "111".
    run([&](Tbarkod_tanimla *d) {
        d->DBGrid1->setCurrentIndex(d->DBGrid1->model()->index(1, 1));
        click(d, "btnSil");
    });
    EXPECT_EQ(messages.last().text, "\r\nAktif barkod kaydı silinecek.\r\n\r\nİşleme devam edilsin mi?");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(scalar("SELECT DUDODENO FROM anastokgirisi_bar_001").toString(), "111");
}

// Adding and deleting need the card change right; the check box is kept.
TEST_P(BarcodeDialog, ChangeRightAndAutoAddSetting)
{
    // With Updx cleared in the card form's rights, both buttons are disabled and AddBarcode itself
    // answers NotAllowed, so the rule does not rest on the buttons alone. The unticked box is
    // written to the settings: it reads false though the read defaults to true.
    FormRightsTable[RightsForm::yeni_stok_karti].Updx = false;
    run([&](Tbarkod_tanimla *d) {
        EXPECT_FALSE(d->btnEkle->isEnabled());
        EXPECT_FALSE(d->btnSil->isEnabled());
        d->chkbar_oto_kayit->setChecked(false);
    });
    EXPECT_EQ(AddBarcode(4, "1", {}), BarcodeAdd::NotAllowed);
    EXPECT_FALSE(Ayarlar().readBool("AYARLAR", "chkbar_oto_kayit", true));
    EXPECT_EQ(rows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Db, BarcodeDialog, DB_BACKENDS);

} // namespace
