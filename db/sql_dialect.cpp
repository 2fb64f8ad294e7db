#include "db/sql_dialect.h"

#include "platform/turkish_text.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace {

// The Turkish letters that sort right after a Latin one, in both cases
// (dotless ı has its capital I, which is also the Latin one), and the letters
// with a circumflex, which sort as their base (TurkishSortKey).
struct LetterBase {
    const char *small;
    const char *capital; // null: none of its own
    char base;
};
constexpr LetterBase kTurkishLetterBases[] = {{"\u00E7", "\u00C7", 'c'}, {"\u011F", "\u011E", 'g'},
                                              {"\u0131", nullptr, 'h'},   {"\u00F6", "\u00D6", 'o'},
                                              {"\u015F", "\u015E", 's'}, {"\u00FC", "\u00DC", 'u'}};
constexpr LetterBase kCircumflexBases[] = {
    {"\u00E2", "\u00C2", 'a'}, {"\u00EE", "\u00CE", 'i'}, {"\u00FB", "\u00DB", 'u'}};

bool run(QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery q(db);
    if (q.exec(statement))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// The search fold (TurkishSearchFold) inside SQLite, so both sides of a
// search fold alike. It runs once per row of a search, so it works on the
// stored UTF-8 bytes: it changes ASCII letters and the two-byte letters
// â, ç, î, ö, û, ü (C3 ..), ı, ğ (C4 ..) and ş (C5 ..) only.
void sqliteTurkishUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *in = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    std::string out;
    out.reserve(static_cast<size_t>(n) + 8);
    for (int i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        if (c == 'i') {
            out += "\xC4\xB0"; // İ
        } else if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 32);
        } else if (i + 1 < n && (c == 0xC3 || c == 0xC4 || c == 0xC5)) {
            const unsigned char d = in[++i];
            if (c == 0xC4 && d == 0xB1) { // ı
                out += 'I';
                continue;
            }
            unsigned char up = d;
            if ((c == 0xC3 && (d == 0xA2 || d == 0xA7 || d == 0xAE || d == 0xB6 || d == 0xBB ||
                               d == 0xBC)) ||                             // â ç î ö û ü
                (c == 0xC4 && d == 0x9F) || (c == 0xC5 && d == 0x9F))   // ğ ş
                up = c == 0xC3 ? static_cast<unsigned char>(d - 0x20) : static_cast<unsigned char>(d - 1);
            out += static_cast<char>(c);
            out += static_cast<char>(up);
        } else {
            out += static_cast<char>(c);
        }
    }
    sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// The Turkish alphabet's order on the stored UTF-8 bytes, as TurkishLess
// orders texts: for lists sorted by a text no index holds the key of.
int sqliteTurkishOrder(void *, int n1, const void *a, int n2, const void *b)
{
    return TurkishCompareUtf8(static_cast<const char *>(a), n1, static_cast<const char *>(b), n2);
}

// TurkishSortKey through SQLite's built-in functions only: replace() and
// lower(), which changes the ASCII letters alone (dotted and dotless I are
// replaced first). Nested calls stay well below what SQLite's parser takes
// (about thirty).
QString sqliteSortKey(const QString &column)
{
    QString e = column;
    const auto swap = [&e](const char *from, const QString &to) {
        e = QStringLiteral("replace(%1,'%2',%3)").arg(e, QString::fromUtf8(from), to);
    };
    swap("I", QStringLiteral("'\u0131'"));
    swap("\u0130", QStringLiteral("'i'"));
    e = QStringLiteral("lower(%1)").arg(e);
    for (const LetterBase &l : kTurkishLetterBases)
        for (const char *from : {l.small, l.capital})
            if (from)
                swap(from, QStringLiteral("'%1'||char(1114111)").arg(QLatin1Char(l.base)));
    for (const LetterBase &l : kCircumflexBases)
        for (const char *from : {l.small, l.capital})
            swap(from, QStringLiteral("'%1'").arg(QLatin1Char(l.base)));
    return QStringLiteral("(%1||char(1)||%2)").arg(e, column);
}

class SqliteDialect final : public SqlDialect
{
public:
    Kind kind() const override { return Kind::SQLite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    QString columnType(ColumnType type, int size) const override
    {
        switch (type) {
        case ColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 20);
        case ColumnType::Integer: return QStringLiteral("INTEGER");
        case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
        case ColumnType::Float: return QStringLiteral("REAL");
        case ColumnType::Bool: return QStringLiteral("SMALLINT");
        case ColumnType::Date: return QStringLiteral("DATE");
        case ColumnType::Timestamp: return QStringLiteral("TIMESTAMP");
        case ColumnType::Identity: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        }
        return {};
    }

    QString foldCase(const QString &expr) const override { return QStringLiteral("TR_UPPER(%1)").arg(expr); }
    QString turkishKey(const QString &column) const override { return sqliteSortKey(column); }
    QString turkishOrder(const QString &expr) const override { return expr + QStringLiteral(" COLLATE TR_ORDER"); }
    bool turkishOrderComparesKeys() const override { return false; }

    // Unary plus changes no value but hides the column from the planner.
    QString withoutIndex(const QString &column) const override { return u'+' + column; }
    bool nullsSortFirst() const override { return true; }

    QString connectOptions() const override { return QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"); }

    // SQLITE_CONSTRAINT_UNIQUE; the primary key's refusal has a code of its own.
    bool isUniqueViolation(const QSqlError &error) const override
    {
        return error.nativeErrorCode() == QLatin1String("2067");
    }

    bool prepareConnection(QSqlDatabase &db, QString *error) const override
    {
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
            if (error)
                *error = QStringLiteral("SQLite bağlantısına erişilemedi.");
            return false;
        }
        sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
        if (sqlite3_create_function_v2(h, "TR_UPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       &sqliteTurkishUpper, nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        if (sqlite3_create_collation_v2(h, "TR_ORDER", SQLITE_UTF8, nullptr, &sqliteTurkishOrder, nullptr) !=
            SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        // WAL lets readers and one writer work side by side; the busy
        // timeout makes two users of one file wait for each other.
        return run(db, QStringLiteral("PRAGMA journal_mode=WAL"), error) &&
               run(db, QStringLiteral("PRAGMA synchronous=NORMAL"), error);
    }

    // IMMEDIATE takes the write lock up front, so a transaction that reads
    // before it writes waits for another writer instead of failing.
    bool begin(QSqlDatabase &db, QString *error) const override
    {
        return run(db, QStringLiteral("BEGIN IMMEDIATE"), error);
    }
    bool commit(QSqlDatabase &db, QString *error) const override { return run(db, QStringLiteral("COMMIT"), error); }
    bool rollback(QSqlDatabase &db, QString *error) const override
    {
        return run(db, QStringLiteral("ROLLBACK"), error);
    }

    int textColumnLength(QSqlDatabase &db, const QString &table, const QString &column) const override
    {
        if (!isSqlIdentifier(table))
            return -1;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            return -1;
        static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        while (q.next()) {
            if (q.value(1).toString().compare(column, Qt::CaseInsensitive) != 0)
                continue;
            const auto m = size.match(q.value(2).toString());
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        }
        return -1;
    }

    // SQLite does not enforce text lengths.
    QString widenTextColumn(const QString &, const QString &, int) const override { return {}; }

    bool tableExists(QSqlDatabase &db, const QString &table) const override
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"));
        q.addBindValue(table);
        return q.exec() && q.next();
    }

    QString serverDatabaseName(QSqlDatabase &) const override { return {}; }

    QString indexDefinition(QSqlDatabase &db, const QString &index) const override
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"));
        q.addBindValue(index);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
};

class PostgresDialect final : public SqlDialect
{
public:
    Kind kind() const override { return Kind::PostgreSQL; }
    QString driverName() const override { return QStringLiteral("QODBC"); }

    QString columnType(ColumnType type, int size) const override
    {
        switch (type) {
        case ColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 20);
        case ColumnType::Integer: return QStringLiteral("INTEGER");
        case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
        case ColumnType::Float: return QStringLiteral("DOUBLE PRECISION");
        case ColumnType::Bool: return QStringLiteral("SMALLINT");
        case ColumnType::Date: return QStringLiteral("DATE");
        case ColumnType::Timestamp: return QStringLiteral("TIMESTAMP");
        case ColumnType::Identity: return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        }
        return {};
    }

    // The program's own fold, letter by letter: UPPER would follow the
    // server's locale (a C locale leaves "ş" alone). The search index of
    // the card names is built on this very expression: a change of it
    // needs a schema upgrade step that builds the index again.
    QString foldCase(const QString &expr) const override
    {
        return QStringLiteral(
                   "TRANSLATE(%1, 'abcdefghijklmnopqrstuvwxyzığüşöçâîû', 'ABCDEFGHİJKLMNOPQRSTUVWXYZIĞÜŞÖÇÂÎÛ')")
            .arg(expr);
    }

    // TurkishSortKey: one translate() folds the case and the circumflex (the
    // server's lower() would follow its locale), replace() gives the Turkish
    // letters their places; compared byte by byte ("C").
    QString turkishKey(const QString &column) const override
    {
        QString e = QStringLiteral("translate(%1,'ABCDEFGHIJKLMNOPQRSTUVWXYZ\u0130\u00C7\u011E\u00D6\u015E\u00DC"
                                   "\u00E2\u00C2\u00EE\u00CE\u00FB\u00DB','abcdefgh\u0131jklmnopqrstuvwxyzi"
                                   "\u00E7\u011F\u00F6\u015F\u00FCaaiiuu')")
                        .arg(column);
        for (const LetterBase &l : kTurkishLetterBases)
            e = QStringLiteral("replace(%1,'%2','%3'||chr(1114111))")
                    .arg(e, QString::fromUtf8(l.small), QString(QLatin1Char(l.base)));
        return QStringLiteral("(%1||chr(1)||%2) COLLATE \"C\"").arg(e, column);
    }
    QString turkishOrder(const QString &expr) const override { return turkishKey(expr); }
    bool turkishOrderComparesKeys() const override { return true; }

    // Trigrams find the few names that hold a text without folding every
    // name; a trusted extension since PostgreSQL 13, so the database's owner
    // may add it.
    QString searchIndexPrerequisite() const override { return QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"); }
    QStringList createSearchIndex(const QString &index, const QString &table, const QString &column) const override
    {
        // The expression must be the search's own for the planner to match
        // it. Names rarely repeat, so the default statistics (1% a bucket)
        // take a text that 0.2% of the names start with for 1%, and the
        // server then walks the whole code index for it instead.
        return {QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin (%3 gin_trgm_ops)")
                    .arg(index, table, foldCase(column)),
                QStringLiteral("ALTER INDEX %1 ALTER COLUMN 1 SET STATISTICS 1000").arg(index),
                QStringLiteral("ANALYZE %1").arg(table)};
    }

    QString connectOptions() const override { return {}; }
    bool nullsSortFirst() const override { return false; }

    // The driver hands over the server's message only: a duplicate key of
    // an index that is not the table's primary key ("<table>_pkey").
    bool isUniqueViolation(const QSqlError &error) const override
    {
        const QString text = error.databaseText();
        return (text.contains(QLatin1String("duplicate key")) || text.contains(QLatin1String("23505"))) &&
               !text.contains(QLatin1String("_pkey\""));
    }

    QString lockRows() const override { return QStringLiteral(" FOR UPDATE"); }

    // A parallel plan of the sums ran 4-6 s where the serial one took 0.5 s,
    // by how many workers were free; JIT costs more than it saves here.
    QStringList wholeTableReadSettings() const override
    {
        return {QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 0"), QStringLiteral("SET LOCAL jit = off"),
                QStringLiteral("SET LOCAL work_mem = '64MB'")};
    }

    // Hashing 2,000,000 movements by code took twice as long as grouping
    // them in the order of the code's covering index (1.3 s against 0.66 s
    // warm, 1.95 s against 1.4 s cold, at 100,000 cards). Sums the index
    // does not cover would sort the whole table instead.
    QStringList indexGroupedSumsSettings() const override { return {QStringLiteral("SET LOCAL enable_hashagg = off")}; }

    // PostgreSQL's LIKE escapes with a backslash unless told otherwise.
    QString like(const QString &expr, const QString &patternLiteral) const override
    {
        return expr + QStringLiteral(" like ") + patternLiteral + QStringLiteral(" ESCAPE ''");
    }

    bool prepareConnection(QSqlDatabase &db, QString *error) const override
    {
        // A backslash in a literal is an ordinary character, as on SQLite.
        return run(db, QStringLiteral("SET standard_conforming_strings = on"), error);
    }

    // psqlODBC sends BEGIN with the first statement and guards each later
    // one with a savepoint of its own, but not while the transaction has not
    // read or written yet: a prepared schema statement refused right after a
    // SAVEPOINT that opened the transaction rolls the whole transaction back,
    // savepoint and all. A first statement of our own lets savepoints work.
    bool begin(QSqlDatabase &db, QString *error) const override
    {
        if (!db.transaction()) {
            if (error)
                *error = db.lastError().text();
            return false;
        }
        if (run(db, QStringLiteral("SELECT 1"), error))
            return true;
        db.rollback();
        return false;
    }
    bool commit(QSqlDatabase &db, QString *error) const override
    {
        if (db.commit())
            return true;
        if (error)
            *error = db.lastError().text();
        return false;
    }
    bool rollback(QSqlDatabase &db, QString *error) const override
    {
        if (db.rollback())
            return true;
        if (error)
            *error = db.lastError().text();
        return false;
    }

    int textColumnLength(QSqlDatabase &db, const QString &table, const QString &column) const override
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"));
        q.addBindValue(table.toLower());
        q.addBindValue(column.toLower());
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).isNull() ? 0 : q.value(0).toInt();
    }

    QString widenTextColumn(const QString &table, const QString &column, int size) const override
    {
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
            .arg(table, column, columnType(ColumnType::Text, size));
    }

    bool tableExists(QSqlDatabase &db, const QString &table) const override
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                 "WHERE table_schema = current_schema() AND table_name = ?"));
        q.addBindValue(table.toLower());
        return q.exec() && q.next();
    }

    QString serverDatabaseName(QSqlDatabase &db) const override
    {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT current_database()")) && q.next() ? q.value(0).toString() : QString();
    }

    QString indexDefinition(QSqlDatabase &db, const QString &index) const override
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?"));
        q.addBindValue(index.toLower());
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
};

} // namespace

std::unique_ptr<SqlDialect> SqlDialect::create(Kind kind)
{
    if (kind == Kind::PostgreSQL)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

QString SqlDialect::firstRows(const QString &select, int n) const
{
    return select + QStringLiteral(" LIMIT ") + QString::number(n);
}

QString SqlDialect::like(const QString &expr, const QString &patternLiteral) const
{
    return expr + QStringLiteral(" like ") + patternLiteral;
}

QString SqlDialect::rowsFrom(const QString &select, qint64 offset, int n) const
{
    return firstRows(select, n) + QStringLiteral(" OFFSET ") + QString::number(offset);
}

QString SqlDialect::addColumn(const QString &table, const QString &column, ColumnType type, int size) const
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, columnType(type, size));
}

namespace {
bool plainChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
}
} // namespace

// Plain loops: these run before every statement of the hot lookups.
bool isValidCompanyCode(const QString &code)
{
    return !code.isEmpty() && code.size() <= 10 && std::all_of(code.begin(), code.end(), plainChar);
}

bool isSqlIdentifier(const QString &name)
{
    return !name.isEmpty() && name.size() <= 63 && !name.front().isDigit() &&
           std::all_of(name.begin(), name.end(), plainChar);
}
