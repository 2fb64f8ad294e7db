/*
 * A fixed-size dialog with one stacked page for each definition list; each page has a grid and
 * Yeni, Sil and Çıkış buttons. The grid shows its dataset through a TurkishOrder proxy, so grid
 * rows and dataset rows are translated by gridRow and listRow. The dataset's current row follows
 * the grid's selection. On the first show, only the current page's dataset is opened; another page
 * is opened when a name is added to it. Every dataset is closed again in done and in the
 * destructor. When DATA_TABLOLAR is absent, each page gets an empty grid and its buttons stay
 * disabled.
 */
#include "stock/lists/frm_birimler_formu.h"

#include "common/frm_input_form.h"
#include "db/db_connection.h"
#include "db/data_tablolar.h"
#include "db/failure_hook.h"
#include "db/sql_dataset.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/turkish_order.h"
#include "shell/widgets/window_drag.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>

Tbirimler_formu::Tbirimler_formu(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "birimler_formu", QStringLiteral("Tanımlar"), QSize(330, 330));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SAFALAR = ui::place<QStackedWidget>(this, "SAFALAR", QRect(0, 0, 330, 330));
    // Pages are built in list order, so each page's stack index equals its enum value.
    for (const DefinitionList &list : DefinitionLists()) {
        SqlDataSet *ds = nullptr;
        if (DATA_TABLOLAR) {
            switch (list.page) {
            case DefinitionPage::Birim: ds = DATA_TABLOLAR->TBIRIMLER; break;
            case DefinitionPage::Sinif: ds = DATA_TABLOLAR->TSINIFLAR; break;
            case DefinitionPage::Grup: ds = DATA_TABLOLAR->TGRUP; break;
            }
        }
        buildPage(list, ds);
    }
}

// Closes the datasets again in case the dialog ends without done; they are only closed, not
// deleted here.
Tbirimler_formu::~Tbirimler_formu()
{
    for (Page &p : m_pages)
        if (p.list)
            p.list->close();
}

void Tbirimler_formu::buildPage(const DefinitionList &list, SqlDataSet *dataSet)
{
    // m_pages is indexed by the enum value, the same way DefinitionListOf is.
    Page &p = m_pages[static_cast<size_t>(list.page)];
    // The page name gives each widget a distinct object name, such as "grdBIRIM" or "btnSilGRUP".
    const QByteArray suffix = list.pageName.toLatin1();
    p.page = new QWidget;
    p.page->setObjectName(list.pageName);
    SAFALAR->addWidget(p.page);
    p.list = dataSet;
    if (dataSet) {
        dataSet->SortColumn = list.column;
        p.grid = ui::datasetGrid(p.page, ("grd" + suffix).constData(), dataSet);
        // The proxy reorders rows, so a grid row number is not a dataset row number and must be
        // mapped.
        p.order = new TurkishOrder(p.grid);
        p.order->setSourceModel(dataSet->model());
        p.grid->setModel(p.order);
        p.grid->horizontalHeader()->setStretchLastSection(true);
        connect(p.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, dataSet,
                [this, &p, dataSet](const QModelIndex &current) { dataSet->setCurrentRow(listRow(p, current.row())); });
    } else {
        p.grid = ui::make<QTableView>(p.page, ("grd" + suffix).constData());
    }
    p.grid->setGeometry(8, 8, 220, 314);

    p.yeni = ui::place<QPushButton>(p.page, ("btnYeni" + suffix).constData(), QRect(236, 8, 86, 28), QStringLiteral("Yeni"));
    p.yeni->setToolTip(QStringLiteral("Kısayol : F2"));
    p.sil = ui::place<QPushButton>(p.page, ("btnSil" + suffix).constData(), QRect(236, 42, 86, 28), QStringLiteral("Sil"));
    p.cikis = ui::place<QPushButton>(p.page, ("btnCikis" + suffix).constData(), QRect(236, 294, 86, 28),
                                     QStringLiteral("Çıkış"));
    // With autoDefault off, Enter in the dialog does not press Yeni, Sil or Çıkış.
    for (QPushButton *b : {p.yeni, p.sil, p.cikis})
        b->setAutoDefault(false);
    const DefinitionPage page = list.page;
    connect(p.yeni, &QPushButton::clicked, this, [this, page] { addName(page); });
    connect(p.sil, &QPushButton::clicked, this, [this, page] { deleteName(page); });
    connect(p.cikis, &QPushButton::clicked, this, &QDialog::close);
    EnableWindowDrag(this, {p.page});
}

bool Tbirimler_formu::showPage(const QString &pageName)
{
    const DefinitionList *list = DefinitionListNamed(pageName);
    // An unknown name leaves the current page showing.
    if (!list)
        return false;
    SAFALAR->setCurrentWidget(page(list->page).page);
    return true;
}

DefinitionPage Tbirimler_formu::currentPage() const
{
    // Relies on each page's object name being its list's pageName, which buildPage sets.
    return DefinitionListNamed(SAFALAR->currentWidget()->objectName())->page;
}

void Tbirimler_formu::openList(DefinitionPage which)
{
    SqlDataSet *ds = page(which).list;
    if (!ds)
        return;
    try {
        ds->open();
    } catch (const DbError &e) {
        ReportSqlFailure(ds->objectName(), e.message(), e.statement());
        return;
    }
    const Page &p = page(which);
    // Sorts the proxy on the list's one column.
    p.order->sort(ds->columns().indexOf(DefinitionListOf(which).column));
    // The row Sil acts on is the one the grid shows selected.
    if (ds->currentRow() >= 0)
        p.grid->selectRow(gridRow(p, ds->currentRow()));
}

int Tbirimler_formu::gridRow(const Page &p, int listRow) const
{
    // Dataset row to grid row; for example, dataset row 0 holding "KG" may show at grid row 2
    // after sorting.
    return p.order->mapFromSource(p.order->sourceModel()->index(listRow, 0)).row();
}

int Tbirimler_formu::listRow(const Page &p, int gridRow) const
{
    // Grid row to dataset row; "no grid row" (negative) stays -1.
    return gridRow < 0 ? -1 : p.order->mapToSource(p.order->index(gridRow, 0)).row();
}

void Tbirimler_formu::showEvent(QShowEvent *event)
{
    // The setup below runs only when the window opens, not on every later show.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    const TFormRights &rights = FormRightsTable[RightsForm::tanimlar];
    for (Page &p : m_pages) {
        // A button is enabled only when the user has the right and the page has a dataset; addName
        // and deleteName check this enabled state, so F2 obeys the same rights.
        p.yeni->setEnabled(rights.Insx && p.list);
        p.sil->setEnabled(rights.Delx && p.list);
    }
    openList(currentPage());
    QDialog::showEvent(event);
}

void Tbirimler_formu::keyPressEvent(QKeyEvent *event)
{
    // F2 adds to the page showing; F12 closes, and every other key goes to QDialog.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
        addName(currentPage());
        return;
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F12) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tbirimler_formu::done(int result)
{
    // Closes every dataset however the dialog ends: accept, reject or close.
    for (Page &p : m_pages)
        if (p.list)
            p.list->close();
    QDialog::done(result);
}

void Tbirimler_formu::selectName(DefinitionPage which, const QString &name)
{
    const Page &p = page(which);
    // Uses the first row whose stored value equals the name exactly; if there is none, nothing is
    // selected, but the grid still gets the focus.
    for (int row = 0; row < p.list->rowCount(); ++row) {
        if (p.list->value(row, DefinitionListOf(which).column).toString() == name) {
            p.list->setCurrentRow(row);
            p.grid->selectRow(gridRow(p, row));
            break;
        }
    }
    p.grid->setFocus();
}

void Tbirimler_formu::addName(DefinitionPage which)
{
    const Page &p = page(which);
    if (!p.yeni->isEnabled() || !p.list)
        return;
    const DefinitionList &list = DefinitionListOf(which);
    Tinput_form ask(this);
    ask.setWindowTitle(list.inputCaption);
    ask.lbl_info->setText(list.prompt);
    ask.txt_msg->clear();
    InputAccepted = false;
    if (!ask.ask())
        return;
    QString name;
    // A name longer than the column is refused here instead of being stored cut.
    if (!DefinitionNameFits(list, ask.txt_msg->text())) {
        msg::box(QStringLiteral("Dikkat"), list.tooLongMessage, msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    // `name` receives the trimmed and cut name that is counted and then stored.
    switch (CheckNewDefinitionName(list, ask.txt_msg->text(), &name)) {
    case NameCheck::Empty:
    case NameCheck::CheckFailed: // reported by the count
        return;
    case NameCheck::Exists:
        msg::box(QStringLiteral("Dikkat"), list.existsMessage, msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    case NameCheck::New:
        break;
    }
    // F2 can reach a page whose list was never opened, so it is opened before the append.
    if (!p.list->isOpen())
        openList(which);
    const int row = p.list->append();
    try {
        // A failed append or setValue goes through the same path as a failed post, so the pending
        // row is cancelled and the failure is reported once.
        if (row < 0 || !p.list->setValue(row, list.column, name))
            throw DbError(QStringLiteral("Yeni satır eklenemedi."), list.table);
        p.list->post();
    } catch (const DbError &e) {
        p.list->cancel();
        ReportSqlFailure(QStringLiteral("Yeni"), e.message(), e.statement());
        return;
    }
    // The post may reorder the rows, so the new row is found again by its name.
    selectName(which, name);
}

void Tbirimler_formu::deleteName(DefinitionPage which)
{
    const Page &p = page(which);
    if (!p.sil->isEnabled() || !p.list || p.list->rowCount() == 0)
        return;
    const int row =
        p.grid->currentIndex().isValid() ? listRow(p, p.grid->currentIndex().row()) : p.list->currentRow();
    if (row < 0)
        return;
    if (msg::dialog(msg::Kind::Warning, DefinitionListOf(which).deleteQuestion, msg::Yes | msg::No, msg::No, this) ==
        msg::No)
        return;
    try {
        p.list->deleteRow(row);
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("Sil"), e.message(), e.statement());
    }
    // After the delete, or after a failed one, the grid is reselected to whatever row the dataset
    // now calls current.
    if (p.list->currentRow() >= 0)
        p.grid->selectRow(gridRow(p, p.list->currentRow()));
}
