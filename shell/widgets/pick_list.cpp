/*
 * Sets a table view up as a single-row picker and lets a search box steer it. setupPickGrid fixes
 * the grid's selection, editing, striping and row height. moveCurrentRow steps the current row and
 * keeps it within the model's rows. forwardArrowKeys installs a key filter on the line edit that
 * turns Up and Down into moveCurrentRow calls, so the text keeps the focus.
 */
#include "shell/widgets/pick_list.h"

#include "shell/widgets/row_height.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace ui {

namespace {

class ArrowKeys : public QObject
{
public:
    // Parented to the edit, so the filter is deleted with it; the grid is held as a plain pointer
    // and is expected to live as long as the edit.
    ArrowKeys(QLineEdit *edit, QTableView *grid) : QObject(edit), m_grid(grid) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                moveCurrentRow(m_grid, key == Qt::Key_Up ? -1 : 1);
                // Consumed, so the line edit never sees Up or Down; every other event goes on to
                // the edit.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
};

} // namespace

void setupPickGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    FitRowsToFont(grid);
}

void moveCurrentRow(QTableView *grid, int step)
{
    const QAbstractItemModel *model = grid->model();
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0)
        return;
    // With no current index, row() is -1, so Down lands on row 0 and Up clamps to 0. With 5 rows
    // and row 4 current, Down gives clamp(5, 0, 4) = 4.
    const int row = std::clamp(grid->currentIndex().row() + step, 0, rows - 1);
    // Column 0 is enough because the grid selects whole rows.
    grid->setCurrentIndex(model->index(row, 0));
}

void forwardArrowKeys(QLineEdit *edit, QTableView *grid)
{
    edit->installEventFilter(new ArrowKeys(edit, grid));
}

} // namespace ui
