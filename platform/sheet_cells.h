#pragma once
// Inside the spreadsheet reader: the cells of a workbook's first worksheet
// in the order its file holds them, from either kind of workbook.
#include <QString>

#include <memory>

namespace spreadsheet::detail {

// The largest sheet the spreadsheet program makes; a damaged file may name
// any cell.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

struct Cell {
    int row = 0;
    int column = 0;
    QString text;       // never empty: cells without a value are not handed out
    bool blank = false; // the text holds blanks only
};

class CellSource
{
public:
    virtual ~CellSource() = default;
    virtual int worksheetCount() const = 0;
    // Back to the first cell of the first worksheet.
    virtual bool restart(QString *error) = 0;
    // The next cell that holds a value; false at the end, or with `error`
    // set when the file turns out to be damaged. Without `wantText` a source
    // may leave the text empty, but says whether it is blank.
    virtual bool next(Cell &cell, QString *error, bool wantText = true) = 0;
    // The work done in this pass, out of length().
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;
};

// Null, with a reason, when the file cannot be opened as such a workbook.
std::unique_ptr<CellSource> openXlsx(const QString &path, QString *error);
std::unique_ptr<CellSource> openXls(const QString &path, QString *error);

// Numbers in the general 15-digit form with a decimal comma.
QString numberText(double value);
// Serial day numbers as "dd.mm.yyyy", with " hh:mm:ss" when there is a time
// of day; a number outside the dates the spreadsheet shows (before its first
// day or after 31.12.9999) stays a number, as the application hands it out.
QString serialDateText(double serial, bool base1904);
// Whether a number format code shows a date or a time.
bool isDateFormatCode(QString code);
bool isBuiltInDateFormat(int id);

} // namespace spreadsheet::detail
