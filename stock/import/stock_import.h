#pragma once
// Stock cards from a spreadsheet, without the window: the first worksheet is
// streamed into the scratch table StokTMP, and each scratch row is then
// carried into the company's tables in a transaction of its own.
#include "platform/money.h"
#include "platform/spreadsheet.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// One row of StokTMP. A price left empty (or not a number) in the sheet is
// not known: it is stored as NULL and never written over a card's price.
struct ImportRow {
    int recId = 0;
    QString code, barcodes, name, unit, sinif, grup;
    std::array<std::optional<Fixed>, 4> prices;
    Fixed kdv = 0, miktar = 0;
    QString status;
};

// The twelve cells A..L of a sheet row as a scratch row: trimmed, cut to the
// scratch lengths (the barcode cell kept whole); numbers read with either
// decimal point.
ImportRow ImportRowFromCells(const QStringList &cells);

// The status texts of a transferred row.
namespace importstatus {
inline const QString Added = QStringLiteral("Eklendi...");
inline const QString PricesUpdated = QStringLiteral("Fiyat Güncellendi...");
inline const QString Found = QStringLiteral("Mevcut...");
inline const QString BarcodeFailed = QStringLiteral("Vovada eklenemedi !");
// A number of the cell is longer than the barcode column: it is not stored.
inline const QString BarcodeTooLong = QStringLiteral("Vovada 30 karakterden uzun, eklenmedi !");
inline const QString Failed = QStringLiteral("!!! EKLENEMEDİ");
} // namespace importstatus

struct SheetImport {
    enum Outcome { Done, Missing, NoSheet, Unreadable, Cancelled, ScratchFailed } outcome = Done;
    int rows = 0;  // scratch rows added
    QString error; // Unreadable, ScratchFailed
};

// Reads the sheet's rows after its header into StokTMP, skipping rows whose
// column A is blank; the rows read before a cancel or failure stay.
SheetImport ReadSheetIntoScratch(const QString &path, const spreadsheet::Progress &progress = {});

// The scratch rows in their order; false when the table cannot be read.
bool LoadScratchRows(std::vector<ImportRow> &rows, QString *error = nullptr);
// Writes a row's texts and numbers back (REC_ID keys it).
bool SaveScratchRow(const ImportRow &row, QString *error = nullptr);
bool DeleteScratchRow(int recId, QString *error = nullptr);
int ScratchRowCount();

// Carries one row into the active company: missing unit, class and group
// names are added to their lists, an unknown code becomes a card (with its
// opening movement and barcodes), a known one gets the prices its row gives
// when `updatePrices`. All of it in one transaction. The status says what
// happened; `row.code` becomes the normalised code. `fatal` is set when a
// count failed: the next rows would fail the same way.
// `known` keeps the list names committed so far, so a long list counts each
// name once.
class ImportNames;
QString TransferRow(ImportRow &row, bool updatePrices, bool *fatal = nullptr, ImportNames *known = nullptr);

enum class DefinitionPage;
class ImportNames
{
public:
    bool has(DefinitionPage page, const QString &name) const;
    void add(DefinitionPage page, const QString &name);

private:
    std::array<QSet<QString>, 3> m_names;
};

// Called after each row with the rows done and the total; false cancels.
using RowProgress = std::function<bool(int done, int total)>;

struct TransferRun {
    enum Outcome { Done, Empty, Cancelled, Stopped, ScratchFailed } outcome = Done;
    int rows = 0; // rows transferred (whatever their status)
    QString error;
};

// Transfers every scratch row in order and writes its status and code back
// to the scratch table; rows done before a cancel or a stop stay done.
TransferRun TransferScratchRows(bool updatePrices, const RowProgress &progress = {});

// The transfer writes cards, prices, barcodes, movements and list names:
// it needs the rights to insert and change each of them.
bool ImportRightsHeld();
