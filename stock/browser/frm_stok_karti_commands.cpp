// The stock browser's commands on its list: reports, exports, the label
// export, class and group changes and transfers.
#include "stock/browser/frm_stok_karti.h"

#include "stock/browser/browser_busy.h"
#include "stock/browser/browser_layouts.h"
#include "stock/browser/card_transfer.h"
#include "stock/browser/frm_coklu_secim.h"
#include "stock/browser/frm_kayit_gezgini_rapor_sec.h"
#include "stock/browser/frm_kritik_miktar_sec.h"
#include "stock/browser/frm_sirket_secimi.h"
#include "stock/browser/frm_stok_fiyatlandirma_sec2.h"
#include "stock/browser/frm_stok_cikis_grafik.h"
#include "stock/browser/frm_urun_dudode_basimi.h"
#include "stock/browser/label_export.h"
#include "stock/browser/repricing.h"
#include "stock/cards/frm_dudode_tanimla.h"
#include "stock/cards/frm_yeni_stok_karti.h"
#include "stock/common/frm_fiyatbelirle.h"
#include "stock/common/frm_tarih_secimi_3.h"
#include "stock/movements/frm_hareketleri_gosterem.h"

#include "db/data_tablolar.h"
#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/sql_dataset.h"
#include "db/stock_lookups.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "platform/protected_files.h"
#include "shell/widgets/export_dialog.h"
#include "shell/widgets/list_fillers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace {

const QString kClosedShow = QStringLiteral("\r\nGösterilebilecek kayıt yok !");
const QString kClosedReport = QStringLiteral("\r\nRaporlanabilecek kayıt yok !");
const QString kClosedWork = QStringLiteral("\r\nİşlem yapılabilecek kayıt yok !");

void errorBox(const QString &text)
{
    msg::box(QStringLiteral("Dikkat"), text, msg::Icon::Error);
}

} // namespace

// ------------------------------------------------------------ the card

void Tstok_karti::showCard()
{
    // Needs an open list with a current card. A hidden editor is opened straight on that card. A
    // showing editor is only moved to it when SModif_ allows leaving the card it holds.
    if (!listUsable(kClosedShow, true))
        return;
    Tyeni_stok_karti *editor = CardEditor();
    if (!editor->isVisible()) {
        openInEditor(false);
        return;
    }
    // The editor never leaves a card with unsaved changes.
    if (!editor->SModif_()) {
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nStok kaydına geçişi yapılamadı.\r\n\r\nStok formu açık ve stok kaydında "
                                   "değişilikler yapılmış.\r\n\r\nGeçiş öncesinde stok bilgilerini kaydetmeniz "
                                   "gerekiyor."));
        showing::bringBackIfMinimised(editor);
        return;
    }
    openInEditor(true);
}

// Takes the OTOSN key of the list's current row and checks it against anastokgirisi before the
// editor loads anything. The same path serves both a first opening and a switch of a showing
// editor.
void Tstok_karti::openInEditor(bool switching)
{
    SqlDataSet *q = list();
    const QVariant id = q->value(QStringLiteral("OTOSN"));
    // A row without a usable key stops here, before any lookup is made.
    if (id.isNull() || !id.isValid()) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nGeçersiz Kayıt Numarası."));
        return;
    }
    // The result is treated as the number of matching cards. Zero and more than one are refused,
    // each with its own warning, and only exactly one goes on.
    const int found = SQLFILTER(id.toInt(), QStringLiteral("OTOSN"), QStringLiteral("anastokgirisi"), 0);
    if (found == 0) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok kaydı bulunamadı..."));
        return;
    }
    if (found > 1) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBirden fazla Stok kaydı bulundu..."));
        return;
    }
    Tyeni_stok_karti *editor = CardEditor();
    // Switching to the card the editor already holds reloads nothing; the editor is only brought
    // forward.
    if (switching && editor->SCRD.OTOSN == id.toInt()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nGeçiş yapmaya çalıştığınız Stok şuan zaten aktif."));
        showing::bringBackIfMinimised(editor);
        return;
    }
    {
        // The busy state and the wait text last only while the card loads, so the editor is
        // brought back after both are gone.
        const BrowserBusy busy(this, false);
        const TextWait wait(QStringLiteral("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN..."));
        // GooSRecord__ moves an editor that is already showing, while openCard with EDIT__ loads
        // the card into an editor that was hidden.
        if (switching)
            editor->GooSRecord__(id.toInt());
        else
            editor->openCard(EDIT__, id.toInt());
    }
    // The card the user asked for is shown to them, also in an editor they minimised.
    showing::bringBackIfMinimised(editor);
}

// The barcode window is created once and reused. Its key, code and name fields are set from the
// current row before each modal run, so it shows the card under the cursor.
void Tstok_karti::showBarcodes()
{
    if (!listUsable(kClosedShow, true))
        return;
    if (!barkod_tanimla)
        barkod_tanimla = new Tbarkod_tanimla;
    SqlDataSet *q = list();
    barkod_tanimla->_stok_id = q->value(QStringLiteral("OTOSN")).toInt();
    barkod_tanimla->_stok_no = q->value(QStringLiteral("STOK_KODU")).toString();
    barkod_tanimla->_stok_cinsi = q->value(QStringLiteral("CINSI")).toString();
    modal::exec(barkod_tanimla);
}

void Tstok_karti::showBalanceAcrossCompanies()
{
    // Returns without a message when DATA_TABLOLAR does not exist.
    if (!listUsable(kClosedShow, true) || !DATA_TABLOLAR)
        return;
    SqlDataSet *q = list();
    // A database error raised by the balance window is caught and reported under the routine's
    // name, so it ends here and not in the browser.
    try {
        DATA_TABLOLAR->msggenel_bakiye_durumu(q->value(QStringLiteral("STOK_KODU")).toString(),
                                              q->value(QStringLiteral("CINSI")).toString());
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("msggenel_bakiye_durumu"), e.message(), e.statement());
    }
}

void Tstok_karti::showChart()
{
    if (!listUsable(kClosedShow, true))
        return;
    SqlDataSet *q = list();
    // The chart is chosen by the card's code and name, not by its OTOSN key.
    ShowOutgoingChart(q->value(QStringLiteral("STOK_KODU")).toString(), q->value(QStringLiteral("CINSI")).toString(),
                      this);
}

void Tstok_karti::showMovements()
{
    if (!listUsable(kClosedShow, true))
        return;
    SqlDataSet *q = list();
    // The window lives on the stack and is gone once the modal run ends. It is given the card's
    // code and name.
    Thareketleri_gosterem window(this);
    window.setCard(q->value(QStringLiteral("STOK_KODU")).toString(), q->value(QStringLiteral("CINSI")).toString());
    modal::exec(&window);
}

// ------------------------------------------------------------ classes, groups

void Tstok_karti::changeClassOrGroup(bool group)
{
    // `group` true changes the card's group and false its class. The user's rights are checked
    // first, and a cancelled name choice stops before the list is touched.
    if (!listUsable(kClosedShow, true) || !changeAllowed())
        return;
    QString chosen;
    if (!ChooseNames(group, &chosen))
        return;
    SqlDataSet *q = list();
    // The key is read before the release, because the row cannot be read after it. The list is
    // then reopened on this same card.
    const QVariant card = q->value(QStringLiteral("OTOSN"));
    // Nothing of the list stays open while its table is written.
    q->release();
    // The list is reopened only when the assignment succeeds.
    if (AssignClassOrGroup(group, card.toInt(), chosen))
        reopenList(card);
}

// ------------------------------------------------------------ transfers

void Tstok_karti::transferCards(int tag)
{
    SqlDataSet *q = list();
    // Makes its own checks instead of calling listUsable. A closed or empty list, a missing
    // current row or a busy window all end silently, with no message.
    if (!q || !q->isOpen() || q->rowCount() == 0 || q->currentRow() < 0 || m_busy)
        return;
    // The company window is created once and reused. A cancelled window, or one with no company
    // checked, ends before any card is read.
    if (!sirket_secimi)
        sirket_secimi = new Tsirket_secimi;
    if (modal::exec(sirket_secimi) != QDialog::Accepted)
        return;
    const QList<TransferCompany> companies = sirket_secimi->checkedCompanies();
    if (companies.isEmpty()) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nAktarım için şirket seçimi yapınız !"),
                 msg::Icon::Warning);
        return;
    }
    // The keys first: what the list shows while cards are written does not move.
    std::vector<std::int32_t> ids;
    // The current card's key is the only one sent with tag 0. With tag 2 it marks the row where
    // collecting starts.
    const std::int32_t current = q->value(QStringLiteral("OTOSN")).toInt();
    if (tag == 0) {
        ids.push_back(current);
    } else {
        // Every listed card, or those from the current one on, in the list's order.
        const std::unique_ptr<SqlDataSet> whole = wholeList();
        if (!whole)
            return;
        // `from` starts true with tag 1, so every row is taken. With tag 2 it turns true at the
        // current card and stays true. Example: rows 7, 3, 9 with current 3 give 3, 9 under tag 2
        // and 7, 3, 9 under tag 1. If the current key is not in the list, tag 2 collects nothing.
        bool from = tag == 1;
        for (int row = 0; row < whole->rowCount(); ++row) {
            const std::int32_t id = whole->value(row, QStringLiteral("OTOSN")).toInt();
            from = from || id == current;
            if (from)
                ids.push_back(id);
        }
    }
    // The list is released only after every key is collected, so the loop below never reads it.
    q->release();

    const TextWait wait(QStringLiteral("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN..."));
    const BrowserBusy busy(this, false);
    const QDate today = QDate::currentDate();
    QElapsedTimer sinceDraw;
    sinceDraw.start();
    for (const std::int32_t id : ids) {
        TStokValueAllOf card;
        // Each card is read again by its key just before it is written. A failed read or an empty
        // STOK_KODU stops the whole run.
        if (!GetStokFieldsAllOf(QStringLiteral("OTOSN"), {}, id, card) || card.STOK_KODU.isEmpty()) {
            errorBox(QStringLiteral("Stok No alınamadı! >> "));
            return;
        }
        for (const TransferCompany &company : companies) {
            // The outcome is handled per company. Refused warns and goes on to the next company.
            // NoId stops everything. InsertFailed stops everything with tag 0; with other tags it
            // skips the rest of the companies for this card and goes on to the next card.
            const TransferStep step = TransferCard(card, company, today);
            if (step == TransferStep::Refused) {
                msg::box(QStringLiteral("Dikkat"),
                         QStringLiteral("\r\nBu şirkete aktarım yetkiniz yok: ") + company.item(),
                         msg::Icon::Warning);
                continue;
            }
            if (step == TransferStep::NoId) {
                errorBox(QStringLiteral("Stok Referans No alınamadı! >> ") + company.item());
                return;
            }
            if (step == TransferStep::InsertFailed) {
                errorBox(QStringLiteral("Stok Kaydı Yapılamadı! >> ") + card.CINSI + QStringLiteral(" >> ") +
                         company.item());
                if (tag == 0)
                    return;
                break;
            }
        }
        // The window is kept painted during a long run, but at most about once every 50 ms instead
        // of once per card.
        if (sinceDraw.elapsed() >= 50) {
            KeepWindowsDrawn();
            sinceDraw.restart();
        }
    }
}

// ------------------------------------------------------------ reports

void Tstok_karti::printList(int which)
{
    // Passing false means an open list with no rows still prints.
    if (!listForWork(kClosedReport, false))
        return;
    // The list stays usable beside its preview, which keeps the rows it
    // was painted from.
    const std::shared_ptr<SqlDataSet> rows = wholeList();
    if (!rows)
        return;
    // Out-of-range values are clamped: 7 prints kind 4 and -1 prints kind 0.
    const auto kind = ListReport(std::clamp(which, 0, 4));
    BandReport report = ListReportOf(kind, *rows, ProgramGlobals::GDisplayFormat, m_rowLines);
    // The rewind callback is wrapped so that it also captures `rows`. The dataset then lives as
    // long as the report holds the callback, and the original rewind, if there is one, is still
    // called.
    report.rewind = [rewind = report.rewind, rows] {
        if (rewind)
            rewind();
    };
    showBandReport(std::move(report), this);
}

void Tstok_karti::exportList()
{
    if (!listForWork(kClosedWork, false))
        return;
    // The export reads the list's own statement again rather than the grid's dataset. A failed
    // read has already been reported inside wholeList.
    if (const std::unique_ptr<SqlDataSet> whole = wholeList())
        ExportDataSet(*whole, QStringLiteral("Stok Listesi"), QStringLiteral("stok_listesi"), this);
}

void Tstok_karti::previewBalanceRows(int reportKind, qint64 rows, const QString &rangeText)
{
    // `rows` is the count written by the report fill; `reportKind` is turned back into its
    // BalanceReport value.
    const auto kind = BalanceReport(reportKind);
    previewBandReport(BalanceReportOf(kind, rows, rangeText, m_rowLines, ProgramGlobals::GDisplayFormat), this);
}

void Tstok_karti::runBalanceReport(int tag)
{
    // Runs in order: a list with rows, the options window, an extra window for the critical-level
    // or value reports, the fill of the report table with progress, and then either the export or
    // the preview.
    SqlDataSet *q = listForWork(kClosedReport, true);
    if (!q)
        return;
    if (!kayit_gezgini_rapor_sec)
        kayit_gezgini_rapor_sec = new Tkayit_gezgini_rapor_sec;
    Tkayit_gezgini_rapor_sec *d = kayit_gezgini_rapor_sec;
    // The options window is told whether the report is the outgoing or the current-balance one,
    // before it is shown.
    d->prepareFor(tag == kBalanceOutgoing, tag == kBalanceCurrent);
    if (modal::exec(d) != QDialog::Accepted)
        return;
    BalanceOptions o;
    o.tag = tag;
    o.yearStart = YilbasiBakiyeMiktariDahil1->isChecked();
    o.zeroRows = d->CheckBox2->isChecked();
    // Average carrying is only ever asked for in the current-balance report.
    o.carryAverage = tag == kBalanceCurrent && d->CheckBox3->isChecked();
    // The dates are kept even when CheckBox1 is off; `on` tells the fill whether to use them.
    const DateRange range{d->CheckBox1->isChecked(), d->ba->date(), d->bi->date()};

    qint64 rows = 0;
    {
        // The busy state covers the extra windows and the fill. A return inside this block ends it
        // as well.
        const BrowserBusy busy(this, true);
        if (tag == kBalanceCritical) {
            if (!kritik_miktar_sec)
                kritik_miktar_sec = new Tkritik_miktar_sec;
            if (modal::exec(kritik_miktar_sec) != QDialog::Accepted)
                return;
            o.criticalMargin = kritik_miktar_sec->amount();
        }
        if (tag == kBalanceValue) {
            Tfiyatbelirle *prices = PriceLevelDialog();
            QRadioButton *radios[] = {prices->F1, prices->F2, prices->F3, prices->F4};
            // The radio for the entry price level is preset only when that level is 0 to 3.
            // Otherwise the window keeps its last choice.
            if (const int entry = EntryPriceLevel(); entry >= 0 && entry < 4)
                radios[entry]->setChecked(true);
            modal::exec(prices);
            // The choice is read from the FiyatBelirleOK flag rather than from the modal run's
            // result.
            if (!FiyatBelirleOK)
                return;
            o.priceIndex = prices->chosenPrice();
        }
        // The progress bar has one step per list row, and the fill advances it through the
        // callback.
        ProgressWait wait(QStringLiteral("Rapor hazırlanıyor..."), q->rowCount());
        QString error;
        if (!FillBalanceReport(CardListOf(*q), o, range, &rows, &error, [&wait] { wait.step(1); })) {
            // A failed fill with an empty error text ends without any message.
            if (!error.isEmpty())
                msg::dialog(msg::Kind::Error, QStringLiteral("\r\nRapor tablosu yazılamadı.\r\n\r\n") + error);
            return;
        }
    }
    // With the export option checked, the filled TBAKIYE_ table is exported instead of previewed.
    // The table is closed afterwards, even when its open failed.
    if (BuBolumSonuclariniExportet1->isChecked()) {
        SqlDataSet *table = DATAMOD_TMP ? DATAMOD_TMP->TBAKIYE_ : nullptr;
        if (!table)
            return;
        try {
            table->open();
            ExportDataSet(*table, QStringLiteral("Stok Bakiye Listesi"), QStringLiteral("bakiyerporu"), this);
        } catch (const DbError &e) {
            ReportSqlFailure(QStringLiteral("TBAKIYE_"), e.message(), e.statement());
        }
        table->close();
        return;
    }
    previewBalanceRows(int(BalanceReportOfTag(tag)), rows, ReportRangeText(range.on, range.start, range.end));
}

void Tstok_karti::runProfitReport()
{
    SqlDataSet *q = listForWork(kClosedReport, true);
    if (!q)
        return;
    // The shared price window is reused with a purchase-price title. The title is set back right
    // after the modal run, whatever the user chose.
    Tfiyatbelirle *prices = PriceLevelDialog();
    prices->F1->setChecked(true);
    prices->GroupBox1->setTitle(QStringLiteral("Alış Fiyatınızı Seçiniz"));
    modal::exec(prices);
    prices->GroupBox1->setTitle(QStringLiteral("Fiyat Seçimi"));
    if (!FiyatBelirleOK)
        return;
    const int purchase = prices->chosenPrice();
    DateRange range;
    // Answering No leaves the range off. Answering Yes asks for dates, and cancelling that window
    // stops the report.
    if (msg::dialog(msg::Kind::Confirmation,
                    QStringLiteral("\r\nİŞLEMİ BELİRLİ BİR TARİH ARALIĞINDA YAPMAK İSTERMİSİNİZ?"),
                    msg::Yes | msg::No, msg::Yes) == msg::Yes) {
        Ttarih_secimi_3 *dates = tarih_secimi_3();
        if (!dates->ask())
            return;
        range = {true, dates->startDate(), dates->endDate()};
    }
    qint64 rows = 0;
    {
        const BrowserBusy busy(this, true);
        ProgressWait wait(QStringLiteral("Rapor hazırlanıyor..."), q->rowCount());
        QString error;
        if (!FillProfitReport(CardListOf(*q), purchase, range, &rows, &error, [&wait] { wait.step(1); })) {
            if (!error.isEmpty())
                msg::dialog(msg::Kind::Error, QStringLiteral("\r\nRapor tablosu yazılamadı.\r\n\r\n") + error);
            return;
        }
    }
    // The profit report has no range text of its own.
    previewBalanceRows(int(BalanceReport::Profit), rows, {});
}

// ------------------------------------------------------------ prices

void Tstok_karti::repriceList()
{
    // Needs the user's change rights. The repricing window's `drm` flag tells whether to go on,
    // and the user must then confirm, with No as the default.
    SqlDataSet *q = listForWork(kClosedWork, false);
    if (!q || !changeAllowed())
        return;
    Tstok_fiyatlandirma_sec2 *d = RepricingDialog();
    modal::exec(d);
    if (!d->drm)
        return;
    if (msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nFiyatlandırma işlemi STOK KAYIT GEZGİNİ listesinde görünen tüm stok kartlarına "
                                "uygulanacaktır.\r\n\r\nişleme devam edilsin mi?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No) != msg::Yes)
        return;
    const RepriceSettings settings = d->settings();
    // An empty list is checked only after the confirmation, and it ends quietly.
    if (q->rowCount() == 0)
        return;
    const std::unique_ptr<SqlDataSet> whole = wholeList();
    if (!whole)
        return;
    // The keys and prices first: the list is reread after, never while.
    std::vector<RepriceCard> cards;
    // Only each card's key and price array are copied, so the list can be released before any
    // price is written.
    for (const ListCard &c : ListCards(*whole)) {
        RepriceCard r;
        r.OTOSN = c.OTOSN;
        std::copy(c.FIYAT.begin(), c.FIYAT.end(), r.prices);
        cards.push_back(r);
    }
    // Released before the prices are written; reopenList below reads it again afterwards.
    q->release();
    {
        const BrowserBusy busy(this, false);
        const TextWait wait(QStringLiteral("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN..."));
        RepriceCards(cards, settings);
    }
    // Opened again, as after a new query, on its first row.
    reopenList();
}

// ------------------------------------------------------------ labels

void Tstok_karti::exportLabels()
{
    // The list must hold rows. The label window's DURUM flag decides whether to go on.
    SqlDataSet *q = listForWork(kClosedWork, true);
    if (!q)
        return;
    Turun_dudode_basimi dialog(this);
    modal::exec(&dialog);
    if (!dialog.DURUM)
        return;
    const LabelExportOptions o = dialog.options();
    // The hand-over path is checked before any card is read, so a refused path costs no database
    // work.
    const QString path = HandoverPath();
    // The hand-over file is this command's to write, never what a link there leads to.
    if (protectedfiles::refuse(path, this, kHandoverFileName))
        return;
    {
        // The busy state covers reading, both questions and the file write. Any return inside this
        // block ends it.
        const BrowserBusy busy(this, true);
        const std::unique_ptr<SqlDataSet> whole = wholeList();
        if (!whole)
            return;
        const std::vector<ListCard> cards = ListCards(*whole);
        ProgressWait wait(QStringLiteral("Veriler hazırlanıyor..."), int(cards.size()));
        QHash<QString, MovementSums> sums;
        // Movement sums are read only when more than the list is asked for, and barcodes only when
        // the options ask for them. A failed read of either ends the command before anything is
        // written.
        if (!o.listOnly && !ReadMovementSums(sums, o.dateRange, o.start, o.end))
            return;
        QHash<std::int32_t, QStringList> barcodes;
        if (o.barcodes && !ReadBarcodes(barcodes))
            return;
        QStringList cut, leftOut;
        // Besides the records, LabelRecords fills `cut` and `leftOut` with the cards that do not
        // go over as asked.
        const std::vector<TStokExRecord> records =
            LabelRecords(cards, sums, barcodes, o, ProgramGlobals::GDisplayFormat, &cut, &leftOut);
        // The progress bar jumps to its end at once, after all records are built.
        wait.step(int(cards.size()));
        // What does not go over as asked is told before anything is written.
        if (!cut.isEmpty() && msg::dialog(msg::Kind::Warning, CutLabelsQuestion(cut), msg::Yes | msg::No, msg::No,
                                          this) != msg::Yes)
            return;
        // Like the question above it, this one defaults to No, so dismissing it writes nothing.
        if (!leftOut.isEmpty() && msg::dialog(msg::Kind::Warning, LeftOutLabelsQuestion(leftOut), msg::Yes | msg::No,
                                              msg::No, this) != msg::Yes)
            return;
        // The whole file or none: the label program never reads half a list.
        QString error;
        // When writing fails, the message shows the path in the platform's own separators.
        if (!writeHandoverFile(path, records, &error)) {
            msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya yazılamadı: ") + QDir::toNativeSeparators(path) +
                                              QStringLiteral("\r\n\r\n") + error);
            return;
        }
    }
    // Back to the first row: the list only, a showing editor keeps its card.
    moveListTo(0);
    // The program is looked for only after the file is written. If it is missing, the file stays
    // and only the start is skipped.
    const QString program = LabelProgramPath();
    if (!QFileInfo(program).isFile()) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya bulunamadı.\r\n\r\nDudode.exe"));
        return;
    }
    // The label program is started with the single argument "0".
    desktop::startProcess(program, {QStringLiteral("0")}, ProgramGlobals::AppDir);
}
