// The movement writer: plain movements and transfers with their mirrored
// rows, changes and deletes, on both databases.
#include "support/db_fixture.h"

#include "db/db_admin.h"
#include "db/program_globals.h"
#include "db/stock_lookups.h"
#include "stock/movements/movement_writer.h"

#include <QSet>

#include <latch>
#include <mutex>
#include <thread>

using namespace movement;

namespace {

// ---- rules without a database ----

TEST(MovementRules, CounterpartyCodeIsTheTextAfterTheLastHash)
{
    // Each case pairs a counterparty text with the code expected from it. The code is what follows
    // the last hash, trimmed, so "A#B# 003 " gives "003". A text with no hash, or with nothing
    // after its last hash, gives an empty code.
    const struct {
        const char *text, *code;
    } cases[] = {{"ABC LTD#002", "002"}, {"ABC#", ""},          {"ABC", ""},        {"A#B# 003 ", "003"},
                 {"#002", "002"},        {"", ""},              {"Çınar#abc", "abc"}};
    // The raw text is streamed after a failed expectation, so the failing case shows in the
    // output.
    for (const auto &c : cases)
        EXPECT_EQ(counterpartyCode(QString::fromUtf8(c.text)), QString::fromUtf8(c.code)) << c.text;
}

TEST(MovementRules, ACompanyCounterpartyIsCutInTheNameNeverInTheCode)
{
    // Thirty two-byte letters show that the limit counts characters, not UTF-8 bytes.
    const QString name30 = QString(30, u'Ş');
    const QString text = companyCounterparty(name30, "ABCDEFGHIJ");
    // A 30-character name plus "#" plus a 10-character code would be 41 characters. The result is
    // held to 40 by cutting the name to 29 letters, so the code survives whole and still reads
    // back through counterpartyCode.
    EXPECT_EQ(text.size(), 40);
    EXPECT_TRUE(text.endsWith("#ABCDEFGHIJ"));
    EXPECT_EQ(counterpartyCode(text), "ABCDEFGHIJ");
    EXPECT_EQ(companyCounterparty("Bir", "001"), "Bir#001");

    // 45 letters plus "#002" is 49 characters. Fitting it to 40 keeps the "#002" and cuts the name
    // to 36 letters. Without a hash, the text is simply cut to its first 40 characters, and a
    // short text is returned as it is.
    EXPECT_EQ(fitCounterparty(QString(45, u'A') + "#002"), QString(36, u'A') + "#002");
    EXPECT_EQ(fitCounterparty(QString(45, u'A')), QString(40, u'A'));
    EXPECT_EQ(fitCounterparty("Kısa#002"), "Kısa#002");
}

TEST(MovementRules, TotalsInFixedPoint)
{
    // Inputs are plain numbers, while expected amounts are in Fixed units, where 1 is 10000. In
    // the first case, 3 × 10 = 30. The 10% discount is 3 (30000), leaving a net of 27 (270000).
    // VAT at 18% of the net is 4.86 (48600), and the gross is 31.86 (318600).
    const struct {
        double quantity, price, discount, vat;
        Fixed discountAmount, net, vatAmount, gross;
    } cases[] = {
        {3, 10, 10, 18, 30000, 270000, 48600, 318600},
        {2.5, 3.33, 10, 18, 8325, 74925, 13486, 88411}, // 1.34865 rounds half to even
        {1, 0, 10, 18, 0, 0, 0, 0},
        {1.5, 2, 0, 0, 0, 30000, 0, 30000},
    };
    for (const auto &c : cases) {
        // The discount is taken from quantity × price, VAT is charged on the discounted net, and
        // gross is net plus VAT. In the second case, 2.5 × 3.33 = 8.325; less 0.8325 gives 7.4925,
        // and its VAT of 1.34865 is stored as 1.3486.
        const Totals t = computeTotals(toFixed(c.quantity), toFixed(c.price), toFixed(c.discount), toFixed(c.vat));
        EXPECT_EQ(t.discount, c.discountAmount) << c.quantity << " x " << c.price;
        EXPECT_EQ(t.net, c.net) << c.quantity << " x " << c.price;
        EXPECT_EQ(t.vat, c.vatAmount) << c.quantity << " x " << c.price;
        EXPECT_EQ(t.gross, c.gross) << c.quantity << " x " << c.price;
    }
}

TEST(MovementRules, CriticalLevelAsksBelowAndAfterStrictly)
{
    // The expected count is the number of questions the exit raises. One question asks whether the
    // balance is already strictly below the level. The other asks whether balance minus exit will
    // be strictly below it. So 12 − 5 = 7 raises one, 8 raises both, and 15 − 5 = 10 raises none.
    // A zero exit or a zero level raises nothing.
    const struct {
        double balance, critical, exit;
        int questions;
    } cases[] = {
        {12, 10, 5, 1},  // falls below
        {8, 10, 5, 2},   // already below
        {10, 10, 5, 1},  // at the level: only the second test warns
        {20, 10, 5, 0},  // stays above
        {15, 10, 5, 0},  // lands on the level
        {8, 10, 0, 0},   // an entry never asks
        {8, 0, 5, 0},    // no critical level
    };
    for (const auto &c : cases)
        EXPECT_EQ(criticalLevelQuestions("A", toFixed(c.balance), toFixed(c.critical), toFixed(c.exit)).size(),
                  c.questions)
            << c.balance << " " << c.critical << " " << c.exit;

    // Here 8 − 5.5 = 2.5, shown with a decimal comma. The first text is the "already below"
    // question and the second the "will fall below" one, and the line breaks inside them are
    // matched exactly.
    const QStringList q = criticalLevelQuestions("KALEM", toFixed(8), toFixed(10), toFixed(5.5));
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(q[0], "MEVCUT STOK MİKTARI : 8\r\nÇIKIŞ SONRASI MİKTAR: 2,5\r\r\nKALEM STOK NUMARALI KAYDIN \r\n"
                    "STOK MİKTARI KRİTİK SEVİYENİN ALTINA DÜŞMÜŞ.\r\n\r\nDEVAM EDİLSİN Mİ?");
    EXPECT_EQ(q[1], "MEVCUT STOK MİKTARI : 8\r\nÇIKIŞ SONRASI MİKTAR: 2,5\r\r\nAKTİF STOK HAREKETİ SONRASI\r\r\n"
                    "KALEM STOK NUMARALI KAYDIN \r\nSTOK MİKTARI KRİTİK SEVİYENİN ALTINA DÜŞECEK.\r\n\r\nDEVAM "
                    "EDİLSİN Mİ?");
}

TEST(MovementRules, MissingFieldsAreCollectedInOrder)
{
    // A name of only blanks counts as empty.
    TStokHareketAllOf m;
    m.CINSI = "  ";
    // With no flags set, only the stock code is required.
    EXPECT_EQ(missingFields(m, {}), "-Stok Kodu belirtilmemiş.\r\n");
    // The four flags in turn require name, counterparty code, description and document number. The
    // messages come in that order, each ending in CR LF.
    EXPECT_EQ(missingFields(m, {true, true, true, true}),
              "-Stok Kodu belirtilmemiş.\r\n-Stok Cinsi bir değer içermeli.\r\n-Sat./Müş.Kodu bir değer "
              "içermeli.\r\n-Açıklama bir değer içermeli.\r\n-Evrak No bir değer içermeli.\r\n");
    m.STOK_KODU = "A";
    m.EVRAKNO = "1";
    // Only the document number is required now, and it is filled, so nothing is reported.
    EXPECT_EQ(missingFields(m, {false, false, false, true}), "");
}

TEST(MovementRules, RowKinds)
{
    // A set master flag makes a master whatever the partner id. Without it, a positive partner id
    // makes a child, and zero or a negative id makes a plain row.
    EXPECT_EQ(rowKind(true, 0), RowKind::Master);
    EXPECT_EQ(rowKind(true, 5), RowKind::Master);
    EXPECT_EQ(rowKind(false, 5), RowKind::Child);
    EXPECT_EQ(rowKind(false, 0), RowKind::Plain);
    EXPECT_EQ(rowKind(false, -3), RowKind::Plain);
}

// ---- on both databases ----

class MovementWriterTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // KALEM exists in 001 and 002, so transfers of it into 002 find their card. SİLGİ exists
        // only in 001.
        insertCard(1, "KALEM", "Kurşun kalem", 2, 10, 12);
        insertCard(1, "KALEM", "Kurşun kalem", 2, 0, 0, "002");
        insertCard(2, "SİLGİ", "Silgi", 1, 0, 0);
    }

    // A new writer is built on each call, so it reflects the program globals as they are at that
    // moment, including a company switched earlier in the test.
    MovementWriter writer() { return MovementWriter::forProgram(); }

    static TStokHareketAllOf movement(const QString &code, double in, double out, const QString &counterparty = {})
    {
        TStokHareketAllOf m;
        m.STOK_KODU = code;
        m.CINSI = "Kurşun kalem";
        m.TARIHI = QDate(2026, 5, 4);
        m.ISLEMYAPILAN = counterparty;
        m.ACIKLAMA1 = "açıklama";
        m.EVRAKNO = "E-1";
        m.GIREN = toFixed(in);
        m.CIKAN = toFixed(out);
        m.FIYAT = toFixed(2.5);
        // The price is 2.5 and the total is 2.5 × (in + out). The tests set only one of the two
        // quantities, apart from the case that expects a refusal for both.
        m.TUTAR = toFixed(2.5 * (in + out));
        m.ISLEMCINSI = "NORMAL";
        m.KAYNAK = "STOK";
        m.BIRIMI = "ADET";
        return m;
    }

    // Checks and stores a new movement as every window does.
    Written save(const TStokHareketAllOf &m)
    {
        // The check's target, the resolved company code or empty for a plain movement, is what
        // insert needs. A refused check is recorded as a test failure and yields an empty Written.
        MovementWriter w = writer();
        const Checked c = w.check(m);
        EXPECT_TRUE(c.ok) << c.notice.text.toStdString();
        if (!c.ok)
            return {};
        return w.insert(m, c.target);
    }

    TStokHareketAllOf rowOf(std::int32_t id, const QString &company = "001")
    {
        const QString saved = ProgramGlobals::ActiveCompanyCode;
        // The read goes to the active company's table, so the company is switched for the read and
        // restored afterwards, leaving later calls on the test's own company.
        ProgramGlobals::ActiveCompanyCode = company;
        TStokHareketAllOf r;
        EXPECT_TRUE(GetStokHareketAllOf(id, r)) << id << " in " << company.toStdString();
        ProgramGlobals::ActiveCompanyCode = saved;
        return r;
    }

    int rows(const QString &company) { return scalar("SELECT COUNT(*) FROM stokhareketi_" + company).toInt(); }
    int counter(const QString &company)
    {
        // This is the stock movement counter of the company's reference table, which hands out the
        // row ids. It reads 0 when no row for it exists.
        return scalar("SELECT COALESCE(MAX(LRID), 0) FROM RefTbl_" + company + " WHERE FNM = 'stokhareketi'").toInt();
    }
};

TEST_P(MovementWriterTest, PlainMovementGetsTheNextIdAndNoLinks)
{
    // The code is given lower-case and padded, so the stored "KALEM" shows it is trimmed and
    // upper-cased.
    TStokHareketAllOf m = movement(" kalem ", 3, 0, "Ahmet");
    m.ISLEMCINSI = "ÇOK UZUN İŞLEM CİNSİ";
    const Written w = save(m);
    ASSERT_TRUE(w.ok);
    // The table is empty, so the first id is 1 and the second save gets 2.
    EXPECT_EQ(w.row.GIZLI_NO, 1);
    const TStokHareketAllOf r = rowOf(1);
    EXPECT_EQ(r, w.row);
    EXPECT_EQ(r.STOK_KODU, "KALEM");
    EXPECT_EQ(r.ISLEMCINSI, "ÇOK UZUN İ"); // cut to its 10 characters
    EXPECT_EQ(r.GIREN, 30000);
    EXPECT_FALSE(r.MREC);
    EXPECT_EQ(r.USATIS_SATIR_ID, 0);
    // A plain row leaves both the target company code and the KOD1 column empty.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE KBLG_KOD = '' AND KOD1 = ''").toInt(), 1);
    EXPECT_EQ(rows("002"), 0);
    EXPECT_EQ(save(movement("SİLGİ", 0, 1)).row.GIZLI_NO, 2);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(MovementWriterTest, TransferWritesAMirroredChildLinkedBothWays)
{
    // Moving 002's counter to 40 makes the child's id 41. That differs from the master's 1, which
    // shows the child's id comes from the target's counter.
    exec("UPDATE RefTbl_002 SET LRID = 40 WHERE FNM = 'stokhareketi'");
    const Written w = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    ASSERT_TRUE(w.ok);
    const TStokHareketAllOf master = rowOf(w.row.GIZLI_NO);
    EXPECT_TRUE(master.MREC);
    EXPECT_EQ(master.KBLG_KOD, "002");
    // The master stores the child's id in its partner column, and the child stores the master's id
    // back.
    EXPECT_EQ(master.USATIS_SATIR_ID, 41);
    EXPECT_EQ(master.ISLEMYAPILAN, "ABC LTD#002");
    EXPECT_EQ(master.CIKAN, 50000);

    const TStokHareketAllOf child = rowOf(41, "002");
    EXPECT_FALSE(child.MREC);
    EXPECT_EQ(child.KBLG_KOD, "");
    EXPECT_EQ(child.USATIS_SATIR_ID, master.GIZLI_NO);
    // The child's counterparty is the own company's name and code, "Bir#001", not the text typed
    // on the master.
    EXPECT_EQ(child.ISLEMYAPILAN, "Bir#001");
    // The master's exit of 5 (50000) becomes the child's entry of 5, with price and date copied.
    EXPECT_EQ(child.GIREN, 50000);
    EXPECT_EQ(child.CIKAN, 0);
    EXPECT_EQ(child.FIYAT, master.FIYAT);
    EXPECT_EQ(child.TARIHI, master.TARIHI);
    // Each counter moved by one row: 001 from 0 to 1, and 002 from 40 to 41.
    EXPECT_EQ(counter("001"), 1);
    EXPECT_EQ(counter("002"), 41);
    EXPECT_EQ(errors.count(), 0);
}

// Every text of a movement is stored with a blank where an apostrophe was
// pasted, as the literal rule writes it: the master, its mirrored row (whose
// counterparty is the own company's name) and a later change alike.
TEST_P(MovementWriterTest, ApostrophesAreStoredAsBlanksInEveryRow)
{
    // The own company name reaches the stored data only through the child's counterparty.
    ProgramGlobals::ActiveCompanyName = "Bir'in";
    TStokHareketAllOf m = movement("KALEM", 0, 5, "O'Neil#002");
    m.CINSI = "Ali'nin kalemi";
    m.ACIKLAMA1 = "a'b";
    m.EVRAKNO = "E'1";
    m.ISLEMCINSI = "İ'ADE";
    m.OZELNO = "'7";
    m.BIRIMI = "AD'ET";
    const Written w = save(m);
    ASSERT_TRUE(w.ok);
    const TStokHareketAllOf master = rowOf(w.row.GIZLI_NO);
    const TStokHareketAllOf child = rowOf(master.USATIS_SATIR_ID, "002");
    EXPECT_EQ(w.row, master); // what the window shows is what was stored
    for (const TStokHareketAllOf *r : {&master, &child}) {
        EXPECT_EQ(r->CINSI, "Ali nin kalemi");
        EXPECT_EQ(r->ACIKLAMA1, "a b");
        EXPECT_EQ(r->EVRAKNO, "E 1");
        EXPECT_EQ(r->ISLEMCINSI, "İ ADE");
        EXPECT_EQ(r->OZELNO, " 7");
        EXPECT_EQ(r->BIRIMI, "AD ET");
    }
    EXPECT_EQ(master.ISLEMYAPILAN, "O Neil#002");
    // The child's counterparty comes from the company name "Bir'in", so its apostrophe becomes a
    // blank as well.
    EXPECT_EQ(child.ISLEMYAPILAN, "Bir in#001");

    // Changing the master rewrites both rows, and its texts pass through the same blanking.
    TStokHareketAllOf changed = master;
    changed.ACIKLAMA1 = "c'd";
    changed.ISLEMYAPILAN = "O'Neil'#002";
    const Written u = writer().update(changed);
    ASSERT_TRUE(u.ok) << u.notice.text.toStdString();
    EXPECT_EQ(rowOf(master.GIZLI_NO).ACIKLAMA1, "c d");
    // Both apostrophes of "O'Neil'#002" become blanks. The code after the hash is still 002, the
    // same target.
    EXPECT_EQ(rowOf(master.GIZLI_NO).ISLEMYAPILAN, "O Neil #002");
    EXPECT_EQ(rowOf(child.GIZLI_NO, "002").ACIKLAMA1, "c d");
    EXPECT_EQ(rowOf(child.GIZLI_NO, "002").ISLEMYAPILAN, "Bir in#001");
    // In the SQL literal, the doubled quote matches one real apostrophe, so this counts any
    // counterparty that still holds one in either company.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE ISLEMYAPILAN LIKE '%''%'").toInt() +
                  scalar("SELECT COUNT(*) FROM stokhareketi_002 WHERE ISLEMYAPILAN LIKE '%''%'").toInt(),
              0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(MovementWriterTest, TargetCodeIsReadBackFromTheCompanyTable)
{
    ASSERT_TRUE(dbadmin::AddCompany(db(), "Xy9", "Üçüncü").ok);
    insertCard(1, "KALEM", "Kurşun kalem", 2, 0, 0, "Xy9");
    // The typed code " xY9 " is trimmed and matched regardless of case against the company table.
    const Written w = save(movement("KALEM", 2, 0, "Üçüncü# xY9 "));
    ASSERT_TRUE(w.ok);
    // The stored code is the company table's spelling, "Xy9", not the typed one.
    EXPECT_EQ(w.row.KBLG_KOD, "Xy9");
    // The entry of 2 in 001 arrives as an exit of 2 in Xy9. The column holds the plain quantity,
    // not Fixed units.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_Xy9 WHERE CIKAN = 2").toInt(), 1);
}

TEST_P(MovementWriterTest, ChecksRefuseWithTheirReasons)
{
    // The card is deliberately not added in 003, so a transfer there fails on the missing card.
    ASSERT_TRUE(dbadmin::AddCompany(db(), "003", "Üç").ok); // no KALEM card there
    // Each case builds one movement and names the single reason its check must give. A "YOK" card
    // is absent, a code of 11 characters is too long, and "004" and "0'2" match no company.
    const struct {
        const char *code;
        double in, out;
        const char *counterparty;
        Reason reason;
    } cases[] = {
        {"YOK", 1, 0, "", Reason::NoCard},
        {"KALEM", 1, 1, "", Reason::BothQuantities},
        {"KALEM", 1, 0, "Biz#001", Reason::SameCompany},
        {"KALEM", 1, 0, "Biz# 001", Reason::SameCompany},
        {"KALEM", 1, 0, "X#12345678901", Reason::CodeTooLong},
        {"KALEM", 1, 0, "X#004", Reason::UnknownCompany},
        {"KALEM", 1, 0, "X#0'2", Reason::UnknownCompany},
        {"KALEM", 1, 0, "X#003", Reason::CardMissingInTarget},
    };
    for (const auto &c : cases) {
        const Checked k = writer().check(movement(QString::fromUtf8(c.code), c.in, c.out, QString::fromUtf8(c.counterparty)));
        EXPECT_FALSE(k.ok) << c.counterparty;
        EXPECT_EQ(k.notice.reason, c.reason) << c.code << " " << c.counterparty;
        EXPECT_FALSE(k.notice.text.isEmpty());
    }
    // A hash with nothing after it is a plain movement.
    const Checked plain = writer().check(movement("KALEM", 1, 0, "ABC#"));
    // An empty code after the hash makes a plain movement, with no target.
    EXPECT_TRUE(plain.ok);
    EXPECT_TRUE(plain.target.isEmpty());
    // A check writes nothing, whatever its outcome.
    EXPECT_EQ(rows("001"), 0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(MovementWriterTest, NoTransferIntoACompanyTheUserMayNotEnter)
{
    // AddUser sets the program's current user to the new user, so the following checks run with
    // its company rights.
    ASSERT_TRUE(dbadmin::AddUser(db(), "Ali", "parola", &ProgramGlobals::CurrentUserID).ok);
    ASSERT_TRUE(dbadmin::LimitToCompany(db(), "Ali", "001").ok);
    const Checked k = writer().check(movement("KALEM", 0, 1, "İki#002"));
    EXPECT_FALSE(k.ok);
    EXPECT_EQ(k.notice.reason, Reason::NoCompanyAccess);
    ASSERT_TRUE(dbadmin::AllowCompany(db(), "Ali", "002").ok);
    // Once 002 is allowed, the same check passes, which shows the refusal came from the company
    // right alone.
    EXPECT_TRUE(writer().check(movement("KALEM", 0, 1, "İki#002")).ok);
}

TEST_P(MovementWriterTest, FailedCountStopsTheCheckAndIsReported)
{
    // Without 002's card table, the count of the card in the target fails. The check stops as
    // CheckFailed with one reported error, instead of claiming the card is missing.
    exec("DROP TABLE anastokgirisi_002");
    const Checked k = writer().check(movement("KALEM", 0, 1, "İki#002"));
    EXPECT_FALSE(k.ok);
    EXPECT_EQ(k.notice.reason, Reason::CheckFailed);
    EXPECT_EQ(errors.count(), 1);
}

TEST_P(MovementWriterTest, FailedChildInsertLeavesNothing)
{
    // The id the target's counter gives next is taken already.
    insertMovement(1, "KALEM", QDate(2026, 1, 1), 1, 0, 0, 0, "002");
    // Insert is called directly with the target, without a check first.
    const Written w = writer().insert(movement("KALEM", 0, 2, "İki#002"), "002");
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.notice.reason, Reason::ChildInsertFailed);
    EXPECT_EQ(w.notice.text, "\r\nHedef şirket için kayıt işlemi gerçekleştirilemedi!");
    // The master row and both counters are left as before the call, so the taken id in 002 is the
    // only row.
    EXPECT_EQ(rows("001"), 0);
    EXPECT_EQ(rows("002"), 1);
    EXPECT_EQ(counter("001"), 0);
    EXPECT_EQ(counter("002"), 0);
    EXPECT_EQ(errors.count(), 1);
    // The log names both ids, the master's 1 and the child's 1 that collided.
    EXPECT_TRUE(logLines().last().endsWith("001 numaralı şirketten 002 numaralı şirkete hareket yapılamadı. "
                                           "Master RID:1 Child RID:1"));
}

TEST_P(MovementWriterTest, IdZeroStopsTheSave)
{
    // The counter is set to the largest 32-bit value, which leaves no next id. The id request
    // reports an error under the GetRecID tag, and the insert fails with no row written and the
    // counter unchanged.
    exec("UPDATE RefTbl_001 SET LRID = 2147483647 WHERE FNM = 'stokhareketi'");
    const Written w = writer().insert(movement("KALEM", 1, 0), {});
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.notice.reason, Reason::InsertFailed);
    EXPECT_EQ(rows("001"), 0);
    EXPECT_EQ(counter("001"), 2147483647);
    ASSERT_GE(errors.count(), 1);
    EXPECT_EQ(errors.shown().front().tag, "GetRecID");
}

TEST_P(MovementWriterTest, ChangingAMasterChangesItsChild)
{
    const Written w = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    ASSERT_TRUE(w.ok);
    TStokHareketAllOf changed = w.row;
    changed.ISLEMYAPILAN = "Başka Ad#002";
    changed.CIKAN = toFixed(7);
    changed.ACIKLAMA1 = "değişti";
    MovementWriter mw = writer();
    // Passing the stored row as the second argument checks the edit as a change of that row, not
    // as a new movement.
    ASSERT_TRUE(mw.check(changed, &w.row).ok);
    const Written u = mw.update(changed);
    ASSERT_TRUE(u.ok) << u.notice.text.toStdString();
    // The master's new exit of 7 (70000) becomes the child's entry, and the description is copied.
    // The child's counterparty is still the own company.
    EXPECT_EQ(rowOf(w.row.GIZLI_NO).CIKAN, 70000);
    const TStokHareketAllOf child = rowOf(w.row.USATIS_SATIR_ID, "002");
    EXPECT_EQ(child.GIREN, 70000);
    EXPECT_EQ(child.ACIKLAMA1, "değişti");
    EXPECT_EQ(child.ISLEMYAPILAN, "Bir#001");
    // The master is logged first, then its child.
    EXPECT_EQ(logLines(), QStringList({"001 numaralı şirketten 1 numaralı stok hareketi değiştirildi.(master)",
                                       "002 numaralı şirketten 1 numaralı stok hareketi değiştirildi.(child)"}));
}

TEST_P(MovementWriterTest, AMastersTargetCannotChange)
{
    ASSERT_TRUE(dbadmin::AddCompany(db(), "003", "Üç").ok);
    insertCard(1, "KALEM", "Kurşun kalem", 2, 0, 0, "003");
    const Written w = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    ASSERT_TRUE(w.ok);
    // A master's target is fixed. Naming another company, dropping the code, or leaving nothing
    // after the hash are all refused.
    for (const char *text : {"Üç#003", "ABC LTD", "ABC LTD#"}) {
        TStokHareketAllOf changed = w.row;
        changed.ISLEMYAPILAN = QString::fromUtf8(text);
        const Checked k = writer().check(changed, &w.row);
        EXPECT_FALSE(k.ok) << text;
        EXPECT_EQ(k.notice.reason, Reason::TargetChanged) << text;
    }
    TStokHareketAllOf sameTarget = w.row;
    // A different name and a lower-case form of the same code keep the target, so the check
    // passes.
    sameTarget.ISLEMYAPILAN = "abc#002";
    EXPECT_TRUE(writer().check(sameTarget, &w.row).ok);
}

TEST_P(MovementWriterTest, AReceivedRowCanBeNeitherChangedNorDeleted)
{
    const Written w = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    ASSERT_TRUE(w.ok);
    // The active company becomes 002, the receiving side, so the child is what is being edited.
    ProgramGlobals::ActiveCompanyCode = "002";
    ProgramGlobals::ActiveCompanyName = "İki";
    const TStokHareketAllOf child = rowOf(w.row.USATIS_SATIR_ID, "002");
    TStokHareketAllOf changed = child;
    changed.GIREN = toFixed(1);
    EXPECT_EQ(writer().check(changed, &child).notice.reason, Reason::ChildCannotChange);
    // Update refuses on its own as well, even when no check comes first.
    const Written u = writer().update(changed);
    EXPECT_FALSE(u.ok);
    EXPECT_EQ(u.notice.reason, Reason::ChildCannotChange);
    EXPECT_EQ(writer().deleteRefusal(child).reason, Reason::ChildCannotDelete);
    // Remove only returns false here; the row count and stored entry below show the child is
    // untouched.
    EXPECT_FALSE(writer().remove(child.GIZLI_NO));
    EXPECT_EQ(rows("002"), 1);
    EXPECT_EQ(rowOf(child.GIZLI_NO, "002").GIREN, 50000);
}

TEST_P(MovementWriterTest, APlainRowGivenACompanyLaterStaysSingle)
{
    const Written w = save(movement("KALEM", 0, 5, "Ahmet"));
    ASSERT_TRUE(w.ok);
    TStokHareketAllOf changed = w.row;
    changed.ISLEMYAPILAN = "ABC#002";
    MovementWriter mw = writer();
    const Checked k = mw.check(changed, &w.row);
    ASSERT_TRUE(k.ok);
    // The check resolves a target from the new text, yet the update below leaves the row plain.
    EXPECT_EQ(k.target, "002");
    ASSERT_TRUE(mw.update(changed).ok);
    EXPECT_EQ(rowOf(1).ISLEMYAPILAN, "ABC#002");
    // No master flag is set and no child is written into 002; only the master change is logged.
    EXPECT_FALSE(rowOf(1).MREC);
    EXPECT_EQ(rows("002"), 0);
    EXPECT_EQ(logLines(), QStringList({"001 numaralı şirketten 1 numaralı stok hareketi değiştirildi.(master)"}));
}

TEST_P(MovementWriterTest, AFailedChildUpdateLeavesTheMasterAsItWas)
{
    const Written w = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    ASSERT_TRUE(w.ok);
    // Without 002's table, the child cannot be updated. The master keeps its exit of 5, one error
    // is reported, and no change is logged.
    exec("DROP TABLE stokhareketi_002");
    TStokHareketAllOf changed = w.row;
    changed.CIKAN = toFixed(9);
    const Written u = writer().update(changed);
    EXPECT_FALSE(u.ok);
    EXPECT_EQ(u.notice.reason, Reason::ChildUpdateFailed);
    EXPECT_EQ(rowOf(1).CIKAN, 50000);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(logLines().filter("değiştirildi").isEmpty());
}

// The change of a transfer whose mirrored row is gone changes nothing and
// says so; nothing is logged as changed.
TEST_P(MovementWriterTest, AChangeWhoseMirroredRowIsGoneFails)
{
    const Written w = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    ASSERT_TRUE(w.ok);
    exec("DELETE FROM stokhareketi_002");
    TStokHareketAllOf changed = w.row;
    changed.CIKAN = toFixed(9);
    const Written u = writer().update(changed);
    EXPECT_FALSE(u.ok);
    // Unlike a dropped table, a missing child is refused without reporting an error.
    EXPECT_EQ(u.notice.reason, Reason::ChildUpdateFailed);
    EXPECT_EQ(u.notice.text, "\r\nHedef şirket için kayıt güncelleme işlemi gerçekleştirilemedi!");
    EXPECT_EQ(rowOf(1).CIKAN, 50000);
    EXPECT_TRUE(logLines().filter("değiştirildi").isEmpty());
    EXPECT_EQ(errors.count(), 0);
}

// The checks ran before the window's questions; a card deleted since then,
// here or in the target company, stops the save with nothing written.
TEST_P(MovementWriterTest, ACardGoneAfterTheChecksStopsTheSave)
{
    // Each case deletes one card after a passed check. Losing the own card gives NoCard, and
    // losing the target's card gives CardMissingInTarget.
    const struct {
        const char *what;
        QString counterparty, deleted;
        Reason reason;
    } cases[] = {
        {"own card", "Ahmet", "DELETE FROM anastokgirisi_001 WHERE STOK_KODU = 'KALEM'", Reason::NoCard},
        {"target's card", "ABC LTD#002", "DELETE FROM anastokgirisi_002 WHERE STOK_KODU = 'KALEM'",
         Reason::CardMissingInTarget},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MovementWriter w = writer();
        const TStokHareketAllOf m = movement("kalem", 0, 1, c.counterparty);
        // Because the code is lower-case here, the insert's own card lookup is also shown to work
        // with the normalized code.
        const Checked k = w.check(m);
        ASSERT_TRUE(k.ok);
        // The card is deleted between the check and the insert, as happens while the window asks
        // its questions.
        exec(c.deleted);
        const Written r = w.insert(m, k.target);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.notice.reason, c.reason);
        EXPECT_FALSE(r.notice.text.isEmpty());
        EXPECT_EQ(rows("001") + rows("002"), 0);
        // The card is restored in the company it was taken from, so the next case starts from the
        // full fixture.
        insertCard(1, "KALEM", "Kurşun kalem", 2, 10, 12, c.deleted.contains("_001") ? "001" : "002");
    }
    EXPECT_EQ(errors.count(), 0);
    // A pasted code with an apostrophe is the code the card keeps, with a blank.
    EXPECT_EQ(normalStockCode(" a'b "), "A B");
}

TEST_P(MovementWriterTest, UpdatingAMovementThatIsGoneFails)
{
    TStokHareketAllOf ghost = movement("KALEM", 1, 0);
    // Id 99 was never stored, so the update finds no row to change.
    ghost.GIZLI_NO = 99;
    const Written u = writer().update(ghost);
    EXPECT_FALSE(u.ok);
    EXPECT_EQ(u.notice.reason, Reason::UpdateFailed);
    EXPECT_EQ(rows("001"), 0);
}

TEST_P(MovementWriterTest, DeletingAMasterDeletesItsChildFirst)
{
    const Written t = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    const Written p = save(movement("KALEM", 1, 0, "Ahmet"));
    ASSERT_TRUE(t.ok && p.ok);
    // The transfer's master and child both go; the plain row saved second stays in 001.
    ASSERT_TRUE(writer().remove(t.row.GIZLI_NO));
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(rows("002"), 0);
    ASSERT_TRUE(writer().remove(p.row.GIZLI_NO));
    EXPECT_EQ(rows("001"), 0);
    // The child of the transfer is deleted and logged before its master.
    EXPECT_EQ(logLines(), QStringList({"002 numaralı şirketten 1 numaralı stok hareketi silindi.(child)",
                                       "001 numaralı şirketten 1 numaralı stok hareketi silindi.(master)",
                                       "001 numaralı şirketten 2 numaralı stok hareketi silindi.(master)"}));
}

TEST_P(MovementWriterTest, DeleteWithAMissingChildOrNoTargetCompany)
{
    const Written t = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    ASSERT_TRUE(t.ok);
    exec("DELETE FROM stokhareketi_002");
    EXPECT_TRUE(writer().remove(t.row.GIZLI_NO)); // a missing child counts as deleted
    EXPECT_EQ(rows("001"), 0);
    // ... but is not logged as deleted: nothing was.
    EXPECT_EQ(logLines(), QStringList({"001 numaralı şirketten 1 numaralı stok hareketi silindi.(master)"}));

    // A master without a target company never deletes a row of its own
    // company that happens to have the partner id.
    TStokHareketAllOf broken = movement("KALEM", 0, 1);
    // The master flag and partner id 11 are set, but no target company code is set.
    broken.GIZLI_NO = 10;
    broken.MREC = true;
    broken.USATIS_SATIR_ID = 11;
    insertMovement(broken);
    TStokHareketAllOf bystander = movement("KALEM", 1, 0);
    bystander.GIZLI_NO = 11;
    insertMovement(bystander);
    // The delete succeeds and removes only row 10, leaving row 11 in 001.
    EXPECT_TRUE(writer().remove(10));
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(scalar("SELECT GIZLI_NO FROM stokhareketi_001").toInt(), 11);
}

TEST_P(MovementWriterTest, AFailedChildDeleteKeepsTheMaster)
{
    const Written t = save(movement("KALEM", 0, 5, "ABC LTD#002"));
    ASSERT_TRUE(t.ok);
    exec("DROP TABLE stokhareketi_002");
    // The child cannot be deleted, so the master stays and nothing is logged as deleted.
    EXPECT_FALSE(writer().remove(t.row.GIZLI_NO));
    EXPECT_EQ(rows("001"), 1);
    EXPECT_TRUE(logLines().filter("silindi").isEmpty());
}

// Two programs, each in its own company, saving transfers into each other's
// company at the same time: no deadlock, no shared id, every pair complete.
TEST_P(MovementWriterTest, OppositeTransfersAtOnceNeverShareAnId)
{
    // Each program saves this many transfers into the other company.
    const int each = 40;
    // Both threads open their own connection before either writes, so the saves overlap.
    std::latch start(2);
    std::mutex lock;
    QStringList failures;
    const auto program = [&](const QString &own, const QString &name, const QString &other) {
        QString error;
        auto c = DbConnection::open(settings(), "program" + own, &error);
        start.arrive_and_wait();
        QStringList problems;
        if (!c)
            problems << error;
        for (int i = 0; c && i < each; ++i) {
            // A new writer per save, bound to the thread's own connection and company.
            MovementWriter w(*c, Company{own, name, 1});
            const Checked k = w.check(movement("KALEM", 0, 1, "Karşı#" + other));
            // When the check fails, an empty result is used, so the failure is reported with the
            // check's notice text.
            const Written r = k.ok ? w.insert(movement("KALEM", 0, 1, "Karşı#" + other), k.target) : Written{};
            if (!r.ok)
                problems << own + ": " + k.notice.text + r.notice.text;
        }
        // The connection is closed before the thread's problems are merged into the shared list.
        c.reset();
        // Both threads append to the shared list, so the append is done under the mutex.
        std::lock_guard g(lock);
        failures << problems;
    };
    std::thread a(program, "001", "Bir", "002"), b(program, "002", "İki", "001");
    a.join();
    b.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    for (const QString company : {"001", "002"}) {
        // Each company holds its own 40 masters and the 40 children from the other side, which
        // makes 80 rows. Every id is distinct, and the counter ends at 80.
        EXPECT_EQ(rows(company), 2 * each);
        EXPECT_EQ(scalar("SELECT COUNT(DISTINCT GIZLI_NO) FROM stokhareketi_" + company).toInt(), 2 * each);
        EXPECT_EQ(counter(company), 2 * each);
        // Every master's child points back at it.
        const QString other = company == "001" ? "002" : "001";
        // This counts masters whose partner id names a child that names them back. It must equal
        // the 40 transfers sent from this company.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_" + company + " m JOIN stokhareketi_" + other +
                         " c ON c.GIZLI_NO = m.USATIS_SATIR_ID AND c.USATIS_SATIR_ID = m.GIZLI_NO "
                         "WHERE m.MREC = 1 AND c.MREC = 0")
                      .toInt(),
                  each);
    }
}

// Every test of this suite runs once for each database backend.
INSTANTIATE_TEST_SUITE_P(Db, MovementWriterTest, DB_BACKENDS);

} // namespace
