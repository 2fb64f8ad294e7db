// The bulk window, the multi-line entry, the recipes window and the receipt,
// driven as a user drives them, on both databases.
#include "stock/stock_fixture.h"

#include "common/input_prompt.h"
#include "shell/frm_anasayfa.h"
#include "shell/frm_error_form.h"
#include "db/failure_hook.h"
#include "shell/frm_genel_ayarlar.h"
#include "db/datamod_tmp.h"
#include "db/db_admin.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "platform/numberformat.h"
#include "platform/row_window.h"
#include "platform/windowed_list_model.h"
#include "platform/modal.h"
#include "platform/printing.h"
#include "shell/widgets/export_dialog.h"
#include "support/event_turns.h"
#include "support/export_answer.h"
#include "shell/widgets/fixed_edit.h"
#include "stock/bulk/bulk_commands.h"
#include "stock/bulk/frm_hizli_stok_girisi.h"
#include "stock/bulk/frm_page_tp.h"
#include "stock/bulk/frm_recetetanimlari.h"
#include "stock/bulk/frm_yeni_hizli_hareket.h"
#include "stock/bulk/lines_model.h"
#include "stock/bulk/recipes.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"
#include "support/pdf_tools.h"
#include "support/print_queues.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsView>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include <sqlite3.h>

using bulk::BulkLine;
using bulk::BulkLines;
using bulk::BulkLinesModel;

namespace {

// Drives the bulk window, the multi-line entry, the recipe window and the movement card through
// their real widgets on each backend. SetUp gives every test the same cards and the same full
// rights. TearDown deletes the global windows and clears the rights, so the next test builds its
// windows afresh.
class BulkWindows : public StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // A skipped test or a failed base SetUp has no database to write into, so nothing more is
        // prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both forms get all four rights, so the windows' buttons start enabled. Tests about
        // rights overwrite only the entry they need.
        FormRightsTable[RightsForm::yeni_stok_hareketi] = {true, true, true, true};
        FormRightsTable[RightsForm::tanimlar] = {true, true, true, true};
        insertCard(1, "KALEM", "Kurşun kalem", 2.5, 10, 12);
        // The same KALEM card is also put into company 002. That lets a line with ISLEMYAPILAN
        // "İki#002" be stored as a transfer there.
        insertCard(1, "KALEM", "Kurşun kalem", 2.5, 0, 0, "002");
        insertCard(2, "ŞİŞE", "Şişe", 4, 0, 0);
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(CreateTempTable(4));
    }
    void TearDown() override
    {
        // The test printer choice is reset, whatever a receipt test set.
        printing::setDefaultPrinterForTests(-1);
        // Each global window is deleted so that no window, and none of its state, carries into the
        // next test.
        delete hizli_stok_girisi.data();
        delete yeni_hizli_hareket.data();
        delete receteTanimlari.data();
        delete yeni_stok_hareketi.data();
        // The rights table is emptied, so a later test has no rights until its own SetUp grants
        // them.
        FormRightsTable = {};
        StockWindowTest::TearDown();
    }

    // Types a value into a cell of the entry's grid as the editor commits it.
    static void type(Tyeni_hizli_hareket *d, int row, int column, const QString &text)
    {
        // Writes straight into the model, as a committed editor would. No editor opens, so what
        // the model does on setData still runs (the code lookup, the barcode lookup, the totals).
        // The grid's own Enter handling does not run.
        d->lines()->setData(d->lines()->index(row, column), text);
    }

    // Opens the entry from the bulk window; `user` plays the user inside.
    void runEntry(int direction, const std::function<void(Tyeni_hizli_hareket *)> &user)
    {
        // Direction 0 opens an entry and 1 an exit, as the titles and balances asserted below
        // show. The bulk window is shown first when it is hidden, because bulkEntry is called on
        // it.
        runEntryFrom(
            [direction] {
                Thizli_stok_girisi *w = BulkWindow();
                if (!w->isVisible())
                    w->show();
                w->bulkEntry(direction);
            },
            user);
    }
    // The same, opened by `open` (a command of the main window, a button).
    static void runEntryFrom(const std::function<void()> &open, const std::function<void(Tyeni_hizli_hareket *)> &user)
    {
        // While this handler lives, each modal dialog is handed to it instead of running its own
        // loop. The entry window is shown, played by user, closed if it is still open, and its
        // result is returned. Every other dialog is rejected. The handler is made before open() so
        // it catches the dialog that open() runs.
        modal::ScopedHandler h([&](QDialog *d) {
            if (auto *entry = qobject_cast<Tyeni_hizli_hareket *>(d)) {
                entry->show();
                user(entry);
                // The user part may already have closed the window, with F12 or by rejecting it.
                // Only a window left open is closed here.
                if (entry->isVisible())
                    entry->close();
                return entry->result();
            }
            return int(QDialog::Rejected);
        });
        open();
    }

    // The editor open in a cell of the entry's grid, after moving there.
    template <class Editor = QWidget>
    static Editor *editCell(Tyeni_hizli_hareket *d, int row, int column)
    {
        // Making the cell current opens its editor, as the window does. Only a visible widget
        // whose direct parent is the viewport counts, so widgets nested inside an editor, such as
        // its tool button, are passed over. Returns nullptr when no editor of that type is open.
        d->w_toplu_hareket->setCurrentIndex(d->lines()->index(row, column));
        for (Editor *e : d->w_toplu_hareket->viewport()->findChildren<Editor *>())
            if (e->isVisible() && e->parentWidget() == d->w_toplu_hareket->viewport())
                return e;
        return nullptr;
    }

    // The company code is pasted into the table name, so "001" counts the rows of
    // stokhareketi_001.
    int rows(const QString &company) { return scalar("SELECT COUNT(*) FROM stokhareketi_" + company).toInt(); }
};

TEST_P(BulkWindows, ABulkExitTypedScannedAndConfirmedIsSavedAndListed)
{
    // The barcode belongs to card 2, ŞİŞE, so a scan written into DUDODENO fills that line's code.
    insertBarcode(2, "869000");
    runEntry(1, [&](Tyeni_hizli_hareket *d) {
        EXPECT_EQ(d->windowTitle(), "Toplu Stok Çıkışı");
        EXPECT_EQ(d->Label3->text(), "Alıcı");
        EXPECT_TRUE(d->kritik_stok_seviye_kontrol->isEnabled());
        QTest::keyClick(d, Qt::Key_F5);
        // The code is typed in lower case and is still found. The line's amount, 5, is 2 at the
        // card's price of 2.5.
        type(d, 0, BulkLinesModel::STOK_KODU, "kalem");
        type(d, 0, BulkLinesModel::MIKTAR, "2");
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 1, BulkLinesModel::DUDODENO, "869000");
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 2, BulkLinesModel::STOK_KODU, "KALEM");
        type(d, 2, BulkLinesModel::ISLEMYAPILAN, "İki#002");
        EXPECT_EQ(d->lines()->line(1).STOK_KODU, "ŞİŞE");
        EXPECT_EQ(d->lines()->line(0).TUTAR, toFixed(5));
        // 11,5 is made of KALEM's 5, ŞİŞE's 4 and the third line's 2.5. The last two lines each
        // hold one piece.
        EXPECT_EQ(d->lblToplamTutar->text(), "11,5");
        d->Q6->setEditText("F-12");
        QTest::keyClick(d, Qt::Key_F6);
        // If the confirmation fails, the messages shown are printed to tell why.
        EXPECT_TRUE(d->hrkf_drm) << messages.texts().join("|").toStdString();
    });
    EXPECT_EQ(rows("001"), 3);
    // The third line names company 002, so its exit is mirrored there as one row.
    EXPECT_EQ(rows("002"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE EVRAKNO = 'F-12' AND CIKAN > 0").toInt(), 3);
    Thizli_stok_girisi *w = hizli_stok_girisi;
    EXPECT_EQ(w->wwDBGrid1->model()->rowCount(), 3);
    // The footer is filled when the window paints, so the window is painted before its labels are
    // read.
    PaintWindows();
    EXPECT_EQ(w->Label6->text(), "11,5");
    // For an exit, Label9 shows the same total with a minus sign.
    EXPECT_EQ(w->Label9->text(), "-11,5");
}

TEST_P(BulkWindows, ClosingWithoutConfirmingAsksAndSavesNothing)
{
    // Answers are used in the order they are queued. The first F12 gets No and stays open; the
    // second gets Yes and closes.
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
    // One question is asked for each F12, and the typed line never reached the table.
    EXPECT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().text.contains("işlenmedi"));
    EXPECT_EQ(rows("001"), 0);
}

TEST_P(BulkWindows, ARefusedLineStopsTheConfirmationAndStaysRed)
{
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        // A transfer that names company 001, the company being written to, is refused by the
        // confirmation.
        type(d, 0, BulkLinesModel::ISLEMYAPILAN, "Bir#001");
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_FALSE(d->hrkf_drm);
        EXPECT_TRUE(d->isVisible());
        // The window stays open and editable, with its grid shown, so the line can be corrected.
        EXPECT_TRUE(d->Panel1->isEnabled());
        EXPECT_TRUE(d->w_toplu_hareket->isVisibleTo(d));
        // Rejecting a window that still holds an unconfirmed line asks first; Yes lets it close.
        messages.answer(msg::Yes);
        d->reject();
    });
    EXPECT_TRUE(messages.texts().join("|").contains("Aynı şirket içerisinde veri aktarımı yapılamaz !"));
    EXPECT_EQ(rows("001"), 0);
}

TEST_P(BulkWindows, ARecipeExpandsIntoLinesTimesTheCount)
{
    std::int32_t kit = 0;
    // The recipe holds 2 of card 1 and 0.5 of card 2, added through the recipes module before any
    // window opens.
    ASSERT_EQ(recipes::add("KIT", &kit), recipes::Result::Ok);
    ASSERT_EQ(recipes::addComponent(kit, 1, toFixed(2)), recipes::Result::Ok);
    ASSERT_EQ(recipes::addComponent(kit, 2, toFixed(0.5)), recipes::Result::Ok);
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        // Catches the recipe window that F3 opens from the entry. It sets a count of 3 and chooses
        // with F3; any other dialog is rejected.
        modal::ScopedHandler inner([&](QDialog *dialog) {
            auto *r = qobject_cast<TreceteTanimlari *>(dialog);
            if (!r)
                return int(QDialog::Rejected);
            r->show();
            // ToolButton8 is shown only when the window is opened from the entry. Opened on its
            // own, it is hidden.
            EXPECT_TRUE(r->ToolButton8->isVisible());
            r->miktar->setValue(toFixed(3));
            QTest::keyClick(r, Qt::Key_F3);
            return r->result();
        });
        QTest::keyClick(d, Qt::Key_F3);
        ASSERT_EQ(d->lines()->rowCount(), 2);
        // Each component is multiplied by the count: 2 × 3 = 6 KALEM and 0.5 × 3 = 1.5 ŞİŞE.
        // ŞİŞE's amount is 1.5 at 4 = 6, and each line's name comes from its card.
        EXPECT_EQ(d->lines()->line(0).MIKTAR, toFixed(6));
        EXPECT_EQ(d->lines()->line(1).MIKTAR, toFixed(1.5));
        EXPECT_EQ(d->lines()->line(1).TUTAR, toFixed(6));
        EXPECT_EQ(d->lines()->line(0).CINSI, "Kurşun kalem");
    });
}

TEST_P(BulkWindows, DeletingAMasterTakesItsChildAndRefreshesTheFooter)
{
    // An exit of one KALEM to company 002 is confirmed and stored as a master row with its mirror.
    runEntry(1, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        type(d, 0, BulkLinesModel::ISLEMYAPILAN, "İki#002");
        QTest::keyClick(d, Qt::Key_F6);
    });
    ASSERT_EQ(rows("002"), 1);
    Thizli_stok_girisi *w = hizli_stok_girisi;
    PaintWindows();
    // The footer shows that one line's 2.5.
    EXPECT_EQ(w->Label6->text(), "2,5");
    // Two Yes answers are queued for the questions the delete asks.
    messages.answer(msg::Yes);
    messages.answer(msg::Yes);
    w->wwDBGrid1->selectRow(0);
    w->Button3->click();
    // Deleting the master row also removed its mirrored row in 002.
    EXPECT_EQ(rows("001"), 0);
    EXPECT_EQ(rows("002"), 0);
    PaintWindows();
    // After a paint, the footer and the list are empty again.
    EXPECT_EQ(w->Label6->text(), "0");
    EXPECT_EQ(w->wwDBGrid1->model()->rowCount(), 0);
}

TEST_P(BulkWindows, ButtonsFollowTheRightsAndF5ActsOnlyWhenEnabled)
{
    // Only the first of the four rights of the movement form is granted.
    FormRightsTable[RightsForm::yeni_stok_hareketi] = {true, false, false, false};
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    // The buttons that need the missing rights start disabled.
    EXPECT_FALSE(w->Button1->isEnabled());
    EXPECT_FALSE(w->Button3->isEnabled());
    bool opened = false;
    // Any dialog that opens is counted. F5 on a disabled action must open none.
    modal::ScopedHandler h([&](QDialog *) {
        opened = true;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_FALSE(opened);
    // The movement card applies the rights itself: without the change right
    // the movement opens read-only.
    insertMovement(4, "KALEM", QDate::currentDate(), 0, 1, 2.5, 2.5);
    // gooo reads the day again, so the movement just inserted is listed and can be edited.
    w->gooo();
    w->btnHareketDuzenle->click();
    ASSERT_TRUE(yeni_stok_hareketi && yeni_stok_hareketi->isVisible());
    EXPECT_EQ(yeni_stok_hareketi->HCRD.GIZLI_NO, 4);
    // The card opens on that movement, but its save button is disabled.
    EXPECT_FALSE(yeni_stok_hareketi->btnKaydet->isEnabled());
}

TEST_P(BulkWindows, AMovementIsEditedInTheCardAndTheListFollowsWhenItCloses)
{
    const QDate today = QDate::currentDate();
    insertMovement(5, "KALEM", today, 0, 2, 2.5, 5);
    insertMovement(6, "ŞİŞE", today, 3, 0, 4, 12);
    exec("UPDATE stokhareketi_001 SET KAYNAK = 'STOK'"); // as the bulk save writes them
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    PaintWindows();
    ASSERT_EQ(w->wwDBGrid1->model()->rowCount(), 2);
    w->wwDBGrid1->selectRow(0);
    // The first row is movement 5, and the card opens on it for editing.
    w->btnHareketDuzenle->click();
    Tyeni_stok_hareketi *card = yeni_stok_hareketi;
    ASSERT_TRUE(card && card->isVisible());
    EXPECT_EQ(card->RECSTATUS, EDIT__);
    EXPECT_EQ(card->HCRD.GIZLI_NO, 5);
    EXPECT_TRUE(w->btnHareketDuzenle->isEnabled()); // restored after the switch

    // Editing the row the card already shows only reports that it is active.
    w->btnHareketDuzenle->click();
    EXPECT_EQ(messages.last().text, "\r\nGeçiş yapmaya çalıştığınız Stok hareketi şuan zaten aktif.");
    // Deleting the movement that is open in the card is refused, even with Yes to the question,
    // and both rows stay.
    messages.answer(msg::Yes);
    w->Button3->click();
    EXPECT_EQ(messages.last().text, "\r\nSilmeye çalıştığınız Stok hareketi şuan aktif !");
    EXPECT_EQ(rows("001"), 2);

    // A double click switches an unchanged card to the row.
    w->wwDBGrid1->selectRow(1);
    // The signal is emitted directly, as a double click on row 1 would emit it. The card has no
    // change yet, so it moves to movement 6.
    emit w->wwDBGrid1->doubleClicked(w->wwDBGrid1->model()->index(1, 0));
    EXPECT_EQ(card->HCRD.GIZLI_NO, 6);
    auto *quantity = card->findChild<FixedEdit *>("Q7");
    ASSERT_NE(quantity, nullptr);
    // Changing the quantity leaves the card with an unsaved change. Switching to another row is
    // then refused, and the card stays on 6.
    quantity->setValue(toFixed(5));
    w->wwDBGrid1->selectRow(0);
    w->btnHareketDuzenle->click();
    EXPECT_TRUE(messages.last().text.startsWith("\r\nStok Hareket kaydına geçişi yapılamadı."));
    EXPECT_EQ(card->HCRD.GIZLI_NO, 6);

    // The card's totals are worked out again from the new quantity before it is saved.
    card->CalcTotals();
    card->findChild<QPushButton *>("btnKaydet")->click();
    EXPECT_EQ(scalar("SELECT GIREN FROM stokhareketi_001 WHERE GIZLI_NO = 6").toDouble(), 5);
    // The list is read again only when the card closes, so Label5 still shows the inserted row's 3
    // at 4 = 12.
    EXPECT_EQ(w->Label5->text(), "12"); // the card is still open
    card->close();
    PaintWindows();
    // 20 is the new quantity of 5 at the price of 4.
    EXPECT_EQ(w->Label5->text(), "20");
    EXPECT_EQ(w->wwDBGrid1->model()->index(1, 0).data().toString(), "5");
    // No database error was reported at any point in this sequence.
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(BulkWindows, AFailedCountOpensNoCardAndSaysNothingMore)
{
    insertMovement(5, "KALEM", QDate::currentDate(), 0, 2, 2.5, 5);
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    ASSERT_EQ(w->wwDBGrid1->model()->rowCount(), 1);
    // Renaming the table makes the row count that runs before the card opens fail.
    exec("ALTER TABLE stokhareketi_001 RENAME TO stokhareketi_old");
    // Earlier errors are cleared and earlier messages counted, so only what the click causes is
    // checked.
    errors.clear();
    const int shown = messages.count();
    w->btnHareketDuzenle->click();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "RCRD_CNT");
    EXPECT_EQ(messages.count(), shown) << "a failed count is neither \"none\" nor \"several\"";
    EXPECT_FALSE(yeni_stok_hareketi && yeni_stok_hareketi->isVisible());
    EXPECT_TRUE(w->btnHareketDuzenle->isEnabled());
    // The table gets its name back, so the remaining steps and TearDown find it.
    exec("ALTER TABLE stokhareketi_old RENAME TO stokhareketi_001");
}

TEST_P(BulkWindows, EditingAnEmptyDaySaysSoAndTheExportWritesTheFilteredDay)
{
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    // With no movement on the day, editing says so and makes no card.
    w->btnHareketDuzenle->click();
    EXPECT_EQ(messages.last().text, "\r\nKAYIT YOK...");
    EXPECT_FALSE(yeni_stok_hareketi);

    const QDate today = QDate::currentDate();
    insertMovement(5, "KALEM", today, 0, 2, 2.5, 5);
    insertMovement(6, "ŞİŞE", today, 3, 0, 4, 12);
    insertMovement(7, "KALEM", today.addDays(-1), 0, 1, 2.5, 2.5);
    exec("UPDATE stokhareketi_001 SET CINSI = 'Şişe ğüı', ISLEMYAPILAN = 'Çınar' WHERE GIZLI_NO = 6");
    w->tgcg->trigger(); // "Girişler"
    // Of today's two movements only 6 is an entry, and 7 is dated yesterday, so the filtered list
    // holds one row.
    ASSERT_EQ(w->wwDBGrid1->model()->rowCount(), 1);
    QTemporaryDir dir;
    // The export dialog is answered with a CSV file in the temporary folder. The file is then read
    // back under that name with its extension.
    modal::ScopedHandler h(ExportAsCsv(dir.filePath("gunluk")));
    w->btnExport->click();
    QFile f(dir.filePath("gunluk.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Rows end with CRLF. Empty parts are dropped, so the final line break adds no row.
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    // There is one header and one data row. The header holds column captions rather than field
    // names such as GIZLI_NO, and the Turkish letters survive in UTF-8.
    EXPECT_TRUE(lines[0].contains("Stok Kodu;Cinsi")) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains("GIZLI_NO"));
    EXPECT_TRUE(lines[1].contains("ŞİŞE;Şişe ğüı;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("Çınar"));
    EXPECT_EQ(errors.count(), 0);
}

// Enter in the grid of the multi-line entry: on to the next column, except
// where a lookup chose the cell or a scan opens the next line.
TEST_P(BulkWindows, EnterInTheGridMovesAsTheScanOptionSays)
{
    insertBarcode(2, "869000");
    // Each case opens the entry once and adds its lines. It puts the cursor on row 0 in the given
    // column, types into the editor or not, and presses Enter. It then checks where the cursor
    // went and how many lines there are.
    struct Case {
        const char *what;
        bool scanOption;
        int lines, column;
        QString typed; // empty: Enter on the grid, no editor open
        int hidden;    // a column the user hid, or -1
        int wantRow, wantColumn, wantLines;
    };
    using M = BulkLinesModel;
    const Case cases[] = {
        {"a found code goes to its quantity", false, 1, M::STOK_KODU, "kalem", -1, 0, M::MIKTAR, 1},
        {"a quantity goes to the next column", false, 1, M::MIKTAR, "3", -1, 0, M::BIRIMI, 1},
        {"a hidden column is passed over", false, 1, M::MIKTAR, "3", M::BIRIMI, 0, M::FIYAT, 1},
        {"a scan goes to the quantity", false, 1, M::DUDODENO, "869000", -1, 0, M::MIKTAR, 1},
        {"with the option a scan opens a line", true, 1, M::DUDODENO, "869000", -1, 1, M::DUDODENO, 2},
        {"with the option a quantity stays", true, 1, M::MIKTAR, "3", -1, 0, M::MIKTAR, 1},
        {"the last column goes to the next line", false, 2, M::OZELNO, "A1", -1, 1, M::DUDODENO, 2},
        {"the last cell stays", false, 1, M::OZELNO, "A1", -1, 0, M::OZELNO, 1},
        {"no editor: the next column", false, 1, M::CINSI, "", -1, 0, M::MIKTAR, 1},
        {"no editor, with the option: stays", true, 1, M::CINSI, "", -1, 0, M::CINSI, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        runEntry(0, [&](Tyeni_hizli_hareket *d) {
            QTableView *view = d->w_toplu_hareket;
            const auto openEditor = [view]() -> QLineEdit * {
                for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
                    if (e->isVisible())
                        return e;
                return nullptr;
            };
            // The scan option is set before any line is added, as a user would set it.
            d->chkbarkodsonrasi->setChecked(c.scanOption);
            if (c.hidden >= 0)
                view->horizontalHeader()->setSectionHidden(c.hidden, true);
            for (int i = 0; i < c.lines; ++i)
                QTest::keyClick(d, Qt::Key_F5);
            // Moving to a cell opens its editor, as in the window.
            view->setCurrentIndex(d->lines()->index(0, c.column));
            QLineEdit *editor = openEditor();
            ASSERT_NE(editor, nullptr);
            if (c.typed.isEmpty()) {
                // Escape closes the editor without committing. Return then reaches the grid
                // itself, with no editor open.
                QTest::keyClick(editor, Qt::Key_Escape);
                ASSERT_EQ(openEditor(), nullptr);
                QTest::keyClick(view, Qt::Key_Return);
            } else {
                // Selecting everything first makes the typed text replace what the cell held.
                editor->selectAll();
                QTest::keyClicks(editor, c.typed);
                QTest::keyClick(editor, Qt::Key_Return);
                // The model stores typed text in upper case, so "kalem" becomes "KALEM".
                EXPECT_EQ(d->lines()->data(d->lines()->index(0, c.column)).toString(), c.typed.toUpper());
            }
            EXPECT_EQ(view->currentIndex().row(), c.wantRow);
            EXPECT_EQ(view->currentIndex().column(), c.wantColumn);
            EXPECT_EQ(d->lines()->rowCount(), c.wantLines);
            // BIRIMI is shown again and the lines are emptied. The next case then starts from a
            // full grid, and closing asks nothing, which the final check on messages needs.
            view->horizontalHeader()->setSectionHidden(M::BIRIMI, false);
            d->lines()->setLines({});
        });
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('|').toStdString();
}

TEST_P(BulkWindows, TheReceiptGoesToTheDefaultPrinterOrAsksForOne)
{
    QTemporaryDir dir;
    // The recorder writes each print as a PDF file in the temporary folder and keeps its request.
    printing::PdfRecorder recorder(dir.path());
    // With 1 the receipt goes to the default printer. With 0, set further down, the user is asked
    // to choose one.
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
        // 4,05 × 2,5 = 10,125, which is printed rounded to 10,13. The same amount is also written
        // out in words.
        EXPECT_TRUE(text.contains("10,13"));
        EXPECT_TRUE(text.contains("On TL OnÜç KR")) << text.toStdString();

        printing::setDefaultPrinterForTests(0);
        messages.answer(msg::Yes);
        // With no default printer a question is asked; Yes sends the receipt to a printer the user
        // picks.
        d->FisYazdir1->trigger();
        EXPECT_EQ(messages.last().text, "\r\nVarsayılan yazıcı tanımlı değil.\r\n\r\nYazıcı seçmek ister misiniz?");
        ASSERT_EQ(recorder.count(), 2);
        EXPECT_EQ(recorder.requests()[1].output, printing::Output::Printer);
        messages.answer(msg::Yes);
    });
}

// "Fiş Yazdır" on the default printer of a real print system (a throw-away
// CUPS scheduler): printed on its PDF printer, or told when the queue is
// stopped, with nothing left waiting in it.
// Printing does not depend on the database: these run on SQLite only.
class BulkWindowsOnSqlite : public BulkWindows
{
};

bool bulkSaveProgressShown()
{
    // Only a visible top-level progress dialog named bulkSaveProgress counts, so other progress
    // windows are ignored.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog *>(w) && w->objectName() == "bulkSaveProgress" && w->isVisible())
            return true;
    return false;
}

// With the database file held by another program the save waits for it
// (seconds, with the entry window closed already): its progress window is
// on screen while it waits, so the save is not taken as done.
TEST_P(BulkWindowsOnSqlite, TheSaveShowsItsProgressWhileItWaitsForTheDatabase)
{
    QString error;
    // A second connection, opened under its own name, takes an exclusive lock on the same database
    // file.
    auto other = DbConnection::open(settings(), "otherProgram", &error);
    ASSERT_TRUE(other) << error.toStdString();
    QSqlQuery hold(other->db());
    // BEGIN EXCLUSIVE holds the lock until the ROLLBACK below.
    ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE"));
    // Each wait of the program's connection is seen here, and given up at
    // once instead of after the busy timeout.
    struct Waits {
        int count = 0;
        bool progressShown = false;
    } waits;
    // The driver handle is checked to be a sqlite3* before the cast, so another driver fails the
    // test instead of crashing it.
    const QVariant handle = db().db().driver()->handle();
    ASSERT_STREQ(handle.typeName(), "sqlite3*");
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
    // Returning 0 makes SQLite give up with a busy error at once. The handler's first call records
    // whether the progress window was on screen. The handler points at waits in this stack frame,
    // so it is replaced before the test returns.
    sqlite3_busy_handler(
        h,
        [](void *data, int) {
            auto *w = static_cast<Waits *>(data);
            if (w->count++ == 0)
                w->progressShown = bulkSaveProgressShown();
            return 0;
        },
        &waits);
    runEntryFrom([] { BulkWindow()->bulkEntry(1); },
                 [&](Tyeni_hizli_hareket *d) {
                     QTest::keyClick(d, Qt::Key_F5);
                     type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
                     QTest::keyClick(d, Qt::Key_F6);
                     // The confirmation itself succeeds; the failed save is reported only by the
                     // message checked below.
                     EXPECT_TRUE(d->hrkf_drm);
                 });
    EXPECT_GT(waits.count, 0);
    EXPECT_TRUE(waits.progressShown);
    // The progress window is gone once the save has given up.
    EXPECT_FALSE(bulkSaveProgressShown());
    EXPECT_EQ(messages.last().text, "\r\nKayıt işlemi gerçekleştirilemedi! > Kurşun kalem");
    hold.exec("ROLLBACK");
    hold.finish();
    // Setting a busy timeout replaces the handler above. That handler pointed at this frame's
    // waits, so it must not outlive the test.
    sqlite3_busy_timeout(h, 10000);
    // The held lock made the save fail, so nothing was stored.
    EXPECT_EQ(rows("001"), 0);
}

TEST_P(BulkWindowsOnSqlite, TheReceiptPrintsOnTheDefaultQueue)
{
    REQUIRE_PRINT_QUEUES();
    queues::Session session;
    ASSERT_TRUE(session.held());
    ProgramGlobals::HeaderFirmaAdi = "Çınar Ticaret";
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "ŞİŞE");
        type(d, 0, BulkLinesModel::FIYAT, "4,05");
        type(d, 0, BulkLinesModel::MIKTAR, "2,5");

        // The scheduler's pdf queue becomes the default printer the receipt goes to.
        queues::Session::setDefaultPrinter("pdf");
        d->FisYazdir1->trigger();
        // Waiting until the queue is idle makes sure the job has finished before its file is
        // looked for.
        ASSERT_TRUE(queues::Session::waitIdle("pdf"));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        const QStringList files = queues::Session::pdfs();
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(pdf::pageCount(files[0]), 1);
        // 595 × 842 points is an A4 page.
        EXPECT_TRUE(pdf::run("pdfinfo", {files[0]}).contains("595 x 842 pts"));
        // cups-pdf keeps the letters' shapes but not the text: the receipt
        // has about the ink of the same receipt printed to a PDF file.
        const int ink = queues::inkDots(pdf::render(files[0], 1, 100));
        {
            QTemporaryDir dir;
            printing::PdfRecorder recorder(dir.path());
            d->FisYazdir1->trigger();
            ASSERT_EQ(recorder.count(), 1);
            const int expected = queues::inkDots(pdf::render(recorder.lastFile(), 1, 100));
            // The two ink counts may differ by up to a fifth of the recorded file's count.
            EXPECT_NEAR(ink, expected, expected / 5);
        }

        // With the queue stopped, the receipt must be refused with a message rather than left
        // waiting.
        queues::Session::admin("cupsdisable", "pdf");
        d->FisYazdir1->trigger();
        // The queue is read before cancelAll, so a job left waiting is still seen.
        const bool waiting = !pdf::run("lpstat", {"-o", "pdf"}).trimmed().isEmpty();
        queues::Session::cancelAll("pdf");
        // Cancelling and enabling again put the queue back, whatever the checks below find.
        queues::Session::admin("cupsenable", "pdf");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.contains("\"pdf\" yazıcısı durdurulmuş")) << messages.last().text.toStdString();
        EXPECT_FALSE(waiting);
        // Still the single PDF from the first print; nothing came out of the stopped queue.
        EXPECT_EQ(queues::Session::pdfs().size(), 1);
    });
}

// The preview shows the page's whole width from its top, and the output
// bin chosen in "Rapor Ayarları" goes with the printed receipt.
TEST_P(BulkWindows, TheReceiptsPreviewAndOutputBin)
{
    QTemporaryDir dir;
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        type(d, 0, BulkLinesModel::STOK_KODU, "ŞİŞE");
        type(d, 0, BulkLinesModel::MIKTAR, "1");
        // It stays -1 if the preview never opens, so the check below fails.
        int zoomMode = -1;
        {
            modal::ScopedHandler preview([&](QDialog *dialog) {
                // Only the preview dialog is examined. It is shown and events are processed so the
                // view has laid out its page.
                auto *view = dialog->findChild<QPrintPreviewWidget *>();
                if (!view)
                    return int(QDialog::Rejected);
                zoomMode = view->zoomMode();
                dialog->show();
                QCoreApplication::processEvents();
                auto *pages = view->findChild<QGraphicsView *>();
                EXPECT_NE(pages, nullptr);
                if (pages) {
                    const QScrollBar *bar = pages->verticalScrollBar();
                    EXPECT_GT(bar->maximum(), bar->minimum()) << "the page is taller than the view";
                    // The scene's top-left, mapped into the view, must lie within the view's top
                    // quarter, so the view starts at the page's top.
                    const int top = pages->mapFromScene(pages->sceneRect().topLeft()).y();
                    EXPECT_GE(top, 0) << "the page's top is shown";
                    EXPECT_LT(top, pages->viewport()->height() / 4);
                }
                // The dialog is hidden before it is rejected, so no window is left on screen.
                dialog->hide();
                return int(QDialog::Rejected);
            });
            d->FisRaporla1->trigger();
        }
        EXPECT_EQ(zoomMode, QPrintPreviewWidget::FitToWidth);

        {
            modal::ScopedHandler settings([&](QDialog *dialog) {
                auto *p = qobject_cast<Tpage_tp *>(dialog);
                if (!p)
                    return int(QDialog::Rejected);
                // The output bin "Manual" is chosen and the settings are accepted.
                p->OutBinTp->setCurrentText("Manual");
                return int(QDialog::Accepted);
            });
            d->RaporAyarlari1->trigger();
        }
        // Made after the preview, the recorder sees only the print below.
        printing::PdfRecorder recorder(dir.path());
        printing::setDefaultPrinterForTests(1);
        d->FisYazdir1->trigger();
        ASSERT_EQ(recorder.count(), 1);
        EXPECT_EQ(recorder.requests()[0].outputBin, "Manual");
    });
}

TEST_P(BulkWindows, ReportSettingsAreCheckedThenKeptInTheFile)
{
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        modal::ScopedHandler inner([&](QDialog *dialog) {
            auto *p = qobject_cast<Tpage_tp *>(dialog);
            if (!p)
                return int(QDialog::Rejected);
            // A top margin that is not a number.
            p->Topmargin->setText("abc");
            return int(QDialog::Accepted);
        });
        d->RaporAyarlari1->trigger();
        // The field in error is named in the message, and no settings file is written.
        EXPECT_TRUE(messages.last().text.contains("Üst"));
        EXPECT_FALSE(QFile::exists(ProgramGlobals::AppDir + "RepSettings.ini"));
    });
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        modal::ScopedHandler inner([&](QDialog *dialog) {
            auto *p = qobject_cast<Tpage_tp *>(dialog);
            if (!p)
                return int(QDialog::Rejected);
            // A comma decimal is accepted. Index 1 of the orientation box gives landscape, as read
            // back below.
            p->Topmargin->setText("25,5");
            p->OrientationCB->setCurrentIndex(1);
            return int(QDialog::Accepted);
        });
        d->RaporAyarlari1->trigger();
        // Accepted settings apply at once to the window that is open.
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
    // Opened on its own, the window hides ToolButton8, which opening from the entry shows.
    EXPECT_FALSE(r->ToolButton8->isVisible());
    {
        modal::ScopedHandler h([&](QDialog *dialog) {
            auto *form = qobject_cast<InputPromptForm *>(dialog);
            if (!form)
                return int(QDialog::Rejected);
            // The name is typed with spaces around it and is stored trimmed, as "Çay Seti".
            form->edit->setText("  Çay Seti ");
            return int(QDialog::Accepted);
        });
        r->btnYeniRecete->click();
        // Both clicks get the same name; the second is refused and adds no row.
        r->btnYeniRecete->click(); // the same name again
    }
    EXPECT_EQ(messages.last().text, "\r\nGirdiğiniz reçete tanımlı!");
    ASSERT_EQ(r->wwDBGrid1->rowCount(), 1);
    EXPECT_EQ(r->wwDBGrid1->item(0, 0)->text(), "Çay Seti");
    // Typing in Edit1 finds the recipe whatever the case of its letters.
    r->Edit1->setText("çay seti");
    EXPECT_EQ(r->wwDBGrid1->currentRow(), 0);
    // The delete asks first; Yes removes the recipe.
    messages.answer(msg::Yes);
    r->btnReceteSil->click();
    EXPECT_EQ(r->wwDBGrid1->rowCount(), 0);
    // With no recipe left, the delete says so instead of asking.
    r->btnReceteSil->click();
    EXPECT_EQ(messages.last().text, "\r\nTanımlı hiçbir reçete kaydı yok.");
}

// Lines a failed save leaves stay, red, until they are saved or the user
// deletes them: only in the window of their own direction, whether it is
// opened from the main window or from the bulk window, and saved in it.
TEST_P(BulkWindows, LinesAFailedSaveLeftStayUntilSavedOrDeleted)
{
    Tfrmana main;
    // The bulk windows are made for main before any of its commands is triggered.
    createBulkWindows(main);
    main.HIZLIHAREKETGR1->trigger();
    ASSERT_TRUE(hizli_stok_girisi && hizli_stok_girisi->isVisible());
    // 2147483647 is the largest 32-bit value; at it the counter has no id left. 100 makes it give
    // ids again.
    const auto failSaves = [&](bool fail) {
        // At its end the counter gives no id: the line's save fails.
        exec(QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(fail ? 2147483647 : 100));
    };
    // Adds a line at the end, fills in its code and quantity, and confirms. The confirmation
    // succeeds even when the save behind it then fails.
    const auto typeAndConfirm = [&](Tyeni_hizli_hareket *d, const QString &code, const QString &quantity) {
        QTest::keyClick(d, Qt::Key_F5);
        const int row = d->lines()->rowCount() - 1;
        type(d, row, BulkLinesModel::STOK_KODU, code);
        type(d, row, BulkLinesModel::MIKTAR, quantity);
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_TRUE(d->hrkf_drm) << messages.texts().join('|').toStdString();
    };
    // The net of a code in 001, GIREN minus CIKAN, or 0 when the code has no rows.
    const auto balance = [&](const QString &code) {
        return scalar("SELECT COALESCE(SUM(GIREN - CIKAN), 0) FROM stokhareketi_001 WHERE STOK_KODU = '" + code + "'")
            .toDouble();
    };
    // Makes an opener for runEntryFrom from the main window's command: entry for 0, exit for 1.
    // main is captured by reference, so the opener must not outlive it.
    const auto openFromMain = [&](int direction) {
        return [&main, direction] { (direction == 0 ? main.TopluStokGirisi1 : main.TopluStokCikisi1)->trigger(); };
    };
    // The bulk window's Button1 opens an entry and its Button2 an exit.
    const auto openFromBulkWindow = [](int direction) {
        return [direction] { (direction == 0 ? hizli_stok_girisi->Button1 : hizli_stok_girisi->Button2)->click(); };
    };
    // Each path fails a save in one direction and opens the other direction to check the line is
    // absent. It then saves the line from its own direction by the other route. The entry of 3
    // leaves +3; the exit of 4 leaves -4.
    const struct {
        const char *what;
        int direction;
        std::function<void()> failIn, otherWay, ownWay;
        double balance;
    } paths[] = {
        {"an entry failed from the main window", 0, openFromMain(0), openFromMain(1), openFromBulkWindow(0), 3},
        {"an exit failed from the bulk window", 1, openFromBulkWindow(1), openFromMain(0), openFromMain(1), -4},
    };
    for (const auto &p : paths) {
        SCOPED_TRACE(p.what);
        // The previous path's rows are removed, so the counts and the balance belong to this path
        // alone.
        exec("DELETE FROM stokhareketi_001");
        failSaves(true);
        runEntryFrom(p.failIn, [&](Tyeni_hizli_hareket *d) {
            typeAndConfirm(d, "KALEM", p.direction == 0 ? "3" : "4");
        });
        EXPECT_EQ(messages.last().text, "\r\nKayıt işlemi gerçekleştirilemedi! > Kurşun kalem");
        failSaves(false);

        // The other direction's window does not show it; closing it
        // without confirming drops what was typed there, not the red line.
        runEntryFrom(p.otherWay, [&](Tyeni_hizli_hareket *d) {
            EXPECT_EQ(d->lines()->rowCount(), 0);
            QTest::keyClick(d, Qt::Key_F5);
            type(d, 0, BulkLinesModel::STOK_KODU, "ŞİŞE");
            messages.answer(msg::Yes);
            // F12 with an unconfirmed typed line asks first; Yes closes the window and drops the
            // line.
            QTest::keyClick(d, Qt::Key_F12);
            EXPECT_FALSE(d->isVisible());
        });
        // Nothing was stored: the ŞİŞE typed there was dropped, and the red line was not touched.
        EXPECT_EQ(rows("001"), 0);
        // Its own direction's window shows it, red, and stores it its way.
        runEntryFrom(p.ownWay, [&](Tyeni_hizli_hareket *d) {
            ASSERT_EQ(d->lines()->rowCount(), 1);
            EXPECT_TRUE(d->lines()->line(0).DRM);
            EXPECT_EQ(d->lines()->line(0).STOK_KODU, "KALEM");
            QTest::keyClick(d, Qt::Key_F6);
            EXPECT_TRUE(d->hrkf_drm);
        });
        EXPECT_EQ(rows("001"), 1);
        EXPECT_EQ(balance("KALEM"), p.balance);
        // Once stored, the line is gone from both directions.
        for (const int direction : {0, 1})
            runEntry(direction, [&](Tyeni_hizli_hareket *d) { EXPECT_EQ(d->lines()->rowCount(), 0); });
    }

    // Deleted by the user, a red line is gone for good.
    failSaves(true);
    // An entry of ŞİŞE now fails and stays as a red line.
    runEntry(0, [&](Tyeni_hizli_hareket *d) { typeAndConfirm(d, "ŞİŞE", "1"); });
    failSaves(false);
    runEntryFrom(openFromMain(0), [&](Tyeni_hizli_hareket *d) {
        ASSERT_EQ(d->lines()->rowCount(), 1);
        messages.answer(msg::Yes);
        // Deleting asks first; Yes removes the line for good.
        d->btnHareketSil->click();
        EXPECT_EQ(messages.last().text, "\r\nAktif satır silinecek.\r\n\r\nişeme devam edilsin mi?");
        EXPECT_EQ(d->lines()->rowCount(), 0);
        QTest::keyClick(d, Qt::Key_F12);
    });
    runEntry(0, [&](Tyeni_hizli_hareket *d) { EXPECT_EQ(d->lines()->rowCount(), 0); });
    // The one row left is the second path's KALEM; the deleted ŞİŞE was never stored.
    EXPECT_EQ(rows("001"), 1);
}

// A red line an older version kept names neither its direction nor its
// place: the window asks whether it is this company's, and leaves it
// untouched unless told so; taken, it says that its direction is not known,
// and saving it there gives it that window's direction.
TEST_P(BulkWindows, ARedLineOfAnOlderVersionIsTakenOnlyWhenTheUserSaysWhose)
{
    // The scratch database's HizliHarket table is replaced by one in an older layout, without the
    // columns that tell direction and place. It holds one red line of 4 KALEM.
    QSqlQuery older(TDATAMOD_TMP::scratchDatabase());
    ASSERT_TRUE(older.exec("DROP TABLE HizliHarket"));
    ASSERT_TRUE(older.exec("CREATE TABLE HizliHarket(DUDODENO VARCHAR(25), STOK_KODU VARCHAR(22), CINSI VARCHAR(80), "
                           "ACIKLAMA1 VARCHAR(40), ISLEMYAPILAN VARCHAR(40), EVRAKNO VARCHAR(15), MIKTAR REAL, "
                           "BIRIMI VARCHAR(30), FIYAT REAL, TUTAR REAL, ISKONTO REAL, KDV REAL, ISK_TUT REAL, "
                           "KDV_TUT REAL, OZELNO VARCHAR(6), DRM SMALLINT, KRITIK SMALLINT)"));
    ASSERT_TRUE(older.exec("INSERT INTO HizliHarket (STOK_KODU, CINSI, MIKTAR, DRM) VALUES ('KALEM', 'Kurşun kalem', 4, 1)"));
    // finish releases the query before the windows read the table.
    older.finish();
    const QString question = "\r\nProgramın önceki bir sürümünden kalan 1 kırmızı satırın hangi veritabanına ve şirkete "
                             "ait olduğu bilinmiyor.\r\n\r\nBu satırlar bu veritabanının 001 numaralı şirketine mi "
                             "ait?\r\n\r\nHayır derseniz satırlar dokunulmadan bekler.";
    // The default answer to the question is No, and No leaves the line untouched, so the window
    // shows nothing.
    messages.answer(msg::No);
    runEntry(1, [&](Tyeni_hizli_hareket *d) {
        EXPECT_EQ(d->lines()->rowCount(), 0);
        EXPECT_EQ(messages.last().text, question);
        EXPECT_EQ(messages.last().defaultButton, msg::No);
    });
    // Yes takes the line. A second notice then says its direction is not known and that, here, it
    // will be saved as an exit.
    messages.answer(msg::Yes);
    runEntry(1, [&](Tyeni_hizli_hareket *d) {
        ASSERT_EQ(d->lines()->rowCount(), 1);
        // Messages gather across both runs, so mid(1) passes over the first run's question.
        EXPECT_EQ(messages.texts().mid(1),
                  QStringList({question, "\r\nÖnceki bir kayıttan kalan kırmızı satırların giriş mi çıkış mı olduğu "
                                         "bilinmiyor.\r\n\r\nBurada işlenirlerse çıkış olarak kaydedilecekler."}));
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_TRUE(d->hrkf_drm);
    });
    // Saved in the exit window, the line's 4 went to CIKAN and nothing was written to GIREN.
    EXPECT_EQ(scalar("SELECT SUM(CIKAN) FROM stokhareketi_001 WHERE STOK_KODU = 'KALEM'").toDouble(), 4);
    EXPECT_EQ(scalar("SELECT SUM(GIREN) FROM stokhareketi_001").toDouble(), 0);
}

// The scratch database is the user's, shared by every program folder,
// database and company: a line a failed save kept shows and is stored only
// in the database, company and direction it was typed in. Another place
// neither shows nor stores it, and leaves it for its own window.
TEST_P(BulkWindows, AKeptLineShowsAndIsStoredOnlyWhereItWasTyped)
{
    QString error;
    const DbSettings own = settings();
    // Another program folder's database, with the same company and card.
    QTemporaryDir otherFolder;
    const DbSettings other = DbSettings::sqlite(otherFolder.filePath(QString::fromLatin1(kSqliteFileName)));
    // appdb::open switches the program to this other file. The database and company 001 are then
    // created and the card inserted there.
    ASSERT_TRUE(appdb::open(other, &error)) << error.toStdString();
    ASSERT_TRUE(dbadmin::CreateDatabase(db()).ok);
    ASSERT_TRUE(dbadmin::AddCompany(db(), "001", "Bir").ok);
    insertCard(1, "KALEM", "Kurşun kalem", 2.5, 10, 12);
    // Opens the database again only when its file or data source differs, then sets the active
    // company. A failed ASSERT inside the lambda returns from the lambda only.
    const auto useDatabase = [&](const DbSettings &s, const QString &company) {
        if (db().settings().sqliteFile != s.sqliteFile || db().settings().dataSource != s.dataSource) {
            ASSERT_TRUE(appdb::open(s, &error)) << error.toStdString();
        }
        ProgramGlobals::ActiveCompanyCode = company;
    };
    useDatabase(own, "001");
    const auto entryFromMainWindow = [](int direction) {
        return [direction] { BulkWindow()->bulkEntry(direction); };
    };
    // An exit of 4 KALEM in 001 whose save fails: at its end the counter gives no id.
    exec("UPDATE RefTbl_001 SET LRID = 2147483647 WHERE FNM = 'stokhareketi'");
    runEntryFrom(entryFromMainWindow(1), [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        type(d, 0, BulkLinesModel::MIKTAR, "4");
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_TRUE(d->hrkf_drm);
    });
    // The places below all depend on this line having been kept, so a failure here stops the test.
    ASSERT_EQ(messages.last().text, "\r\nKayıt işlemi gerçekleştirilemedi! > Kurşun kalem");
    // From here the counter gives ids again.
    exec("UPDATE RefTbl_001 SET LRID = 100 WHERE FNM = 'stokhareketi'");

    // Only the last place, company 001 of this database in the exit direction, shows and stores
    // the line. The first three show nothing, and confirming an empty window does not succeed.
    const struct {
        const char *what;
        // database refers to own or other, which outlive both loops.
        const DbSettings &database;
        const char *company;
        int direction;
        int shown;
    } places[] = {
        {"another company of the database", own, "002", 1, 0},
        {"the same company of another database", other, "001", 1, 0},
        {"the other direction", own, "001", 0, 0},
        {"where it was typed", own, "001", 1, 1},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.what);
        useDatabase(p.database, p.company);
        const QString table = "stokhareketi_" + QString::fromLatin1(p.company);
        // The count is taken before and after, so each place's own table shows whether a row was
        // added.
        const int before = scalar("SELECT COUNT(*) FROM " + table).toInt();
        runEntryFrom(entryFromMainWindow(p.direction), [&](Tyeni_hizli_hareket *d) {
            EXPECT_EQ(d->lines()->rowCount(), p.shown);
            QTest::keyClick(d, Qt::Key_F6);
            EXPECT_EQ(d->hrkf_drm, p.shown > 0);
        });
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + table).toInt(), before + p.shown);
        useDatabase(own, "001");
    }
    // The one stored row is the exit of 4 KALEM in this database's company 001.
    EXPECT_EQ(scalar("SELECT SUM(CIKAN) FROM stokhareketi_001 WHERE STOK_KODU = 'KALEM'").toDouble(), 4);
    EXPECT_EQ(rows("002"), 0);
    // Stored, it is gone from every place.
    for (const auto &p : places) {
        useDatabase(p.database, p.company);
        runEntryFrom(entryFromMainWindow(p.direction),
                     [&](Tyeni_hizli_hareket *d) { EXPECT_EQ(d->lines()->rowCount(), 0) << p.what; });
    }
    useDatabase(own, "001");
}

// A line that fails during a bulk save is told in windows the user can
// answer: no progress window stands over them, also when its own timer
// shows it while the error window is up. The run goes on with the next
// line, and at every question the scratch table holds exactly the lines not
// stored yet, so a program ended there keeps them for the next exit.
TEST_P(BulkWindows, AFailedLineOfABulkSaveIsToldInWindowsThatCanBeAnswered)
{
    // A trigger refuses every insert of ŞİŞE into company 001: SQLite's RAISE on one backend, a
    // plpgsql function on the other. ŞİŞE's saves fail while KALEM's go through.
    if (GetParam() == Backend::SQLite) {
        exec("CREATE TRIGGER no_sise BEFORE INSERT ON stokhareketi_001 WHEN NEW.STOK_KODU = 'ŞİŞE' "
             "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    } else {
        exec("CREATE FUNCTION no_sise() RETURNS trigger AS $$ BEGIN IF NEW.STOK_KODU = 'ŞİŞE' THEN "
             "RAISE EXCEPTION 'kilitli'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        exec("CREATE TRIGGER no_sise BEFORE INSERT ON stokhareketi_001 FOR EACH ROW EXECUTE FUNCTION no_sise()");
    }
    // The program's own failure path: the error window, run modally.
    dbreport::setFailureHandler([](const QString &tag, const QString &error, const QString &statement) {
        error_form()->showError(tag, error + QStringLiteral("\r\r\n") + statement);
    });
    // Any visible progress dialog counts here, not only the bulk save's.
    const auto progressShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<QProgressDialog *>(w) && w->isVisible(); });
    };
    // Reads the scratch table for the current database and company, and lists the codes of the
    // exit lines kept for it, in order.
    const auto waiting = [] {
        BulkLines table;
        EXPECT_TRUE(bulk::readScratchLines(bulk::currentPlace(), table, nullptr));
        QStringList codes;
        for (const BulkLine &l : bulk::keptLinesFor(table, 1).mine)
            codes << l.STOK_KODU;
        return codes;
    };
    QList<QStringList> waitingAtErrors;
    int answered = 0;
    // The entry types ŞİŞE, KALEM, ŞİŞE and confirms them as an exit. Each error form is run
    // modally and answered from a timer, and any other dialog is rejected.
    modal::ScopedHandler h([&](QDialog *d) {
        if (auto *entry = qobject_cast<Tyeni_hizli_hareket *>(d)) {
            for (const char *code : {"ŞİŞE", "KALEM", "ŞİŞE"}) {
                QTest::keyClick(entry, Qt::Key_F5);
                type(entry, entry->lines()->rowCount() - 1, BulkLinesModel::STOK_KODU, QString::fromUtf8(code));
            }
            QTest::keyClick(entry, Qt::Key_F6);
            return entry->result();
        }
        auto *form = qobject_cast<Terror_form *>(d);
        if (!form)
            return int(QDialog::Rejected);
        // As on screen: run modally, answered by a click on "Tamam".
        form->hide();
        // The timer fires inside exec's own loop, once the form is the modal window on screen.
        QTimer::singleShot(0, form, [&, form] {
            QCoreApplication::processEvents(); // the timers due meanwhile
            // Records which lines are still waiting when each error is shown.
            waitingAtErrors << waiting();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), form);
            EXPECT_FALSE(progressShown());
            const QPoint tamam = form->btnTamam->mapTo(form, form->btnTamam->rect().center());
            // The click goes through the form's native window at the centre of Tamam, as a user's
            // click would.
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, tamam);
            // If the form is still visible, the click did not close it. Rejecting it ends exec, so
            // the run does not hang.
            if (form->isVisible()) {
                ADD_FAILURE() << "\"Tamam\" takes no click";
                form->reject();
            } else {
                ++answered;
            }
        });
        // exec runs the form's own modal loop, and its result is returned to the caller.
        return form->exec();
    });
    // Each message box asked for must have no modal window over it and no progress window up.
    messages.onRequest([&](const msg::Request &) {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window stands over the box";
        EXPECT_FALSE(progressShown());
    });
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    // bulkEntry(1) returns only after the whole run, so the hook is removed only then.
    w->bulkEntry(1);
    messages.onRequest({});

    EXPECT_EQ(answered, 2);
    // At the first error nothing had been stored. At the second, KALEM had been stored and the
    // first ŞİŞE kept, so two ŞİŞE were waiting.
    EXPECT_EQ(waitingAtErrors, (QList<QStringList>{{"ŞİŞE", "KALEM", "ŞİŞE"}, {"ŞİŞE", "ŞİŞE"}}));
    EXPECT_EQ(messages.texts(), QStringList(2, "\r\nKayıt işlemi gerçekleştirilemedi! > Şişe"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE STOK_KODU = 'KALEM' AND CIKAN = 1").toInt(), 1);
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(waiting(), QStringList({"ŞİŞE", "ŞİŞE"}));
    EXPECT_FALSE(progressShown());
}

TEST_P(BulkWindows, PickingADayInTheCalendarListsThatDay)
{
    const QDate today = QDate::currentDate();
    // A movement dated yesterday, worth 7.5; today's list starts empty.
    insertMovement(5, "KALEM", today.addDays(-1), 3, 0, 2.5, 7.5);
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    ASSERT_EQ(w->wwDBGrid1->model()->rowCount(), 0);
    QCalendarWidget *calendar = w->harket_tarihi->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    const auto openCalendar = [&] {
        // The drop-down arrow at the right end of the box.
        QTest::mouseClick(w->harket_tarihi, Qt::LeftButton, {},
                          QPoint(w->harket_tarihi->width() - 4, w->harket_tarihi->height() / 2));
        // The click on the drop-down arrow must open the calendar, or nothing below means
        // anything.
        ASSERT_TRUE(calendar->isVisible());
    };
    openCalendar();
    calendar->setSelectedDate(today.addDays(-1));
    // Return in the calendar's table picks the selected day and closes the popup.
    QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Return);
    PaintWindows();
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(w->harket_tarihi->date(), today.addDays(-1));
    EXPECT_EQ(w->wwDBGrid1->model()->rowCount(), 1);
    // 7,5 is 3 at 2.5.
    EXPECT_EQ(w->Label5->text(), "7,5");

    // Closed without a pick: the day stays and is read again.
    insertMovement(6, "ŞİŞE", today.addDays(-1), 1, 0, 4, 4);
    openCalendar();
    // The popup's window is closed without picking a day.
    calendar->window()->close();
    PaintWindows();
    EXPECT_EQ(w->harket_tarihi->date(), today.addDays(-1));
    EXPECT_EQ(w->wwDBGrid1->model()->rowCount(), 2);
    // Read again, the day holds one more movement of 1 at 4, so 7.5 + 4 = 11,5.
    EXPECT_EQ(w->Label5->text(), "11,5");
}

// Another day or another direction opens on its first row, wherever the
// list was before.
TEST_P(BulkWindows, ANewDayOrDirectionOpensOnTheFirstRow)
{
    const QDate today = QDate::currentDate();
    for (int i = 1; i <= 3; ++i) {
        // Three movements today and three yesterday, so every day the moves reach has three rows.
        insertMovement(i, "KALEM", today, i, 0, 1, i);
        insertMovement(10 + i, "KALEM", today.addDays(-1), i, 0, 1, i);
    }
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    // The moves in order: back a day, forward, the entries filter, the exits filter, a date typed
    // and finished, and today.
    const std::function<void()> moves[] = {
        [&] { w->btnGeri->click(); },
        [&] { w->btnIleri->click(); },
        [&] { w->tgcg->trigger(); },
        [&] { w->tgct->trigger(); },
        [&] {
            w->harket_tarihi->setDate(today.addDays(-1));
            emit w->harket_tarihi->editingFinished();
        },
        [&] { w->btnBugun->click(); },
    };
    for (const auto &move : moves) {
        // Each move must leave three rows, which is checked before the next move.
        ASSERT_EQ(w->wwDBGrid1->model()->rowCount(), 3);
        // The last row is selected, so a list that kept its row after the move fails the check.
        w->wwDBGrid1->selectRow(2);
        move();
        EXPECT_EQ(w->wwDBGrid1->currentIndex().row(), 0) << "on " << w->harket_tarihi->date().toString().toStdString();
    }
}

// A day of more movements than a screen opens on its first screen alone;
// the count and the footer follow its paint, the rest is read as the grid reaches it, and the footer
// sums the whole day.
TEST_P(BulkWindows, ALongDayOpensOnItsFirstScreen)
{
    constexpr int kMovements = 600;
    const QDate today = QDate::currentDate();
    // Movement i is worth i, so the day's total is 600 × 601 / 2 = 180300.
    for (int i = 1; i <= kMovements; ++i)
        insertMovement(i, "KALEM", today, 1, 0, 2, i);
    exec("UPDATE stokhareketi_001 SET KAYNAK = 'STOK'");
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    QAbstractItemModel *grid = w->wwDBGrid1->model();
    // Before painting, only the first block is read, both in the model and in the rows held.
    EXPECT_EQ(grid->rowCount(), RowWindow::kBlock);
    EXPECT_EQ(w->dayList()->windowedRows()->heldRows(), RowWindow::kBlock);
    // Painting reads the rest of the rows and fills the footer with the whole day's sum.
    PaintWindows();
    EXPECT_EQ(w->Label5->text(), formatMask(ProgramGlobals::GDisplayFormat, toFixed(kMovements * (kMovements + 1) / 2)));
    ASSERT_EQ(grid->rowCount(), kMovements);
    EXPECT_EQ(grid->index(kMovements - 1, 3).data().toString(), "600");
    w->wwDBGrid1->selectRow(kMovements - 1);
    // Read again (as after a change), the list stays on the row it was on.
    w->gooo();
    EXPECT_EQ(w->wwDBGrid1->currentIndex().row(), kMovements - 1);
    // The card opens on the last row, movement 600, which was read in a later block.
    w->btnHareketDuzenle->click();
    ASSERT_TRUE(yeni_stok_hareketi && yeni_stok_hareketi->isVisible());
    EXPECT_EQ(yeni_stok_hareketi->HCRD.GIZLI_NO, kMovements);
    EXPECT_EQ(errors.count(), 0);
}

// Opened with F3 from the entry, the recipe window edits only with the
// definitions right that the menu asks for; choosing needs none.
TEST_P(BulkWindows, TheRecipeWindowFromTheEntryEditsOnlyWithTheDefinitionsRight)
{
    std::int32_t kit = 0;
    ASSERT_EQ(recipes::add("KIT", &kit), recipes::Result::Ok);
    ASSERT_EQ(recipes::addComponent(kit, 1, toFixed(2)), recipes::Result::Ok);
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "with the right" : "without the right");
        // The definitions right is all on or all off in each pass.
        FormRightsTable[RightsForm::tanimlar] = {right, right, right, right};
        StokSecimOK = false;
        int asked = 0; // prompts and pickers the recipe window opened
        runEntry(0, [&](Tyeni_hizli_hareket *d) {
            modal::ScopedHandler inner([&](QDialog *dialog) {
                auto *r = qobject_cast<TreceteTanimlari *>(dialog);
                if (!r) {
                    ++asked;
                    return int(QDialog::Rejected);
                }
                r->show();
                // With the right every editing button is enabled; without it none is.
                for (QPushButton *b :
                     {r->btnYeniRecete, r->btnReceteDuzelt, r->btnReceteSil, r->btnStokEkle, r->btnStokCikart})
                    EXPECT_EQ(b->isEnabled(), right) << b->objectName().toStdString();
                QTest::keyClick(r, Qt::Key_F1);                 // "Stok Ekle"
                emit r->wwDBGrid1->cellDoubleClicked(0, 0);     // "Reçete Düzelt"
                QTest::keyClick(r, Qt::Key_F3);                 // "Reçete Seç"
                return r->result();
            });
            QTest::keyClick(d, Qt::Key_F3);
            // Choosing works either way; the one-component recipe gives one line.
            EXPECT_EQ(d->lines()->rowCount(), 1);
        });
        // With the right, "Stok Ekle" and "Reçete Düzelt" each open one dialog; without it neither
        // opens anything.
        EXPECT_EQ(asked, right ? 2 : 0);
    }
}

// F7, F8, F9 and Ctrl+1..4 work on the current line only from the grid; a
// price level whose read fails leaves the price as it was.
TEST_P(BulkWindows, LineKeysActInTheGridOnlyAndAFailedPriceReadKeepsThePrice)
{
    TStokValueAllOf card;
    card.OTOSN = 3;
    card.STOK_KODU = "DEFTER";
    card.CINSI = "Defter";
    card.FIYAT1 = toFixed(1);
    card.FIYAT2 = toFixed(2);
    card.FIYAT3 = toFixed(3);
    card.FIYAT4 = toFixed(4);
    // DEFTER carries the prices 1 to 4 on its four levels, so Ctrl+n gives price n.
    insertCard(card);
    // The base line has price 1, VAT 18 and discount 10, so any change shows which key acted.
    bulk::BulkLine base;
    base.STOK_KODU = "DEFTER";
    base.CINSI = "Defter";
    base.FIYAT = toFixed(1);
    base.KDV = toFixed(18);
    base.ISKONTO = toFixed(10);
    struct Case {
        const char *what;
        const char *focus;
        int key;
        Qt::KeyboardModifiers mods;
        double price, vat, discount;
    };
    const Case cases[] = {
        {"F7 clears VAT and discount", "w_toplu_hareket", Qt::Key_F7, {}, 1, 0, 0},
        {"F8 clears the VAT", "w_toplu_hareket", Qt::Key_F8, {}, 1, 0, 10},
        {"F9 with Shift clears the discount", "w_toplu_hareket", Qt::Key_F9, Qt::ShiftModifier, 1, 18, 0},
        {"Ctrl+3 takes price 3", "w_toplu_hareket", Qt::Key_3, Qt::ControlModifier, 3, 18, 10},
        {"Ctrl+Shift+3 does nothing", "w_toplu_hareket", Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier, 1, 18, 10},
        {"F7 in the description does nothing", "Edit1", Qt::Key_F7, {}, 1, 18, 10},
        {"Ctrl+2 in the document box does nothing", "Q6", Qt::Key_2, Qt::ControlModifier, 1, 18, 10},
    };
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            // The line is reset before each case, so every case starts from the base values.
            d->lines()->setLine(0, base);
            QWidget *at = d->findChild<QWidget *>(QString::fromLatin1(c.focus));
            ASSERT_NE(at, nullptr);
            // The key goes to the focused widget. From Edit1 or Q6 it must not reach the line.
            at->setFocus();
            QTest::keyClick(at, Qt::Key(c.key), c.mods);
            EXPECT_EQ(d->lines()->line(0).FIYAT, toFixed(c.price));
            EXPECT_EQ(d->lines()->line(0).KDV, toFixed(c.vat));
            EXPECT_EQ(d->lines()->line(0).ISKONTO, toFixed(c.discount));
        }
        EXPECT_EQ(errors.count(), 0);

        d->lines()->setLine(0, base);
        // Renaming FIYAT2 makes the read of price level 2 fail.
        exec("ALTER TABLE anastokgirisi_001 RENAME COLUMN FIYAT2 TO FIYAT2X");
        d->w_toplu_hareket->setFocus();
        QTest::keyClick(d->w_toplu_hareket, Qt::Key_2, Qt::ControlModifier);
        EXPECT_EQ(d->lines()->line(0).FIYAT, toFixed(1)) << "a failed read is not a price of 0";
        ASSERT_EQ(errors.count(), 1);
        // The failure is reported once, tagged GetFieldValueR.
        EXPECT_EQ(errors.shown()[0].tag, "GetFieldValueR");
        // The column gets its name back for the rest of the test.
        exec("ALTER TABLE anastokgirisi_001 RENAME COLUMN FIYAT2X TO FIYAT2");
    });
}

TEST_P(BulkWindows, HeaderLabelsLeadTheirKeysToTheirBoxes)
{
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        const struct {
            const char *text;
            QWidget *box;
        } labels[] = {{"İşlem T&arihi", d->harket_tarihi}, {"Evrak &No", d->Q6}, {"Özel &Kod :", d->ozel_kod}};
        for (const auto &l : labels) {
            const QString text = QString::fromUtf8(l.text);
            QLabel *label = nullptr;
            // The last label with exactly that text is the one checked.
            for (QLabel *candidate : d->findChildren<QLabel *>())
                if (candidate->text() == text)
                    label = candidate;
            ASSERT_NE(label, nullptr) << l.text;
            // Without a box the "&" would be shown as it is.
            EXPECT_EQ(label->buddy(), l.box) << l.text;
        }
    });
}

TEST_P(BulkWindows, DraggingThePanelsMovesTheWindows)
{
    const auto drag = [](QWidget *window, QWidget *panel) {
        const QPoint start = window->pos();
        // Press 2 px inside the panel, move by (30, 20) and release; the window must move by the
        // same offset.
        const QPoint at(2, 2);
        const QPoint by(30, 20);
        // Each event made as it is sent: events of one device share their point.
        const auto send = [&](QEvent::Type type, const QPoint &offset, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            // The global point is taken from the panel's position at the moment each event is
            // sent, so it follows the window once it has moved.
            QMouseEvent e(type, at + offset, panel->mapToGlobal(at + offset), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(panel, &e);
        };
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, by, Qt::LeftButton, Qt::NoButton);
        return window->pos() - start;
    };
    Thizli_stok_girisi *w = BulkWindow();
    w->show();
    EXPECT_EQ(drag(w, w->Panel1), QPoint(30, 20));
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        EXPECT_EQ(drag(d, d->Panel1), QPoint(30, 20)) << "the top panel";
        EXPECT_EQ(drag(d, d->Panel2), QPoint(30, 20)) << "the bottom panel";
    });
}

// "Vovada okutma sonrası yeni kayıt aç" lets the grid's own keys add and
// delete lines, from an open editor too.
TEST_P(BulkWindows, WithTheScanOptionTheGridAddsAndDeletesLines)
{
    bulk::BulkLine typed;
    typed.STOK_KODU = "KALEM";
    struct Case {
        const char *what;
        bool option;
        int key;
        Qt::KeyboardModifiers mods;
        bool emptyLine;
        int wantLines;
        bool asked;
    };
    // Only with the option on do the keys change the lines: Insert adds a line, Down from a filled
    // last line adds one, and Ctrl+Delete asks and then deletes. Down from an empty line adds
    // nothing.
    const Case cases[] = {
        {"Insert opens a line", true, Qt::Key_Insert, {}, false, 2, false},
        {"Down from the last line opens one", true, Qt::Key_Down, {}, false, 2, false},
        {"but not from an empty one", true, Qt::Key_Down, {}, true, 1, false},
        {"Ctrl+Delete asks, then deletes", true, Qt::Key_Delete, Qt::ControlModifier, false, 0, true},
        {"without the option Insert adds nothing", false, Qt::Key_Insert, {}, false, 1, false},
        {"without the option Down adds nothing", false, Qt::Key_Down, {}, false, 1, false},
        {"without the option Ctrl+Delete deletes nothing", false, Qt::Key_Delete, Qt::ControlModifier, false, 1, false},
    };
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            d->chkbarkodsonrasi->setChecked(c.option);
            // Each case starts with one line, either empty or holding KALEM.
            d->lines()->setLines({c.emptyLine ? bulk::BulkLine{} : typed});
            // Messages are cleared, so each case counts only its own question.
            messages.clear();
            if (c.asked)
                messages.answer(msg::Yes);
            // The keys are sent to the open quantity editor, not to the grid.
            QWidget *editor = editCell(d, 0, BulkLinesModel::MIKTAR);
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key(c.key), c.mods);
            EXPECT_EQ(d->lines()->rowCount(), c.wantLines);
            EXPECT_EQ(messages.count(), c.asked ? 1 : 0);
        }
        // From the grid itself, without an editor.
        d->chkbarkodsonrasi->setChecked(true);
        d->lines()->setLines({typed});
        // The cursor is on CINSI with the grid focused and no editor open.
        d->w_toplu_hareket->setCurrentIndex(d->lines()->index(0, BulkLinesModel::CINSI));
        d->w_toplu_hareket->setFocus();
        QTest::keyClick(d->w_toplu_hareket, Qt::Key_Insert);
        EXPECT_EQ(d->lines()->rowCount(), 2);
        // The lines are emptied so that closing asks nothing.
        d->lines()->setLines({});
    });
}

// A line not yet left is dropped by "Hareket Sil" without a question and
// by "Değişiklik İptal"; a line left before is asked about or put back.
TEST_P(BulkWindows, ALineStillBeingEnteredIsDroppedWithoutAsking)
{
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        // A line not yet left is dropped without a question.
        d->btnHareketSil->click();
        EXPECT_EQ(d->lines()->rowCount(), 0);
        EXPECT_EQ(messages.count(), 0);

        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        // F5 adds a second line, so the first counts as left.
        QTest::keyClick(d, Qt::Key_F5); // leaves the first line
        type(d, 1, BulkLinesModel::STOK_KODU, "ŞİŞE");
        d->btnDegisiklikIptal->click();
        ASSERT_EQ(d->lines()->rowCount(), 1);
        EXPECT_EQ(d->w_toplu_hareket->currentIndex().row(), 0);

        type(d, 0, BulkLinesModel::MIKTAR, "7");
        d->btnDegisiklikIptal->click();
        // The quantity goes back to 1, the value before the change.
        EXPECT_EQ(d->lines()->line(0).MIKTAR, toFixed(1));
        EXPECT_EQ(d->lines()->line(0).STOK_KODU, "KALEM");

        // Deleting a line that was left asks first; No keeps it.
        messages.answer(msg::No);
        d->btnHareketSil->click();
        EXPECT_EQ(messages.last().text, "\r\nAktif satır silinecek.\r\n\r\nişeme devam edilsin mi?");
        EXPECT_EQ(d->lines()->rowCount(), 1);
        d->lines()->setLines({});
    });
}

// The counterparty and document cells drop down the header's fixed lists,
// locked to them unless the settings free them.
TEST_P(BulkWindows, TheGridsListsAreTheHeadersListsWithTheirLock)
{
    // With the entry opened as an entry (0), only items with giris 1 are listed, so MÜŞTERİ does
    // not appear.
    exec("INSERT INTO smk_gc (valx, giris) VALUES ('TOPTANCI', 1)");
    exec("INSERT INTO smk_gc (valx, giris) VALUES ('MÜŞTERİ', 0)");
    exec("INSERT INTO evrakno_gc (valx, giris) VALUES ('F-1', 1)");
    // A settings window is made for the global pointer and held by a unique_ptr, which deletes it
    // when the test ends.
    genel_ayarlar = new Tgenel_ayarlar;
    const std::unique_ptr<Tgenel_ayarlar> settings(genel_ayarlar.data());
    const auto items = [](const QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    for (const bool free : {false, true}) {
        SCOPED_TRACE(free ? "free" : "locked");
        // AY0 frees the lists; while they are locked they are not editable.
        settings->AY0->setChecked(free);
        runEntry(0, [&](Tyeni_hizli_hareket *d) {
            QTest::keyClick(d, Qt::Key_F5);
            auto *q4x = editCell<QComboBox>(d, 0, BulkLinesModel::ISLEMYAPILAN);
            ASSERT_NE(q4x, nullptr);
            EXPECT_EQ(q4x->objectName(), "Q4x");
            EXPECT_EQ(q4x->isEditable(), free);
            EXPECT_EQ(items(q4x), QStringList{"TOPTANCI"});
            // A free list takes new text; a locked one can only choose its single item.
            if (free)
                q4x->setEditText("Yeni Satıcı");
            else
                q4x->setCurrentIndex(0);
            auto *q6x = editCell<QComboBox>(d, 0, BulkLinesModel::EVRAKNO);
            ASSERT_NE(q6x, nullptr);
            EXPECT_EQ(q6x->objectName(), "Q6x");
            EXPECT_EQ(q6x->isEditable(), free);
            EXPECT_EQ(items(q6x), QStringList{"F-1"});
            EXPECT_EQ(d->lines()->line(0).ISLEMYAPILAN, free ? "Yeni Satıcı" : "TOPTANCI");

            // A company picked for the line is shown and kept by a locked list.
            type(d, 0, BulkLinesModel::ISLEMYAPILAN, "İki#002");
            q4x = editCell<QComboBox>(d, 0, BulkLinesModel::ISLEMYAPILAN);
            ASSERT_NE(q4x, nullptr);
            EXPECT_EQ(q4x->currentText(), "İki#002");
            // Moving to MIKTAR closes the combo box and commits its text.
            editCell(d, 0, BulkLinesModel::MIKTAR);
            EXPECT_EQ(d->lines()->line(0).ISLEMYAPILAN, "İki#002");
            d->lines()->setLines({});
        });
    }
}

TEST_P(BulkWindows, TheNameEditorsButtonPicksTheStockOfTheLine)
{
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        QTest::keyClick(d, Qt::Key_F5);
        type(d, 0, BulkLinesModel::STOK_KODU, "KALEM");
        auto *name = editCell<QLineEdit>(d, 0, BulkLinesModel::CINSI);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->objectName(), "ugxx");
        // The typed text is replaced by the stock that is picked.
        name->setText("yazılan");
        auto *dots = name->findChild<QToolButton *>();
        ASSERT_NE(dots, nullptr);
        EXPECT_EQ(dots->text(), "...");
        modal::ScopedHandler inner([&](QDialog *dialog) {
            auto *picker = qobject_cast<Tstok_sorgulama_listesi *>(dialog);
            if (!picker)
                return int(QDialog::Rejected);
            picker->show();
            // Search option 0 with "ŞİŞE" and Return picks that card in the picker.
            picker->SECENEKNEDIR->setCurrentIndex(0);
            picker->aranan_bilgi->setText("ŞİŞE");
            QTest::keyClick(picker->aranan_bilgi, Qt::Key_Return);
            return picker->result();
        });
        dots->click();
        ASSERT_EQ(d->lines()->rowCount(), 1);
        EXPECT_EQ(d->lines()->line(0).STOK_KODU, "ŞİŞE");
        EXPECT_EQ(d->lines()->line(0).CINSI, "Şişe");
        // The line takes the picked card's code, name and price of 4.
        EXPECT_EQ(d->lines()->line(0).FIYAT, toFixed(4));
        d->lines()->setLines({});
    });
}

TEST_P(BulkWindows, ShowingClearsTheDescriptionAndCounterpartyAndKeepsTheDocumentAndSpecialCode)
{
    // ozel_kod.txt in AppDir, with two CRLF-separated lines, fills the special-code list when the
    // window is shown.
    QFile file(ProgramGlobals::AppDir + "ozel_kod.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A1\r\nÖZ2\r\n");
    file.close();
    runEntry(0, [&](Tyeni_hizli_hareket *d) {
        ASSERT_EQ(d->ozel_kod->count(), 2);
        EXPECT_EQ(d->ozel_kod->itemText(1), "ÖZ2");
        d->Edit1->setText("Açıklama");
        d->Q4->setEditText("Satıcı");
        d->Q6->setEditText("F-9");
        d->ozel_kod->setEditText("ÖZ2");
    });
    // Shown again, this time as an exit.
    runEntry(1, [&](Tyeni_hizli_hareket *d) {
        EXPECT_TRUE(d->Edit1->text().isEmpty());
        EXPECT_TRUE(d->Q4->currentText().isEmpty());
        EXPECT_EQ(d->Q6->currentText(), "F-9");
        EXPECT_EQ(d->ozel_kod->currentText(), "ÖZ2");
    });
}

INSTANTIATE_TEST_SUITE_P(Db, BulkWindows, DB_BACKENDS);
// Runs only on SQLite, with BackendName naming the instance.
INSTANTIATE_TEST_SUITE_P(Db, BulkWindowsOnSqlite, testing::Values(Backend::SQLite), BackendName);

} // namespace
