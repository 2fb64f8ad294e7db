/*
 * ValueStore keeps QVariant values densely. Each cell holds a 32-bit meta word, with its kind in
 * the top three bits and a type id or text length in the lower 29, plus a 64-bit payload split
 * into lo and hi. Texts are copied into shared char16_t blocks, and values it cannot pack stay
 * whole in a side list. QueryRows is a table model over a moved-in QSqlQuery that appends each
 * row's values to the store.
 */
#include "db/query_rows.h"

#include <QDate>
#include <QSqlError>

#include <cstring>

namespace {

enum Kind : std::uint32_t { Null, Integer, Real, Text, Date, Other };
constexpr std::uint32_t kKindShift = 29;
// The low mask is 2^29 - 1, the largest type id or text length a cell can record; anything larger
// falls back to Other.
constexpr std::uint32_t kLowMask = (1u << kKindShift) - 1;

constexpr std::uint32_t meta(Kind kind, std::uint32_t low)
{
    return (std::uint32_t(kind) << kKindShift) | low;
}

bool isInteger(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

} // namespace

// ------------------------------------------------------------ ValueStore

ValueStore::Cell &ValueStore::next()
{
    const std::size_t inBlock = m_size % kCellBlock;
    // A block opens whenever the count reaches a multiple of kCellBlock, so cell i lives in block
    // i / kCellBlock at slot i % kCellBlock, exactly as at() reads it.
    if (inBlock == 0)
        m_cells.emplace_back(new Cell[kCellBlock]);
    ++m_size;
    Cell &c = m_cells.back()[inBlock];
    c = Cell{0, 0, 0};
    return c;
}

void ValueStore::setPayload(Cell &c, std::uint64_t v) const
{
    c.lo = std::uint32_t(v);
    c.hi = std::uint32_t(v >> 32);
}

std::uint64_t ValueStore::payload(const Cell &c)
{
    return (std::uint64_t(c.hi) << 32) | c.lo;
}

void ValueStore::append(const QVariant &value)
{
    Cell &c = next();
    const int type = value.typeId();
    const auto other = [&] {
        setPayload(c, m_others.size());
        c.meta = meta(Other, 0);
        m_others.push_back(value);
    };
    if (type < 0 || std::uint32_t(type) > kLowMask) {
        other();
        return;
    }
    // A null keeps its type id, so at() returns a null of the same type.
    if (value.isNull()) {
        c.meta = meta(Null, std::uint32_t(type));
        return;
    }
    if (isInteger(type)) {
        // ULongLong goes through toULongLong to keep values above the signed range. The others
        // widen through toLongLong and narrow again on read, so an Int -1 is stored as all ones
        // and int(p) gives -1 back.
        setPayload(c, type == QMetaType::ULongLong ? value.toULongLong() : std::uint64_t(value.toLongLong()));
        c.meta = meta(Integer, std::uint32_t(type));
    } else if (type == QMetaType::Double) {
        const double d = value.toDouble();
        std::uint64_t bits;
        // memcpy keeps the double's exact bits without breaking aliasing rules; at() copies them
        // back the same way.
        std::memcpy(&bits, &d, sizeof bits);
        setPayload(c, bits);
        c.meta = meta(Real, 0);
    } else if (type == QMetaType::QDate) {
        setPayload(c, std::uint64_t(value.toDate().toJulianDay()));
        c.meta = meta(Date, 0);
    } else if (type == QMetaType::QString) {
        const QString s = value.toString();
        const qsizetype n = s.size();
        if (n == 0) {
            c.meta = meta(Text, 0);
            return;
        }
        if (std::uint64_t(n) > kLowMask) {
            other();
            return;
        }
        // When the current block lacks room, its rest stays unused and a new block opens; after
        // clear m_textUsed equals kTextBlock, so the first text always opens a block.
        if (n > kTextBlock - m_textUsed) {
            // A text longer than a block gets one of its own.
            m_texts.emplace_back(new char16_t[size_t(std::max(n, kTextBlock))]);
            m_textUsed = 0;
        }
        char16_t *at = m_texts.back().get() + m_textUsed;
        std::memcpy(at, s.utf16(), size_t(n) * sizeof(char16_t));
        // lo holds the block index and hi the offset within it; at() reads c.lo and c.hi directly.
        setPayload(c, (std::uint64_t(m_textUsed) << 32) | std::uint64_t(m_texts.size() - 1));
        c.meta = meta(Text, std::uint32_t(n));
        // A text that needed an oversized block marks it full, so the next text opens another.
        m_textUsed = n > kTextBlock ? kTextBlock : m_textUsed + n;
    } else {
        other();
    }
}

QVariant ValueStore::at(std::size_t index) const
{
    if (index >= m_size)
        return {};
    const Cell &c = m_cells[index / kCellBlock][index % kCellBlock];
    const std::uint32_t low = c.meta & kLowMask;
    const std::uint64_t p = payload(c);
    switch (Kind(c.meta >> kKindShift)) {
    case Null: return QVariant(QMetaType(int(low)));
    case Integer:
        switch (int(low)) {
        case QMetaType::Int: return int(p);
        case QMetaType::UInt: return uint(p);
        case QMetaType::ULongLong: return qulonglong(p);
        case QMetaType::Short: return QVariant::fromValue(short(p));
        case QMetaType::UShort: return QVariant::fromValue(ushort(p));
        case QMetaType::Bool: return p != 0;
        default: return qlonglong(p);
        }
    case Real: {
        double d;
        std::memcpy(&d, &p, sizeof d);
        return d;
    }
    case Date: return QDate::fromJulianDay(qint64(p));
    case Text: {
        // An empty text comes back as a non-null empty string, unlike the Null kind.
        if (low == 0)
            return QStringLiteral("");
        const char16_t *block = m_texts[std::size_t(c.lo)].get();
        return QString(reinterpret_cast<const QChar *>(block + c.hi), qsizetype(low));
    }
    case Other: return m_others[std::size_t(p)];
    }
    return {};
}

void ValueStore::clear()
{
    m_cells.clear();
    m_texts.clear();
    m_textUsed = kTextBlock;
    m_others.clear();
    m_size = 0;
}

// ------------------------------------------------------------ QueryRows

QueryRows::QueryRows(QSqlQuery &&query)
    : m_query(std::move(query)), m_columns(m_query.record()), m_width(m_columns.count())
{
    // A statement that is not a SELECT, or has no columns, has nothing to read and is finished at
    // once; pull then reads nothing.
    m_more = m_query.isSelect() && m_width > 0;
    if (!m_more)
        m_query.finish();
}

int QueryRows::pull(int limit, QString *error, bool *failed)
{
    int n = 0;
    while (m_more && (limit < 0 || n < limit)) {
        if (!m_query.next()) {
            m_more = false;
            const QSqlError e = m_query.lastError();
            // Done with the statement: a finished read holds nothing open.
            m_query.finish();
            // next() returns false both at the end and on an error; only a valid lastError marks a
            // failure. failed must point somewhere, while error may be null.
            if (e.isValid()) {
                *failed = true;
                if (error)
                    *error = e.text();
            }
            break;
        }
        for (int c = 0; c < m_width; ++c)
            m_values.append(m_query.value(c));
        ++n;
    }
    return n;
}

bool QueryRows::read(int limit, QString *error)
{
    bool failed = false;
    // Unlike fetchMore, read counts the rows without telling attached views.
    m_rows += pull(limit, error, &failed);
    return !failed;
}

QVariant QueryRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return at(index.row(), index.column());
}

QVariant QueryRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_width)
        return m_columns.fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void QueryRows::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The rows are in the store before the view hears of them; it is told how many.
    bool failed = false;
    QString error;
    const int added = pull(kStep, &error, &failed);
    if (failed)
        qWarning("%s", qPrintable(error)); // the rows read so far stay
    // With no rows added, no insert is announced, since the range would be empty.
    if (added == 0)
        return;
    beginInsertRows({}, m_rows, m_rows + added - 1);
    m_rows += added;
    endInsertRows();
}

QSqlRecord QueryRows::record(int row) const
{
    QSqlRecord r = m_columns;
    for (int c = 0; c < m_width; ++c)
        r.setValue(c, at(row, c));
    return r;
}
