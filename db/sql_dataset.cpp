/*
 * Wraps one SQL statement or table as a dataset that grids show. SqlDataSet opens it in one of
 * three forms: a windowed list model over a SqlListSource, an editable QSqlTableModel, or a
 * QueryRows store of a forward-only query. DataSetModel, an identity proxy, shows whichever form
 * is the source and appends calculated columns after the source's own. Fields configured by name
 * (title, visibility, display format, 0/1 check, calculation) are matched without regard to case
 * when data, headers and flags are asked. open closes first, records and values go through
 * whichever source is set, and the editing calls act only on the table form.
 */
#include "db/sql_dataset.h"

#include "platform/numberformat.h"
#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "db/query_rows.h"
#include "db/sql_list_source.h"
#include "platform/windowed_list_model.h"

#include <QDate>

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlTableModel>

DataSetModel::DataSetModel(SqlDataSet *owner) : QIdentityProxyModel(owner), m_owner(owner) {}

int DataSetModel::sourceColumns() const
{
    return sourceModel() ? sourceModel()->columnCount() : 0;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Calculated fields come after the source's columns: 5 source columns and 2 calculated fields
    // give 7, the calculated ones at 5 and 6.
    return sourceColumns() + static_cast<int>(m_owner->calculatedFields().size());
}

QModelIndex DataSetModel::index(int row, int column, const QModelIndex &parent) const
{
    // Source columns go through the identity mapping; beyond them indexes are made here, since the
    // source has no cells there.
    if (column < sourceColumns())
        return QIdentityProxyModel::index(row, column, parent);
    if (parent.isValid() || row < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex DataSetModel::sibling(int row, int column, const QModelIndex &) const
{
    // The parent is ignored and the index rebuilt through index(), so a sibling in a calculated
    // column is made here too.
    return index(row, column);
}

QModelIndex DataSetModel::mapToSource(const QModelIndex &proxyIndex) const
{
    // Calculated columns have no source.
    if (!proxyIndex.isValid() || proxyIndex.column() >= sourceColumns())
        return {};
    return QIdentityProxyModel::mapToSource(proxyIndex);
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int sc = sourceColumns();
    if (index.column() >= sc) {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const auto calc = m_owner->calculatedFields();
        // The value is computed on every request from the whole row's record; nothing is cached.
        return calc[static_cast<size_t>(index.column() - sc)]->calculate(m_owner->record(index.row()));
    }
    const QString name = m_owner->columns().fieldName(index.column());
    const SqlDataSet::Field *f = m_owner->findField(name);
    // The stored value is read as EditRole, so the formatting below starts from it and not from
    // the source's display text.
    const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
    // A boolean field shows only a check box: its number is hidden from the display role.
    if (f && f->boolean) {
        if (role == Qt::CheckStateRole)
            return (!v.isNull() && v.toInt() != 0) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return {};
    }
    if (role == Qt::DisplayRole && !v.isNull()) {
        // A display format applies to numeric values only; a string is excluded even when it would
        // convert to a double.
        if (f && !f->displayFormat.isEmpty() && v.canConvert<double>() && v.typeId() != QMetaType::QString)
            return formatMask(f->displayFormat, v.toDouble());
        // SQLite keeps dates as ISO text: the schema says which columns are dates.
        if (v.typeId() == QMetaType::QDate || IsDateColumn(name))
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    // Any other role, or a value needing no formatting, is the source's own.
    return QIdentityProxyModel::data(index, role);
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() >= sourceColumns())
        return false;
    const SqlDataSet::Field *f = m_owner->findField(m_owner->columns().fieldName(index.column()));
    if (f && f->boolean) {
        // A 0/1 column takes only a check mark, never a typed number.
        if (role != Qt::CheckStateRole)
            return false;
        // A checked box stores 1 and anything else 0, written to the source as EditRole.
        const bool on = value.toInt() == Qt::Checked;
        return QIdentityProxyModel::setData(index, on ? 1 : 0, Qt::EditRole);
    }
    return QIdentityProxyModel::setData(index, value, role);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QIdentityProxyModel::headerData(section, orientation, role);
    const int sc = sourceColumns();
    QString name;
    if (section >= sc) {
        const auto calc = m_owner->calculatedFields();
        // A section past the last calculated field has no header.
        if (section - sc >= static_cast<int>(calc.size()))
            return {};
        name = calc[static_cast<size_t>(section - sc)]->name;
    } else {
        // Source columns use the dataset's field name, the configured name or the column name in
        // upper case; a configured title replaces it below.
        name = m_owner->fieldName(section);
    }
    const SqlDataSet::Field *f = m_owner->findField(name);
    return f && !f->title.isEmpty() ? f->title : name;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() >= sourceColumns())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags fl = QIdentityProxyModel::flags(index);
    const SqlDataSet::Field *f = m_owner->findField(m_owner->columns().fieldName(index.column()));
    // A check box, not an edit: no editor opens for a 0/1 column.
    if (f && f->boolean && (fl & Qt::ItemIsEditable))
        fl = (fl & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
    return fl;
}

SqlDataSet::SqlDataSet(Kind kind, const QString &name, int tag, QObject *parent)
    : QObject(parent), m_kind(kind), m_tag(tag), m_model(new DataSetModel(this))
{
    setObjectName(name);
}

SqlDataSet::~SqlDataSet()
{
    // The view model goes first: it must not outlive its source.
    m_model->setSourceModel(nullptr);
}

QString SqlDataSet::sqlText() const
{
    // The lines are joined with CR LF; the same text goes with the errors thrown, so the statement
    // can be shown.
    return SQL.join(QStringLiteral("\r\n"));
}

QSqlDatabase SqlDataSet::database() const
{
    // A named connection is looked up without opening it; otherwise the current connection is
    // used, or an invalid database when there is none, which open refuses.
    if (!m_connection.isEmpty())
        return QSqlDatabase::database(m_connection, false);
    DbConnection *c = appdb::current();
    return c ? c->db() : QSqlDatabase();
}

void SqlDataSet::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name, value);
}

QVariant SqlDataSet::param(const QString &name) const
{
    return m_params.value(name);
}

SqlDataSet::Field &SqlDataSet::field(const QString &name)
{
    for (Field &f : m_fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    // field() makes an entry with default settings on first use, so configuring a name never
    // fails; findField only looks.
    m_fields.push_back(Field{name, {}, true, {}, false, {}});
    return m_fields.back();
}

const SqlDataSet::Field *SqlDataSet::findField(const QString &name) const
{
    for (const Field &f : m_fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void SqlDataSet::addCalculatedField(const QString &name, std::function<QVariant(const QSqlRecord &)> calculate,
                                    const QString &title)
{
    Field &f = field(name);
    f.calculate = std::move(calculate);
    f.title = title;
}

std::vector<const SqlDataSet::Field *> SqlDataSet::calculatedFields() const
{
    // The order is that of m_fields, which is also the order of the calculated columns; the
    // pointers point into m_fields and hold only until another field is added.
    std::vector<const Field *> out;
    for (const Field &f : m_fields)
        if (f.calculate)
            out.push_back(&f);
    return out;
}

QAbstractItemModel *SqlDataSet::sourceModel() const
{
    // A window model, once made, takes precedence over m_source.
    if (m_window)
        return m_window;
    return m_source.get();
}

QSqlTableModel *SqlDataSet::tableModel() const
{
    // Only the table form's source is a QSqlTableModel, so the cast is guarded by the kind.
    return m_kind == Kind::Table && m_source ? static_cast<QSqlTableModel *>(m_source.get()) : nullptr;
}

void SqlDataSet::openWindowed(QSqlDatabase db)
{
    DbConnection *c = appdb::current();
    if (!c)
        throw DbError(QStringLiteral("Veri tabanı bağlantısı yok."), objectName());
    SqlListQuery query;
    query.keyColumn = m_windowKey;
    query.params = m_params;
    // The statement must split into the parts the windowed source pages over, or the dataset
    // cannot open windowed.
    if (!SplitListStatement(SQL, query))
        throw DbError(QStringLiteral("Listenin sıralaması okunamadı."), sqlText());
    // The window model is made once and kept across openings; its counting settings and failure
    // reporting are set then.
    if (!m_window) {
        m_window = new WindowedListModel(this);
        m_window->setCountWhenOpened(m_countWhenOpened);
        m_window->setCountAfterPaintOf(m_paintView);
        m_window->setFailureHandler([this](const QString &message, const QString &statement) {
            ReportSqlFailure(objectName(), message, statement);
        });
    }
    // On the current connection itself the source gets the DbConnection; another connection is
    // passed as a database with the current dialect.
    auto source = db.connectionName() == c->connectionName()
                      ? std::make_unique<SqlListSource>(query, *c)
                      : std::make_unique<SqlListSource>(query, db, c->dialect());
    // The raw pointer is taken before ownership moves into the window, and stored only once open
    // succeeds, so a failed open leaves no source to call.
    SqlListSource *raw = source.get();
    try {
        m_window->open(std::move(source));
    } catch (const ListReadError &e) {
        m_windowSource = nullptr;
        throw DbError(e.message, e.statement);
    }
    m_windowSource = raw;
    m_windowColumns = raw->columns();
    // The proxy is pointed at the window only when it is not already, so reopening does not reset
    // it.
    if (m_model->sourceModel() != m_window)
        m_model->setSourceModel(m_window);
}

void SqlDataSet::open()
{
    // Any earlier result is closed first, so calling open again reruns the statement.
    close();
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DbError(QStringLiteral("Veri tabanı bağlantısı yok."), objectName());
    if (isWindowed()) {
        openWindowed(db);
        m_open = true;
        // The current row starts at the first row, or -1 when there are none, before afterOpen is
        // emitted.
        m_current = rowCount() > 0 ? 0 : -1;
        emit afterOpen();
        return;
    }
    if (m_kind == Kind::Table) {
        auto *t = new QSqlTableModel(nullptr, db);
        m_source.reset(t);
        // Edits stay in the model until post submits them all or cancel reverts them.
        t->setEditStrategy(QSqlTableModel::OnManualSubmit);
        // PostgreSQL folds unquoted names to lower case; SQLite ignores case.
        t->setTable(TableName.toLower());
        if (!SortColumn.isEmpty()) {
            // The sort column is looked up in lower case like the table name; an unknown name
            // leaves the table unsorted.
            const int column = t->record().indexOf(SortColumn.toLower());
            if (column >= 0)
                t->setSort(column, Qt::AscendingOrder);
        }
        // The table model's insert and update hooks are forwarded, so callers can fill a new row
        // and adjust a row before it is written.
        connect(t, &QSqlTableModel::primeInsert, this, [this](int, QSqlRecord &r) {
            if (onNewRecord)
                onNewRecord(r);
        });
        connect(t, &QSqlTableModel::beforeInsert, this, [this](QSqlRecord &r) { beforeWrite(r, true); });
        connect(t, &QSqlTableModel::beforeUpdate, this, [this](int, QSqlRecord &r) { beforeWrite(r, false); });
        if (!t->select()) {
            const QString error = t->lastError().text();
            // The model is dropped before throwing, leaving the dataset closed.
            m_source.reset();
            throw DbError(error, TableName);
        }
        // With m_fetchAll the whole table is read now; otherwise it grows as views fetch more.
        while (m_fetchAll && t->canFetchMore())
            t->fetchMore();
    } else {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(sqlText());
        if (ok) {
            // Each parameter binds by its name with a colon in front: a parameter KOD binds :KOD.
            for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
                q.bindValue(u':' + it.key(), it.value());
            ok = q.exec();
        }
        if (!ok)
            throw DbError(q.lastError().text(), sqlText());
        auto rows = std::make_unique<QueryRows>(std::move(q));
        QString error;
        // Every row is read when m_fetchAll is set, otherwise the first kStep (256) and the rest
        // as a view scrolls.
        if (!rows->read(m_fetchAll ? -1 : QueryRows::kStep, &error))
            throw DbError(error, sqlText());
        // m_rows is a typed pointer to the object m_source owns, used for records and values.
        m_rows = rows.get();
        m_source = std::move(rows);
    }
    m_model->setSourceModel(m_source.get());
    m_open = true;
    m_current = m_source->rowCount() > 0 ? 0 : -1;
    emit afterOpen();
}

void SqlDataSet::close()
{
    // A windowed dataset closes its window but keeps the window model as the proxy's source,
    // unlike the other forms, whose source is dropped.
    if (m_window && m_window->isOpen()) {
        // The columns stay, so the grid keeps its layout until the next opening.
        m_window->close();
        m_windowSource = nullptr;
        m_open = false;
        m_current = -1;
        return;
    }
    if (!m_source)
        return;
    m_model->setSourceModel(nullptr);
    m_source.reset();
    m_rows = nullptr;
    m_open = false;
    m_current = -1;
}

int SqlDataSet::rowCount() const
{
    if (m_window)
        return m_window->rowCount();
    return m_source ? m_source->rowCount() : 0;
}

QSqlRecord SqlDataSet::record(int row) const
{
    if (m_window) {
        // A row out of range, or one the window does not hold, gives an empty record.
        const ListRow *v = row >= 0 && row < m_window->rowCount() ? m_window->row(row) : nullptr;
        if (!v)
            return {};
        // The record takes the column layout of the last opening, filled with as many values as
        // both have.
        QSqlRecord r = m_windowColumns;
        for (int c = 0; c < r.count() && c < static_cast<int>(v->size()); ++c)
            r.setValue(c, (*v)[static_cast<size_t>(c)]);
        return r;
    }
    if (!m_source || row < 0 || row >= m_source->rowCount())
        return {};
    // Query rows build their own record; any other source is the table model.
    return m_rows ? m_rows->record(row) : tableModel()->record(row);
}

QVariant SqlDataSet::value(int row, const QString &name) const
{
    // A calculated field is computed from the row's record; a row out of range gives an empty
    // record and so a null value.
    if (const Field *f = findField(name); f && f->calculate) {
        const QSqlRecord r = record(row);
        return r.isEmpty() ? QVariant() : f->calculate(r);
    }
    // Other names go by column; an unknown name gives -1 and so a null value.
    return value(row, columns().indexOf(name));
}

QVariant SqlDataSet::value(int row, int column) const
{
    if (m_window)
        return column < 0 ? QVariant() : m_window->value(row, column);
    if (!m_source || row < 0 || row >= m_source->rowCount() || column < 0)
        return {};
    // A column past the query's width gives null instead of reading into the next row's values.
    if (m_rows)
        return column < m_rows->columnCount() ? m_rows->at(row, column) : QVariant();
    const QSqlRecord r = tableModel()->record(row);
    return column < r.count() ? r.value(column) : QVariant();
}

QSqlRecord SqlDataSet::columns() const
{
    if (m_window)
        return m_windowColumns;
    if (m_rows)
        return m_rows->columns();
    const QSqlTableModel *t = tableModel();
    return t ? t->record() : QSqlRecord();
}

void SqlDataSet::setCurrentRow(int row)
{
    // -1 means no current row; setting the row that is already current emits nothing.
    if (row < -1 || row >= rowCount() || row == m_current)
        return;
    m_current = row;
    emit afterScroll();
}

int SqlDataSet::append()
{
    QSqlTableModel *t = tableModel();
    if (!t || !m_open)
        return -1;
    // The new row goes at the end and becomes current; it exists only in the model until post.
    const int row = t->rowCount();
    if (!t->insertRow(row))
        return -1;
    m_current = row;
    return row;
}

bool SqlDataSet::setValue(int row, const QString &name, const QVariant &value)
{
    QSqlTableModel *t = tableModel();
    if (!t)
        return false;
    const int column = t->record().indexOf(name);
    return column >= 0 && t->setData(t->index(row, column), value);
}

void SqlDataSet::beforeWrite(QSqlRecord &record, bool inserting)
{
    if (onBeforePost)
        onBeforePost(record, inserting);
}

void SqlDataSet::post()
{
    QSqlTableModel *t = tableModel();
    if (!t)
        return;
    // submitAll selects the table again, which reads only its first rows, so the rest are fetched
    // before the current row is restored, clamped to the new count.
    const int keep = m_current;
    if (!t->submitAll()) {
        const QString error = t->lastError().text();
        throw DbError(error, TableName);
    }
    while (t->canFetchMore())
        t->fetchMore();
    m_current = std::min(keep, t->rowCount() - 1);
    emit afterPost();
}

void SqlDataSet::cancel()
{
    // Reverting an appended row removes it from the views, whose reaction
    // (a current row moving) may cancel again: the table model's revert
    // is not reentrant, and the outer call reverts everything anyway.
    if (m_cancelling)
        return;
    m_cancelling = true;
    if (QSqlTableModel *t = tableModel())
        t->revertAll();
    m_cancelling = false;
    // An appended row is gone after the revert, so the current row is clamped: at 5 with 5 rows
    // left it becomes 4.
    m_current = std::min(m_current, rowCount() - 1);
}

void SqlDataSet::deleteRow(int row)
{
    QSqlTableModel *t = tableModel();
    if (!t || row < 0 || row >= t->rowCount())
        return;
    // A removal that cannot be written is reverted before throwing, so the model keeps the row.
    if (!t->removeRow(row) || !t->submitAll()) {
        const QString error = t->lastError().text();
        t->revertAll();
        throw DbError(error, TableName);
    }
    while (t->canFetchMore())
        t->fetchMore();
    // Deleting row 9 of 10 leaves 9 rows and makes row 8 current; deleting the only row gives -1.
    m_current = std::min(row, t->rowCount() - 1);
    emit afterDelete();
}

bool SqlDataSet::isColumnVisible(int column) const
{
    // Before any opening every column counts as visible, as does a column index the result lacks.
    if (!m_source && !m_window)
        return true;
    const QSqlRecord r = columns();
    if (column < 0 || column >= r.count())
        return true;
    const Field *f = findField(r.fieldName(column));
    return !f || f->visible;
}

QString SqlDataSet::fieldName(int column) const
{
    if (!m_source && !m_window)
        return {};
    const QString name = columns().fieldName(column);
    const Field *f = findField(name);
    // A configured field gives its name as configured; any other column name comes in upper case.
    return f ? f->name : name.toUpper();
}

void SqlDataSet::setCountAfterPaintOf(QObject *view)
{
    // Kept so a window model made later gets it as well.
    m_paintView = view;
    if (m_window)
        m_window->setCountAfterPaintOf(view);
}

bool SqlDataSet::fetchCount()
{
    // Only a windowed list counts its rows separately; the other forms report true.
    return !m_window || m_window->ensureCount();
}

int SqlDataSet::locateKey(const QVariant &key)
{
    // Finds a row by key only in an open windowed list; a read failure is reported rather than
    // thrown and gives -1, as a missing key does.
    if (!m_window || !m_windowSource || !m_open)
        return -1;
    std::optional<ListKey> k;
    try {
        k = m_windowSource->keyOfId(key);
    } catch (const ListReadError &e) {
        ReportSqlFailure(objectName(), e.message, e.statement);
        return -1;
    }
    return k ? m_window->locate(*k) : -1;
}

void SqlDataSet::release()
{
    if (m_window)
        m_window->release();
}

// Opens a separate query dataset with the same connection, fields, statement and parameters; a
// windowed list's statement is first rewritten as one statement over the whole list in the grid's
// order.
std::unique_ptr<SqlDataSet> SqlDataSet::wholeList() const
{
    auto whole = std::make_unique<SqlDataSet>(Kind::Query, objectName(), m_tag);
    whole->m_connection = m_connection;
    whole->m_fields = m_fields;
    whole->SQL = SQL;
    whole->m_params = m_params;
    if (isWindowed()) {
        SqlListQuery query;
        query.keyColumn = m_windowKey;
        query.params = m_params;
        if (!SplitListStatement(SQL, query))
            throw DbError(QStringLiteral("Listenin sıralaması okunamadı."), sqlText());
        // In the grid's order, ties broken as there.
        DbConnection *c = appdb::current();
        if (!c)
            throw DbError(QStringLiteral("Veri tabanı bağlantısı yok."), objectName());
        const SqlListStatement st = ListWholeStatement(query, c->dialect());
        // The rewritten statement's parameters replace the copied ones, since its text may use its
        // own.
        whole->SQL = QStringList{st.text};
        whole->m_params = st.params;
    }
    whole->open();
    return whole;
}

std::unique_ptr<SqlDataSet> SqlDataSet::wholeListOrReport() const
{
    // Any DbError is reported and null returned instead of the exception.
    try {
        return wholeList();
    } catch (const DbError &e) {
        ReportSqlFailure(objectName(), e.message(), e.statement());
        return nullptr;
    }
}
