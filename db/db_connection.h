#pragma once
// The database connection of the stock program: one Qt SQL connection for
// the whole run (the login window's `_DBS_`), on an SQLite file or an ODBC
// data source, with the dialect that goes with it.
#include "db/sql_dialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

struct DbSettings {
    enum class Provider { SQLite, ODBC };
    Provider provider = Provider::SQLite;
    // SQLite: the database file.
    QString sqliteFile;
    // ODBC: a data source name ("test"), optionally followed by further
    // attributes ("test;Database=other").
    QString dataSource;
    QString userName;
    QString password;

    // "Stok_DB.sqlite" in the program folder.
    static DbSettings sqliteInAppDir();
    static DbSettings sqlite(const QString &file);
    static DbSettings odbc(const QString &dataSource, const QString &userName = {}, const QString &password = {});
};

inline constexpr const char *kSqliteFileName = "Stok_DB.sqlite";

class DbConnection
{
public:
    // Opens a connection under a Qt connection name of its own; null and
    // `error` set when it cannot be opened.
    static std::unique_ptr<DbConnection> open(const DbSettings &settings, const QString &connectionName,
                                              QString *error);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    QSqlDatabase db() const { return m_db; }
    const SqlDialect &dialect() const { return *m_dialect; }
    const QString &connectionName() const { return m_name; }
    const DbSettings &settings() const { return m_settings; }
    // Which database this is, the same for every connection to it: the
    // canonical path of an SQLite file; the data source and the server's
    // name of the database for ODBC. Work kept outside the database (the
    // scratch tables every database of the user shares) is tagged with it.
    const QString &identity() const { return m_identity; }

    // Depth of the open DbTransaction scopes on this connection.
    int transactionDepth() const { return m_depth; }

    // A statement prepared once and kept for the life of the connection, for
    // hot lookups that run the same text with new bound values. Null when it
    // cannot be prepared (`error` set). Call finish() on it after reading.
    QSqlQuery *prepared(const QString &text, QString *error);

    // What a kept statement's text is built from: a name for its form, then
    // the names and the company code the text depends on.
    using StatementKey = std::array<QString, 5>;

    // The same, found by its key, so a hot lookup neither builds nor hashes
    // its text on every call; `text()` is called the first time only. The
    // key names the company, so another company never gets this one's.
    template <class Text>
    QSqlQuery *prepared(const StatementKey &key, Text text, QString *error)
    {
        for (const auto &[k, q] : m_kept)
            if (k == key)
                return q;
        return keep(key, text(), error);
    }

private:
    DbConnection(const QString &name, const DbSettings &settings, std::unique_ptr<SqlDialect> dialect);
    friend class DbTransaction;

    QString m_name;
    QSqlDatabase m_db;
    QSqlQuery *keep(const StatementKey &key, const QString &text, QString *error);

    QHash<QString, QSqlQuery *> m_prepared;
    std::vector<std::pair<StatementKey, QSqlQuery *>> m_kept;
    DbSettings m_settings;
    QString m_identity;
    std::unique_ptr<SqlDialect> m_dialect;
    int m_depth = 0;
    int m_savepoints = 0;
};

// A transaction scope. The outermost scope on a connection begins and
// commits a transaction; an inner one is a savepoint, so a routine that
// needs a transaction of its own also works inside a caller's loop.
// A scope that is not committed rolls back when it ends.
class DbTransaction
{
public:
    explicit DbTransaction(DbConnection &connection);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    bool ok() const { return m_open; }
    const QString &error() const { return m_error; }
    bool commit();
    void rollback();

private:
    DbConnection &m_c;
    QString m_savepoint; // empty for the outermost scope
    QString m_error;
    bool m_open = false;
};

// A failure of a statement that reaches the caller as an exception (the
// routines without a failure handler of their own).
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &statement = {});
    const QString &message() const { return m_message; }
    const QString &statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};

// The program's one connection.
namespace appdb {

inline constexpr const char *kConnectionName = "_DBS_";

// Opens the program's connection (closing one that is open).
bool open(const DbSettings &settings, QString *error);
// Takes over a connection opened elsewhere (tests, the set-up tool).
void adopt(std::unique_ptr<DbConnection> connection);
// DB_CLOSE_: closes the connection.
void close();
bool isOpen();
// The open connection, or null.
DbConnection *current();

} // namespace appdb

// Per-company table name: base name + "_" + company code.
QString CompanyTable(const QString &base, const QString &companyCode);
