#include "label/label_table.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The busy wait of the group's connection for the reads in its scope, put
// back afterwards.
class GroupReadWait
{
public:
    GroupReadWait(const QString &connection, int ms) : m_db(QSqlDatabase::database(connection, false))
    {
        QSqlQuery q(m_db);
        // Changed only when it can be put back.
        if (q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next()) {
            m_was = q.value(0).toInt();
            set(ms);
        }
    }
    ~GroupReadWait()
    {
        if (m_was >= 0)
            set(m_was);
    }
    GroupReadWait(const GroupReadWait &) = delete;
    GroupReadWait &operator=(const GroupReadWait &) = delete;

private:
    void set(int ms)
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    }
    QSqlDatabase m_db;
    int m_was = -1;
};

// The group's rows in table order (their row ids), for the window.
class GroupRows : public ListSource
{
public:
    // Statements wait `waitMs` for a file another program holds.
    GroupRows(const QString &connection, const int &waitMs) : m_connection(connection), m_waitMs(waitMs) {}

    QStringList columnNames() const override
    {
        return {QStringLiteral("rowid"), QStringLiteral("NM"), QStringLiteral("TN")};
    }
    ListKey keyOf(const ListRow &row) const override { return {{}, row.at(0)}; }

    std::unique_ptr<ListStatement> select(const ListRead &read) override
    {
        QString text = QStringLiteral("SELECT rowid, NM, TN FROM labels");
        const QString op = read.backwards ? QStringLiteral("<") : QStringLiteral(">");
        if (read.from)
            text += QStringLiteral(" WHERE rowid ") + op + (read.inclusive ? QStringLiteral("= ?") : QStringLiteral(" ?"));
        text += read.backwards ? QStringLiteral(" ORDER BY rowid DESC") : QStringLiteral(" ORDER BY rowid");
        text += QStringLiteral(" LIMIT %1 OFFSET %2").arg(read.limit).arg(read.skip);
        auto q = query(text, read.from ? QVariantList{read.from->id} : QVariantList{});
        return std::make_unique<Rows>(std::move(q), text);
    }
    qint64 count() override { return scalar(QStringLiteral("SELECT COUNT(*) FROM labels"), {}); }
    qint64 countBefore(const ListKey &key) override
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM labels WHERE rowid < ?"), {key.id});
    }

private:
    class Rows : public ListStatement
    {
    public:
        Rows(std::unique_ptr<QSqlQuery> q, QString text) : m_q(std::move(q)), m_text(std::move(text)) {}
        bool next(ListRow &row) override
        {
            if (!m_q->next()) {
                if (m_q->lastError().isValid())
                    throw ListReadError(m_q->lastError().text(), m_text);
                m_q->finish();
                return false;
            }
            row = {m_q->value(0), m_q->value(1), m_q->value(2)};
            return true;
        }

    private:
        std::unique_ptr<QSqlQuery> m_q;
        QString m_text;
    };

    std::unique_ptr<QSqlQuery> query(const QString &text, const QVariantList &values)
    {
        auto q = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        q->setForwardOnly(true);
        bool ok = q->prepare(text);
        for (const QVariant &v : values)
            q->addBindValue(v);
        // The file's lock is taken by the first step, which exec() makes.
        if (ok) {
            const GroupReadWait wait(m_connection, m_waitMs);
            ok = q->exec();
        }
        if (!ok)
            throw ListReadError(q->lastError().text(), text);
        return q;
    }
    qint64 scalar(const QString &text, const QVariantList &values)
    {
        auto q = query(text, values);
        if (!q->next())
            throw ListReadError(q->lastError().text(), text);
        return q->value(0).toLongLong();
    }

    QString m_connection;
    const int &m_waitMs;
};

} // namespace

QString LabelTable::unreadableText(const QString &why)
{
    return QStringLiteral("Grubun kayıtları okunamadı.\r\n\r\n") + why;
}

LabelTable::LabelTable(QObject *parent) : QAbstractTableModel(parent) {}

bool LabelTable::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool LabelTable::startWindow()
{
    auto window = std::make_unique<RowWindow>(std::make_unique<GroupRows>(m_group.connectionName(), m_readWaitMs));
    m_readWaitMs = kReadWaitMs;
    try {
        window->start();
        window->count();
    } catch (const ListReadError &e) {
        m_window.reset();
        return fail(e.message);
    }
    m_window = std::move(window);
    m_readsFailing = false;
    return true;
}

bool LabelTable::open(const QString &path)
{
    close();
    if (!m_group.open(path))
        return fail(m_group.lastError());
    beginResetModel();
    const bool ok = startWindow();
    m_state = State::Browse;
    m_current = recordCount() > 0 ? 0 : -1;
    endResetModel();
    if (!ok) {
        const QString why = m_error;
        close();
        return fail(why);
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
    m_window.reset();
    m_group.close();
    m_state = State::Inactive;
    m_current = -1;
    m_modified = false;
    endResetModel();
    emit stateChanged();
    emit recordsChanged();
}

const ListRow *LabelTable::stored(int row, Reader reader) const
{
    if (!m_window || row < 0 || row >= recordCount())
        return nullptr;
    if (const ListRow *r = m_window->held(row))
        return r;
    // Once the grid's reads fail, its painting tries again without waiting:
    // a locked file fails at once, a free one reads.
    m_readWaitMs = m_readsFailing && reader == Reader::Grid ? 0 : kReadWaitMs;
    try {
        const ListRow *r = m_window->row(row);
        readSucceeded();
        finishReadingLater();
        return r;
    } catch (const ListReadError &e) {
        readFailedWith(e.message, reader);
        return nullptr;
    }
}

// Reading on in order keeps a statement open, and with it a read lock on
// the group's file that stops every other program's writes. It is let go
// once the current event is done; the next block opens another.
void LabelTable::finishReadingLater() const
{
    if (m_finishPending || !m_window->holdsStatement())
        return;
    m_finishPending = true;
    QMetaObject::invokeMethod(
        const_cast<LabelTable *>(this),
        [this] {
            m_finishPending = false;
            if (m_window)
                m_window->release();
        },
        Qt::QueuedConnection);
}

void LabelTable::readSucceeded() const
{
    if (!m_readsFailing)
        return;
    m_readsFailing = false;
    // Rows painted empty meanwhile are painted again.
    QMetaObject::invokeMethod(
        const_cast<LabelTable *>(this),
        [this] {
            if (rowCount() > 0)
                emit const_cast<LabelTable *>(this)->dataChanged(index(0, 0), index(rowCount() - 1, 1));
        },
        Qt::QueuedConnection);
}

void LabelTable::readFailedWith(const QString &why, Reader reader) const
{
    m_error = why;
    const bool told = m_readsFailing;
    m_readsFailing = true;
    if (told || reader != Reader::Grid)
        return;
    QMetaObject::invokeMethod(
        const_cast<LabelTable *>(this), [this, why] { emit const_cast<LabelTable *>(this)->readFailed(why); },
        Qt::QueuedConnection);
}

qint64 LabelTable::idOf(int row) const
{
    const ListRow *r = stored(row, Reader::Command);
    return r ? r->at(0).toLongLong() : -1;
}

LabelRecord LabelTable::record(int row) const
{
    if (isEditing() && row == m_current)
        return m_buffer;
    const ListRow *r = stored(row, Reader::Grid);
    return r ? LabelRecord{r->at(1).toString(), r->at(2).toString()} : LabelRecord();
}

bool LabelTable::readRecord(int row, LabelRecord &out)
{
    if (isEditing() && row == m_current) {
        out = m_buffer;
        return true;
    }
    m_error.clear();
    const ListRow *r = stored(row, Reader::Command);
    if (!r)
        return fail(m_error.isEmpty() ? QStringLiteral("%1. kayıt grupta yok.").arg(row + 1) : m_error);
    out = {r->at(1).toString(), r->at(2).toString()};
    return true;
}

bool LabelTable::readRecords(int from, int to, std::vector<LabelRecord> &out)
{
    out.clear();
    from = std::max(from, 0);
    to = std::min(to, rowCount());
    out.reserve(static_cast<size_t>(std::max(to - from, 0)));
    LabelRecord r;
    for (int row = from; row < to; ++row) {
        if (!readRecord(row, r)) {
            out.clear();
            return false;
        }
        out.push_back(r);
    }
    return true;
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
    if (!isEditing() || m_dropping)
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
    // A view moving off the new row that cancel() is taking away: cancel()
    // makes the current record itself.
    if (m_dropping)
        return true;
    if (!checkBrowseMode())
        return false;
    // The rows could not be read after a change of many rows: again now.
    if (!m_window) {
        if (!reload(row))
            readFailedWith(m_error, Reader::Grid);
        return true;
    }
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
    // A record that cannot be read is not edited: saved, its empty fields
    // would overwrite what the file holds.
    LabelRecord current;
    if (!readRecord(m_current, current))
        return false;
    m_buffer = current;
    m_modified = false;
    m_state = State::Edit;
    emit stateChanged();
    return true;
}

void LabelTable::setField(int column, const QString &text)
{
    if (m_dropping || (!isEditing() && !edit()))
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
        if (m_group.append(m_buffer) < 0)
            return fail(m_group.lastError());
        // The last block was read when it was shorter.
        m_window->changedFrom(m_current, recordCount() + 1);
    } else if (m_state == State::Edit) {
        const qint64 id = idOf(m_current);
        if (id < 0 || !m_group.update(id, m_buffer))
            return fail(id < 0 ? m_error : m_group.lastError());
        m_window->setHeld(m_current, {id, m_buffer.NM, m_buffer.TN});
    } else {
        return true;
    }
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
        // The views let go of the row while it is still the new record; what
        // they do meanwhile (move their current row, hand in a cell still
        // being edited) must neither save it nor change it.
        const int row = recordCount();
        m_dropping = true;
        beginRemoveRows({}, row, row);
        m_state = State::Browse;
        m_modified = false;
        endRemoveRows();
        m_dropping = false;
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
    const qint64 id = idOf(row);
    if (id < 0 || !m_group.remove(id))
        return fail(id < 0 ? m_error : m_group.lastError());
    beginRemoveRows({}, row, row);
    m_window->changedFrom(row, recordCount() - 1);
    endRemoveRows();
    m_current = -1;
    setCurrent(std::min(row, recordCount() - 1));
    emit recordsChanged();
    return true;
}

bool LabelTable::reload(int currentAfter)
{
    beginResetModel();
    const bool ok = startWindow();
    m_state = State::Browse;
    m_modified = false;
    m_current = -1;
    endResetModel();
    setCurrent(recordCount() == 0 ? -1 : std::clamp(currentAfter, 0, recordCount() - 1));
    emit stateChanged();
    emit recordsChanged();
    return ok;
}

// After a change of many rows the grid reads the group anew. A group that
// cannot be read then is said to be so, not shown as an empty one; the next
// move reads it again.
bool LabelTable::reloadAfter(bool written, const QString &why, int currentAfter)
{
    const bool shown = reload(currentAfter);
    if (!written)
        return fail(why);
    if (shown)
        return true;
    // The command says it, for the grid.
    readFailedWith(m_error, Reader::Command);
    return fail(unreadableText(m_error));
}

bool LabelTable::deleteAll()
{
    if (!checkBrowseMode())
        return false;
    const bool ok = m_group.removeAll();
    return reloadAfter(ok, m_group.lastError(), 0);
}

bool LabelTable::appendMany(qint64 count, const LabelGroup::Source &source, const LabelGroup::Progress &progress)
{
    if (!checkBrowseMode())
        return false;
    const int current = m_current;
    const bool ok = m_group.appendMany(count, source, progress);
    // The last new record becomes current; after a stop or a failure the
    // group is as it was, and so is the current record.
    return reloadAfter(ok, m_group.lastError(), ok ? INT_MAX : current);
}

bool LabelTable::replaceAll(const std::vector<LabelRecord> &records, const LabelGroup::Progress &progress)
{
    if (!checkBrowseMode())
        return false;
    const bool ok = m_group.appendMany(
        static_cast<qint64>(records.size()), [&](qint64 i) { return records[static_cast<size_t>(i)]; }, progress,
        true);
    return reloadAfter(ok, m_group.lastError(), 0);
}

LabelTable::Found LabelTable::locate(int column, const QString &prefix)
{
    if (!checkBrowseMode())
        return Found::Failed;
    if (!m_window && !reload(m_current)) {
        readFailedWith(m_error, Reader::Command);
        return Found::Failed;
    }
    qint64 id = -1;
    bool read = false;
    {
        const GroupReadWait wait(m_group.connectionName(), kReadWaitMs);
        read = m_group.findPrefix(column, prefix, id);
    }
    if (!read) {
        readFailedWith(m_group.lastError(), Reader::Command);
        return Found::Failed;
    }
    readSucceeded();
    if (id < 0)
        return Found::No;
    // Its row is counted and the rows around it read.
    qint64 row = -1;
    m_readWaitMs = kReadWaitMs;
    try {
        row = m_window->locate({{}, id});
    } catch (const ListReadError &e) {
        readFailedWith(e.message, Reader::Command);
        return Found::Failed;
    }
    if (row < 0)
        return Found::No;
    setCurrent(static_cast<int>(row));
    return Found::Yes;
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
    // A record that cannot be read takes no edit (lastError()).
    if (!isEditing() && !edit())
        return false;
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
    // A row the grid could not read shows empty; it takes no typing.
    const bool unread = m_readsFailing && m_window && index.row() < recordCount() &&
                        !(isEditing() && index.row() == m_current) && !m_window->held(index.row());
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | (unread ? Qt::NoItemFlags : Qt::ItemIsEditable);
}
