#pragma once
// Rows appended to a table of the scratch database through SQLite's own
// prepared statement, values bound by position. Qt binds every value
// through a name built for it, which costs more than the insert itself
// when a report writes a row per card.
#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

class ScratchInsert
{
public:
    ScratchInsert() = default;
    ~ScratchInsert();
    ScratchInsert(const ScratchInsert &) = delete;
    ScratchInsert &operator=(const ScratchInsert &) = delete;

    // False and `error` when `db` is not an open SQLite connection or the
    // statement does not compile.
    bool prepare(const QSqlDatabase &db, const QString &statement, QString *error);
    bool isPrepared() const { return m_statement != nullptr; }

    // Positions count from 0, as QSqlQuery's do.
    void bind(int at, const QString &text); // a null string is NULL
    void bind(int at, double number);

    // Runs the statement with the values bound and makes it ready for the
    // next ones; false and `error` when the row was refused.
    bool run(QString *error);

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool m_bindFailed = false;
};
