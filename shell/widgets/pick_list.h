#pragma once
// What the small pick-list dialogs share: a one-column grid of values
// picked from, and a search box whose Up and Down keys move the grid's
// current row while the text keeps the focus.
class QLineEdit;
class QTableView;

namespace ui {

// Whole rows, one at a time, read-only, striped, the last column stretched.
void setupPickGrid(QTableView *grid);
// Moves the current row by `step`, kept within the rows.
void moveCurrentRow(QTableView *grid, int step);
// Up and Down in `edit` move the current row of `grid`.
void forwardArrowKeys(QLineEdit *edit, QTableView *grid);

} // namespace ui
