#include "browser_fixture.h"
#include "support/event_turns.h"
#include "support/export_answer.h"
#include "support/looks.h"
#include "platform/windowed_list_model.h"
#include "support/pdf_tools.h"
#include "support/print_queues.h"

#include "stock/browser/frm_coklu_secim.h"
#include "stock/browser/frm_kayit_gezgini_rapor_sec.h"
#include "stock/browser/frm_sirket_secimi.h"
#include "stock/browser/frm_stok_karti.h"
#include "stock/browser/frm_kritik_miktar_sec.h"
#include "stock/browser/frm_stok_fiyatlandirma_sec2.h"
#include "stock/browser/frm_urun_dudode_basimi.h"
#include "stock/cards/frm_dudode_tanimla.h"
#include "stock/cards/frm_yeni_stok_karti.h"
#include "stock/common/frm_fiyatbelirle.h"
#include "stock/common/frm_tarih_secimi_3.h"
#include "stock/movements/frm_hareketleri_gosterem.h"

#include "common/handover_record.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "platform/desktop.h"
#include "platform/modal.h"
#include "platform/turkish_text.h"
#include "platform/printing.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/settings.h"
#include "shell/widgets/export_dialog.h"
#include "shell/widgets/fixed_edit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

class BrowserWindow : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        islem_yapiliyordurlan = new Tislem_yapiliyordurlan;
        islem_yapiliyordurlan2 = new Tislem_yapiliyordurlan2;
        const struct {
            const char *code, *name, *unit, *classes;
            double price;
        } cards[] = {{"S1", "SİYAH KALEM", "ADET", "KIRTASİYE", 12.5},
                     {"S2", "kalem kutusu", "KG", "KIRTASİYE ; OFİS", 40},
                     {"S3", "Ölçü kabı", "ADET", "MUTFAK", 7.25}};
        int id = 1;
        for (const auto &k : cards) {
            TStokValueAllOf c;
            c.OTOSN = id++;
            c.STOK_KODU = k.code;
            c.CINSI = k.name;
            c.BIRIMI = k.unit;
            c.SINIFI = k.classes;
            c.FIYAT1 = toFixed(k.price);
            c.YILB_MIK = toFixed(1);
            insertCard(c);
        }
        exec("INSERT INTO birimtanimlari_001 (BIRIMADI) VALUES ('ADET')");
        exec("INSERT INTO birimtanimlari_001 (BIRIMADI) VALUES ('KG')");
        exec("INSERT INTO siniflar_001 (SINIF) VALUES ('KIRTASİYE')");
        exec("INSERT INTO siniflar_001 (SINIF) VALUES ('MUTFAK')");
        insertBarcode(3, "8690003");
        insertMovement(1, "S1", {2026, 3, 1}, 12.5, 0, 2, 25);
        insertMovement(2, "S1", {2026, 3, 31}, 0, 3, 4, 12);
        insertMovement(3, "S2", {2026, 4, 1}, 2, 0, 30, 60);
        // The search text is a beginning unless told otherwise.
        Ayarlar().writeBool("AYARLAR", "stokjoker", true);
        w = new Tstok_karti;
    }
    void TearDown() override
    {
        delete w;
        delete islem_yapiliyordurlan;
        delete islem_yapiliyordurlan2;
        delete coklu_secim;
        delete sirket_secimi;
        delete kayit_gezgini_rapor_sec;
        delete kritik_miktar_sec;
        delete stok_fiyatlandirma_sec2;
        delete yeni_stok_karti.data();
        delete barkod_tanimla.data();
        delete fiyatbelirle.data();
        delete tarih_secimi_3();
        BrowserTest::TearDown();
    }

    SqlDataSet *list() { return DATA_TABLOLAR->KAYIT_SORGULA; }
    QStringList listed()
    {
        QStringList out;
        for (int r = 0; r < list()->rowCount(); ++r)
            out << list()->value(r, "STOK_KODU").toString();
        return out;
    }
    QAction *action(const char *name) { return w->findChild<QAction *>(name); }
    void type(const QString &text)
    {
        auto *box = w->findChild<QComboBox *>("aranan_bilgi");
        box->setEditText(text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    // The window is whole again: strip and pages on, grid shown, no wait window.
    void expectRestored()
    {
        EXPECT_TRUE(w->findChild<QFrame *>("ARACLAR")->isEnabled());
        EXPECT_TRUE(w->SAYFALAR->isEnabled());
        EXPECT_FALSE(w->wwDBGrid1->isHidden());
        EXPECT_FALSE(islem_yapiliyordurlan->isVisible());
        EXPECT_FALSE(islem_yapiliyordurlan2->isVisible());
        EXPECT_FALSE(w->busy());
    }

    Tstok_karti *w = nullptr;
};

// Answers the report options dialog: a date range or none, zero rows or not.
modal::Handler reportOptions(bool range, QDate from, QDate to, bool zero)
{
    return [=](QDialog *d) {
        if (auto *o = qobject_cast<Tkayit_gezgini_rapor_sec *>(d)) {
            o->CheckBox1->setChecked(range);
            o->ba->setDate(from);
            o->bi->setDate(to);
            o->CheckBox2->setChecked(zero);
            o->Button1->click();
        }
        return d->result();
    };
}

} // namespace

TEST_P(BrowserWindow, ShowingListsEveryCardAndFillsTheCheckLists)
{
    w->show();
    EXPECT_TRUE(list()->isOpen());
    EXPECT_EQ(listed(), QStringList({"S1", "S2", "S3"}));
    EXPECT_EQ(w->findChild<QListWidget *>("chkbrm")->count(), 2);
    EXPECT_EQ(w->findChild<QListWidget *>("chksinif")->item(0)->text(), "KIRTASİYE");
    PaintWindows();
    EXPECT_EQ(w->findChild<QLabel *>("KAYSAY")->text(), "3");
    EXPECT_EQ(w->findChild<QLabel *>("Label25")->text(), "Aranan Bilgi  [ Stok Adı ]");
    // Hidden fields stay out of the grid.
    const auto *grid = w->findChild<QTableView *>("wwDBGrid1");
    int shown = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        shown += !grid->isColumnHidden(c);
    EXPECT_EQ(shown, 17);
    w->close();

    // Without "load all cards" the list stays closed until a query runs.
    Ayarlar().writeBool("AYARLAR", "chkKartListe", false);
    w->show();
    EXPECT_FALSE(list()->isOpen());
    type("kal");
    EXPECT_EQ(listed(), QStringList({"S2"}));
}

TEST_P(BrowserWindow, TheQueryBuilderNarrowsTheList)
{
    w->show();
    type("KAL");
    EXPECT_EQ(listed(), QStringList({"S2"}));
    // Inside the name: SİYAH KALEM too.
    action("icerisinde_ara")->trigger();
    type("KAL");
    EXPECT_EQ(listed(), QStringList({"S1", "S2"}));
    EXPECT_TRUE(Ayarlar().readBool("AYARLAR", "icerisinde_ara", false));

    // A unit ticked and a class ticked narrow it further.
    auto *units = w->findChild<QListWidget *>("chkbrm");
    units->item(0)->setCheckState(Qt::Checked); // ADET
    type("");
    EXPECT_EQ(listed(), QStringList({"S1", "S3"}));
    w->findChild<QListWidget *>("chksinif")->item(1)->setCheckState(Qt::Checked); // MUTFAK
    w->runQuery();
    EXPECT_EQ(listed(), QStringList({"S3"}));

    // Esc: a new query, every tick gone, all cards again.
    QTest::keyClick(w->findChild<QComboBox *>("aranan_bilgi")->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(listed(), QStringList({"S1", "S2", "S3"}));
    EXPECT_EQ(units->item(0)->checkState(), Qt::Unchecked);

    // A barcode number finds its card; an unknown one lists everything.
    action("SOR8")->trigger();
    EXPECT_EQ(w->findChild<QLabel *>("Label25")->text(), "Aranan Bilgi  [ Vovada No ]");
    type("8690003");
    EXPECT_EQ(listed(), QStringList({"S3"}));
    type("999");
    EXPECT_EQ(listed().size(), 3);
}

TEST_P(BrowserWindow, QueryAsYouTypeAndTheDropDown)
{
    Ayarlar().writeBool("AYARLAR", "seask", true);
    Ayarlar().writeBool("AYARLAR", "stokotolist", true);
    w->show();
    action("SOR2")->trigger();
    auto *box = w->findChild<QComboBox *>("aranan_bilgi");
    EXPECT_EQ(box->count(), 3); // the distinct names
    EXPECT_FALSE(islem_yapiliyordurlan->isVisible());
    QTest::keyClicks(box->lineEdit(), "Ö");
    EXPECT_EQ(listed(), QStringList({"S3"}));
    // A tick runs the query at once.
    w->findChild<QListWidget *>("chkbrm")->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(listed(), QStringList());
}

TEST_P(BrowserWindow, ATitleClickSorts)
{
    w->show();
    auto *header = w->wwDBGrid1->horizontalHeader();
    const QSqlRecord r = list()->record(0);
    const int cinsi = r.indexOf("CINSI");
    emit header->sectionClicked(cinsi);
    EXPECT_EQ(list()->SQL[2], "Order By CINSI ASC;");
    action("az_sirala")->trigger();
    emit header->sectionClicked(r.indexOf("FIYAT1"));
    EXPECT_EQ(list()->SQL[2], "Order By FIYAT1 DESC;");
    EXPECT_EQ(listed(), QStringList({"S2", "S1", "S3"}));
    action("DoalSralamaKullan1")->trigger();
    EXPECT_EQ(listed(), QStringList({"S1", "S2", "S3"}));
    // Closing keeps the order, blanks the filter and saves the columns.
    type("kal");
    w->close();
    EXPECT_EQ(list()->SQL[1], " ");
    EXPECT_TRUE(QFile::exists(folder() + "GridAyarlari.ini"));
}

// The search box's own keys reach the list, sent where the user's keys go
// (the combo box, not its line edit).
TEST_P(BrowserWindow, SearchBoxKeysMoveTheListAndStartANewQuery)
{
    w->show();
    auto *box = w->findChild<QComboBox *>("aranan_bilgi");
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(list()->value("STOK_KODU").toString(), "S3");
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(list()->value("STOK_KODU").toString(), "S2");
    EXPECT_EQ(w->wwDBGrid1->currentIndex().row(), 1);

    w->findChild<QListWidget *>("chkbrm")->item(1)->setCheckState(Qt::Checked); // KG
    box->setEditText("kal");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList({"S2"}));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(listed(), QStringList({"S1", "S2", "S3"}));
    EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(w->findChild<QListWidget *>("chkbrm")->item(1)->checkState(), Qt::Unchecked);
}

// Up and Down step the list only: a showing editor keeps its card, and the
// keys that follow still land in the search box.
TEST_P(BrowserWindow, SearchBoxArrowsLeaveTheEditorAndKeepTheFocus)
{
    w->show();
    w->MBtn13->click(); // S1 in the editor
    ASSERT_TRUE(yeni_stok_karti);
    QApplication::setActiveWindow(w);
    auto *box = w->findChild<QComboBox *>("aranan_bilgi");
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), box) << "the keyboard stays in the box";
    }
    EXPECT_EQ(list()->value("STOK_KODU").toString(), "S3");
    EXPECT_EQ(yeni_stok_karti->SCRD.STOK_KODU, "S1");
    // The box swallows the forbidden characters typed into it.
    QTest::keyClicks(QApplication::focusWidget(), "k!a'l%");
    EXPECT_EQ(box->currentText(), "kal");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList({"S2"}));
    EXPECT_EQ(messages.count(), 0);
    // The buttons move the editor, and the keyboard stays where it was.
    w->MBtn12->click();
    box->setFocus();
    w->MBtn8->click();
    EXPECT_EQ(yeni_stok_karti->SCRD.STOK_KODU, "S2");
    // (The window is active again once the wait window is gone.)
    EXPECT_EQ(w->focusWidget(), box);
    expectRestored();
}

// The search box's drop-down shows dotted capitals whole; while a report
// hides the grid, the lists and the search box stay where they were.
TEST_P(BrowserWindow, TheWindowKeepsItsLooksWhileAReportRuns)
{
    w->show();
    auto *box = w->findChild<QComboBox *>("aranan_bilgi");
    box->addItems({"İĞNE İPLİK", "ŞİŞE", "ÇÖP ĞÜÖ"});
    ExpectRowsFitFont(box->view(), "aranan_bilgi");

    QApplication::processEvents();
    const QRect lists = w->chkbrm->geometry(), search = box->geometry();
    bool asked = false;
    modal::ScopedHandler h([&](QDialog *d) {
        if (auto *o = qobject_cast<Tkayit_gezgini_rapor_sec *>(d)) {
            o->Button1->click();
        } else if (qobject_cast<Tkritik_miktar_sec *>(d)) {
            asked = true;
            QApplication::processEvents(); // the layout follows the hidden grid
            EXPECT_TRUE(w->wwDBGrid1->isHidden());
            EXPECT_EQ(w->chkbrm->geometry(), lists);
            EXPECT_EQ(box->geometry(), search);
            return int(QDialog::Rejected);
        }
        return d->result();
    });
    w->runBalanceReport(kBalanceCritical);
    EXPECT_TRUE(asked);
    expectRestored();
}

// With "Eş anlı sorgulama" a value picked from the drop-down runs the query
// as typing does; without it the pick only fills the box.
TEST_P(BrowserWindow, APickFromTheDropDownRunsTheQueryAsTypingDoes)
{
    Ayarlar().writeBool("AYARLAR", "stokotolist", true);
    w->show();
    action("SOR2")->trigger();
    auto *box = w->findChild<QComboBox *>("aranan_bilgi");
    const int kap = box->findText("Ölçü kabı");
    ASSERT_GE(kap, 0);
    box->setCurrentIndex(kap);
    emit box->activated(kap);
    EXPECT_EQ(listed().size(), 3);

    action("Eanlsorgulamakulaln1")->trigger();
    const int kutu = box->findText("kalem kutusu");
    box->setCurrentIndex(kutu);
    emit box->activated(kutu);
    EXPECT_EQ(listed(), QStringList({"S2"}));
}

// The grid's columns keep the designed order and widths, and then what the
// user makes of them, through every search and showing.
TEST_P(BrowserWindow, ColumnsKeepTheirLayoutThroughSearches)
{
    w->show();
    QHeaderView *h = w->wwDBGrid1->horizontalHeader();
    const int code = list()->columns().indexOf("STOK_KODU"), name = list()->columns().indexOf("CINSI");
    EXPECT_EQ(h->visualIndex(code), 0);
    EXPECT_EQ(h->visualIndex(name), 1);
    EXPECT_GE(h->sectionSize(name), 30 * w->wwDBGrid1->fontMetrics().averageCharWidth());
    type("kal");
    EXPECT_EQ(h->visualIndex(code), 0) << "the designed order after the first search";
    EXPECT_GE(h->sectionSize(name), 30 * w->wwDBGrid1->fontMetrics().averageCharWidth());

    h->resizeSection(name, 345);
    h->moveSection(h->visualIndex(name), 4);
    type("s");
    w->newQuery();
    emit h->sectionClicked(code);
    EXPECT_EQ(h->sectionSize(name), 345);
    EXPECT_EQ(h->visualIndex(name), 4);
    w->close();
    w->show();
    EXPECT_EQ(h->sectionSize(name), 345) << "kept in the layout file";
    EXPECT_EQ(h->visualIndex(name), 4);
}

// "Return to the first row" after the label export moves the list only: a
// showing editor keeps its card.
TEST_P(BrowserWindow, TheLabelExportLeavesTheEditorOnItsCard)
{
    w->show();
    w->moveTo(3); // S2
    w->MBtn13->click();
    ASSERT_TRUE(yeni_stok_karti && yeni_stok_karti->isVisible());
    modal::ScopedHandler h([](QDialog *d) {
        if (auto *o = qobject_cast<Turun_dudode_basimi *>(d))
            o->Button1->click();
        return d->result();
    });
    w->exportLabels();
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(yeni_stok_karti->SCRD.STOK_KODU, "S2");
    expectRestored();
}

// A list longer than a screen: its first rows at once, the count once the
// grid has painted them, the last row by the button; the reports, exports and
// changes read every listed card by their own statement; a change keeps the
// list on its card.
TEST_P(BrowserWindow, ALongListOpensOnItsFirstScreen)
{
    QStringList values;
    for (int i = 10; i < 1010; ++i)
        values << QString("(%1, 'K%1', 'Kart %1', %2)").arg(i).arg(i % 7);
    exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI, FIYAT1) VALUES " + values.join(", "));
    w->show();
    EXPECT_LT(list()->rowCount(), 1003);
    PaintWindows();
    EXPECT_EQ(list()->rowCount(), 1003);
    EXPECT_EQ(w->findChild<QLabel *>("KAYSAY")->text(), "1003") << "with the list's count";
    w->MBtn9->click();
    EXPECT_EQ(list()->value("STOK_KODU").toString(), "K1009");

    // Exported: every card, though the grid read a few screens only.
    modal::ScopedHandler h(ExportAsCsv(folder() + "liste.csv"));
    w->exportList();
    QFile f(folder() + "liste.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts).size(), 1 + 1003);
    EXPECT_LT(list()->windowedRows()->heldRows(), 1003);

    // Sorted by price, a card far down changes its group and the list stays on it.
    emit w->wwDBGrid1->horizontalHeader()->sectionClicked(list()->columns().indexOf("FIYAT1"));
    const int row = list()->locateKey(706); // price 6, near the end
    ASSERT_GT(row, 256);
    w->moveListTo(row);
    modal::ScopedHandler pick([](QDialog *d) {
        auto *m = qobject_cast<Tcoklu_secim *>(d);
        m->secim2->item(0)->setCheckState(Qt::Checked);
        m->MBtn1->click();
        return d->result();
    });
    w->changeClassOrGroup(false);
    EXPECT_EQ(list()->value("OTOSN").toInt(), 706);
    EXPECT_EQ(list()->currentRow(), row);
    EXPECT_EQ(list()->value("SINIFI").toString(), "KIRTASİYE");
}

// Sorted by the name's or the code's title, the list is in the Turkish
// alphabet's order on both databases, as the lists sorted in the program:
// the rows read block by block from the last key read, down from the top and
// up from the end, with no row lost or shown twice.
TEST_P(BrowserWindow, ANameOrCodeTitleSortsInTheTurkishOrderThroughEveryBlock)
{
    // Names that code points order otherwise, each on many cards, their ids
    // out of the names' order; codes the same way, each once.
    const QStringList words{"Çay", "Cam", "İnci", "Irmak", "ırmak", "ıhlamur", "Ihlamur", "Şeker",
                            "Sabun", "Zeytin", "Öğe", "Ok", "Ürün", "Un", "Ğ", "çay", "inci"};
    QStringList values;
    for (int i = 10; i < 710; ++i)
        values << QString("(%1, '%2', '%3')")
                      .arg(i)
                      .arg(words[(i * 5) % words.size()] + QString::number(i % 97) + "-" + QString::number(i))
                      .arg(words[(i * 7) % words.size()] + (i % 3 ? "" : " a"));
    exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI) VALUES " + values.join(", "));

    w->resize(900, 500);
    w->show();
    QCoreApplication::processEvents();
    QTableView *grid = w->wwDBGrid1;
    const int id = list()->columns().indexOf("OTOSN");
    ASSERT_GE(id, 0);
    for (const QString column : {"CINSI", "STOK_KODU"}) {
        SCOPED_TRACE(column.toStdString());
        std::vector<std::pair<QString, int>> expected;
        {
            QSqlQuery q(db().db());
            ASSERT_TRUE(q.exec("SELECT " + column + ", OTOSN FROM anastokgirisi_001"));
            while (q.next())
                expected.emplace_back(q.value(0).toString(), q.value(1).toInt());
        }
        std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
            return TurkishLess(a.first, b.first) || (!TurkishLess(b.first, a.first) && a.second < b.second);
        });
        const int shown = list()->columns().indexOf(column);
        ASSERT_GE(shown, 0);
        const auto clickTitle = [&] {
            QHeaderView *h = grid->horizontalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(shown) + h->sectionSize(shown) / 2, h->height() / 2));
            QCoreApplication::processEvents();
        };
        // Pages through the grid with the key, as shown: the rows seen, in order.
        const auto pageThrough = [&](int key) {
            std::map<int, std::pair<QString, int>> seen;
            for (int step = 0; step < 1000; ++step) {
                for (int r = std::max(grid->rowAt(0), 0); r >= 0 && r < grid->model()->rowCount(); ++r) {
                    if (grid->rowViewportPosition(r) > grid->viewport()->height())
                        break;
                    const QAbstractItemModel *m = grid->model();
                    seen[r] = {m->index(r, shown).data().toString(), m->index(r, id).data().toInt()};
                }
                const int row = grid->currentIndex().row();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
                if (grid->currentIndex().row() == row)
                    break;
            }
            std::vector<std::pair<QString, int>> out;
            for (const auto &[r, v] : seen)
                out.push_back(v);
            return out;
        };

        // Ascending: down from the first row to the last.
        if (action("az_sirala")->isChecked())
            action("az_sirala")->trigger();
        clickTitle();
        ASSERT_EQ(list()->SQL[2], "Order By " + column + " ASC;");
        QCoreApplication::processEvents();
        ASSERT_EQ(grid->model()->rowCount(), int(expected.size()));
        grid->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(pageThrough(Qt::Key_PageDown), expected);

        // Descending: to the end at once, then up to the first row.
        action("az_sirala")->trigger();
        clickTitle();
        ASSERT_EQ(list()->SQL[2], "Order By " + column + " DESC;");
        QCoreApplication::processEvents();
        grid->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(grid->currentIndex().row(), int(expected.size()) - 1);
        EXPECT_EQ(pageThrough(Qt::Key_PageUp), expected);
    }
}

TEST_P(BrowserWindow, PlainListsArePrinted)
{
    printing::PdfRecorder pdfs(folder());
    w->printList(0);
    EXPECT_EQ(messages.last().text, "\r\nRaporlanabilecek kayıt yok !");
    EXPECT_EQ(pdfs.count(), 0);
    w->show();
    w->printList(3);
    ASSERT_EQ(pdfs.count(), 1);
    const QString text = pdf::pageTexts(pdfs.lastFile()).join("\n");
    EXPECT_TRUE(QString(text).remove(u' ').contains("STOKLİSTESİ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ölçü kabı"));
    EXPECT_TRUE(text.contains("12,5"));
    EXPECT_TRUE(text.contains("Kayıt Sayısı : 3"));
}

// Printed from the preview on a real print queue: the PDF printer of a
// throw-away CUPS scheduler.
// Printing does not depend on the database: these run on SQLite only.
class BrowserWindowOnSqlite : public BrowserWindow
{
};

TEST_P(BrowserWindowOnSqlite, AListPrintsOnAPrintQueue)
{
    REQUIRE_PRINT_QUEUES();
    queues::Session session;
    ASSERT_TRUE(session.held());
    printing::setPrinterChoice([](const printing::Request &) { return QStringLiteral("pdf"); });
    w->show();
    w->printList(3);
    printing::setPrinterChoice({});
    ASSERT_TRUE(queues::Session::waitIdle(QStringLiteral("pdf")));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    const QStringList files = queues::Session::pdfs();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(pdf::pageCount(files[0]), 1);
    const QString info = pdf::run("pdfinfo", {files[0]});
    EXPECT_TRUE(info.contains("595 x 842 pts")) << info.toStdString();
    // Three rows under the header: as much ink as the same list printed to
    // a PDF file of its own, give or take the conversion's rounding.
    const int ink = queues::inkDots(pdf::render(files[0], 1, 100));
    printing::PdfRecorder pdfs(folder());
    w->printList(3);
    ASSERT_EQ(pdfs.count(), 1);
    const int expected = queues::inkDots(pdf::render(pdfs.lastFile(), 1, 100));
    EXPECT_NEAR(ink, expected, expected / 5);
}

TEST_P(BrowserWindow, BalanceReportPreviewsOrExports)
{
    printing::PdfRecorder pdfs(folder());
    w->show();
    {
        modal::ScopedHandler h(reportOptions(true, {2026, 3, 1}, {2026, 3, 31}, false));
        w->runBalanceReport(kBalanceDetailed);
    }
    expectRestored();
    ASSERT_EQ(pdfs.count(), 1);
    const QString text = pdf::pageTexts(pdfs.lastFile()).join("\n");
    EXPECT_TRUE(text.contains("01.03.2026 / 31.03.2026"));
    // S1: 1 + 12.5 - 3 (both ends of the range count); S2's entry is in April.
    EXPECT_TRUE(text.contains("10,5"));
    EXPECT_TRUE(text.contains("Kayıt Sayısı : 3"));

    // Exported instead: the scratch table's rows go to the chosen file.
    w->BuBolumSonuclariniExportet1->setChecked(true);
    int dialogs = 0;
    modal::ScopedHandler h([&](QDialog *d) {
        if (auto *o = qobject_cast<Tkayit_gezgini_rapor_sec *>(d)) {
            o->CheckBox1->setChecked(false);
            o->Button1->click();
        } else if (auto *e = qobject_cast<TExportDialog *>(d)) {
            e->setFormat(dataexport::Format::Csv);
            e->edtFile->setText(folder() + "bakiye.csv");
            e->btnOk->click();
        }
        ++dialogs;
        return d->result();
    });
    w->runBalanceReport(kBalanceOutgoing);
    EXPECT_EQ(dialogs, 2);
    QFile f(folder() + "bakiye.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2); // the heading and S1, the only card with exits
    EXPECT_TRUE(lines[1].section(';', 1).startsWith("S1;SİYAH KALEM;1;0;12,5;3;10,5;")) << lines[1].toStdString();
}

TEST_P(BrowserWindow, AFailingReportRestoresTheWindow)
{
    w->show();
    exec("DROP TABLE stokhareketi_001");
    modal::ScopedHandler h([](QDialog *d) {
        if (auto *o = qobject_cast<Tkayit_gezgini_rapor_sec *>(d))
            o->Button1->click();
        if (auto *o = qobject_cast<Turun_dudode_basimi *>(d))
            o->Button1->click();
        return d->result();
    });
    w->runBalanceReport(kBalanceStandard);
    EXPECT_EQ(errors.count(), 1);
    expectRestored();
    w->exportLabels();
    EXPECT_EQ(errors.count(), 2);
    expectRestored();
    EXPECT_FALSE(QFile::exists(folder() + "TStokEx.txt"));
}

TEST_P(BrowserWindow, LabelsGoToTheLabelProgram)
{
    desktop::Recorder started;
    w->show();
    const auto options = [](QDialog *d) {
        if (auto *o = qobject_cast<Turun_dudode_basimi *>(d)) {
            // A reversed range is refused first.
            o->ba->setDate({2026, 4, 1});
            o->bi->setDate({2026, 3, 31});
            o->Button1->click();
            EXPECT_FALSE(o->DURUM);
            o->ba->setDate({2026, 3, 1});
            o->CheckBox1->setChecked(true);
            o->CheckBox3->setChecked(true);
            o->ComboBox1->setCurrentIndex(1);
            o->Button1->click();
        }
        return d->result();
    };
    {
        modal::ScopedHandler h(options);
        w->exportLabels();
    }
    EXPECT_TRUE(messages.texts().contains("\r\nBaşlangıç tarihi bitiş tarihinden büyük olamaz."));
    // Without the label program the file stays and the user is told.
    EXPECT_EQ(messages.last().text, "\r\nDosya bulunamadı.\r\n\r\nDudode.exe");
    EXPECT_TRUE(started.actions().empty());
    const HandoverRead read = readHandoverFile(folder() + "TStokEx.txt");
    ASSERT_EQ(read.status, HandoverRead::Ok);
    // S1: 1 + 12.5 - 3 = 10.5 -> 10 labels; S2: 1 (its entry is after the range); S3: 1.
    ASSERT_EQ(read.labels.size(), 12u);
    EXPECT_EQ(read.labels[0].LabelCode, "S1");
    EXPECT_EQ(read.labels[0].LabelText, "SİYAH KALEM [12,5  TL]");
    EXPECT_EQ(read.labels[10].LabelText, "kalem kutusu [40  TL]");
    expectRestored();

    QFile program(folder() + "Vovada");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    {
        modal::ScopedHandler h(options);
        w->exportLabels();
    }
    ASSERT_EQ(started.actions().size(), 1u);
    EXPECT_EQ(started.actions()[0].type, desktop::Action::StartProcess);
    EXPECT_EQ(started.actions()[0].target, folder() + "Vovada");
    EXPECT_EQ(started.actions()[0].arguments, QStringList({"0"}));
}

// A barcode number longer than the hand-over record holds is not handed
// over cut: the user is told which cards' numbers stay behind before
// anything is written, and may stop there.
TEST_P(BrowserWindow, BarcodesLongerThanTheRecordAreLeftOutAndNamed)
{
    insertBarcode(1, "8690001");
    insertBarcode(1, "1234567890123456789012345678");
    w->show();
    modal::ScopedHandler h([](QDialog *d) {
        if (auto *o = qobject_cast<Turun_dudode_basimi *>(d)) {
            o->CheckBox5->setChecked(true);    // one label per listed card
            o->ComboBox2->setCurrentIndex(1); // the barcode numbers
            o->Button1->click();
        }
        return d->result();
    });
    const QString question =
        "\r\nEtiket aktarım kaydı en çok 22 karakterlik ve yalnız Türkçe karakter takımındaki harflerden oluşan "
        "barkod numarası taşır. Şu kartların barkod numarası daha uzun olduğu ya da bu takımda olmayan bir karakter "
        "içerdiği için etiketleri aktarılmayacak (kısaltılır ya da değiştirilirse etikete başka bir barkod "
        "basılır):\r\n\r\nS1 (1234567890123456789012345678)\r\n\r\nİşleme devam edilsin mi?";

    messages.answer(msg::No);
    w->exportLabels();
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().first(), question);
    EXPECT_EQ(messages.requests().front().defaultButton, msg::No);
    EXPECT_FALSE(QFile::exists(folder() + "TStokEx.txt")) << "nothing written before the answer";
    expectRestored();

    messages.clear();
    messages.answer(msg::Yes);
    w->exportLabels();
    EXPECT_EQ(messages.texts().first(), question);
    const HandoverRead read = readHandoverFile(folder() + "TStokEx.txt");
    ASSERT_EQ(read.status, HandoverRead::Ok);
    QStringList codes;
    for (const TStokExRecord &r : read.labels)
        codes << r.LabelCode;
    EXPECT_EQ(codes, QStringList({"8690001", "8690003"}));
    expectRestored();
}

// A code or number with a character that Windows-1254 lacks would reach the
// label program with "?" in its place, and its label would carry another
// barcode: it is left out and named with the long ones, whether the labels
// take the stock code or the barcode numbers.
TEST_P(BrowserWindow, CodesOutsideTheCodePageAreLeftOutAndNamed)
{
    insertCard(4, "KOD中1", "Çin malı");
    insertBarcode(1, "869中0001");
    insertBarcode(1, "8690001");
    w->show();
    const struct {
        int numbers; // "Vovada Numarası Olarak Kullan"
        const char *named;
        QStringList handedOver;
    } cases[] = {
        {0, "KOD中1 (KOD中1)", {"S1", "S2", "S3"}},
        {1, "S1 (869中0001)", {"8690001", "8690003"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.numbers);
        modal::ScopedHandler h([&](QDialog *d) {
            if (auto *o = qobject_cast<Turun_dudode_basimi *>(d)) {
                o->CheckBox5->setChecked(true); // one label per listed card
                o->ComboBox2->setCurrentIndex(c.numbers);
                o->Button1->click();
            }
            return d->result();
        });
        messages.clear();
        messages.answer(msg::Yes);
        w->exportLabels();
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_TRUE(messages.texts().first().contains("\r\n\r\n" + QString::fromUtf8(c.named) + "\r\n\r\nİşleme"))
            << messages.texts().first().toStdString();
        const HandoverRead read = readHandoverFile(folder() + "TStokEx.txt");
        ASSERT_EQ(read.status, HandoverRead::Ok);
        QStringList codes;
        for (const TStokExRecord &r : read.labels)
            codes << r.LabelCode;
        codes.sort();
        EXPECT_EQ(codes, c.handedOver);
        expectRestored();
    }
}

// A file that cannot be replaced stops the export: the old file stays and
// the label program is not started.
TEST_P(BrowserWindow, ALabelFileThatCannotBeWrittenStartsNothing)
{
    desktop::Recorder started;
    QFile program(folder() + "Vovada");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    QDir(folder()).mkdir("TStokEx.txt");
    w->show();
    modal::ScopedHandler h([](QDialog *d) {
        if (auto *o = qobject_cast<Turun_dudode_basimi *>(d))
            o->Button1->click();
        return d->result();
    });
    w->exportLabels();
    EXPECT_TRUE(messages.last().text.startsWith("\r\nDosya yazılamadı: "));
    EXPECT_TRUE(started.actions().empty());
    expectRestored();
}

// The navigation buttons bring the row into sight, even before the grid was
// clicked (its first column, the hidden record number, was current then).
TEST_P(BrowserWindow, NavigationButtonsScrollTheRowIntoSight)
{
    for (int i = 10; i < 210; ++i)
        insertCard(i, QString("K%1").arg(i), QString("Kart %1").arg(i));
    w->resize(900, 600);
    w->show();
    w->newQuery();
    QTableView *grid = w->wwDBGrid1;
    const auto inSight = [grid] {
        return grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex()));
    };
    w->MBtn9->click(); // ">>"
    EXPECT_EQ(grid->currentIndex().row(), grid->model()->rowCount() - 1);
    EXPECT_FALSE(grid->isColumnHidden(grid->currentIndex().column()));
    EXPECT_TRUE(inSight());
    w->MBtn6->click(); // "<<"
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_TRUE(inSight());
}

TEST_P(BrowserWindow, ClassAndGroupChangesNeedTheChangeRight)
{
    w->show();
    w->moveTo(3); // S2
    FormRightsTable[RightsForm::yeni_stok_karti].Updx = false;
    w->changeClassOrGroup(false);
    EXPECT_EQ(messages.last().text, "\r\nStok kartlarını değiştirme yetkiniz yok.");

    FormRightsTable[RightsForm::yeni_stok_karti].Updx = true;
    modal::ScopedHandler h([](QDialog *d) {
        auto *m = qobject_cast<Tcoklu_secim *>(d);
        EXPECT_EQ(m->windowTitle(), "Çoklu Sınıf Seçimi:");
        EXPECT_EQ(m->secim2->count(), 2);
        m->secim2->item(0)->setCheckState(Qt::Checked);
        m->secim2->item(1)->setCheckState(Qt::Checked);
        m->MBtn1->click();
        return d->result();
    });
    w->changeClassOrGroup(false);
    EXPECT_EQ(scalar("SELECT SINIFI FROM anastokgirisi_001 WHERE OTOSN = 2").toString(), "KIRTASİYE ; MUTFAK");
    // The list shows the new text and stays on the card.
    EXPECT_EQ(list()->value("SINIFI").toString(), "KIRTASİYE ; MUTFAK");
    EXPECT_EQ(list()->value("STOK_KODU").toString(), "S2");
}

TEST_P(BrowserWindow, TransferOfTheListedCards)
{
    w->show();
    // The three items follow the right to add cards.
    FormRightsTable[RightsForm::yeni_stok_karti].Insx = false;
    w->close();
    w->show();
    EXPECT_FALSE(action("saktar2")->isEnabled());
    FormRightsTable[RightsForm::yeni_stok_karti].Insx = true;
    w->close();
    w->show();
    ASSERT_TRUE(action("saktar2")->isEnabled());

    bool check = false;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *s = qobject_cast<Tsirket_secimi *>(d);
        if (check)
            s->setAllChecked(true);
        s->Button1->click();
        return d->result();
    });
    w->transferCards(1);
    EXPECT_EQ(messages.last().text, "\r\nAktarım için şirket seçimi yapınız !");
    check = true;
    w->moveTo(3);
    w->transferCards(2); // S2 and S3
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_002").toInt(), 2);
    w->transferCards(1); // S1 added, the others exist
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_002").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM siniflar_002").toInt(), 3);
    expectRestored();
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(BrowserWindow, CommandsOnAClosedOrEmptyList)
{
    w->showChart();
    EXPECT_EQ(messages.last().text, "\r\nGösterilebilecek kayıt yok !");
    w->exportList();
    EXPECT_EQ(messages.last().text, "\r\nİşlem yapılabilecek kayıt yok !");
    w->exportLabels();
    EXPECT_EQ(messages.last().text, "\r\nİşlem yapılabilecek kayıt yok !");
    w->show();
    type("YOK BÖYLE");
    w->showBalanceAcrossCompanies();
    EXPECT_EQ(messages.last().text, "\r\nKAYIT YOK...");
    w->runBalanceReport(kBalanceDetailed);
    EXPECT_EQ(messages.last().text, "\r\nSTOK KAYDI YOK.");
    const int before = messages.count();
    w->transferCards(0); // nothing, silently
    EXPECT_EQ(messages.count(), before);
}

TEST_P(BrowserWindow, RepricingTheList)
{
    w->show();
    const auto price = [&](int id, int n) {
        return scalar(QString("SELECT FIYAT%1 FROM anastokgirisi_001 WHERE OTOSN = %2").arg(n).arg(id)).toDouble();
    };
    FormRightsTable[RightsForm::yeni_stok_karti].Updx = false;
    w->MBtn1->click();
    EXPECT_EQ(messages.last().text, "\r\nStok kartlarını değiştirme yetkiniz yok.");
    FormRightsTable[RightsForm::yeni_stok_karti].Updx = true;

    modal::ScopedHandler h([](QDialog *d) {
        auto *r = qobject_cast<Tstok_fiyatlandirma_sec2 *>(d);
        ExpectCaptionsWhole(r);
        r->lst1->setCurrentIndex(1); // Fiyat2 from
        r->lst2->setCurrentIndex(0); // Fiyat1
        r->lst0->setCurrentIndex(1); // +%
        r->ppr3->setValue(toFixed(10));
        r->ppr2->setValue(toFixed(-100));
        r->RzButton1->click();
        EXPECT_FALSE(r->drm); // -100 % VAT included is refused
        r->ppr2->setValue(0);
        r->RzButton1->click();
        return d->result();
    });
    messages.answer(msg::Ok);  // the refusal
    messages.answer(msg::No);  // "işleme devam edilsin mi?"
    w->MBtn1->click();
    EXPECT_DOUBLE_EQ(price(1, 2), 0);
    EXPECT_EQ(Ayarlar().readInteger("FIYAT_AYAR", "lst1", -1), 1);
    EXPECT_DOUBLE_EQ(Ayarlar().readFloat("FIYAT_AYAR", "ppr3", 0), 10);

    messages.answer(msg::Ok);
    messages.answer(msg::Yes);
    w->moveTo(3);
    w->MBtn1->click();
    EXPECT_DOUBLE_EQ(price(1, 2), 13.75);
    EXPECT_DOUBLE_EQ(price(2, 2), 44);
    EXPECT_DOUBLE_EQ(price(3, 2), 7.975);
    // The list opens again on its first row, with the new prices.
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(w->wwDBGrid1->currentIndex().row(), 0);
    EXPECT_DOUBLE_EQ(list()->value("FIYAT2").toDouble(), 13.75);
    expectRestored();
}

// The reports that ask for an amount, a price level or a date range.
TEST_P(BrowserWindow, ReportsWithTheirOwnDialogs)
{
    printing::PdfRecorder pdfs(folder());
    w->show();
    int priceShown = 0;
    QStringList priceTitles;
    modal::ScopedHandler h([&](QDialog *d) {
        if (auto *o = qobject_cast<Tkayit_gezgini_rapor_sec *>(d)) {
            o->CheckBox1->setChecked(false);
            o->CheckBox2->setChecked(true);
            o->Button1->click();
        } else if (auto *k = qobject_cast<Tkritik_miktar_sec *>(d)) {
            k->CurrencyEdit1->setValue(toFixed(9.5)); // S1: 10.5 > 0 + 9.5; S2, S3: 1 <= 9.5
            k->Button1->click();
        } else if (auto *p = qobject_cast<Tfiyatbelirle *>(d)) {
            ++priceShown;
            // The profit report asks for the purchase price in the group's title.
            priceTitles << p->GroupBox1->title();
            p->F1->setChecked(true);
            p->btnTamam->click();
        } else if (auto *t = qobject_cast<Ttarih_secimi_3 *>(d)) {
            t->ba->setDate({2026, 3, 1});
            t->bi->setDate({2026, 3, 31});
            t->Button1->click();
        }
        return d->result();
    });
    w->runBalanceReport(kBalanceCritical);
    ASSERT_EQ(pdfs.count(), 1);
    QString text = pdf::pageTexts(pdfs.lastFile()).join("\n");
    EXPECT_FALSE(text.contains("S1 ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kayıt Sayısı : 2"));

    w->runBalanceReport(kBalanceValue);
    ASSERT_EQ(pdfs.count(), 2);
    text = pdf::pageTexts(pdfs.lastFile()).join("\n");
    EXPECT_TRUE(text.contains("131,25")) << text.toStdString(); // 10.5 × 12.5

    // Profit over March: S1 sold 3 at 4, bought at 12.5.
    messages.answer(msg::Yes);
    w->runProfitReport();
    EXPECT_EQ(priceShown, 2);
    EXPECT_EQ(priceTitles, QStringList({"Fiyat Seçimi", "Alış Fiyatınızı Seçiniz"}));
    EXPECT_EQ(fiyatbelirle->GroupBox1->title(), "Fiyat Seçimi");
    ASSERT_EQ(pdfs.count(), 3);
    text = pdf::pageTexts(pdfs.lastFile()).join("\n");
    EXPECT_TRUE(QString(text).remove(' ').contains("KAR/ZARARLİSTESİ")) << text.toStdString();
    EXPECT_TRUE(text.contains("-25,5"));
    EXPECT_TRUE(text.contains("-8,5")); // per unit
    expectRestored();
}

TEST_P(BrowserWindow, TheCardGoesToTheEditor)
{
    w->show();
    w->moveTo(3); // S2
    w->MBtn13->click();
    ASSERT_TRUE(yeni_stok_karti);
    EXPECT_TRUE(yeni_stok_karti->isVisible());
    EXPECT_EQ(yeni_stok_karti->RECSTATUS, EDIT__);
    EXPECT_EQ(yeni_stok_karti->SCRD.STOK_KODU, "S2");
    // The editor follows the list while it holds no change.
    w->moveTo(3);
    EXPECT_EQ(yeni_stok_karti->SCRD.STOK_KODU, "S3");
    w->showCard();
    EXPECT_EQ(messages.last().text, "\r\nGeçiş yapmaya çalıştığınız Stok şuan zaten aktif.");
    // So does a button that stays on the card: ">" on the last row.
    messages.clear();
    w->MBtn8->click();
    EXPECT_EQ(messages.texts(), QStringList{"\r\nGeçiş yapmaya çalıştığınız Stok şuan zaten aktif."});
    // With a change it keeps its card.
    yeni_stok_karti->findChild<QLineEdit *>("Q2")->setText("Değişti");
    w->moveTo(1);
    w->showCard();
    EXPECT_TRUE(messages.last().text.startsWith("\r\nStok kaydına geçişi yapılamadı."));
    EXPECT_EQ(yeni_stok_karti->SCRD.STOK_KODU, "S3");
    expectRestored();

    // F9: the barcodes of the current card.
    QString shown;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *b = qobject_cast<Tbarkod_tanimla *>(d);
        shown = b->_stok_no + "/" + b->_stok_cinsi;
        return QDialog::Rejected;
    });
    w->showBarcodes();
    EXPECT_EQ(shown, "S1/SİYAH KALEM");
}

TEST_P(BrowserWindow, TheMovementItemsListTheCurrentCardsMovements)
{
    w->show();
    w->moveTo(3); // S2
    QStringList opened;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *m = qobject_cast<Thareketleri_gosterem *>(d);
        EXPECT_NE(m, nullptr);
        if (m)
            opened << m->STOKNO__ + "/" + m->findChild<QLabel *>("lblStokNo")->text() + "/" +
                          m->findChild<QLabel *>("lblStokAdi")->text() + "/" + QString::number(m->shownCount());
        return QDialog::Rejected;
    });
    for (const char *name : {"KayitHareketleri1", "AktifStokHareketListesi1"}) {
        ASSERT_TRUE(action(name)->isEnabled()) << name;
        action(name)->trigger();
    }
    EXPECT_EQ(opened, QStringList({"S2/S2/kalem kutusu/1", "S2/S2/kalem kutusu/1"}));
    expectRestored();

    // Nothing listed: nothing to open.
    type("YOK BÖYLE");
    action("KayitHareketleri1")->trigger();
    EXPECT_EQ(messages.last().text, "\r\nKAYIT YOK...");
    EXPECT_EQ(opened.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Db, BrowserWindow, DB_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Db, BrowserWindowOnSqlite, testing::Values(Backend::SQLite), BackendName);
