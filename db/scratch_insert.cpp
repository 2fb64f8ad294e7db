/*
 * Inserts rows through a statement that SQLite compiles on the connection Qt already holds.
 * prepare takes the raw handle from the Qt driver, the bind overloads fill numbered parameters and
 * note any refusal, and run steps once and then resets so the same statement takes the next row. A
 * failed bind is kept until run, which reports it instead of stepping.
 */
#include "db/scratch_insert.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

ScratchInsert::~ScratchInsert()
{
    sqlite3_finalize(m_statement);
}

bool ScratchInsert::prepare(const QSqlDatabase &db, const QString &statement, QString *error)
{
    // Preparing again drops the earlier statement first, so one object can be reused;
    // sqlite3_finalize accepts a null pointer.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_db = nullptr;
    m_bindFailed = false;
    const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
    // The handle's type name is checked before the cast below, so a connection of another driver
    // is refused rather than misread.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        if (error)
            *error = QStringLiteral("SQLite bağlantısına erişilemedi.");
        return false;
    }
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
    const QByteArray text = statement.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    // m_db is set only after a successful compile, so run reports errors only from an accepted
    // connection.
    m_db = h;
    return true;
}

void ScratchInsert::bind(int at, const QString &text)
{
    // A null string is NULL, as Qt binds it; SQLite copies the text, as the
    // caller's string may be a temporary.
    if (text.isNull()) {
        // Callers count positions from 0 and SQLite numbers parameters from 1.
        if (sqlite3_bind_null(m_statement, at + 1) != SQLITE_OK)
            m_bindFailed = true;
        return;
    }
    // The length is in bytes: a 3-character string is passed as 6.
    if (sqlite3_bind_text16(m_statement, at + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT) != SQLITE_OK)
        m_bindFailed = true;
}

void ScratchInsert::bind(int at, double number)
{
    if (sqlite3_bind_double(m_statement, at + 1, number) != SQLITE_OK)
        m_bindFailed = true;
}

bool ScratchInsert::run(QString *error)
{
    if (!m_statement) {
        if (error)
            *error = QStringLiteral("SQLite bağlantısına erişilemedi.");
        return false;
    }
    const bool bound = !m_bindFailed;
    // A failed bind skips sqlite3_step, so the row is not written; SQLITE_MISUSE only marks the
    // step as not run.
    const int done = bound ? sqlite3_step(m_statement) : SQLITE_MISUSE;
    if (!bound || done != SQLITE_DONE) {
        if (error)
            *error = bound ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("Değer bağlanamadı.");
    }
    // The reset comes after success and failure alike, and the flag is cleared so a bad bind
    // affects only this row.
    sqlite3_reset(m_statement);
    m_bindFailed = false;
    return bound && done == SQLITE_DONE;
}
