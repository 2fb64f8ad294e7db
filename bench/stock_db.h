#pragma once
#include "db/db_connection.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The large stock database the benchmarks share: one company with 100,000
// cards (varied Turkish names), 200,000 barcodes and 2,000,000 movements
// (random cards and dates over three years, about 5,000 counterparties), one
// card ("S000001") carrying a twentieth of them. Generated once into
// $DEPORA_BENCH_DIR (default: the temporary folder) and reused; the same rows
// go into PostgreSQL through generateRows.
//
// $DEPORA_BENCH_CARDS sets another size (10000 or 1000000, say): twenty
// movements a card as at the default, in a file of its own.
namespace benchdb {

// The number of cards the run uses (100,000 unless the variable says).
int cardsOfRun();

inline const int kCards = cardsOfRun();
constexpr int kBarcodesPerCard = 2;
inline const int kMovements = kCards * 20;
inline const int kHotMovements = kMovements / 20; // of card 1
constexpr int kCounterparties = 5'000;
inline const QString kCompany = QStringLiteral("001");
// Bumped whenever the generated data changes, so an older file is rebuilt.
inline const QString kDataVersion = QStringLiteral("bench_data_v3");

QString cardCode(int i);
QString cardName(int i);
QString counterparty(int i);
QString barcode(int card, int n);

// Where the database lies.
QString databaseFile();
// The database file, generated first when it is missing or incomplete.
QString ensureDatabase();

[[noreturn]] void die(const QString &what);
// Runs a statement or dies with its error.
void run(QSqlDatabase db, const QString &sql);
// The first column of the first row, -1 when there is none.
qint64 scalar(QSqlDatabase db, const QString &sql);
// The open company's address book, filled to `count` addresses the first
// time (the lists' fixture).
void ensureContacts(qint64 count);
// The indexes of the Turkish sort keys the program's lists read (a file or
// database generated before they existed gets them, once).
void ensureKeyIndexes();
// The database `name` on the ODBC data source $DEPORA_PG_DSN (user
// $DEPORA_PG_USER): created when missing, dropped and created again when
// `fresh`; nothing when the variable is not set.
std::optional<DbSettings> pgDatabase(const QString &name, bool fresh);
// The database "depora_bench" that db_bench --pg loaded; ends the run
// when $DEPORA_PG_DSN is not set.
DbSettings loadedPgDatabase();

// A database a benchmark runs on, under the name its results carry.
struct Backend {
    const char *name;
    DbSettings settings;
};
// Opens it as the program's connection, logged in to company 001 as user 1.
void openAsProgram(const DbSettings &settings);

struct Movement {
    int id;
    QString code, date, counterparty;
    double in, out, price, amount;
};

// Takes the generated rows in one transaction.
class RowSink
{
public:
    virtual ~RowSink() = default;
    virtual void card(int id, const QString &code, const QString &name, double price, double opening) = 0;
    virtual void barcode(int id, const QString &number) = 0;
    virtual void movement(const Movement &m) = 0;
    virtual void finish() = 0;
};

// The one generator: every row, in a fixed order, into a sink.
void generateRows(RowSink &sink);

} // namespace benchdb
