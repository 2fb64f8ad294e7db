#pragma once
// The rows of a query, read forward-only into a compact store: numbers and
// dates flat, texts in large shared blocks, anything else as a QVariant
// beside them. A scrollable SQLite result keeps a QVariant of every value
// and grows its store in small steps; on a list of 100,000 cards that costs
// seconds and some hundred megabytes, most of it in fresh memory pages.
#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// Values appended row by row and read back by index as QVariants of the
// type they came in (a null keeps its type).
class ValueStore
{
public:
    void append(const QVariant &value);
    QVariant at(std::size_t index) const;
    std::size_t size() const { return m_size; }
    void clear();

private:
    // No initialisers: a block's memory is only touched as its cells fill.
    struct Cell {
        std::uint32_t lo, hi; // the payload: a number, a text's place, an index
        std::uint32_t meta;   // the kind (top 3 bits) and a type id or a text's length
    };
    static constexpr std::size_t kCellBlock = 1 << 16;
    static constexpr qsizetype kTextBlock = 1 << 20; // characters

    Cell &next();
    void setPayload(Cell &c, std::uint64_t v) const;
    static std::uint64_t payload(const Cell &c);

    std::vector<std::unique_ptr<Cell[]>> m_cells;
    std::vector<std::unique_ptr<char16_t[]>> m_texts; // full blocks, then the one being filled
    qsizetype m_textUsed = kTextBlock;                 // characters used of the last block
    std::vector<QVariant> m_others;
    std::size_t m_size = 0;
};

// A table model over a statement's rows. Either every row is read at once,
// or the first ones and more as a view scrolls (canFetchMore/fetchMore);
// once the last row is read the statement is finished.
class QueryRows : public QAbstractTableModel
{
public:
    static constexpr int kStep = 256; // rows read at a time for a scrolling view

    // `query` executed, forward-only.
    explicit QueryRows(QSqlQuery &&query);

    // Reads up to `limit` more rows (every row when negative) before any
    // view is attached; false with the driver's message when it fails.
    bool read(int limit, QString *error);

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_width; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && m_more; }
    void fetchMore(const QModelIndex &parent) override;

    const QSqlRecord &columns() const { return m_columns; }
    QVariant at(int row, int column) const
    {
        return m_values.at(std::size_t(row) * std::size_t(m_width) + std::size_t(column));
    }
    QSqlRecord record(int row) const;

private:
    // Appends up to `limit` whole rows to the store: how many.
    int pull(int limit, QString *error, bool *failed);

    QSqlQuery m_query;
    QSqlRecord m_columns;
    int m_width;
    int m_rows = 0;
    bool m_more = false;
    ValueStore m_values;
};
