/*
 * Shows one day's stock movements of the active company in a grid, with that day's entry and exit
 * totals in the footer. From this window the user starts bulk entries and exits, deletes a
 * movement, hands one to the movement card, and exports the list. gooo is the central re-read: it
 * reopens m_day from dayStatement for the date and filter, keeps the grid's row, and asks for the
 * sums after the grid paints, with m_sumsRequest dropping outdated requests. m_saving blocks the
 * other commands, and closing, while HareketleriKaydet stores lines. The event filter re-reads the
 * list when the calendar popup or the movement card hides.
 */
#include "stock/bulk/frm_hizli_stok_girisi.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_routines.h"
#include "db/user_rights.h"
#include "platform/after_paint.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/windowed_list_model.h"
#include "platform/window_opening.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/export_dialog.h"
#include "shell/widgets/row_height.h"
#include "shell/widgets/window_drag.h"
#include "stock/bulk/bulk_save.h"
#include "stock/bulk/frm_yeni_hizli_hareket.h"
#include "stock/common/kept_window.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"
#include "stock/movements/movement_list.h"

#include <QAction>
#include <QActionGroup>
#include <QCalendarWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QIdentityProxyModel>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

QPointer<Thizli_stok_girisi> hizli_stok_girisi;

Thizli_stok_girisi *BulkWindow()
{
    return keptWindow(hizli_stok_girisi);
}

namespace {

// The mask used for the Fiyat and Tutar columns; the other number columns use the general fixed
// format.
const QString kMoneyMask = QStringLiteral("#,###0.###");

// The buttons never take keyboard focus, so a click leaves focus on the grid or the date box.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = ui::make<QPushButton>(parent, name, caption);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *sumLabel(QWidget *parent, const char *name)
{
    auto *l = ui::make<QLabel>(parent, name, QStringLiteral("0"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// The grid's columns over the rows as read: the amounts formatted, the
// columns after the shown ones (the movement's id and links) hidden.
class DayGridModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Capped at twelve columns, so the id and link columns read after them stay hidden. The count
    // is 0 until gooo gives the proxy its source.
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return sourceModel() ? std::min(sourceModel()->columnCount(parent), bulk::kDayGridColumns) : 0;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList titles = {"Giriş", "Çıkış", "Fiyat", "Tutar", "Stok Kodu", "Cinsi", "Sat./Müş.Kodu",
                                           "Açıklama", "Evrak No", "KDV", "İskonto", "İşlem Cinsi"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles.size())
            return titles[section];
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int c = index.column();
        // The number columns are 0–3 (Giriş, Çıkış, Fiyat, Tutar), 9 (KDV) and 10 (İskonto). They
        // are right-aligned and formatted; the other columns pass through unchanged.
        const bool number = c < 4 || c == 9 || c == 10;
        if (role == Qt::TextAlignmentRole)
            return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        if (role != Qt::DisplayRole || !number)
            return QIdentityProxyModel::data(index, role);
        // Formatting starts from the EditRole value; an invalid value is passed through as it is.
        const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
        if (!v.isValid())
            return v;
        const Fixed f = sqlrun::fixedOf(v);
        return c == 2 || c == 3 ? formatMask(kMoneyMask, f) : formatGeneralFixed(f);
    }
};

} // namespace

Thizli_stok_girisi::Thizli_stok_girisi(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("hizli_stok_girisi"));
    setWindowTitle(QStringLiteral("Toplu Stok Hareket Formu ( Stok Hareket Kayıt Gezgini )"));
    resize(1000, 560);

    Panel1 = ui::make<QWidget>(this, "Panel1");
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(QStringLiteral(" Hareket Tarihi "), this));
    harket_tarihi = ui::make<QDateEdit>(this, "harket_tarihi");
    harket_tarihi->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    harket_tarihi->setCalendarPopup(true);
    btnGeri = button(this, "btnGeri", QStringLiteral("<"), QStringLiteral("-1 Gün"));
    btnBugun = button(this, "btnBugun", QStringLiteral("Bugün"));
    btnIleri = button(this, "btnIleri", QStringLiteral(">"), QStringLiteral("+ 1 Gün"));
    RzButton3 = button(this, "RzButton3", QStringLiteral("Tümü"));
    mnlistele = ui::make<QMenu>(this, "mnlistele");
    tgct = mnlistele->addAction(QStringLiteral("Tümü"));
    tgcg = mnlistele->addAction(QStringLiteral("Girişler"));
    tgcc = mnlistele->addAction(QStringLiteral("Çıkışlar"));
    auto *group = new QActionGroup(this);
    // Triggering the checked action again unchecks it, so no action may be checked; filter() then
    // reads All.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction *a : {tgct, tgcg, tgcc}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    tgct->setObjectName(QStringLiteral("tgct"));
    tgcg->setObjectName(QStringLiteral("tgcg"));
    tgcc->setObjectName(QStringLiteral("tgcc"));
    tgct->setChecked(true);
    Button1 = button(this, "Button1", QStringLiteral("Toplu Stok Giriş [F5]"));
    Button2 = button(this, "Button2", QStringLiteral("Toplu Stok Çıkışı [F6]"));
    Button3 = button(this, "Button3", QStringLiteral("Harket Sil"));
    btnHareketDuzenle = button(this, "btnHareketDuzenle", QStringLiteral("Hareket Düzenle"));
    btnExport = button(this, "btnExport", QStringLiteral("Export"));
    for (QWidget *w : std::initializer_list<QWidget *>{harket_tarihi, btnGeri, btnBugun, btnIleri, RzButton3})
        top->addWidget(w);
    top->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{Button1, Button2, Button3, btnHareketDuzenle, btnExport})
        top->addWidget(w);

    // The grid's list, read in windows keyed by GIZLI_NO as dayStatement requires. It is hooked to
    // the grid viewport's painting.
    m_day = new SqlDataSet(SqlDataSet::Kind::Query, QStringLiteral("THIZLISTHAR"), 0, this);
    m_day->setWindowKey(QStringLiteral("GIZLI_NO"));
    wwDBGrid1 = ui::make<QTableView>(this, "wwDBGrid1");
    // The proxy has no source yet; gooo sets one once m_day offers windowed rows.
    wwDBGrid1->setModel(new DayGridModel(this));
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->verticalHeader()->hide();
    FitRowsToFont(wwDBGrid1);
    m_day->setCountAfterPaintOf(wwDBGrid1->viewport());

    auto *footer = new QHBoxLayout;
    Label5 = sumLabel(this, "Label5");
    Label6 = sumLabel(this, "Label6");
    Label9 = sumLabel(this, "Label9");
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("Giriş Toplam Tutar"), this));
    footer->addWidget(Label5);
    footer->addWidget(new QLabel(QStringLiteral("Çıkış Toplam Tutar"), this));
    footer->addWidget(Label6);
    footer->addWidget(new QLabel(QStringLiteral("Fark"), this));
    footer->addWidget(Label9);

    auto *main = new QVBoxLayout(this);
    main->addWidget(Panel1);
    EnableWindowDrag(this, {Panel1});
    main->addWidget(wwDBGrid1, 1);
    main->addLayout(footer);

    // Shared by Bugün and the date box: re-read the day, then give the grid focus.
    const auto toList = [this] {
        openDay();
        wwDBGrid1->setFocus();
    };
    connect(btnBugun, &QPushButton::clicked, this, [this, toList] {
        harket_tarihi->setDate(QDate::currentDate());
        toList();
    });
    connect(btnGeri, &QPushButton::clicked, this, [this] { moveDay(-1); });
    connect(btnIleri, &QPushButton::clicked, this, [this] { moveDay(1); });
    // Typing a date re-reads on finishing the edit. A calendar pick goes through eventFilter
    // instead.
    connect(harket_tarihi, &QDateEdit::editingFinished, this, toList);
    // Picking a day closes the calendar without finishing the edit; a
    // calendar closed without a pick puts the old day back as it hides.
    harket_tarihi->calendarWidget()->window()->installEventFilter(this);
    connect(RzButton3, &QPushButton::clicked, this,
            [this] { mnlistele->popup(RzButton3->mapToGlobal(QPoint(0, RzButton3->height()))); });
    connect(group, &QActionGroup::triggered, this, &Thizli_stok_girisi::chooseFilter);
    // Direction 0 is entries and 1 is exits, the values HAREKET_TIPI uses in HareketleriKaydet.
    connect(Button1, &QPushButton::clicked, this, [this] { bulkEntry(0); });
    connect(Button2, &QPushButton::clicked, this, [this] { bulkEntry(1); });
    connect(Button3, &QPushButton::clicked, this, &Thizli_stok_girisi::deleteMovement);
    connect(btnHareketDuzenle, &QPushButton::clicked, this, &Thizli_stok_girisi::editMovement);
    // A double-click does the same as "Hareket Düzenle".
    connect(wwDBGrid1, &QTableView::doubleClicked, this, &Thizli_stok_girisi::editMovement);
    connect(btnExport, &QPushButton::clicked, this, &Thizli_stok_girisi::exportList);
}

bulk::DayFilter Thizli_stok_girisi::filter() const
{
    if (tgcg->isChecked())
        return bulk::DayFilter::Entries;
    if (tgcc->isChecked())
        return bulk::DayFilter::Exits;
    return bulk::DayFilter::All;
}

// The menu button shows the chosen item's caption. openDay then starts on the first row if the
// filter differs from the listed one.
void Thizli_stok_girisi::chooseFilter(QAction *item)
{
    RzButton3->setText(item->text());
    openDay();
}

void Thizli_stok_girisi::moveDay(int days)
{
    harket_tarihi->setDate(harket_tarihi->date().addDays(days));
    openDay();
    wwDBGrid1->setFocus();
}

// Clearing the current index makes gooo's kept row -1, which clamps to row 0; with the same day
// and filter, the current row is kept.
void Thizli_stok_girisi::openDay()
{
    // Leaving the date box (also when the list is locked for an edit)
    // reads the same day again: that keeps the row, as any re-reading does.
    if (harket_tarihi->date() != m_listedDay || filter() != m_listedFilter)
        wwDBGrid1->setCurrentIndex({});
    gooo();
}

void Thizli_stok_girisi::gooo()
{
    // Nothing is read while the window is hidden, and m_listedDay stays unchanged. showEvent calls
    // gooo once the window opens.
    if (!isVisible())
        return;
    m_listedDay = harket_tarihi->date();
    m_listedFilter = filter();
    // The row is taken before close() drops the list. It is -1 when there is no current row.
    const int keep = wwDBGrid1->currentIndex().row();
    m_day->close();
    m_day->SQL = bulk::dayStatement(filter());
    m_day->setParam(QStringLiteral("TARIHI"), harket_tarihi->date());
    // An empty statement means the company code was invalid (already reported). The list then
    // stays closed and shownRows() is 0.
    if (!m_day->SQL.isEmpty()) {
        try {
            m_day->open();
        } catch (const DbError &e) {
            ReportSqlFailure(m_day->objectName(), e.message(), e.statement());
        }
    }
    auto *grid = static_cast<QIdentityProxyModel *>(wwDBGrid1->model());
    // The proxy's source is replaced only when m_day offers a different row model.
    if (m_day->windowedRows() && grid->sourceModel() != m_day->windowedRows())
        grid->setSourceModel(m_day->windowedRows());
    // The row the list was on; one past the first screen needs the count.
    if (keep >= shownRows() && m_day->isOpen())
        m_day->fetchCount();
    // The kept row is clamped to the rows read. Example: row 25 with 10 rows selects row 9, and -1
    // selects row 0.
    if (shownRows() > 0)
        wwDBGrid1->selectRow(std::clamp(keep, 0, shownRows() - 1));
    // The day's sums follow once the grid has painted the list; the last
    // request wins. Until then another day's sums are not shown.
    const QDate date = harket_tarihi->date();
    // The labels are blanked only when the day changes, so re-reading the same day leaves its sums
    // visible.
    if (date != m_sumsDay) {
        for (QLabel *l : {Label5, Label6, Label9})
            l->clear();
        m_sumsDay = QDate();
    }
    // Each call raises m_sumsRequest, and a painted callback runs only if it is still the latest.
    // Example: two quick day changes give requests 1 and 2, and request 1's callback does nothing.
    runAfterPaint(wwDBGrid1->viewport(), this, [this, request = ++m_sumsRequest, date] {
        if (request == m_sumsRequest)
            showDaySums(date);
    });
}

// readDaySums' result is not checked. On a failed read its reset sums show as zeros, and m_sumsDay
// is set either way.
void Thizli_stok_girisi::showDaySums(const QDate &date)
{
    bulk::DaySums sums;
    bulk::readDaySums(date, sums);
    m_sumsDay = date;
    Label5->setText(formatMask(ProgramGlobals::GDisplayFormat, sums.entries));
    Label6->setText(formatMask(ProgramGlobals::GDisplayFormat, sums.exits));
    Label9->setText(formatMask(ProgramGlobals::GDisplayFormat, sums.difference()));
}

// modal::exec blocks until the entry window closes. Its confirmed lines of this direction are then
// stored.
void Thizli_stok_girisi::bulkEntry(int direction)
{
    if (m_saving)
        return;
    Tyeni_hizli_hareket *entry = MultiLineEntry();
    entry->hareket_tipi = direction;
    entry->setWindowTitle(direction == 0 ? QStringLiteral("Toplu Stok Grişi") : QStringLiteral("Toplu Stok Çıkışı"));
    entry->Label3->setText(direction == 0 ? QStringLiteral("Satıcı") : QStringLiteral("Alıcı"));
    modal::exec(entry);
    HareketleriKaydet(direction == 0);
}

// Reads the entry's scratch lines and stores those of one direction through saveBulkLines. Each
// stored line is dropped from the scratch table as it goes, with a progress dialog and the
// commands locked. The list is re-read at the end on every path.
void Thizli_stok_girisi::HareketleriKaydet(bool isEntry)
{
    if (m_saving)
        return;
    Tyeni_hizli_hareket *entry = MultiLineEntry();
    // Saved once: a second call finds nothing confirmed.
    const bool confirmed = entry->hrkf_drm;
    entry->hrkf_drm = false;
    bulk::BulkLines table, lines, others;
    QVector<qint64> tableRows, rows;
    QString error;
    // Only the lines of the place the entry was opened in.
    const bulk::Place place = entry->place();
    // A failed read shows the error and leaves table empty, so nothing is stored; gooo still runs.
    if (confirmed && !bulk::readScratchLines(place, table, &error, &tableRows))
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\nSatırlar okunamadı.\r\n\r\n") + error, msg::Icon::Error,
                 msg::Ok, msg::Ok, this);
    // The lines confirmed for this direction; the other direction's wait.
    const int direction = isEntry ? 0 : 1;
    // tableRows runs parallel to table, and rows runs parallel to lines. So index i in leaveTable
    // names the scratch row of lines[i].
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].HAREKET_TIPI == direction) {
            lines << table[i];
            rows << tableRows[i];
        } else {
            others << table[i];
        }
    }
    // m_saving makes bulkEntry, F5/F6, delete, edit, export and closing do nothing until the save
    // ends.
    if (confirmed && !lines.isEmpty()) {
        m_saving = true;
        m_day->release();
        // The buttons' previous states are kept, so buttons disabled by rights stay disabled
        // afterwards.
        const bool b1 = Button1->isEnabled(), b2 = Button2->isEnabled(), b3 = Button3->isEnabled();
        Button1->setEnabled(false);
        Button2->setEnabled(false);
        Button3->setEnabled(false);
        // The dialog has no cancel button and a maximum of one step per line. It is parented to
        // this window only while the window is visible.
        QProgressDialog progress(QStringLiteral("Griş yapılan kayıtlar Stok Harekerleri molülüne aktarılıyor..."),
                                 QString(), 0, static_cast<int>(lines.size()), isVisible() ? this : nullptr);
        progress.setObjectName(QStringLiteral("bulkSaveProgress"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        progress.setValue(0);
        // On screen before the first statement: a database another program
        // holds keeps the save waiting for seconds, and the entry window
        // has closed already.
        progress.show();
        progress.raise();
        progress.repaint();
        // Paints the dialog while ignoring user input, so no command can start mid-save.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        bulk::SaveReport report;
        // Each stored line leaves the scratch table at once, so that what
        // the table holds is what is still to be stored, however this ends.
        QVector<bool> stored(lines.size(), false);
        bool tableRight = true;
        // Called by saveBulkLines with the index of each stored line. A failed drop is logged and
        // clears tableRight.
        const auto leaveTable = [&](int i) {
            stored[i] = true;
            QString e;
            if (!bulk::dropScratchLine(rows[i], &e)) {
                tableRight = false;
                LogDataEvent(QStringLiteral("HizliHarket>") + e);
            }
        };
        try {
            const bulk::QuickScratchWrites quick;
            movement::MovementWriter writer = movement::MovementWriter::forProgram();
            report = bulk::saveBulkLines(
                lines, isEntry, entry->harket_tarihi->date(), writer,
                [&progress](int done) {
                    progress.setValue(done);
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                },
                [this](const movement::Notice &n) { n.show(this); }, leaveTable);
        } catch (const DbError &e) {
            report.unsaved.clear();
            for (int i = 0; i < lines.size(); ++i)
                if (!stored[i])
                    report.unsaved << lines[i];
            msg::box(QStringLiteral("Hata"), QStringLiteral("\r\n") + e.message(), msg::Icon::Error, msg::Ok, msg::Ok,
                     this);
        }
        progress.close();
        // Lines that were not stored stay, marked, for the next entry.
        if (!tableRight && !bulk::writeScratchLines(place, others + report.unsaved, &error))
            LogDataEvent(QStringLiteral("HizliHarket>") + error);
        Button1->setEnabled(b1);
        Button2->setEnabled(b2);
        Button3->setEnabled(b3);
        m_saving = false;
    }
    // Runs also when nothing was confirmed, so the list reflects whatever the entry changed.
    gooo();
}

// 0 while the list is closed, so callers can bound a row index without opening the list.
int Thizli_stok_girisi::shownRows() const
{
    return m_day->isOpen() ? m_day->rowCount() : 0;
}

// Empty when there is no current row or the row lies beyond the rows read.
std::optional<bulk::DayRow> Thizli_stok_girisi::currentMovement() const
{
    const int row = wwDBGrid1->currentIndex().row();
    if (row < 0 || row >= shownRows())
        return std::nullopt;
    return bulk::dayRowOf(*m_day, row);
}

void Thizli_stok_girisi::deleteMovement()
{
    const std::optional<bulk::DayRow> current = m_saving ? std::nullopt : currentMovement();
    if (!current)
        return;
    const bulk::DayRow r = *current;
    movement::MovementWriter writer = movement::MovementWriter::forProgram();
    // The refusal check needs only the id, the inter-company flag and the mirrored row's id.
    TStokHareketAllOf stored;
    stored.GIZLI_NO = r.id;
    stored.MREC = r.mrec;
    stored.USATIS_SATIR_ID = r.partner;
    // A non-empty notice means the writer refuses this movement; it is shown and nothing is
    // deleted.
    const movement::Notice refusal = writer.deleteRefusal(stored);
    if (!refusal.isEmpty()) {
        refusal.show(this);
        return;
    }
    if (msg::box(QStringLiteral("DİKKAT"), QStringLiteral("\r\nAKTİF STOK HAREKETİ SİLİNECEK\r\n\r\nİŞLEME DEVAM EDİLSİN Mİ?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    // Movements flagged MREC ask a second time, because their mirrored row is deleted too.
    if (r.mrec &&
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nSilmeye çalıştığınız stok hareket kartı şirketler arası hareket olduğundan bağlı "
                                "olunan hareket kaydıda silinecektir.\r\n\r\nişleme devam edilsin mi?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    // A visible movement card showing this same movement blocks the delete.
    if (yeni_stok_hareketi && yeni_stok_hareketi->isVisible() && yeni_stok_hareketi->HCRD.GIZLI_NO == r.id) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nSilmeye çalıştığınız Stok hareketi şuan aktif !"),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    // Nothing of the connection stays open while the movement goes.
    m_day->release();
    // Whether or not the delete succeeds, gooo re-reads and keeps the row index, clamped to the
    // rows left.
    if (!writer.remove(r.id))
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nKayıt silinemedi."), msg::Ok, msg::Ok, this);
    gooo();
}

void Thizli_stok_girisi::editMovement()
{
    if (m_saving)
        return;
    if (shownRows() == 0) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKAYIT YOK..."), msg::Ok, msg::Ok, this);
        return;
    }
    // The list comes back on every path.
    const QList<QWidget *> locked = {harket_tarihi, btnGeri, btnBugun, btnIleri, RzButton3, Button1, Button2,
                                     Button3, btnHareketDuzenle, btnExport, wwDBGrid1};
    QList<bool> enabled;
    for (QWidget *w : locked) {
        enabled << w->isEnabled();
        w->setEnabled(false);
    }
    if (islem_yapiliyordurlan2)
        islem_yapiliyordurlan2->showNow(QStringLiteral("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN..."));
    const auto restore = qScopeGuard([&] {
        if (islem_yapiliyordurlan2)
            islem_yapiliyordurlan2->hide();
        for (int i = 0; i < locked.size(); ++i)
            locked[i]->setEnabled(enabled[i]);
    });
    Tyeni_stok_hareketi *card = MovementCard();
    // Whatever the card stores or deletes shows here once it closes.
    card->installEventFilter(this);
    // A hidden card opens on the current movement. A visible one jumps to it only when HModif_()
    // is true; otherwise a message says the card's changes must be saved first.
    if (!card->isVisible())
        GoToHareket(true);
    else if (card->HModif_())
        GoToHareket(false);
    else
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nStok Hareket kaydına geçişi yapılamadı.\r\n\r\nStok Hareket formu açık ve stok "
                                   "hareket kaydında değişilikler yapılmış.\r\n\r\nGeçiş öncesinde stok hareket "
                                   "bilgilerini kaydetmeniz gerekiyor."),
                    msg::Ok, msg::Ok, this);
    // The movement the user asked for is shown to them, also in a card they minimised.
    showing::bringBackIfMinimised(card);
}

// Checks the current row's id, then has the card show that movement. A hidden card gets it as its
// edit record and is shown; a visible card on another movement moves to it through GooHRecord__.
void Thizli_stok_girisi::GoToHareket(bool cardHidden)
{
    const std::optional<bulk::DayRow> r = currentMovement();
    // A row id of 0 or less cannot name a stored movement.
    if (!r || r->id <= 0) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nGeçersiz Kayıt Numarası."), msg::Ok, msg::Ok, this);
        return;
    }
    const std::int32_t id = r->id;
    // A false result stops here; the card is left unchanged.
    if (!OneMovementWithId(ProgramGlobals::ActiveCompanyCode, id, this))
        return;
    Tyeni_stok_hareketi *card = MovementCard();
    if (cardHidden) {
        card->RECSTATUS = EDIT__;
        card->HCRD.GIZLI_NO = id;
        card->show();
    } else if (card->HCRD.GIZLI_NO == id) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nGeçiş yapmaya çalıştığınız Stok hareketi şuan zaten aktif."),
                    msg::Ok, msg::Ok, this);
    } else {
        card->GooHRecord__(id);
    }
}

// The export's condition line, matching dayStatement's filter and order, so the export holds the
// same rows as the grid.
QString Thizli_stok_girisi::dayCondition() const
{
    QString where = QStringLiteral("Where (TARIHI = :TARIHI)");
    if (filter() == bulk::DayFilter::Entries)
        where += QStringLiteral(" and (GIREN<>0)");
    else if (filter() == bulk::DayFilter::Exits)
        where += QStringLiteral(" and (CIKAN<>0)");
    // The rows in the grid's order.
    return where + QStringLiteral(" Order By GIZLI_NO");
}

void Thizli_stok_girisi::exportList()
{
    if (m_saving || !DATA_TABLOLAR)
        return;
    // The export uses the shared THIZLISTHAR list rather than m_day. Its first statement line is
    // kept and only the condition line is replaced, after padding the statement to two lines if it
    // is shorter.
    SqlDataSet *list = DATA_TABLOLAR->THIZLISTHAR;
    if (list->SQL.size() < 2)
        list->SQL.resize(2);
    list->SQL[1] = dayCondition();
    list->setParam(QStringLiteral("TARIHI"), harket_tarihi->date());
    try {
        list->open();
    } catch (const DbError &e) {
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\nListe okunamadı.\r\n\r\n") + e.message(),
                 msg::Icon::Error, msg::Ok, msg::Ok, this);
        return;
    }
    ExportDataSet(*list, windowTitle(), QStringLiteral("stok_hareketleri"), this);
    // The shared list is closed again once the export dialog returns.
    list->close();
}

// The bulk buttons follow the movement card's insert right, and the delete button follows its
// delete right. F5 and F6 obey them through isEnabled.
void Thizli_stok_girisi::applyRights()
{
    const TFormRights &rights = FormRightsTable[RightsForm::yeni_stok_hareketi];
    Button1->setEnabled(rights.Insx);
    Button2->setEnabled(rights.Insx);
    Button3->setEnabled(rights.Delx);
}

void Thizli_stok_girisi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only an opening show resets the day to today and applies rights; other shows leave the list
    // as it was.
    if (!showing::isOpening(this, event))
        return;
    harket_tarihi->setDate(QDate::currentDate());
    applyRights();
    gooo();
}

void Thizli_stok_girisi::hideEvent(QHideEvent *event)
{
    // Shown again, the window reads its sums anew; those of before are not
    // shown meanwhile.
    if (!event->spontaneous())
        m_sumsDay = QDate();
    QWidget::hideEvent(event);
}

void Thizli_stok_girisi::closeEvent(QCloseEvent *event)
{
    // Closing is refused while lines are being stored.
    if (m_saving) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool Thizli_stok_girisi::eventFilter(QObject *watched, QEvent *event)
{
    // Queued, so the re-read runs after the calendar's hide has been handled and the date box
    // holds the day that was picked or restored.
    if (event->type() == QEvent::Hide && watched == harket_tarihi->calendarWidget()->window())
        QMetaObject::invokeMethod(
            this,
            [this] {
                openDay();
                wwDBGrid1->setFocus();
            },
            Qt::QueuedConnection);
    // Asked by class, not through the card's pointer: a card being destroyed
    // also hides, and is no longer a movement card by then.
    if (event->type() == QEvent::Hide && !event->spontaneous() && qobject_cast<Tyeni_stok_hareketi *>(watched))
        gooo();
    return QWidget::eventFilter(watched, event);
}

// F5 and F6 act only while their buttons are enabled, so rights and a running save hold for the
// keys too. F12 closes the window, which closeEvent refuses during a save.
void Thizli_stok_girisi::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        if (Button1->isEnabled())
            bulkEntry(0);
        return;
    case Qt::Key_F6:
        if (Button2->isEnabled())
            bulkEntry(1);
        return;
    case Qt::Key_F12:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
