// The stock picker and the price-level dialog, on both databases.
#include "stock/stock_fixture.h"

#include "platform/modal.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/settings.h"
#include "support/looks.h"
#include "shell/widgets/fixed_edit.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

namespace {

// Fixture with five cards whose codes, names and special codes hold Turkish letters, a backslash
// and mixed case, plus three units, one group and a barcode; each test drives the picker through
// run, which plays the user while the dialog is modal.
class StockPicker : public StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // The base set-up may skip the backend or fail, and then there is no module or database to
        // fill.
        if (IsSkipped() || HasFatalFailure())
            return;
        const struct {
            int id;
            const char *code, *name, *unit, *group, *ozel;
        } cards[] = {
            {1, "K-1", "KALEM", "ADET", "KIRTASİYE", "ÖZ1"},
            {2, "K-2", "SİYAH KALEM", "ADET", "KIRTASİYE", ""},
            {3, "İ-3", "ılık su", "LT", "İÇECEK", ""},
            {4, "D-4", "kalın defter", "ADET", "KIRTASİYE", ""},
            {5, "T-5", "Tuz", "KG", "GIDA", "a\\b"},
        };
        for (const auto &c : cards) {
            TStokValueAllOf v;
            v.OTOSN = c.id;
            v.STOK_KODU = c.code;
            v.CINSI = c.name;
            v.BIRIMI = c.unit;
            v.GRUBU = c.group;
            v.OZELKOD1 = c.ozel;
            // Card 2 gets FIYAT1 to FIYAT4 of 20000, 40000, 60000 and 80000, the prices the level
            // test expects for levels 0 to 3.
            v.FIYAT1 = c.id * 10000;
            v.FIYAT2 = c.id * 20000;
            v.FIYAT3 = c.id * 30000;
            v.FIYAT4 = c.id * 40000;
            v.KDV = 80000;
            v.ISKONTO = 5000;
            insertCard(v);
        }
        // The reference row of the card table gets LRID 5, the highest OTOSN given above.
        exec("UPDATE RefTbl_001 SET LRID = 5 WHERE FNM = 'anastokgirisi'");
        // Card 3 gets a barcode so the barcode search field has one hit.
        insertBarcode(3, "8690003");
        // Three units give lstBirim three items, ADET, KG and LT, in the order the check-list test
        // ticks them by index.
        for (const char *u : {"ADET", "KG", "LT"})
            exec(QStringLiteral("INSERT INTO birimtanimlari_001 (BIRIMADI) VALUES ('%1')").arg(u));
        // GIDA becomes the only group, item 0 of lstGrup.
        exec("INSERT INTO gruplar_001 (GRUP_ADI) VALUES ('GIDA')");
        // The leading :: calls the global function of that name rather than naming this fixture
        // class.
        picker = ::StockPicker();
    }
    // The codes the list shows, in order.
    QStringList shown()
    {
        // Counts only the rows the grid model holds so far, so on a long list it is the read part,
        // not the whole table.
        QStringList codes;
        QAbstractItemModel *m = picker->DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            codes << module->SQLSTOKLIST->value(r, "STOK_KODU").toString();
        return codes;
    }
    void run(const std::function<void()> &user)
    {
        // The handler runs while the picker is shown; if the user actions closed it, for instance
        // by choosing a card, it is not closed again, and its result ends modal::exec.
        modal::ScopedHandler h([&](QDialog *d) {
            user();
            if (d->isVisible())
                d->close();
            return d->result();
        });
        modal::exec(picker);
    }
    Tstok_sorgulama_listesi *picker = nullptr;
};

TEST_P(StockPicker, SearchesEveryFieldIgnoringTurkishCase)
{
    run([&] {
        EXPECT_EQ(picker->SECENEKNEDIR->currentText(), "CİNSİ");
        EXPECT_EQ(shown().size(), 5);
        // In the default mode the text must start the name, so SİYAH KALEM stays out.
        picker->aranan_bilgi->setText("kal");
        EXPECT_EQ(shown(), QStringList({"D-4", "K-1"})) << "KALEM and kalın, not SİYAH KALEM";
        // The first trigger turns on search within the text; the second, further down, turns it
        // off again, so ILI matches ılık only as a start.
        picker->IcerisindeAra->trigger();
        picker->aranan_bilgi->setText("KAL");
        EXPECT_EQ(shown(), QStringList({"D-4", "K-1", "K-2"}));
        picker->IcerisindeAra->trigger();
        picker->aranan_bilgi->setText("ILI");
        EXPECT_EQ(shown(), QStringList({"İ-3"})) << "ı folds to I";
        picker->aranan_bilgi->setText("ılı");
        EXPECT_EQ(shown(), QStringList({"İ-3"}));
        picker->aranan_bilgi->setText("ili");
        EXPECT_EQ(shown(), QStringList()) << "i folds to İ, not I";

        // Quotes, placeholders and wildcards typed are only text.
        picker->aranan_bilgi->setText("x:y?'");
        EXPECT_EQ(shown(), QStringList());
        picker->aranan_bilgi->setText("k_l");
        EXPECT_EQ(shown(), QStringList({"D-4", "K-1"}));

        // Index 0 searches the code; i folds to İ and so finds İ-3.
        picker->SECENEKNEDIR->setCurrentIndex(0);
        picker->aranan_bilgi->setText("d-");
        EXPECT_EQ(shown(), QStringList({"D-4"}));
        picker->aranan_bilgi->setText("i");
        EXPECT_EQ(shown(), QStringList({"İ-3"}));
        picker->SECENEKNEDIR->setCurrentIndex(5);
        picker->aranan_bilgi->setText("a\\");
        EXPECT_EQ(shown(), QStringList({"T-5"})) << "a backslash is a character on both databases";
        picker->aranan_bilgi->setText("ö");
        EXPECT_EQ(shown(), QStringList({"K-1"}));
        picker->SECENEKNEDIR->setCurrentIndex(7);
        // The blanks around the barcode do not stop the match.
        picker->aranan_bilgi->setText(" 8690003 ");
        EXPECT_EQ(shown(), QStringList({"İ-3"}));
        picker->aranan_bilgi->setText("999");
        EXPECT_EQ(shown().size(), 5) << "an unknown barcode filters nothing";
    });
    EXPECT_EQ(errors.count(), 0);
    // The picker was closed, not left by choosing, so no card counts as chosen.
    EXPECT_FALSE(StokSecimOK);
}

TEST_P(StockPicker, PricesShowWithADecimalComma)
{
    exec("UPDATE anastokgirisi_001 SET FIYAT1 = 1.25, FIYAT2 = 1234.5 WHERE OTOSN = 1");
    run([&] {
        QAbstractItemModel *m = picker->DBGrid1->model();
        QMap<QString, int> column;
        for (int c = 0; c < m->columnCount(); ++c)
            column[m->headerData(c, Qt::Horizontal).toString()] = c;
        ASSERT_TRUE(column.contains("Fiyat 1") && column.contains("Fiyat 2"));
        // shown and the grid read the same data set, so a code's position is its grid row.
        const int row = static_cast<int>(shown().indexOf("K-1"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(m->index(row, column["Fiyat 1"]).data().toString(), "1,25");
        EXPECT_EQ(m->index(row, column["Fiyat 2"]).data().toString(), "1.234,5");
    });
}

TEST_P(StockPicker, CheckListsNarrowTheList)
{
    run([&] {
        ASSERT_EQ(picker->lstBirim->count(), 3);
        picker->lstBirim->item(1)->setCheckState(Qt::Checked); // KG
        EXPECT_EQ(shown(), QStringList({"T-5"}));
        // Ticked units are or-ed: KG then ADET gives every card but the LT one.
        picker->lstBirim->item(0)->setCheckState(Qt::Checked); // ADET
        EXPECT_EQ(shown(), QStringList({"D-4", "K-1", "K-2", "T-5"}));
        // Groups are and-ed with units, leaving T-5, the only GIDA card.
        picker->lstGrup->item(0)->setCheckState(Qt::Checked); // GIDA
        // The ticked names are bound, never part of the statement.
        EXPECT_EQ(picker->conditionLine(),
                  "Where ((BIRIMI=:PK0) or (BIRIMI=:PK1)) and ((GRUBU LIKE :PK2 ESCAPE '\\'))");
        EXPECT_EQ(shown(), QStringList({"T-5"}));
        // After inverting, only LT is ticked; its one card, İ-3, is in İÇECEK, not GIDA, so
        // nothing is left.
        click(picker, "btnBirimTumu"); // inverts: LT only
        EXPECT_EQ(shown(), QStringList());
        // Escape starts a new query, unticks the lists and keeps the picker open.
        QTest::keyClick(picker, Qt::Key_Escape); // new query
        EXPECT_EQ(shown().size(), 5);
        EXPECT_EQ(picker->lstBirim->item(2)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(picker->isVisible());
    });
}

TEST_P(StockPicker, ChoosesACardWithThePriceOfTheLevel)
{
    const struct {
        int level;
        Fixed price;
    } levels[] = {{0, 20000}, {1, 40000}, {2, 60000}, {3, 80000}, {4, 0}};
    for (const auto &l : levels) {
        // The level is set before showing; each showing must keep it and price the card by it.
        picker->cb1->setCurrentIndex(l.level);
        run([&] {
            picker->SECENEKNEDIR->setCurrentIndex(0);
            picker->aranan_bilgi->setText("K-2");
            // Two pluses and one minus leave the quantity the test later reads as 20000.
            click(picker, "btnArti");
            click(picker, "btnArti");
            click(picker, "btnEksi");
            QTest::keyClick(picker->aranan_bilgi, Qt::Key_Return);
        });
        ASSERT_TRUE(StokSecimOK) << l.level;
        EXPECT_EQ(picker->stokvalues.STOK_KODU, "K-2");
        EXPECT_EQ(picker->stokvalues.CINSI, "SİYAH KALEM");
        EXPECT_EQ(picker->stokvalues.FIYAT1, l.price) << l.level;
        EXPECT_EQ(picker->stokvalues.OTOSN, 2);
        EXPECT_EQ(picker->stokvalues.KDV, 80000);
        EXPECT_EQ(picker->stokvalues.ISKONTO, 5000);
        EXPECT_EQ(picker->stokvalues.MIKTAR, 20000);
        EXPECT_EQ(picker->cb1->currentIndex(), l.level) << "the level is kept";
    }
    // Closing resets the list; an empty list keeps the picker open.
    EXPECT_EQ(picker->conditionLine(), " ");
    run([&] {
        // No card matches yok, so btnSec shows the message and the picker stays open until run
        // closes it.
        picker->aranan_bilgi->setText("yok");
        click(picker, "btnSec");
        EXPECT_TRUE(picker->isVisible());
    });
    EXPECT_EQ(messages.last().text, "\r\nSEÇİLMİŞ STOK KAYDI YOK.");
    EXPECT_FALSE(StokSecimOK);
}

// One handler plays both the picker and the compact dialog it opens.
TEST_P(StockPicker, NewCardAndDetailsFromThePicker)
{
    QString seen;
    int shownAfterNew = 0;
    modal::ScopedHandler h([&](QDialog *d) {
        // The picker branch: F2 opens the compact card dialog, which re-enters this same handler,
        // so the new card is saved before the row count is read.
        if (d == picker) {
            QTest::keyClick(picker, Qt::Key_F2);
            shownAfterNew = shown().size();
            // Rows by code after the new card are D-4, K-1, K-2, T-5, Y-6, İ-3, so row 2 is still
            // K-2 and F10 shows its details.
            picker->DBGrid1->setCurrentIndex(picker->DBGrid1->model()->index(2, 0));
            QTest::keyClick(picker, Qt::Key_F10);
            d->close();
            return d->result();
        }
        // The only other dialog opened here is the compact card dialog, in new mode with paramx N
        // and in details mode otherwise.
        auto *c = static_cast<Thareketten_stok_tanimlama *>(d);
        if (c->paramx == u'N') {
            c->STOK_KODU->setText("Y-6");
            c->CINSI->setText("Yeni kart");
            click(c, "btnTamam");
        } else {
            seen = c->CINSI->text();
        }
        return c->result();
    });
    modal::exec(picker);
    EXPECT_EQ(shownAfterNew, 6);
    EXPECT_EQ(seen, "SİYAH KALEM"); // D-4, K-1, K-2 by code
}

// Whatever order a title click chose, every showing lists the cards by code.
TEST_P(StockPicker, EveryShowingListsTheCardsByCode)
{
    const QStringList byCode = {"D-4", "K-1", "K-2", "T-5", "İ-3"};
    run([&] {
        EXPECT_EQ(shown(), byCode);
        // Z-A and a sort by name put İ-3, with ılık su, first; the next showing must go back to
        // code order.
        picker->ZaSirala->trigger();
        picker->sortBy(module->SQLSTOKLIST->columns().indexOf("CINSI"));
        EXPECT_EQ(shown().first(), "İ-3") << "ılık su, the last name";
    });
    run([&] { EXPECT_EQ(shown(), byCode); });
}

// "Cinsi" shows the names; a width the user gives a column stays through
// searches and showings.
TEST_P(StockPicker, ColumnsShowTheirContentsAndKeepTheUsersWidths)
{
    const auto column = [&](const char *name) { return module->SQLSTOKLIST->columns().indexOf(name); };
    run([&] {
        const int charWidth = picker->DBGrid1->fontMetrics().averageCharWidth();
        // Default widths fit about 30 average characters for names and 12 for codes.
        EXPECT_GE(picker->DBGrid1->columnWidth(column("CINSI")), 30 * charWidth);
        EXPECT_GE(picker->DBGrid1->columnWidth(column("STOK_KODU")), 12 * charWidth);
        // The width the user sets must survive a new search, a ticked unit and the next showing.
        picker->DBGrid1->horizontalHeader()->resizeSection(column("CINSI"), 321);
        picker->aranan_bilgi->setText("k");
        picker->lstBirim->item(0)->setCheckState(Qt::Checked);
        EXPECT_EQ(picker->DBGrid1->columnWidth(column("CINSI")), 321);
    });
    run([&] { EXPECT_EQ(picker->DBGrid1->columnWidth(column("CINSI")), 321); });
}

// A list longer than a screen: the rows come as the grid scrolls, and the
// arrow keys of the search text go on past the rows read so far.
TEST_P(StockPicker, ALongListIsReadAsItIsScrolled)
{
    QStringList values;
    // Cards Z10 to Z1009 add 1000 rows to the five, 1005 in all.
    for (int i = 10; i < 1010; ++i)
        values << QString("(%1, 'Z%1', 'Zarf %1')").arg(i);
    exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI) VALUES " + values.join(", "));
    run([&] {
        QAbstractItemModel *m = picker->DBGrid1->model();
        const int read = m->rowCount();
        // The first read brings one block, fewer than all rows.
        ASSERT_LT(read, 1005);
        // The grid may read on as it scrolls to the row; the key goes on either way.
        picker->DBGrid1->setCurrentIndex(m->index(read - 1, 1));
        QTest::keyClick(picker->aranan_bilgi, Qt::Key_Down);
        EXPECT_EQ(picker->DBGrid1->currentIndex().row(), read);
        EXPECT_GT(m->rowCount(), read);
        // Ctrl+End in the grid goes to the last card at once, past the
        // blocks read so far.
        ASSERT_LT(m->rowCount(), 1005);
        // The grid must be the focus widget of the active window, or Ctrl+End would not reach it.
        QApplication::setActiveWindow(picker);
        picker->DBGrid1->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), picker->DBGrid1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        // Row 1004 is the last of 1005; by code İ-3 ends the list.
        EXPECT_EQ(picker->DBGrid1->currentIndex().row(), 1004);
        EXPECT_EQ(shown().last(), "İ-3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        // Scrolling to the bottom from the top reads every block, so all 1005 rows are now held.
        picker->DBGrid1->scrollToBottom();
        EXPECT_EQ(m->rowCount(), 1005);
        EXPECT_EQ(shown().last(), "İ-3");
    });
}

TEST_P(StockPicker, PriceLevelDialog)
{
    QComboBox fiy5, fiy6;
    Tfiyatbelirle *d = PriceLevelDialog();
    {
        // Both price settings on one price: its caption carries both notes, whole.
        genel_ayarlar = new Tgenel_ayarlar;
        const auto gone = qScopeGuard([] { delete genel_ayarlar.data(); });
        // Index 1 in both FIY5 and FIY6 puts both notes on the second price's caption.
        genel_ayarlar->FIY5->setCurrentIndex(1);
        genel_ayarlar->FIY6->setCurrentIndex(1);
        modal::ScopedHandler h([](QDialog *dlg) {
            auto *f = static_cast<Tfiyatbelirle *>(dlg);
            EXPECT_EQ(f->F2->text(), "&2.Fiyat(Stok Giriş Fiyatı) (Stok Çıkış Fiyatı)");
            ExpectCaptionsWhole(f);
            click(f, "btnVazgec");
            return f->result();
        });
        modal::exec(d);
    }
    modal::ScopedHandler h([](QDialog *dlg) {
        auto *f = static_cast<Tfiyatbelirle *>(dlg);
        EXPECT_EQ(f->F1->text(), "&1.Fiyat");
        // F3 is the third price; chosenPrice counts from 0, so it gives 2.
        f->F3->setChecked(true);
        click(f, "btnTamam");
        return f->result();
    });
    modal::exec(d);
    EXPECT_TRUE(FiyatBelirleOK);
    EXPECT_EQ(d->chosenPrice(), 2);
    // Cancelling clears the OK flag but keeps the last choice.
    modal::ScopedHandler cancel([](QDialog *dlg) {
        click(dlg, "btnVazgec");
        return dlg->result();
    });
    modal::exec(d);
    EXPECT_FALSE(FiyatBelirleOK);
    EXPECT_EQ(d->chosenPrice(), 2) << "the choice stays for the next showing";
}

// Each test runs once for each backend listed in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, StockPicker, DB_BACKENDS);

} // namespace
