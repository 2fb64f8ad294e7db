#pragma once
// The rows of a movement list for the browser's grid, read a block at a
// time as the grid needs them: a list of every movement shows its first
// rows at once and holds only the blocks last looked at, whatever its
// length. Scrolling on reads the following rows from one open statement
// (a sorted list is sorted once, not once per block); a block read again
// is found by key, and only a jump into an unread part of the list skips
// rows by count.
#include "stock/movements/movement_list.h"

#include <QAbstractTableModel>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

// A row as read: the values of MovementListColumns in order.
using MovementRow = std::vector<QVariant>;

// Reads `limit` rows (0: all) of a list of the company: after or before a
// key, or from a row number. Throws DbError.
std::vector<MovementRow> ReadMovementRows(const MovementListRequest &request, const QString &company,
                                          const MovementKey *after, const MovementKey *before, qint64 offset,
                                          int limit);

// Reads a list's rows in order, after a key, from one open statement at a
// time: each statement is a window of at most kWindow rows, so a driver that
// holds a whole result in memory holds one window, and a sorted list is
// sorted once a window, not once a block.
class MovementCursor
{
public:
    static constexpr int kWindow = 65536;

    MovementCursor(const MovementListRequest &request, const QString &company, int orderIndex,
                   int window = kWindow);
    ~MovementCursor();
    // The rows after `after` (none: from the first row) come next.
    void startAfter(const std::optional<MovementKey> &after);
    // Up to `count` following rows; fewer only at the end of the list.
    // Throws DbError (the cursor then starts again after its last row).
    std::vector<MovementRow> next(int count);
    bool atEnd() const { return m_end; }

private:
    void openWindow();

    MovementListRequest m_request;
    QString m_company;
    int m_orderIndex;
    int m_window;
    std::unique_ptr<QSqlQuery> m_query;
    std::optional<MovementKey> m_after;
    QString m_statement; // of the open window, for the error window
    int m_windowRows = 0;
    bool m_end = false;
};

class MovementListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kBlock = 256;
    // Blocks kept in memory by default (the rest are read again when shown).
    static constexpr int kCachedBlocks = 96;

    explicit MovementListModel(QObject *parent = nullptr);
    ~MovementListModel() override;

    // Opens a list of the active company and reads its first rows. Throws
    // DbError; the model is then closed.
    void open(const MovementListRequest &request);
    void close();
    bool isOpen() const { return m_open; }
    const MovementListRequest &request() const { return m_request; }
    // The list's statement as the error window shows it.
    MovementStatement statement() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Whether every row of the list is known (the row count is final).
    bool atEnd() const { return m_atEnd; }
    // Makes the row count final by counting the list; the rows are read
    // when shown. Throws DbError.
    void fetchToEnd();

    // A column of a row by name (any letter case), as read; invalid when the
    // row cannot be read.
    QVariant value(int row, const QString &column) const;
    // The movement id of a row; none when it is null or cannot be read.
    std::optional<qint32> movementId(int row) const;
    // The grid column's name ("STOKGG", "GIREN", ...).
    QString columnName(int column) const;

    // Sorts the rows of a last-N list where they are (no new reading).
    void sortRows(const QString &column);

    // Rows held in memory, for the memory bound.
    int cachedRows() const;
    void setCacheLimit(int blocks) { m_cacheLimit = std::max(blocks, 2); }
    // Rows of one open statement while scrolling on (MovementCursor).
    void setWindowRows(int rows) { m_cursorWindow = std::max(rows, 1); }
    // The number of rows of the list, counted by the database for a long
    // list. Throws DbError.
    qint64 countRows() const;

private:
    friend class MovementListReader;
    using Row = MovementRow;
    struct Block {
        std::vector<Row> rows;
        quint64 used = 0;
    };

    std::vector<Row> read(const MovementKey *after, const MovementKey *before, qint64 offset, int limit) const;
    std::vector<Row> readLast(int count) const;
    const Row *row(int r) const;
    void loadBlock(qint64 index) const;
    void keep(qint64 index, std::vector<Row> rows) const;
    void evict() const;
    MovementKey keyOf(const Row &row) const;
    int orderIndex() const;

    MovementListRequest m_request;
    QString m_company;
    bool m_open = false;
    bool m_atEnd = true;
    qint64 m_rows = 0;
    int m_nextFetch = 1; // blocks read by the next fetchMore
    std::vector<Row> m_fixed; // a last-N list, whole
    mutable std::map<qint64, Block> m_blocks;
    mutable std::map<qint64, MovementKey> m_firstKeys, m_lastKeys;
    mutable quint64 m_tick = 0;
    int m_cacheLimit = kCachedBlocks;
    int m_cursorWindow = MovementCursor::kWindow;
    std::vector<int> m_gridToList; // grid column -> position in MovementListColumns
    std::unique_ptr<MovementCursor> m_cursor; // the rows after the last fetched, while scrolling on
};

// Every row of a model's list in the list's order (a sorted last-N list as
// the grid shows it), read a large block at a time and not kept: for the
// reports and exports of long lists.
class MovementListReader
{
public:
    explicit MovementListReader(const MovementListModel &model);
    ~MovementListReader();
    void rewind();
    // Moves to the next row; false after the last. Throws DbError.
    bool next();
    QVariant value(const QString &column) const;

private:
    static constexpr int kReadBlock = 2048;
    const MovementListModel &m_model;
    std::unique_ptr<MovementCursor> m_cursor;
    std::vector<MovementRow> m_rows;
    size_t m_pos = 0;
    bool m_started = false;
    bool m_end = false;
};
