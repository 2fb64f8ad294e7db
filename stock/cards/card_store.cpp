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
#include <QStringList>

namespace {

const QString kCards = QStringLiteral("anastokgirisi");

QString text(const QString &t)
{
    return StrToSQL(t, true);
}

// A transaction on the program's connection; its own failure goes the
// common failure path.
struct CardTransaction {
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
    if (!isValidCompanyCode(company)) {
        ReportSqlFailure(QStringLiteral("Update_SimpleSQL"), QStringLiteral("Geçersiz şirket kodu"), company);
        return false;
    }
    return Update_SimpleSQL(QStringLiteral("Update stokhareketi_") + company + QStringLiteral(" SET STOK_KODU = ") +
                            QuotedStr(code) + QStringLiteral(" , CINSI = ") + QuotedStr(name) +
                            QStringLiteral(" Where STOK_KODU = ") + QuotedStr(oldCode));
}

} // namespace

TStokValueAllOf NormalizedCard(const TStokValueAllOf &typed)
{
    using namespace cardsize;
    TStokValueAllOf c = typed;
    c.STOK_KODU = NormalizeStockCode(typed.STOK_KODU);
    c.CINSI = NormalizeStockName(typed.CINSI);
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

QStringList CardInsertValues(const TStokValueAllOf &c, const QDate &created)
{
    return {IntToSQL(c.OTOSN),     text(c.STOK_KODU),    text(c.CINSI),        text(c.BIRIMI),
            text(c.SINIFI),        text(c.GRUBU),        text(c.ACIKLAMA1),    text(c.ACIKLAMA2),
            text(c.ACIKLAMA3),     CurrToSQL(c.FIYAT1),  CurrToSQL(c.FIYAT2),  CurrToSQL(c.FIYAT3),
            CurrToSQL(c.FIYAT4),   CurrToSQL(c.KRITIK),  CurrToSQL(c.KDV),     CurrToSQL(c.ISKONTO),
            text(c.RESADI),        text(c.OZELKOD1),     text(c.OZELKOD2),     CurrToSQL(c.YILB_MIK),
            CurrToSQL(c.YILB_TUT), text(c.RAFNO),        text(c.GOZNO),        DateToSQL(created)};
}

QStringList CardUpdatePairs(const TStokValueAllOf &c)
{
    return {QStringLiteral("STOK_KODU=") + text(c.STOK_KODU), QStringLiteral("CINSI=") + text(c.CINSI),
            QStringLiteral("BIRIMI=") + text(c.BIRIMI),       QStringLiteral("SINIFI=") + text(c.SINIFI),
            QStringLiteral("GRUBU=") + text(c.GRUBU),         QStringLiteral("ACIKLAMA1=") + text(c.ACIKLAMA1),
            QStringLiteral("ACIKLAMA2=") + text(c.ACIKLAMA2), QStringLiteral("ACIKLAMA3=") + text(c.ACIKLAMA3),
            QStringLiteral("FIYAT1=") + CurrToSQL(c.FIYAT1),  QStringLiteral("FIYAT2=") + CurrToSQL(c.FIYAT2),
            QStringLiteral("FIYAT3=") + CurrToSQL(c.FIYAT3),  QStringLiteral("FIYAT4=") + CurrToSQL(c.FIYAT4),
            QStringLiteral("KRITIK=") + CurrToSQL(c.KRITIK),  QStringLiteral("KDV=") + CurrToSQL(c.KDV),
            QStringLiteral("ISKONTO=") + CurrToSQL(c.ISKONTO), QStringLiteral("RESADI=") + text(c.RESADI),
            QStringLiteral("OZELKOD1=") + text(c.OZELKOD1),   QStringLiteral("OZELKOD2=") + text(c.OZELKOD2),
            QStringLiteral("YILB_MIK=") + CurrToSQL(c.YILB_MIK), QStringLiteral("YILB_TUT=") + CurrToSQL(c.YILB_TUT),
            QStringLiteral("RAFNO=") + text(c.RAFNO),         QStringLiteral("GOZNO=") + text(c.GOZNO)};
}

CardSaveResult SaveCard(const TStokValueAllOf &card, const TStokValueAllOf &previous, const PictureChange &picture,
                        const QString &pictureDir)
{
    const QString tag = QStringLiteral("Stok Kaydet");
    const bool isNew = previous.OTOSN == 0;
    CardSaveResult r;
    CardTransaction tx(tag);
    if (!tx.ok())
        return r;
    // Checked again inside the write lock: the window's check ran before its questions.
    const int holders = CountCardsWithCode(card.STOK_KODU);
    if (holders < 0)
        return r;
    if (TakenByAnother(holders, !isNew && card.STOK_KODU == previous.STOK_KODU)) {
        r.outcome = CardSaveResult::DuplicateCode;
        return r;
    }
    TStokValueAllOf row = card;
    row.OTOSN = isNew ? GetRecID(kCards) : previous.OTOSN;
    if (row.OTOSN == 0) {
        r.outcome = CardSaveResult::NoRecordId;
        return r;
    }
    r.id = row.OTOSN;

    pictures::StagedCopy copy;
    row.RESADI = picture.kind == PictureChange::Keep ? previous.RESADI : QString();
    if (picture.kind == PictureChange::Copy) {
        const QString name = pictures::CardPictureName(row.OTOSN, picture.source);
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
    bool written = isNew ? InsertSQL(CardInsertValues(row, QDate::currentDate()), kCards, {}, {}, &rows)
                         : Update_SQL_(CardUpdatePairs(row), kCards, QStringLiteral("OTOSN"), row.OTOSN, {}, &rows);
    written = written && rows == 1;
    if (written && !isNew && (row.STOK_KODU != previous.STOK_KODU || row.CINSI != previous.CINSI))
        written = renameMovements(previous.STOK_KODU, row.STOK_KODU, row.CINSI);
    if (!written || !tx.commit(tag))
        return r; // the staged copy goes with it: the folder is as it was

    r.outcome = CardSaveResult::Saved;
    r.resadi = row.RESADI;
    if (copy.staged() && !copy.commit()) {
        r.pictureFailed = true;
        r.pictureError = copy.error();
        // The row names no file that is not there.
        if (Update_SQL_({QStringLiteral("RESADI=''")}, kCards, QStringLiteral("OTOSN"), row.OTOSN))
            r.resadi.clear();
    }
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
    const int movements = CountMovementsOfCode(card.STOK_KODU);
    if (movements < 0)
        return r;
    if (movements > 0) {
        r.outcome = CardDeleteResult::HasMovements;
        r.movements = movements;
        return r;
    }
    int rows = -1;
    if (!DELETE_RECORD_(QStringLiteral("anastokgirisi_bar"), card.OTOSN, QStringLiteral("OTOSN")) ||
        !DELETE_RECORD_(kCards, card.OTOSN, QStringLiteral("OTOSN"), {}, &rows) || rows != 1 || !tx.commit(tag))
        return r;
    r.outcome = CardDeleteResult::Deleted;
    if (!card.RESADI.isEmpty())
        pictures::RemovePicture(pictureDir, card.RESADI);
    return r;
}

void ShowLastCardInfo()
{
    QString code, name;
    GetLastRecordInf(kCards, QStringLiteral("STOK_KODU"), QStringLiteral("CINSI"), QStringLiteral("OTOSN"), code, name);
    msg::box(QStringLiteral("Son Stok Kart Bilgileri"),
             QStringLiteral("Stok Kodu : ") + code + QStringLiteral("\r\n") + QStringLiteral("Stok Cinsi : ") + name,
             msg::Icon::Information);
}
