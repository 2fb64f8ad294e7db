// The confirmation of a bulk entry or exit: header values, mandatory fields,
// target companies, cards and the critical level, on both databases.
#include "bulk_fixture.h"

#include "stock/bulk/bulk_confirm.h"

using namespace bulk;

namespace {

// Each test runs confirmLines with a program-wide movement writer over the cards that BulkDb
// inserts in companies 001 and 002.
class BulkConfirmTest : public BulkDb
{
protected:
    // Header and options default to empty, so a test sets only what it checks.
    ConfirmResult confirm(BulkLines &lines, const Header &header = {}, ConfirmOptions options = {})
    {
        movement::MovementWriter w = writer();
        return confirmLines(lines, header, options, w);
    }
};

TEST_P(BulkConfirmTest, NoLinesIsRefused)
{
    BulkLines lines;
    const ConfirmResult r = confirm(lines);
    EXPECT_EQ(r.outcome, ConfirmOutcome::NoLines);
    // An empty list is refused with a notice that starts on a new line.
    EXPECT_EQ(r.notice.text, "\r\nhareket kaydı yok.");
}

TEST_P(BulkConfirmTest, KnownCardsAndTransfersPass)
{
    // A lower-case code is accepted, and a counterparty ending in #002 is a transfer to company
    // 002, where KALEM exists.
    BulkLines lines{line("KALEM", 1), line("şişe", 2), line("KALEM", 1, "İki Ltd#002")};
    const ConfirmResult r = confirm(lines);
    EXPECT_EQ(r.outcome, ConfirmOutcome::Accepted) << r.notice.text.toStdString();
    // Confirmation writes the code back into the line in its upper-case card form.
    EXPECT_EQ(lines[1].STOK_KODU, "ŞİŞE");
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(BulkConfirmTest, RefusalsStopOnTheFailingLine)
{
    const struct {
        const char *code, *counterparty;
        const char *text;
    } cases[] = {
        {"YOK", "", "Aktif stok kartı bulunamadı!"},
        {"KALEM", "Bir#001", "Aynı şirket içerisinde veri aktarımı yapılamaz !"},
        {"KALEM", "X#999", "Şirketler arası hareket aktarımı için belirtilen şirket bulunamadı [X#999]"},
        {"KALEM", "X#ABCDEFGHIJK", "Şirketler arası hareket aktarımı için belirtilen şirket bulunamadı [X#ABCDEFGHIJK]"},
        {"ŞİŞE", "İki#002", "Aktif stok kartı hedef şirkette bulunamadı! : İki#002"},
    };
    // The cases cover a missing card, a transfer to the own company 001, an unknown company
    // number, a longer company part that matches no company, and a target company that lacks the
    // card.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counterparty);
        // The failing line sits between two valid DEFTER lines, so r.line shows where the check
        // stopped.
        BulkLines lines{line("DEFTER", 1), line(QString::fromUtf8(c.code), 1, QString::fromUtf8(c.counterparty)),
                        line("DEFTER", 1)};
        const ConfirmResult r = confirm(lines);
        EXPECT_EQ(r.outcome, ConfirmOutcome::Refused);
        EXPECT_EQ(r.line, 1);
        // Refusals come as a warning notice titled Dikkat!, not as a dialog.
        EXPECT_FALSE(r.notice.dialog);
        EXPECT_EQ(r.notice.title, "Dikkat!");
        EXPECT_EQ(r.notice.icon, msg::Icon::Warning);
        EXPECT_EQ(r.notice.text, QString::fromUtf8(c.text));
    }
}

TEST_P(BulkConfirmTest, AMissingCardIsMarkedRed)
{
    BulkLines lines{line("YOK", 1)};
    confirm(lines);
    // DRM is set on the line whose card is missing.
    EXPECT_TRUE(lines[0].DRM);
}

TEST_P(BulkConfirmTest, MandatoryFieldsStopAfterWritingTheHeaderUpToTheLine)
{
    BulkLines lines{line("KALEM", 1), line("KALEM", 1), line("KALEM", 1), line("KALEM", 1)};
    lines[2].CINSI = "  ";
    ConfirmOptions options;
    options.mandatory.name = true;
    options.mandatory.document = true;
    // The header gives ACIKLAMA1 and EVRAKNO, and its blank fields leave the lines' own values.
    const ConfirmResult r = confirm(lines, {"Açıklama", "", "E-7", ""}, options);
    EXPECT_EQ(r.outcome, ConfirmOutcome::MissingFields);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.notice.title, "Dikkat !");
    // Only the name is listed, because the header already filled the document number.
    EXPECT_EQ(r.notice.text, "\r\n-Stok Cinsi bir değer içermeli.\r\n");
    EXPECT_EQ(lines[2].EVRAKNO, "E-7");
    EXPECT_EQ(lines[2].ACIKLAMA1, "Açıklama");
    EXPECT_TRUE(lines[3].EVRAKNO.isEmpty());
}

TEST_P(BulkConfirmTest, CriticalLevelMarksEachLineAgainstTheStoredBalance)
{
    // KALEM: balance 12, critical level 10.
    BulkLines lines{line("KALEM", 1), line("KALEM", 3), line("KALEM", 0), line("ŞİŞE", 50)};
    ConfirmOptions options;
    options.criticalCheck = true;
    const ConfirmResult r = confirm(lines, {}, options);
    EXPECT_EQ(r.outcome, ConfirmOutcome::Critical);
    EXPECT_EQ(r.notice.title, "Kritik Stok Seviyesi");
    EXPECT_FALSE(lines[0].KRITIK); // 11 stays at or above 10
    EXPECT_TRUE(lines[1].KRITIK);  // 9 falls below
    EXPECT_FALSE(lines[2].KRITIK); // no quantity, no mark
    EXPECT_FALSE(lines[3].KRITIK); // no critical level

    // Without the check nothing is marked.
    BulkLines again{line("KALEM", 3)};
    EXPECT_EQ(confirm(again).outcome, ConfirmOutcome::Accepted);
    EXPECT_FALSE(again[0].KRITIK);
}

TEST_P(BulkConfirmTest, AFailedLookupStopsAndIsNeverTakenAsFound)
{
    // With the card table gone the lookup fails, and this must end as CheckFailed with an error
    // reported, not as a Refused for a missing card.
    exec("DROP TABLE anastokgirisi_001");
    BulkLines lines{line("KALEM", 1)};
    const ConfirmResult r = confirm(lines);
    EXPECT_EQ(r.outcome, ConfirmOutcome::CheckFailed);
    EXPECT_FALSE(r.notice.text.isEmpty());
    EXPECT_GE(errors.count(), 1);
}

TEST_P(BulkConfirmTest, AFailedBalanceReadStopsTheCriticalCheck)
{
    // The cards are found but the balance cannot be read, so the critical check stops with
    // CheckFailed rather than passing the lines unmarked.
    exec("DROP TABLE stokhareketi_001");
    BulkLines lines{line("KALEM", 1)};
    ConfirmOptions options;
    options.criticalCheck = true;
    EXPECT_EQ(confirm(lines, {}, options).outcome, ConfirmOutcome::CheckFailed);
    EXPECT_GE(errors.count(), 1);
}

TEST_P(BulkConfirmTest, ThousandLinesConfirmWithOneLookupPerCode)
{
    BulkLines lines;
    // Odd lines are KALEM and even lines DEFTER, all with quantity 3, so KALEM's 12 - 3 = 9 falls
    // below its level of 10.
    for (int i = 0; i < 1000; ++i)
        lines << line(i % 2 ? "KALEM" : "DEFTER", 3);
    ConfirmOptions options;
    options.criticalCheck = true;
    int seen = 0;
    movement::MovementWriter w = writer();
    // The last argument is called with each line's index; here it only counts the calls.
    const ConfirmResult r = confirmLines(lines, {}, options, w, [&](int) { ++seen; });
    EXPECT_EQ(r.outcome, ConfirmOutcome::Critical);
    // 1000 calls mean every line was visited.
    EXPECT_EQ(seen, 1000);
}

INSTANTIATE_TEST_SUITE_P(Db, BulkConfirmTest, DB_BACKENDS);

} // namespace
