/*
 * Keeps the scratch tables in a local SQLite file under the temporary directory, on one named
 * connection that is opened or reused on demand and whose file is held while open. Every
 * TDATAMOD_TMP dataset runs on that connection. CreateTempTable drops a scratch table and
 * recreates it from a tagged block of the resource script, and DELETE_ALL_OF_TMP_TABLE empties one
 * table. Opening, posting or deleting in thzhareket reopens sql_hes, so its sums follow the edits.
 */
#include "db/datamod_tmp.h"

#include "platform/codepage.h"
#include "platform/messages.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "platform/files.h"
#include "platform/held_files.h"
#include "db/sql_dialect.h"
#include "db/sql_statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

TDATAMOD_TMP *DATAMOD_TMP = nullptr;

namespace {

// Maps a CreateTempTable index to the script block tag that creates the table and to the table's
// name.
struct ScratchTable {
    int index;
    const char *tag;
    const char *table;
};

const ScratchTable kScratchTables[] = {
    {4, "tmphizli_hareket", "HizliHarket"},
    {9, "tmpstokrapor", "bakiyerporu"},
    {12, "tmpStok", "StokTMP"},
};

// Scratch datasets always have tag 0 and run on the scratch connection, not the company database.
SqlDataSet *scratch(QObject *module, SqlDataSet::Kind kind, const char *name, const QString &table = {})
{
    auto *ds = new SqlDataSet(kind, QString::fromLatin1(name), 0, module);
    ds->TableName = table;
    ds->setConnectionName(QLatin1String(kScratchConnection));
    return ds;
}

// Table names are compared case-insensitively, and a query that fails counts as no table.
bool scratchTableExists(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

} // namespace

// The script resource decoded as code page 1254 text; empty when the resource cannot be opened.
QString ScratchScript()
{
    QFile f(QStringLiteral(":/resources/RESOURCE_2"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return cp1254::decodeTextFile(f.readAll());
}

// Tag lines must match whole lines exactly, so a trailing space stops a match. For example, "<a>",
// "X", "Y", "</a>" give "X\r\nY\r\n". Without the start tag the result is empty, an end tag before
// it ends the search with nothing, and without an end tag every line after the start is taken.
QString ScratchScriptBlock(const QString &tag)
{
    // The lines between "<tag>" and "</tag>", each followed by CR LF.
    QString text = ScratchScript();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString start = u'<' + tag + u'>';
    const QString end = QStringLiteral("</") + tag + u'>';
    QString out;
    bool inside = false;
    for (const QString &line : text.split(u'\n')) {
        if (line == end)
            break;
        if (inside && line != start)
            out += line + QStringLiteral("\r\n");
        else if (line == start)
            inside = true;
    }
    return out;
}

QSqlDatabase TDATAMOD_TMP::scratchDatabase()
{
    const QString file = ProgramGlobals::TmpDbDir + QLatin1String(kScratchFileName);
    const QString name = QLatin1String(kScratchConnection);
    // An open connection to the same file is reused; one to another file, or one that is closed,
    // is removed and made again.
    if (QSqlDatabase::contains(name)) {
        {
            // The handle is scoped so it is gone before closeScratchDatabase removes the
            // connection; Qt warns when a connection is removed while a handle to it is alive.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen() && db.databaseName() == file)
                return db;
        }
        closeScratchDatabase();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    // A short wait: a table another program holds is reported, not waited for.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    // The file is held only when the open succeeds, but the connection is returned either way, so
    // callers check isOpen.
    if (db.open())
        heldfiles::hold(file);
    return db;
}

void TDATAMOD_TMP::closeScratchDatabase()
{
    const QString name = QLatin1String(kScratchConnection);
    if (!QSqlDatabase::contains(name))
        return;
    {
        // The file is released under the name that was open, and the braces end this handle before
        // removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            heldfiles::release(db.databaseName());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TDATAMOD_TMP::TDATAMOD_TMP(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DATAMOD_TMP"));
    if (!DATAMOD_TMP)
        DATAMOD_TMP = this;
    using K = SqlDataSet::Kind;
    SQL_TMP = scratch(this, K::Query, "SQL_TMP");
    TBAKIYE_ = scratch(this, K::Table, "TBAKIYE_", QStringLiteral("bakiyerporu"));
    thzhareket = scratch(this, K::Table, "thzhareket", QStringLiteral("HizliHarket"));
    sql_hes = scratch(this, K::Query, "sql_hes");
    sql_hes->SQL = {QStringLiteral("select "), QStringLiteral("sum(ISK_TUT) as ISK_TUT,"),
                    QStringLiteral("sum(KDV_TUT) as KDV_TUT,"), QStringLiteral("sum(TUTAR) as TUTAR"),
                    QStringLiteral("from HizliHarket")};
    TSTOKTMP = scratch(this, K::Table, "TSTOKTMP", QStringLiteral("StokTMP"));

    // sql_hes sums the same HizliHarket table that thzhareket edits, so it is closed and reopened
    // to show current totals.
    const auto refreshTotals = [this] {
        sql_hes->close();
        sql_hes->open();
    };
    connect(thzhareket, &SqlDataSet::afterOpen, this, refreshTotals);
    connect(thzhareket, &SqlDataSet::afterPost, this, refreshTotals);
    connect(thzhareket, &SqlDataSet::afterDelete, this, refreshTotals);
}

TDATAMOD_TMP::~TDATAMOD_TMP()
{
    if (DATAMOD_TMP == this)
        DATAMOD_TMP = nullptr;
}

QList<SqlDataSet *> TDATAMOD_TMP::datasets() const
{
    return findChildren<SqlDataSet *>(QString(), Qt::FindDirectChildrenOnly);
}

bool CreateTempTable(int index)
{
    // The last entry with that index is used; an unknown index returns false without touching the
    // database.
    const ScratchTable *t = nullptr;
    for (const ScratchTable &s : kScratchTables)
        if (s.index == index)
            t = &s;
    if (!t)
        return false;

    QString dir = ProgramGlobals::TmpDbDir;
    // Trailing slashes are trimmed but a lone "/" is kept, so "/tmp/db//" becomes "/tmp/db".
    while (dir.endsWith(u'/') && dir.size() > 1)
        dir.chop(1);
    QDir().mkpath(dir);
    // Written for reference; the statement below is the compiled-in one.
    ExtractResourceToFile(QStringLiteral("RESOURCE_2"), ProgramGlobals::AppDir + QStringLiteral("sql.sql"), false);

    // SQL_TMP runs on the scratch connection; it is closed so none of its results are open while a
    // table is dropped.
    if (DATAMOD_TMP)
        DATAMOD_TMP->SQL_TMP->close();
    const QString statement = ScratchScriptBlock(QString::fromLatin1(t->tag));
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    if (!db.isOpen())
        return false;
    const QString table = QString::fromLatin1(t->table);
    QSqlQuery q(db);
    // The table is dropped only if it exists. A failed drop shows an error naming the table and
    // returns before the create.
    if (scratchTableExists(db, table) && !q.exec(QStringLiteral("DROP TABLE ") + table)) {
        msg::dialog(msg::Kind::Error, QStringLiteral("Dosya silinemedi. \"\\") + table + QStringLiteral(".db\""));
        return false;
    }
    // The function's result is the result of running the block's statement.
    return q.exec(statement);
}

void DELETE_ALL_OF_TMP_TABLE(const QString &name)
{
    QString table = name;
    // A ".db" suffix in any case is cut, so "StokTMP.DB" names the table StokTMP. A name that is
    // not an SQL identifier, or a table that does not exist, returns silently.
    if (table.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        table.chop(3);
    if (!isSqlIdentifier(table))
        return;
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    if (!db.isOpen() || !scratchTableExists(db, table))
        return;
    const QString statement = sqltext::DELETE_ALL_OF_TMP_TABLE(table);
    QSqlQuery q(db);
    // Only a failure is reported: it is logged with the statement and shown in an error dialog.
    if (q.exec(statement))
        return;
    const QString error = q.lastError().text();
    LogDataEvent(QStringLiteral("DELETE_ALL_OF_TMP_TABLE>") + error + QStringLiteral("  ") + statement);
    msg::dialog(msg::Kind::Error, QStringLiteral("Hata Oluştu [DELETE_ALL_OF_TMP_TABLE] :\r\n\r\n") + error);
}
