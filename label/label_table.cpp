#include "label/label_table.h"

#include <algorithm>

namespace {
constexpr int kBlockRows = 256;
constexpr int kMaxBlocks = 64;
} // namespace

LabelTable::LabelTable(QObject *parent) : QAbstractTableModel(parent) {}

bool LabelTable::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool LabelTable::open(const QString &path)
{
    close();
    if (!m_group.open(path))
        return fail(m_group.lastError());
    beginResetModel();
    m_blocks.clear();
    const bool ok = m_group.ids(m_ids);
    m_state = State::Browse;
    m_current = m_ids.empty() ? -1 : 0;
    endResetModel();
    if (!ok) {
        m_error = m_group.lastError();
        close();
        return false;
    }
    emit stateChanged();
    emit recordsChanged();
    emit currentRowChanged(m_current);
    return true;
}

void LabelTable::close()
{
    if (m_state == State::Inactive && !m_group.isOpen())
        return;
    beginResetModel();
    m_group.close();
    m_ids.clear();
    m_blocks.clear();
    m_state = State::Inactive;
    m_current = -1;
    m_modified = false;
    endResetModel();
    emit stateChanged();
    emit recordsChanged();
}

const LabelRecord *LabelTable::cached(int row) const
{
    if (row < 0 || row >= recordCount())
        return nullptr;
    const int block = row / kBlockRows;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        if (m_blocks.size() >= kMaxBlocks)
            m_blocks.clear();
        const int firstRow = block * kBlockRows;
        const int lastRow = std::min(recordCount(), firstRow + kBlockRows) - 1;
        std::vector<std::pair<qint64, LabelRecord>> rows;
        auto &group = const_cast<LabelGroup &>(m_group);
        group.read(m_ids[static_cast<size_t>(firstRow)], m_ids[static_cast<size_t>(lastRow)], rows);
        std::vector<LabelRecord> records(static_cast<size_t>(lastRow - firstRow + 1));
        size_t k = 0;
        for (int r = firstRow; r <= lastRow; ++r) {
            while (k < rows.size() && rows[k].first < m_ids[static_cast<size_t>(r)])
                ++k;
            if (k < rows.size() && rows[k].first == m_ids[static_cast<size_t>(r)])
                records[static_cast<size_t>(r - firstRow)] = rows[k].second;
        }
        it = m_blocks.insert(block, std::move(records));
    }
    return &it.value()[static_cast<size_t>(row - block * kBlockRows)];
}

LabelRecord LabelTable::record(int row) const
{
    if (isEditing() && row == m_current)
        return m_buffer;
    const LabelRecord *r = cached(row);
    return r ? *r : LabelRecord();
}

LabelRecord LabelTable::currentRecord() const
{
    return record(m_current);
}

QString LabelTable::field(int column) const
{
    const LabelRecord r = currentRecord();
    return column == NM ? r.NM : r.TN;
}

void LabelTable::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

bool LabelTable::checkBrowseMode()
{
    if (!isEditing())
        return true;
    if (m_modified)
        return post();
    cancel();
    return true;
}

bool LabelTable::moveTo(int row)
{
    if (m_state == State::Inactive)
        return false;
    if (!checkBrowseMode())
        return false;
    if (recordCount() == 0)
        return true;
    setCurrent(std::clamp(row, 0, recordCount() - 1));
    return true;
}

bool LabelTable::append()
{
    if (m_state == State::Inactive || !checkBrowseMode())
        return false;
    const int row = recordCount();
    beginInsertRows({}, row, row);
    m_state = State::Insert;
    m_buffer = {};
    m_modified = false;
    endInsertRows();
    setCurrent(row);
    emit stateChanged();
    return true;
}

bool LabelTable::edit()
{
    if (m_state == State::Inactive)
        return false;
    if (isEditing())
        return true;
    if (recordCount() == 0)
        return append();
    m_buffer = record(m_current);
    m_modified = false;
    m_state = State::Edit;
    emit stateChanged();
    return true;
}

void LabelTable::setField(int column, const QString &text)
{
    if (!isEditing() && !edit())
        return;
    QString &target = column == NM ? m_buffer.NM : m_buffer.TN;
    const QString cut = cutLabelText(text);
    if (target == cut)
        return;
    target = cut;
    m_modified = true;
    emit dataChanged(index(m_current, column), index(m_current, column));
    emit stateChanged();
}

bool LabelTable::post()
{
    if (m_state == State::Insert) {
        const qint64 id = m_group.append(m_buffer);
        if (id < 0)
            return fail(m_group.lastError());
        m_ids.push_back(id);
        // The last block was read when it was shorter.
        m_blocks.remove(m_current / kBlockRows);
    } else if (m_state == State::Edit) {
        if (!m_group.update(m_ids[static_cast<size_t>(m_current)], m_buffer))
            return fail(m_group.lastError());
    } else {
        return true;
    }
    const auto block = m_blocks.find(m_current / kBlockRows);
    if (block != m_blocks.end())
        block.value()[static_cast<size_t>(m_current % kBlockRows)] = m_buffer;
    m_state = State::Browse;
    m_modified = false;
    emit dataChanged(index(m_current, 0), index(m_current, 1));
    emit stateChanged();
    emit recordsChanged();
    return true;
}

void LabelTable::cancel()
{
    if (m_state == State::Insert) {
        const int row = recordCount();
        beginRemoveRows({}, row, row);
        m_state = State::Browse;
        m_modified = false;
        endRemoveRows();
        setCurrent(recordCount() - 1);
        emit stateChanged();
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        m_modified = false;
        emit dataChanged(index(m_current, 0), index(m_current, 1));
        emit stateChanged();
    }
}

bool LabelTable::deleteCurrent()
{
    // A new record not saved yet is the current one: it is the one that goes.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (!checkBrowseMode())
        return false;
    if (recordCount() == 0 || m_current < 0)
        return true;
    const int row = m_current;
    if (!m_group.remove(m_ids[static_cast<size_t>(row)]))
        return fail(m_group.lastError());
    beginRemoveRows({}, row, row);
    m_ids.erase(m_ids.begin() + row);
    m_blocks.clear();
    endRemoveRows();
    m_current = -1;
    setCurrent(std::min(row, recordCount() - 1));
    emit recordsChanged();
    return true;
}

bool LabelTable::reload(int currentAfter)
{
    beginResetModel();
    m_blocks.clear();
    const bool ok = m_group.ids(m_ids);
    m_state = State::Browse;
    m_modified = false;
    m_current = -1;
    endResetModel();
    setCurrent(m_ids.empty() ? -1 : std::clamp(currentAfter, 0, recordCount() - 1));
    emit stateChanged();
    emit recordsChanged();
    return ok || fail(m_group.lastError());
}

bool LabelTable::deleteAll()
{
    if (!checkBrowseMode())
        return false;
    const bool ok = m_group.removeAll();
    const QString why = m_group.lastError();
    reload(0);
    return ok || fail(why);
}

bool LabelTable::appendMany(qint64 count, const LabelGroup::Source &source, const LabelGroup::Progress &progress)
{
    if (!checkBrowseMode())
        return false;
    const int current = m_current;
    const bool ok = m_group.appendMany(count, source, progress);
    const QString why = m_group.lastError();
    // The last new record becomes current; after a stop or a failure the
    // group is as it was, and so is the current record.
    reload(ok ? INT_MAX : current);
    return ok || fail(why);
}

bool LabelTable::replaceAll(const std::vector<LabelRecord> &records, const LabelGroup::Progress &progress)
{
    if (!checkBrowseMode())
        return false;
    const bool ok = m_group.appendMany(
        static_cast<qint64>(records.size()), [&](qint64 i) { return records[static_cast<size_t>(i)]; }, progress,
        true);
    const QString why = m_group.lastError();
    reload(0);
    return ok || fail(why);
}

bool LabelTable::locate(int column, const QString &prefix)
{
    if (!checkBrowseMode())
        return false;
    const qint64 id = m_group.findPrefix(column, prefix);
    if (id < 0)
        return false;
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end() || *it != id)
        return false;
    setCurrent(static_cast<int>(it - m_ids.begin()));
    return true;
}

int LabelTable::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return recordCount() + (m_state == State::Insert ? 1 : 0);
}

int LabelTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LabelTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const LabelRecord r = record(index.row());
        return index.column() == NM ? r.NM : r.TN;
    }
    return {};
}

bool LabelTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    if (index.row() != m_current && !moveTo(index.row()))
        return false;
    if (value.toString() == field(index.column()))
        return true;
    setField(index.column(), value.toString());
    return true;
}

QVariant LabelTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == NM ? QStringLiteral("Vovada Numarası") : QStringLiteral("Tanım");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LabelTable::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}
