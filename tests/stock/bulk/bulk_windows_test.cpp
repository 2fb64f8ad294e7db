// The bulk window, the multi-line entry, the recipes window and the receipt,
// driven as a user drives them, on both databases.
#include "stock/stock_fixture.h"

#include "common/input_prompt.h"
#include "db/datamod_tmp.h"
#include "platform/modal.h"
#include "platform/printing.h"
#include "shell/widgets/fixed_edit.h"
#include "stock/bulk/frm_hizli_stok_girisi.h"
#include "stock/bulk/frm_page_tp.h"
#include "stock/bulk/frm_recetetanimlari.h"
#include "stock/bulk/frm_yeni_hizli_hareket.h"
#include "stock/bulk/lines_model.h"
#include "stock/bulk/recipes.h"
#include "support/pdf_tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using bulk::BulkLinesModel;

namespace {

class BulkWindows : public StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FormRightsTable[RightsForm::yeni_stok_hareketi] = {true, true, true, true};
        insertCard(1, "KALEM", "Kurşun kalem", 2.5, 10, 12);
        insertCard(1, "KALEM", "Kurşun kalem", 2.5, 0, 0, "002");
        insertCard(2, "ŞİŞE", "Şişe", 4, 0, 0);
        ASSERT_TRUE(CreateTempTable(4));
    }
    void TearDown() override
    {
        printing::setDefaultPrinterForTests(-1);
        delete hizli_stok_girisi.data();
        delete yeni_hizli_hareket.data();
        delete receteTanimlari.data();
        StockWindowTest::TearDown();
    }

    // Types a value into a cell of the entry's grid as the editor commits it.
    static void type(Tyeni_hizli_hareket *d, int row, int column, const QString &text)
    {
        d->lines()->setData(d->lines()->index(row, column), text);
    }

    // Opens the entry from the bulk window; `user` plays the user inside.
    void runEntry(int direction, const std::function<void(Tyeni_hizli_hareket *)> &user)
    {
        Thizli_stok_girisi *w = BulkWindow();
        if (!w->isVisible())
            w->show();
        modal::ScopedHandler h([&](QDialog *d) {
            if (auto *entry = qobject_cast<Tyeni_hizli_hareket *>(d)) {
                entry->show();
                user(entry);
                if (entry->isVisible())
                    entry->close();
                return entry->result();
            }
            return int(QDialog::Rejected);
        });
        w->bulkEntry(direction);
    }

    int rows(const QString &company) { return scalar("SELECT COUNT(*) FROM stokhareketi_" + company).toInt(); }
};

TEST_P(BulkWindows, ABulkExitTypedScannedAndConfirmedIsSavedAndListed)
{
    insertBarcode(2, "869000");
    runEntry(1, [&](Tyeni_hizli_hareket *d) {
        EXPECT_EQ(d->windowTitle(), "Toplu Stok Çıkışı");
        EXPECT_EQ(d->Label3->text(), "Alıcı");
        EXPECT_TRUE(d->kritik_stok_seviye_kontrol->isEnabled());
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "kalem");
        type(d, 0, BulkLinesModel::MIKTAR, "2");
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 1, BulkLinesModel::DUDODENO, "869000");
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 2, BulkLinesModel::STOK_KODU, "KALEM");
        type(d, 2, BulkLinesModel::ISLEMYAPILAN, "İki#002");
        EXPECT_EQ(d->lines()->line(1).STOK_KODU, "ŞİŞE");
        EXPECT_EQ(d->lines()->line(0).TUTAR, toFixed(5));
        EXPECT_EQ(d->lblToplamTutar->text(), "11,5");
        d->Q6->setEditText("F-12");
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_TRUE(d->hrkf_drm) << messages.texts().join("|").toStdString();
    });
    EXPECT_EQ(rows("001"), 3);
    EXPECT_EQ(rows("002"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE EVRAKNO = 'F-12' AND CIKAN > 0").toInt(), 3);
    Thizli_stok_girisi *w = hizli_stok_girisi;
    EXPECT_EQ(w->wwDBGrid1->rowCount(), 3);
    EXPECT_EQ(w->Label6->text(), "11,5");
    EXPECT_EQ(w->Label9->text(), "-11,5");
}

TEST_P(BulkWindows, ClosingWithoutConfirmingAsksAndSavesNothing)
{
    messages.answer(msg::No);
    messages.answer(msg::Yes);
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        QTest::keyClick(d, Qt::Key_F12); // No: stays open
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_F12); // Yes: closes
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().text.contains("işlenmedi"));
    EXPECT_EQ(rows("001"), 0);
}

TEST_P(BulkWindows, ARefusedLineStopsTheConfirmationAndStaysRed)
{
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        type(d, 0, BulkLinesModel::ISLEMYAPILAN, "Bir#001");
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_FALSE(d->hrkf_drm);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->Panel1->isEnabled());
        EXPECT_TRUE(d->w_toplu_hareket->isVisibleTo(d));
        messages.answer(msg::Yes);
        d->reject();
    });
    EXPECT_TRUE(messages.texts().join("|").contains("Aynı şirket içerisinde veri aktarımı yapılamaz !"));
    EXPECT_EQ(rows("001"), 0);
}

TEST_P(BulkWindows, ARecipeExpandsIntoLinesTimesTheCount)
{
    std::int32_t kit = 0;
    ASSERT_EQ(recipes::add("KIT", &kit), recipes::Result::Ok);
    ASSERT_EQ(recipes::addComponent(kit, 1, toFixed(2)), recipes::Result::Ok);
    ASSERT_EQ(recipes::addComponent(kit, 2, toFixed(0.5)), recipes::Result::Ok);
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        modal::ScopedHandler inner([&](QDialog *dialog) {
            auto *r = qobject_cast<TreceteTanimlari *>(dialog);
            if (!r)
                return int(QDialog::Rejected);
            r->show();
            EXPECT_TRUE(r->ToolButton8->isVisible());
            r->miktar->setValue(toFixed(3));
            QTest::keyClick(r, Qt::Key_F3);
            return r->result();
        });
        QTest::keyClick(d, Qt::Key_F3);
        ASSERT_EQ(d->lines()->rowCount(), 2);
        EXPECT_EQ(d->lines()->line(0).MIKTAR, toFixed(6));
        EXPECT_EQ(d->lines()->line(1).MIKTAR, toFixed(1.5));
        EXPECT_EQ(d->lines()->line(1).TUTAR, toFixed(6));
        EXPECT_EQ(d->lines()->line(0).CINSI, "Kurşun kalem");
    });
}

TEST_P(BulkWindows, DeletingAMasterTakesItsChildAndRefreshesTheFooter)
{
    runEntry(1, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        type(d, 0, BulkLinesModel::ISLEMYAPILAN, "İki#002");
        QTest::keyClick(d, Qt::Key_F6);
    });
    ASSERT_EQ(rows("002"), 1);
    Thizli_stok_girisi *w = hizli_stok_girisi;
    EXPECT_EQ(w->Label6->text(), "2,5");
    messages.answer(msg::Yes);
    messages.answer(msg::Yes);
    w->wwDBGrid1->selectRow(0);
    w->Button3->click();
    EXPECT_EQ(rows("001"), 0);
    EXPECT_EQ(rows("002"), 0);
    EXPECT_EQ(w->Label6->text(), "0");
    EXPECT_EQ(w->wwDBGrid1->rowCount(), 0);
}

TEST_P(BulkWindows, ButtonsFollowTheRightsAndF5ActsOnlyWhenEnabled)
{
    FormRightsTable[RightsForm::yeni_stok_hareketi] = {true, false, false, false};
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    EXPECT_FALSE(w->Button1->isEnabled());
    EXPECT_FALSE(w->Button3->isEnabled());
    bool opened = false;
    modal::ScopedHandler h([&](QDialog *) {
        opened = true;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(w->btnHareketDuzenle->isEnabled()); // no movement card window yet
}

TEST_P(BulkWindows, TheReceiptGoesToTheDefaultPrinterOrAsksForOne)
{
    QTemporaryDir dir;
    printing::PdfRecorder recorder(dir.path());
    printing::setDefaultPrinterForTests(1);
    ProgramGlobals::HeaderFirmaAdi = "Çınar Ticaret";
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "ŞİŞE");
        type(d, 0, BulkLinesModel::FIYAT, "4,05");
        type(d, 0, BulkLinesModel::MIKTAR, "2,5");
        d->FisYazdir1->trigger();
        ASSERT_EQ(recorder.count(), 1);
        EXPECT_EQ(recorder.requests()[0].output, printing::Output::DefaultPrinter);
        const QString text = pdf::pageTexts(recorder.lastFile()).join('\n');
        EXPECT_TRUE(text.contains("Çınar Ticaret"));
        EXPECT_TRUE(text.contains("10,13"));
        EXPECT_TRUE(text.contains("On TL OnÜç KR")) << text.toStdString();

        printing::setDefaultPrinterForTests(0);
        messages.answer(msg::Yes);
        d->FisYazdir1->trigger();
        EXPECT_EQ(messages.last().text, "\r\nVarsayılan yazıcı tanımlı değil.\r\n\r\nYazıcı seçmek ister misiniz?");
        ASSERT_EQ(recorder.count(), 2);
        EXPECT_EQ(recorder.requests()[1].output, printing::Output::Printer);
        messages.answer(msg::Yes);
    });
}

TEST_P(BulkWindows, ReportSettingsAreCheckedThenKeptInTheFile)
{
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        modal::ScopedHandler inner([&](QDialog *dialog) {
            auto *p = qobject_cast<Tpage_tp *>(dialog);
            if (!p)
                return int(QDialog::Rejected);
            p->Topmargin->setText("abc");
            return int(QDialog::Accepted);
        });
        d->RaporAyarlari1->trigger();
        EXPECT_TRUE(messages.last().text.contains("Üst"));
        EXPECT_FALSE(QFile::exists(ProgramGlobals::AppDir + "RepSettings.ini"));
    });
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        modal::ScopedHandler inner([&](QDialog *dialog) {
            auto *p = qobject_cast<Tpage_tp *>(dialog);
            if (!p)
                return int(QDialog::Rejected);
            p->Topmargin->setText("25,5");
            p->OrientationCB->setCurrentIndex(1);
            return int(QDialog::Accepted);
        });
        d->RaporAyarlari1->trigger();
        EXPECT_DOUBLE_EQ(d->receiptPage().top, 25.5);
    });
    // The next showing reads them back.
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        EXPECT_DOUBLE_EQ(d->receiptPage().top, 25.5);
        EXPECT_TRUE(d->receiptPage().landscape);
    });
}

TEST_P(BulkWindows, RecipesAreDefinedInTheirWindow)
{
    TreceteTanimlari *r = RecipeWindow();
    r->show();
    EXPECT_FALSE(r->ToolButton8->isVisible());
    {
        modal::ScopedHandler h([&](QDialog *dialog) {
            auto *form = qobject_cast<InputPromptForm *>(dialog);
            if (!form)
                return int(QDialog::Rejected);
            form->edit->setText("  Çay Seti ");
            return int(QDialog::Accepted);
        });
        r->btnYeniRecete->click();
        r->btnYeniRecete->click(); // the same name again
    }
    EXPECT_EQ(messages.last().text, "\r\nGirdiğiniz reçete tanımlı!");
    ASSERT_EQ(r->wwDBGrid1->rowCount(), 1);
    EXPECT_EQ(r->wwDBGrid1->item(0, 0)->text(), "Çay Seti");
    r->Edit1->setText("çay seti");
    EXPECT_EQ(r->wwDBGrid1->currentRow(), 0);
    messages.answer(msg::Yes);
    r->btnReceteSil->click();
    EXPECT_EQ(r->wwDBGrid1->rowCount(), 0);
    r->btnReceteSil->click();
    EXPECT_EQ(messages.last().text, "\r\nTanımlı hiçbir reçete kaydı yok.");
}

INSTANTIATE_TEST_SUITE_P(Db, BulkWindows, DB_BACKENDS);

} // namespace
