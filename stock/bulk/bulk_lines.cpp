/*
 * Keeps bulk lines in the HizliHarket table of the scratch SQLite database, where each row names
 * its place (a database identity and a company) and reads, replacements and deletions by place
 * touch only that place's rows. ensureScratchTable brings an existing table to the current layout
 * or makes it anew. writeScratchLines replaces one place's rows in a transaction, and
 * readScratchLines returns them in rowid order with their rowids, which dropScratchLine takes to
 * remove one stored line. Rows an older layout left without a place are pruned and counted, then
 * adopted by a separate call. It also holds the line arithmetic, header copying and column cutting
 * the windows share.
 */
#include "stock/bulk/bulk_lines.h"

#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "platform/turkish_text.h"
#include "stock/common/stock_text.h"
#include "stock/movements/movement_writer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace bulk {

namespace {

// The first layout, and the columns added to it since, in order: the
// direction, then the place.
const char *const kOlderColumns = "DUDODENO, STOK_KODU, CINSI, ACIKLAMA1, ISLEMYAPILAN, EVRAKNO, MIKTAR, BIRIMI, "
                                  "FIYAT, TUTAR, ISKONTO, KDV, ISK_TUT, KDV_TUT, OZELNO, DRM, KRITIK";
// 17 older columns plus HAREKET_TIPI make 18. Reads add rowid as value 18, and inserts add
// VERITABANI and SIRKET, hence the 20 placeholders.
const QString kColumns = QLatin1String(kOlderColumns) + QStringLiteral(", HAREKET_TIPI");
struct AddedColumn {
    const char *name, *type;
};
// Compared by name with the table's columns; each one missing is added with ALTER TABLE, in this
// order.
const AddedColumn kAddedColumns[] = {{"HAREKET_TIPI", "SMALLINT"}, {"VERITABANI", "TEXT"}, {"SIRKET", "VARCHAR(10)"}};
const char *const kOfPlace = "VERITABANI = ? AND SIRKET = ?";
// A row lacking either value counts as placeless, so a half-filled place never matches kOfPlace.
const char *const kPlaceless = "(VERITABANI IS NULL OR SIRKET IS NULL)";

// Always returns false, so callers can return it directly; `error` may be null.
bool scratchFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QStringList scratchColumnsOf(QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(HizliHarket)")))
        while (q.next())
            names << q.value(1).toString().toUpper();
    return names;
}

bool notBlank(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// A NULL column reads as 0.
Fixed fixedOf(const QVariant &v)
{
    return v.isNull() ? 0 : toFixed(v.toDouble());
}

} // namespace

// The gross amount from computeTotals becomes TUTAR.
void CalcSatirTutar(BulkLine &line)
{
    const movement::Totals t = movement::computeTotals(line.MIKTAR, line.FIYAT, line.ISKONTO, line.KDV);
    line.ISK_TUT = t.discount;
    line.KDV_TUT = t.vat;
    line.TUTAR = t.gross;
}

QString TypedStockCode(const QString &typed)
{
    return NormalizeStockCode(typed);
}

void cutToColumns(BulkLine &l)
{
    l.DUDODENO = FitText(l.DUDODENO, 25);
    l.STOK_KODU = FitText(l.STOK_KODU, 22);
    l.CINSI = FitText(l.CINSI, 80);
    l.ACIKLAMA1 = FitText(l.ACIKLAMA1, 40);
    // The counterparty is cut by the movement writer's rule rather than a fixed width.
    l.ISLEMYAPILAN = movement::fitCounterparty(l.ISLEMYAPILAN);
    l.EVRAKNO = FitText(l.EVRAKNO, 15);
    l.BIRIMI = FitText(l.BIRIMI, 30);
    l.OZELNO = FitText(l.OZELNO, 6);
}

// A blank header value keeps the line's own. Cutting comes last so header values also fit their
// columns.
void applyHeader(BulkLine &line, const Header &header)
{
    if (notBlank(header.aciklama))
        line.ACIKLAMA1 = header.aciklama;
    if (notBlank(header.counterparty))
        line.ISLEMYAPILAN = header.counterparty;
    if (notBlank(header.document))
        line.EVRAKNO = header.document;
    if (notBlank(header.specialCode))
        line.OZELNO = header.specialCode;
    cutToColumns(line);
}

LineSums sumLines(const BulkLines &lines)
{
    LineSums s;
    for (const BulkLine &l : lines) {
        s.discount += l.ISK_TUT;
        s.vat += l.KDV_TUT;
        s.total += l.TUTAR;
    }
    return s;
}

// Without a connection the database is empty, which writeScratchLines and adoptPlacelessLines
// refuse.
Place currentPlace()
{
    const DbConnection *c = appdb::current();
    return {c ? c->identity() : QString(), ProgramGlobals::ActiveCompanyCode};
}

bool ensureScratchTable(QString *error)
{
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    if (!db.isOpen())
        return scratchFail(error, db.lastError().text());
    QSqlQuery exists(db);
    if (!exists.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'HizliHarket'")))
        return scratchFail(error, exists.lastError().text());
    const bool found = exists.next();
    exists.finish();
    if (found) {
        QSqlQuery layout(db);
        // WHERE 0 = 1 returns no rows but still fails when any older column is missing, so success
        // proves the older layout is there.
        if (layout.exec(QStringLiteral("SELECT %1 FROM HizliHarket WHERE 0 = 1").arg(QLatin1String(kOlderColumns)))) {
            layout.finish();
            // What an older version kept stays; its lines get no direction
            // and no place.
            const QStringList present = scratchColumnsOf(db);
            for (const AddedColumn &c : kAddedColumns) {
                if (present.contains(QLatin1String(c.name)))
                    continue;
                if (!layout.exec(QStringLiteral("ALTER TABLE HizliHarket ADD COLUMN %1 %2")
                                     .arg(QLatin1String(c.name), QLatin1String(c.type))))
                    return scratchFail(error, layout.lastError().text());
            }
            return true;
        }
        // A table of another layout holds nothing readable: it is made again.
    }
    // Reached when no table exists or the probe failed; either way the table is made with
    // CreateTempTable.
    if (CreateTempTable(4))
        return true;
    return scratchFail(error, QStringLiteral("HizliHarket"));
}

bool readScratchLines(const Place &place, BulkLines &lines, QString *error, QVector<qint64> *rows)
{
    // Outputs are cleared first, so a failure leaves them empty rather than holding lines from an
    // earlier place.
    lines.clear();
    if (rows)
        rows->clear();
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!db.isOpen() ||
        !q.prepare(QStringLiteral("SELECT %1, rowid FROM HizliHarket WHERE %2 ORDER BY rowid")
                       .arg(kColumns, QLatin1String(kOfPlace)))) {
        // The error comes from the database when it is closed, otherwise from the failed prepare.
        return scratchFail(error, db.isOpen() ? q.lastError().text() : db.lastError().text());
    }
    q.addBindValue(place.database);
    q.addBindValue(place.company);
    if (!q.exec())
        return scratchFail(error, q.lastError().text());
    while (q.next()) {
        BulkLine l;
        l.DUDODENO = q.value(0).toString();
        l.STOK_KODU = q.value(1).toString();
        l.CINSI = q.value(2).toString();
        l.ACIKLAMA1 = q.value(3).toString();
        l.ISLEMYAPILAN = q.value(4).toString();
        l.EVRAKNO = q.value(5).toString();
        l.MIKTAR = fixedOf(q.value(6));
        l.BIRIMI = q.value(7).toString();
        l.FIYAT = fixedOf(q.value(8));
        l.TUTAR = fixedOf(q.value(9));
        l.ISKONTO = fixedOf(q.value(10));
        l.KDV = fixedOf(q.value(11));
        l.ISK_TUT = fixedOf(q.value(12));
        l.KDV_TUT = fixedOf(q.value(13));
        l.OZELNO = q.value(14).toString();
        l.DRM = q.value(15).toInt() != 0;
        l.KRITIK = q.value(16).toInt() != 0;
        // A NULL direction, as an older layout leaves it, reads as -1.
        l.HAREKET_TIPI = q.value(17).isNull() ? -1 : q.value(17).toInt();
        lines << l;
        if (rows)
            *rows << q.value(18).toLongLong();
    }
    return true;
}

bool writeScratchLines(const Place &place, const BulkLines &lines, QString *error)
{
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    // Every failure after this point goes through this lambda, which rolls back so that no
    // half-replaced place stays.
    const auto fail = [&](const QString &text) {
        db.rollback();
        return scratchFail(error, text);
    };
    if (!db.isOpen())
        return fail(db.lastError().text());
    // Without a place a row would be no one's, or everyone's.
    if (place.database.isEmpty() || place.company.isEmpty())
        return fail(QStringLiteral("Veritabanı ya da şirket belli değil."));
    {
        QString missing;
        if (!ensureScratchTable(&missing))
            return fail(missing);
        db = TDATAMOD_TMP::scratchDatabase();
    }
    // One transaction: an autocommitted row costs a disk sync each.
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery q(db);
    // The place's rows are deleted and its lines inserted again, so the lines given become the
    // place's whole content; other places' rows stay untouched.
    if (!q.prepare(QStringLiteral("DELETE FROM HizliHarket WHERE %1").arg(QLatin1String(kOfPlace))))
        return fail(q.lastError().text());
    q.addBindValue(place.database);
    q.addBindValue(place.company);
    if (!q.exec())
        return fail(q.lastError().text());
    if (!q.prepare(QStringLiteral("INSERT INTO HizliHarket (%1, VERITABANI, SIRKET) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(kColumns)))
        return fail(q.lastError().text());
    // Each line is a copy, so cutting does not change the caller's lines; a direction of -1 is
    // written as a typed NULL integer.
    for (BulkLine l : lines) {
        cutToColumns(l);
        const QVariantList values{l.DUDODENO, l.STOK_KODU, l.CINSI,  l.ACIKLAMA1, l.ISLEMYAPILAN, l.EVRAKNO,
                                  fromFixed(l.MIKTAR), l.BIRIMI, fromFixed(l.FIYAT), fromFixed(l.TUTAR),
                                  fromFixed(l.ISKONTO), fromFixed(l.KDV), fromFixed(l.ISK_TUT),
                                  fromFixed(l.KDV_TUT), l.OZELNO, l.DRM ? 1 : 0, l.KRITIK ? 1 : 0,
                                  l.HAREKET_TIPI < 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(l.HAREKET_TIPI),
                                  place.database, place.company};
        // A null QString is bound as an empty text, so text columns get '' rather than NULL.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i].metaType().id() == QMetaType::QString && values[i].toString().isNull()
                               ? QVariant(QStringLiteral(""))
                               : values[i]);
        if (!q.exec())
            return fail(q.lastError().text());
    }
    if (!db.commit())
        return fail(db.lastError().text());
    return true;
}

// Deletes placeless rows with no direction and no DRM mark, then counts the placeless rows left;
// -1 on any failure.
int placelessKeptLines(QString *error)
{
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    QSqlQuery q(db);
    if (!db.isOpen()) {
        scratchFail(error, db.lastError().text());
        return -1;
    }
    // Never confirmed: what a window that reads them drops anyway.
    if (!q.exec(QStringLiteral("DELETE FROM HizliHarket WHERE %1 AND HAREKET_TIPI IS NULL AND COALESCE(DRM, 0) = 0")
                    .arg(QLatin1String(kPlaceless))) ||
        !q.exec(QStringLiteral("SELECT COUNT(*) FROM HizliHarket WHERE %1").arg(QLatin1String(kPlaceless))) ||
        !q.next()) {
        scratchFail(error, q.lastError().text());
        return -1;
    }
    return q.value(0).toInt();
}

// Every placeless row gets the place, whatever that place already holds. Rows keep their rowids,
// so they read in rowid order among the place's own.
bool adoptPlacelessLines(const Place &place, QString *error)
{
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    QSqlQuery q(db);
    if (!db.isOpen())
        return scratchFail(error, db.lastError().text());
    // As in writeScratchLines, an empty place would leave the rows placeless or give them to
    // everyone.
    if (place.database.isEmpty() || place.company.isEmpty())
        return scratchFail(error, QStringLiteral("Veritabanı ya da şirket belli değil."));
    q.prepare(QStringLiteral("UPDATE HizliHarket SET VERITABANI = ?, SIRKET = ? WHERE %1").arg(QLatin1String(kPlaceless)));
    q.addBindValue(place.database);
    q.addBindValue(place.company);
    return q.exec() || scratchFail(error, q.lastError().text());
}

// `row` is a rowid as readScratchLines returns it in `rows`.
bool dropScratchLine(qint64 row, QString *error)
{
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    QSqlQuery q(db);
    if (!db.isOpen() || !q.prepare(QStringLiteral("DELETE FROM HizliHarket WHERE rowid = ?")))
        return scratchFail(error, db.isOpen() ? q.lastError().text() : db.lastError().text());
    q.addBindValue(row);
    return q.exec() || scratchFail(error, q.lastError().text());
}

// Works on copies and returns every kept line marked DRM. Example for direction 1: a line of
// direction 1 goes to mine, one of direction 0 to others, one of -1 with DRM to mine, and one of
// -1 without DRM is dropped.
KeptLines keptLinesFor(const BulkLines &table, int direction)
{
    KeptLines kept;
    for (BulkLine l : table) {
        // Without a direction and a mark: typed, never confirmed.
        if (l.HAREKET_TIPI < 0 && !l.DRM)
            continue;
        l.DRM = true;
        if (l.HAREKET_TIPI < 0 || l.HAREKET_TIPI == direction)
            kept.mine << l;
        else
            kept.others << l;
    }
    return kept;
}

QuickScratchWrites::QuickScratchWrites()
{
    QSqlQuery q(TDATAMOD_TMP::scratchDatabase());
    if (q.exec(QStringLiteral("PRAGMA synchronous")) && q.next())
        m_was = q.value(0).toInt();
    q.finish();
    // Nobody else opens the file; the lock stays taken between the writes.
    q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

QuickScratchWrites::~QuickScratchWrites()
{
    QSqlQuery q(TDATAMOD_TMP::scratchDatabase());
    q.exec(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    // The lock goes with the next read of the file.
    q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    q.finish();
    // Restores the synchronous value read at construction.
    if (m_was >= 0)
        q.exec(QStringLiteral("PRAGMA synchronous = %1").arg(m_was));
}

} // namespace bulk
