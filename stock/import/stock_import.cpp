/*
 * Turns spreadsheet rows into stock cards in two phases over the scratch table StokTMP.
 * ReadSheetIntoScratch streams the sheet's rows through ImportRowFromCells into StokTMP within one
 * scratch transaction. TransferScratchRows loads the rows back in REC_ID order, runs TransferRow
 * on each, and writes the resulting status into the row's DRM column, committing in batches.
 * TransferRow works inside one transaction on the program's connection: it makes sure the unit,
 * group and class names exist in their definition lists, counts the normalised code, and then
 * either inserts the card with its opening movement and barcodes or, when asked, updates the
 * prices of the card that already exists. Statements repeated for each row are prepared once per
 * connection through runKept.
 */
#include "stock/import/stock_import.h"

#include "db/datamod_tmp.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/db_connection.h"
#include "db/global_class.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "db/stock_lookups.h"
#include "db/user_rights.h"
#include "platform/numberformat.h"
#include "platform/turkish_text.h"
#include "stock/cards/barcode_rules.h"
#include "stock/cards/card_store.h"
#include "stock/common/stock_text.h"
#include "stock/lists/definition_lists.h"
#include "stock/movements/movement_writer.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The lengths the scratch rows keep, whatever the scratch table allows. The
// barcode cell is kept whole: cut, it would end in part of a number; it is
// split into its numbers, and each is checked against its column.
constexpr int kCodeLen = 22, kNameLen = 40, kUnitLen = 7, kListLen = 120, kStatusLen = 40;
// Limit for a single barcode number after splitting the cell; a longer piece is refused, not cut.
constexpr int kBarcodeLen = 30;

const QString kCards = QStringLiteral("anastokgirisi");
const QString kBars = QStringLiteral("anastokgirisi_bar");

// Never a null text: Qt binds a null QString as NULL, and the rows keep ''.
QVariant textValue(const QString &text)
{
    // An empty but non-null string is bound, so the column gets '' rather than NULL.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// A row's statements run thousands of times with new values: each is
// prepared once on the connection (the key names the company) and bound.
// Null on failure, reported under `tag`; finish() the query after use. With
// `duplicate` given, a row refused by a unique index only sets it.
template <class Text>
QSqlQuery *runKept(DbConnection &c, const DbConnection::StatementKey &key, Text text, const QVariantList &values,
                   const QString &tag, bool *duplicate = nullptr)
{
    QString error;
    // `text` is a callable that produces the SQL; it is passed to prepared and is called again for
    // the failure report.
    QSqlQuery *q = c.prepared(key, text, &error);
    if (q) {
        // Binding is positional, so `values` must follow the order of the ? marks.
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values[i]);
        if (q->exec())
            return q;
        error = q->lastError().text();
        // The unique-index check reads lastError before finish() releases the query.
        const bool refused = duplicate && c.dialect().isUniqueViolation(q->lastError());
        q->finish();
        // A refused duplicate returns null without a report, so the caller can retry the row;
        // every other failure is reported under `tag`.
        if (refused) {
            *duplicate = true;
            return nullptr;
        }
    }
    ReportSqlFailure(tag, error, text());
    return nullptr;
}

// The cards holding the code; -1 when the count failed.
int countCode(DbConnection &c, const QString &company, const QString &code)
{
    // The statement key includes the company, so each company's table gets its own prepared
    // statement.
    QSqlQuery *q = runKept(
        c, {QStringLiteral("ImportCodeCount"), kCards, {}, {}, company},
        [&] { return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE STOK_KODU = ?").arg(CompanyTable(kCards, company)); },
        {code}, QStringLiteral("SQLFILTER"));
    if (!q)
        return -1;
    // A missing result row counts as 0 holders.
    const int n = q->next() ? q->value(0).toInt() : 0;
    q->finish();
    return n;
}

// How many barcodes hold each of the numbers, all counted in one statement.
std::optional<std::vector<int>> countBarcodes(DbConnection &c, const QString &company, const QStringList &numbers)
{
    // One scalar subquery per number. Three numbers give SELECT (SELECT COUNT(*) … = ?), (…), (…),
    // with three bound values and one result row.
    const auto text = [&] {
        QStringList columns;
        for (qsizetype i = 0; i < numbers.size(); ++i)
            columns << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE DUDODENO = ?)").arg(CompanyTable(kBars, company));
        return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
    };
    // The key's third part is the count of numbers, because the text differs by count; a statement
    // made for two numbers is never reused for three.
    QSqlQuery *q = runKept(c, {QStringLiteral("ImportBarcodeCount"), kBars, QString::number(numbers.size()), {}, company},
                           text, QVariantList(numbers.cbegin(), numbers.cend()), QStringLiteral("SQLFILTER"));
    if (!q)
        return std::nullopt;
    std::vector<int> counts;
    if (q->next())
        for (qsizetype i = 0; i < numbers.size(); ++i)
            counts.push_back(q->value(int(i)).toInt());
    q->finish();
    // If no row came back, counts is empty and the size check treats the query as failed.
    if (counts.size() != size_t(numbers.size()))
        return std::nullopt;
    return counts;
}

bool insertBarcode(DbConnection &c, const QString &company, std::int32_t cardId, const QString &number)
{
    QSqlQuery *q = runKept(
        c, {QStringLiteral("ImportBarcodeInsert"), kBars, {}, {}, company},
        [&] {
            return QStringLiteral("INSERT INTO %1 (OTOSN, DUDODENO, aciklama) VALUES (?, ?, ?)")
                .arg(CompanyTable(kBars, company));
        },
        {cardId, textValue(number), QStringLiteral("")}, QStringLiteral("InsertSQL"));
    if (!q)
        return false;
    const int rows = q->numRowsAffected();
    q->finish();
    // Success requires exactly one inserted row.
    return rows == 1;
}

// The card's texts are normalised already (NormalizedCard).
bool insertCard(DbConnection &c, const QString &company, const TStokValueAllOf &k, const QDate &created,
                bool *duplicate)
{
    const auto t = [](const QString &v) { return textValue(v); };
    const auto n = [](Fixed v) { return QVariant(fromFixed(v)); };
    // The INSERT names no columns, so these 24 values must match the column order of the cards
    // table, ending with the creation date.
    const QVariantList values{k.OTOSN,      t(k.STOK_KODU), t(k.CINSI),    t(k.BIRIMI),   t(k.SINIFI),
                              t(k.GRUBU),   t(k.ACIKLAMA1), t(k.ACIKLAMA2), t(k.ACIKLAMA3), n(k.FIYAT1),
                              n(k.FIYAT2),  n(k.FIYAT3),    n(k.FIYAT4),   n(k.KRITIK),   n(k.KDV),
                              n(k.ISKONTO), t(k.RESADI),    t(k.OZELKOD1), t(k.OZELKOD2), n(k.YILB_MIK),
                              n(k.YILB_TUT), t(k.RAFNO),    t(k.GOZNO),    created};
    QSqlQuery *q = runKept(
        c, {QStringLiteral("ImportCardInsert"), kCards, {}, {}, company},
        [&] {
            QStringList marks;
            // One ? per value, built from the same list that is bound.
            for (qsizetype i = 0; i < values.size(); ++i)
                marks << QStringLiteral("?");
            return QStringLiteral("INSERT INTO %1 VALUES (%2)")
                .arg(CompanyTable(kCards, company), marks.join(QStringLiteral(", ")));
        },
        values, QStringLiteral("InsertSQL"), duplicate);
    if (!q)
        return false;
    const int rows = q->numRowsAffected();
    q->finish();
    return rows == 1;
}

QVariant fixedValue(const std::optional<Fixed> &v)
{
    // An absent price is bound as a null double, so the cell stays empty rather than 0.
    return v ? QVariant(fromFixed(*v)) : QVariant(QMetaType(QMetaType::Double));
}

std::optional<Fixed> readFixed(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return toFixed(v.toDouble());
}

// Indices 0 to 12 match both the INSERT's column list and the first 13 marks of kScratchUpdate.
// The same binding therefore serves the update, whose index 13 (REC_ID) saveScratch binds.
bool insertScratch(QSqlQuery &q, const ImportRow &r)
{
    q.bindValue(0, r.code);
    q.bindValue(1, r.barcodes);
    q.bindValue(2, r.name);
    q.bindValue(3, r.unit);
    q.bindValue(4, r.sinif);
    q.bindValue(5, r.grup);
    for (int i = 0; i < 4; ++i)
        q.bindValue(6 + i, fixedValue(r.prices[size_t(i)]));
    q.bindValue(10, fromFixed(r.kdv));
    q.bindValue(11, fromFixed(r.miktar));
    // Only the status is cut here; the other texts are cut by the callers.
    q.bindValue(12, FitText(r.status, kStatusLen));
    return q.exec();
}

// The name as its list keeps it (apostrophes to blanks as the literal rule
// writes them, cut to the list's column), added when the list lacks it.
// Empty for no name; nullopt when the count or the insert failed.
std::optional<QString> ensureListName(DefinitionPage page, const QString &raw, const ImportNames *known)
{
    const DefinitionList &list = DefinitionListOf(page);
    // The raw name is stored the way the literal rule writes it and cut to kListLen before any
    // lookup.
    const QString stored = StoredText(raw, kListLen);
    // A name this transfer has seen in the list needs no count again.
    if (known && known->has(page, DefinitionName(stored, list.size)))
        return DefinitionName(stored, list.size);
    QString name;
    switch (CheckNewDefinitionName(list, stored, &name)) {
    case NameCheck::Empty:
        return QString();
    case NameCheck::Exists:
        return name;
    case NameCheck::CheckFailed:
        return std::nullopt;
    case NameCheck::New:
        break;
    }
    int rows = -1;
    // Only an insert that reports exactly one new row counts; anything else makes the caller stop
    // the transfer.
    if (!InsertSQL({KeyValue(name)}, list.table, QStringLiteral(" (%1) ").arg(list.column), {}, &rows) ||
        rows != 1)
        return std::nullopt;
    return name;
}

// The row's barcode pieces, trimmed, without empty ones and repeats; a
// number longer than its column goes to `tooLong`, never cut.
QStringList barcodeNumbers(const QString &barcodes, QStringList *tooLong)
{
    QStringList pieces, numbers;
    SplitToList(barcodes, QStringLiteral(";"), pieces);
    for (const QString &piece : pieces) {
        // Passing the piece's own length keeps it whole, so a number over 30 characters is
        // reported as too long instead of being cut.
        const QString whole = StoredText(piece.trimmed(), int(piece.size())).trimmed();
        if (whole.size() > kBarcodeLen) {
            *tooLong << whole;
            continue;
        }
        const QString number = NormalizeBarcode(whole);
        // A cell of "A; A;;B" yields two numbers, provided NormalizeBarcode leaves A and B
        // non-empty and distinct.
        if (!number.isEmpty() && !numbers.contains(number))
            numbers << number;
    }
    return numbers;
}

// Adds the numbers no card holds yet; a refused number leaves the card and
// the others.
QString addNumbers(DbConnection &c, const QString &company, std::int32_t cardId, const QStringList &numbers)
{
    // A row with no barcodes counts as fully added.
    if (numbers.isEmpty())
        return importstatus::Added;
    // Without the right to change barcodes, none is written and the row is marked BarcodeFailed;
    // the card itself stays.
    if (!BarcodeChangeAllowed())
        return importstatus::BarcodeFailed;
    const auto counts = countBarcodes(c, company, numbers);
    if (!counts)
        return importstatus::BarcodeFailed;
    QStringList fresh;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if ((*counts)[size_t(i)] == 0)
            fresh << numbers[i];
    if (fresh.isEmpty())
        return importstatus::Added;
    // SQLite undoes only the refused statement; PostgreSQL spoils the whole
    // transaction, so there the inserts go under a savepoint, and after a
    // refusal one savepoint each to keep the others.
    if (c.dialect().kind() == SqlDialect::Kind::SQLite) {
        bool all = true;
        for (const QString &number : fresh)
            all = insertBarcode(c, company, cardId, number) && all;
        return all ? importstatus::Added : importstatus::BarcodeFailed;
    }
    {
        // First try: all fresh numbers in one DbTransaction, stopping at the first refusal.
        DbTransaction all(c);
        bool ok = all.ok();
        for (qsizetype i = 0; ok && i < fresh.size(); ++i)
            ok = insertBarcode(c, company, cardId, fresh[i]);
        if (ok && all.commit())
            return importstatus::Added;
    }
    // If the batch did not commit, each number is retried in its own DbTransaction, so one refusal
    // marks the status without losing the others.
    QString status = importstatus::Added;
    for (const QString &number : fresh) {
        DbTransaction one(c);
        if (!(one.ok() && insertBarcode(c, company, cardId, number) && one.commit()))
            status = importstatus::BarcodeFailed;
    }
    return status;
}

// The cell's numbers, added; a number too long for its column is refused and
// said so in the row's status.
QString addBarcodes(DbConnection &c, const QString &company, std::int32_t cardId, const QString &barcodes)
{
    QStringList tooLong;
    const QStringList numbers = barcodeNumbers(barcodes, &tooLong);
    const QString status = addNumbers(c, company, cardId, numbers);
    // A too-long piece overrides only Added. Two numbers added plus one 35-character piece gives
    // BarcodeTooLong, while BarcodeFailed stays as it is.
    return tooLong.isEmpty() || status != importstatus::Added ? status : importstatus::BarcodeTooLong;
}

// The code was counted in the row's transaction: the card goes straight in,
// unless another user added the code since (`duplicate`).
QString addCard(DbConnection &c, const QString &company, ImportRow &row, TStokValueAllOf card, bool *duplicate)
{
    // A record id of 0 means none could be drawn, and the card is not inserted.
    card.OTOSN = GetRecID(kCards);
    if (card.OTOSN == 0 || !insertCard(c, company, card, QDate::currentDate(), duplicate))
        return importstatus::Failed;
    // An opening quantity is written as a "DEVİR KAYDI" movement only when it is positive.
    if (row.miktar > 0) {
        TStokHareketAllOf m;
        m.STOK_KODU = card.STOK_KODU;
        m.CINSI = card.CINSI;
        m.TARIHI = QDate::currentDate();
        m.ISLEMYAPILAN = QStringLiteral("DEVİR KAYDI");
        m.GIREN = row.miktar;
        m.KDV = card.KDV;
        m.ISLEMCINSI = QStringLiteral("NORMAL");
        m.KAYNAK = QStringLiteral("STOK");
        m.BIRIMI = card.BIRIMI;
        try {
            // A failed or throwing movement insert returns Failed, which makes transferOnce skip
            // the commit, so the card is not kept either.
            if (!movement::MovementWriter::forProgram().insert(m, QString()).ok)
                return importstatus::Failed;
        } catch (const DbError &) {
            return importstatus::Failed;
        }
    }
    // Barcode trouble does not fail the card: the result is Added, BarcodeFailed or
    // BarcodeTooLong, and the row's transaction still commits.
    return addBarcodes(c, company, card.OTOSN, row.barcodes);
}

QString updateCardPrices(const TStokValueAllOf &card, const ImportRow &row)
{
    QList<SqlPair> pairs;
    // Only prices present in the row are set; the others keep their stored values. A row with no
    // prices returns Found and writes nothing.
    for (int i = 0; i < 4; ++i)
        if (row.prices[size_t(i)])
            pairs << SqlPair{QStringLiteral("FIYAT%1").arg(i + 1), CurrValue(*row.prices[size_t(i)])};
    if (pairs.isEmpty())
        return importstatus::Found;
    TStokValueAllOf stored;
    // The stored card is read by code to get the OTOSN the update keys on.
    if (!GetStokFieldsAllOf(QStringLiteral("STOK_KODU"), card.STOK_KODU, 0, stored) || stored.OTOSN == 0)
        return importstatus::Failed;
    int rows = -1;
    // Success requires exactly one changed row.
    if (!Update_SQL_(pairs, kCards, QStringLiteral("OTOSN"), stored.OTOSN, {}, &rows) || rows != 1)
        return importstatus::Failed;
    return importstatus::PricesUpdated;
}

} // namespace

ImportRow ImportRowFromCells(const QStringList &cells)
{
    // Texts are cut to the scratch lengths. The barcode cell is cleaned but not cut, so its
    // numbers can be checked one by one later.
    const auto text = [&cells](int i, int size) { return FitText(cells.value(i).trimmed(), size); };
    const auto number = [&cells](int i) -> std::optional<Fixed> {
        bool ok = false;
        const Fixed v = parseFixed(cells.value(i).trimmed(), &ok);
        // An empty or unparsable cell gives nullopt, so the price stays null; KDV and quantity
        // default to 0 instead.
        return ok ? std::optional<Fixed>(v) : std::nullopt;
    };
    ImportRow r;
    r.code = text(0, kCodeLen);
    r.barcodes = CleanText(cells.value(1).trimmed());
    r.name = text(2, kNameLen);
    r.unit = text(3, kUnitLen);
    r.sinif = text(4, kListLen);
    r.grup = text(5, kListLen);
    for (int i = 0; i < 4; ++i)
        r.prices[size_t(i)] = number(6 + i);
    r.kdv = number(10).value_or(0);
    r.miktar = number(11).value_or(0);
    return r;
}

SheetImport ReadSheetIntoScratch(const QString &path, const spreadsheet::Progress &progress)
{
    SheetImport result;
    if (!QFileInfo(path).isFile()) {
        result.outcome = SheetImport::Missing;
        return result;
    }
    spreadsheet::SheetReader reader;
    // The reader reports now and then; every row asks again at the same
    // place, so a short sheet can be cancelled too.
    qint64 lastDone = 0, lastTotal = 1;
    if (progress)
        reader.setProgress([&](qint64 done, qint64 total) {
            lastDone = done;
            lastTotal = std::max<qint64>(1, total);
            return progress(done, total);
        });
    if (!reader.open(path, &result.error)) {
        // Opening itself can be cancelled through the progress callback; this is told apart from
        // an unreadable file.
        result.outcome = reader.cancelled() ? SheetImport::Cancelled : SheetImport::Unreadable;
        return result;
    }
    if (reader.worksheetCount() <= 0) {
        result.outcome = SheetImport::NoSheet;
        return result;
    }
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    QSqlQuery q(db);
    // All rows go into one scratch transaction, committed once at the end.
    if (!db.isValid() || !db.transaction() ||
        !q.prepare(QStringLiteral("INSERT INTO StokTMP (STOK_KODU, DUDODENO, CINSI, BIRIMI, SINIFI, GRUBU, FIYAT1, "
                                  "FIYAT2, FIYAT3, FIYAT4, KDVOR, MIKTAR, DRM) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"))) {
        result.outcome = SheetImport::ScratchFailed;
        result.error = q.lastError().text();
        if (db.isValid())
            db.rollback();
        return result;
    }
    int sheetRow = 0;
    QStringList cells;
    while (reader.nextRow(12, sheetRow, cells)) {
        // Row 1 of the sheet is taken as the header.
        if (sheetRow == 1 || cells.value(0).trimmed().isEmpty())
            continue; // the header, and rows without a code
        // A failed insert stops the reading, but the commit below still keeps the rows inserted
        // before it.
        if (!insertScratch(q, ImportRowFromCells(cells))) {
            result.outcome = SheetImport::ScratchFailed;
            result.error = q.lastError().text();
            break;
        }
        ++result.rows;
        // The per-row check repeats the last reported position, so Cancel works even between
        // reader reports.
        if (progress && !progress(lastDone, lastTotal)) {
            result.outcome = SheetImport::Cancelled;
            break;
        }
    }
    // A reader error that ended the loop early turns an otherwise clean result into Unreadable, or
    // Cancelled if the reader was cancelled.
    if (result.outcome == SheetImport::Done && !reader.error().isEmpty()) {
        result.outcome = reader.cancelled() ? SheetImport::Cancelled : SheetImport::Unreadable;
        result.error = reader.error();
    }
    if (result.outcome == SheetImport::Done && reader.cancelled())
        result.outcome = SheetImport::Cancelled;
    // A full reading sets the bar to its end.
    if (result.outcome == SheetImport::Done && progress)
        progress(lastTotal, lastTotal);
    // What was read stays, also when the reading stopped half-way.
    if (!db.commit()) {
        db.rollback();
        result.outcome = SheetImport::ScratchFailed;
        result.error = db.lastError().text();
        // A failed commit loses every row, so the count returns to 0.
        result.rows = 0;
    }
    return result;
}

bool LoadScratchRows(std::vector<ImportRow> &rows, QString *error)
{
    rows.clear();
    QSqlQuery q(TDATAMOD_TMP::scratchDatabase());
    if (!q.exec(QStringLiteral("SELECT REC_ID, STOK_KODU, DUDODENO, CINSI, BIRIMI, SINIFI, GRUBU, FIYAT1, FIYAT2, "
                               "FIYAT3, FIYAT4, KDVOR, MIKTAR, DRM FROM StokTMP ORDER BY REC_ID"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        ImportRow r;
        r.recId = q.value(0).toInt();
        r.code = q.value(1).toString();
        r.barcodes = q.value(2).toString();
        r.name = q.value(3).toString();
        r.unit = q.value(4).toString();
        r.sinif = q.value(5).toString();
        r.grup = q.value(6).toString();
        for (int i = 0; i < 4; ++i)
            r.prices[size_t(i)] = readFixed(q.value(7 + i));
        // A null KDV or quantity is read as 0, the same default ImportRowFromCells uses.
        r.kdv = readFixed(q.value(11)).value_or(0);
        r.miktar = readFixed(q.value(12)).value_or(0);
        r.status = q.value(13).toString();
        rows.push_back(r);
    }
    return true;
}

namespace {

const QString kScratchUpdate = QStringLiteral(
    "UPDATE StokTMP SET STOK_KODU=?, DUDODENO=?, CINSI=?, BIRIMI=?, SINIFI=?, GRUBU=?, "
    "FIYAT1=?, FIYAT2=?, FIYAT3=?, FIYAT4=?, KDVOR=?, MIKTAR=?, DRM=? WHERE REC_ID=?");

// `q` holds the prepared update.
bool saveScratch(QSqlQuery &q, const ImportRow &row, QString *error)
{
    q.bindValue(13, row.recId);
    // The row is cut to the scratch lengths on a copy, so texts edited in the grid or normalised
    // during the transfer fit the columns; the status is cut in insertScratch.
    ImportRow cut = row;
    cut.code = FitText(row.code, kCodeLen);
    cut.barcodes = CleanText(row.barcodes);
    cut.name = FitText(row.name, kNameLen);
    cut.unit = FitText(row.unit, kUnitLen);
    cut.sinif = FitText(row.sinif, kListLen);
    cut.grup = FitText(row.grup, kListLen);
    if (insertScratch(q, cut))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

bool SaveScratchRow(const ImportRow &row, QString *error)
{
    QSqlQuery q(TDATAMOD_TMP::scratchDatabase());
    q.prepare(kScratchUpdate);
    return saveScratch(q, row, error);
}

bool DeleteScratchRow(int recId, QString *error)
{
    QSqlQuery q(TDATAMOD_TMP::scratchDatabase());
    q.prepare(QStringLiteral("DELETE FROM StokTMP WHERE REC_ID=?"));
    q.addBindValue(recId);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

int ScratchRowCount()
{
    QSqlQuery q(TDATAMOD_TMP::scratchDatabase());
    // A failed query and an empty table both give 0.
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM StokTMP")) && q.next() ? q.value(0).toInt() : 0;
}

bool ImportNames::has(DefinitionPage page, const QString &name) const
{
    // One set per DefinitionPage, indexed by the enum's value.
    return m_names[size_t(page)].contains(name);
}

void ImportNames::add(DefinitionPage page, const QString &name)
{
    // Empty names are never stored, so an empty name never takes the fast path.
    if (!name.isEmpty())
        m_names[size_t(page)].insert(name);
}

namespace {

QString transferOnce(ImportRow &row, bool updatePrices, bool *fatal, ImportNames *known, bool *duplicate)
{
    // stop() sets `fatal`, which ends the whole transfer; a plain Failed return fails only this
    // row.
    const auto stop = [fatal] {
        *fatal = true;
        return importstatus::Failed;
    };
    DbConnection *c = appdb::current();
    if (!c)
        return stop();
    // Everything up to the commit below belongs to this row's transaction.
    DbTransaction tx(*c);
    if (!tx.ok())
        return stop();

    TStokValueAllOf typed;
    typed.STOK_KODU = row.code;
    typed.CINSI = row.name;
    typed.BIRIMI = row.unit;
    typed.SINIFI = row.sinif;
    typed.GRUBU = row.grup;
    typed.KDV = row.kdv;
    Fixed *price[] = {&typed.FIYAT1, &typed.FIYAT2, &typed.FIYAT3, &typed.FIYAT4};
    for (int i = 0; i < 4; ++i)
        *price[i] = row.prices[size_t(i)].value_or(0);
    const auto unit = ensureListName(DefinitionPage::Birim, row.unit, known);
    const auto grup = ensureListName(DefinitionPage::Grup, row.grup, known);
    // The three names are found or added before the card; a failure on any of them stops the
    // transfer.
    const auto sinif = ensureListName(DefinitionPage::Sinif, row.sinif, known);
    if (!unit || !grup || !sinif)
        return stop();

    // Normalised once: the count and the insert see the same code.
    const TStokValueAllOf card = NormalizedCard(typed);
    row.code = card.STOK_KODU;
    // The normalised code is written back to the row, so its status line shows that code. An empty
    // code fails only this row.
    if (card.STOK_KODU.isEmpty())
        return importstatus::Failed;
    const QString company = ProgramGlobals::ActiveCompanyCode;
    if (!isValidCompanyCode(company)) {
        ReportSqlFailure(QStringLiteral("SQLFILTER"), QStringLiteral("Geçersiz şirket kodu"), kCards);
        return stop();
    }
    // The code is counted inside the transaction, just before the insert that depends on it.
    const int holders = countCode(*c, company, card.STOK_KODU);
    if (holders < 0)
        return stop();
    QString status = importstatus::Found;
    // No holder gives a new card. An existing card gets new prices only when updatePrices is set;
    // otherwise the status is Found and nothing is written.
    if (holders == 0)
        status = addCard(*c, company, row, card, duplicate);
    else if (updatePrices)
        status = updateCardPrices(card, row);
    // On failure the transaction is not committed.
    if (status == importstatus::Failed || !tx.commit())
        return importstatus::Failed;
    // Names are cached only after the commit, so a name whose insert was rolled back never takes
    // the fast path.
    if (known) {
        known->add(DefinitionPage::Birim, *unit);
        known->add(DefinitionPage::Grup, *grup);
        known->add(DefinitionPage::Sinif, *sinif);
    }
    return status;
}

} // namespace

QString TransferRow(ImportRow &row, bool updatePrices, bool *fatal, ImportNames *known)
{
    bool stopped = false;
    bool duplicate = false;
    QString status = transferOnce(row, updatePrices, &stopped, known, &duplicate);
    // Another user added the code between the count and the insert: the
    // row's transaction is gone, and a second run finds the card.
    if (duplicate) {
        duplicate = false;
        // Only one retry; a second duplicate leaves that run's status.
        status = transferOnce(row, updatePrices, &stopped, known, &duplicate);
    }
    // `fatal` is optional; the stop flag is passed on only when asked for.
    if (fatal)
        *fatal = stopped;
    return status;
}

TransferRun TransferScratchRows(bool updatePrices, const RowProgress &progress)
{
    TransferRun run;
    std::vector<ImportRow> rows;
    if (!LoadScratchRows(rows, &run.error)) {
        run.outcome = TransferRun::ScratchFailed;
        return run;
    }
    if (rows.empty()) {
        run.outcome = TransferRun::Empty;
        return run;
    }
    // The statuses go back in batches: one scratch transaction per row
    // would cost a disk sync each.
    QSqlDatabase scratch = TDATAMOD_TMP::scratchDatabase();
    // flush commits the current batch and, with `again`, opens the next one. A failed commit
    // records ScratchFailed and rolls back.
    const auto flush = [&scratch, &run](bool again) {
        if (!scratch.commit()) {
            run.outcome = TransferRun::ScratchFailed;
            run.error = scratch.lastError().text();
            scratch.rollback();
            return false;
        }
        return !again || scratch.transaction();
    };
    if (!scratch.transaction()) {
        run.outcome = TransferRun::ScratchFailed;
        run.error = scratch.lastError().text();
        return run;
    }
    const int total = int(rows.size());
    ImportNames known;
    QSqlQuery save(scratch);
    if (!save.prepare(kScratchUpdate)) {
        run.outcome = TransferRun::ScratchFailed;
        run.error = save.lastError().text();
        scratch.rollback();
        return run;
    }
    for (ImportRow &row : rows) {
        bool fatal = false;
        // The status is stored in the row before saving, and saveScratch also writes back any code
        // TransferRow normalised.
        row.status = TransferRow(row, updatePrices, &fatal, &known);
        ++run.rows;
        // The status is saved before the stop and cancel checks, so the row that ended the run
        // keeps its status.
        if (!saveScratch(save, row, &run.error)) {
            run.outcome = TransferRun::ScratchFailed;
            scratch.rollback();
            return run;
        }
        if (fatal) {
            run.outcome = TransferRun::Stopped;
            break;
        }
        if (progress && !progress(run.rows, total)) {
            run.outcome = TransferRun::Cancelled;
            break;
        }
        // With 1,200 rows, commits fall after rows 500 and 1000, and the final flush commits the
        // last 200.
        if (run.rows % 500 == 0 && !flush(true))
            return run;
    }
    // The final commit also runs after Stopped or Cancelled, so statuses written so far are kept.
    // Its failure overrides the outcome with ScratchFailed.
    flush(false);
    return run;
}

bool ImportRightsHeld()
{
    // Insert and update on stock cards, insert on stock movements, and insert on definitions are
    // all required.
    const TFormRights &cards = FormRightsTable[RightsForm::yeni_stok_karti];
    return cards.Insx && cards.Updx && FormRightsTable[RightsForm::yeni_stok_hareketi].Insx &&
           FormRightsTable[RightsForm::tanimlar].Insx;
}
