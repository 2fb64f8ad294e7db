/*
 * Reads the first worksheet of a workbook file as rows of text, in two passes over a CellSource
 * chosen by the file's leading bytes. open() runs the first pass, which finds the rectangle around
 * the cells and the rows with text in each column while keeping no cell text. If the cells turn
 * out not to come in row and column order, they are gathered once into a SortedCells and counted
 * again from it. nextRow() then runs the second pass, handing out one row at a time relative to
 * that rectangle, and readWorkbook() runs the same pass into a UsedRange held whole. Progress is
 * reported on one scale over both passes, and a cancel or a damaged cell stops either pass, the
 * first error kept.
 */
#include "platform/spreadsheet.h"

#include "platform/numberformat.h"
#include "platform/sheet_cells.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace spreadsheet {

namespace detail {

QString numberText(double value)
{
    // Whole numbers keep every digit up to 15, as the general format shows them.
    return formatGeneral(value, u',');
}

QString serialDateText(double serial, bool base1904)
{
    // The last day the application shows, 31.12.9999, in either day count.
    const double lastDay = base1904 ? 2957003 : 2958465;
    // NaN fails this test too and stays a number.
    if (!(serial >= 0 && serial < lastDay + 1))
        return numberText(serial);
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Whole days, and the time of day rounded to the millisecond: 45000.5 gives day 45000 at
    // 12:00:00.
    qint64 days = static_cast<qint64>(serial);
    qint64 msecs = std::llround((serial - static_cast<double>(days)) * 86400000.0);
    // A fraction that rounds up to a whole day moves to midnight of the next day, shown as the
    // date alone.
    if (msecs >= 86400000) {
        days += 1;
        msecs = 0;
    }
    const QString timeText = QTime(0, 0).addMSecs(static_cast<int>(msecs)).toString(QStringLiteral("hh:mm:ss"));
    // In the 1900 count day 0 shows the time alone, 0.25 giving 06:00:00; in the 1904 count it is
    // a date.
    if (days == 0 && !base1904)
        return timeText;
    const QString dateText = base.addDays(days).toString(QStringLiteral("dd.MM.yyyy"));
    return msecs == 0 ? dateText : dateText + u' ' + timeText;
}

bool isDateFormatCode(QString code)
{
    // Quoted text, escaped characters and colour or condition brackets say nothing.
    static const QRegularExpression quotedText(QStringLiteral("\"[^\"]*\""));
    static const QRegularExpression escaped(QStringLiteral("\\\\."));
    // Brackets of h, m or s letters only, such as [h] or [mm], are kept as time parts.
    static const QRegularExpression brackets(QStringLiteral("\\[(?![hms]+\\])[^\\]]*\\]"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateParts(QStringLiteral("[dmyhs]"));
    code.remove(quotedText);
    code.remove(escaped);
    code.remove(brackets);
    // Only the text before the first ';' is judged.
    code = code.section(u';', 0, 0).toLower();
    if (code.contains(QLatin1String("general")))
        return false;
    // Any d, m, y, h or s left counts: '[Red]0.00' leaves '0.00' and is not a date, '[h]:mm' is.
    return code.contains(dateParts);
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

namespace {

bool isBlank(const QString &text)
{
    for (QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// Cells of a sheet whose file does not keep them in order (rows going back,
// a cell named twice): gathered and sorted once, which costs their memory.
class SortedCells : public CellSource
{
public:
    // The map orders cells by row, then column; `from` is kept only to answer worksheetCount().
    SortedCells(std::unique_ptr<CellSource> from, std::map<std::pair<int, int>, QString> cells)
        : m_from(std::move(from)), m_cells(std::move(cells)), m_at(m_cells.begin())
    {
    }
    int worksheetCount() const override { return m_from->worksheetCount(); }
    bool restart(QString *) override
    {
        m_at = m_cells.begin();
        return true;
    }
    // Text is always filled in, whatever wantText says.
    bool next(Cell &cell, QString *, bool) override
    {
        if (m_at == m_cells.end())
            return false;
        cell.row = m_at->first.first;
        cell.column = m_at->first.second;
        cell.text = m_at->second;
        cell.blank = isBlank(cell.text);
        ++m_at;
        ++m_done;
        return true;
    }
    qint64 position() const override { return m_done; }
    qint64 length() const override { return static_cast<qint64>(m_cells.size()); }

private:
    std::unique_ptr<CellSource> m_from;
    std::map<std::pair<int, int>, QString> m_cells;
    std::map<std::pair<int, int>, QString>::const_iterator m_at;
    qint64 m_done = 0;
};

} // namespace
} // namespace detail

using namespace detail;

class SheetReader::Impl
{
public:
    Progress progress;
    std::unique_ptr<CellSource> cells;
    int top = 0, left = 0, bottom = -1, right = -1;
    std::vector<qint64> textRows; // by column on the sheet
    QString error;
    bool cancelled = false;
    bool secondPass = false;
    bool pending = false; // `cell` is read but not handed out yet
    Cell cell;
    qint64 sinceCheck = 0;

    // Keeps only the first reason and always returns false, so callers can return it.
    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }

    // Asks the caller every few thousand cells whether to go on; false when
    // cancelled.
    bool keepGoing()
    {
        if (!progress || ++sinceCheck < 4096)
            return true;
        sinceCheck = 0;
        const qint64 length = std::max<qint64>(1, cells->length());
        // One scale of 2 × length covers both passes: length 1000 and position 400 in the second
        // pass report 1400 of 2000.
        const qint64 done = std::min(cells->position(), length) + (secondPass ? length : 0);
        if (progress(done, 2 * length))
            return true;
        cancelled = true;
        return fail(QStringLiteral("İşlem iptal edildi."));
    }

    // The first pass: the rectangle around the cells and the rows with text
    // in each column, with nothing kept of the cells themselves.
    bool scan()
    {
        if (!cells->restart(&error))
            return fail(error);
        textRows.assign(kMaxColumns + 1, 0);
        top = left = INT_MAX;
        bottom = right = 0;
        int lastRow = 0, lastColumn = 0;
        Cell c;
        while (cells->next(c, &error, false)) {
            // A row going back, or a column not past the last of its row, a cell named twice
            // included, sends every cell down the sorted path.
            if (c.row < lastRow || (c.row == lastRow && c.column <= lastColumn))
                return scanUnordered();
            lastRow = c.row;
            lastColumn = c.column;
            count(c);
            if (!keepGoing())
                return false;
        }
        return error.isEmpty();
    }

    void count(const Cell &c)
    {
        top = std::min(top, c.row);
        bottom = std::max(bottom, c.row);
        left = std::min(left, c.column);
        right = std::max(right, c.column);
        if (!c.blank)
            ++textRows[static_cast<size_t>(c.column)];
    }

    // Rows out of order cannot be handed out as they come: the cells are
    // gathered and sorted (a later cell at the same place wins).
    bool scanUnordered()
    {
        std::map<std::pair<int, int>, QString> sorted;
        if (!cells->restart(&error))
            return fail(error);
        Cell c;
        while (cells->next(c, &error)) {
            sorted[{c.row, c.column}] = c.text;
            if (!keepGoing())
                return false;
        }
        if (!error.isEmpty())
            return false;
        cells = std::make_unique<SortedCells>(std::move(cells), std::move(sorted));
        // The partial bounds of the ordered scan are dropped and counted again from the sorted
        // cells, without progress checks.
        textRows.assign(kMaxColumns + 1, 0);
        top = left = INT_MAX;
        bottom = right = 0;
        cells->restart(nullptr);
        while (cells->next(c, nullptr))
            count(c);
        return true;
    }
};

SheetReader::SheetReader() : d(std::make_unique<Impl>()) {}

SheetReader::~SheetReader() = default;

void SheetReader::setProgress(const Progress &progress)
{
    d->progress = progress;
}

bool SheetReader::open(const QString &path, QString *error)
{
    // Only the progress handler outlives the fresh Impl each open starts with.
    auto p = std::move(d->progress);
    d = std::make_unique<Impl>();
    d->progress = std::move(p);
    auto fail = [&](const QString &why) {
        // With no source every accessor answers as for no file: no worksheets, first row and
        // column 1, no rows.
        d->cells.reset();
        d->fail(why);
        if (error)
            *error = d->error;
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Dosya açılamadı: %1").arg(f.errorString()));
    // The first eight bytes choose the reader; any other start is refused before either reader
    // runs.
    const QByteArray head = f.read(8);
    f.close();
    QString why;
    if (head.startsWith("PK\x03\x04"))
        d->cells = openXlsx(path, &why);
    else if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        d->cells = openXls(path, &why);
    else
        return fail(QStringLiteral("Dosya bir Excel çalışma kitabı (.xlsx, .xls) değil."));
    if (!d->cells)
        return fail(why);
    if (!d->scan())
        return fail(d->error);
    if (d->bottom == 0) // no cell holds a value
        d->top = d->left = 1;
    return true;
}

int SheetReader::worksheetCount() const
{
    return d->cells ? d->cells->worksheetCount() : 0;
}

int SheetReader::firstRow() const
{
    return d->cells ? d->top : 1;
}

int SheetReader::firstColumn() const
{
    return d->cells ? d->left : 1;
}

int SheetReader::rowCount() const
{
    return d->cells && d->bottom > 0 ? d->bottom - d->top + 1 : 0;
}

int SheetReader::columnCount() const
{
    return d->cells && d->right > 0 ? d->right - d->left + 1 : 0;
}

qint64 SheetReader::rowsWithText(int column) const
{
    // `column` counts from the range's first column: with left 3, column 2 is sheet column 4.
    const int at = firstColumn() + column - 1;
    if (!d->cells || column < 1 || column > columnCount())
        return 0;
    return d->textRows[static_cast<size_t>(at)];
}

bool SheetReader::nextRow(int columns, int &row, QStringList &cells)
{
    if (!d->cells || !d->error.isEmpty())
        return false;
    if (!d->secondPass) {
        d->secondPass = true;
        if (!d->cells->restart(&d->error))
            return d->fail(d->error);
    }
    for (;;) {
        // `pending` holds a cell read ahead, the first of the next row, found when the previous
        // row ended.
        if (!d->pending) {
            if (!d->cells->next(d->cell, &d->error))
                return false;
            d->pending = true;
        }
        const int current = d->cell.row;
        cells = QStringList();
        bool any = false;
        while (d->pending && d->cell.row == current) {
            const int at = d->cell.column - d->left;
            // Cells beyond `columns` are passed over; none lie before `left`, the smallest column.
            if (at >= 0 && at < columns) {
                if (cells.isEmpty())
                    cells.resize(columns);
                cells[at] = std::move(d->cell.text);
                any = true;
            }
            if (!d->keepGoing())
                return false;
            d->pending = d->cells->next(d->cell, &d->error);
            if (!d->error.isEmpty())
                return false;
        }
        if (any) {
            // Rows count from the range's top: with top 5, sheet row 7 is row 3.
            row = current - d->top + 1;
            return true;
        }
    }
}

QString SheetReader::error() const
{
    return d->error;
}

bool SheetReader::cancelled() const
{
    return d->cancelled;
}

QString UsedRange::cell(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > m_columns)
        return {};
    const auto &r = m_rows[static_cast<size_t>(row - 1)];
    // Each row holds (column, text) pairs in column order, as the source hands them out, so a
    // binary search finds the column.
    const auto it = std::lower_bound(r.begin(), r.end(), column,
                                     [](const std::pair<int, QString> &c, int col) { return c.first < col; });
    return it != r.end() && it->first == column ? it->second : QString();
}

bool readWorkbook(const QString &path, Workbook &out, QString *error)
{
    out = Workbook();
    SheetReader reader;
    if (!reader.open(path, error))
        return false;
    out.worksheetCount = reader.worksheetCount();
    UsedRange &range = out.firstSheet;
    range.firstRow = reader.firstRow();
    range.firstColumn = reader.firstColumn();
    range.m_columns = reader.columnCount();
    range.m_rows.resize(static_cast<size_t>(reader.rowCount()));
    // The cells as they come: in row order, each row in column order.
    SheetReader::Impl &d = *reader.d;
    d.secondPass = true;
    if (d.cells->restart(&d.error)) {
        Cell c;
        // Columns are stored from 1 at the range's first column. A cancel ends the loop with its
        // error set.
        while (d.cells->next(c, &d.error) && d.keepGoing())
            range.m_rows[static_cast<size_t>(c.row - d.top)].emplace_back(c.column - d.left + 1, std::move(c.text));
    }
    // A failed or cancelled pass leaves an empty Workbook rather than part of one.
    if (!reader.error().isEmpty()) {
        out = Workbook();
        if (error)
            *error = reader.error();
        return false;
    }
    return true;
}

} // namespace spreadsheet
