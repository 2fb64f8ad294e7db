// Writing and deleting cards without the window, on both databases.
#include "stock/cards/card_store.h"
#include "stock/cards/card_summary.h"
#include "stock/common/pictures.h"
#include "support/db_fixture.h"

#include "db/sql_routines.h"
#include "db/stock_lookups.h"
#include "db/user_rights.h"
#include "stock/movements/movement_writer.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

class CardStore : public DbTest
{
protected:
    TStokValueAllOf card(const QString &code, const QString &name)
    {
        TStokValueAllOf c;
        c.STOK_KODU = code;
        c.CINSI = name;
        c.FIYAT1 = 125000;
        c.YILB_MIK = 30000;
        return NormalizedCard(c);
    }
    TStokValueAllOf stored(std::int32_t id)
    {
        TStokValueAllOf c;
        EXPECT_TRUE(GetStokFieldsAllOf("OTOSN", {}, id, c)) << id;
        return c;
    }
    QString picture(const QString &name, const QColor &colour = Qt::green)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(folder() + name));
        return folder() + name;
    }
    QString dir() { return folder() + "resimler/001/"; }
};

TEST_P(CardStore, NewCardGetsTheNextIdAndIsStoredAsNormalised)
{
    exec("UPDATE RefTbl_001 SET LRID = 41 WHERE FNM = 'anastokgirisi'");
    const CardSaveResult r = SaveCard(card(" ab'c ", "Kalem 'mavi'"), {}, {}, dir());
    ASSERT_EQ(r.outcome, CardSaveResult::Saved);
    EXPECT_EQ(r.id, 42);
    const TStokValueAllOf c = stored(42);
    EXPECT_EQ(c.STOK_KODU, "AB C");
    EXPECT_EQ(c.CINSI, "Kalem  mavi");
    EXPECT_EQ(c.FIYAT1, 125000);
    EXPECT_EQ(scalar("SELECT KAYIT_TARIHI FROM anastokgirisi_001 WHERE OTOSN = 42").toDate(), QDate::currentDate());
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(CardStore, DuplicateCodeAndFailedCounterWriteNothing)
{
    insertCard(1, "A", "Bir");
    EXPECT_EQ(SaveCard(card("a", "Başka"), {}, {}, dir()).outcome, CardSaveResult::DuplicateCode);
    exec("DROP TABLE RefTbl_001");
    EXPECT_EQ(SaveCard(card("B", "İki"), {}, {}, dir()).outcome, CardSaveResult::NoRecordId);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 1);
    EXPECT_EQ(errors.count(), 1);
}

// A changed code or name is carried into the movements in the same
// transaction; a card another user deleted is not "saved".
TEST_P(CardStore, RenameCarriesIntoTheMovements)
{
    insertCard(1, "A", "Elma");
    insertCard(2, "B", "Armut");
    insertMovement(1, "A", QDate(2026, 1, 2), 5, 0, 2, 10);
    insertMovement(2, "A", QDate(2026, 1, 3), 0, 1, 2, 2);
    insertMovement(3, "B", QDate(2026, 1, 3), 0, 1, 2, 2);
    const TStokValueAllOf before = stored(1);
    TStokValueAllOf after = before;
    after.STOK_KODU = "A-YENİ";
    after.CINSI = "Yeşil elma";
    ASSERT_EQ(SaveCard(after, before, {}, dir()).outcome, CardSaveResult::Saved);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE STOK_KODU = 'A-YENİ' AND CINSI = 'Yeşil elma'")
                  .toInt(),
              2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE STOK_KODU = 'B'").toInt(), 1);

    // Taking the code of another card is refused, also against a stale check.
    TStokValueAllOf clash = stored(1);
    clash.STOK_KODU = "B";
    EXPECT_EQ(SaveCard(clash, stored(1), {}, dir()).outcome, CardSaveResult::DuplicateCode);

    const TStokValueAllOf gone = stored(2);
    exec("DELETE FROM anastokgirisi_001 WHERE OTOSN = 2");
    TStokValueAllOf changed = gone;
    changed.CINSI = "Armut 2";
    EXPECT_EQ(SaveCard(changed, gone, {}, dir()).outcome, CardSaveResult::Failed);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE CINSI = 'Armut 2'").toInt(), 0);
}

// A rename whose movement update fails leaves the card as it was.
TEST_P(CardStore, FailedMovementRenameRollsTheCardBack)
{
    insertCard(1, "A", "Elma");
    exec("ALTER TABLE stokhareketi_001 RENAME TO eski_hareket");
    const TStokValueAllOf before = stored(1);
    TStokValueAllOf after = before;
    after.STOK_KODU = "Z";
    EXPECT_EQ(SaveCard(after, before, {}, dir()).outcome, CardSaveResult::Failed);
    EXPECT_EQ(stored(1).STOK_KODU, "A");
    EXPECT_EQ(errors.count(), 1);
}

TEST_P(CardStore, PictureCopiedOnlyWhenTheCardIsWritten)
{
    const QString source = picture("foto.JPG");
    PictureChange copy{PictureChange::Copy, source};
    CardSaveResult r = SaveCard(card("A", "Elma"), {}, copy, dir());
    ASSERT_EQ(r.outcome, CardSaveResult::Saved);
    EXPECT_EQ(r.resadi, QString::number(r.id) + ".JPG");
    EXPECT_EQ(stored(r.id).RESADI, r.resadi);
    EXPECT_TRUE(QFile::exists(dir() + r.resadi));

    // A failed write copies nothing.
    exec("UPDATE RefTbl_001 SET LRID = 0 WHERE FNM = 'anastokgirisi'");
    r = SaveCard(card("B", "Armut"), {}, copy, dir());
    EXPECT_EQ(r.outcome, CardSaveResult::Failed) << "id 1 is taken";
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"1.JPG"});

    // A missing source: the card is written without a picture. (The failed
    // write rolled the counter back with it.)
    exec("UPDATE RefTbl_001 SET LRID = 10 WHERE FNM = 'anastokgirisi'");
    r = SaveCard(card("C", "Ayva"), {}, {PictureChange::Copy, folder() + "yok.jpg"}, dir());
    ASSERT_EQ(r.outcome, CardSaveResult::Saved);
    EXPECT_TRUE(r.pictureFailed);
    EXPECT_EQ(stored(r.id).RESADI, "");

    // Removing the picture deletes its file after the row is written.
    const TStokValueAllOf withPicture = stored(1);
    r = SaveCard(withPicture, withPicture, {PictureChange::Remove, {}}, dir());
    ASSERT_EQ(r.outcome, CardSaveResult::Saved);
    EXPECT_EQ(stored(1).RESADI, "");
    EXPECT_FALSE(QFile::exists(dir() + "1.JPG"));
}

TEST_P(CardStore, DeleteRefusedWithMovementsElseWithBarcodesAndPicture)
{
    QDir().mkpath(dir());
    QFile::copy(picture("p.jpg"), dir() + "1.jpg");
    TStokValueAllOf c = card("A", "Elma");
    c.OTOSN = 1;
    c.RESADI = "1.jpg";
    insertCard(c);
    insertBarcode(1, "111");
    insertBarcode(1, "222");
    insertMovement(1, "A", QDate(2026, 1, 2), 5, 0, 2, 10);
    insertMovement(2, "A", QDate(2026, 1, 2), 5, 0, 2, 10);
    insertMovement(3, "A", QDate(2026, 1, 2), 0, 5, 2, 10);
    CardDeleteResult r = DeleteCard(c, dir());
    EXPECT_EQ(r.outcome, CardDeleteResult::HasMovements);
    EXPECT_EQ(r.movements, 3);
    EXPECT_TRUE(QFile::exists(dir() + "1.jpg"));

    exec("DELETE FROM stokhareketi_001");
    EXPECT_EQ(DeleteCard(c, dir()).outcome, CardDeleteResult::Deleted);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_bar_001").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 0);
    EXPECT_FALSE(QFile::exists(dir() + "1.jpg"));

    // A card that is already gone is not reported deleted.
    EXPECT_EQ(DeleteCard(c, dir()).outcome, CardDeleteResult::Failed);
    // A stored name outside the folder is never removed.
    c.OTOSN = 5;
    c.RESADI = "../p.jpg";
    insertCard(c);
    EXPECT_EQ(DeleteCard(c, dir()).outcome, CardDeleteResult::Deleted);
    EXPECT_TRUE(QFile::exists(folder() + "p.jpg"));
}

// Several users saving the same new codes at once: the count before the
// insert sees none of the others' uncommitted cards, so the unique index
// decides, and the losers are told as the count would tell them.
TEST_P(CardStore, UsersSavingTheSameNewCodesAtOnceGetOneCardPerCode)
{
    const int writers = 3, codes = 60;
    const DbSettings s = settings();
    const QString kind = s.provider == DbSettings::Provider::SQLite ? "sqlite" : "odbc";
    const QString where = s.provider == DbSettings::Provider::SQLite ? s.sqliteFile : s.dataSource;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < writers; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(CARD_WRITER_EXE, {kind, where, "001", "YENİ-", QString::number(codes)});
    }
    int saved = 0, duplicate = 0;
    for (auto &run : runs) {
        ASSERT_TRUE(run->waitForFinished(120000));
        const QString out = QString::fromUtf8(run->readAllStandardOutput()).trimmed();
        EXPECT_EQ(run->exitCode(), 0) << out.toStdString() << run->readAllStandardError().toStdString();
        const QStringList parts = out.split(' ');
        ASSERT_EQ(parts.size(), 6) << out.toStdString();
        saved += parts[1].toInt();
        duplicate += parts[3].toInt();
    }
    EXPECT_EQ(saved, codes);
    EXPECT_EQ(duplicate, codes * (writers - 1));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), codes);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT STOK_KODU) FROM anastokgirisi_001").toInt(), codes);
}

// The schema itself refuses a second card with a code, whoever writes it.
TEST_P(CardStore, TheSchemaRefusesASecondCardWithACode)
{
    insertCard(1, "A", "Elma");
    QSqlQuery q(db().db());
    EXPECT_FALSE(q.exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU) VALUES (2, 'A')"));
    EXPECT_TRUE(q.exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU) VALUES (3, 'a')"));
    EXPECT_TRUE(q.exec("INSERT INTO anastokgirisi_002 (OTOSN, STOK_KODU) VALUES (2, 'A')")) << "per company";
}

namespace {

// Another user's transaction that has done `work` and keeps it for a moment
// before it commits, on a connection of its own; `meanwhile` runs on the
// program's connection once the work is done, and must wait for the commit.
void whileAnotherUserHolds(const DbSettings &settings, const std::function<bool(DbConnection &)> &work,
                           const std::function<void()> &meanwhile)
{
    std::promise<bool> held;
    std::future<bool> ready = held.get_future();
    std::thread other([&] {
        QString error;
        auto c = DbConnection::open(settings, QStringLiteral("other-user"), &error);
        if (!c) {
            held.set_value(false);
            return;
        }
        DbTransaction tx(*c);
        const bool ok = tx.ok() && work(*c);
        held.set_value(ok);
        if (ok) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            tx.commit();
        }
    });
    const bool ok = ready.get();
    EXPECT_TRUE(ok);
    if (ok)
        meanwhile();
    other.join();
}

bool run(DbConnection &c, const QString &statement)
{
    QSqlQuery q(c.db());
    const bool ok = q.exec(statement);
    EXPECT_TRUE(ok) << q.lastError().text().toStdString() << " " << statement.toStdString();
    return ok;
}

} // namespace

// A card delete and a movement of the card, at the same moment: never both.
TEST_P(CardStore, ADeletedCardGetsNoMovementAndACardWithAMovementIsNotDeleted)
{
    FormRightsTable[RightsForm::yeni_stok_hareketi] = {true, true, true, true};
    TStokValueAllOf c = card("A", "Elma");
    c.OTOSN = 1;
    insertCard(c);
    TStokHareketAllOf m;
    m.STOK_KODU = "A";
    m.TARIHI = QDate(2026, 1, 2);
    m.GIREN = toFixed(1);

    // The movement was checked before its questions; the card is being
    // deleted by another user meanwhile.
    auto writer = movement::MovementWriter::forProgram();
    ASSERT_TRUE(writer.check(m).ok);
    movement::Written w;
    whileAnotherUserHolds(
        settings(), [](DbConnection &o) { return run(o, "DELETE FROM anastokgirisi_001 WHERE OTOSN = 1"); },
        [&] { w = writer.insert(m, {}); });
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.notice.reason, movement::Reason::NoCard);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001").toInt(), 0);

    // Another user is writing a movement of the card while it is deleted here.
    insertCard(c);
    CardDeleteResult d;
    whileAnotherUserHolds(
        settings(),
        [&](DbConnection &o) {
            return run(o, "SELECT OTOSN FROM anastokgirisi_001 WHERE STOK_KODU = 'A'" + o.dialect().lockRows()) &&
                   run(o, "INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, GIREN, CIKAN) VALUES (7, 'A', 1, 0)");
        },
        [&] { d = DeleteCard(c, dir()); });
    EXPECT_EQ(d.outcome, CardDeleteResult::HasMovements);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 1);
    EXPECT_EQ(errors.count(), 0);
}

// The summary pages against sums worked out by hand.
TEST_P(CardStore, SummaryFigures)
{
    TStokValueAllOf c = card("A", "Elma");
    c.OTOSN = 1;
    c.YILB_MIK = 100000;
    c.YILB_TUT = 500000;
    insertCard(c);
    insertMovement(1, "A", QDate(2026, 1, 2), 5, 0, 6, 30);
    insertMovement(2, "A", QDate(2026, 2, 3), 0, 3, 8, 24);
    const CardSummaryTexts t = FormatCardSummary(ReadCardFigures("A", c.YILB_MIK, c.YILB_TUT), "#,###0.##");
    const QString expected[4][4] = {{"", "5", "3", "12"},
                                    {"", "30", "24", "56"},
                                    {"5", "6", "8", "4,67"},
                                    {"", "1", "1", ""}};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(t.cell[r][col], expected[r][col]) << r << "," << col;
    EXPECT_EQ(t.inDate, "02.01.2026");
    EXPECT_EQ(t.outDate, "03.02.2026");
    EXPECT_EQ(t.inPrice, "6");
    EXPECT_EQ(t.outAmount, "24");
    EXPECT_EQ(t.maxIn, "30");
    EXPECT_EQ(t.minOut, "24");

    // A card that never moved: zeros, no dates, no averages.
    const CardSummaryTexts none = FormatCardSummary(ReadCardFigures("YOK", 0, 0), "#,###0.##");
    const QString zeros[4][4] = {{"", "0", "0", "0"}, {"", "0", "0", "0"}, {"0", "0", "0", "0"}, {"", "0", "0", ""}};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(none.cell[r][col], zeros[r][col]) << r << "," << col;
    EXPECT_EQ(none.inDate, "");
    EXPECT_EQ(none.outDate, "");
}

INSTANTIATE_TEST_SUITE_P(Db, CardStore, DB_BACKENDS);

} // namespace
