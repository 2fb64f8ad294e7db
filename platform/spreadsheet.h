#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Reads the first worksheet of a workbook (.xlsx or .xls, told apart by their
// content) as text, the way the spreadsheet application hands cells out:
// texts as they are, numbers in the general 15-digit form with a decimal
// comma, dates as "dd.mm.yyyy", formulas as their last computed value.
namespace spreadsheet {

struct Workbook;
bool readWorkbook(const QString &path, Workbook &out, QString *error);

// Long reading reports how far it has come (`done` out of `total`, in no
// particular unit); returning false cancels it.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// The first worksheet as a stream, for sheets of any length: open() reads
// the sheet once to find its used range (the smallest rectangle around the
// cells that hold a value) without keeping the cells; nextRow() then reads it
// again and hands the rows of the range out one at a time.
class SheetReader
{
public:
    SheetReader();
    ~SheetReader();
    SheetReader(const SheetReader &) = delete;
    SheetReader &operator=(const SheetReader &) = delete;

    // Called now and then during open() and nextRow(); set it before open().
    void setProgress(const Progress &progress);

    // False, with a reason in plain words, when the file cannot be read as a
    // workbook (missing, damaged, protected, another kind of file) or the
    // reading was cancelled.
    bool open(const QString &path, QString *error = nullptr);

    int worksheetCount() const;
    // The used range of the first worksheet: where it starts on the sheet
    // (1 = row 1, column A) and its size; no rows when the sheet is empty.
    int firstRow() const;
    int firstColumn() const;
    int rowCount() const;
    int columnCount() const;
    // How many rows of the range hold more than blanks in `column` (1 = the
    // range's first column).
    qint64 rowsWithText(int column) const;

    // The next row of the range that holds a value in one of its first
    // `columns` columns: its number within the range (from 1, rising) and
    // the texts of those cells, empty for empty cells. False after the last
    // row, and when the reading fails or is cancelled; error() tells which.
    bool nextRow(int columns, int &row, QStringList &cells);
    QString error() const;
    bool cancelled() const;

private:
    friend bool readWorkbook(const QString &, Workbook &, QString *);
    class Impl;
    std::unique_ptr<Impl> d;
};

// The used range held whole, for small sheets and tests. Rows and columns
// count from 1 at the rectangle's top-left cell.
class UsedRange
{
public:
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_columns; }
    // Empty outside the range and for empty cells.
    QString cell(int row, int column) const;

    // Where the range starts on the sheet (1 = row 1, column A).
    int firstRow = 1;
    int firstColumn = 1;

private:
    friend bool readWorkbook(const QString &, Workbook &, QString *);
    // The cells that hold a value, by row, in column order: a range may be
    // a million rows by sixteen thousand columns and hold only a few cells.
    std::vector<std::vector<std::pair<int, QString>>> m_rows;
    int m_columns = 0;
};

struct Workbook {
    int worksheetCount = 0;
    UsedRange firstSheet; // empty when there is no worksheet
};

// The whole used range in memory. False, with a reason, as SheetReader::open.
bool readWorkbook(const QString &path, Workbook &out, QString *error = nullptr);

} // namespace spreadsheet
