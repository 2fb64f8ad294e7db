#pragma once
// The lines of a bulk entry or exit: one stock movement each, kept in the
// scratch table HizliHarket between the multi-line window and the bulk save.
#include "platform/money.h"

#include <QString>
#include <QVector>

namespace bulk {

struct BulkLine {
    QString DUDODENO, STOK_KODU, CINSI, ACIKLAMA1, ISLEMYAPILAN, EVRAKNO;
    Fixed MIKTAR = kFixedScale;
    QString BIRIMI;
    Fixed FIYAT = 0, TUTAR = 0, ISKONTO = 0, KDV = 0, ISK_TUT = 0, KDV_TUT = 0;
    QString OZELNO;
    bool DRM = false;    // not found / not saved: shown red
    bool KRITIK = false; // at the critical level: shown yellow
    // The direction the line was confirmed for: 0 entry, 1 exit; -1 not
    // known (a line still being typed, or one an older version kept).
    int HAREKET_TIPI = -1;
    // Left behind by a failed save: kept until saved or deleted by the
    // user, whatever the confirmation does to DRM meanwhile. Not a column.
    bool leftOver = false;

    bool operator==(const BulkLine &) const = default;
};
using BulkLines = QVector<BulkLine>;

// Discount, VAT and total of a line in fixed point, each step rounded.
void CalcSatirTutar(BulkLine &line);

// A stock code typed or pasted into the grid, by the card editor's key
// rule: Turkish upper case, forbidden characters out, cut to the column.
QString TypedStockCode(const QString &typed);

// Every text cut to its column of the scratch table.
void cutToColumns(BulkLine &line);

// The shared values of the window's header; a value that is not blank
// replaces the line's (the special code cut to its 6 characters).
struct Header {
    QString aciklama, counterparty, document, specialCode;
};
void applyHeader(BulkLine &line, const Header &header);

// Sums of the footer and the receipt.
struct LineSums {
    Fixed discount = 0, vat = 0, total = 0;
};
LineSums sumLines(const BulkLines &lines);

// Where lines belong: the database and company they were typed in. The
// scratch database is the user's, shared by every program folder, database
// and company, so each row names its place and only that place reads,
// replaces or stores it.
struct Place {
    QString database; // DbConnection::identity()
    QString company;
    bool operator==(const Place &) const = default;
};
// The place of the program's connection and active company.
Place currentPlace();

// The scratch table: made when missing (what it holds stays; a table of an
// older layout gets the missing columns in place, its lines keep no
// direction and no place); the lines of one place read in table order, with
// each line's row when `rows` is given; those of one place replaced as a
// whole in one transaction, the other places' untouched. False and `error`
// when the scratch database fails.
bool ensureScratchTable(QString *error);
bool readScratchLines(const Place &place, BulkLines &lines, QString *error, QVector<qint64> *rows = nullptr);
bool writeScratchLines(const Place &place, const BulkLines &lines, QString *error);

// Lines an older version kept name no place: nothing shows or stores them
// until the user says where they belong. Drops those that were never
// confirmed (as a window does with its own) and counts the kept ones;
// -1 and `error` when the table cannot be read.
int placelessKeptLines(QString *error);
// Gives the kept lines without a place to `place`.
bool adoptPlacelessLines(const Place &place, QString *error);

// A line stored by the bulk save leaves the table at once: whatever stops
// the save, the table holds exactly the confirmed lines not stored.
bool dropScratchLine(qint64 row, QString *error);

// The lines of the table that wait to be stored: those confirmed for a
// direction, and those an older version kept (marked DRM, no direction).
// They come back marked DRM; `mine` in the window of their own direction
// (the older ones in either), `others` left alone there.
struct KeptLines {
    BulkLines mine, others;
};
KeptLines keptLinesFor(const BulkLines &table, int direction);

// Writes to the scratch table hold its lock and skip the disk flush for
// their lifetime (the per-line removals of a bulk save). What is written is
// safe from the program's end either way; a machine that stops meanwhile
// may lose the scratch file.
class QuickScratchWrites
{
public:
    QuickScratchWrites();
    ~QuickScratchWrites();
    QuickScratchWrites(const QuickScratchWrites &) = delete;
    QuickScratchWrites &operator=(const QuickScratchWrites &) = delete;

private:
    int m_was = -1;
};

} // namespace bulk
