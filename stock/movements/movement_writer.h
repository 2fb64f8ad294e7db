#pragma once
// The one writer of stock movements, for every window that stores them:
// plain movements, inter-company transfers with their mirrored rows, their
// changes and deletes. No widgets: the checks hand back what to tell the
// user, and the callers ask their questions before anything is written.
//
// A transfer is a movement whose counterparty names another company after
// its last "#" (company name "#" code). It is stored as a master row in the
// own company and a child row in the target company, quantities swapped,
// the two pointing at each other through USATIS_SATIR_ID; MREC and KBLG_KOD
// mark the master. Both rows, their ids and both counters are written in
// one transaction.
#include "db/global_class.h"
#include "platform/messages.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class DbConnection;

namespace movement {

enum class RowKind { Plain, Master, Child };
// MREC set: master; else a partner id of 1 or more: child; else plain.
RowKind rowKind(bool mrec, std::int32_t partnerId);
inline RowKind rowKind(const TStokHareketAllOf &m) { return rowKind(m.MREC, m.USATIS_SATIR_ID); }

// The company code a counterparty names: the text after its last "#",
// trimmed; empty without one.
QString counterpartyCode(const QString &counterparty);
// Company name + "#" + code in the 40 characters of a counterparty: the
// name is cut, never the code.
QString companyCounterparty(const QString &name, const QString &code);
// A counterparty text cut to its column: a text with "#" is cut in the part
// before its last "#", so the company code stays whole.
QString fitCounterparty(const QString &text);
// The stock code as every lookup takes it: an apostrophe as the blank the
// card keeps, Turkish upper case, trimmed.
QString normalStockCode(const QString &code);
// Every text of the movement as it is stored: an apostrophe as a blank (the
// literal rule), cut to its column, without NUL or half a character.
void cutToColumns(TStokHareketAllOf &m);

// Discount, net, VAT and gross of quantity × price, in fixed point.
struct Totals {
    Fixed discount = 0, net = 0, vat = 0, gross = 0;
};
Totals computeTotals(Fixed quantity, Fixed price, Fixed discountPercent, Fixed vatPercent);

// The mandatory-field settings of the general settings window.
struct MandatoryFields {
    bool name = false, counterparty = false, description = false, document = false;
};
// The lines of the missing fields, each ending in CR LF; empty when complete.
QString missingFields(const TStokHareketAllOf &m, const MandatoryFields &mandatory);

// The questions an exit asks before it is stored (yes/no each, in order):
// the balance already below the critical level, then below it after the
// exit. None for an entry or a card without a critical level.
QStringList criticalLevelQuestions(const QString &stokKodu, Fixed balance, Fixed critical, Fixed exitQuantity);

// Why a writer refused or failed; a Notice says how the user is told.
enum class Reason {
    None,
    NoCard,              // no card with the code in the own company
    BothQuantities,      // entry and exit in one movement
    SameCompany,         // a transfer into the own company
    CodeTooLong,         // a target code of more than 10 characters
    UnknownCompany,      // no such company
    NoCompanyAccess,     // the user may not enter the target company
    CardMissingInTarget, // the card is missing in the target company
    ChildCannotChange,   // a received transfer row
    TargetChanged,       // the counterparty of a master names another company now
    ChildCannotDelete,
    CheckFailed,         // a check could not be made (the failure was reported)
    InsertFailed,        // the own row (or its id) was not stored
    ChildInsertFailed,   // the mirrored row was not stored; nothing was
    UpdateFailed,
    ChildUpdateFailed,
};

struct Notice {
    Reason reason = Reason::None;
    bool dialog = false; // the platform's standard dialog of `kind`, else a box titled `title`
    msg::Kind kind = msg::Kind::Warning;
    QString title;
    msg::Icon icon = msg::Icon::Warning;
    QString text;

    bool isEmpty() const { return reason == Reason::None; }
    // Shows it through the message service (nothing without a text: a
    // failure already reported in the error window).
    void show(QWidget *parent = nullptr) const;
};

// The company whose tables the writer writes, and the user it writes for.
struct Company {
    QString code;
    QString name;
    std::int32_t userId = 0;
    // ProgramGlobals' active company and user.
    static Company active();
};

// A checked movement: the target company (empty for a plain movement).
struct Checked {
    bool ok = false;
    QString target;
    Notice notice; // why not, when !ok
};

struct Written {
    bool ok = false;
    TStokHareketAllOf row; // the master as stored: id, partner id, MREC, KBLG_KOD
    Notice notice;         // why not, when !ok
};

class MovementWriter
{
public:
    MovementWriter(DbConnection &connection, Company own);
    // On the program's connection for the active company; throws DbError
    // when there is none.
    static MovementWriter forProgram();

    const Company &company() const { return m_own; }

    // The checks of a save that need the database, in order: the card in
    // the own company, one direction only, the target company named by the
    // counterparty and the card there. `stored` is the row being changed,
    // null for a new movement; a change of a received transfer row and a
    // change of a master's target are refused.
    Checked check(const TStokHareketAllOf &m, const TStokHareketAllOf *stored = nullptr);
    // Only the target checks of a counterparty for a stock code; with a
    // barcode number (a card found by it) that number must be registered in
    // the target company too.
    Checked checkTarget(const QString &counterparty, const QString &stokKodu, const QString &barcode = {});

    // Stores a new movement of a checked target: ids, the master row and
    // the child row in one transaction. An id of 0 or a failed row leaves
    // nothing stored.
    Written insert(TStokHareketAllOf m, const QString &target);
    // Stores the changed fields of a stored movement (stock code, name,
    // date, counterparty, texts, numbers, unit); the links and the source
    // stay. A master's child follows in the same transaction.
    Written update(const TStokHareketAllOf &changed);
    // Whether a stored movement may be deleted (a received row may not).
    Notice deleteRefusal(const TStokHareketAllOf &stored) const;
    // Deletes a movement by id: its child first, then the row, in one
    // transaction; a missing child counts as deleted, without a log line.
    // False on failure (reported), nothing deleted then.
    bool remove(std::int32_t id);

private:
    bool countRows(const QString &statement, const QVariantList &values, int *count);
    // Inside the writing transaction: 1 when the company still has the card,
    // whose row then stays locked until the transaction ends (no delete or
    // rename of it meanwhile); 0 when it is gone; -1 on failure (reported).
    int lockCard(const QString &company, const QString &stokKodu);
    // The same for the own card and the target's; the notice when one is gone.
    Notice lockCards(const QString &stokKodu, const QString &target);
    bool insertRow(const TStokHareketAllOf &m, const QString &company);
    bool updateRow(const TStokHareketAllOf &m, const QString &company, std::int32_t id, std::int32_t partnerId);
    // The rows deleted (0 when none matched); -1 on failure (reported).
    int deleteRow(const QString &company, std::int32_t id, std::int32_t partnerId);
    bool readLinks(std::int32_t id, bool *found, bool *mrec, std::int32_t *partner, QString *target);

    DbConnection &m_c;
    Company m_own;
};

} // namespace movement
