/*
 * Drives the stock import window end to end through its menu command. The fixture points the
 * program's temp database folder and application folder at the test folder, builds a scratch data
 * module and table, and deletes the window and closes the scratch database afterwards. The first
 * test reads a generated xlsx list into the grid, then edits, deletes and transfers rows under
 * different answers, rights and the price option. After each step it checks the messages, the grid
 * and the stock tables. The second test copies the shipped sample file beside the program, checks
 * that Button6 asks the desktop to open it, and reads it into the scratch rows.
 */
#include "stock/stock_window_fixture.h"

#include "db/datamod_tmp.h"
#include "db/program_globals.h"
#include "platform/desktop.h"
#include "shell/frm_anasayfa.h"
#include "stock/import/frm_ininex.h"
#include "stock/import/import_commands.h"
#include "stock/import/stock_import.h"
#include "support/xlsx_writer.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace {

class ImportWindow : public DataWindowTest
{
protected:
    void SetUp() override
    {
        DataWindowTest::SetUp();
        // Leaves set-up when the base fixture skipped the test or failed fatally, so no scratch
        // module is built on an unusable fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        ProgramGlobals::TmpDbDir = folder() + "tmdb/";
        // The application folder is the test folder, so Button6 looks for the sample file there:
        // it is missing in the first test and copied in by the second.
        ProgramGlobals::AppDir = folder();
        scratch = std::make_unique<TDATAMOD_TMP>();
        ASSERT_TRUE(CreateTempTable(12));
    }
    void TearDown() override
    {
        // ininex is the window the menu command shows; it is deleted before the scratch module is
        // released and the scratch database closed.
        delete ininex;
        scratch.reset();
        TDATAMOD_TMP::closeScratchDatabase();
        DataWindowTest::TearDown();
    }
    QString sheet()
    {
        const QString path = folder() + "liste.xlsx";
        // Writes a header row and three item rows; empty strings are skipped, so those cells stay
        // blank. Prices use a decimal comma, and the second row joins two barcodes with a
        // semicolon, so the three rows carry 1 + 2 + 0 = 3 barcodes.
        writeXlsx(path, [](lxw_workbook *, lxw_worksheet *ws) {
            const char *rows[][12] = {
                {"Stok Kodu", "Barkod", "Stok Adı", "Birim", "Sınıf", "Grup", "Fiyat 1", "Fiyat 2", "Fiyat 3",
                 "Fiyat 4", "KDV", "Miktar"},
                {"çay-001", "8690001000011", "Rize Çayı 500 gr", "PAKET", "GIDA", "İÇECEK", "89,90", "95,5", "", "",
                 "8", "120"},
                {"şeker-002", "8690002000028;8690002000035", "Toz Şeker 1 kg", "KG", "GIDA", "TEMEL GIDA", "42,75",
                 "", "", "", "8", "0"},
                {"ığdır-03", "", "Iğdır Kayısısı Ünlü", "KG", "MEYVE", "KURU YEMİŞ", "310", "", "", "", "1", "15,5"},
            };
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 12; ++c)
                    if (*rows[r][c])
                        worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c], nullptr);
        });
        return path;
    }
    template <class W>
    W *child(const char *name)
    {
        // Looks the widget up by object name among the window's children and records a non-fatal
        // failure naming it when it is absent.
        W *w = ininex->findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void expectUnlocked()
    {
        // The state expected after a read or transfer: every button and the grid enabled again and
        // the window no longer busy.
        for (const char *name : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"})
            EXPECT_TRUE(child<QPushButton>(name)->isEnabled()) << name;
        EXPECT_TRUE(child<QTableView>("wwDBGrid1")->isEnabled());
        EXPECT_FALSE(ininex->busy());
    }
    std::unique_ptr<TDATAMOD_TMP> scratch;
};

} // namespace

TEST_P(ImportWindow, ReadsReviewsAndTransfersASheetFromTheMenu)
{
    Tfrmana main;
    createImportWindows(main);
    ASSERT_TRUE(main.hasCommand(main.StokVeriAlFiyatGncelle1));
    main.StokVeriAlFiyatGncelle1->trigger();
    ASSERT_TRUE(ininex && ininex->isVisible());
    EXPECT_EQ(ininex->windowTitle(), "Stok Akarımı ve Fiyat Güncelleme");
    EXPECT_FALSE(child<QCheckBox>("CheckBox1")->isChecked());
    // A second trigger while the window is open only reports that the form is already open.
    main.StokVeriAlFiyatGncelle1->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"\r\nFORM AÇIK."});
    messages.clear();

    // Nothing chosen: nothing happens; a missing file is refused.
    child<QPushButton>("Button1")->click();
    EXPECT_EQ(messages.count(), 0);
    child<QLineEdit>("Edit2")->setText(folder() + "yok.xlsx");
    child<QPushButton>("Button1")->click();
    EXPECT_EQ(messages.texts(), QStringList{"\r\nDosya bulunamadı."});
    messages.clear();

    child<QLineEdit>("Edit2")->setText(sheet());
    // The queued No answers the question asked before reading, so nothing is read and the grid
    // stays empty.
    messages.answer(msg::No);
    child<QPushButton>("Button1")->click();
    QTableView *grid = child<QTableView>("wwDBGrid1");
    EXPECT_EQ(grid->model()->rowCount(), 0) << "No stops before reading";
    messages.answer(msg::Yes);
    child<QPushButton>("Button1")->click();
    // With Yes there are three messages: the second is a warning whose default button is No, and
    // the last reports the read finished. The header row is not listed, leaving three item rows.
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.requests()[1].title, "Uyarı");
    EXPECT_EQ(messages.requests()[1].defaultButton, msg::No);
    EXPECT_EQ(messages.last().text, "\r\nVERİ ALMA İŞLEMİ TAMAMLANDI.");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Bakod Numarası");
    // The progress bar ends at its maximum once reading finishes.
    EXPECT_EQ(child<QProgressBar>("ProgressBar1")->value(), child<QProgressBar>("ProgressBar1")->maximum());
    expectUnlocked();
    // Screenshots the window into the test folder, plus a copy to the path in ININEX_PNG when that
    // variable is set.
    grid->resize(grid->size());
    ininex->grab().save(folder() + "ininex.png");
    if (qEnvironmentVariableIsSet("ININEX_PNG"))
        ininex->grab().save(qEnvironmentVariable("ININEX_PNG"));

    // A change typed into the grid is saved by Button4; Button3 deletes after a question.
    QAbstractItemModel *m = grid->model();
    // Column 3 holds the name; the edit lives only in the grid until Button4 writes it to the
    // scratch rows, which LoadScratchRows reads back.
    ASSERT_TRUE(m->setData(m->index(0, 3), "Rize Çayı Filiz 500 gr"));
    child<QPushButton>("Button4")->click();
    std::vector<ImportRow> rows;
    ASSERT_TRUE(LoadScratchRows(rows));
    EXPECT_EQ(rows[0].name, "Rize Çayı Filiz 500 gr");
    // Makes the third row current, the one with no barcode and quantity 15,5; Button3 deletes it
    // only after a Yes to the question titled Dikkat.
    grid->setCurrentIndex(m->index(2, 1));
    messages.clear();
    messages.answer(msg::No);
    child<QPushButton>("Button3")->click();
    EXPECT_EQ(m->rowCount(), 3);
    messages.answer(msg::Yes);
    child<QPushButton>("Button3")->click();
    EXPECT_EQ(messages.requests()[0].title, "Dikkat");
    EXPECT_EQ(m->rowCount(), 2);

    // No stops: the rows stay listed, an unsaved change of the grid is dropped.
    ASSERT_TRUE(m->setData(m->index(0, 3), "kaydedilmedi"));
    messages.clear();
    messages.answer(msg::No);
    // Button5 asks whether to continue; No keeps both rows listed, shows the saved name again over
    // the unsaved grid edit, and writes no card.
    child<QPushButton>("Button5")->click();
    EXPECT_EQ(messages.texts(), QStringList({"\r\nİşleme devam edilsin mi?"}));
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "Rize Çayı Filiz 500 gr");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 0);

    // A user who may not add movements cannot transfer.
    setRights(RightsForm::yeni_stok_hareketi, true, false, true, true);
    messages.clear();
    // With the second rights flag false the transfer is refused with one message and no card is
    // written; full rights are restored right after.
    child<QPushButton>("Button5")->click();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 0);
    setRights(RightsForm::yeni_stok_hareketi, true, true, true, true);

    messages.clear();
    messages.answer(msg::Yes);
    child<QPushButton>("Button5")->click();
    EXPECT_EQ(messages.texts(), QStringList({"\r\nİşleme devam edilsin mi?", "\r\nİşlem tamamlandı."}));
    expectUnlocked();
    EXPECT_EQ(errors.count(), 0);
    // Codes are stored upper-cased, so çay-001 becomes ÇAY-001, and the price text 95,5 is stored
    // as 95.5.
    EXPECT_EQ(scalar("SELECT CINSI FROM anastokgirisi_001 WHERE STOK_KODU = 'ÇAY-001'").toString(),
              "Rize Çayı Filiz 500 gr");
    EXPECT_EQ(scalar("SELECT FIYAT2 FROM anastokgirisi_001 WHERE STOK_KODU = 'ÇAY-001'").toDouble(), 95.5);
    // The two remaining rows give three barcodes (one plus two); only one movement exists because
    // the şeker-002 row has quantity 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_bar_001").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001").toInt(), 1);
    // The status is the grid's last column; after the transfer the grid also shows the normalised
    // code.
    const int drm = m->columnCount() - 1;
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(0, drm)).toString(), "Eklendi...");
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "ÇAY-001");

    // Again with the option: the prices come from the list, nothing is added.
    exec("UPDATE anastokgirisi_001 SET FIYAT1 = 1");
    // With every FIYAT1 set to 1, the checked option restores the list price 42,75 on ŞEKER-002,
    // while the counts stay at 2 cards and 1 movement.
    child<QCheckBox>("CheckBox1")->setChecked(true);
    messages.answer(msg::Yes);
    child<QPushButton>("Button5")->click();
    EXPECT_EQ(m->data(m->index(1, drm)).toString(), "Fiyat Güncellendi...");
    EXPECT_EQ(scalar("SELECT FIYAT1 FROM anastokgirisi_001 WHERE STOK_KODU = 'ŞEKER-002'").toDouble(), 42.75);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001").toInt(), 1);

    // Reading again asks whether the list is cleared; No keeps the rows.
    messages.clear();
    // Two answers are queued: Yes to read, and No to whether the old list is cleared (its default
    // is Yes). The three new rows join the two kept ones, giving 5.
    messages.answer(msg::Yes);
    messages.answer(msg::No);
    child<QPushButton>("Button1")->click();
    EXPECT_EQ(messages.requests()[1].text, "\r\nÖnceki işleminizden kalma listede veriler var?\r\nListe Temizlensin mi?");
    EXPECT_EQ(messages.requests()[1].defaultButton, msg::Yes);
    EXPECT_EQ(m->rowCount(), 5);

    // The sample file is opened when it is there.
    messages.clear();
    // No sample file is in the application folder here, so Button6 reports it missing along with
    // the file name.
    child<QPushButton>("Button6")->click();
    EXPECT_EQ(messages.texts(), QStringList{"\r\nDosya bulunamadı.\r\n\r\nörnek dosya.xls"});

    // Closing hides the window; the next trigger shows it again with an empty list.
    ininex->close();
    EXPECT_FALSE(ininex->isVisible());
    main.StokVeriAlFiyatGncelle1->trigger();
    EXPECT_EQ(grid->model()->rowCount(), 0) << "a new opening starts with an empty list";
}

// Runs each test of this fixture once per database backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, ImportWindow, DB_BACKENDS);

// The sample file that set-up installs beside the program opens from
// "Örnek Excel Dosyası" and is itself a list the import reads whole.
TEST_P(ImportWindow, TheInstalledSampleFileOpensAndReads)
{
    const QString sample = folder() + "örnek dosya.xls";
    // Copies the sample shipped in the source tree into the application folder, where Button6 and
    // the reader both find it.
    ASSERT_TRUE(QFile::copy(DEPORA_SOURCE_DIR "/stock/resources/örnek dosya.xls", sample));
    Tfrmana main;
    createImportWindows(main);
    main.StokVeriAlFiyatGncelle1->trigger();
    ASSERT_TRUE(ininex && ininex->isVisible());

    // The recorder captures desktop open requests, so the test checks the single recorded request
    // and its target path.
    desktop::Recorder opened;
    child<QPushButton>("Button6")->click();
    EXPECT_EQ(messages.count(), 0);
    ASSERT_EQ(opened.actions().size(), 1u);
    EXPECT_EQ(opened.actions()[0].target, sample);

    child<QLineEdit>("Edit2")->setText(sample);
    messages.answer(msg::Yes);
    child<QPushButton>("Button1")->click();
    EXPECT_EQ(messages.last().text, "\r\nVERİ ALMA İŞLEMİ TAMAMLANDI.");
    std::vector<ImportRow> rows;
    // The sample yields three item rows, checked for code, joined barcodes, name, unit, group, a
    // third price of 3.25, KDV 20 and quantity 120.
    ASSERT_TRUE(LoadScratchRows(rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, "KLM001");
    EXPECT_EQ(rows[1].barcodes, "8690000000024;86900003");
    EXPECT_EQ(rows[1].name, "Çizgili Defter A4");
    EXPECT_EQ(rows[2].unit, "PAKET");
    EXPECT_EQ(rows[2].grup, "ŞEKER");
    EXPECT_EQ(rows[0].prices[2], std::optional<Fixed>(toFixed(3.25)));
    EXPECT_EQ(rows[0].kdv, toFixed(20));
    EXPECT_EQ(rows[0].miktar, toFixed(120));
}
