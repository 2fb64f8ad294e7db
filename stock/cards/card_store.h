#pragma once
// Writing and deleting one stock card of the active company, without the
// window: the duplicate counts run before any question, then each write runs
// in one transaction whose row counts are checked, and the picture file is
// changed only after the rows are written. The SQL routines report their
// own failures (log and error window); these functions say what happened.
#include "db/global_class.h"
#include "db/sql_routines.h"

#include <QString>

// The card as typed, with every text as it is stored (code and name
// normalised, apostrophes to blanks, cut to the columns).
TStokValueAllOf NormalizedCard(const TStokValueAllOf &typed);

// Cards of the active company with this code (or name); -1 when the count failed.
int CountCardsWithCode(const QString &code);
int CountCardsWithName(const QString &name);
// Whether a count of cards with a value means another card holds it: one
// card may be the card itself when it keeps its own value.
inline bool TakenByAnother(int count, bool ownValue)
{
    return ownValue ? count > 1 : count > 0;
}
// Movements of a code in the active company; -1 when the count failed.
int CountMovementsOfCode(const QString &code);

// What happens to the picture when the card is written.
struct PictureChange {
    enum Kind { Keep, Remove, Copy } kind = Keep;
    QString source; // Copy: the chosen file
};

struct CardSaveResult {
    enum Outcome {
        Saved,
        DuplicateCode, // another card holds the code (checked again in the transaction)
        NoRecordId,    // GetRecID failed (0)
        Failed,        // a statement failed, or changed no row (a card another user deleted)
    } outcome = Failed;
    std::int32_t id = 0;
    QString resadi;             // the stored picture name
    bool pictureFailed = false; // the card was written without its new picture
    QString pictureError;
};

// Writes `card` (normalised) as a new card when `previous.OTOSN` is 0, else
// over the card `previous` (the record copy as loaded): a changed code or
// name is carried into the company's movements in the same transaction.
// `pictureDir` is the company's card picture folder.
CardSaveResult SaveCard(const TStokValueAllOf &card, const TStokValueAllOf &previous, const PictureChange &picture,
                        const QString &pictureDir);

struct CardDeleteResult {
    enum Outcome { Deleted, HasMovements, Failed } outcome = Failed;
    int movements = 0;
};

// Deletes the card `card.OTOSN` with its barcodes in one transaction,
// refused while movements carry its code; the picture file goes after.
CardDeleteResult DeleteCard(const TStokValueAllOf &card, const QString &pictureDir);

// The 24 values of the positional insert of a card, the creation date last.
QList<SqlValue> CardInsertValues(const TStokValueAllOf &card, const QDate &created);
// The 22 "COLUMN=value" pairs of a card's update.
QList<SqlPair> CardUpdatePairs(const TStokValueAllOf &card);

// "Son Stok Kart Bilgileri": the code and name of the card with the last id
// the counter issued (Ctrl+F2 of the card windows).
void ShowLastCardInfo();
