// The movement browser as a user drives it, on both databases.
#include "movement_fixture.h"

#include "platform/modal.h"
#include "platform/printing.h"
#include "platform/turkish_text.h"
#include "shell/settings.h"
#include "stock/common/frm_bilgiliste.h"
#include "stock/common/frm_samu_lis.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"
#include <QTabWidget>
#include "stock/movements/frm_samu_fil.h"
#include "stock/movements/frm_stok_hareket_sorgula.h"
#include "stock/movements/frm_stok_hareket_sorgula2.h"
#include "stock/movements/frm_stok_hareketleri.h"
#include "stock/movements/movement_list_model.h"
#include "shell/widgets/export_dialog.h"
#include "support/event_turns.h"
#include "support/export_answer.h"
#include "support/pdf_tools.h"
#include "shell/frm_anasayfa.h"
#include "stock/movements/movements_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Looks up a descendant by object name and type. A missing one is reported, with its name, as a
// non-fatal failure, and the null pointer is still returned to the caller.
template <class T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Sends a key press with no modifiers straight to the widget through sendEvent, so it is handled
// before the call returns. No key release follows it.
void press(QWidget *w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Parameterised fixture over the database backends. Each test starts with the same 60 seeded
// movements and its own browser window, which is not yet shown.
class MovementBrowser : public MovementDb
{
protected:
    void SetUp() override
    {
        MovementDb::SetUp();
        // A skipped or fatally failed base setup leaves no database to seed, so nothing is
        // inserted or created.
        if (IsSkipped() || HasFatalFailure())
            return;
        std::vector<TestMovement> rows;
        // 60 movements over 60 days, newest id on the oldest day, so the id
        // order and the date order differ.
        for (int id = 1; id <= 60; ++id) {
            // Codes are zero-padded to two digits (K01..K60), and names are "MAL 1".."MAL 60". The
            // date is 2014-01-01 plus (60 - id) days, so id 60 falls on 1 January and id 1 on 1
            // March. Odd ids belong to AHMET and even ids to MEHMET.
            TestMovement m{id, QStringLiteral("K%1").arg(id, 2, 10, QLatin1Char('0')), QStringLiteral("MAL %1").arg(id),
                           QDate(2014, 1, 1).addDays(60 - id), id % 2 ? "AHMET" : "MEHMET"};
            (id % 3 ? m.giren : m.cikan) = id;
            // The quantity, set just above, is an entry for ids not divisible by 3 and an exit for
            // the rest. Every row has price 2 and an amount of twice its id. For example, id 7
            // enters 7 units for 14, and id 9 exits 9 units for 18.
            m.fiyat = 2;
            m.tutar = 2.0 * id;
            // Only id 60 carries the "not normal" mark; later counts rely on it being excluded.
            m.normalDegil = id == 60;
            rows.push_back(m);
        }
        insertMovements(rows);
        // Created after the rows are in, so the first show already lists them.
        browser = std::make_unique<Tstok_hareketleri>();
    }
    void TearDown() override
    {
        // The window goes first, before the picker and the base teardown take down the data it
        // reads.
        browser.reset();
        // The stock picker lives on between uses, bound to this test's data module.
        delete stok_sorgulama_listesi.data();
        MovementDb::TearDown();
    }

    // Valid only while the browser exists; dereferences the browser's list model.
    MovementListModel &list() { return *browser->list(); }
    // Movement ids in the grid's row order. A row without an id reads as -1, so it cannot match a
    // real id.
    std::vector<int> ids()
    {
        std::vector<int> out;
        for (int r = 0; r < list().rowCount(); ++r)
            out.push_back(list().movementId(r).value_or(-1));
        return out;
    }
    // For checks where the row order does not matter.
    std::set<int> idSet()
    {
        const auto v = ids();
        return {v.begin(), v.end()};
    }
    // The text of the count label under the grid, which the tests compare whole.
    QString countText() { return child<QLabel>(browser.get(), "lblHareketSayisi")->text(); }

    // Runs an export item into a CSV file; its lines split into fields, the
    // heading first.
    QList<QStringList> exportCsv(const char *item)
    {
        // The temporary directory and its file are removed when this function returns, after the
        // file has been read.
        QTemporaryDir dir;
        const QString file = dir.filePath("liste.csv");
        // While in scope, answers the export dialog so that it writes CSV to this file.
        modal::ScopedHandler h(ExportAsCsv(file));
        QAction *a = child<QAction>(browser.get(), item);
        // A disabled action would not export, so the test fails here rather than at the file open.
        EXPECT_TRUE(a->isEnabled()) << item;
        a->trigger();
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << item;
        QString text = QString::fromUtf8(f.readAll());
        // Drops a byte-order mark so that the first heading compares as plain text.
        text.remove(QChar(0xFEFF));
        QList<QStringList> lines;
        // Records end at CRLF, blank ones are dropped, and fields split at ';'.
        for (const QString &line : text.split("\r\n", Qt::SkipEmptyParts))
            lines << line.split(';');
        return lines;
    }

    std::unique_ptr<Tstok_hareketleri> browser;
};

// Checks the first show with the setting on, then with it turned off and stored at close.
TEST_P(MovementBrowser, OpensWithTheNewestFortyOrEverythingAsTheSettingSays)
{
    EXPECT_EQ(browser->windowTitle(), "Stok Hareket Gezgini");
    browser->show();
    // An assertion, because every later count depends on the default being on.
    ASSERT_TRUE(child<QCheckBox>(browser.get(), "chkHareketListe")->isChecked()) << "the default";
    // The newest 40 by id are 60 down to 21.
    ASSERT_EQ(list().rowCount(), 40);
    EXPECT_EQ(ids().front(), 60);
    EXPECT_EQ(ids().back(), 21);
    // The count is filled only after the grid has painted, so it is still empty here.
    EXPECT_EQ(countText(), "") << "every movement is counted once the grid has painted";
    PaintWindows();
    EXPECT_EQ(countText(), "Hareket Sayısı :60");
    EXPECT_FALSE(child<QAction>(browser.get(), "SorguSihirbaziDuzelt1")->isVisible());
    auto *grid = child<QTableView>(browser.get(), "DBGrid1");
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "G/Ç");

    // Closing is what stores the box, so it is read back from the settings after close.
    child<QCheckBox>(browser.get(), "chkHareketListe")->setChecked(false);
    browser->close();
    EXPECT_FALSE(Ayarlar().readBool("AYARLAR", "chkHareketListe", true)) << "kept when the window closes";
    // Closing also closes the list model, so reopening starts a new query.
    EXPECT_FALSE(list().isOpen());
    browser->show();
    // Without the setting, all 60 rows come in ascending id order.
    EXPECT_EQ(list().rowCount(), 60) << "every movement, oldest first";
    EXPECT_EQ(ids().front(), 1);
    browser->close();
}

// Header clicks on a newest-rows list sort only the rows already fetched, and counts leave out
// marked rows.
TEST_P(MovementBrowser, LastListsSortTheirOwnRowsAndCountsSkipMarkedRows)
{
    browser->show();
    // The newest 50 are ids 60 down to 11.
    child<QAction>(browser.get(), "Son50KaydiGoster1")->trigger();
    ASSERT_EQ(list().rowCount(), 50);
    auto *header = child<QTableView>(browser.get(), "DBGrid1")->horizontalHeader();
    const std::vector<int> before = ids();
    // The direction column leaves the order as it is.
    emit header->sectionClicked(0); // "G/Ç"
    EXPECT_EQ(ids(), before);
    // Dates run opposite to ids, so sorting by date reverses the 50: 60 first and 11 last.
    emit header->sectionClicked(6); // "Tarihi"
    ASSERT_EQ(list().rowCount(), 50) << "the same 50 rows";
    EXPECT_EQ(ids().front(), 60) << "the oldest day first";
    EXPECT_EQ(ids().back(), 11);

    // After the switch to every row, the same click sorts all 60: 60 first down to 1.
    child<QAction>(browser.get(), "TumKayitlariGoster1")->trigger();
    emit header->sectionClicked(6);
    EXPECT_EQ(list().rowCount(), 60);
    EXPECT_EQ(ids().front(), 60);
    EXPECT_EQ(ids().back(), 1);

    // Only rows whose mark is there and is not 1 count: 60 is marked, 1 has no mark at all.
    exec("UPDATE stokhareketi_001 SET NORMAL_DEGIL = NULL WHERE GIZLI_NO = 1");
    auto *toggle = child<QToolButton>(browser.get(), "btnSayilar");
    // The toggle switches between the total and the entry/exit split, and its caption flips
    // between ">>" and "<<" to match.
    toggle->click();
    // Entries are ids not divisible by 3 (40 of them, 1 without its mark), exits the other 20 but 60.
    EXPECT_EQ(countText(), "Giriş :39 - Çıkış :19");
    EXPECT_EQ(toggle->text(), "<<");
    toggle->click();
    EXPECT_EQ(countText(), "Hareket Sayısı :60");
    EXPECT_EQ(toggle->text(), ">>");
    browser->close();
}

// Minimising and restoring must keep the list, the current row, the box and the action's
// visibility. A close followed by a show rebuilds them.
TEST_P(MovementBrowser, MinimisingAndRestoringKeepsTheUsersList)
{
    browser->show();
    auto *lastForty = child<QCheckBox>(browser.get(), "chkHareketListe");
    lastForty->setChecked(false);
    child<QAction>(browser.get(), "Son50KaydiGoster1")->trigger();
    // Shown by the test so that the restore can be seen to keep it.
    child<QAction>(browser.get(), "SorguSihirbaziDuzelt1")->setVisible(true);
    auto *grid = child<QTableView>(browser.get(), "DBGrid1");
    // Row 7, column 1, so that a reset to row 0 would show.
    grid->setCurrentIndex(list().index(7, 1));
    ASSERT_EQ(list().rowCount(), 50);

    browser->showMinimized();
    browser->showNormal();
    EXPECT_EQ(list().rowCount(), 50);
    EXPECT_EQ(grid->currentIndex().row(), 7);
    EXPECT_FALSE(lastForty->isChecked());
    EXPECT_TRUE(child<QAction>(browser.get(), "SorguSihirbaziDuzelt1")->isVisible());

    // Shown again after closing, it starts over.
    browser->close();
    // The close just stored the unchecked box; writing true afterwards makes the next show use the
    // newest 40 again.
    Ayarlar().writeBool("AYARLAR", "chkHareketListe", true);
    browser->show();
    EXPECT_EQ(list().rowCount(), 40);
    EXPECT_FALSE(child<QAction>(browser.get(), "SorguSihirbaziDuzelt1")->isVisible());
    browser->close();
}

// Each case opens the counterparty dialog, filters it to AHMET, sets the date range and direction,
// and compares the listed ids.
TEST_P(MovementBrowser, CounterpartyListWithAndWithoutDatesAndDirection)
{
    browser->show();
    struct Case {
        bool noDates;
        QDate from, to;
        int direction;
        std::set<int> expected;
    };
    std::set<int> allAhmet;
    for (int id = 1; id <= 60; id += 2)
        allAhmet.insert(id);
    // Direction 0 takes both kinds, 1 takes entries and 2 takes exits. Among AHMET's odd ids
    // 51..59, only 51 and 57 are multiples of 3, so only they are exits.
    const Case cases[] = {
        {true, {}, {}, 0, allAhmet},
        // 2014-01-01 + (60 - id) days: ids 51..59 fall in 1-10 January.
        {false, QDate(2014, 1, 2), QDate(2014, 1, 10), 0, {51, 53, 55, 57, 59}},
        {false, QDate(2014, 1, 2), QDate(2014, 1, 10), 2, {51, 57}},
        {true, {}, {}, 1, [&] {
             std::set<int> s;
             for (int id : allAhmet)
                 if (id % 3)
                     s.insert(id);
             return s;
         }()},
    };
    for (const Case &c : cases) {
        // Every run of the action opens a fresh dialog, so the start date is checked against today
        // on each case.
        modal::ScopedHandler h([&](QDialog *d) {
            auto *dlg = static_cast<TSAMU_FIL *>(d);
            EXPECT_EQ(dlg->ba->date(), QDate::currentDate());
            auto *search = child<QLineEdit>(dlg, "Edit1");
            // "ah" leaves one row, AHMET, so the test also sees that the search folds letter case.
            search->setText("ah"); // letter case folded
            EXPECT_EQ(child<QTableView>(dlg, "DBGrid1")->model()->rowCount(), 1);
            // The checked box means no date limit; dates are set only when it is off.
            dlg->stao->setChecked(c.noDates);
            if (!c.noDates) {
                dlg->ba->setDate(c.from);
                dlg->bi->setDate(c.to);
            }
            dlg->setTxxIndex(c.direction);
            // F11 accepts with the chosen counterparty.
            press(dlg, Qt::Key_F11);
            // The dialog's own result code is handed back, as if the user had closed it.
            return d->result();
        });
        child<QAction>(browser.get(), "UrunSaticiAliciHareketListele1")->trigger();
        // The direction is streamed into the message to tell the failing case apart.
        EXPECT_EQ(idSet(), c.expected) << c.direction;
    }
    browser->close();
}

// With no movements, the counterparty list is empty, and accepting it must neither close the
// dialog nor change the list.
TEST_P(MovementBrowser, CounterpartyDialogWithoutHistoryChoosesNothing)
{
    exec("DELETE FROM stokhareketi_001");
    browser->show();
    // Taken after the emptied table was listed, so any reload by the action would still have to
    // give the same ids.
    const std::vector<int> before = ids();
    modal::ScopedHandler h([](QDialog *d) {
        press(d, Qt::Key_F11);
        EXPECT_TRUE(d->isVisible()) << "an empty list does nothing";
        // The accept flag stays false when nothing can be chosen.
        EXPECT_FALSE(static_cast<TSAMU_FIL *>(d)->drm);
        // F12 closes the dialog without a choice.
        press(d, Qt::Key_F12);
        return d->result();
    });
    child<QAction>(browser.get(), "UrunSaticiAliciHareketListele1")->trigger();
    EXPECT_EQ(ids(), before);
    browser->close();
}

// Builds two conditions and a sort order, runs them, then corrects the query by dropping one line
// and finally cancels a correction.
TEST_P(MovementBrowser, ConditionBuilderNewQueryAndCorrection)
{
    browser->show();
    modal::ScopedHandler h([this](QDialog *d) {
        auto *w = static_cast<Tstok_hareket_sorgula *>(d);
        EXPECT_EQ(w->sorgu_alanlar->currentText(), "STOK CİNSİ");
        EXPECT_EQ(w->OLCUT1->currentText(), "eşittir");
        EXPECT_EQ(w->ComboBox1->currentIndex(), 0);
        EXPECT_EQ(w->table_name_x, "stokhareketi_001");
        // Run without lines: refused, the window stays.
        w->SorguCalistir->click();
        // Running with no lines is refused with a message, and the dialog stays open.
        EXPECT_TRUE(messages.last().text.startsWith("\r\nHiçbir koşul belirtilmemiş."));
        EXPECT_TRUE(d->isVisible());
        // Captions are looked up by text, so the test does not depend on their position in the
        // combo.
        w->OLCUT1->setCurrentIndex(ComparisonCaptions().indexOf("ile başlar"));
        w->SART1->setText("mal 1");
        w->SorguEkle->click();
        // Adding a line clears the value box for the next one.
        EXPECT_TRUE(w->SART1->text().isEmpty());
        w->sorgu_alanlar->setCurrentIndex(8); // GİREN MİKTAR
        auto *items = qobject_cast<QStandardItemModel *>(w->OLCUT1->model());
        // On a number field, the text-only comparisons are disabled in the combo's item model.
        EXPECT_FALSE(items->item(ComparisonCaptions().indexOf("içerir"))->isEnabled()) << "text only";
        w->OLCUT1->setCurrentIndex(ComparisonCaptions().indexOf("büyüktür"));
        w->SART1->setText("12");
        w->SorguEkle->click();
        EXPECT_EQ(w->kosullar_listesi->count(), 2);
        // The first line is shown as the SQL fragment it adds; the value keeps its typed lower
        // case.
        EXPECT_EQ(w->kosullar_listesi->item(0)->text(), "(stokhareketi_001.CINSI LIKE 'mal 1%')");
        w->ComboBox1->setCurrentIndex(13); // İŞLEM TARİHİ
        w->SorguCalistir->click();
        return d->result();
    });
    // Entries are the non-multiples of 3, so among "MAL 1" and "MAL 10".."MAL 19" those above 12
    // are 13, 14, 16, 17 and 19. The date is ascending, and dates run opposite to ids, so 19 comes
    // first.
    child<QAction>(browser.get(), "YeniSorguSihirbazi1")->trigger();
    // "MAL 1", "MAL 10".."MAL 19" with an entry above 12, by date.
    EXPECT_EQ(ids(), std::vector<int>({19, 17, 16, 14, 13}));
    EXPECT_TRUE(child<QAction>(browser.get(), "SorguSihirbaziDuzelt1")->isVisible());

    // The correction reopens with the earlier lines.
    modal::ScopedHandler again([](QDialog *d) {
        auto *w = static_cast<Tstok_hareket_sorgula *>(d);
        EXPECT_EQ(w->kosullar_listesi->count(), 2) << "the earlier lines stay";
        // Removing the second line leaves only the name prefix, which gives 11 rows.
        w->kosullar_listesi->setCurrentRow(1);
        w->SorguSil->click();
        EXPECT_EQ(w->kosullar_listesi->count(), 1);
        w->ComboBox1->setCurrentIndex(0);
        w->SorguCalistir->click();
        return d->result();
    });
    child<QAction>(browser.get(), "SorguSihirbaziDuzelt1")->trigger();
    // "MAL 1" sorts before "MAL 10", so id 1 leads.
    EXPECT_EQ(ids(), std::vector<int>({1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));

    // Cancelling a correction must leave the previous result in place.
    modal::ScopedHandler cancel([](QDialog *d) {
        static_cast<Tstok_hareket_sorgula *>(d)->Vazgec->click();
        return d->result();
    });
    child<QAction>(browser.get(), "SorguSihirbaziDuzelt1")->trigger();
    EXPECT_EQ(list().rowCount(), 11) << "cancelling keeps the list";
    browser->close();
}

// The same form instance is shown twice. It keeps its entries between openings, and F2 clears all
// of them except the sort choice.
TEST_P(MovementBrowser, SimpleFilterListsAndRefuses)
{
    browser->show();
    int shown = 0;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *w = static_cast<Tstok_hareket_sorgula2 *>(d);
        ++shown;
        if (shown == 1) {
            // The date range of today alone is a condition; without it and
            // with only a sort field there is none.
            w->CheckBox1->setChecked(true);
            // Only a sort field is set here, which does not count as a criterion.
            w->ComboBox5->setCurrentIndex(2);
            press(d, Qt::Key_F5);
            EXPECT_EQ(messages.last().title, "Dikkat !");
            EXPECT_EQ(messages.last().text, "\r\nArama kriterlerinden en az birtanesi belirtilmeli !");
            EXPECT_TRUE(d->isVisible());
            // Surrounding spaces are trimmed in the box itself before the query runs.
            w->ComboBox2->setEditText("  MEHMET ");
            w->CheckBox3->setChecked(true); // Çıkan Miktar
            w->c2->setText("30");
            w->c2x->setCurrentIndex(1); // Büyük Eşit
            // MEHMET has even ids and exits are multiples of 3, so exits at or above 30 are the
            // multiples of 6 from 30 to 60.
            w->KayitlariListele->click();
            EXPECT_EQ(w->ComboBox2->currentText(), "MEHMET") << "trimmed in place";
            return d->result();
        }
        EXPECT_EQ(w->ComboBox2->currentText(), "MEHMET") << "the form keeps its entries";
        press(d, Qt::Key_F2);
        // After F2, the counterparty and the date box are cleared.
        EXPECT_TRUE(w->ComboBox2->currentText().isEmpty());
        EXPECT_FALSE(w->CheckBox1->isChecked());
        EXPECT_EQ(w->ComboBox5->currentIndex(), 2) << "the sort choice stays";
        // 1-5 January holds ids 60 down to 56.
        w->bsl->setDate(QDate(2014, 1, 1));
        w->bts->setDate(QDate(2014, 1, 5));
        w->KayitlariListele->click();
        return d->result();
    });
    QAction *simple = child<QAction>(browser.get(), "BasitSorguSihirbazi1");
    // The filter also answers F5.
    EXPECT_EQ(simple->shortcut(), QKeySequence(Qt::Key_F5));
    simple->trigger();
    EXPECT_EQ(idSet(), std::set<int>({30, 36, 42, 48, 54, 60}));
    simple->trigger();
    // 1-5 January are ids 56..60, sorted by "STOK CİNSİ".
    EXPECT_EQ(ids(), std::vector<int>({56, 57, 58, 59, 60}));
    // Proves that the handler ran once per trigger and no extra dialog appeared.
    EXPECT_EQ(shown, 2);
    browser->close();
}

// The filter opens pickers as nested modal dialogs through the same handler, so the handler tells
// them apart by their type.
TEST_P(MovementBrowser, SimpleFilterTakesCardsCounterpartiesAndCompaniesFromThePickers)
{
    // A card for K05 gives the stock picker a single row to choose.
    insertCard(1, "K05", "MAL 5");
    browser->show();
    modal::ScopedHandler h([&](QDialog *d) {
        if (auto *picker = qobject_cast<Tstok_sorgulama_listesi *>(d)) {
            EXPECT_EQ(picker->cb1->currentIndex(), 0);
            picker->DBGrid1->setCurrentIndex(picker->DBGrid1->model()->index(0, 0));
            picker->btnSec->click();
            return d->result();
        }
        if (auto *picker = qobject_cast<TSAMU_LIS *>(d)) {
            // The picker shows either the counterparty page or the company page; tb1 decides which
            // one is driven.
            const int page = picker->tb1 ? 1 : 0;
            picker->hareket2saticisec->setCurrentIndex(page);
            (page ? picker->Edit2 : picker->Edit1)->setText(page ? "iki" : "ahm");
            picker->btnSec->click();
            return d->result();
        }
        auto *w = static_cast<Tstok_hareket_sorgula2 *>(d);
        w->CheckBox1->setChecked(true);
        w->btnStokNo->click();
        EXPECT_EQ(w->Edit1->text(), "K05");
        // F1 on the name box fills in the name of the card whose code was picked.
        press(w->Edit2, Qt::Key_F1);
        EXPECT_EQ(w->Edit2->text(), "MAL 5");
        w->btnSatMus->click();
        EXPECT_EQ(w->ComboBox2->currentText(), "AHMET");
        // AHMET with code K05 and no date limit leaves only id 5.
        w->KayitlariListele->click();
        return d->result();
    });
    child<QAction>(browser.get(), "BasitSorguSihirbazi1")->trigger();
    EXPECT_EQ(ids(), std::vector<int>({5}));

    // The company button opens the same picker class on its company page.
    modal::ScopedHandler companies([&](QDialog *d) {
        if (auto *picker = qobject_cast<TSAMU_LIS *>(d)) {
            EXPECT_TRUE(picker->tb1) << "no counterparty for the company box";
            picker->hareket2saticisec->setCurrentIndex(1);
            picker->Edit2->setText("iki");
            picker->btnSec->click();
            return d->result();
        }
        auto *w = static_cast<Tstok_hareket_sorgula2 *>(d);
        w->btnSirketNo->click();
        // The chosen text is cut at its last '#', and only the part after it goes into the box.
        EXPECT_EQ(w->Edit5->text(), "002") << "the code after the last #";
        w->Vazgec->click();
        return d->result();
    });
    child<QAction>(browser.get(), "BasitSorguSihirbazi1")->trigger();
    EXPECT_EQ(ids(), std::vector<int>({5})) << "cancelled: the list stays";
    browser->close();
}

// Export follows the grid's current order and columns, with the hidden key column left out.
TEST_P(MovementBrowser, ExportsTheListedRowsInTheirOrder)
{
    browser->show();
    // The newest 40, sorted by name where they are.
    child<QTableView>(browser.get(), "DBGrid1")->horizontalHeader()->sectionClicked(5);
    QList<QStringList> lines = exportCsv("Export1");
    // One heading line and 40 data lines.
    ASSERT_EQ(lines.size(), 41);
    // Columns are found by heading, so their position may change.
    const int code = lines[0].indexOf("Stok No"), name = lines[0].indexOf("Cinsi");
    ASSERT_GE(code, 0);
    ASSERT_GE(name, 0);
    EXPECT_TRUE(lines[0].contains("G/Ç"));
    EXPECT_FALSE(lines[0].contains("GIZLI_NO"));
    QStringList names;
    for (int i = 1; i < lines.size(); ++i)
        names << lines[i][name];
    QStringList expected;
    for (int id = 21; id <= 60; ++id)
        expected << QStringLiteral("MAL %1").arg(id);
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(messages.last().text.startsWith("\r\nDışa aktarma tamamlandı."));

    // A counterparty's list, with the cards' class and group.
    TStokValueAllOf card;
    card.OTOSN = 1;
    card.STOK_KODU = "K51";
    card.CINSI = "MAL 51";
    card.SINIFI = "KIRTASİYE";
    card.GRUBU = "KALEMLER";
    insertCard(card);
    modal::ScopedHandler pick([&](QDialog *d) {
        auto *dlg = static_cast<TSAMU_FIL *>(d);
        child<QLineEdit>(dlg, "Edit1")->setText("ahmet");
        dlg->ba->setDate(QDate(2014, 1, 2));
        dlg->bi->setDate(QDate(2014, 1, 10));
        press(dlg, Qt::Key_F11);
        return d->result();
    });
    child<QAction>(browser.get(), "UrunSaticiAliciHareketListele1")->trigger();
    // AHMET's ids dated 2 to 10 January.
    ASSERT_EQ(idSet(), (std::set<int>{51, 53, 55, 57, 59}));
    lines = exportCsv("ExportSinifGrup1");
    ASSERT_EQ(lines.size(), 6);
    const int cls = lines[0].indexOf("Sınıfı"), group = lines[0].indexOf("Grubu");
    ASSERT_GE(cls, 0);
    ASSERT_GE(group, 0);
    const int code2 = lines[0].indexOf("Stok No");
    EXPECT_EQ(lines[1][code2], "K51");
    EXPECT_EQ(lines[1][cls], "KIRTASİYE");
    EXPECT_EQ(lines[1][group], "KALEMLER");
    // K59 has no card, so its class field is empty rather than absent.
    EXPECT_EQ(lines[5][code2], "K59");
    EXPECT_EQ(lines[5][cls], "");
    browser->close();
}

// With the table renamed, both the wizard's list and the default list it falls back to fail. A new
// query then recovers once the table is back.
TEST_P(MovementBrowser, AFailingWizardListGivesTheDefaultListBack)
{
    browser->show();
    exec("ALTER TABLE stokhareketi_001 RENAME TO stokhareketi_old");
    modal::ScopedHandler h([](QDialog *d) {
        auto *w = static_cast<Tstok_hareket_sorgula2 *>(d);
        // With the box unchecked, the date range of today is the criterion, so the form accepts.
        w->CheckBox1->setChecked(false);
        w->KayitlariListele->click();
        return d->result();
    });
    errors.clear();
    child<QAction>(browser.get(), "BasitSorguSihirbazi1")->trigger();
    // Two errors are recorded: the wizard's and the fallback's.
    ASSERT_EQ(errors.count(), 2) << "the default list fails too here";
    EXPECT_EQ(errors.shown()[1].tag, "StokHareketFiltrele2");
    // The error text carries the SQL, with the date bound as a parameter.
    EXPECT_TRUE(errors.shown()[1].text.contains("\r\r\nSELECT "));
    EXPECT_TRUE(errors.shown()[1].text.contains("TARIHI >= ?"));
    EXPECT_FALSE(list().isOpen());
    exec("ALTER TABLE stokhareketi_old RENAME TO stokhareketi_001");
    // The new-query button rebuilds the default newest-40 list.
    child<QToolButton>(browser.get(), "YeniSorgu")->click();
    EXPECT_EQ(list().rowCount(), 40);
    browser->close();
}

// With 1000 rows, the model holds only its first block, and the navigation buttons must still
// reach the true last row.
TEST_P(MovementBrowser, NavigationReachesTheEndOfALongList)
{
    std::vector<TestMovement> more;
    for (int id = 61; id <= 1000; ++id)
        more.push_back({id, "X", "ÇOK", QDate(2015, 1, 1), "X", 1});
    insertMovements(more);
    browser->show();
    child<QAction>(browser.get(), "TumKayitlariGoster1")->trigger();
    auto *grid = child<QTableView>(browser.get(), "DBGrid1");
    EXPECT_LT(list().rowCount(), 1000) << "first rows only";
    child<QToolButton>(browser.get(), "Son")->click();
    // The last row is row 999, so every row was fetched on the way.
    EXPECT_EQ(grid->currentIndex().row(), 999);
    EXPECT_EQ(list().movementId(grid->currentIndex().row()), 1000);
    child<QToolButton>(browser.get(), "Onceki")->click();
    EXPECT_EQ(list().movementId(grid->currentIndex().row()), 999);
    child<QToolButton>(browser.get(), "Ilk")->click();
    child<QToolButton>(browser.get(), "Sonraki")->click();
    // Rows are in ascending id order, so the second row is id 2.
    EXPECT_EQ(list().movementId(grid->currentIndex().row()), 2);
    browser->close();
}

TEST_P(MovementBrowser, ReportsPrintTheListWithSumsAndAverages)
{
    // PDFs are written into this directory and are gone after the test.
    QTemporaryDir out;
    printing::PdfRecorder pdfs(out.path());
    pdfs.setResolution(150);
    browser->show();
    // The newest 20 are ids 41..60.
    child<QAction>(browser.get(), "Son20KaydiGoster1")->trigger();
    QAction *detailed = child<QAction>(browser.get(), "DetayliRapor1");
    // Triggered twice to see that each run gives its own PDF.
    detailed->trigger();
    detailed->trigger();
    ASSERT_EQ(pdfs.count(), 2);
    EXPECT_EQ(pdfs.requests()[0].layout.orientation(), QPageLayout::Landscape);
    // Ids 41..60: entries are ids not divisible by 3, price 2 everywhere:
    // both averages are 2 whatever the quantities.
    for (const QString &file : pdfs.files()) {
        const QString text = pdf::pageTexts(file).join(' ');
        EXPECT_TRUE(text.contains("STOK HAREKET RAPORU"));
        EXPECT_TRUE(text.contains("Kayıt Sayısı : 20"));
        EXPECT_TRUE(text.contains("Ortalama Giriş Fiyatı :"));
        EXPECT_TRUE(text.contains("Ortalama Çıkış Fiyatı :"));
        // Both regexes must match together; the page text is streamed on failure for diagnosis.
        EXPECT_TRUE(text.contains(QRegularExpression("Ortalama Giriş Fiyatı :\\s+2\\s")) &&
                    text.contains(QRegularExpression("Ortalama Çıkış Fiyatı :\\s+2\\s")))
            << text.toStdString();
        EXPECT_TRUE(text.contains("MAL 41"));
        // Id 40 lies outside the newest 20, so "MAL 40" must be absent.
        EXPECT_FALSE(text.contains("MAL 40"));
    }
    child<QAction>(browser.get(), "StokListesi1GirisCikis1")->trigger();
    const QString sums = pdf::pageTexts(pdfs.lastFile()).join(' ');
    // Entries 41..59 not divisible by 3: 653; exits 42..60 step 3: 357.
    EXPECT_TRUE(sums.contains("653")) << sums.toStdString();
    EXPECT_TRUE(sums.contains("357"));
    // The grid must be visible again after the report run.
    EXPECT_TRUE(child<QTableView>(browser.get(), "DBGrid1")->isVisible()) << "the grid is back";

    // With the list closed there is nothing to print, so a message appears and no PDF is added.
    browser->list()->close();
    messages.clear();
    child<QAction>(browser.get(), "StokListesi3Standart1")->trigger();
    EXPECT_EQ(pdfs.count(), 3);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, "Dikkat");
    EXPECT_EQ(messages.last().text, "\r\nListelenebilecek kayıt yok !");
    browser->close();
}

// The counterparty list and a text column's pick list read in the Turkish
// alphabet's order; a number column's pick list stays in number order.
TEST_P(MovementBrowser, ListsOfTextsAreInTurkishOrder)
{
    // Four rows whose names and counterparties begin with Turkish letters.
    insertMovements({{61, "Z1", "Ü", QDate(2014, 3, 1), "ZEKİ", 10},
                     {62, "Z2", "Ş", QDate(2014, 3, 1), "ŞULE", 10},
                     {63, "Z3", "Ç", QDate(2014, 3, 1), "ÇETİN", 10},
                     {64, "Z4", "İ", QDate(2014, 3, 1), "İSMAİL", 10}});
    const QStringList turkish{"AHMET", "ÇETİN", "İSMAİL", "MEHMET", "ŞULE", "ZEKİ"};
    // Reads up to the given number of rows from the first column. Asking for 10 and getting
    // exactly six also proves there are no extra or duplicate rows.
    const auto shown = [](QDialog *d, int rows) {
        QStringList values;
        QAbstractItemModel *m = child<QTableView>(d, "DBGrid1")->model();
        for (int r = 0; r < std::min(rows, m->rowCount()); ++r)
            values << m->index(r, 0).data().toString();
        return values;
    };
    {
        modal::ScopedHandler h([&](QDialog *d) {
            EXPECT_EQ(shown(d, 10), turkish);
            // Rejected without a choice, so the action or pick returns nothing.
            return int(QDialog::Rejected);
        });
        child<QAction>(browser.get(), "UrunSaticiAliciHareketListele1")->trigger();
    }
    QStringList picked;
    modal::ScopedHandler h([&](QDialog *d) {
        picked = shown(d, 6);
        return int(QDialog::Rejected);
    });
    PickMovementFieldValue("ISLEMYAPILAN");
    EXPECT_EQ(picked, turkish);
    // Number order, not text order, for the first six entry quantities.
    PickMovementFieldValue("GIREN");
    EXPECT_EQ(picked, QStringList({"0", "1", "2", "4", "5", "7"}));
}

// A name title sorts the newest rows in the program and the whole list in
// the database, both in the Turkish alphabet's order (no name first); the
// whole list is read block by block from the last key read, down from the top
// and up from the end, with no row lost or shown twice.
TEST_P(MovementBrowser, ANameTitleSortsInTheTurkishOrderThroughEveryBlock)
{
    // Words that differ only in dotted or dotless I, in case or in Turkish letters.
    const QStringList words{"Çay", "Cam", "İnci", "Irmak", "ırmak", "ıhlamur", "Ihlamur", "Şeker",
                            "Sabun", "Zeytin", "Öğe", "Ok", "Ürün", "Un", "Ğ", "çay", "inci"};
    std::vector<TestMovement> more;
    for (int id = 61; id <= 760; ++id)
        more.push_back({id, "X", id % 97 == 0 ? QString() : words[(id * 7) % words.size()], QDate(2015, 1, 1), "X", 1});
    insertMovements(more);
    // Names for every row, the 60 seeds included, read straight from the table to build the
    // expected order.
    std::map<int, QString> names;
    {
        QSqlQuery q(db().db());
        ASSERT_TRUE(q.exec("SELECT GIZLI_NO, CINSI FROM stokhareketi_001"));
        while (q.next())
            names[q.value(0).toInt()] = q.value(1).toString();
    }
    // No name first, then names, ties in the order given.
    const auto sorted = [&](std::vector<int> ids) {
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
            const QString &x = names[a], &y = names[b];
            return x.isNull() != y.isNull() ? x.isNull() : !x.isNull() && TurkishLess(x, y);
        });
        return ids;
    };

    // A fixed size makes the number of rows per page the same on every run.
    browser->resize(900, 500);
    browser->show();
    QCoreApplication::processEvents();
    auto *grid = child<QTableView>(browser.get(), "DBGrid1");
    // The name column is found by its field name, not by its position.
    int name = -1;
    for (int c = 0; c < list().columnCount(); ++c)
        if (list().columnName(c) == "CINSI")
            name = c;
    ASSERT_GE(name, 0);
    // A real mouse click in the middle of the name's header section, then focus back to the grid
    // so that later keys reach it.
    const auto clickTitle = [&] {
        QHeaderView *h = grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(name) + h->sectionSize(name) / 2, h->height() / 2));
        QCoreApplication::processEvents();
        grid->setFocus();
    };
    // Pages through the grid with the key, as shown: the ids seen, in order.
    const auto pageThrough = [&](int key) {
        std::map<int, int> seen;
        for (int step = 0; step < 1000; ++step) {
            // Starts at the top visible row and stops at the first row below the viewport.
            for (int r = std::max(grid->rowAt(0), 0); r >= 0 && r < list().rowCount(); ++r) {
                if (grid->rowViewportPosition(r) > grid->viewport()->height())
                    break;
                seen[r] = list().movementId(r).value_or(-1);
            }
            const int row = grid->currentIndex().row();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            if (grid->currentIndex().row() == row)
                break;
        }
        std::vector<int> out;
        for (const auto &[r, v] : seen)
            out.push_back(v);
        return out;
    };

    // The newest rows, sorted here.
    ASSERT_EQ(list().request().kind, MovementListRequest::Kind::Last);
    const std::vector<int> newest = ids();
    clickTitle();
    EXPECT_EQ(ids(), sorted(newest));

    // Every row, sorted by the database.
    child<QAction>(browser.get(), "TumKayitlariGoster1")->trigger();
    clickTitle();
    std::vector<int> all;
    for (const auto &[id, text] : names)
        all.push_back(id);
    all = sorted(all);
    // Without focus on the grid, the page keys would go elsewhere and nothing would move.
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(pageThrough(Qt::Key_PageDown), all);
    // Again, from the end up.
    clickTitle();
    child<QToolButton>(browser.get(), "Son")->click();
    grid->setFocus();
    // 760 rows, so the last row is 759.
    EXPECT_EQ(grid->currentIndex().row(), int(all.size()) - 1);
    EXPECT_EQ(pageThrough(Qt::Key_PageUp), all);
    browser->close();
}

// The first pick takes the value typed; the second is escaped and gives nothing.
TEST_P(MovementBrowser, PickListGivesATypedValue)
{
    int step = 0;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *search = child<QLineEdit>(d, "Edit1");
        auto *grid = child<QTableView>(d, "DBGrid1");
        EXPECT_EQ(d->windowTitle(), "Alan Bilgi Listesi [Bütün Kayıtlar]");
        // Typing moves the grid to the first value that begins with the text. Dates read as
        // day.month.year here.
        search->setText("02.01");
        EXPECT_EQ(grid->currentIndex().data().toString(), "02.01.2014");
        const int row = grid->currentIndex().row();
        // Text that no value begins with leaves the current row where it was.
        search->setText("zz");
        EXPECT_EQ(grid->currentIndex().row(), row) << "no value begins with it";
        if (++step == 1)
            child<QPushButton>(d, "Button1")->click();
        else
            press(d, Qt::Key_Escape);
        return d->result();
    });
    const std::optional<QVariant> v = PickMovementFieldValue("TARIHI");
    ASSERT_TRUE(v);
    // The result keeps the column's type, a date rather than its text.
    EXPECT_EQ(v->typeId(), QMetaType::QDate);
    EXPECT_EQ(v->toDate(), QDate(2014, 1, 2));
    EXPECT_FALSE(PickMovementFieldValue("TARIHI"));
    // A name that is not a column returns nothing and opens no dialog; step stays at 2.
    EXPECT_FALSE(PickMovementFieldValue("TARIHI FROM kblg; --")) << "not a column";
    EXPECT_EQ(step, 2);
}

// Instantiates every test of the suite on each backend, including those defined below this line.
INSTANTIATE_TEST_SUITE_P(Db, MovementBrowser, DB_BACKENDS);

// The main window's command creates the browser on first use and only shows it after that.
TEST_P(MovementBrowser, TheMainWindowOpensOneBrowser)
{
    Tfrmana main;
    // Registers the movement windows' commands with the main window.
    createMovementsWindows(main);
    ASSERT_TRUE(main.hasCommand(main.ESKSTOKHAREKETLER1));
    main.ESKSTOKHAREKETLER1->trigger();
    Tstok_hareketleri *shown = stok_hareketleri();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->list()->rowCount(), 40);
    main.ESKSTOKHAREKETLER1->trigger();
    EXPECT_EQ(stok_hareketleri(), shown) << "created once";
    shown->close();
    // This shared instance is not the fixture's browser, so the test closes and deletes it itself.
    delete shown;
}
