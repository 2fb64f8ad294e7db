#include "stock_db.h"

#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/db_schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace benchdb {

QString cardCode(int i)
{
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

QString barcode(int card, int n)
{
    return QStringLiteral("869%1").arg(qint64(card) * kBarcodesPerCard + n, 10, 10, QLatin1Char('0'));
}

namespace {

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void exec(sqlite3 *db, const QString &sql)
{
    check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db, "exec");
}

// Loads the rows through the C API in one transaction; the movement indexes
// are built after the rows, which is much faster than keeping them up.
void generate(const QString &file)
{
    std::fprintf(stderr, "generating %s ...\n", qPrintable(file));
    QFile::remove(file);
    {
        QString error;
        auto c = DbConnection::open(DbSettings::sqlite(file), QStringLiteral("bench-setup"), &error);
        if (!c || !dbadmin::CreateDatabase(*c).ok || !dbadmin::AddCompany(*c, kCompany, QStringLiteral("Bench")).ok) {
            std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(file), qPrintable(error));
            std::exit(1);
        }
    }
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db, "open");
    exec(db, QStringLiteral("DROP INDEX ix_stokhareketi_001_kod"));
    exec(db, QStringLiteral("DROP INDEX ix_stokhareketi_001_tarih"));
    exec(db, QStringLiteral("BEGIN"));
    QRandomGenerator rng(20260101);

    sqlite3_stmt *card = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI, BIRIMI, FIYAT1, FIYAT2, FIYAT3, "
                             "FIYAT4, KRITIK, KDV, ISKONTO, YILB_MIK, YILB_TUT, KAYIT_TARIHI) "
                             "VALUES (?, ?, ?, 'ADET', ?, ?, ?, ?, 10, 18, 0, ?, 0, '2025-01-01')",
                             -1, &card, nullptr),
          db, "prepare card");
    sqlite3_stmt *bar = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO anastokgirisi_bar_001 (OTOSN, DUDODENO, aciklama) VALUES (?, ?, '')",
                             -1, &bar, nullptr),
          db, "prepare barcode");
    for (int i = 1; i <= kCards; ++i) {
        const QByteArray code = cardCode(i).toUtf8();
        const QByteArray name = QStringLiteral("Stok kartı %1").arg(i).toUtf8();
        sqlite3_bind_int(card, 1, i);
        sqlite3_bind_text(card, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(card, 3, name.constData(), -1, SQLITE_TRANSIENT);
        for (int p = 0; p < 4; ++p)
            sqlite3_bind_double(card, 4 + p, (i % 1000) * (1.0 + p / 10.0));
        sqlite3_bind_double(card, 8, i % 50);
        check(sqlite3_step(card), db, "card");
        sqlite3_reset(card);
        for (int n = 0; n < kBarcodesPerCard; ++n) {
            const QByteArray b = barcode(i, n).toUtf8();
            sqlite3_bind_int(bar, 1, i);
            sqlite3_bind_text(bar, 2, b.constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(bar), db, "barcode");
            sqlite3_reset(bar);
        }
    }
    sqlite3_stmt *move = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, ISLEMYAPILAN, GIREN, "
                             "CIKAN, FIYAT, TUTAR, ISKONTO, KDV, ISLEMCINSI, ISK_TUT, KDV_TUT, KAYNAK, NORMAL_DEGIL, "
                             "MREC, KBLG_KOD) VALUES (?, ?, '', ?, 'Bench', ?, ?, ?, ?, 0, 18, 'NORMAL', 0, 0, "
                             "'STOK', 0, 0, '')",
                             -1, &move, nullptr),
          db, "prepare movement");
    const QDate first(2024, 1, 1);
    for (int id = 1; id <= kMovements; ++id) {
        const int c = 1 + static_cast<int>(rng.bounded(kCards));
        const QByteArray code = cardCode(c).toUtf8();
        const QByteArray date = first.addDays(rng.bounded(3 * 365)).toString(Qt::ISODate).toUtf8();
        const double qty = 1 + rng.bounded(100);
        const bool in = rng.bounded(2) == 0;
        const double price = 1 + (c % 1000);
        sqlite3_bind_int(move, 1, id);
        sqlite3_bind_text(move, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(move, 3, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(move, 4, in ? qty : 0);
        sqlite3_bind_double(move, 5, in ? 0 : qty);
        sqlite3_bind_double(move, 6, price);
        sqlite3_bind_double(move, 7, qty * price);
        check(sqlite3_step(move), db, "movement");
        sqlite3_reset(move);
    }
    sqlite3_finalize(card);
    sqlite3_finalize(bar);
    sqlite3_finalize(move);
    exec(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'anastokgirisi'").arg(kCards));
    exec(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(kMovements));
    exec(db, QStringLiteral("COMMIT"));
    auto dialect = SqlDialect::create(SqlDialect::Kind::SQLite);
    for (const QString &s : CreateIndexStatements(*dialect, *FindTable(QStringLiteral("stokhareketi")), kCompany))
        exec(db, s);
    sqlite3_close(db);
}

bool complete(const QString &file)
{
    if (!QFileInfo::exists(file))
        return false;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt *s = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT (SELECT COUNT(*) FROM stokhareketi_001), (SELECT COUNT(*) FROM "
                                     "anastokgirisi_bar_001), (SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                     "'ix_stokhareketi_001_kod')",
                                 -1, &s, nullptr) == SQLITE_OK &&
              sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == kMovements &&
              sqlite3_column_int(s, 1) == kCards * kBarcodesPerCard && sqlite3_column_int(s, 2) == 1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return ok;
}

} // namespace

QString databaseFile()
{
    QString dir = qEnvironmentVariable("DEPORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/depora-db-bench");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/Stok_DB.sqlite");
}

QString ensureDatabase()
{
    const QString file = databaseFile();
    if (!complete(file))
        generate(file);
    return file;
}

} // namespace benchdb
