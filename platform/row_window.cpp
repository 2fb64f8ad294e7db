/*
 * Serves the rows of a long list by row number while holding only some blocks of kBlock rows, each
 * read from a ListSource when first needed. start() reads block 0. Until the count is known,
 * readOn() grows the list in whole blocks through a Cursor, and count() or changedFrom() settle
 * the total. A missing block is fetched by load(), which prefers going on from the open Cursor,
 * then a keyed read beside a block whose edge keys are remembered, then an offset from the nearer
 * end. Edge keys outlive evicted rows, so a block can be found again by key, and locate() turns a
 * key into a row number.
 */
#include "platform/row_window.h"

#include <algorithm>

ListReadError::ListReadError(const QString &message, const QString &statement)
    : std::runtime_error(message.toStdString()), message(message), statement(statement)
{
}

// Rows after a key, in order, from one open statement at a time. Each
// statement reads a window of rows; the windows grow as the reading goes on,
// so a few screens cost little and a long scroll few statements.
class RowWindow::Cursor
{
public:
    // `after` is both where the first statement starts and the last key handed out, so a failure
    // before any row is handed out starts again there.
    Cursor(ListSource &source, const ListKey &after, int firstWindow, int largestWindow)
        : m_source(source), m_after(after), m_handed(after), m_window(firstWindow), m_largest(largestWindow)
    {
    }

    // Up to `count` following rows; fewer only at the end of the list. A
    // failed step throws; the next call starts again after the last row
    // handed out.
    std::vector<ListRow> next(qint64 count)
    {
        std::vector<ListRow> out;
        ListKey last = m_handed;
        try {
            while (!m_end && static_cast<qint64>(out.size()) < count) {
                if (!m_statement) {
                    ListRead r;
                    r.from = &m_after;
                    r.limit = m_window;
                    m_statement = m_source.select(r);
                    m_inWindow = 0;
                }
                ListRow row;
                if (!m_statement->next(row)) {
                    // A full window may have more rows after it; a short one ends the list.
                    const bool full = m_inWindow >= m_window;
                    m_statement.reset();
                    m_after = last;
                    // Windows double up to m_largest: from 1024 with a largest of 65536 they run
                    // 1024, 2048, 4096 and on, so reading 100000 rows to the end takes seven
                    // statements.
                    m_window = std::min(m_window * 2, m_largest);
                    m_end = !full;
                    continue;
                }
                ++m_inWindow;
                last = m_source.keyOf(row);
                out.push_back(std::move(row));
            }
        } catch (...) {
            // Rows read before the failure are not handed out: they are read again.
            m_statement.reset();
            // m_after may have moved past rows of this call when a window closed, so it goes back
            // to the last key handed out.
            m_after = m_handed;
            m_end = false;
            throw;
        }
        m_after = last;
        m_handed = last;
        return out;
    }

    bool atEnd() const { return m_end; }
    bool open() const { return m_statement != nullptr; }
    // Keeps m_after and the window size, so the next call opens a new statement after the last row
    // handed out.
    void finish() { m_statement.reset(); }

private:
    ListSource &m_source;
    ListKey m_after;  // the statement to open reads after this key
    ListKey m_handed; // the last row handed out
    std::unique_ptr<ListStatement> m_statement;
    int m_window;
    int m_largest;
    int m_inWindow = 0;
    bool m_end = false;
};

RowWindow::RowWindow(std::unique_ptr<ListSource> source) : m_source(std::move(source))
{
    // One block per statement instead of four, since such a driver holds each statement's whole
    // result.
    if (m_source->fetchesWholeResults())
        m_firstWindow = kBlock;
}

RowWindow::~RowWindow() = default;

void RowWindow::setCursorWindow(int first, int largest)
{
    // (0, 10) becomes 1 and 10; (512, 100) becomes 512 and 512. Only Cursors made afterwards use
    // them.
    m_firstWindow = std::max(first, 1);
    m_largestWindow = std::max(largest, m_firstWindow);
}

std::vector<ListRow> RowWindow::readAll(const ListRead &read)
{
    std::vector<ListRow> out;
    out.reserve(static_cast<size_t>(std::max(read.limit, 0)));
    std::unique_ptr<ListStatement> s = m_source->select(read);
    ListRow row;
    while (static_cast<int>(out.size()) < read.limit && s->next(row))
        out.push_back(std::move(row));
    if (read.backwards)
        std::reverse(out.begin(), out.end());
    return out;
}

void RowWindow::start()
{
    m_blocks.clear();
    m_firstKeys.clear();
    m_lastKeys.clear();
    m_cursor.reset();
    m_cursorBlock = -1;
    m_rows = 0;
    m_countKnown = false;
    ListRead r;
    r.limit = kBlock;
    std::vector<ListRow> rows = readAll(r);
    m_rows = static_cast<qint64>(rows.size());
    // Fewer than a block means everything was read: 100 rows make the count 100, while exactly 256
    // leave it unknown.
    m_countKnown = m_rows < kBlock;
    keep(0, std::move(rows));
    // Block 0 counts as just loaded, so load(1) goes on from its last key through a Cursor.
    m_lastLoaded = 0;
}

qint64 RowWindow::blockRows(qint64 block) const
{
    // With 600 rows, block 2 holds 600 − 512 = 88 rows and block 3 none.
    return std::clamp<qint64>(m_rows - block * kBlock, 0, kBlock);
}

void RowWindow::keep(qint64 block, std::vector<ListRow> rows)
{
    if (rows.empty()) {
        m_blocks[block] = Block{{}, ++m_tick};
        return;
    }
    // evict() does not remove edge keys with the rows, so a neighbour can later be read after or
    // before them.
    m_firstKeys[block] = m_source->keyOf(rows.front());
    m_lastKeys[block] = m_source->keyOf(rows.back());
    m_blocks[block] = Block{std::move(rows), ++m_tick};
    evict(block);
}

void RowWindow::evict(qint64 keepBlock)
{
    while (m_blocks.size() > static_cast<size_t>(m_cacheLimit)) {
        auto oldest = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
            if (it->first != keepBlock && (oldest == m_blocks.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == m_blocks.end())
            return;
        m_blocks.erase(oldest);
    }
}

qint64 RowWindow::readOn(qint64 n)
{
    if (m_countKnown || n <= 0)
        return 0;
    // Before the count is known the rows read are whole blocks from the first.
    const qint64 first = m_rows / kBlock;
    if (!m_cursor || m_cursorBlock != first) {
        const auto key = m_lastKeys.find(first - 1);
        if (key == m_lastKeys.end())
            return 0;
        m_cursor = std::make_unique<Cursor>(*m_source, key->second, m_firstWindow, m_largestWindow);
    }
    // Whole blocks are asked for: n = 300 asks for 512.
    const qint64 want = (n + kBlock - 1) / kBlock * kBlock;
    std::vector<ListRow> rows;
    try {
        rows = m_cursor->next(want);
    } catch (...) {
        m_cursor.reset();
        m_cursorBlock = -1;
        throw;
    }
    const qint64 got = static_cast<qint64>(rows.size());
    // Cuts the rows into blocks from `first` on: 600 rows fill two blocks and 88 rows of a third.
    for (qint64 b = 0; b * kBlock < got; ++b) {
        const auto from = rows.begin() + b * kBlock;
        const auto to = rows.begin() + std::min<qint64>((b + 1) * kBlock, got);
        keep(first + b, std::vector<ListRow>(std::make_move_iterator(from), std::make_move_iterator(to)));
    }
    m_rows += got;
    m_cursorBlock = first + (got + kBlock - 1) / kBlock;
    m_lastLoaded = m_cursorBlock - 1;
    if (got < want) {
        m_countKnown = true;
        m_cursor.reset();
        m_cursorBlock = -1;
    }
    return got;
}

qint64 RowWindow::count()
{
    if (m_countKnown)
        return m_rows;
    const qint64 n = m_source->count();
    m_countKnown = true;
    // Rows may have gone since the first ones were read.
    if (n < m_rows)
        dropPast(n);
    m_rows = n;
    return m_rows;
}

void RowWindow::dropPast(qint64 rows)
{
    // The block of the last remaining row: 300 rows give block 1, cut to 300 − 256 = 44 rows; 0
    // rows give −1 and drop every block.
    const qint64 lastBlock = rows == 0 ? -1 : (rows - 1) / kBlock;
    for (auto it = m_blocks.begin(); it != m_blocks.end();)
        it = it->first > lastBlock ? m_blocks.erase(it) : std::next(it);
    m_firstKeys.erase(m_firstKeys.upper_bound(lastBlock), m_firstKeys.end());
    m_lastKeys.erase(m_lastKeys.upper_bound(lastBlock), m_lastKeys.end());
    if (auto last = m_blocks.find(lastBlock); last != m_blocks.end()) {
        auto &r = last->second.rows;
        r.resize(std::min<size_t>(r.size(), static_cast<size_t>(rows - lastBlock * kBlock)));
        if (!r.empty())
            m_lastKeys[lastBlock] = m_source->keyOf(r.back());
    }
    m_cursor.reset();
    m_cursorBlock = -1;
}

void RowWindow::load(qint64 block)
{
    // The cheapest read available is chosen: on from the Cursor, from the start for block 0, after
    // the previous block's last key, before the next block's first key, then by offset from the
    // nearer end.
    const qint64 size = blockRows(block);
    std::vector<ListRow> rows;
    ListRead r;
    r.limit = static_cast<int>(size);
    if (m_cursor && m_cursorBlock == block) {
        // Scrolling on from the open statement.
        try {
            rows = m_cursor->next(size);
        } catch (...) {
            m_cursor.reset();
            m_cursorBlock = -1;
            throw;
        }
        m_cursorBlock = block + 1;
    } else if (block == 0) {
        rows = readAll(r);
    } else if (auto before = m_lastKeys.find(block - 1); before != m_lastKeys.end() && m_lastLoaded == block - 1) {
        // The block after the one just read: go on from one open statement.
        m_cursor = std::make_unique<Cursor>(*m_source, before->second, m_firstWindow, m_largestWindow);
        m_cursorBlock = block;
        return load(block);
    } else if (before != m_lastKeys.end()) {
        r.from = &before->second;
        rows = readAll(r);
    } else if (auto after = m_firstKeys.find(block + 1); after != m_firstKeys.end()) {
        r.from = &after->second;
        r.backwards = true;
        rows = readAll(r);
    } else if (m_countKnown && (m_rows - (block + 1) * kBlock) < block * kBlock) {
        // Nearer the end: read from there, the order reversed.
        r.backwards = true;
        // Rows after this block are skipped: with 10000 rows, block 30 has 2064 after it and 7680
        // before, so 2064 are skipped.
        r.skip = m_rows - block * kBlock - size;
        rows = readAll(r);
    } else {
        r.skip = block * kBlock;
        rows = readAll(r);
    }
    m_lastLoaded = block;
    keep(block, std::move(rows));
}

const ListRow *RowWindow::row(qint64 r)
{
    // Rows past m_rows give null without a read, even while the count is unknown.
    if (r < 0 || r >= m_rows)
        return nullptr;
    const qint64 block = r / kBlock;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        load(block);
        it = m_blocks.find(block);
        if (it == m_blocks.end())
            return nullptr;
    }
    it->second.used = ++m_tick;
    const size_t i = static_cast<size_t>(r - block * kBlock);
    return i < it->second.rows.size() ? &it->second.rows[i] : nullptr;
}

const ListRow *RowWindow::held(qint64 r) const
{
    if (r < 0 || r >= m_rows)
        return nullptr;
    const auto it = m_blocks.find(r / kBlock);
    const size_t i = static_cast<size_t>(r % kBlock);
    return it != m_blocks.end() && i < it->second.rows.size() ? &it->second.rows[i] : nullptr;
}

qint64 RowWindow::locate(const ListKey &key)
{
    count();
    const qint64 at = m_source->countBefore(key);
    if (at >= m_rows)
        return -1;
    // 600 rows before the key put it in block 2 at place 88.
    const qint64 block = at / kBlock;
    const qint64 inBlock = at - block * kBlock;
    // The rows of its block before it, then it and the rest of the block.
    std::vector<ListRow> rows;
    if (inBlock > 0) {
        ListRead before;
        before.from = &key;
        before.backwards = true;
        before.limit = static_cast<int>(inBlock);
        rows = readAll(before);
    }
    ListRead from;
    from.from = &key;
    from.inclusive = true;
    from.limit = static_cast<int>(blockRows(block) - inBlock);
    std::vector<ListRow> rest = readAll(from);
    // Found only when the first row from the key carries the key's id.
    const bool found = !rest.empty() && m_source->keyOf(rest.front()).id == key.id;
    // The block is replaced only when exactly inBlock rows preceded the key, so the rows line up
    // with the block's bounds.
    if (static_cast<qint64>(rows.size()) == inBlock) {
        rows.insert(rows.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
        m_blocks.erase(block);
        m_lastLoaded = block;
        keep(block, std::move(rows));
    }
    return found ? at : -1;
}

void RowWindow::changedFrom(qint64 row, qint64 rows)
{
    // A negative row counts as 0; row 300 drops block 1 and all after it, with their edge keys.
    const qint64 first = std::max<qint64>(row, 0) / kBlock;
    for (auto it = m_blocks.lower_bound(first); it != m_blocks.end();)
        it = m_blocks.erase(it);
    m_firstKeys.erase(m_firstKeys.lower_bound(first), m_firstKeys.end());
    m_lastKeys.erase(m_lastKeys.lower_bound(first), m_lastKeys.end());
    m_cursor.reset();
    m_cursorBlock = -1;
    m_lastLoaded = -1;
    m_rows = rows;
    m_countKnown = true;
}

void RowWindow::setHeld(qint64 r, ListRow row)
{
    const auto it = m_blocks.find(r / kBlock);
    const size_t i = static_cast<size_t>(r % kBlock);
    if (it != m_blocks.end() && i < it->second.rows.size())
        it->second.rows[i] = std::move(row);
}

void RowWindow::release()
{
    // The Cursor keeps its place, so load() of its block opens a new statement after the last row
    // handed out.
    if (m_cursor)
        m_cursor->finish();
}

bool RowWindow::holdsStatement() const
{
    return m_cursor && m_cursor->open();
}

qint64 RowWindow::heldRows() const
{
    qint64 n = 0;
    for (const auto &b : m_blocks)
        n += static_cast<qint64>(b.second.rows.size());
    return n;
}
