#pragma once
#include <QString>

#include <utility>
#include <vector>

// Reads the first worksheet of a workbook (.xlsx or .xls, told apart by their
// content) as text, the way the spreadsheet application hands cells out:
// texts as they are, numbers in the general 15-digit form with a decimal
// comma, dates as "dd.mm.yyyy", formulas as their last computed value.
namespace spreadsheet {

// The smallest rectangle around the cells of a worksheet that hold a value.
// Rows and columns count from 1 at the rectangle's top-left cell.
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
    friend class RangeBuilder;
    // The cells that hold a value, by row, in column order: a range may be
    // a million rows by sixteen thousand columns and hold only a few cells.
    std::vector<std::vector<std::pair<int, QString>>> m_rows;
    int m_columns = 0;
};

struct Workbook {
    int worksheetCount = 0;
    UsedRange firstSheet; // empty when there is no worksheet
};

// False, with a reason in plain words, when the file cannot be read as a
// workbook (missing, damaged, protected, another kind of file).
bool readWorkbook(const QString &path, Workbook &out, QString *error = nullptr);

} // namespace spreadsheet
