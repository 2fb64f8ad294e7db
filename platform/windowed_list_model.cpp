/*
 * Keeps m_shown, the row count the views have been told of, apart from the RowWindow's own row
 * count, and calls sync after every step that may change the window (ensureCount, locate,
 * fetchMore) so the views hear of inserted or removed rows; open and close reset the model
 * instead. Every ListReadError goes through fail, which reports only the first one after an
 * opening and sets m_broken, which stops all further reading. m_generation changes with each open
 * and close, so work deferred for one opening is dropped by the next.
 */
#include "platform/windowed_list_model.h"

#include "platform/after_paint.h"

#include <climits>

WindowedListModel::WindowedListModel(QObject *parent) : QAbstractTableModel(parent) {}

WindowedListModel::~WindowedListModel() = default;

namespace {

// Qt models count rows in int, so a window holding more than INT_MAX rows is shown as INT_MAX.
int clampRows(qint64 rows)
{
    return static_cast<int>(std::min<qint64>(rows, INT_MAX));
}

} // namespace

// Const because the const row() can fail while reading; m_broken is mutable for that reason.
void WindowedListModel::fail(const ListReadError &e) const
{
    if (m_broken)
        return;
    m_broken = true;
    if (m_onFailure)
        m_onFailure(e.message, e.statement);
}

void WindowedListModel::open(std::unique_ptr<ListSource> source)
{
    beginResetModel();
    // A deferred count queued by the previous opening compares its generation with this one and
    // does nothing.
    ++m_generation;
    m_window.reset();
    m_shown = 0;
    m_broken = false;
    m_fetchBlocks = 1;
    auto window = std::make_unique<RowWindow>(std::move(source));
    // The reset must be ended even when start throws; the model is then left with no window and no
    // rows, and the exception reaches the caller.
    try {
        window->start();
    } catch (...) {
        endResetModel();
        throw;
    }
    m_window = std::move(window);
    m_columns = m_window->source().columnNames();
    m_shown = m_window->rows();
    endResetModel();
    // The lambda carries the generation it was queued in: after a close or another open it skips
    // the count.
    if (m_countWhenOpened && !m_window->countKnown()) {
        // The first screen is painted before the count is read.
        runAfterPaint(m_paintView, this, [this, generation = m_generation] {
            if (generation == m_generation)
                ensureCount();
        });
    }
}

void WindowedListModel::close()
{
    if (!m_window)
        return;
    // m_columns is left as it is, so headerData and columnCount still describe the last list.
    beginResetModel();
    ++m_generation;
    m_window.reset();
    m_shown = 0;
    m_broken = false;
    endResetModel();
}

// m_shown changes between begin and end, so the views read the new rowCount in endInsertRows or
// endRemoveRows. For example, 100 shown and 150 in the window announces rows 100 to 149.
void WindowedListModel::sync()
{
    // The window changes first; the views hear of the difference after.
    const qint64 rows = m_window ? m_window->rows() : 0;
    if (rows > m_shown) {
        beginInsertRows({}, clampRows(m_shown), clampRows(rows) - 1);
        m_shown = rows;
        endInsertRows();
    } else if (rows < m_shown) {
        beginRemoveRows({}, clampRows(rows), clampRows(m_shown) - 1);
        m_shown = rows;
        endRemoveRows();
    }
}

bool WindowedListModel::ensureCount()
{
    if (!m_window || m_broken)
        return false;
    if (m_window->countKnown())
        return true;
    try {
        // Counting may read to the end of the list; sync then announces every row it added.
        m_window->count();
    } catch (const ListReadError &e) {
        fail(e);
        return false;
    }
    sync();
    emit counted();
    return true;
}

const ListRow *WindowedListModel::row(int r) const
{
    if (!m_window || r < 0 || r >= m_shown)
        return nullptr;
    // After a failure only what is held is shown.
    if (m_broken)
        return m_window->held(r);
    // Reading a row may go to the database even though row() is const; a failure there breaks the
    // list for this opening.
    try {
        return m_window->row(r);
    } catch (const ListReadError &e) {
        fail(e);
        return nullptr;
    }
}

QVariant WindowedListModel::value(int r, int column) const
{
    const ListRow *v = row(r);
    if (!v || column < 0 || column >= static_cast<int>(v->size()))
        return {};
    return (*v)[static_cast<size_t>(column)];
}

int WindowedListModel::locate(const ListKey &key)
{
    if (!m_window || m_broken)
        return -1;
    const bool counted = m_window->countKnown();
    qint64 at = -1;
    try {
        at = m_window->locate(key);
    } catch (const ListReadError &e) {
        fail(e);
    }
    // Runs after a failed locate too, so the views match whatever the window holds now.
    sync();
    if (!counted && m_window->countKnown())
        emit this->counted();
    // The block around it was read anew.
    if (at >= 0 && columnCount() > 0) {
        // The whole block containing the row is marked changed. If kBlock were 100, at 250 gives
        // first 200 and last 299, or the last shown row when fewer rows are shown.
        const qint64 first = at - at % RowWindow::kBlock;
        const qint64 last = std::min<qint64>(m_shown, first + RowWindow::kBlock) - 1;
        emit dataChanged(index(clampRows(first), 0), index(clampRows(last), columnCount() - 1));
    }
    return at < 0 ? -1 : clampRows(at);
}

void WindowedListModel::release()
{
    if (m_window)
        m_window->release();
}

int WindowedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : clampRows(m_shown);
}

int WindowedListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant WindowedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant WindowedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool WindowedListModel::canFetchMore(const QModelIndex &parent) const
{
    // Once the count is known, m_shown already covers every row and nothing more is fetched.
    return !parent.isValid() && m_window && !m_broken && !m_window->countKnown();
}

void WindowedListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Successive fetches read 1, 2, 4, 8, 16, 16, and so on, blocks of rows.
    const qint64 n = qint64(m_fetchBlocks) * RowWindow::kBlock;
    // Each reading takes twice as many rows as the last, up to 16 blocks.
    m_fetchBlocks = std::min(m_fetchBlocks * 2, 16);
    try {
        m_window->readOn(n);
    } catch (const ListReadError &e) {
        fail(e);
        return;
    }
    sync();
    if (m_window->countKnown())
        emit counted();
}
