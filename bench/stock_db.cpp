/*
 * Builds, finds and opens the shared benchmark database. generateRows draws every card, barcode
 * and movement from a fixed seed and hands them to a RowSink; SqliteSink writes them through
 * prepared SQLite C-API inserts inside one transaction. ensureDatabase accepts an existing file
 * only when it holds the full movement count and the data-version marker table, and otherwise
 * generates it anew. generateSqlite drops the movement table's indexes before loading and rebuilds
 * them after the commit, then runs ANALYZE. The other helpers reach PostgreSQL over ODBC, add
 * missing sort-key indexes and fill the address book, most of them ending the run through die on
 * failure.
 */
#include "stock_db.h"

#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/program_globals.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace benchdb {

QString cardCode(int i)
{
    // Zero-padded to at least six digits: card 42 gives "S000042", while card 1,000,000 simply
    // gives "S1000000".
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Names as a shop writes them: a product, a quality and a number, with
// Turkish letters in every position of the alphabet.
QString cardName(int i)
{
    static const char *const products[] = {
        "Kalem", "Defter", "Şişe", "Çay", "Kahve", "Silgi", "Makas", "Zımba", "Ilık su", "İğne", "Ölçü kabı", "Ütü",
        "Gazoz", "Bardak", "Çatal", "Kaşık", "Tabak", "Kalemtıraş", "Dosya", "Klasör", "Şeker", "Un", "Pirinç",
        "Mercimek", "Nohut", "Sabun", "Şampuan", "Havlu", "Peçete", "Pil", "Ampul", "Kablo"};
    static const char *const qualities[] = {"kırmızı", "mavi", "büyük", "küçük", "ince", "kalın",  "ithal",
                                            "yerli",   "özel", "ekonomik", "lüks", "ağır", "hafif", "İnce uçlu"};
    // The product cycles every 32 cards and the quality moves on once per full cycle: i = 33 gives
    // products[1] and qualities[1], "Defter mavi 33"; the trailing number keeps every name
    // distinct.
    const int np = int(std::size(products)), nq = int(std::size(qualities));
    return QString::fromUtf8(products[i % np]) + u' ' + QString::fromUtf8(qualities[(i / np) % nq]) + u' ' +
           QString::number(i);
}

QString counterparty(int i)
{
    static const char *const names[] = {"Şahin", "Çelik", "Öztürk", "Yıldız", "Aydın", "Ilgaz", "İnce", "Güneş"};
    static const char *const kinds[] = {"Ticaret", "Market", "Ltd. Şti.", "Gıda", "Kırtasiye"};
    // Eight names times five kinds give 40 combinations, and the trailing number makes each one
    // unique: i = 9 gives "Çelik Market 9".
    return QString::fromUtf8(names[i % 8]) + u' ' + QString::fromUtf8(kinds[(i / 8) % 5]) + u' ' + QString::number(i);
}

QString barcode(int card, int n)
{
    // The card and its barcode slot become one number padded to ten digits behind the prefix: card
    // 5, n = 1 gives 5 * 2 + 1 = 11, so "8690000000011".
    return QStringLiteral("869%1").arg(qint64(card) * kBarcodesPerCard + n, 10, 10, QLatin1Char('0'));
}

int cardsOfRun()
{
    bool ok = false;
    // ok stays false when the variable is unset or is not an integer, and either case gives the
    // default size; a number outside the range ends the run.
    const int cards = qEnvironmentVariableIntValue("DEPORA_BENCH_CARDS", &ok);
    if (!ok)
        return 100'000;
    if (cards < 1'000 || cards > 5'000'000)
        die(QStringLiteral("DEPORA_BENCH_CARDS: between 1000 and 5000000"));
    return cards;
}

QString databaseFile()
{
    QString dir = qEnvironmentVariable("DEPORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/depora-db-bench");
    QDir().mkpath(dir);
    // The default size keeps the name older runs generated.
    if (kCards == 100'000)
        return dir + QStringLiteral("/Stok_DB.sqlite");
    return dir + QStringLiteral("/Stok_DB_%1.sqlite").arg(kCards);
}

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// ---- Generation: one generator, two ways of loading its rows ----

void generateRows(RowSink &sink)
{
    // The fixed seed makes every generation yield the same rows for every sink. Reordering the rng
    // calls below changes the data.
    QRandomGenerator rng(20260101);
    for (int i = 1; i <= kCards; ++i) {
        // Price is i % 1000, so card 1234 costs 234 and card 1000 costs 0; the opening quantity is
        // i % 50.
        sink.card(i, cardCode(i), cardName(i), (i % 1000) * 1.0, i % 50);
        for (int n = 0; n < kBarcodesPerCard; ++n)
            sink.barcode(i, barcode(i, n));
    }
    const QDate first(2024, 1, 1);
    for (int id = 1; id <= kMovements; ++id) {
        // The first kHotMovements ids all belong to card 1. The rest are spread over cards
        // 2..kCards, because bounded(kCards - 1) yields 0..kCards - 2.
        const int c = id <= kHotMovements ? 1 : 2 + static_cast<int>(rng.bounded(kCards - 1));
        const double qty = 1 + rng.bounded(100);
        // Each movement is either an entry or an exit: the other quantity column is written as 0.
        const bool in = rng.bounded(2) == 0;
        const double price = 1 + (c % 1000);
        // The date is up to 1094 days after 2024-01-01, which reaches 2026-12-30. The braced list
        // evaluates its arguments left to right, so the date is always drawn before the
        // counterparty.
        sink.movement({id, cardCode(c), first.addDays(rng.bounded(3 * 365)).toString(Qt::ISODate),
                       counterparty(static_cast<int>(rng.bounded(kCounterparties))), in ? qty : 0, in ? 0 : qty, price,
                       qty * price});
    }
    // Lets the sink release what it holds; SqliteSink only finalizes its statements, and the
    // caller commits.
    sink.finish();
}


namespace {

void check(int rc, sqlite3 *db, const char *what)
{
    // SQLITE_ROW and SQLITE_DONE count as success, so the same check also wraps sqlite3_step.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        die(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

void exec(sqlite3 *db, const QString &sql)
{
    check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db, "exec");
}

// SQLite: prepared inserts through the C API.
class SqliteSink final : public RowSink
{
public:
    explicit SqliteSink(sqlite3 *db) : m_db(db)
    {
        // Only the varying columns are bound: 1 id, 2 code, 3 name, 4-7 the four prices, 8 the
        // opening quantity; the rest are constants in the statement.
        prepare(&m_card, "INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI, BIRIMI, FIYAT1, FIYAT2, FIYAT3, "
                         "FIYAT4, KRITIK, KDV, ISKONTO, YILB_MIK, YILB_TUT, KAYIT_TARIHI) "
                         "VALUES (?, ?, ?, 'ADET', ?, ?, ?, ?, 10, 18, 0, ?, 0, '2025-01-01')");
        prepare(&m_bar, "INSERT INTO anastokgirisi_bar_001 (OTOSN, DUDODENO, aciklama) VALUES (?, ?, '')");
        prepare(&m_move, "INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, ISLEMYAPILAN, GIREN, "
                         "CIKAN, FIYAT, TUTAR, ISKONTO, KDV, ISLEMCINSI, ISK_TUT, KDV_TUT, KAYNAK, NORMAL_DEGIL, "
                         "MREC, KBLG_KOD) VALUES (?, ?, '', ?, ?, ?, ?, ?, ?, 0, 18, 'NORMAL', 0, 0, 'STOK', 0, 0, '')");
    }
    void card(int id, const QString &code, const QString &name, double price, double opening) override
    {
        sqlite3_bind_int(m_card, 1, id);
        text(m_card, 2, code);
        text(m_card, 3, name);
        // Each price is a tenth above the previous one: a price of 200 gives 200, 220, 240 and
        // 260.
        for (int p = 0; p < 4; ++p)
            sqlite3_bind_double(m_card, 4 + p, price * (1.0 + p / 10.0));
        sqlite3_bind_double(m_card, 8, opening);
        step(m_card, "card");
    }
    void barcode(int id, const QString &number) override
    {
        sqlite3_bind_int(m_bar, 1, id);
        text(m_bar, 2, number);
        step(m_bar, "barcode");
    }
    void movement(const Movement &m) override
    {
        sqlite3_bind_int(m_move, 1, m.id);
        text(m_move, 2, m.code);
        text(m_move, 3, m.date);
        text(m_move, 4, m.counterparty);
        sqlite3_bind_double(m_move, 5, m.in);
        sqlite3_bind_double(m_move, 6, m.out);
        sqlite3_bind_double(m_move, 7, m.price);
        sqlite3_bind_double(m_move, 8, m.amount);
        step(m_move, "movement");
    }
    void finish() override
    {
        // Every statement is finalized, including any left null by a failed prepare, which SQLite
        // treats as a no-op.
        for (sqlite3_stmt *s : {m_card, m_bar, m_move})
            sqlite3_finalize(s);
    }

private:
    void prepare(sqlite3_stmt **s, const char *sql) { check(sqlite3_prepare_v2(m_db, sql, -1, s, nullptr), m_db, sql); }
    static void text(sqlite3_stmt *s, int i, const QString &t)
    {
        const QByteArray u = t.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The QByteArray is destroyed when
        // this helper returns, before the step runs.
        sqlite3_bind_text(s, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }
    void step(sqlite3_stmt *s, const char *what)
    {
        check(sqlite3_step(s), m_db, what);
        // The reset lets the next row reuse the prepared statement; each row rebinds every
        // parameter.
        sqlite3_reset(s);
    }
    sqlite3 *m_db;
    sqlite3_stmt *m_card = nullptr, *m_bar = nullptr, *m_move = nullptr;
};

// Any database through Qt: rows gathered into multi-row inserts, because

void generateSqlite(const QString &file)
{
    std::fprintf(stderr, "generating %s ...\n", qPrintable(file));
    // An older or half-built file is discarded, so that schema creation starts from nothing.
    QFile::remove(file);
    {
        QString error;
        // The schema and company are made through the program's own connection. It closes at the
        // end of this block, before the raw sqlite3 handle opens the file.
        auto c = DbConnection::open(DbSettings::sqlite(file), QStringLiteral("bench-setup"), &error);
        if (!c || !dbadmin::CreateDatabase(*c).ok || !dbadmin::AddCompany(*c, kCompany, QStringLiteral("Bench")).ok)
            die(QStringLiteral("cannot create %1: %2").arg(file, error));
    }
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db, "open");
    // Loading without the movement table's indexes spares two million index updates. Each index
    // name is built from the schema name with its first three characters cut.
    for (const IndexDef &ix : FindTable(QStringLiteral("stokhareketi"))->indexes)
        exec(db, QStringLiteral("DROP INDEX ix_stokhareketi_001_%1").arg(ix.name.mid(3)));
    // All rows, the RefTbl_001 updates and the marker table commit together, so the marker exists
    // only if the whole load committed.
    exec(db, QStringLiteral("BEGIN"));
    SqliteSink sink(db);
    generateRows(sink);
    exec(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'anastokgirisi'").arg(kCards));
    exec(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(kMovements));
    // completeSqlite looks for this table. A file from another generator version or an interrupted
    // load lacks it and is rebuilt.
    exec(db, QStringLiteral("CREATE TABLE %1 (v INTEGER)").arg(kDataVersion));
    exec(db, QStringLiteral("COMMIT"));
    auto dialect = SqlDialect::create(SqlDialect::Kind::SQLite);
    // The indexes are recreated once the rows are in, and ANALYZE then gathers planner statistics
    // over the full data.
    for (const QString &s : CreateIndexStatements(*dialect, *FindTable(QStringLiteral("stokhareketi")), kCompany))
        exec(db, s);
    exec(db, QStringLiteral("ANALYZE"));
    sqlite3_close(db);
}

bool completeSqlite(const QString &file)
{
    if (!QFileInfo::exists(file))
        return false;
    sqlite3 *db = nullptr;
    // A failed open may still hand back a handle, so it is closed before returning.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt *s = nullptr;
    const QByteArray sql = QStringLiteral("SELECT (SELECT COUNT(*) FROM stokhareketi_001), (SELECT COUNT(*) FROM "
                                          "sqlite_master WHERE name = '%1')")
                               .arg(kDataVersion)
                               .toUtf8();
    // The file passes only when the movement count matches this run's size and the marker table
    // exists exactly once.
    const bool ok = sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK &&
                    sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == kMovements &&
                    sqlite3_column_int(s, 1) == 1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return ok;
}


} // namespace

QString ensureDatabase()
{
    const QString file = databaseFile();
    if (!completeSqlite(file))
        generateSqlite(file);
    return file;
}

void run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        die(sql.left(200) + QStringLiteral(": ") + q.lastError().text());
}

qint64 scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    // Gives -1 when the query fails or returns no row, so callers comparing against counts treat
    // that as none.
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

DbSettings loadedPgDatabase()
{
    const QString dsn = qEnvironmentVariable("DEPORA_PG_DSN");
    if (dsn.isEmpty())
        die(QStringLiteral("--pg needs DEPORA_PG_DSN (scripts/pg_test_server.sh start DIR; . DIR/env)"));
    // The database name is appended to the DSN's connection string.
    return DbSettings::odbc(dsn + QStringLiteral(";Database=depora_bench"), qEnvironmentVariable("DEPORA_PG_USER"));
}

std::optional<DbSettings> pgDatabase(const QString &name, bool fresh)
{
    const QString dsn = qEnvironmentVariable("DEPORA_PG_DSN");
    if (dsn.isEmpty())
        return std::nullopt;
    const QString user = qEnvironmentVariable("DEPORA_PG_USER");
    QString error;
    auto admin = DbConnection::open(DbSettings::odbc(dsn, user), QStringLiteral("bench-admin"), &error);
    if (!admin)
        die(error);
    if (fresh)
        run(admin->db(), QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    if (scalar(admin->db(), QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = '%1'").arg(name)) < 1)
        run(admin->db(), QStringLiteral("CREATE DATABASE ") + name);
    return DbSettings::odbc(dsn + QStringLiteral(";Database=") + name, user);
}

void openAsProgram(const DbSettings &settings)
{
    QString error;
    if (!appdb::open(settings, &error))
        die(error);
    ProgramGlobals::ActiveCompanyCode = kCompany;
    ProgramGlobals::ActiveCompanyName = QStringLiteral("Bench");
    ProgramGlobals::CurrentUserID = 1;
}

void ensureKeyIndexes()
{
    DbConnection *c = appdb::current();
    for (const char *base : {"anastokgirisi", "stokhareketi"}) {
        TableDef keyed = *FindTable(QString::fromLatin1(base));
        // Only the indexes flagged turkishKey are kept and checked.
        keyed.indexes.removeIf([](const IndexDef &ix) { return !ix.turkishKey; });
        for (const IndexDef &ix : keyed.indexes) {
            const QString name = IndexName(ix, keyed.name, kCompany);
            // Each index is looked up in the backend's own catalog: sqlite_master for SQLite,
            // pg_indexes otherwise.
            const bool there =
                scalar(c->db(), c->dialect().kind() == SqlDialect::Kind::SQLite
                                    ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(name)
                                    : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = '%1'")
                                          .arg(name)) > 0;
            if (there)
                continue;
            std::fprintf(stderr, "adding %s ...\n", qPrintable(name));
            // A copy of the table holding just this index makes CreateIndexStatements emit only
            // its statements; the table is analyzed after each addition.
            TableDef one = keyed;
            one.indexes = {ix};
            for (const QString &s : CreateIndexStatements(c->dialect(), one, kCompany))
                run(c->db(), s);
            run(c->db(), QStringLiteral("ANALYZE ") + CompanyTable(keyed.name, kCompany));
        }
    }
}

void ensureContacts(qint64 count)
{
    QSqlDatabase db = appdb::current()->db();
    const qint64 have = scalar(db, QStringLiteral("SELECT COUNT(*) FROM Adresler_001"));
    // Only the shortfall is added and numbering continues after it: with 300 present and count
    // 1000, addresses 301 to 1000 are inserted.
    if (have >= count)
        return;
    std::fprintf(stderr, "adding %lld addresses ...\n", static_cast<long long>(count - have));
    // All inserts share one transaction, committed after the loop.
    db.transaction();
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("INSERT INTO Adresler_001 (ADI_SOYADI, VD, VNO, EVTELEFONU, EMAIL, EVADRESI) "
                               "VALUES (?, ?, ?, ?, ?, ?)"));
    for (qint64 i = have + 1; i <= count; ++i) {
        ins.bindValue(0, QStringLiteral("Kişi %1 Soyadı").arg(i));
        ins.bindValue(1, QStringLiteral("Vergi Dairesi %1").arg(i % 300));
        ins.bindValue(2, QString::number(1000000000LL + i));
        ins.bindValue(3, QStringLiteral("0212 %1").arg(i, 7, 10, QLatin1Char('0')));
        ins.bindValue(4, QStringLiteral("kisi%1@ornek.example").arg(i));
        ins.bindValue(5, QStringLiteral("Moda Cd. No: %1 Kadıköy İstanbul").arg(i % 500));
        if (!ins.exec())
            die(ins.lastError().text());
    }
    db.commit();
}

} // namespace benchdb
