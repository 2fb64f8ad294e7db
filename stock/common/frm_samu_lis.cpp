/*
 * A two-tab picker: one tab lists counterparties from SQL_SAMUKO, the other the companies of lKblg
 * the user may enter. Each tab's grid shows its dataset through a PrefixFilter that follows the
 * tab's search box. Each opening restores the last tab from the settings, reloads the allowed
 * companies and opens both datasets. pick writes the choice to svalue and sets drm. done runs on
 * every close: it saves the tab, closes the datasets and clears the search boxes. tb1 forbids
 * picking from the counterparty tab.
 */
#include "stock/common/frm_samu_lis.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/login_checks.h"
#include "db/program_globals.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"
#include "platform/window_opening.h"
#include "shell/settings.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/turkish_order.h"
#include "shell/widgets/window_drag.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

namespace {

// The settings section and key under which the last shown tab is kept.
const QString kSection = QStringLiteral("AYARLAR");
const QString kPage = QStringLiteral("hareket2saticisec");

// Rows whose column begins with the typed text, letter case folded by the
// Turkish table; optionally only rows whose key column is in a list.
class PrefixFilter : public TurkishOrder
{
public:
    using TurkishOrder::TurkishOrder;

    void setPrefix(const QString &typed)
    {
        // The typed text is folded once here, while each row's text is folded on every test.
        m_prefix = TurkishSearchFold(typed);
        invalidateFilter();
    }
    // Does not refilter, so it must be called before rows are filtered; the constructor does so
    // before setting the source models.
    void setColumns(int textColumn, int keyColumn = -1)
    {
        m_text = textColumn;
        m_key = keyColumn;
    }
    void setAllowedKeys(const QStringList &keys)
    {
        m_allowed = keys;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QAbstractItemModel *m = sourceModel();
        // With a key column set, an empty allowed list lets no row through, so the companies tab
        // is empty when the user may enter none.
        if (m_key >= 0 && !m_allowed.contains(m->index(row, m_key, parent).data(Qt::EditRole).toString()))
            return false;
        // Movements without a counterparty give nothing to pick.
        const QString text = m->index(row, m_text, parent).data(Qt::EditRole).toString();
        // A text that is only spaces counts as empty too.
        if (text.trimmed().isEmpty())
            return false;
        return m_prefix.isEmpty() || TurkishSearchFold(text).startsWith(m_prefix);
    }

private:
    QString m_prefix;
    QStringList m_allowed;
    int m_text = 0, m_key = -1;
};

SqlDataSet *counterparties()
{
    // Null when DATA_TABLOLAR does not exist; every caller skips a null dataset.
    return DATA_TABLOLAR ? DATA_TABLOLAR->SQL_SAMUKO : nullptr;
}

SqlDataSet *companies()
{
    return DATA_TABLOLAR ? DATA_TABLOLAR->lKblg : nullptr;
}

QTableView *grid(QWidget *parent, const char *name, QSortFilterProxyModel *model)
{
    auto *g = ui::make<QTableView>(parent, name);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // Row height follows the font: its line height plus six pixels.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    return g;
}

} // namespace

TSAMU_LIS::TSAMU_LIS(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "SAMU_LIS", QStringLiteral("Seçim yapınız [F1: Geçiş]"), {380, 420});
    m_counterparties = new PrefixFilter(this);
    m_companies = new PrefixFilter(this);
    static_cast<PrefixFilter *>(m_counterparties)->setColumns(0);
    // Company rows: column 0 is KOD, column 1 is AD.
    static_cast<PrefixFilter *>(m_companies)->setColumns(1, 0); // filters on AD, keyed by KOD
    if (SqlDataSet *ds = counterparties())
        m_counterparties->setSourceModel(ds->model());
    // Counterparties in the Turkish alphabet's order; companies as the
    // company table lists them.
    m_counterparties->sort(0);
    if (SqlDataSet *ds = companies())
        m_companies->setSourceModel(ds->model());

    hareket2saticisec = ui::place<QTabWidget>(this, "hareket2saticisec", {6, 6, 368, 370});
    const QString hint = QStringLiteral("bulunmasını istediğiniz bilgiyi giriniz");
    // The pages are made without a parent; addTab makes the tab widget their parent.
    auto *page0 = ui::make<QWidget>(nullptr, "TabSheet1");
    auto *page1 = ui::make<QWidget>(nullptr, "TabSheet2");
    hareket2saticisec->addTab(page0, QStringLiteral("Kayıtlı Ürün Satıcı/Ürün Alıcı Bilgisi"));
    hareket2saticisec->addTab(page1, QStringLiteral("Şirket Seç"));

    Edit1 = ui::place<QLineEdit>(page0, "Edit1", {4, 4, 354, 24});
    DBGrid1 = grid(page0, "DBGrid1", m_counterparties);
    DBGrid1->setGeometry(4, 32, 354, 302);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setAlternatingRowColors(true);

    Edit2 = ui::place<QLineEdit>(page1, "Edit2", {4, 4, 354, 24});
    DBGrid2 = grid(page1, "DBGrid2", m_companies);
    DBGrid2->setGeometry(4, 32, 354, 302);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    for (QLineEdit *e : {Edit1, Edit2}) {
        e->setToolTip(hint);
        e->setPlaceholderText(hint);
        // The filter lets Esc, Return, Enter and the arrow keys typed in a search box act on the
        // list.
        e->installEventFilter(this);
    }

    btnSec = ui::place<QPushButton>(this, "btnSec", {170, 384, 100, 28}, QStringLiteral("Seç [F11]"));
    btnVazgec = ui::place<QPushButton>(this, "btnVazgec", {274, 384, 100, 28}, QStringLiteral("Vazgeç [F12]"));
    for (QPushButton *b : {btnSec, btnVazgec})
        b->setAutoDefault(false);

    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString &t) { static_cast<PrefixFilter *>(m_counterparties)->setPrefix(t); });
    connect(Edit2, &QLineEdit::textChanged, this,
            [this](const QString &t) { static_cast<PrefixFilter *>(m_companies)->setPrefix(t); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &TSAMU_LIS::pick);
    connect(DBGrid2, &QTableView::doubleClicked, this, &TSAMU_LIS::pick);
    connect(btnSec, &QPushButton::clicked, this, &TSAMU_LIS::pick);
    connect(btnVazgec, &QPushButton::clicked, this, &TSAMU_LIS::reject);
    EnableWindowDrag(this, {this});
}

TSAMU_LIS::~TSAMU_LIS() = default;

QLineEdit *TSAMU_LIS::searchOf(int page) const
{
    return page == 0 ? Edit1 : Edit2;
}

QTableView *TSAMU_LIS::gridOf(int page) const
{
    return page == 0 ? DBGrid1 : DBGrid2;
}

QSortFilterProxyModel *TSAMU_LIS::filterOf(int page) const
{
    return page == 0 ? m_counterparties : m_companies;
}

int TSAMU_LIS::visibleRows(int page) const
{
    return filterOf(page)->rowCount();
}

void TSAMU_LIS::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // Any stored value other than 1, including a missing one, opens the counterparty tab.
    const int page = Ayarlar().readInteger(kSection, kPage, 0);
    hareket2saticisec->setCurrentIndex(page == 1 ? 1 : 0);
    bool accessOk = false;
    const QStringList allowed = CompaniesUserMayEnter(ProgramGlobals::CurrentUserID, &accessOk);
    // A failed read is reported, and the list it returned is still applied as the allowed keys.
    if (!accessOk)
        ReportSqlFailure(QStringLiteral("CompaniesUserMayEnter"),
                         QStringLiteral("Kullanıcının girebildiği şirketler okunamadı."), QStringLiteral("users2kblg"));
    static_cast<PrefixFilter *>(m_companies)->setAllowedKeys(allowed);
    // Both datasets are reopened at every opening; a failing open is reported and the dialog still
    // shows.
    for (SqlDataSet *ds : {counterparties(), companies()}) {
        if (!ds)
            continue;
        try {
            ds->open();
        } catch (const DbError &e) {
            ReportSqlFailure(ds->objectName(), e.message(), e.statement());
        }
    }
    DBGrid2->setColumnWidth(0, 90);
    for (int page : {0, 1})
        if (visibleRows(page) > 0)
            gridOf(page)->setCurrentIndex(filterOf(page)->index(0, page == 0 ? 0 : 1));
    // Cleared at each opening, so it is true only after a pick during this showing.
    drm = false;
    QDialog::showEvent(event);
    // Focus is set after the base showEvent so it lands in the search box of the tab shown.
    searchOf(hareket2saticisec->currentIndex())->setFocus();
}

void TSAMU_LIS::pick()
{
    const int page = hareket2saticisec->currentIndex();
    QTableView *g = gridOf(page);
    if (visibleRows(page) == 0)
        return;
    // Without a valid current row, the first visible row is taken.
    const int row = g->currentIndex().isValid() ? g->currentIndex().row() : 0;
    QSortFilterProxyModel *m = filterOf(page);
    if (page == 0) {
        // While tb1 is set, a pick on the counterparty tab only warns, and the dialog stays open.
        if (tb1) {
            msg::box(QStringLiteral("Dikkat"),
                     QStringLiteral("\r\n\"Kayıtlı Ürün Satıcı/Ürün Alıcı Bilgisi\" bölümünden seçim yapma yetkiniz yok !"),
                     msg::Icon::Warning, msg::Ok, msg::Ok, this);
            return;
        }
        svalue = m->index(row, 0).data(Qt::EditRole).toString();
    } else {
        // A company is returned as AD#KOD, so name X with code 01 gives "X#01".
        svalue = m->index(row, 1).data(Qt::EditRole).toString() + u'#' + m->index(row, 0).data(Qt::EditRole).toString();
    }
    drm = true;
    accept();
}

void TSAMU_LIS::moveRow(int page, int delta)
{
    QTableView *g = gridOf(page);
    const int rows = visibleRows(page);
    if (rows == 0)
        return;
    const int row = g->currentIndex().isValid() ? g->currentIndex().row() : 0;
    // Clamped to the visible rows: Up on the first row and Down on the last row stay put.
    g->setCurrentIndex(filterOf(page)->index(std::clamp(row + delta, 0, rows - 1), page == 0 ? 0 : 1));
}

bool TSAMU_LIS::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Edit2)) {
        auto *e = static_cast<QLineEdit *>(watched);
        const int page = watched == Edit1 ? 0 : 1;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        // Esc in a search box only clears its text and does not close the dialog.
        case Qt::Key_Escape: e->clear(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: pick(); return true;
        case Qt::Key_Up: moveRow(page, -1); return true;
        case Qt::Key_Down: moveRow(page, 1); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSAMU_LIS::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F1: {
        // F1 toggles between tab 0 and tab 1.
        const int other = 1 - hareket2saticisec->currentIndex();
        hareket2saticisec->setCurrentIndex(other);
        searchOf(other)->setFocus();
        return;
    }
    case Qt::Key_F11: pick(); return;
    case Qt::Key_F12: reject(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TSAMU_LIS::done(int result)
{
    // done runs for accept and reject alike. svalue is left untouched, so the caller can read it
    // after the dialog closes.
    Ayarlar().writeInteger(kSection, kPage, hareket2saticisec->currentIndex());
    for (SqlDataSet *ds : {counterparties(), companies()})
        if (ds)
            ds->close();
    for (QLineEdit *e : {Edit1, Edit2})
        e->clear();
    QDialog::done(result);
}
