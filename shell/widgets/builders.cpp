/*
 * Builds the parts that stock windows share: named controls, fixed-size dialogs centred on the
 * primary screen, a key filter for record windows, and read-only grids bound to a SqlDataSet's
 * model. RecordKeys is installed on the whole application and handles only key presses meant for
 * its own window. It turns Enter into a Tab in single-line controls and makes F12 close the
 * window. Column widths and visual order are saved per window section in an ini file in the
 * application directory, as two comma lists indexed by logical column. loadGridLayout applies them
 * only when each list's length matches the header's column count, so the grid's model must already
 * have its columns when it is called.
 */
#include "shell/widgets/builders.h"

#include "shell/widgets/row_height.h"

#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "shell/widgets/dataset_view.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>

namespace ui {

namespace {

// Key handler for one window. The window is its QObject parent, so the filter is deleted with the
// window and Qt then removes it from the application's filters.
class RecordKeys : public QObject
{
public:
    explicit RecordKeys(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false lets every other event continue to its target unchanged.
        if (event->type() != QEvent::KeyPress)
            return false;
        // Application-wide filter: only the keys typed into this window.
        auto *target = qobject_cast<QWidget *>(watched);
        // Widgets of other top-level windows, and hidden widgets, get their keys as usual.
        // window() compares top-level windows, so nested controls count as part of the window.
        if (!target || target->window() != m_window || !target->isVisible())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare F12 closes the window and swallows the key; Shift+F12 and other combinations
        // pass through.
        if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::NoModifier) {
            m_window->close();
            return true;
        }
        // Enter becomes Tab only in a single-line control of this window. Multi-line edits, item
        // views and buttons keep their Enter, so a new line, a grid action or a button press still
        // works.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // The focus widget decides, not the watched object, because an unaccepted key also
            // propagates to parents, which this filter sees as well.
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus->window() != m_window || qobject_cast<QTextEdit *>(focus) ||
                qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QAbstractItemView *>(focus) ||
                qobject_cast<QAbstractButton *>(focus))
                return false;
            // Tab takes the window's own focus chain and skips what takes no focus.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab comes back through this filter but matches neither branch, so there is no
            // recursion. Returning true keeps the Enter from the control and its parents.
            QApplication::sendEvent(focus, &tab);
            return true;
        }
        return false;
    }

private:
    // Not owned by the filter: it is the filter's parent and outlives it.
    QWidget *m_window;
};

// Looked up again on every save and load, so a file that appears later is still found.
QString gridIni()
{
    return findFileNoCase(ProgramGlobals::AppDir, QStringLiteral("GridAyarlari.ini"));
}

} // namespace

// Centres using the requested size. For example, on an available area of 0,0 to 1920x1040 (centre
// 959,519), a 400x300 dialog moves to 759,369.
void setupFixedDialog(QDialog *dialog, const char *name, const QString &caption, const QSize &clientSize)
{
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(caption);
    dialog->setFixedSize(clientSize);
    // With no primary screen the dialog keeps its default position.
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog->move(area.center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    }
}

void installRecordKeys(QWidget *window)
{
    auto *keys = new RecordKeys(window);
    // Application-wide, so keys reach it from whichever control has the focus.
    qApp->installEventFilter(keys);
}

// Day.month.year order, matching the date texts the exports write.
QDateEdit *datePicker(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *d = place<QDateEdit>(parent, name, geometry);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// The grid shares the dataset's model, so it shows whatever the dataset loads. SelectRows with
// SingleSelection makes the current row the only selection.
QTableView *datasetGrid(QWidget *parent, const char *name, SqlDataSet *dataSet)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(dataSet->model());
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FitRowsToFont(grid);
    grid->verticalHeader()->hide();
    // Per the header, a long list's row count is taken once this viewport has painted.
    dataSet->setCountAfterPaintOf(grid->viewport());
    // Hidden fields are re-applied on every open, since an open can bring a new column set. With
    // grid as the context, the connection ends when the grid is destroyed.
    QObject::connect(dataSet, &SqlDataSet::afterOpen, grid, [grid, dataSet] { HideHiddenFields(grid, *dataSet); });
    return grid;
}

void moveToRow(QTableView *grid, int row)
{
    QAbstractItemModel *m = grid->model();
    // Does nothing with no model or a row outside 0..rowCount-1.
    if (!m || row < 0 || row >= m->rowCount())
        return;
    int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : -1;
    // The fallback walks visual positions, so after columns are moved it takes the leftmost shown
    // column, not the lowest logical one. If every column is hidden it uses 0.
    if (column < 0 || grid->isColumnHidden(column)) {
        column = 0;
        const QHeaderView *h = grid->horizontalHeader();
        for (int visual = 0; visual < h->count(); ++visual) {
            if (!grid->isColumnHidden(h->logicalIndex(visual))) {
                column = h->logicalIndex(visual);
                break;
            }
        }
    }
    grid->setCurrentIndex(m->index(row, column));
}

// Both lists are indexed by logical column: widths[i] is column i's size and order[i] its visual
// position. With three columns where the last was dragged to the front, order is "1,2,0".
void saveGridLayout(const QTableView *grid, const QString &section)
{
    const QHeaderView *h = grid->horizontalHeader();
    QStringList widths, order;
    for (int logical = 0; logical < h->count(); ++logical) {
        widths << QString::number(h->sectionSize(logical));
        order << QString::number(h->visualIndex(logical));
    }
    // Keys are the grid's object name in the window's section, so two grids of one window need
    // different names.
    IniFile ini(gridIni());
    ini.writeString(section, grid->objectName() + QStringLiteral(".widths"), widths.join(u','));
    ini.writeString(section, grid->objectName() + QStringLiteral(".order"), order.join(u','));
}

void loadGridLayout(QTableView *grid, const QString &section)
{
    IniFile ini(gridIni());
    const QStringList widths =
        ini.readString(section, grid->objectName() + QStringLiteral(".widths"), {}).split(u',', Qt::SkipEmptyParts);
    const QStringList order =
        ini.readString(section, grid->objectName() + QStringLiteral(".order"), {}).split(u',', Qt::SkipEmptyParts);
    QHeaderView *h = grid->horizontalHeader();
    // A layout saved for other columns is ignored rather than half applied.
    if (widths.size() != h->count())
        return;
    // Widths outside 1..3999, including text that fails to convert and gives 0, leave that column
    // at its current size.
    for (int logical = 0; logical < h->count(); ++logical) {
        const int w = widths[logical].toInt();
        if (w > 0 && w < 4000)
            h->resizeSection(logical, w);
    }
    // Order needs its own count to match as well; the widths applied above stay even when it does
    // not.
    if (order.size() != h->count())
        return;
    // Each move looks up the column's current visual index, because earlier moves shift the
    // others. Saved positions outside the column range are skipped.
    for (int logical = 0; logical < h->count(); ++logical) {
        const int to = order[logical].toInt();
        if (to >= 0 && to < h->count())
            h->moveSection(h->visualIndex(logical), to);
    }
}

} // namespace ui
