/*
 * A table model over the multi-line entry's list of BulkLine values, one row per line and one
 * column per Column value. Each column maps to exactly one field: numberOf gives the Fixed fields
 * and textOf the QString fields, and data and setData choose their handling by which of the two
 * returns a pointer. Typed numbers are parsed and the line's amounts are recomputed with
 * CalcSatirTutar. Typed text is normalised, and a non-empty stock code or barcode is passed to the
 * onStockText callback. totalsChanged follows every change to the amounts, so that a listener can
 * refresh the sums.
 */
#include "stock/bulk/lines_model.h"

#include "platform/numberformat.h"
#include "stock/common/stock_text.h"

#include <QColor>

namespace bulk {

namespace {

const char *const kTitles[] = {"Vovada Numarası", "Stok Kodu",      "Cinsi",      "Miktarı",        "Birimi",
                               "Birim Fiyatı",    "İskonto %",      "İskonto Tutarı", "Kdv %",      "KDV Tutarı",
                               "Tutarı",          "Açıklama",       "Satıcı - Müşteri", "Evrak No", "Özel No"};

// The grouped display mask for numeric cells. Editors get the general format instead.
const QString kDisplayMask = QStringLiteral("#,###0.###");

// Points into the line for the seven numeric columns and returns null for all others. TUTAR is
// included here, so it is shown right-aligned, though flags keeps it from being edited.
Fixed *numberOf(BulkLine &l, int column)
{
    switch (column) {
    case BulkLinesModel::MIKTAR: return &l.MIKTAR;
    case BulkLinesModel::FIYAT: return &l.FIYAT;
    case BulkLinesModel::ISKONTO: return &l.ISKONTO;
    case BulkLinesModel::ISK_TUT: return &l.ISK_TUT;
    case BulkLinesModel::KDV: return &l.KDV;
    case BulkLinesModel::KDV_TUT: return &l.KDV_TUT;
    case BulkLinesModel::TUTAR: return &l.TUTAR;
    default: return nullptr;
    }
}

// Points into the line for the eight text columns. Together with numberOf it covers all fifteen
// columns of the enum.
QString *textOf(BulkLine &l, int column)
{
    switch (column) {
    case BulkLinesModel::DUDODENO: return &l.DUDODENO;
    case BulkLinesModel::STOK_KODU: return &l.STOK_KODU;
    case BulkLinesModel::CINSI: return &l.CINSI;
    case BulkLinesModel::BIRIMI: return &l.BIRIMI;
    case BulkLinesModel::ACIKLAMA1: return &l.ACIKLAMA1;
    case BulkLinesModel::ISLEMYAPILAN: return &l.ISLEMYAPILAN;
    case BulkLinesModel::EVRAKNO: return &l.EVRAKNO;
    case BulkLinesModel::OZELNO: return &l.OZELNO;
    default: return nullptr;
    }
}

} // namespace

BulkLinesModel::BulkLinesModel(QObject *parent) : QAbstractTableModel(parent) {}

// The model is reset so that views drop all their rows. totalsChanged then lets the sums follow
// the new lines.
void BulkLinesModel::setLines(const BulkLines &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
    emit totalsChanged();
}

// Row indices out of range are ignored. The whole row is signalled because a lookup can change
// every field of the line.
void BulkLinesModel::setLine(int row, const BulkLine &line)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row] = line;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit totalsChanged();
}

// Returns the index of the new row, which equals the old row count.
int BulkLinesModel::appendLine()
{
    const int row = static_cast<int>(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append(BulkLine{});
    endInsertRows();
    return row;
}

void BulkLinesModel::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    emit totalsChanged();
}

// Walks from the end so that removing a row does not shift rows not yet visited. Only lines equal
// to a default BulkLine go, so a line with any field set stays. Each removal sends its own
// totalsChanged.
void BulkLinesModel::dropEmptyLines()
{
    for (int row = static_cast<int>(m_lines.size()) - 1; row >= 0; --row)
        if (m_lines[row] == BulkLine{})
            removeLine(row);
}

int BulkLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int BulkLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BulkLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    // The cast lets the non-const helpers be shared with setData. Here the line is only read.
    BulkLine &l = const_cast<BulkLine &>(m_lines[index.row()]);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (Fixed *n = numberOf(l, column)) {
            // ISKONTO and KDV are empty on a new line.
            if (*n == 0 && (column == ISKONTO || column == KDV) && role == Qt::DisplayRole)
                return QString();
            // Editors get formatGeneralFixed text, even for a zero rate that the cell shows as
            // empty. Displayed cells use the grouped mask.
            return role == Qt::EditRole ? formatGeneralFixed(*n) : formatMask(kDisplayMask, *n);
        }
        if (QString *t = textOf(l, column))
            return *t;
        return {};
    case Qt::TextAlignmentRole:
        return numberOf(l, column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // DRM is checked before KRITIK, so a line with both flags is red with white text.
    case Qt::BackgroundRole:
        if (l.DRM)
            return QColor(Qt::red);
        if (l.KRITIK)
            return QColor(Qt::yellow);
        return {};
    case Qt::ForegroundRole:
        if (l.DRM)
            return QColor(Qt::white);
        if (l.KRITIK)
            return QColor(Qt::blue);
        return {};
    default:
        return {};
    }
}

bool BulkLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only edits in EditRole are accepted, and only for rows that exist.
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_lines.size())
        return false;
    const int row = index.row();
    const int column = index.column();
    BulkLine &l = m_lines[row];
    if (Fixed *n = numberOf(l, column)) {
        bool ok = false;
        const QString text = value.toString().trimmed();
        // Empty text counts as zero. Text that does not parse is refused, and the cell keeps its
        // old value.
        const Fixed typed = text.isEmpty() ? 0 : parseFixed(text, &ok);
        if (!text.isEmpty() && !ok)
            return false;
        *n = typed;
        // Typed amounts give way to the computed ones.
        CalcSatirTutar(l);
    } else if (QString *t = textOf(l, column)) {
        // Stock codes go through TypedStockCode. DUDODENO is normalised with a limit of 25 and
        // CINSI with a limit of 80.
        QString text = value.toString();
        if (column == STOK_KODU)
            text = TypedStockCode(text);
        else if (column == DUDODENO)
            text = NormalizeStockName(text, 25);
        else if (column == CINSI)
            text = NormalizeStockName(text, 80);
        // Unchanged text returns true with no signals, so confirming the same code again does not
        // start another lookup.
        if (*t == text)
            return true;
        *t = text;
        cutToColumns(l);
        // The row is repainted before the callback so that the typed text shows while the lookup
        // runs. The callback gets mode 1 for DUDODENO and 2 for STOK_KODU, and this path sends no
        // totalsChanged.
        if ((column == STOK_KODU || column == DUDODENO) && onStockText && !text.isEmpty()) {
            emit dataChanged(this->index(row, 0), this->index(row, ColumnCount - 1));
            onStockText(row, column == DUDODENO ? 1 : 2, text);
            return true;
        }
    } else {
        return false;
    }
    emit dataChanged(this->index(row, 0), this->index(row, ColumnCount - 1));
    emit totalsChanged();
    return true;
}

Qt::ItemFlags BulkLinesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // TUTAR is computed from the other amounts, so it is never editable.
    if (index.column() != TUTAR)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant BulkLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles are given only for horizontal display headers in range. Everything else, such as row
    // numbers, comes from the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(kTitles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace bulk
