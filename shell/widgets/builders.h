#pragma once
// The preamble every stock window repeats, said once: named controls with
// their geometry, fixed dialogs, the record-window keys, grids over datasets
// with their column layouts in "GridAyarlari.ini".
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

class QDateEdit;
class QDialog;
class QTableView;
class SqlDataSet;

namespace ui {

// A control with its object name (the name rules and tests use).
template <class W, class... Args>
W *make(QWidget *parent, const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The same, placed where the window's design puts it.
template <class W, class... Args>
W *place(QWidget *parent, const char *name, const QRect &geometry, Args &&...args)
{
    W *w = make<W>(parent, name, std::forward<Args>(args)...);
    w->setGeometry(geometry);
    return w;
}

// A date box of a dialog: "dd.MM.yyyy" with a calendar to drop down.
QDateEdit *datePicker(QWidget *parent, const char *name, const QRect &geometry);

// A dialog of fixed client size with its caption, centred on the screen.
void setupFixedDialog(QDialog *dialog, const char *name, const QString &caption, const QSize &clientSize);

// The keys of the record windows: Enter moves the focus to the next control
// (not out of a multi-line edit or a grid), F12 closes the window.
void installRecordKeys(QWidget *window);

// A read-only grid over a dataset's model: whole rows selected, hidden
// fields hidden whenever the dataset opens, a long list counted once the
// grid has painted its first screen.
QTableView *datasetGrid(QWidget *parent, const char *name, SqlDataSet *dataSet);

// Makes a row of a grid current and brings it into sight, staying in the
// current column unless that one is hidden (a hidden cell is never
// scrolled to), else in the first column shown.
void moveToRow(QTableView *grid, int row);

// Column widths and order of a grid, kept in "GridAyarlari.ini" of the
// program folder, one section per window.
void saveGridLayout(const QTableView *grid, const QString &section);
void loadGridLayout(QTableView *grid, const QString &section);

} // namespace ui
