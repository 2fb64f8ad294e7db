#pragma once
// A dataset of a data module: a table or a query, designed with a name, a
// binding Tag (2 table name + "_" + company code, 3 "%userid" replaced,
// 5 text written at run time, 0 used as written) and a stored text; opened
// and closed around each use, on the program's connection unless told
// otherwise. Views show model(): the result columns, then the calculated
// fields, with field titles, display masks and check boxes for booleans.
#include <QIdentityProxyModel>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QSqlTableModel;
class SqlDataSet;
class SqlListSource;
class QueryRows;
class WindowedListModel;

// The view model of a dataset (see SqlDataSet::model()).
class DataSetModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit DataSetModel(SqlDataSet *owner);

    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int sourceColumns() const;
    SqlDataSet *m_owner;
};

class SqlDataSet : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Table, Query };

    struct Field {
        QString name;
        QString title;          // grid title; empty shows the name
        bool visible = true;    // hidden fields exist but views hide them
        QString displayFormat;  // number mask for floats ("#,###0.##")
        bool boolean = false;   // a 0/1 column shown as a check box
        std::function<QVariant(const QSqlRecord &)> calculate; // set for calculated fields
    };

    SqlDataSet(Kind kind, const QString &name, int tag, QObject *parent = nullptr);
    ~SqlDataSet() override;

    Kind kind() const { return m_kind; }
    int tag() const { return m_tag; }

    // Table: its name (the binding appends the company suffix).
    QString TableName;
    // Table: the column its rows are kept in order of (empty: as the
    // database gives them, which may change after an update).
    QString SortColumn;
    // Query: the statement lines (joined with CR LF).
    QStringList SQL;
    QString sqlText() const;

    // The Qt connection name; empty means the program's connection (appdb).
    void setConnectionName(const QString &name) { m_connection = name; }
    QSqlDatabase database() const;

    // Values of the :NAME placeholders, bound when the dataset opens.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    const QVariantMap &params() const { return m_params; }
    // Every value at once (a statement whose placeholders change).
    void setParams(const QVariantMap &params) { m_params = params; }

    // Persistent field settings (any letter case of the name).
    Field &field(const QString &name);
    const std::vector<Field> &fields() const { return m_fields; }
    void setFieldTitle(const QString &name, const QString &title) { field(name).title = title; }
    void setFieldVisible(const QString &name, bool visible) { field(name).visible = visible; }
    void setDisplayFormat(const QString &name, const QString &mask) { field(name).displayFormat = mask; }
    void setBooleanField(const QString &name) { field(name).boolean = true; }
    void addCalculatedField(const QString &name, std::function<QVariant(const QSqlRecord &)> calculate,
                            const QString &title = {});
    // The calculated fields in the order they were added.
    std::vector<const Field *> calculatedFields() const;

    // Whether open() fetches every row (the default, needed before rows
    // are counted, totalled or exported) or only the first ones, the rest
    // as a view scrolls: for a long list that is only looked at and
    // picked from, rowCount() is then the rows fetched so far.
    void setFetchAll(bool all) { m_fetchAll = all; }

    // A long list read the way its grid shows it: the first rows on their
    // own, the rest as they are looked at, the count by its own COUNT(*)
    // (WindowedListModel). `keyColumn` is a result column that is unique and
    // never null; a line of SQL that reads "ORDER BY column [ASC|DESC]"
    // gives the order. Queries only; set before the first open.
    void setWindowKey(const QString &keyColumn) { m_windowKey = keyColumn; }
    // Windowed: the count only when asked for or scrolled to (see
    // WindowedListModel::setCountWhenOpened).
    void setCountWhenOpened(bool on) { m_countWhenOpened = on; }
    // Windowed: the viewport of the grid that shows the list; its count
    // waits until that grid has painted the first screen (see
    // WindowedListModel::setCountAfterPaintOf).
    void setCountAfterPaintOf(QObject *view);
    bool isWindowed() const { return m_kind == Kind::Query && !m_windowKey.isEmpty(); }
    WindowedListModel *windowedRows() const { return m_window; }
    // Windowed: makes rowCount() the whole list's; false when the count
    // failed (reported).
    bool fetchCount();
    // Windowed: the row whose key column holds `key`, its rows read around
    // it; -1 when no listed row has it.
    int locateKey(const QVariant &key);
    // Windowed: finishes the statement kept open while the grid scrolls on,
    // so nothing of the connection is held open (before a change to the
    // list's table).
    void release();
    // The same statement and values as a dataset of its own, with the same
    // fields, every row read in the list's order: what a report, an export
    // or a change of every listed row reads, never the grid's rows. Throws
    // DbError.
    std::unique_ptr<SqlDataSet> wholeList() const;
    // wholeList with a failure reported through the failure path under the
    // list's name; null then.
    std::unique_ptr<SqlDataSet> wholeListOrReport() const;

    // Opens (all rows fetched unless told otherwise); throws DbError. Emits afterOpen.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    int rowCount() const;
    QSqlRecord record(int row) const;
    // A column or calculated field of a row, by name in any letter case.
    QVariant value(int row, const QString &name) const;
    QVariant value(const QString &name) const { return value(m_current, name); }
    // A result column of a row by its index in columns(): no record is
    // built, for loops over every row.
    QVariant value(int row, int column) const;
    // The result columns (names and types, no values); empty when closed.
    QSqlRecord columns() const;

    // The current row (-1 when empty); moving it emits afterScroll.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    // Table editing: changes are kept until post() writes them.
    int append();
    bool setValue(int row, const QString &name, const QVariant &value);
    void post();    // throws DbError; emits afterPost
    void cancel();  // safe to call again from a view's reaction to it
    void deleteRow(int row); // throws DbError; emits afterDelete

    // Defaults of a new row, and the rules applied before a row is written
    // (`inserting` false for a changed row, whose record then marks the
    // changed fields as generated).
    std::function<void(QSqlRecord &)> onNewRecord;
    std::function<void(QSqlRecord &, bool inserting)> onBeforePost;

    DataSetModel *model() const { return m_model; }
    // The rows behind model(): a table model for a table, the rows read by
    // the statement for a query.
    QAbstractItemModel *sourceModel() const;
    QSqlTableModel *tableModel() const;

    // False for a result column whose field is hidden (views hide it).
    bool isColumnVisible(int column) const;
    // The name of a result column as the program spells it: a declared
    // field's own spelling, else upper case (PostgreSQL gives lower case).
    QString fieldName(int column) const;

signals:
    void afterOpen();
    void afterScroll();
    void afterPost();
    void afterDelete();

private:
    friend class DataSetModel;
    const Field *findField(const QString &name) const;
    void beforeWrite(QSqlRecord &record, bool inserting);
    void openWindowed(QSqlDatabase db);

    Kind m_kind;
    int m_tag;
    QString m_connection;
    QVariantMap m_params;
    std::vector<Field> m_fields;
    std::unique_ptr<QAbstractItemModel> m_source;
    QueryRows *m_rows = nullptr; // m_source of a query
    QString m_windowKey;
    bool m_countWhenOpened = true;
    QPointer<QObject> m_paintView;
    WindowedListModel *m_window = nullptr; // the rows of a windowed list, kept between openings
    SqlListSource *m_windowSource = nullptr;
    QSqlRecord m_windowColumns;
    DataSetModel *m_model;
    bool m_open = false;
    bool m_fetchAll = true;
    bool m_cancelling = false;
    int m_current = -1;
};
