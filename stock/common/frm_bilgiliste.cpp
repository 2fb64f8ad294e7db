/*
 * A pick list of the distinct values of one movement column, run over the shared query
 * SQL_SUZGECX. PickMovementFieldValue checks the column against the movement table's definition,
 * fills and opens the query for the active company, shows the dialog modally and reads the chosen
 * value back. Inside the dialog the query's model passes through TurkishOrder for sorting and
 * ValueView for date display before the grid shows it. BilgiListeOK carries the outcome: it is
 * reset at each opening, set true only by confirm, and read by the caller once the dialog has
 * closed.
 */
#include "stock/common/frm_bilgiliste.h"

#include "db/datalar.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dialect.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/pick_list.h"
#include "shell/widgets/turkish_order.h"
#include "shell/widgets/window_drag.h"

#include "db/db_connection.h"

#include <QDate>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

bool BilgiListeOK = false;

namespace {

// Dates of the column show as the program shows dates, whatever type the
// database gives them.
class ValueView : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Set by setDateValues before the dialog shows; while false, values display as the source
    // gives them.
    bool dates = false;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && dates) {
            // Reads EditRole so the date is taken from the stored value and not from a display
            // string; a null value falls through to the source's own display.
            const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
            if (!v.isNull())
                return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

Tfrm_bilgiliste::Tfrm_bilgiliste(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "frm_bilgiliste", QStringLiteral("Alan Bilgi Listesi [Bütün Kayıtlar]"),
                         QSize(420, 400));
    // Replaces the flags that setupFixedDialog gave: a fixed-size dialog with only a title and a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Edit1 = ui::place<QLineEdit>(this, "Edit1", QRect(8, 8, 404, 24));
    m_order = new TurkishOrder(this);
    m_order->setSourceModel(DATALAR->SQL_SUZGECX->model());
    m_view = new ValueView(this);
    m_view->setSourceModel(m_order);
    DBGrid1 = ui::place<QTableView>(this, "DBGrid1", QRect(8, 38, 404, 318));
    DBGrid1->setModel(m_view);
    ui::setupPickGrid(DBGrid1);
    ui::forwardArrowKeys(Edit1, DBGrid1);

    Button1 = ui::place<QPushButton>(this, "Button1", QRect(252, 366, 78, 26), QStringLiteral("Tamam"));
    Button2 = ui::place<QPushButton>(this, "Button2", QRect(334, 366, 78, 26), QStringLiteral("Vazgeç"));
    // With no auto-default button, Return and Enter reach keyPressEvent, which confirms the
    // current row, instead of pressing whichever button has focus.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    connect(Edit1, &QLineEdit::textChanged, this, &Tfrm_bilgiliste::locate);
    connect(Button1, &QPushButton::clicked, this, &Tfrm_bilgiliste::confirm);
    connect(Button2, &QPushButton::clicked, this, [this] {
        BilgiListeOK = false;
        reject();
    });
    // A double-click first makes the clicked row current, so confirm picks that row.
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tfrm_bilgiliste::confirm);
    EnableWindowDrag(this, {this});
}

void Tfrm_bilgiliste::showEvent(QShowEvent *event)
{
    // Show events that are not an opening pass straight through, so the reset below runs once per
    // opening.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    BilgiListeOK = false;
    // Signals are blocked so that clearing the box does not run locate.
    Edit1->blockSignals(true);
    Edit1->clear();
    Edit1->blockSignals(false);
    // Starting on the first row lets Tamam pick the first value without any move; with no rows
    // currentValue stays invalid.
    if (m_view->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_view->index(0, 0));
    Edit1->setFocus();
    QDialog::showEvent(event);
}

void Tfrm_bilgiliste::setDateValues(bool dates)
{
    // m_view is always created as a ValueView in the constructor, and this cast relies on that.
    static_cast<ValueView *>(m_view)->dates = dates;
}

void Tfrm_bilgiliste::setTextValues(bool texts)
{
    // Numbers and dates keep the database's order.
    m_order->sort(texts ? 0 : -1);
}

QVariant Tfrm_bilgiliste::currentValue() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return {};
    // Column 0 holds the value whichever cell is current; EditRole gives the stored value, not the
    // dd.MM.yyyy text.
    return current.siblingAtColumn(0).data(Qt::EditRole);
}

void Tfrm_bilgiliste::confirm()
{
    // The flag is set before accept so that the caller sees it as soon as exec returns.
    BilgiListeOK = true;
    accept();
}

void Tfrm_bilgiliste::locate(const QString &text)
{
    // The first value that begins with the text, letter case as typed; the
    // current row stays when none does.
    if (text.isEmpty())
        return;
    // Scans the rows in the order shown and compares display text, so a date column matches typed
    // day-first text; the match is case-sensitive, so "ab" does not find "Abc".
    for (int row = 0; row < m_view->rowCount(); ++row) {
        const QModelIndex i = m_view->index(row, 0);
        if (i.data(Qt::DisplayRole).toString().startsWith(text)) {
            DBGrid1->setCurrentIndex(i);
            DBGrid1->scrollTo(i);
            return;
        }
    }
}


void Tfrm_bilgiliste::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: confirm(); return;
    case Qt::Key_Escape:
        BilgiListeOK = false;
        reject();
        return;
    // F12 also rejects; the flag keeps the false it was given when the dialog opened.
    case Qt::Key_F12: reject(); return;
    default: QDialog::keyPressEvent(event);
    }
}


QString DistinctValuesStatement(const QString &column, const QString &companyCode)
{
    // The column and the company code go into the statement as they are, and the table name is
    // built from the code (code 01 gives stokhareketi_01). PickMovementFieldValue passes only a
    // name from the table definition and a code that passed isValidCompanyCode.
    return QStringLiteral("SELECT DISTINCT ( %1 ) AS GORUNENLER FROM stokhareketi_%2 ORDER BY %1 ;")
        .arg(column, companyCode);
}

std::optional<QVariant> PickMovementFieldValue(const QString &column, QWidget *parent)
{
    const TableDef *movements = FindTable(QStringLiteral("stokhareketi"));
    const QString company = ProgramGlobals::ActiveCompanyCode;
    // Names reach the statement only from the table's own column list.
    if (!movements || !movements->column(column) || !isValidCompanyCode(company))
        return std::nullopt;
    SqlDataSet *list = DATALAR->SQL_SUZGECX;
    // The dataset is shared, so whatever query it held before is closed and replaced.
    list->close();
    list->SQL = {DistinctValuesStatement(movements->column(column)->name, company)};
    try {
        list->open();
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("SQL_SUZGECX"), e.message(), e.statement());
        return std::nullopt;
    }
    // The dialog lives on the stack: exec blocks until it closes, and it is destroyed when this
    // function returns.
    Tfrm_bilgiliste dialog(parent);
    dialog.setDateValues(IsDateColumn(column));
    // Only text columns are re-sorted; numbers and dates keep the ORDER BY of the statement.
    dialog.setTextValues(movements->column(column)->type == ColumnType::Text);
    modal::exec(&dialog);
    std::optional<QVariant> chosen;
    if (BilgiListeOK) {
        QVariant v = dialog.currentValue();
        // Converts the value so a date column always yields a QDate, whatever type the driver
        // returned.
        if (IsDateColumn(column) && !v.isNull())
            v = v.toDate();
        chosen = v;
    }
    // Closed only after currentValue has been read, because reading it goes through the open
    // dataset's model.
    list->close();
    return chosen;
}
