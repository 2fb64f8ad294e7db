#pragma once
// The benchmark data of the stock program: one company "001" with 100,000
// cards, 200,000 barcodes and 2,000,000 movements (random cards and dates
// over three years), generated once into $DEPORA_BENCH_DIR (default: the
// temporary folder) and reused; and the same rows copied once into a
// PostgreSQL database.
#include "db/db_connection.h"

#include <QString>

#include <optional>

namespace benchdata {

inline constexpr int kCards = 100'000;
inline constexpr int kBarcodesPerCard = 2;
inline constexpr int kMovements = 2'000'000;
inline const QString kCompany = QStringLiteral("001");

QString cardCode(int i);
QString barcode(int card, int n);

QString databaseFile();
// The SQLite file, generated first when it is missing or incomplete.
QString ensureSqliteDatabase();

// A PostgreSQL database "depora_bench" on the server of $DEPORA_PG_DSN with
// the SQLite file's rows, copied when it does not hold them yet; nullopt
// with the reason when there is no server.
std::optional<DbSettings> ensurePostgresDatabase(QString *whyNot);

} // namespace benchdata
