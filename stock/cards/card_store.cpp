/*
 * Saves and deletes stock cards of the active company inside a CardTransaction, whose constructor
 * reports its own failure. SaveCard counts code holders again inside the transaction, takes a
 * record id for a new card, and stages any new picture. It then inserts or updates the row and
 * renames the code's movements, and commits the picture copy only after the database commit.
 * DeleteCard locks the card row, refuses while movements carry the code, and removes barcodes,
 * card and picture in that order. Each result starts as Failed, so every early return reports a
 * failure unless it sets another outcome.
 */
#include "stock/cards/card_store.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "platform/messages.h"
#include "stock/common/pictures.h"
#include "stock/common/stock_text.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kCards = QStringLiteral("anastokgirisi");

SqlValue text(const QString &t)
{
    return TextValue(t);
}

// A transaction on the program's connection; its own failure goes the
// common failure path.
struct CardTransaction {
    // Null when there is no connection or BEGIN failed; ok() tests exactly this.
    std::unique_ptr<DbTransaction> tx;
    explicit CardTransaction(const QString &tag)
    {
        DbConnection *c = appdb::current();
        if (!c) {
            ReportSqlFailure(tag, QStringLiteral("Veri tabanı bağlantısı yok."), {});
            return;
        }
        tx = std::make_unique<DbTransaction>(*c);
        if (!tx->ok()) {
            ReportSqlFailure(tag, tx->error(), QStringLiteral("BEGIN"));
            tx.reset();
        }
    }
    bool ok() const { return tx != nullptr; }
    bool commit(const QString &tag)
    {
        // Only for an ok() transaction, since tx is used without a null check.
        if (tx->commit())
            return true;
        ReportSqlFailure(tag, tx->error(), QStringLiteral("COMMIT"));
        return false;
    }
};

// Carries a new code and name into the movements of the old code.
bool renameMovements(const QString &oldCode, const QString &code, const QString &name)
{
    const QString company = ProgramGlobals::ActiveCompanyCode;
    // The company code is pasted into the table name rather than bound, so it is checked first;
    // the codes and name go in as bound values.
    if (!isValidCompanyCode(company)) {
        ReportSqlFailure(QStringLiteral("Update_SimpleSQL"), QStringLiteral("Geçersiz şirket kodu"), company);
        return false;
    }
    return Update_SimpleSQL(BoundStatement(QStringLiteral("Update stokhareketi_") + company +
                                           QStringLiteral(" SET STOK_KODU = "))
                            << KeyValue(code) << QStringLiteral(" , CINSI = ") << KeyValue(name)
                            << QStringLiteral(" Where STOK_KODU = ") << KeyValue(oldCode));
}

// Locks the card's row until the transaction ends; false on failure (reported).
bool lockCard(std::int32_t otosn)
{
    const QString company = ProgramGlobals::ActiveCompanyCode;
    DbConnection *c = appdb::current();
    if (!c || !isValidCompanyCode(company)) {
        ReportSqlFailure(QStringLiteral("SQLFILTER"), QStringLiteral("Geçersiz şirket kodu"), company);
        return false;
    }
    // The dialect's row-lock clause closes the select, so the card row stays locked until the
    // transaction ends.
    const BoundStatement s = BoundStatement(QStringLiteral("SELECT OTOSN FROM anastokgirisi_") + company +
                                            QStringLiteral(" WHERE OTOSN = "))
                             << IntValue(otosn) << c->dialect().lockRows();
    QSqlQuery q(c->db());
    QString error;
    if (!sqlrun::execValues(q, s.text, s.values, &error)) {
        ReportSqlFailure(QStringLiteral("SQLFILTER"), error, s.shown);
        return false;
    }
    return true;
}

} // namespace

TStokValueAllOf NormalizedCard(const TStokValueAllOf &typed)
{
    using namespace cardsize;
    TStokValueAllOf c = typed;
    c.STOK_KODU = NormalizeStockCode(typed.STOK_KODU);
    c.CINSI = NormalizeStockName(typed.CINSI);
    // The cardsize constants are the stored widths of the columns, so each text is cut to fit its
    // column.
    c.BIRIMI = StoredText(typed.BIRIMI, birimi);
    c.SINIFI = StoredText(typed.SINIFI, sinifi);
    c.GRUBU = StoredText(typed.GRUBU, grubu);
    c.ACIKLAMA1 = StoredText(typed.ACIKLAMA1, aciklama);
    c.ACIKLAMA2 = StoredText(typed.ACIKLAMA2, aciklama);
    c.ACIKLAMA3 = StoredText(typed.ACIKLAMA3, aciklama);
    c.OZELKOD1 = StoredText(typed.OZELKOD1, ozelkod);
    c.OZELKOD2 = StoredText(typed.OZELKOD2, ozelkod);
    c.RAFNO = StoredText(typed.RAFNO, rafno);
    c.GOZNO = StoredText(typed.GOZNO, gozno);
    return c;
}

int CountCardsWithCode(const QString &code)
{
    return SQLFILTER(code, QStringLiteral("STOK_KODU"), kCards, 0);
}

int CountCardsWithName(const QString &name)
{
    return SQLFILTER(name, QStringLiteral("CINSI"), kCards, 0);
}

int CountMovementsOfCode(const QString &code)
{
    return SQLFILTER(code, QStringLiteral("STOK_KODU"), QStringLiteral("stokhareketi"), 0);
}

QList<SqlValue> CardInsertValues(const TStokValueAllOf &c, const QDate &created)
{
    const auto n = [](Fixed v) { return CurrValue(v); };
    // The order is the positional order of the insert, the same 22 card columns as CardUpdatePairs
    // with OTOSN first and the creation date last.
    return {IntValue(c.OTOSN), text(c.STOK_KODU), text(c.CINSI),    text(c.BIRIMI),    text(c.SINIFI),
            text(c.GRUBU),     text(c.ACIKLAMA1), text(c.ACIKLAMA2), text(c.ACIKLAMA3), n(c.FIYAT1),
            n(c.FIYAT2),       n(c.FIYAT3),       n(c.FIYAT4),       n(c.KRITIK),       n(c.KDV),
            n(c.ISKONTO),      text(c.RESADI),    text(c.OZELKOD1),  text(c.OZELKOD2),  n(c.YILB_MIK),
            n(c.YILB_TUT),     text(c.RAFNO),     text(c.GOZNO),     DateValue(created)};
}

QList<SqlPair> CardUpdatePairs(const TStokValueAllOf &c)
{
    const auto t = [](const char *column, const QString &v) { return SqlPair{QLatin1String(column), text(v)}; };
    const auto n = [](const char *column, Fixed v) { return SqlPair{QLatin1String(column), CurrValue(v)}; };
    return {t("STOK_KODU", c.STOK_KODU), t("CINSI", c.CINSI),         t("BIRIMI", c.BIRIMI),
            t("SINIFI", c.SINIFI),       t("GRUBU", c.GRUBU),         t("ACIKLAMA1", c.ACIKLAMA1),
            t("ACIKLAMA2", c.ACIKLAMA2), t("ACIKLAMA3", c.ACIKLAMA3), n("FIYAT1", c.FIYAT1),
            n("FIYAT2", c.FIYAT2),       n("FIYAT3", c.FIYAT3),       n("FIYAT4", c.FIYAT4),
            n("KRITIK", c.KRITIK),       n("KDV", c.KDV),             n("ISKONTO", c.ISKONTO),
            t("RESADI", c.RESADI),       t("OZELKOD1", c.OZELKOD1),   t("OZELKOD2", c.OZELKOD2),
            n("YILB_MIK", c.YILB_MIK),   n("YILB_TUT", c.YILB_TUT),   t("RAFNO", c.RAFNO),
            t("GOZNO", c.GOZNO)};
}

CardSaveResult SaveCard(const TStokValueAllOf &card, const TStokValueAllOf &previous, const PictureChange &picture,
                        const QString &pictureDir)
{
    const QString tag = QStringLiteral("Stok Kaydet");
    // A record id of 0 in the loaded copy marks a card that was never saved.
    const bool isNew = previous.OTOSN == 0;
    CardSaveResult r;
    CardTransaction tx(tag);
    if (!tx.ok())
        return r;
    // Checked again inside the write lock: the window's check ran before its questions.
    const int holders = CountCardsWithCode(card.STOK_KODU);
    // A failed count keeps the Failed outcome.
    if (holders < 0)
        return r;
    // For an edited card that keeps code "A", a count of 1 is the card itself and passes, while 2
    // means another holder. For a new card or a changed code, any count above 0 is taken.
    if (TakenByAnother(holders, !isNew && card.STOK_KODU == previous.STOK_KODU)) {
        r.outcome = CardSaveResult::DuplicateCode;
        return r;
    }
    TStokValueAllOf row = card;
    // A new card takes the next id from the counter, and 0 means the counter failed.
    row.OTOSN = isNew ? GetRecID(kCards) : previous.OTOSN;
    if (row.OTOSN == 0) {
        r.outcome = CardSaveResult::NoRecordId;
        return r;
    }
    // The id is returned even when a later step fails.
    r.id = row.OTOSN;

    pictures::StagedCopy copy;
    // Keep carries the stored name over, while Remove and Copy start empty, and Copy sets a name
    // only once the file is staged.
    row.RESADI = picture.kind == PictureChange::Keep ? previous.RESADI : QString();
    if (picture.kind == PictureChange::Copy) {
        const QString name = pictures::CardPictureName(row.OTOSN, picture.source);
        // A name too long for the RESADI column is refused, and the card is still written, without
        // a picture.
        if (name.size() > cardsize::resadi) {
            r.pictureError = QStringLiteral("Resim dosyasının uzantısı çok uzun.");
        } else if (copy.stage(picture.source, pictureDir, name)) {
            row.RESADI = name;
        } else {
            r.pictureError = copy.error();
        }
        r.pictureFailed = !copy.staged();
    }

    int rows = -1;
    // Two users saving one new code at once both count none; the unique
    // index refuses the second, which is told as the count would.
    bool duplicate = false;
    bool written =
        isNew ? InsertSQL(CardInsertValues(row, QDate::currentDate()), kCards, {}, {}, &rows, &duplicate)
              : Update_SQL_(CardUpdatePairs(row), kCards, QStringLiteral("OTOSN"), row.OTOSN, {}, &rows, &duplicate);
    if (duplicate) {
        r.outcome = CardSaveResult::DuplicateCode;
        return r;
    }
    // An update that changes no row, as on a card another user deleted, counts as a failure.
    written = written && rows == 1;
    // Movements are renamed only for an existing card whose code or name changed, and in the same
    // transaction.
    if (written && !isNew && (row.STOK_KODU != previous.STOK_KODU || row.CINSI != previous.CINSI))
        written = renameMovements(previous.STOK_KODU, row.STOK_KODU, row.CINSI);
    if (!written || !tx.commit(tag))
        return r; // the staged copy goes with it: the folder is as it was

    r.outcome = CardSaveResult::Saved;
    r.resadi = row.RESADI;
    // The file is moved into place only after the rows are committed. If that fails, the card is
    // kept and only its picture name is taken back.
    if (copy.staged() && !copy.commit()) {
        r.pictureFailed = true;
        r.pictureError = copy.error();
        // The row names no file that is not there.
        if (Update_SQL_({{QStringLiteral("RESADI"), TextValue({})}}, kCards, QStringLiteral("OTOSN"), row.OTOSN))
            r.resadi.clear();
    }
    // The old file is removed only after a committed save, so a failed save leaves it in place.
    if (picture.kind == PictureChange::Remove && !previous.RESADI.isEmpty())
        pictures::RemovePicture(pictureDir, previous.RESADI);
    return r;
}

CardDeleteResult DeleteCard(const TStokValueAllOf &card, const QString &pictureDir)
{
    const QString tag = QStringLiteral("Stok Sil");
    CardDeleteResult r;
    CardTransaction tx(tag);
    if (!tx.ok())
        return r;
    // The card's row is locked before its movements are counted: a movement
    // being written for it either is counted or finds the card gone.
    if (!lockCard(card.OTOSN))
        return r;
    const int movements = CountMovementsOfCode(card.STOK_KODU);
    if (movements < 0)
        return r;
    if (movements > 0) {
        r.outcome = CardDeleteResult::HasMovements;
        r.movements = movements;
        return r;
    }
    int rows = -1;
    // Barcodes go before the card. Any failed delete, a card delete touching other than one row,
    // or a failed commit returns Failed without reaching the picture.
    if (!DELETE_RECORD_(QStringLiteral("anastokgirisi_bar"), card.OTOSN, QStringLiteral("OTOSN")) ||
        !DELETE_RECORD_(kCards, card.OTOSN, QStringLiteral("OTOSN"), {}, &rows) || rows != 1 || !tx.commit(tag))
        return r;
    r.outcome = CardDeleteResult::Deleted;
    // The picture file is removed only after the delete is committed.
    if (!card.RESADI.isEmpty())
        pictures::RemovePicture(pictureDir, card.RESADI);
    return r;
}

void ShowLastCardInfo()
{
    QString code, name;
    GetLastRecordInf(kCards, QStringLiteral("STOK_KODU"), QStringLiteral("CINSI"), QStringLiteral("OTOSN"), code, name);
    // "\r\n" puts the code and the name on separate lines of the message.
    msg::box(QStringLiteral("Son Stok Kart Bilgileri"),
             QStringLiteral("Stok Kodu : ") + code + QStringLiteral("\r\n") + QStringLiteral("Stok Cinsi : ") + name,
             msg::Icon::Information);
}
