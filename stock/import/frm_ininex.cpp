/*
 * Window that imports stock cards from a spreadsheet in two phases over the scratch table.
 * readSheet has ReadSheetIntoScratch fill the table, and the grid shows it through the TSTOKTMP
 * dataset for editing, deleting and inserting rows. transferRows hands the stored rows to
 * TransferScratchRows, which writes each row's status back. Both long phases run between
 * setBusy(true) and setBusy(false): the controls are locked and a progress dialog is made, and
 * advance moves the bar, pumps events and returns false to cancel. The dataset is closed before
 * each phase and reopened after it, so the grid shows what the phase wrote.
 */
#include "stock/import/frm_ininex.h"
#include "shell/frm_islem_yapiliyordurlan.h"

#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "platform/desktop.h"
#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/numberformat.h"
#include "platform/turkish_text.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "stock/import/stock_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

// The single window; the import command creates it on first use, and QPointer turns null if the
// window is destroyed.
QPointer<Tininex> ininex;

namespace {

const QString kWarn = QStringLiteral("Uyarı");

// One entry per visible scratch column, in the grid's column order after the hidden REC_ID; the
// delegate loop in the constructor depends on that order.
struct Column {
    const char *name;
    const char *title;
    int chars; // display width in characters
    int size;  // text length kept; 0 for numbers, -1 kept whole
};
// A size of 0 marks a numeric column, which gets the number display format and NumberDelegate. A
// positive size cuts typed text in onBeforePost. The barcode column (-1) is left whole.
const Column kColumns[] = {
    {"STOK_KODU", "Stok Kodu", 22, 22}, {"DUDODENO", "Bakod Numarası", 15, -1}, {"CINSI", "Stok Adı", 30, 40},
    {"BIRIMI", "Birimi", 9, 7},         {"SINIFI", "Sınıfı", 9, 120},          {"GRUBU", "Grubu", 9, 120},
    {"FIYAT1", "Fiyat 1", 10, 0},       {"FIYAT2", "Fiyat 2", 10, 0},          {"FIYAT3", "Fiyat 3", 10, 0},
    {"FIYAT4", "Fiyat 4", 10, 0},       {"KDVOR", "Kdv Or.", 5, 0},            {"MIKTAR", "Stok Miktarı", 10, 0},
    {"DRM", "Durum", 40, 40},
};

// Numbers are typed with either decimal point and kept exact; an emptied
// cell is no number (a price that is not written).
class NumberDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A plain right-aligned line edit stands in for the default editor, so numbers are typed as
    // text and parsed by parseFixed.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        // A null value shows as an empty editor, so a missing price does not appear as 0.
        static_cast<QLineEdit *>(editor)->setText(v.isNull() ? QString() : formatGeneralFixed(toFixed(v.toDouble())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
        bool ok = false;
        const Fixed value = parseFixed(text, &ok);
        // An empty text stores a null double (no price). Text that parseFixed rejects leaves the
        // cell unchanged. Only text that parses writes a value.
        if (text.isEmpty())
            model->setData(index, QVariant(QMetaType(QMetaType::Double)));
        else if (ok)
            model->setData(index, fromFixed(value));
    }
};

// Yes/No warning box; true only when Yes is pressed.
bool ask(const QString &text, msg::Button defaultButton, QWidget *parent)
{
    return msg::box(kWarn, text, msg::Icon::Warning, msg::Yes | msg::No, defaultButton, parent) == msg::Yes;
}

void info(const QString &text, QWidget *parent)
{
    msg::dialog(msg::Kind::Information, text, msg::Ok, msg::Ok, parent);
}

} // namespace

// Fixed 900×560 window; every control is placed at absolute coordinates.
Tininex::Tininex(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ininex"));
    setWindowTitle(QStringLiteral("Stok Akarımı ve Fiyat Güncelleme"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(900, 560);
    CenterOnScreen(this);

    Label1 = ui::place<QLabel>(this, "Label1", QRect(10, 14, 96, 20), QStringLiteral("Excel Dosyası :"));
    Edit2 = ui::place<QLineEdit>(this, "Edit2", QRect(108, 12, 500, 24));
    Edit2->setReadOnly(true);
    Button2 = ui::place<QPushButton>(this, "Button2", QRect(612, 11, 32, 26), QStringLiteral("..."));
    Button6 = ui::place<QPushButton>(this, "Button6", QRect(700, 11, 190, 26), QStringLiteral("Örnek Excel Dosyası"));
    ProgressBar1 = ui::place<QProgressBar>(this, "ProgressBar1", QRect(10, 48, 730, 22));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    Button1 = ui::place<QPushButton>(this, "Button1", QRect(750, 44, 140, 30), QStringLiteral("Verileri Al"));
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);

    GroupBox1 = ui::place<QGroupBox>(this, "GroupBox1", QRect(10, 84, 880, 420),
                                     QStringLiteral("Excel'den Alınan Kayıtar"));
    // m_list is null when the temporary data module does not exist; each later use checks it
    // first.
    m_list = DATAMOD_TMP ? DATAMOD_TMP->TSTOKTMP : nullptr;
    wwDBGrid1 = ui::place<QTableView>(GroupBox1, "wwDBGrid1", QRect(8, 22, 864, 390));
    wwDBGrid1->setAlternatingRowColors(true);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    wwDBGrid1->verticalHeader()->setDefaultSectionSize(wwDBGrid1->fontMetrics().height() + 6);
    if (m_list) {
        // Rows sort by REC_ID, the same order LoadScratchRows uses for the transfer.
        m_list->SortColumn = QStringLiteral("REC_ID");
        m_list->setFieldVisible(QStringLiteral("REC_ID"), false);
        for (const Column &c : kColumns) {
            m_list->setFieldTitle(QString::fromLatin1(c.name), QString::fromUtf8(c.title));
            if (c.size == 0)
                m_list->setDisplayFormat(QString::fromLatin1(c.name), QStringLiteral("#,###0.####"));
        }
        // Texts typed into the grid are kept to the lengths a read row keeps.
        m_list->onBeforePost = [](QSqlRecord &r, bool) {
            for (const Column &c : kColumns) {
                const int i = r.indexOf(QString::fromLatin1(c.name));
                // Null cells and the barcode column (size -1) are left untouched; other text
                // columns are trimmed and cut to the length a read row keeps.
                if (c.size > 0 && i >= 0 && !r.isNull(i))
                    r.setValue(i, FitText(r.value(i).toString().trimmed(), c.size));
            }
        };
        wwDBGrid1->setModel(m_list->model());
        auto *numbers = new NumberDelegate(wwDBGrid1);
        for (int i = 0; i < int(std::size(kColumns)); ++i)
            if (kColumns[i].size == 0)
                wwDBGrid1->setItemDelegateForColumn(i + 1, numbers); // after the hidden REC_ID
        // The filter turns the Insert key into a new row; see eventFilter.
        wwDBGrid1->installEventFilter(this);
    }

    const int y = 514;
    Button3 = ui::place<QPushButton>(this, "Button3", QRect(10, y, 130, 32), QStringLiteral("Aktif Satırı Sil"));
    Button4 = ui::place<QPushButton>(this, "Button4", QRect(146, y, 232, 32),
                                     QStringLiteral("Aktif Satır Değişikliklerini Kaydet"));
    CheckBox1 = ui::place<QCheckBox>(this, "CheckBox1", QRect(388, y + 6, 358, 22),
                                     QStringLiteral("Bulunan Stok kayıtlarının Fiyatlarını Listeden Güncelle"));
    Button5 = ui::place<QPushButton>(this, "Button5", QRect(750, y, 140, 32), QStringLiteral("Verileri Aktar"));
    Button5->setFont(bold);

    connect(Button2, &QPushButton::clicked, this, &Tininex::chooseFile);
    connect(Button6, &QPushButton::clicked, this, &Tininex::openSampleFile);
    connect(Button1, &QPushButton::clicked, this, &Tininex::readSheet);
    connect(Button3, &QPushButton::clicked, this, &Tininex::deleteCurrentRow);
    connect(Button4, &QPushButton::clicked, this, &Tininex::saveCurrentRow);
    connect(Button5, &QPushButton::clicked, this, &Tininex::transferRows);
}

Tininex::~Tininex()
{
    closeList();
}

void Tininex::showEvent(QShowEvent *event)
{
    // Only a show that showing::isOpening accepts opens the list; any other show event just passes
    // through.
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    openList();
    QWidget::showEvent(event);
}

void Tininex::closeEvent(QCloseEvent *event)
{
    // A running loop ends first; the window stays until then.
    if (m_busy) {
        // The close is refused while a loop runs, because advance pumps events and the user could
        // close the window in the middle of it.
        event->ignore();
        return;
    }
    // Unsaved grid edits are dropped before the dataset closes.
    closeList();
    QWidget::closeEvent(event);
}

bool Tininex::eventFilter(QObject *watched, QEvent *event)
{
    // Insert adds a row to the list, as the grid of the list did.
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert && !m_busy && m_list && m_list->isOpen()) {
        // append returns a negative row on failure. Column 1 is chosen because column 0 is the
        // hidden REC_ID.
        const int row = m_list->append();
        if (row >= 0)
            wwDBGrid1->setCurrentIndex(m_list->model()->index(row, 1));
        // The key is consumed even if append fails, so the view never handles Insert itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tininex::openList()
{
    wwDBGrid1->setEnabled(true);
    if (!m_list)
        return;
    try {
        // If opening fails, the failure is reported and the grid keeps its previous column setup.
        m_list->open();
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("TSTOKTMP"), e.message(), e.statement());
        return;
    }
    // REC_ID is hidden by its index in the model's record, not by a fixed position.
    wwDBGrid1->hideColumn(m_list->tableModel()->record().indexOf(QStringLiteral("REC_ID")));
    const int charWidth = wwDBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const Column &c : kColumns) {
        const int i = m_list->tableModel()->record().indexOf(QString::fromLatin1(c.name));
        if (i >= 0)
            wwDBGrid1->setColumnWidth(i, c.chars * charWidth + 12);
    }
    if (m_list->rowCount() > 0)
        wwDBGrid1->setCurrentIndex(m_list->model()->index(0, 1));
}

void Tininex::closeList()
{
    if (m_list && m_list->isOpen()) {
        // Cancelling before closing drops pending edits instead of carrying them into the next
        // opening.
        m_list->cancel();
        m_list->close();
    }
}

void Tininex::setBusy(bool busy, int maximum)
{
    m_busy = busy;
    // Every control that could start another action or edit the scratch table is disabled while
    // busy.
    for (QWidget *w : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Button3), static_cast<QWidget *>(Button4),
                       static_cast<QWidget *>(Button5), static_cast<QWidget *>(Button6),
                       static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(wwDBGrid1)})
        w->setEnabled(!busy);
    if (busy) {
        ProgressBar1->setRange(0, maximum);
        ProgressBar1->setValue(0);
        m_progress = new QProgressDialog(QStringLiteral("İşlem sürüyor..."), QStringLiteral("İptal"), 0, maximum, this);
        m_progress->setObjectName(QStringLiteral("ininexProgress"));
        m_progress->setWindowTitle(windowTitle());
        m_progress->setWindowModality(Qt::WindowModal);
        // The dialog appears only after 500 ms. With autoReset and autoClose off, it stays open
        // when the value reaches the maximum, so wasCanceled stays readable until setBusy(false).
        m_progress->setMinimumDuration(500);
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
    } else {
        // m_progress is a QPointer, so after the delete it reads null, and advance then skips the
        // dialog.
        delete m_progress;
    }
}

bool Tininex::advance(int value, int maximum)
{
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(value);
    if (m_progress) {
        m_progress->setMaximum(maximum);
        m_progress->setValue(value);
    }
    // Pumping events lets the bar repaint and the dialog's Cancel button take effect during the
    // loop. For the same reason, each slot checks m_busy and closeEvent refuses to close.
    QCoreApplication::processEvents();
    // Without a dialog the loop cannot be cancelled, so true is returned.
    return !m_progress || !m_progress->wasCanceled();
}

void Tininex::chooseFile()
{
    // The dialog starts in the folder of the path already chosen.
    const QString path = filedlg::openFile(this, QStringLiteral("Excel Dosyası"), QFileInfo(Edit2->text()).path(),
                                           QStringLiteral("Excel dosyaları (*.xls *.xlsx)"));
    if (!path.isEmpty())
        Edit2->setText(path);
}

void Tininex::openSampleFile()
{
    const QString name = QStringLiteral("örnek dosya.xls");
    const QString path = ProgramGlobals::AppDir + name;
    if (!QFileInfo(path).isFile()) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya bulunamadı.\r\n\r\n") + name, msg::Ok, msg::Ok, this);
        return;
    }
    desktop::openFileOrSay(path, this);
}

void Tininex::readSheet()
{
    if (m_busy || Edit2->text().isEmpty())
        return;
    const QString path = Edit2->text();
    if (!QFileInfo(path).isFile()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nDosya bulunamadı."), msg::Ok, msg::Ok, this);
        return;
    }
    if (!ask(QStringLiteral("\r\nAktarım işlemi başlatılacak.\r\ndevam edilsin mi?"), msg::No, this))
        return;
    // The dataset is closed during the read and reopened by openList afterwards, so the grid then
    // shows the new rows.
    closeList();
    // Old rows are cleared only if the user agrees; otherwise the sheet's rows are added after
    // them.
    if (ScratchRowCount() > 0 &&
        ask(QStringLiteral("\r\nÖnceki işleminizden kalma listede veriler var?\r\nListe Temizlensin mi?"), msg::Yes,
            this))
        DELETE_ALL_OF_TMP_TABLE(QStringLiteral("StokTMP.db"));

    // The reader tells its progress in its own unit; the bar shows a share.
    constexpr int kSteps = 1000;
    setBusy(true, kSteps);
    const SheetImport read = ReadSheetIntoScratch(path, [this](qint64 done, qint64 total) {
        // The reader's progress is scaled to 1000 steps: 3 MB done of 12 MB gives 250. The min
        // caps the value at 1000, and a total of 0 gives 0.
        return advance(total > 0 ? int(std::min<qint64>(kSteps, done * kSteps / total)) : 0, kSteps);
    });
    // Unlocking and reopening happen whatever the outcome, so rows read before a cancel or a
    // failure are shown.
    setBusy(false);
    openList();

    switch (read.outcome) {
    case SheetImport::Done:
        info(QStringLiteral("\r\nVERİ ALMA İŞLEMİ TAMAMLANDI."), this);
        break;
    case SheetImport::Missing:
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nDosya bulunamadı."), msg::Ok, msg::Ok, this);
        break;
    case SheetImport::NoSheet:
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBELİRLENEN DOSYADA SAYFA BULUNAMADI."), msg::Ok, msg::Ok,
                    this);
        break;
    case SheetImport::Cancelled:
        info(QStringLiteral("\r\nVeri alma işlemi durduruldu.\r\nOkunan satırlar listede."), this);
        break;
    case SheetImport::Unreadable:
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya okunamadı.\r\n\r\n") + read.error, msg::Ok, msg::Ok,
                    this);
        break;
    case SheetImport::ScratchFailed:
        // Scratch-table failures go to the SQL failure report instead of a message box.
        ReportSqlFailure(QStringLiteral("StokTMP"), read.error, {});
        break;
    }
}

void Tininex::deleteCurrentRow()
{
    if (m_busy || !m_list || !m_list->isOpen())
        return;
    // Without a current cell there is nothing to delete.
    const int row = wwDBGrid1->currentIndex().isValid() ? wwDBGrid1->currentIndex().row() : -1;
    if (row < 0 || row >= m_list->rowCount())
        return;
    // A dirty row with a null REC_ID is an insert that was never posted; cancel drops it without
    // asking.
    if (m_list->tableModel()->isDirty(m_list->model()->index(row, 0)) &&
        m_list->record(row).value(QStringLiteral("REC_ID")).isNull()) {
        m_list->cancel(); // a new row not saved yet goes without a question
        return;
    }
    if (msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nAktif satır silinecek.\r\n\r\nişleme devam edilsin mi?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    try {
        // deleteRow may throw DbError; it is reported, and the grid stays as it is.
        m_list->deleteRow(row);
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("TSTOKTMP"), e.message(), e.statement());
    }
}

void Tininex::saveCurrentRow()
{
    if (m_busy || !m_list || !m_list->isOpen())
        return;
    try {
        m_list->post();
    } catch (const DbError &e) {
        // A failed post cancels the row's edits, so the grid shows the stored values again.
        m_list->cancel();
        ReportSqlFailure(QStringLiteral("TSTOKTMP"), e.message(), e.statement());
    }
}

void Tininex::transferRows()
{
    if (m_busy)
        return;
    // Unsaved grid changes are dropped, as the transfer reads the table; the
    // rows stay in sight while the question is asked.
    if (m_list && m_list->isOpen()) {
        // Pending grid edits are dropped because the transfer reads the stored table, not the
        // grid.
        m_list->cancel();
        if (m_list->rowCount() > 0) {
            ui::moveToRow(wwDBGrid1, 0);
            m_list->setCurrentRow(0);
        }
    }
    // ScratchRowCount reads the table directly, so only stored rows count. It also returns 0 on
    // failure, and either case ends here without a message.
    const int rows = ScratchRowCount();
    if (rows <= 0)
        return;
    // The transfer needs the rights checked by ImportRightsHeld; without them nothing is written.
    if (!ImportRightsHeld()) {
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nStok kartı ekleme ve değiştirme, stok hareketi ekleme ve tanım ekleme "
                                   "yetkileriniz olmadan veriler aktarılamaz."),
                    msg::Ok, msg::Ok, this);
        return;
    }
    if (!ask(QStringLiteral("\r\nİşleme devam edilsin mi?"), msg::No, this))
        return;
    // The dataset is closed while TransferScratchRows writes statuses into the same table.
    closeList();
    setBusy(true, rows);
    TransferRun run;
    try {
        // CheckBox1 decides whether cards that already exist get their prices updated from the
        // list.
        run = TransferScratchRows(CheckBox1->isChecked(), [this](int done, int total) { return advance(done, total); });
    } catch (const DbError &e) {
        // A DbError thrown out of the transfer is handled like a scratch-table failure.
        run.outcome = TransferRun::ScratchFailed;
        run.error = e.message();
    }
    setBusy(false);
    // Reopening shows the DRM status each row received.
    openList();
    switch (run.outcome) {
    case TransferRun::Done:
    // An empty table counts as a finished transfer.
    case TransferRun::Empty:
        info(QStringLiteral("\r\nİşlem tamamlandı."), this);
        break;
    case TransferRun::Cancelled:
        info(QStringLiteral("\r\nİşlem durduruldu.\r\nAktarılan satırların durumu listede."), this);
        break;
    case TransferRun::Stopped:
        // The failure has been shown; the rows done so far stay done.
        break;
    case TransferRun::ScratchFailed:
        ReportSqlFailure(QStringLiteral("StokTMP"), run.error, {});
        break;
    }
}
