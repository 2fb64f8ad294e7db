#pragma once
// A list too long to read at once, read the way a grid shows it: the first
// rows on their own, the rest a block at a time as they are looked at, and
// only the blocks last looked at kept. Rows are found again by their key
// (the sort value and a unique id) rather than by counting, so a block next
// to a known one costs one keyed read; scrolling on reads from one open
// statement, so a sorted list is sorted once and not once a block. The row
// count comes from its own count when it is asked for.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// A row as read: the values of the source's columns.
using ListRow = std::vector<QVariant>;

// A row's place in the list's order.
struct ListKey {
    QVariant value; // of the sort column (unused when the list is in id order)
    QVariant id;    // unique, never null
    bool operator==(const ListKey &o) const { return value == o.value && id == o.id; }
};

// A source that cannot read throws this.
class ListReadError : public std::runtime_error
{
public:
    ListReadError(const QString &message, const QString &statement);
    QString message;
    QString statement;
};

// What to read: `limit` rows from an end of the list or from a key.
struct ListRead {
    const ListKey *from = nullptr; // none: from the first (or, backwards, the last) row
    bool backwards = false;        // towards the start, nearest first
    bool inclusive = false;        // the row of `from` itself too
    qint64 skip = 0;               // rows passed over first
    int limit = 1;
};

// One statement's rows, read as asked for.
class ListStatement
{
public:
    virtual ~ListStatement() = default;
    // The next row; false after the last. Throws ListReadError.
    virtual bool next(ListRow &row) = 0;
};

class ListSource
{
public:
    virtual ~ListSource() = default;
    // The names of the row's columns (known once a statement ran).
    virtual QStringList columnNames() const = 0;
    virtual ListKey keyOf(const ListRow &row) const = 0;
    // Each throws ListReadError.
    virtual std::unique_ptr<ListStatement> select(const ListRead &read) = 0;
    virtual qint64 count() = 0;
    // The rows before `key` in the list's order.
    virtual qint64 countBefore(const ListKey &key) = 0;
    // True when the driver reads every row of a statement as it runs (it
    // holds whole results): each statement then reads no more than is
    // needed soon, so scrolling on starts with one block.
    virtual bool fetchesWholeResults() const { return false; }
};

class RowWindow
{
public:
    static constexpr int kBlock = 256;
    // Blocks kept by default; the rest are read again when shown.
    static constexpr int kCachedBlocks = 48;
    // The largest window of rows one open statement reads when scrolling on;
    // a driver that holds a whole result in memory holds one window.
    static constexpr int kCursorWindow = 65536;

    explicit RowWindow(std::unique_ptr<ListSource> source);
    ~RowWindow();
    RowWindow(const RowWindow &) = delete;
    RowWindow &operator=(const RowWindow &) = delete;

    ListSource &source() { return *m_source; }

    // Reads the first block. Throws ListReadError.
    void start();
    // The rows known: all of them once the count is known, else those read.
    qint64 rows() const { return m_rows; }
    bool countKnown() const { return m_countKnown; }
    // Before the count is known: reads up to `n` more rows in order; how
    // many were added (fewer than asked: the end was reached and the count
    // is known). Throws ListReadError.
    qint64 readOn(qint64 n);
    // Makes the row count known, by the source's count. Throws ListReadError.
    qint64 count();

    // A row, read with its block when it is not held; null past the end.
    // Throws ListReadError.
    const ListRow *row(qint64 r);
    // A row only when it is held (nothing is read).
    const ListRow *held(qint64 r) const;
    // The row number of a key, its block read around it; -1 when no row
    // has it. Makes the count known. Throws ListReadError.
    qint64 locate(const ListKey &key);

    // The rows from `row` on are no longer what was read (the list's owner
    // added or removed rows there); the list now has `rows` rows.
    void changedFrom(qint64 row, qint64 rows);
    // A held row changed by the list's owner.
    void setHeld(qint64 r, ListRow row);

    // Finishes the open statement of scrolling on, if any (the next block
    // in order opens another); nothing else is forgotten.
    void release();
    bool holdsStatement() const;

    // Rows held in memory: bounded by the cache limit times kBlock.
    qint64 heldRows() const;
    void setCacheLimit(int blocks) { m_cacheLimit = std::max(blocks, 2); }
    void setCursorWindow(int first, int largest);

private:
    struct Block {
        std::vector<ListRow> rows;
        quint64 used = 0;
    };
    class Cursor;

    std::vector<ListRow> readAll(const ListRead &read);
    void load(qint64 block);
    void keep(qint64 block, std::vector<ListRow> rows);
    void evict(qint64 keepBlock);
    qint64 blockRows(qint64 block) const;
    void dropPast(qint64 rows);

    std::unique_ptr<ListSource> m_source;
    qint64 m_rows = 0;
    bool m_countKnown = false;
    std::map<qint64, Block> m_blocks;
    std::map<qint64, ListKey> m_firstKeys, m_lastKeys;
    quint64 m_tick = 0;
    int m_cacheLimit = kCachedBlocks;
    int m_firstWindow = 4 * kBlock;
    int m_largestWindow = kCursorWindow;
    std::unique_ptr<Cursor> m_cursor;
    qint64 m_cursorBlock = -1; // the block the open statement reads next
    qint64 m_lastLoaded = -1;
};
