#pragma once
#include <QString>

// The large stock database the benchmarks share: one company with 100,000
// cards, 200,000 barcodes and 2,000,000 movements (random cards and dates over
// three years), about 270 MB, generated once into $DEPORA_BENCH_DIR (default:
// the temporary folder) and reused.
namespace benchdb {

constexpr int kCards = 100'000;
constexpr int kBarcodesPerCard = 2;
constexpr int kMovements = 2'000'000;
inline const QString kCompany = QStringLiteral("001");

QString cardCode(int i);
QString barcode(int card, int n);

// Where the database lies.
QString databaseFile();
// The database file, generated first when it is missing or incomplete.
QString ensureDatabase();

} // namespace benchdb
