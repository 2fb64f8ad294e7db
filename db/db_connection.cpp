/*
 * Opens and owns database connections, keeps their prepared statements and nests transactions on
 * them. DbConnection::open registers a Qt SQL connection under a given name and prepares it
 * through the dialect; for SQLite it also holds the file. The destructor undoes these steps.
 * DbTransaction scopes share the connection's depth and savepoint counters: the outermost scope
 * begins and commits through the dialect, and inner ones use SAVEPOINT. The appdb functions keep
 * the program's single connection in a function-local holder.
 */
#include "db/db_connection.h"

#include "db/program_globals.h"
#include "platform/held_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

DbSettings DbSettings::sqliteInAppDir()
{
    return sqlite(ProgramGlobals::AppDir + QLatin1String(kSqliteFileName));
}

DbSettings DbSettings::sqlite(const QString &file)
{
    DbSettings s;
    s.provider = Provider::SQLite;
    s.sqliteFile = file;
    return s;
}

DbSettings DbSettings::odbc(const QString &dataSource, const QString &userName, const QString &password)
{
    DbSettings s;
    s.provider = Provider::ODBC;
    s.dataSource = dataSource;
    s.userName = userName;
    s.password = password;
    return s;
}

DbConnection::DbConnection(const QString &name, const DbSettings &settings, std::unique_ptr<SqlDialect> dialect)
    : m_name(name), m_db(QSqlDatabase::database(name, false)), m_settings(settings), m_dialect(std::move(dialect))
{
    if (settings.provider == DbSettings::Provider::SQLite) {
        // A link to the file, or another spelling of its path, is the same
        // database; a copy elsewhere is another one.
        const QFileInfo file(settings.sqliteFile);
        // canonicalFilePath() is empty while the file does not exist yet, so a new file falls back
        // to its cleaned absolute path.
        const QString canonical = file.canonicalFilePath();
        m_identity = QStringLiteral("sqlite:") +
                     (canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical);
    } else {
        // For ODBC the identity joins the data source and the database name the dialect reads from
        // the connection. For example, "test" on database stock gives "odbc:test", a newline and
        // "stock".
        m_identity = QStringLiteral("odbc:") + settings.dataSource + u'\n' + m_dialect->serverDatabaseName(m_db);
    }
}

std::unique_ptr<DbConnection> DbConnection::open(const DbSettings &settings, const QString &connectionName,
                                                 QString *error)
{
    // The one ODBC server we support is PostgreSQL.
    auto dialect = SqlDialect::create(settings.provider == DbSettings::Provider::SQLite
                                          ? SqlDialect::Kind::SQLite
                                          : SqlDialect::Kind::PostgreSQL);
    // Removing an earlier registration lets the name be reused. A DbConnection still holding that
    // name has to be destroyed first, as appdb::open does.
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QString message;
    {
        // This handle lives in the inner block, so it is gone before removeDatabase below runs on
        // the failure path.
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect->driverName(), connectionName);
        if (settings.provider == DbSettings::Provider::SQLite) {
            db.setDatabaseName(settings.sqliteFile);
        } else {
            db.setDatabaseName(settings.dataSource);
            if (!settings.userName.isEmpty())
                db.setUserName(settings.userName);
            if (!settings.password.isEmpty())
                db.setPassword(settings.password);
        }
        db.setConnectOptions(dialect->connectOptions());
        if (!db.open())
            message = db.lastError().text();
        else if (!dialect->prepareConnection(db, &message))
            db.close();
        else {
            if (settings.provider == DbSettings::Provider::SQLite)
                heldfiles::hold(settings.sqliteFile);
            return std::unique_ptr<DbConnection>(new DbConnection(connectionName, settings, std::move(dialect)));
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (error)
        *error = message.trimmed();
    return nullptr;
}

QSqlQuery *DbConnection::prepared(const QString &text, QString *error)
{
    // Statements are cached by their exact text. The map owns them until the destructor deletes
    // them, so callers must not delete the pointer.
    if (QSqlQuery *q = m_prepared.value(text))
        return q;
    auto q = std::make_unique<QSqlQuery>(m_db);
    q->setForwardOnly(true);
    if (!q->prepare(text)) {
        if (error)
            *error = q->lastError().text();
        return nullptr;
    }
    return m_prepared[text] = q.release();
}

QSqlQuery *DbConnection::keep(const StatementKey &key, const QString &text, QString *error)
{
    auto q = std::make_unique<QSqlQuery>(m_db);
    q->setForwardOnly(true);
    if (!q->prepare(text)) {
        if (error)
            *error = q->lastError().text();
        return nullptr;
    }
    // m_kept owns the statement once the unique_ptr releases it. A statement that fails to prepare
    // is freed by the unique_ptr and is never kept.
    m_kept.emplace_back(key, q.get());
    return q.release();
}

DbConnection::~DbConnection()
{
    // The kept statements go before the connection they belong to.
    qDeleteAll(m_prepared);
    m_prepared.clear();
    for (auto &kept : m_kept)
        delete kept.second;
    m_kept.clear();
    if (m_db.isOpen())
        m_db.close();
    // Dropping the last handle before removeDatabase means the connection is no longer in use when
    // Qt removes it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    if (m_settings.provider == DbSettings::Provider::SQLite)
        heldfiles::release(m_settings.sqliteFile);
}

DbTransaction::DbTransaction(DbConnection &connection) : m_c(connection)
{
    QSqlDatabase db = m_c.db();
    // Example: at depth 0 the scope begins a real transaction and depth becomes 1; a nested scope
    // then runs SAVEPOINT sp1 and depth becomes 2. The savepoint counter only grows, so a name is
    // never reused on the connection.
    if (m_c.m_depth == 0) {
        m_open = m_c.dialect().begin(db, &m_error);
    } else {
        m_savepoint = QStringLiteral("sp%1").arg(++m_c.m_savepoints);
        QSqlQuery q(db);
        m_open = q.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
        if (!m_open)
            m_error = q.lastError().text();
    }
    // Depth counts only scopes that actually opened, so a failed scope does not turn the next one
    // into a savepoint.
    if (m_open)
        ++m_c.m_depth;
}

DbTransaction::~DbTransaction()
{
    rollback();
}

bool DbTransaction::commit()
{
    if (!m_open)
        return false;
    QSqlDatabase db = m_c.db();
    bool ok;
    if (m_savepoint.isEmpty()) {
        ok = m_c.dialect().commit(db, &m_error);
    } else {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        if (!ok)
            m_error = q.lastError().text();
    }
    // A failed commit or release rolls the scope back, which also lowers the depth. ok() then
    // reads false and the destructor does nothing more.
    if (!ok) {
        rollback();
        return false;
    }
    m_open = false;
    --m_c.m_depth;
    return true;
}

void DbTransaction::rollback()
{
    if (!m_open)
        return;
    // Clearing m_open first means the depth is lowered at most once, whether rollback is called
    // directly or from the destructor.
    m_open = false;
    --m_c.m_depth;
    QSqlDatabase db = m_c.db();
    if (m_savepoint.isEmpty()) {
        QString ignored;
        // Errors of the outermost rollback are dropped; the scope counts as closed either way.
        m_c.dialect().rollback(db, &ignored);
    } else {
        // Undo the inner work and leave the outer transaction usable.
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    }
}

DbError::DbError(const QString &message, const QString &statement)
    : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement)
{
}

namespace appdb {

namespace {
std::unique_ptr<DbConnection> &holder()
{
    static std::unique_ptr<DbConnection> c;
    return c;
}
} // namespace

bool open(const DbSettings &settings, QString *error)
{
    // The old connection is destroyed before the new one opens. Both use the same name, and the
    // old destructor's removeDatabase would otherwise remove the new registration.
    holder().reset();
    holder() = DbConnection::open(settings, QLatin1String(kConnectionName), error);
    return holder() != nullptr;
}

void adopt(std::unique_ptr<DbConnection> connection)
{
    holder() = std::move(connection);
}

void close()
{
    holder().reset();
}

bool isOpen()
{
    // A held connection whose Qt database has been closed counts as not open.
    return holder() && holder()->db().isOpen();
}

DbConnection *current()
{
    return holder().get();
}

} // namespace appdb

QString CompanyTable(const QString &base, const QString &companyCode)
{
    // Example: base RefTbl and code A01 give RefTbl_A01. The code is not checked here.
    return base + u'_' + companyCode;
}
