// The stock browser's commands on its list: reports, exports, the label
// export, class and group changes and transfers.
#include "stock/browser/frm_stok_karti.h"

#include "stock/browser/browser_busy.h"
#include "stock/browser/browser_layouts.h"
#include "stock/browser/card_transfer.h"
#include "stock/browser/frm_coklu_secim.h"
#include "stock/browser/frm_kayit_gezgini_rapor_sec.h"
#include "stock/browser/frm_sirket_secimi.h"
#include "stock/browser/frm_stok_cikis_grafik.h"
#include "stock/browser/frm_urun_dudode_basimi.h"
#include "stock/browser/label_export.h"

#include "db/data_tablolar.h"
#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/stock_lookups.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "shell/widgets/export_dialog.h"
#include "shell/widgets/list_fillers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace {

const QString kClosedShow = QStringLiteral("\r\nGösterilebilecek kayıt yok !");
const QString kClosedReport = QStringLiteral("\r\nRaporlanabilecek kayıt yok !");
const QString kClosedWork = QStringLiteral("\r\nİşlem yapılabilecek kayıt yok !");

void errorBox(const QString &text)
{
    msg::box(QStringLiteral("Dikkat"), text, msg::Icon::Error);
}

} // namespace

void Tstok_karti::showBalanceAcrossCompanies()
{
    if (!listUsable(kClosedShow, true) || !DATA_TABLOLAR)
        return;
    SqlDataSet *q = list();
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
    ShowOutgoingChart(q->value(QStringLiteral("STOK_KODU")).toString(), q->value(QStringLiteral("CINSI")).toString(),
                      this);
}

// ------------------------------------------------------------ classes, groups

void Tstok_karti::changeClassOrGroup(bool group)
{
    if (!listUsable(kClosedShow, true) || !changeAllowed())
        return;
    if (!coklu_secim)
        coklu_secim = new Tcoklu_secim;
    Tcoklu_secim *d = coklu_secim;
    try {
        FillItemsFromTable(d->secim2, group ? QStringLiteral("gruplar") : QStringLiteral("siniflar"),
                           group ? QStringLiteral("GRUP_ADI") : QStringLiteral("SINIF"));
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("FillItemsFromTable"), e.message(), e.statement());
        return;
    }
    d->setWindowTitle(group ? QStringLiteral("Çoklu Grup Seçimi:") : QStringLiteral("Çoklu Sınıf Seçimi:"));
    d->Label8->setText(group ? QStringLiteral("Grup Seçiniz") : QStringLiteral("Sınıf Seçiniz"));
    modal::exec(d);
    if (!d->fdrm)
        return;
    SqlDataSet *q = list();
    const int row = q->currentRow();
    if (AssignClassOrGroup(group, q->value(QStringLiteral("OTOSN")).toInt(), d->secilenler))
        reopenList(row);
}

// ------------------------------------------------------------ transfers

void Tstok_karti::transferCards(int tag)
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen() || q->rowCount() == 0 || q->currentRow() < 0 || m_busy)
        return;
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
    const int first = tag == 1 ? 0 : q->currentRow();
    const int last = tag == 0 ? q->currentRow() : q->rowCount() - 1;
    for (int row = first; row <= last; ++row)
        ids.push_back(q->value(row, QStringLiteral("OTOSN")).toInt());

    const TextWait wait(QStringLiteral("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN..."));
    const BrowserBusy busy(this, false);
    const QDate today = QDate::currentDate();
    QElapsedTimer sinceDraw;
    sinceDraw.start();
    for (const std::int32_t id : ids) {
        TStokValueAllOf card;
        if (!GetStokFieldsAllOf(QStringLiteral("OTOSN"), {}, id, card) || card.STOK_KODU.isEmpty()) {
            errorBox(QStringLiteral("Stok No alınamadı! >> "));
            return;
        }
        for (const TransferCompany &company : companies) {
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
        if (sinceDraw.elapsed() >= 50) {
            KeepWindowsDrawn();
            sinceDraw.restart();
        }
    }
}

// ------------------------------------------------------------ reports

void Tstok_karti::printList(int which)
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), kClosedReport, msg::Icon::Warning);
        return;
    }
    if (m_busy)
        return;
    const auto kind = ListReport(std::clamp(which, 0, 4));
    previewBandReport(ListReportOf(kind, *q, ProgramGlobals::GDisplayFormat, m_rowLines), this);
}

void Tstok_karti::exportList()
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), kClosedWork, msg::Icon::Warning);
        return;
    }
    if (!m_busy)
        ExportDataSet(*q, QStringLiteral("Stok Listesi"), QStringLiteral("stok_listesi"), this);
}

void Tstok_karti::previewBalanceRows(int reportKind, const std::vector<BalanceRow> &rows, const QString &rangeText)
{
    const auto kind = BalanceReport(reportKind);
    previewBandReport(BalanceReportOf(kind, rows, rangeText, m_rowLines, ProgramGlobals::GDisplayFormat), this);
}

void Tstok_karti::runBalanceReport(int tag)
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), kClosedReport, msg::Icon::Warning);
        return;
    }
    if (m_busy)
        return;
    if (q->rowCount() == 0) {
        msg::dialog(msg::Kind::Information, QStringLiteral("\r\nSTOK KAYDI YOK."));
        return;
    }
    if (!kayit_gezgini_rapor_sec)
        kayit_gezgini_rapor_sec = new Tkayit_gezgini_rapor_sec;
    Tkayit_gezgini_rapor_sec *d = kayit_gezgini_rapor_sec;
    d->prepareFor(tag == kBalanceOutgoing, tag == kBalanceCurrent);
    if (modal::exec(d) != QDialog::Accepted)
        return;
    BalanceOptions o;
    o.tag = tag;
    o.yearStart = YilbasiBakiyeMiktariDahil1->isChecked();
    o.zeroRows = d->CheckBox2->isChecked();
    o.carryAverage = tag == kBalanceCurrent && d->CheckBox3->isChecked();
    const bool range = d->CheckBox1->isChecked();
    const QDate start = d->ba->date(), end = d->bi->date();

    std::vector<BalanceRow> rows;
    {
        const BrowserBusy busy(this, true);
        const std::vector<ListCard> cards = ListCards(*q);
        ProgressWait wait(QStringLiteral("Rapor hazırlanıyor..."), int(cards.size()));
        QHash<QString, MovementSums> sums;
        if (!ReadMovementSums(sums, range, start, end))
            return;
        rows = BalanceRows(cards, sums, o);
        wait.step(int(cards.size()));
        QString error;
        if (!FillBalanceTable(rows, &error)) {
            msg::dialog(msg::Kind::Error, QStringLiteral("\r\nRapor tablosu yazılamadı.\r\n\r\n") + error);
            return;
        }
    }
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
    previewBalanceRows(int(BalanceReportOfTag(tag)), rows, ReportRangeText(range, start, end));
}

// ------------------------------------------------------------ labels

void Tstok_karti::exportLabels()
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), kClosedWork, msg::Icon::Warning);
        return;
    }
    if (m_busy)
        return;
    if (q->rowCount() == 0) {
        msg::dialog(msg::Kind::Information, QStringLiteral("\r\nSTOK KAYDI YOK."));
        return;
    }
    Turun_dudode_basimi dialog(this);
    modal::exec(&dialog);
    if (!dialog.DURUM)
        return;
    const LabelExportOptions o = dialog.options();
    const QString path = HandoverPath();
    {
        const BrowserBusy busy(this, true);
        const std::vector<ListCard> cards = ListCards(*q);
        ProgressWait wait(QStringLiteral("Veriler hazırlanıyor..."), int(cards.size()));
        QHash<QString, MovementSums> sums;
        if (!o.listOnly && !ReadMovementSums(sums, o.dateRange, o.start, o.end))
            return;
        QHash<std::int32_t, QStringList> barcodes;
        if (o.barcodes && !ReadBarcodes(barcodes))
            return;
        const std::vector<TStokExRecord> records =
            LabelRecords(cards, sums, barcodes, o, ProgramGlobals::GDisplayFormat);
        wait.step(int(cards.size()));
        // The whole file or none: the label program never reads half a list.
        QString error;
        if (!writeHandoverFile(path, records, &error)) {
            msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya yazılamadı: ") + QDir::toNativeSeparators(path) +
                                              QStringLiteral("\r\n\r\n") + error);
            return;
        }
    }
    moveTo(1);
    const QString program = LabelProgramPath();
    if (!QFileInfo(program).isFile()) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya bulunamadı.\r\n\r\nDudode.exe"));
        return;
    }
    desktop::startProcess(program, {QStringLiteral("0")}, ProgramGlobals::AppDir);
}
