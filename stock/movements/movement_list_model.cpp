/*
 * Implements the movement grid's model, the scrolling cursor and the row reader declared in the
 * header. ReadMovementRows runs one prepared statement from a key, an offset or the list's end,
 * and it serves open() and loadBlock(). MovementCursor chains windowed statements, each one
 * starting after the last key read, and it serves both fetchMore() and MovementListReader. The
 * model keeps rows in blocks of kBlock by block index. The first and last key of each block sit in
 * separate maps that outlive eviction, so a dropped block can be read again from a neighbour's
 * key. A last-N list skips all of this and lives whole in m_fixed.
 */
#include "stock/movements/movement_list_model.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dialect.h"
#include "db/sql_routines.h"
#include "platform/numberformat.h"
#include "platform/turkish_text.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Grid money columns (FIYAT, TUTAR) use this mask; the other numeric columns go through
// formatGeneralFixed.
const QString kMoneyMask = QStringLiteral("#,###0.###");

// Gives the position of a list column by name, ignoring letter case, or -1 when the name is not in
// MovementListColumns. Sorting, keys and value() all use it, so an unknown name reads as nothing
// rather than as a wrong column.
int listIndex(const QString &column)
{
    const QStringList &columns = MovementListColumns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Only integer and floating types count here; any other type falls through to the date or string
// comparison in lessThan.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// Ascending, NULLs first, as the database orders a list: a text column in
// the Turkish order.
bool lessThan(const QVariant &a, const QVariant &b, bool text)
{
    // Two nulls compare equal (false both ways), and a null sorts before any value.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (text)
        return TurkishLess(a.toString(), b.toString());
    // Compared as numbers, 9 sorts before 10; the string comparison further down would reverse
    // them.
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() < b.toDouble();
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    return a.toString() < b.toString();
}

} // namespace

// m_gridToList holds, for each grid column, its position in a list row, or -1 when the list has no
// such column; data() indexes rows through it.
MovementListModel::MovementListModel(QObject *parent) : QAbstractTableModel(parent)
{
    for (const MovementGridColumn &g : MovementGridColumns())
        m_gridToList.push_back(listIndex(g.column));
}

MovementListModel::~MovementListModel() = default;

// Falls back to position 0 when the request names no order column, or names one the list does not
// have, so keyOf always gets a valid index.
int MovementListModel::orderIndex() const
{
    const int i = m_request.orderColumn.isEmpty() ? -1 : listIndex(m_request.orderColumn);
    return i < 0 ? 0 : i;
}

MovementKey MovementListModel::keyOf(const Row &row) const
{
    // A key pairs the value of the order column with the first list column, read as an int, as its
    // second part.
    return {row[static_cast<size_t>(orderIndex())], row[0].toInt()};
}

// Binds the statement's values, in order, to its positional placeholders. A failing prepare, exec
// or row fetch throws DbError carrying the statement text for the error window.
std::vector<MovementRow> ReadMovementRows(const MovementListRequest &request, const QString &company,
                                          const MovementKey *after, const MovementKey *before, qint64 offset,
                                          int limit)
{
    DbConnection &c = sqlrun::connection();
    const MovementStatement st = MovementListStatement(request, company, c.dialect(), after, before);
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!q.prepare(MovementStatementSql(st, c.dialect(), offset, limit)))
        throw DbError(q.lastError().text(), st.text());
    for (const QVariant &v : st.values)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError().text(), st.text());
    const int n = static_cast<int>(MovementListColumns().size());
    std::vector<MovementRow> rows;
    // limit may be 0 (all rows), so the reserve is only a hint.
    rows.reserve(static_cast<size_t>(std::max(limit, 0)));
    while (q.next()) {
        MovementRow r(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            r[static_cast<size_t>(i)] = q.value(i);
        rows.push_back(std::move(r));
    }
    // next() returns false on a failure as well as at the end, so the error is checked here to
    // tell the two apart.
    if (q.lastError().isValid())
        throw DbError(q.lastError().text(), st.text());
    // Rows read before a key are reversed here, so every caller gets them in list order.
    if (before)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// A window below 1 is raised to 1, so each statement can return a row and the cursor always
// advances.
MovementCursor::MovementCursor(const MovementListRequest &request, const QString &company, int orderIndex,
                               int window)
    : m_request(request), m_company(company), m_orderIndex(orderIndex), m_window(std::max(window, 1))
{
}

MovementCursor::~MovementCursor() = default;

// Drops any open statement; the next call to next() opens a fresh window after the given key.
void MovementCursor::startAfter(const std::optional<MovementKey> &after)
{
    m_query.reset();
    m_after = after;
    m_windowRows = 0;
    m_end = false;
}

// Each window starts at offset 0 after m_after, so the cursor advances by key and never by
// counting rows. The statement text is kept for errors raised later while reading.
void MovementCursor::openWindow()
{
    DbConnection &c = sqlrun::connection();
    const MovementStatement st =
        MovementListStatement(m_request, m_company, c.dialect(), m_after ? &*m_after : nullptr, nullptr);
    auto q = std::make_unique<QSqlQuery>(c.db());
    q->setForwardOnly(true);
    if (!q->prepare(MovementStatementSql(st, c.dialect(), 0, m_window)))
        throw DbError(q->lastError().text(), st.text());
    for (const QVariant &v : st.values)
        q->addBindValue(v);
    if (!q->exec())
        throw DbError(q->lastError().text(), st.text());
    m_query = std::move(q);
    m_statement = st.text();
    m_windowRows = 0;
}

std::vector<MovementRow> MovementCursor::next(int count)
{
    const size_t n = static_cast<size_t>(MovementListColumns().size());
    std::vector<MovementRow> rows;
    rows.reserve(static_cast<size_t>(std::max(count, 0)));
    // last follows the key of the newest row read. It becomes m_after when a window runs out and
    // when the call returns, so the next window or call carries on after it.
    std::optional<MovementKey> last = m_after;
    try {
        // A count of 0 or less returns no rows and leaves the position unchanged.
        while (!m_end && rows.size() < static_cast<size_t>(count)) {
            if (!m_query)
                openWindow();
            if (!m_query->next()) {
                if (m_query->lastError().isValid())
                    throw DbError(m_query->lastError().text(), m_statement);
                // A full window may have more rows after it; a short one ends the list.
                const bool full = m_windowRows >= m_window;
                m_query.reset();
                m_after = last;
                // Example with a window of 4 and count 10: two full windows are reopened after
                // their last keys, and the third gives 2 more rows and stays open. A list that
                // ends exactly at a window edge costs one more, empty window before m_end is set.
                m_end = !full;
                continue;
            }
            MovementRow r(n);
            for (size_t i = 0; i < n; ++i)
                r[i] = m_query->value(static_cast<int>(i));
            ++m_windowRows;
            // The key is taken from every row so that the next window or call can resume right
            // after it.
            last = MovementKey{r[static_cast<size_t>(m_orderIndex)], r[0].toInt()};
            rows.push_back(std::move(r));
        }
    } catch (...) {
        // The next call starts again after the last row handed out.
        m_query.reset();
        throw;
    }
    m_after = last;
    return rows;
}

std::vector<MovementListModel::Row> MovementListModel::readLast(int count) const
{
    // The last rows of the list, read from its end rather than counted to.
    MovementKey end;
    // A key marked end reads the final count rows; ReadMovementRows reverses them into list order.
    end.end = true;
    return read(nullptr, &end, 0, count);
}

std::vector<MovementListModel::Row> MovementListModel::read(const MovementKey *after, const MovementKey *before,
                                                            qint64 offset, int limit) const
{
    return ReadMovementRows(m_request, m_company, after, before, offset, limit);
}

void MovementListModel::open(const MovementListRequest &request)
{
    // Everything is cleared inside the reset, including the cursor and the fetch size, so a
    // reopened list starts from its first row with a one-block fetch.
    beginResetModel();
    m_cursor.reset();
    m_blocks.clear();
    m_firstKeys.clear();
    m_lastKeys.clear();
    m_fixed.clear();
    m_rows = 0;
    m_open = false;
    m_atEnd = true;
    m_nextFetch = 1;
    m_request = request;
    // The company is fixed at open; this list keeps using it even if the active company changes
    // later.
    m_company = ProgramGlobals::ActiveCompanyCode;
    try {
        if (!isValidCompanyCode(m_company))
            throw DbError(QStringLiteral("Geçersiz şirket kodu"), m_company);
        if (request.kind == MovementListRequest::Kind::Last) {
            // A last-N list is read whole, at least one row, and keeps m_atEnd true, so the grid
            // never asks it for more.
            m_fixed = read(nullptr, nullptr, 0, std::max(request.count, 1));
            m_rows = static_cast<qint64>(m_fixed.size());
        } else {
            std::vector<Row> rows = read(nullptr, nullptr, 0, kBlock);
            m_rows = static_cast<qint64>(rows.size());
            // A first read shorter than a block means the whole list is known. Exactly 256 rows
            // leaves the list open, and the next fetchMore finds out whether more exist.
            m_atEnd = m_rows < kBlock;
            if (!rows.empty())
                keep(0, std::move(rows));
        }
        m_open = true;
    } catch (...) {
        // On failure the reset ends with the model empty and closed (m_open stays false), and then
        // the error is rethrown.
        m_blocks.clear();
        m_fixed.clear();
        m_rows = 0;
        m_atEnd = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

void MovementListModel::close()
{
    beginResetModel();
    m_cursor.reset();
    m_blocks.clear();
    m_firstKeys.clear();
    m_lastKeys.clear();
    m_fixed.clear();
    m_rows = 0;
    m_open = false;
    m_atEnd = true;
    endResetModel();
}

MovementStatement MovementListModel::statement() const
{
    const DbConnection *c = appdb::current();
    if (!c)
        return {};
    // Works without opening: with no current connection it returns an empty statement, and before
    // open() it uses the active company.
    return MovementListStatement(m_request, m_company.isEmpty() ? ProgramGlobals::ActiveCompanyCode : m_company,
                                 c->dialect());
}

int MovementListModel::rowCount(const QModelIndex &parent) const
{
    // Clamped because the view counts rows in int, while the list may be longer.
    return parent.isValid() ? 0 : static_cast<int>(std::min<qint64>(m_rows, INT_MAX));
}

int MovementListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(MovementGridColumns().size());
}

QString MovementListModel::columnName(int column) const
{
    const auto &g = MovementGridColumns();
    return column >= 0 && column < static_cast<int>(g.size()) ? g[static_cast<size_t>(column)].column : QString();
}

void MovementListModel::keep(qint64 index, std::vector<Row> rows) const
{
    if (rows.empty())
        return;
    // Keys are recorded per block index and evict() never drops them, so a block read again later
    // can still start from its neighbour's key.
    m_firstKeys[index] = keyOf(rows.front());
    m_lastKeys[index] = keyOf(rows.back());
    m_blocks[index] = Block{std::move(rows), ++m_tick};
    evict();
}

void MovementListModel::evict() const
{
    // Removes the least recently used blocks, judged by the tick stamped in keep() and row(),
    // until at most m_cacheLimit remain; each removal scans every block.
    while (m_blocks.size() > static_cast<size_t>(m_cacheLimit)) {
        auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(),
                                       [](const auto &a, const auto &b) { return a.second.used < b.second.used; });
        m_blocks.erase(oldest);
    }
}

// Tries, in order: the start of the list, after the previous block's last key, before the next
// block's first key, the tail once the count is final, and only then an offset. Example for the
// tail: with m_rows 1000, block 999/256 = 3 holds 1000 - 768 = 232 rows, read back from the end.
void MovementListModel::loadBlock(qint64 index) const
{
    std::vector<Row> rows;
    // A neighbour's key leads to the block by index; a block far from every
    // block read so far is reached by skipping rows.
    if (index == 0)
        rows = read(nullptr, nullptr, 0, kBlock);
    else if (auto before = m_lastKeys.find(index - 1); before != m_lastKeys.end())
        rows = read(&before->second, nullptr, 0, kBlock);
    else if (auto after = m_firstKeys.find(index + 1); after != m_firstKeys.end())
        rows = read(nullptr, &after->second, 0, kBlock);
    else if (m_atEnd && index == (m_rows - 1) / kBlock)
        rows = readLast(static_cast<int>(m_rows - index * kBlock));
    else
        rows = read(nullptr, nullptr, index * kBlock, kBlock);
    // An empty read is still stored as an empty block, so row() returns null for it without
    // reading again on every call.
    if (rows.empty())
        m_blocks[index] = Block{{}, ++m_tick};
    else
        keep(index, std::move(rows));
}

const MovementListModel::Row *MovementListModel::row(int r) const
{
    if (r < 0 || r >= m_rows)
        return nullptr;
    // A last-N list never uses blocks.
    if (m_request.kind == MovementListRequest::Kind::Last)
        return static_cast<size_t>(r) < m_fixed.size() ? &m_fixed[static_cast<size_t>(r)] : nullptr;
    // Example: row 600 is in block 2, at position 600 - 512 = 88.
    const qint64 index = r / kBlock;
    auto it = m_blocks.find(index);
    if (it == m_blocks.end()) {
        try {
            loadBlock(index);
        } catch (const DbError &e) {
            // A failed read is reported here and the row reads as null, so data() shows an empty
            // cell rather than passing the error on.
            ReportSqlFailure(QStringLiteral("HAREKET_SORGU"), e.message(), e.statement());
            return nullptr;
        }
        it = m_blocks.find(index);
        if (it == m_blocks.end())
            return nullptr;
    }
    // Every access renews the block's tick, so blocks in view are the last to be evicted.
    it->second.used = ++m_tick;
    const size_t i = static_cast<size_t>(r % kBlock);
    // The last block may be short, so a position past its rows gives null.
    return i < it->second.rows.size() ? &it->second.rows[i] : nullptr;
}

QVariant MovementListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= static_cast<int>(m_gridToList.size()))
        return {};
    const QString name = columnName(index.column());
    // Column 0 is not read: it is derived from GIREN and CIKAN.
    const bool calculated = index.column() == 0;
    const bool numeric = name == QLatin1String("GIREN") || name == QLatin1String("CIKAN") ||
                         name == QLatin1String("FIYAT") || name == QLatin1String("TUTAR") ||
                         name == QLatin1String("KDV") || name == QLatin1String("ISKONTO");
    // Alignment is answered before any row is read, so asking for it never loads a block.
    if (role == Qt::TextAlignmentRole)
        return numeric ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Row *r = row(index.row());
    if (!r)
        return {};
    if (calculated) {
        const Row &v = *r;
        return MovementDirectionMark(v[static_cast<size_t>(listIndex(QStringLiteral("GIREN")))].toDouble(),
                                     v[static_cast<size_t>(listIndex(QStringLiteral("CIKAN")))].toDouble());
    }
    const QVariant &v = (*r)[static_cast<size_t>(m_gridToList[static_cast<size_t>(index.column())])];
    // EditRole and nulls get the raw value; only display text is formatted.
    if (role == Qt::EditRole || v.isNull())
        return v;
    if (name == QLatin1String("FIYAT") || name == QLatin1String("TUTAR"))
        return formatMask(kMoneyMask, sqlrun::fixedOf(v));
    if (numeric)
        return formatGeneralFixed(sqlrun::fixedOf(v));
    if (name == QLatin1String("TARIHI"))
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v;
}

QVariant MovementListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const auto &g = MovementGridColumns();
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(g.size()))
        return g[static_cast<size_t>(section)].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool MovementListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_open && !m_atEnd;
}

void MovementListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // While the list is not at its end, m_rows is a whole number of blocks, because open() and
    // fetchMore leave it open only after full reads. So first is the index of the next block, and
    // first - 1 is the last one fetched.
    const qint64 first = m_rows / kBlock;
    const int blocks = m_nextFetch;
    // Each reading takes twice as many rows as the last, up to 16 blocks, so
    // scrolling far costs few statements.
    m_nextFetch = std::min(m_nextFetch * 2, 16);
    std::vector<Row> rows;
    try {
        if (!m_cursor) {
            // The rows after the last one fetched, from one open statement
            // for as long as the user scrolls on.
            const auto key = m_lastKeys.find(first - 1);
            // Without the key of the last fetched block the list cannot go on by key, so this is
            // reported like a read error.
            if (key == m_lastKeys.end())
                throw DbError(QStringLiteral("Liste okunamadı."), statement().text());
            m_cursor = std::make_unique<MovementCursor>(m_request, m_company, orderIndex(), m_cursorWindow);
            m_cursor->startAfter(key->second);
        }
        rows = m_cursor->next(blocks * kBlock);
    } catch (const DbError &e) {
        // A failed read stops the list from growing: the rows already fetched stay, and
        // canFetchMore turns false.
        m_cursor.reset();
        m_atEnd = true;
        ReportSqlFailure(QStringLiteral("HAREKET_SORGU"), e.message(), e.statement());
        return;
    }
    const qint64 n = static_cast<qint64>(rows.size());
    // A result shorter than asked for means the cursor reached the end of the list.
    if (n < qint64(blocks) * kBlock) {
        m_atEnd = true;
        m_cursor.reset();
    }
    if (n == 0)
        return;
    beginInsertRows({}, static_cast<int>(m_rows), static_cast<int>(m_rows + n - 1));
    // Splits the rows into blocks starting at index first, and each kept block may evict older
    // ones. Example: 600 rows with first = 4 become blocks 4 and 5 of 256 rows and block 6 of 88.
    for (qint64 b = 0; b * kBlock < n; ++b) {
        const auto from = rows.begin() + b * kBlock;
        const auto to = rows.begin() + std::min<qint64>((b + 1) * kBlock, n);
        keep(first + b, std::vector<Row>(std::make_move_iterator(from), std::make_move_iterator(to)));
    }
    m_rows += n;
    endInsertRows();
}

qint64 MovementListModel::countRows() const
{
    if (!m_open)
        return 0;
    // Once every row is known, the count needs no query.
    if (m_atEnd)
        return m_rows;
    DbConnection &c = sqlrun::connection();
    const MovementStatement st = MovementCountStatement(m_request, m_company, c.dialect());
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!q.prepare(MovementStatementSql(st, c.dialect(), 0, 0)))
        throw DbError(q.lastError().text(), st.text());
    for (const QVariant &v : st.values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        throw DbError(q.lastError().text(), st.text());
    return q.value(0).toLongLong();
}

void MovementListModel::fetchToEnd()
{
    if (!m_open || m_atEnd)
        return;
    // countRows runs before any state changes, so a DbError leaves the model as it was; the count
    // is clamped to what rowCount can report.
    const qint64 total = std::min<qint64>(countRows(), INT_MAX);
    m_atEnd = true;
    m_cursor.reset();
    if (total <= m_rows)
        return;
    // The new rows are only announced here. Their blocks are read when shown, by offset or, for
    // the last block, from the end.
    beginInsertRows({}, static_cast<int>(m_rows), static_cast<int>(total - 1));
    m_rows = total;
    endInsertRows();
}

QVariant MovementListModel::value(int r, const QString &column) const
{
    // An unknown column or an unreadable row gives an invalid QVariant; a readable null value
    // gives a null one.
    const int i = listIndex(column);
    const Row *v = row(r);
    if (i < 0 || !v)
        return {};
    return (*v)[static_cast<size_t>(i)];
}

std::optional<qint32> MovementListModel::movementId(int r) const
{
    const QVariant id = value(r, QStringLiteral("GIZLI_NO"));
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}

void MovementListModel::sortRows(const QString &column)
{
    const int i = listIndex(column);
    // Only a last-N list is held whole, so only it can be sorted in memory; other lists and
    // unknown columns are left as they are.
    if (m_request.kind != MovementListRequest::Kind::Last || i < 0)
        return;
    // As a reopened list: the grid starts again from the first row.
    beginResetModel();
    m_cursor.reset();
    const bool text = IsTextColumn(column);
    // stable_sort keeps rows with equal values in their previous order, so after sorting by one
    // column and then another, ties keep the earlier order.
    std::stable_sort(m_fixed.begin(), m_fixed.end(), [i, text](const Row &a, const Row &b) {
        return lessThan(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)], text);
    });
    // Recorded so that request() reports the order the rows now have.
    m_request.orderColumn = column.toUpper();
    endResetModel();
}

int MovementListModel::cachedRows() const
{
    size_t n = m_fixed.size();
    for (const auto &b : m_blocks)
        n += b.second.rows.size();
    return static_cast<int>(n);
}

MovementListReader::MovementListReader(const MovementListModel &model) : m_model(model) {}

MovementListReader::~MovementListReader() = default;

// Returns the reader to before the first row; for a list read from the database, the next call
// starts a new cursor from the list's start.
void MovementListReader::rewind()
{
    m_cursor.reset();
    m_rows.clear();
    m_pos = 0;
    m_started = false;
    m_end = false;
}

bool MovementListReader::next()
{
    if (!m_model.isOpen())
        return false;
    if (m_model.request().kind == MovementListRequest::Kind::Last) {
        // The whole list is in the model, in the order the grid shows.
        if (m_started)
            ++m_pos;
        m_started = true;
        // The first call lands on row 0, and an empty list returns false at once.
        return m_pos < m_model.m_fixed.size();
    }
    // Rows still in the buffer are handed out without any reading.
    if (m_started && m_pos + 1 < m_rows.size()) {
        ++m_pos;
        return true;
    }
    if (m_end)
        return false;
    if (!m_started) {
        // The reader has its own cursor, independent of the model's cached blocks and its
        // scrolling cursor, so reading a long list does not disturb the grid.
        m_cursor = std::make_unique<MovementCursor>(m_model.m_request, m_model.m_company, m_model.orderIndex(),
                                                    m_model.m_cursorWindow);
        m_cursor->startAfter(std::nullopt);
    }
    m_started = true;
    m_rows = m_cursor->next(kReadBlock);
    m_pos = 0;
    // A short block means the end was reached; its rows are still handed out, one per call, by the
    // buffer branch above.
    if (m_rows.size() < static_cast<size_t>(kReadBlock)) {
        m_end = true;
        m_cursor.reset();
    }
    return !m_rows.empty();
}

QVariant MovementListReader::value(const QString &column) const
{
    const int i = listIndex(column);
    if (i < 0)
        return {};
    const std::vector<MovementRow> &rows =
        m_model.request().kind == MovementListRequest::Kind::Last ? m_model.m_fixed : m_rows;
    // Past the last row the value is invalid.
    return m_pos < rows.size() ? rows[m_pos][static_cast<size_t>(i)] : QVariant();
}
