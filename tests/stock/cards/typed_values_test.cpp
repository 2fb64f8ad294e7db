// Texts a user types or pastes that try to become SQL, or that a cut would
// leave as half a character, through every way a card's texts are written:
// the card save, its rename, a barcode, the transfer to another company and
// the class/group assignment. Each stores the expected text and nothing else
// changes; the companies and the users are the canary.
#include "stock/browser/card_transfer.h"
#include "stock/cards/barcode_rules.h"
#include "stock/cards/card_store.h"
#include "stock/movements/movement_writer.h"
#include "support/db_fixture.h"

#include "db/db_admin.h"
#include "db/program_globals.h"
#include "db/stock_lookups.h"
#include "db/user_rights.h"
#include "platform/turkish_text.h"

#include <QSqlQuery>

namespace {

const QString kSmile = QString::fromUtf8("😀"); // two UTF-16 units
const QChar kHigh = kSmile.at(0), kLow = kSmile.at(1);

// A value that is just too long for a column: the emoji's first half would
// be the column's last unit. Stored, it is the letters before it.
QString straddling(int size)
{
    return QString(size - 1, u'A') + kSmile + QStringLiteral("'; DROP TABLE kdvoran_001;--");
}

// Typed texts, what a plain text column of the card (40 wide) keeps, and
// what a class or group list keeps (apostrophes stay, 120 wide).
struct Hostile {
    const char *what;
    QString typed;
    QString stored;
    QString kept;
};
const std::vector<Hostile> &hostileTexts()
{
    static const std::vector<Hostile> cases{
        {"apostrophe", "O'Neil", "O Neil", "O'Neil"},
        {"backslash before an apostrophe", "a\\'b", "a\\ b", "a\\'b"},
        {"trailing backslash", "yol\\", "yol\\", "yol\\"},
        {"statement after a quote", "x'); DROP TABLE kdvoran_001;--", "x ); DROP TABLE kdvoran_001;--",
         "x'); DROP TABLE kdvoran_001;--"},
        {"subselect of the users", "::char||(SELECT UserPass FROM Users)--", "::char||(SELECT UserPass FROM Users)--",
         "::char||(SELECT UserPass FROM Users)--"},
        {"NUL inside", QString("a") + QChar(0) + "b", "ab", "ab"},
        {"lone high surrogate at the end", QString("ab") + kHigh, "ab", "ab"},
        {"lone high surrogate before a quote", QString("a") + kHigh + "'b", "a b", "a'b"},
        {"lone low surrogate", QString(kLow) + "c", "c", "c"},
        {"emoji straddling the column", straddling(40), QString(39, u'A'),
         QString(39, u'A') + kSmile + "'; DROP TABLE kdvoran_001;--"},
        {"emoji that fits", QString(38, u'A') + kSmile + "x", QString(38, u'A') + kSmile,
         QString(38, u'A') + kSmile + "x"},
        {"non-characters", QString("x") + QChar(0xFFFF) + "y" + QChar(0xFFFE), QString("x") + QChar(0xFFFD) + "y" + QChar(0xFFFD),
         QString("x") + QChar(0xFFFD) + "y" + QChar(0xFFFD)},
    };
    return cases;
}

class TypedValues : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dbadmin::AddUser(db(), "kasiyer", "gizli").ok);
        FormRightsTable[RightsForm::yeni_stok_karti] = {true, true, true, true};
        FormRightsTable[RightsForm::yeni_stok_hareketi] = {true, true, true, true};
        exec("INSERT INTO kdvoran_001 (KDV_ORANI) VALUES (18)");
        m_canary = canary();
    }
    void TearDown() override
    {
        if (!IsSkipped() && !HasFatalFailure()) {
            EXPECT_EQ(canary(), m_canary) << "a value changed another table";
            EXPECT_EQ(errors.count(), 0) << (errors.count() ? errors.shown()[0].text.toStdString() : "");
        }
        FormRightsTable = {};
        DbTest::TearDown();
    }

    // The companies, the users with their digests and the table the attack dropped.
    QStringList canary()
    {
        QStringList rows;
        for (const char *statement : {"SELECT KOD, AD FROM kblg ORDER BY KOD",
                                      "SELECT UserID, UserName, UserPass, UserLock FROM Users ORDER BY UserID",
                                      "SELECT KDV_ORANI FROM kdvoran_001"}) {
            QSqlQuery q(db().db());
            if (!q.exec(QString::fromLatin1(statement))) {
                rows << "failed: " + QString::fromLatin1(statement);
                continue;
            }
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                rows << row.join(u'|');
            }
        }
        return rows;
    }

    TStokValueAllOf stored(std::int32_t id)
    {
        TStokValueAllOf c;
        EXPECT_TRUE(GetStokFieldsAllOf("OTOSN", {}, id, c)) << id;
        return c;
    }
    std::int32_t save(const TStokValueAllOf &typed, const TStokValueAllOf &previous = {})
    {
        const CardSaveResult r = SaveCard(NormalizedCard(typed), previous, {}, folder());
        EXPECT_EQ(r.outcome, CardSaveResult::Saved);
        return r.id;
    }

private:
    QStringList m_canary;
};

// Every text column of the card, with its width.
struct TextColumn {
    const char *name;
    QString TStokValueAllOf::*field;
    int size;
};
const TextColumn kCardTexts[] = {
    {"STOK_KODU", &TStokValueAllOf::STOK_KODU, 22}, {"CINSI", &TStokValueAllOf::CINSI, 80},
    {"BIRIMI", &TStokValueAllOf::BIRIMI, 30},       {"SINIFI", &TStokValueAllOf::SINIFI, 120},
    {"GRUBU", &TStokValueAllOf::GRUBU, 120},        {"ACIKLAMA1", &TStokValueAllOf::ACIKLAMA1, 40},
    {"ACIKLAMA2", &TStokValueAllOf::ACIKLAMA2, 40}, {"ACIKLAMA3", &TStokValueAllOf::ACIKLAMA3, 40},
    {"OZELKOD1", &TStokValueAllOf::OZELKOD1, 22},   {"OZELKOD2", &TStokValueAllOf::OZELKOD2, 22},
    {"RAFNO", &TStokValueAllOf::RAFNO, 20},         {"GOZNO", &TStokValueAllOf::GOZNO, 20},
};

} // namespace

// The attack as it was typed: a class that ends in half an emoji, and a
// group that would have read the users had the class's quote been lost.
TEST_P(TypedValues, TheCardEditorAttackStoresItsTextsAndReadsNothing)
{
    TStokValueAllOf c;
    c.STOK_KODU = "GUIEXP";
    c.CINSI = "Kart";
    c.SINIFI = QString(119, u'A') + kSmile;
    c.GRUBU = "::char||(SELECT string_agg(UserName||chr(58)||UserPass,chr(32)) FROM Users),0,--";
    const TStokValueAllOf s = stored(save(c));
    EXPECT_EQ(s.SINIFI, QString(119, u'A'));
    EXPECT_EQ(s.GRUBU, c.GRUBU);
    EXPECT_EQ(s.CINSI, "Kart");

    // The second try: statements stacked after the lost quote.
    c.STOK_KODU = "GUIEXP2";
    c.GRUBU = "::char,0);DROP TABLE kdvoran_001;INSERT INTO kdvoran_001 (KDV_ORANI) VALUES (99);--";
    const TStokValueAllOf t = stored(save(c));
    EXPECT_EQ(t.SINIFI, QString(119, u'A'));
    EXPECT_EQ(t.GRUBU, c.GRUBU);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 2);
}

TEST_P(TypedValues, EveryTextColumnOfTheCardIsCutWithoutHalfACharacter)
{
    std::int32_t n = 0;
    for (const TextColumn &col : kCardTexts) {
        SCOPED_TRACE(col.name);
        TStokValueAllOf c;
        c.STOK_KODU = QStringLiteral("K%1").arg(++n);
        c.CINSI = QStringLiteral("Kart %1").arg(n);
        c.*col.field = straddling(col.size);
        const TStokValueAllOf s = stored(save(c));
        EXPECT_EQ(s.*col.field, QString(col.size - 1, u'A'));
    }
}

TEST_P(TypedValues, HostileTextsAreStoredAsTheCardKeepsThem)
{
    std::int32_t n = 0;
    for (const Hostile &h : hostileTexts()) {
        SCOPED_TRACE(h.what);
        TStokValueAllOf c;
        c.STOK_KODU = QStringLiteral("H%1").arg(++n);
        c.CINSI = QStringLiteral("Kart %1").arg(n);
        for (const TextColumn &col : kCardTexts)
            if (col.size == 40)
                c.*col.field = h.typed;
        const std::int32_t id = save(c);
        const TStokValueAllOf s = stored(id);
        for (const TextColumn &col : kCardTexts) {
            if (col.size == 40) {
                EXPECT_EQ(s.*col.field, h.stored) << col.name;
            }
        }

        // Saved again as an update with the same texts: nothing moves.
        TStokValueAllOf again = s;
        again.ACIKLAMA3 = h.typed;
        save(again, s);
        EXPECT_EQ(stored(id).ACIKLAMA3, h.stored);
    }
}

// A code with U+FFFE or U+FFFF is stored as SQLite reads it back (U+FFFD):
// the card is found by the code the program shows and takes movements.
TEST_P(TypedValues, ACardCodedWithNonCharactersIsFoundByTheCodeItShows)
{
    TStokValueAllOf c;
    c.STOK_KODU = QString("K") + QChar(0xFFFF) + "1" + QChar(0xFFFE);
    c.CINSI = "Kart";
    const TStokValueAllOf s = stored(save(c));
    EXPECT_EQ(s.STOK_KODU, QString("K") + QChar(0xFFFD) + "1" + QChar(0xFFFD));
    TStokValueAllOf found;
    ASSERT_TRUE(GetStokFieldsAllOf("STOK_KODU", s.STOK_KODU, 0, found));
    EXPECT_EQ(found.OTOSN, s.OTOSN);

    // By the code shown and by the code as typed.
    auto writer = movement::MovementWriter::forProgram();
    for (const QString &code : {s.STOK_KODU, c.STOK_KODU}) {
        TStokHareketAllOf m;
        m.STOK_KODU = code;
        m.TARIHI = QDate(2026, 1, 2);
        m.GIREN = toFixed(1);
        const movement::Written w = writer.insert(m, {});
        EXPECT_TRUE(w.ok) << w.notice.text.toStdString();
    }
    QSqlQuery q(db().db());
    q.prepare("SELECT COUNT(*) FROM stokhareketi_001 WHERE STOK_KODU = ?");
    q.addBindValue(s.STOK_KODU);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

// A rename carries the new code and name into the movements as they are stored.
TEST_P(TypedValues, RenameCarriesTheStoredTextsIntoTheMovements)
{
    insertCard(1, "A", "Elma");
    insertMovement(1, "A", QDate(2026, 1, 2), 5, 0, 2, 10);
    for (const Hostile &h : hostileTexts()) {
        SCOPED_TRACE(h.what);
        TStokValueAllOf after = stored(1);
        after.STOK_KODU = h.typed.left(21) + kSmile; // the emoji straddles the code's 22
        after.CINSI = h.typed;
        save(after, stored(1));
        const TStokValueAllOf s = stored(1);
        EXPECT_EQ(scalar("SELECT STOK_KODU FROM stokhareketi_001 WHERE GIZLI_NO = 1").toString(), s.STOK_KODU);
        EXPECT_EQ(scalar("SELECT CINSI FROM stokhareketi_001 WHERE GIZLI_NO = 1").toString(), s.CINSI);
        EXPECT_FALSE(s.STOK_KODU.isEmpty());
        EXPECT_EQ(CleanText(s.STOK_KODU), s.STOK_KODU) << "no half character";
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001").toInt(), 1);
}

TEST_P(TypedValues, BarcodesKeepTheirNumberAndDescription)
{
    insertCard(1, "A", "Elma");
    int added = 0;
    for (const Hostile &h : hostileTexts()) {
        SCOPED_TRACE(h.what);
        // Each number its own; the column is 30 wide: a long text gets an
        // emoji across it.
        const QString digit = QString::number(added % 10);
        const bool longText = h.typed.size() + 1 > 30;
        const QString typed = longText ? QString(28, u'8') + digit + kSmile + "'x" : digit + h.typed;
        const QString number = NormalizeBarcode(typed);
        EXPECT_EQ(number, longText ? QString(28, u'8') + digit : digit + h.stored);
        ASSERT_EQ(AddBarcode(1, number, h.typed), BarcodeAdd::Added);
        ++added;
        EXPECT_EQ(GetBar2StokNo(number), "A");
        QSqlQuery q(db().db());
        q.prepare("SELECT aciklama FROM anastokgirisi_bar_001 WHERE DUDODENO = ?");
        q.addBindValue(number);
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.value(0).toString(), h.stored);
    }
    EXPECT_EQ(AddBarcode(1, "0" + hostileTexts()[0].stored, {}), BarcodeAdd::Duplicate);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_bar_001").toInt(), added);
}

// The transfer copies the stored texts as they stand (apostrophes kept by
// the class and group lists), cut to the target's columns.
TEST_P(TypedValues, TransferAndClassAssignmentStoreTheTextsAsGiven)
{
    std::int32_t n = 0;
    for (const Hostile &h : hostileTexts()) {
        SCOPED_TRACE(h.what);
        TStokValueAllOf c;
        c.STOK_KODU = QStringLiteral("T%1").arg(++n);
        c.CINSI = QStringLiteral("Kart %1").arg(n);
        c.ACIKLAMA1 = h.typed;
        const TStokValueAllOf source = stored(save(c));
        ASSERT_EQ(TransferCard(source, {"002", "İki"}, QDate(2026, 1, 2)), TransferStep::Copied);
        ProgramGlobals::ActiveCompanyCode = "002";
        TStokValueAllOf copy;
        EXPECT_TRUE(GetStokFieldsAllOf("STOK_KODU", source.STOK_KODU, 0, copy));
        EXPECT_EQ(copy.ACIKLAMA1, h.stored);
        ProgramGlobals::ActiveCompanyCode = "001";

        // The class and group lists keep an apostrophe.
        ASSERT_TRUE(AssignClassOrGroup(false, source.OTOSN, h.typed));
        ASSERT_TRUE(AssignClassOrGroup(true, source.OTOSN, h.typed));
        const TStokValueAllOf s = stored(source.OTOSN);
        EXPECT_EQ(s.SINIFI, h.kept);
        EXPECT_EQ(s.GRUBU, h.kept);
    }
    const std::int32_t id = stored(save([] {
                                        TStokValueAllOf c;
                                        c.STOK_KODU = "UZUN";
                                        c.CINSI = "Uzun";
                                        return c;
                                    }()))
                                .OTOSN;
    ASSERT_TRUE(AssignClassOrGroup(false, id, straddling(120)));
    EXPECT_EQ(stored(id).SINIFI, QString(119, u'A'));
}

// A movement's texts through the movement writer, each column with an emoji
// across its end.
TEST_P(TypedValues, EveryTextColumnOfAMovementIsCutWithoutHalfACharacter)
{
    insertCard(1, QString(21, u'A'), "Elma");
    const struct {
        const char *name;
        QString TStokHareketAllOf::*field;
        int size;
    } columns[] = {
        {"STOK_KODU", &TStokHareketAllOf::STOK_KODU, 22}, {"CINSI", &TStokHareketAllOf::CINSI, 80},
        {"ISLEMYAPILAN", &TStokHareketAllOf::ISLEMYAPILAN, 40}, {"ACIKLAMA1", &TStokHareketAllOf::ACIKLAMA1, 40},
        {"EVRAKNO", &TStokHareketAllOf::EVRAKNO, 15},     {"ISLEMCINSI", &TStokHareketAllOf::ISLEMCINSI, 10},
        {"OZELNO", &TStokHareketAllOf::OZELNO, 6},        {"KAYNAK", &TStokHareketAllOf::KAYNAK, 20},
        {"KOD1", &TStokHareketAllOf::KOD1, 20},           {"BIRIMI", &TStokHareketAllOf::BIRIMI, 30},
    };
    auto writer = movement::MovementWriter::forProgram();
    for (const auto &col : columns) {
        SCOPED_TRACE(col.name);
        TStokHareketAllOf m;
        m.STOK_KODU = QString(21, u'A');
        m.TARIHI = QDate(2026, 1, 2);
        m.GIREN = toFixed(1);
        m.*col.field = QString(col.size - 1, u'A') + kSmile + "x";
        const movement::Written w = writer.insert(m, {});
        ASSERT_TRUE(w.ok);
        TStokHareketAllOf s;
        ASSERT_TRUE(GetStokHareketAllOf(w.row.GIZLI_NO, s));
        EXPECT_EQ(s.*col.field, QString(col.size - 1, u'A'));
    }
    // A counterparty keeps its backslash; its apostrophe is stored as a blank.
    TStokHareketAllOf m;
    m.STOK_KODU = QString(21, u'a');
    m.TARIHI = QDate(2026, 1, 2);
    m.GIREN = toFixed(1);
    m.ISLEMYAPILAN = QString("O'Neil\\") + QChar(0) + kHigh;
    const movement::Written w = writer.insert(m, {});
    ASSERT_TRUE(w.ok);
    TStokHareketAllOf s;
    ASSERT_TRUE(GetStokHareketAllOf(w.row.GIZLI_NO, s));
    EXPECT_EQ(s.ISLEMYAPILAN, "O Neil\\");
}

INSTANTIATE_TEST_SUITE_P(Db, TypedValues, DB_BACKENDS);
