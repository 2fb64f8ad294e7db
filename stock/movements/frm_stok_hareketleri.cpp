/*
 * Lists the active company's stock movements in a grid backed by MovementListModel, with a toolbar
 * to choose the list, print or export it, step through rows and open a movement in the movement
 * card. Every list load goes through openList with a MovementListRequest. The two query dialogs,
 * the counterparty filter, the "last N" items, the default list and header clicks each build such
 * a request. The model keeps the current request, so sorting and export reuse it. Real openings
 * load the default list and restore the grid layout; closing saves the "last 40" check and the
 * layout. A single window is reached through stok_hareketleri().
 */
#include "stock/movements/frm_stok_hareketleri.h"
#include "shell/frm_islem_yapiliyordurlan.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_routines.h"
#include "db/table_binding.h"
#include "platform/after_paint.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/settings.h"
#include "shell/widgets/band_report.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/export_dialog.h"
#include "shell/widgets/window_drag.h"
#include "stock/movements/frm_samu_fil.h"
#include "stock/movements/frm_stok_hareket_sorgula.h"
#include "stock/movements/frm_stok_hareket_sorgula2.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"
#include "stock/movements/movement_list_model.h"
#include "stock/movements/movement_reports.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// kGridSection names the saved grid layout; kSettings and kLastForty name where the "last 40"
// check is stored.
const QString kGridSection = QStringLiteral("stok_hareketleri");
const QString kSettings = QStringLiteral("AYARLAR");
const QString kLastForty = QStringLiteral("chkHareketListe");

// A wait cursor for as long as a list is read; gone on every way out.
class BusyCursor
{
public:
    // Each instance pushes one override cursor and pops it in its destructor, so nested instances
    // balance and an exception still restores the cursor.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The grid is hidden while a report previews, and shown again on every way out.
class HiddenWhile
{
public:
    explicit HiddenWhile(QWidget *w) : m_w(w) { m_w->hide(); }
    ~HiddenWhile() { m_w->show(); }

private:
    QWidget *m_w;
};

// With no hint, the button's text doubles as its tooltip.
QToolButton *toolButton(QToolBar *bar, const char *name, const QString &text, const QString &hint = {})
{
    auto *b = ui::make<QToolButton>(bar, name);
    b->setText(text);
    b->setToolTip(hint.isEmpty() ? text : hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

// With a key, the shortcut fires anywhere in the window once the action is also added to the
// window, as buildToolBar does; an empty key sets no shortcut.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {})
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

} // namespace

Tstok_hareketleri::Tstok_hareketleri(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("stok_hareketleri"));
    setWindowTitle(QStringLiteral("Stok Hareket Gezgini"));
    resize(1000, 600);
    CenterOnScreen(this);

    m_list = new MovementListModel(this);
    // Both query dialogs are created once and reused, so their contents survive between runs;
    // "Sorgu Sihirbazı (Düzelt)" depends on that.
    stok_hareket_sorgula = new Tstok_hareket_sorgula(this);
    stok_hareket_sorgula2 = new Tstok_hareket_sorgula2(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildToolBar();
    outer->addWidget(ToolBar1);

    m_page = ui::make<QWidget>(this, "PageControl1");
    auto *page = new QVBoxLayout(m_page);
    page->setContentsMargins(6, 4, 6, 4);
    chkHareketListe = ui::make<QCheckBox>(m_page, "chkHareketListe", QStringLiteral("Girişte son 40 kayıt'ı yükle"));
    chkHareketListe->setToolTip(QStringLiteral("Stok hareket formu açıldığında son 40 hareket kaydı gösterilir. "
                                               "\r***Performans arttırıcı önlem"));
    page->addWidget(chkHareketListe);
    DBGrid1 = ui::make<QTableView>(m_page, "DBGrid1");
    DBGrid1->setModel(m_list);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    // Widths in characters, never narrower than the title.
    const QFontMetrics header(DBGrid1->horizontalHeader()->font());
    const int charWidth = DBGrid1->fontMetrics().horizontalAdvance(u'0');
    const auto &columns = MovementGridColumns();
    // Width is the column's character count times the width of "0", plus 12, but never less than
    // the title plus 20. For example, 10 chars × 7 px + 12 = 82; a 50 px title needs 70, so the
    // column gets 82.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const MovementGridColumn &c = columns[static_cast<size_t>(i)];
        DBGrid1->setColumnWidth(i, std::max(c.widthChars * charWidth + 12, header.horizontalAdvance(c.title) + 20));
    }
    page->addWidget(DBGrid1, 1);
    outer->addWidget(m_page, 1);

    m_status = ui::make<QWidget>(this, "StatusBar1");
    auto *status = new QHBoxLayout(m_status);
    status->setContentsMargins(8, 2, 8, 2);
    lblHareketSayisi = ui::make<QLabel>(m_status, "lblHareketSayisi");
    btnSayilar = ui::make<QToolButton>(m_status, "btnSayilar");
    btnSayilar->setText(QStringLiteral(">>"));
    status->addWidget(lblHareketSayisi, 1);
    status->addWidget(btnSayilar);
    outer->addWidget(m_status);

    // A header click re-sorts through sortByColumn; a double click, like Enter in eventFilter,
    // opens the row in the movement card.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tstok_hareketleri::sortByColumn);
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tstok_hareketleri::showMovement);
    DBGrid1->installEventFilter(this);
    connect(btnSayilar, &QToolButton::clicked, this, &Tstok_hareketleri::toggleCounts);
    ui::installRecordKeys(this);
    EnableWindowDrag(this, {m_page, m_status, lblHareketSayisi});

    // Centres the window on the primary screen's free area; with no primary screen, it keeps the
    // earlier position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tstok_hareketleri::~Tstok_hareketleri() = default;

void Tstok_hareketleri::buildToolBar()
{
    ToolBar1 = ui::make<QToolBar>(this, "ToolBar1");
    GelismisSorgulama = toolButton(ToolBar1, "GelismisSorgulama", QStringLiteral("Gelişmiş Sorgulama"));
    mnSorgu = new QMenu(this);
    mnSorgu->setObjectName(QStringLiteral("mnSorgu"));
    YeniSorguSihirbazi1 = menuItem(mnSorgu, "YeniSorguSihirbazi1", QStringLiteral("Yeni Sorgu Sihirbazı"));
    // F5 opens the simple form and F11 the counterparty filter.
    BasitSorguSihirbazi1 =
        menuItem(mnSorgu, "BasitSorguSihirbazi1", QStringLiteral("Basit Sorgu Sihirbazı"), Qt::Key_F5);
    SorguSihirbaziDuzelt1 = menuItem(mnSorgu, "SorguSihirbaziDuzelt1", QStringLiteral("Sorgu Sihirbazı (Düzelt)"));
    mnSorgu->addSeparator();
    UrunSaticiAliciHareketListele1 = menuItem(mnSorgu, "UrunSaticiAliciHareketListele1",
                                              QStringLiteral("Ürün Satıcı/Alıcı Hareket Listele"), Qt::Key_F11);
    mnSorgu->addSeparator();
    Son20KaydiGoster1 = menuItem(mnSorgu, "Son20KaydiGoster1", QStringLiteral("Son 20 Kayıt'ı Göster"));
    Son50KaydiGoster1 = menuItem(mnSorgu, "Son50KaydiGoster1", QStringLiteral("Son 50 Kayıt'ı Göster"));
    Son100KaydiGoster1 = menuItem(mnSorgu, "Son100KaydiGoster1", QStringLiteral("Son 100 Kayıt'ı Göster"));
    TumKayitlariGoster1 = menuItem(mnSorgu, "TumKayitlariGoster1", QStringLiteral("Tüm Kayıtları Göster"));
    // InstantPopup opens the menu on any click, since the button has no action of its own.
    GelismisSorgulama->setMenu(mnSorgu);
    GelismisSorgulama->setPopupMode(QToolButton::InstantPopup);
    // The keys work while the window is active, with the menu closed.
    addActions(mnSorgu->actions());

    YeniSorgu = toolButton(ToolBar1, "YeniSorgu", QStringLiteral("Yeni Sorgu"));
    Raporlar = toolButton(ToolBar1, "Raporlar", QStringLiteral("Raporlar"));
    mnRaporlar = new QMenu(this);
    mnRaporlar->setObjectName(QStringLiteral("mnRaporlar"));
    const auto &reports = MovementReports();
    // The index is captured so printReport can find the report again; reportItems keeps the
    // actions in that same order.
    for (int i = 0; i < static_cast<int>(reports.size()); ++i) {
        QAction *a = menuItem(mnRaporlar, qPrintable(reports[static_cast<size_t>(i)].name),
                              reports[static_cast<size_t>(i)].caption);
        connect(a, &QAction::triggered, this, [this, i] { printReport(i); });
        reportItems << a;
    }
    mnRaporlar->addSeparator();
    Export1 = menuItem(mnRaporlar, "Export1", QStringLiteral("Export ( Excel, Word, HTML,..)"));
    ExportSinifGrup1 =
        menuItem(mnRaporlar, "ExportSinifGrup1", QStringLiteral("Export ( Excel, Word,..) [Sınıf,Birim,Grup]"));
    connect(Export1, &QAction::triggered, this, [this] { exportList(false); });
    connect(ExportSinifGrup1, &QAction::triggered, this, [this] { exportList(true); });
    Raporlar->setMenu(mnRaporlar);
    Raporlar->setPopupMode(QToolButton::InstantPopup);

    KaydiGoster = toolButton(ToolBar1, "KaydiGoster", QStringLiteral("Kaydı Göster"), QStringLiteral("Kısayol : F3"));
    // F3 opens the selected row in the card, like a double click.
    KaydiGoster->setShortcut(Qt::Key_F3);
    ToolBar1->addSeparator();
    Ilk = toolButton(ToolBar1, "Ilk", QStringLiteral("|<"), QStringLiteral("İlk Kayıt"));
    Onceki = toolButton(ToolBar1, "Onceki", QStringLiteral("<"), QStringLiteral("Önceki Kayıt"));
    Sonraki = toolButton(ToolBar1, "Sonraki", QStringLiteral(">"), QStringLiteral("Sonraki Kayıt"));
    Son = toolButton(ToolBar1, "Son", QStringLiteral(">|"), QStringLiteral("Son Kayıt"));
    ToolBar1->addSeparator();
    Cikis = toolButton(ToolBar1, "Cikis", QStringLiteral("Çıkış"));

    connect(YeniSorguSihirbazi1, &QAction::triggered, this, &Tstok_hareketleri::newQueryWizard);
    connect(BasitSorguSihirbazi1, &QAction::triggered, this, &Tstok_hareketleri::simpleQueryWizard);
    connect(SorguSihirbaziDuzelt1, &QAction::triggered, this, &Tstok_hareketleri::correctQueryWizard);
    connect(UrunSaticiAliciHareketListele1, &QAction::triggered, this, &Tstok_hareketleri::listCounterparty);
    connect(Son20KaydiGoster1, &QAction::triggered, this, [this] { showLast(20); });
    connect(Son50KaydiGoster1, &QAction::triggered, this, [this] { showLast(50); });
    connect(Son100KaydiGoster1, &QAction::triggered, this, [this] { showLast(100); });
    connect(TumKayitlariGoster1, &QAction::triggered, this, &Tstok_hareketleri::showAll);
    // "Yeni Sorgu" reloads the default list, dropping any filter.
    connect(YeniSorgu, &QToolButton::clicked, this, &Tstok_hareketleri::loadDefaultList);
    connect(Ilk, &QToolButton::clicked, this, &Tstok_hareketleri::goFirst);
    connect(Onceki, &QToolButton::clicked, this, &Tstok_hareketleri::goPrevious);
    connect(Sonraki, &QToolButton::clicked, this, &Tstok_hareketleri::goNext);
    connect(Son, &QToolButton::clicked, this, &Tstok_hareketleri::goLast);
    connect(Cikis, &QToolButton::clicked, this, &QWidget::close);
    connect(KaydiGoster, &QToolButton::clicked, this, &Tstok_hareketleri::showMovement);
}

QString Tstok_hareketleri::companyTable() const
{
    // The per-company table name, used for both the query text and export.
    return CompanyTable(QStringLiteral("stokhareketi"), ProgramGlobals::ActiveCompanyCode);
}

void Tstok_hareketleri::showEvent(QShowEvent *event)
{
    // A restore from the task bar shows the list the user left.
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    // The "Düzelt" item is hidden until newQueryWizard has filled the query dialog in this
    // opening.
    SorguSihirbaziDuzelt1->setVisible(false);
    ToolBar1->setEnabled(true);
    // The saved check defaults to true when it was never stored.
    chkHareketListe->setChecked(Ayarlar().readBool(kSettings, kLastForty, true));
    DBGrid1->setVisible(true);
    loadDefaultList();
    ui::loadGridLayout(DBGrid1, kGridSection);
    showCountAfterPaint();
    QWidget::showEvent(event);
}

void Tstok_hareketleri::closeEvent(QCloseEvent *event)
{
    Ayarlar().writeBool(kSettings, kLastForty, chkHareketListe->isChecked());
    // The layout is saved only while a list is open. The model is closed on every close, so the
    // next opening reads the list again.
    if (m_list->isOpen())
        ui::saveGridLayout(DBGrid1, kGridSection);
    m_list->close();
    QWidget::closeEvent(event);
}

// Returns true on success and selects the first row. Without a tag, a failure is reported as
// HAREKET_SORGU. With a wizard's tag, the default list is reloaded first; that reload passes no
// tag, so a failing default list is reported once and never loops.
bool Tstok_hareketleri::openList(const MovementListRequest &request, const QString &failureTag)
{
    BusyCursor busy;
    try {
        m_list->open(request);
    } catch (const DbError &e) {
        if (failureTag.isEmpty()) {
            ReportSqlFailure(QStringLiteral("HAREKET_SORGU"), e.message(), e.statement());
        } else {
            // A wizard's list that fails gives the default list back; the
            // error window shows the statement that failed.
            loadDefaultList();
            ReportSqlFailure(failureTag, e.message(), e.statement());
        }
        return false;
    }
    goToRow(0);
    return true;
}

void Tstok_hareketleri::loadDefaultList()
{
    // The check box picks between DefaultMovementList(true) and (false); showAll always asks for
    // the latter.
    openList(DefaultMovementList(chkHareketListe->isChecked()));
}

void Tstok_hareketleri::showLast(int count)
{
    MovementListRequest request;
    // A Last request holds a row count; sortByColumn re-sorts such a list in place instead of
    // reading it again.
    request.kind = MovementListRequest::Kind::Last;
    request.count = count;
    openList(request);
}

void Tstok_hareketleri::showAll()
{
    openList(DefaultMovementList(false));
}

void Tstok_hareketleri::listCounterparty()
{
    TSAMU_FIL dialog(this);
    modal::exec(&dialog);
    if (!dialog.drm)
        return;
    MovementListRequest request;
    request.kind = MovementListRequest::Kind::Filter;
    // stao checked drops the date range. txxIndex 1 adds GIREN ≠ 0, 2 adds CIKAN ≠ 0, and anything
    // else adds no direction. The ISLEMYAPILAN line is always added; for example, index 2 with
    // stao unchecked gives three lines.
    if (!dialog.stao->isChecked())
        request.filter.push_back(DateRangeLine(dialog.ba->date(), dialog.bi->date()));
    const QString direction = dialog.txxIndex() == 1 ? QStringLiteral("GIREN")
                              : dialog.txxIndex() == 2 ? QStringLiteral("CIKAN")
                                                       : QString();
    if (!direction.isEmpty())
        request.filter.push_back({{direction, Compare::NotEqual, Fixed(0)}, {}, false});
    request.filter.push_back({{QStringLiteral("ISLEMYAPILAN"), Compare::Equal, dialog.svalue}, {}, false});
    openList(request);
}

void Tstok_hareketleri::runWizard(bool simple)
{
    // ANASQL is set on every run, so the shown text names the company active now.
    const QString anaSql = QStringLiteral("SELECT * FROM ") + companyTable();
    MovementListRequest request;
    request.kind = MovementListRequest::Kind::Filter;
    if (simple) {
        stok_hareket_sorgula2->ANASQL = anaSql;
        modal::exec(stok_hareket_sorgula2);
        // A cancelled or refused dialog leaves fdrm false, and the current list stays.
        if (!stok_hareket_sorgula2->fdrm)
            return;
        request.filter = stok_hareket_sorgula2->filter();
        request.orderColumn = stok_hareket_sorgula2->orderColumn();
    } else {
        stok_hareket_sorgula->ANASQL = anaSql;
        modal::exec(stok_hareket_sorgula);
        if (!stok_hareket_sorgula->fdrm)
            return;
        request.filter = stok_hareket_sorgula->filter();
        request.orderColumn = stok_hareket_sorgula->orderColumn();
    }
    // The tag names which dialog built the failing query.
    openList(request, simple ? QStringLiteral("StokHareketFiltrele2") : QStringLiteral("StokHareketFiltrele"));
}

void Tstok_hareketleri::newQueryWizard()
{
    // prepareNewQuery empties the dialog's lines. correctQueryWizard skips this, so the user
    // reopens the lines of the last run.
    stok_hareket_sorgula->prepareNewQuery(QStringLiteral("SELECT * FROM ") + companyTable(), companyTable(),
                                          MovementQueryFields());
    SorguSihirbaziDuzelt1->setVisible(true);
    runWizard(false);
}

void Tstok_hareketleri::correctQueryWizard()
{
    runWizard(false);
}

void Tstok_hareketleri::simpleQueryWizard()
{
    runWizard(true);
}

void Tstok_hareketleri::sortByColumn(int column)
{
    const QString name = m_list->columnName(column);
    // Clicks on a closed list or on a column IsSortableMovementColumn refuses are ignored.
    if (!m_list->isOpen() || !IsSortableMovementColumn(name))
        return;
    if (m_list->request().kind == MovementListRequest::Kind::Last) {
        // The same N rows, in the new order.
        m_list->sortRows(name);
        goToRow(0);
        return;
    }
    // Any other list is read again with the same conditions and the clicked column as its sort.
    MovementListRequest request = m_list->request();
    request.orderColumn = name;
    openList(request);
}

void Tstok_hareketleri::showTotalCount()
{
    // Counts every row of stokhareketi; the button goes back to ">>", meaning a click will show
    // the entry and exit counts.
    lblHareketSayisi->setText(QStringLiteral("Hareket Sayısı :") +
                              QString::number(RCRD_CNT(QStringLiteral("stokhareketi"), QString(), true)));
    btnSayilar->setText(QStringLiteral(">>"));
}

void Tstok_hareketleri::showCountAfterPaint()
{
    // Counting every movement waits until the grid has painted the first
    // rows; the label is blank until then, never the last showing's count.
    lblHareketSayisi->clear();
    btnSayilar->setText(QStringLiteral(">>"));
    // lblHareketSayisi is passed along with the viewport to runAfterPaint.
    runAfterPaint(DBGrid1->viewport(), lblHareketSayisi, [this] {
        // The toggle may have filled the label first.
        if (lblHareketSayisi->text().isEmpty())
            showTotalCount();
    });
}

void Tstok_hareketleri::toggleCounts()
{
    // The button text holds the state: "<<" means the label shows entries and exits, so a click
    // goes back to the total.
    if (btnSayilar->text() == QLatin1String("<<")) {
        showTotalCount();
        return;
    }
    // Rows marked NORMAL_DEGIL are not counted.
    MovementCounts counts;
    try {
        BusyCursor busy;
        counts = CountEntriesAndExits(ProgramGlobals::ActiveCompanyCode);
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("RCRD_CNT"), e.message(), e.statement());
        // On failure, the label and button keep what they showed.
        return;
    }
    lblHareketSayisi->setText(QStringLiteral("Giriş :") + QString::number(counts.entries) + QStringLiteral(" - ") +
                              QStringLiteral("Çıkış :") + QString::number(counts.exits));
    btnSayilar->setText(QStringLiteral("<<"));
}

void Tstok_hareketleri::printReport(int index)
{
    const auto &reports = MovementReports();
    // An index outside the report list does nothing.
    if (index < 0 || index >= static_cast<int>(reports.size()))
        return;
    if (!m_list->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nListelenebilecek kayıt yok !"), msg::Icon::Warning,
                 msg::Ok, msg::Ok, this);
        return;
    }
    const MovementReport &def = reports[static_cast<size_t>(index)];
    BandReport report;
    report.title = kMovementReportTitle;
    report.orientation = def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (const MovementReportColumn &c : def.columns)
        report.columns.push_back({c.title, c.width, c.number ? Qt::AlignRight : Qt::AlignLeft});
    // Row lines follow genel_ayarlar's ZA5 check when that window exists, and are off otherwise.
    report.rowLines = genel_ayarlar && genel_ayarlar->ZA5->isChecked();

    MovementListReader reader(*m_list);
    MovementReportSums sums;
    QString failure, failedStatement;
    // Reads a column of the reader's current row; the sums and the cells share it.
    const MovementValue value = [&reader](const QString &column) { return reader.value(column); };
    // The report can rewind and walk the rows again, so the sums reset with the reader and totals
    // are not added twice.
    report.rewind = [&] {
        reader.rewind();
        sums.reset();
    };
    report.next = [&](QStringList &cells) {
        // After the first database error, the walk stops for good; the error is kept and reported
        // once the preview has closed.
        if (!failure.isEmpty())
            return false;
        try {
            if (!reader.next())
                return false;
        } catch (const DbError &e) {
            failure = e.message();
            failedStatement = e.statement();
            return false;
        }
        sums.add(value);
        for (const MovementReportColumn &c : def.columns)
            cells << MovementReportCell(c, value);
        return true;
    };
    report.summary = [&] { return sums.summary(def, ProgramGlobals::GDisplayFormat); };
    {
        BusyCursor busy;
        try {
            // The rows are counted first; a failure here stops before any preview opens.
            report.recordCount = m_list->countRows();
        } catch (const DbError &e) {
            ReportSqlFailure(QStringLiteral("HAREKET_SORGU"), e.message(), e.statement());
            return;
        }
    }
    {
        // The grid is hidden only during the preview and comes back even if the preview throws.
        HiddenWhile hidden(DBGrid1);
        previewBandReport(report, this);
    }
    if (!failure.isEmpty())
        ReportSqlFailure(QStringLiteral("HAREKET_SORGU"), failure, failedStatement);
}

void Tstok_hareketleri::exportList(bool withClasses)
{
    if (!m_list->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nListelenebilecek kayıt yok !"), msg::Icon::Warning,
                 msg::Ok, msg::Ok, this);
        return;
    }
    // With no data module, export does nothing and shows no message.
    if (!DATA_TABLOLAR)
        return;
    SqlDataSet *ds = withClasses ? DATA_TABLOLAR->HarketEx : DATA_TABLOLAR->HAREKET_SORGU;
    const QString company = ProgramGlobals::ActiveCompanyCode;
    QStringList head;
    // With classes, the first three SQL lines of the designed data set are kept, with the company
    // placeholder filled in; otherwise the head is a plain SELECT from the company table.
    if (withClasses) {
        // The join as designed; the list's condition takes its WHERE line.
        for (const QString &line : ds->SQL.mid(0, 3))
            head << ReplaceCompanyPlaceholder(line, company);
    } else {
        head << QStringLiteral("SELECT * FROM ") + companyTable();
    }
    const MovementDataSetQuery query =
        MovementListQuery(m_list->request(), company, sqlrun::connection().dialect(), head);
    ds->close();
    ds->SQL = query.lines;
    for (auto it = query.params.cbegin(); it != query.params.cend(); ++it)
        ds->setParam(it.key(), it.value());
    // The data set is closed on every way out, after the export too.
    const auto closeAfter = qScopeGuard([ds] { ds->close(); });
    try {
        BusyCursor busy;
        ds->open();
    } catch (const DbError &e) {
        ReportSqlFailure(ds->objectName(), e.message(), e.statement());
        return;
    }
    ExportDataSet(*ds, kMovementReportTitle, QStringLiteral("stokhareketi"), this);
}

// Returns whether the current row changed. An empty list returns false without touching the grid.
// The row is clamped and the current column kept, or column 0 when none is set. For example, with
// 5 rows on row 4, goToRow(5) clamps to 4 and returns false; with no current row (-1), goToRow(0)
// returns true.
bool Tstok_hareketleri::goToRow(int row)
{
    if (m_list->rowCount() == 0)
        return false;
    const int before = DBGrid1->currentIndex().row();
    row = std::clamp(row, 0, m_list->rowCount() - 1);
    const QModelIndex i = m_list->index(row, std::max(DBGrid1->currentIndex().column(), 0));
    DBGrid1->setCurrentIndex(i);
    DBGrid1->scrollTo(i);
    return row != before;
}

// The card follows only when it is visible and HModif_() is true, the same condition under which
// showMovement switches it to another record.
void Tstok_hareketleri::followInCard(bool moved)
{
    // A button that found no row to go to ("›" on the last) leaves the
    // card as it is, without telling that it already shows that row.
    if (moved && m_list->rowCount() > 0 && yeni_stok_hareketi && yeni_stok_hareketi->isVisible() &&
        yeni_stok_hareketi->HModif_())
        showMovement();
}

bool Tstok_hareketleri::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the grid opens the row instead of moving the selection down.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showMovement();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tstok_hareketleri::showMovement()
{
    if (m_list->rowCount() == 0) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKAYIT YOK..."), msg::Ok, msg::Ok, this);
        return;
    }
    // The pages come back on every path.
    ToolBar1->setEnabled(false);
    DBGrid1->setEnabled(false);
    if (islem_yapiliyordurlan2)
        islem_yapiliyordurlan2->showNow(QStringLiteral("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN..."));
    const auto restore = qScopeGuard([this] {
        if (islem_yapiliyordurlan2)
            islem_yapiliyordurlan2->hide();
        ToolBar1->setEnabled(true);
        DBGrid1->setEnabled(true);
    });
    Tyeni_stok_hareketi *card = MovementCard();
    // A visible card with HModif_() false is not switched; the user is warned and the card is
    // brought back instead.
    if (card->isVisible() && !card->HModif_()) {
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nStok Hareket kaydına geçişi yapılamadı.\r\n\r\nStok Hareket formu açık ve stok "
                                   "hareket kaydında değişilikler yapılmış.\r\n\r\nGeçiş öncesinde stok hareket "
                                   "bilgilerini kaydetmeniz gerekiyor."),
                    msg::Ok, msg::Ok, this);
        showing::bringBackIfMinimised(card);
        return;
    }
    // With no current row, row 0 is used.
    const std::optional<qint32> id = m_list->movementId(std::max(DBGrid1->currentIndex().row(), 0));
    if (!id) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nGeçersiz Kayıt Numarası."), msg::Ok, msg::Ok, this);
        return;
    }
    if (!OneMovementWithId(ProgramGlobals::ActiveCompanyCode, *id, this))
        return;
    // A hidden card is opened in edit mode on this id; a visible card on another id moves to it;
    // the same id only warns.
    if (!card->isVisible()) {
        card->RECSTATUS = EDIT__;
        card->HCRD.GIZLI_NO = *id;
        card->show();
    } else if (card->HCRD.GIZLI_NO != *id) {
        card->GooHRecord__(*id);
    } else {
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nGeçiş yapmaya çalıştığınız Stok hareketi şuan zaten aktif."), msg::Ok,
                    msg::Ok, this);
    }
    // The movement the user asked for is shown to them, also in a card they minimised.
    showing::bringBackIfMinimised(card);
}

void Tstok_hareketleri::goFirst()
{
    followInCard(goToRow(0));
}

void Tstok_hareketleri::goPrevious()
{
    // On row 0, -1 clamps back to 0, so nothing moves and the card is left alone.
    followInCard(goToRow(DBGrid1->currentIndex().row() - 1));
}

void Tstok_hareketleri::goNext()
{
    const int row = DBGrid1->currentIndex().row() + 1;
    // Stepping past the rows already loaded fetches the next batch first, so "›" keeps going
    // through a list read in parts.
    if (row >= m_list->rowCount() && m_list->canFetchMore({}))
        m_list->fetchMore({});
    followInCard(goToRow(row));
}

void Tstok_hareketleri::goLast()
{
    {
        BusyCursor busy;
        try {
            // Every row is fetched before the move; a failure is reported and the selection stays
            // where it was.
            m_list->fetchToEnd();
        } catch (const DbError &e) {
            ReportSqlFailure(QStringLiteral("HAREKET_SORGU"), e.message(), e.statement());
            return;
        }
    }
    followInCard(goToRow(m_list->rowCount() - 1));
}

Tstok_hareketleri *stok_hareketleri()
{
    // One window without a parent; the QPointer clears when it is deleted, and the next call makes
    // a new one.
    static QPointer<Tstok_hareketleri> instance;
    if (!instance)
        instance = new Tstok_hareketleri;
    return instance;
}
