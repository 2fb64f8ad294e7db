// The movements of one card: the list, its type filter and the delete.
#include "movement_window_fixture.h"

#include "stock/movements/frm_hareketleri_gosterem.h"
#include "stock/movements/movement_writer.h"
#include "platform/modal.h"
#include "platform/printing.h"
#include "shell/widgets/export_dialog.h"
#include "support/export_answer.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

// Opens the movements window for card KALEM and finds its buttons and rows by object name.
class HareketleriGosterem : public MovementWindowTest
{
protected:
    // Returns ownership, so a test can replace the window with a fresh one (as the report test
    // does) and the old one is destroyed.
    std::unique_ptr<Thareketleri_gosterem> open()
    {
        auto w = std::make_unique<Thareketleri_gosterem>();
        w->setCard("KALEM", "Kurşun kalem");
        w->show();
        return w;
    }
    QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(name); }
    // Selects the shown row whose GIZLI_NO is `id`.
    void select(Thareketleri_gosterem &w, int id)
    {
        auto *grid = w.findChild<QTableView *>("DBGrid1");
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            // GIZLI_NO is the query's first column.
            if (grid->model()->index(r, 0).data().toInt() == id) {
                grid->selectRow(r);
                return;
            }
        }
        // Non-fatal: the test goes on, but the missing row is reported.
        ADD_FAILURE() << "no row " << id;
    }
};

TEST_P(HareketleriGosterem, ListsTheCardsMovementsAndFiltersByType)
{
    // Movements 1–5 belong to KALEM and number 6 to SİLGİ; the title's count of 5 shows that the
    // other card's movement is left out.
    for (int i = 1; i <= 3; ++i)
        insertMovement(movement(i, i, 0));
    insertMovement(movement(4, 0, 1));
    insertMovement(movement(5, 0, 2));
    TStokHareketAllOf other = movement(6, 9, 0);
    other.STOK_KODU = "SİLGİ";
    insertMovement(other);

    auto w = open();
    EXPECT_EQ(w->windowTitle(), "AKTİF STOK HAREKETLERİ [ Hareket Sayısı: 5 ]");
    auto *grid = w->findChild<QTableView *>("DBGrid1");
    QStringList titles;
    // Columns are walked in visual order with hidden ones skipped, so the list is what the user
    // sees, and GIZLI_NO does not appear.
    for (int v = 0; v < grid->horizontalHeader()->count(); ++v) {
        const int logical = grid->horizontalHeader()->logicalIndex(v);
        if (!grid->isColumnHidden(logical))
            titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, QStringList({"İŞ.TARİHİ", "GİREN", "ÇIKAN", "FİYAT", "TUTAR", "Satıcı / Müşteri Kodu",
                                   "ÖZEL NO", "AÇIKLAMA"}));

    w->findChild<QAction *>("Girisler")->trigger();
    EXPECT_EQ(w->shownCount(), 3);
    EXPECT_EQ(w->windowTitle(), "AKTİF STOK HAREKETLERİ [ Hareket Sayısı: 3 ]");
    w->findChild<QAction *>("Cikislar")->trigger();
    EXPECT_EQ(w->shownCount(), 2);
    EXPECT_TRUE(w->findChild<QAction *>("Cikislar")->isChecked());
    w->findChild<QAction *>("Tumu")->trigger();
    EXPECT_EQ(w->shownCount(), 5);
}

TEST_P(HareketleriGosterem, ExportsTheRowsTheTypeFilterShows)
{
    // The semicolon in the name forces CSV quoting, which the second line checks.
    insertMovement(movement(1, 1, 0, "Ahmet; Çelik"));
    insertMovement(movement(2, 0, 1, "Şule"));
    insertMovement(movement(3, 2.5, 0, "İnci"));
    auto w = open();
    w->findChild<QAction *>("Girisler")->trigger();
    QTemporaryDir dir;
    const QString file = dir.filePath("hareketler.csv");
    // The export dialog is answered with this file path for the whole test.
    modal::ScopedHandler h(ExportAsCsv(file));
    QPushButton *exportButton = button(w.get(), "btnExport");
    ASSERT_TRUE(exportButton->isEnabled());
    exportButton->click();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The BOM is removed and lines are split on CRLF. The header plus the two entries make 3
    // lines, since Şule's exit is filtered out, and 2.5 is written with a comma.
    const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].contains("İŞLEM YAPILAN"));
    EXPECT_TRUE(lines[1].contains("\"Ahmet; Çelik\"")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("İnci")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains("2,5")) << lines[2].toStdString();
}

TEST_P(HareketleriGosterem, DeletingAPlainMovementLogsItAndKeepsTheFilter)
{
    insertMovement(movement(1, 1, 0));
    insertMovement(movement(2, 0, 1));
    insertMovement(movement(3, 0, 4));
    auto w = open();
    w->findChild<QAction *>("Cikislar")->trigger();
    select(*w, 2);
    messages.answer(msg::Yes);
    button(w.get(), "btnHareketSil")->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, "DİKKAT");
    EXPECT_EQ(messages.last().defaultButton, msg::No);
    // Two of the three rows stay.
    EXPECT_EQ(rows("001"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE GIZLI_NO = 2").toInt(), 0);
    EXPECT_EQ(logLines(), QStringList({"001 numaralı şirketten 2 numaralı stok hareketi silindi.(master)"}));
    // The Çıkışlar filter is still applied: only movement 3 is shown.
    EXPECT_EQ(w->shownCount(), 1);
    EXPECT_EQ(w->windowTitle(), "AKTİF STOK HAREKETLERİ [ Hareket Sayısı: 1 ]");
}

TEST_P(HareketleriGosterem, TransfersAreDeletedFromTheSenderOnly)
{
    movement::MovementWriter writer = movement::MovementWriter::forProgram();
    // The writer's insert leaves one row in company 002 and one in 001, as the counts below show.
    const movement::Written sent = writer.insert(movement(0, 0, 3, "ABC#002"), "002");
    ASSERT_TRUE(sent.ok);
    // A transfer 002 sent to 001: the received row here.
    TStokHareketAllOf received = movement(7, 4, 0, "İki#002");
    received.USATIS_SATIR_ID = 9;
    insertMovement(received);

    auto w = open();
    // A received transfer row is refused without any question, so one message and no queued reply.
    select(*w, 7);
    button(w.get(), "btnHareketSil")->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\nStok Hareket Kaydı silinemez !\r\nStok kartı diğer bir şirket tarafından aktarılmış.");
    EXPECT_EQ(rows("001"), 2);

    // No on the second question keeps both rows.
    messages.clear();
    select(*w, sent.row.GIZLI_NO);
    messages.answer(msg::Yes);
    // Two questions are asked; No on the second leaves both companies' rows.
    messages.answer(msg::No);
    button(w.get(), "btnHareketSil")->click();
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(rows("001"), 2);
    EXPECT_EQ(rows("002"), 1);

    messages.clear();
    select(*w, sent.row.GIZLI_NO);
    messages.answer(msg::Yes);
    // With both answered Yes, the row is removed in both companies and two log lines are written,
    // the first ending in "(child)".
    messages.answer(msg::Yes);
    button(w.get(), "btnHareketSil")->click();
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(rows("002"), 0);
    EXPECT_EQ(logLines().size(), 2);
    EXPECT_TRUE(logLines()[0].endsWith(".(child)"));
    EXPECT_EQ(w->shownCount(), 1);
}

TEST_P(HareketleriGosterem, AFailedDeleteSaysSoAndDeletesNothing)
{
    movement::MovementWriter writer = movement::MovementWriter::forProgram();
    const movement::Written sent = writer.insert(movement(0, 0, 3, "ABC#002"), "002");
    ASSERT_TRUE(sent.ok);
    // With the sender's table gone, both questions are still asked; the failed delete adds a third
    // message, an error.
    exec("DROP TABLE stokhareketi_002");
    auto w = open();
    messages.answer(msg::Yes);
    messages.answer(msg::Yes);
    button(w.get(), "btnHareketSil")->click();
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().title, "Hata");
    EXPECT_EQ(messages.last().text, "\r\nKayıt silinemedi !");
    EXPECT_EQ(rows("001"), 1);
}

TEST_P(HareketleriGosterem, DeleteNeedsTheDeleteRight)
{
    insertMovement(movement(1, 1, 0));
    // With the delete right off, the button is disabled, and calling `deleteMovement` directly
    // also deletes nothing and asks nothing.
    FormRightsTable[RightsForm::yeni_stok_hareketi].Delx = false;
    auto w = open();
    EXPECT_FALSE(button(w.get(), "btnHareketSil")->isEnabled());
    w->deleteMovement();
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(HareketleriGosterem, ReportsPrintTheFilteredRowsWithTheirSums)
{
    auto w = open();
    // On an empty list the report says KAYIT YOK and prints nothing.
    w->findChild<QAction *>("Rapor1")->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\nKAYIT YOK.");

    TStokHareketAllOf a = movement(1, 2.5, 0, "Ayşe");
    // The second entry's amount is 8, so entries sum to 2.5 + 4 = 6.5 and amounts to 3.125 + 8 =
    // 11.125.
    a.FIYAT = toFixed(1.25);
    a.TUTAR = toFixed(3.125);
    insertMovement(a);
    insertMovement(movement(2, 4, 0, "Ali"));
    insertMovement(movement(3, 0, 7));
    // Reopened so that the new rows are loaded; the earlier window is destroyed.
    w = open();
    w->findChild<QAction *>("Girisler")->trigger();
    // Printed reports are captured as PDF files in the test folder, and their text is read back.
    printing::PdfRecorder pdfs(folder());
    w->findChild<QAction *>("Rapor1")->trigger();
    ASSERT_EQ(pdfs.count(), 1);
    const QString text = pdf::pageTexts(pdfs.lastFile()).join("\n");
    // The header: the card in captioned lines, then date and time, page and count.
    const QString flat = text.simplified();
    const qsizetype headings = flat.indexOf("İŞ.TARİHİ");
    for (const QString &part : {QString("STOK KODU : KALEM"), QString("STOK CİNSİ : Kurşun kalem"),
                                QDate::currentDate().toString("dd.MM.yyyy"), QString("Sayfa No: 1"),
                                QString("Kayıt Sayısı : 2")}) {
        const qsizetype found = flat.indexOf(part);
        EXPECT_TRUE(found >= 0 && found < headings) << part.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains("Rapor Tarihi")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ayşe"));
    EXPECT_TRUE(text.contains("6,5")) << "entries summed: 2,5 + 4";
    EXPECT_TRUE(text.contains("11,125")) << "amounts summed: 3,125 + 8";
    EXPECT_TRUE(w->findChild<QTableView *>("DBGrid1")->isVisible());

    w->findChild<QAction *>("Rapor2")->trigger();
    ASSERT_EQ(pdfs.count(), 2);
    const QString second = pdf::pageTexts(pdfs.lastFile()).join("\n");
    EXPECT_TRUE(second.contains("ÖZEL KOD"));
    // The second report has its own ÖZEL KOD column and sums quantities only, so the amount total
    // is absent.
    EXPECT_FALSE(second.contains("11,125")) << "the second report sums quantities only";
}

// Every test in this suite runs once for each backend in `DB_BACKENDS`.
INSTANTIATE_TEST_SUITE_P(Db, HareketleriGosterem, DB_BACKENDS);

} // namespace
