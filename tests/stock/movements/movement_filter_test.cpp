// The conditions of the query wizards: what a line says, what it refuses,
// and which movements it lets through on both databases, hostile values
// included.
#include "movement_fixture.h"

#include "stock/movements/movement_filter.h"
#include "stock/movements/movement_list_model.h"

#include <set>

namespace {

// Looks up the field descriptor by its column name and records a test failure naming the column
// when the lookup finds none.
const MovementField &field(const char *column)
{
    const MovementField *f = FindMovementField(QString::fromLatin1(column));
    EXPECT_NE(f, nullptr) << column;
    return *f;
}

// Turns a caption into a Compare by its position in ComparisonCaptions(), so the cases name
// comparisons with the same text the wizard lists; an unknown caption records a failure.
Compare op(const char *caption)
{
    const int i = ComparisonCaptions().indexOf(QString::fromUtf8(caption));
    EXPECT_GE(i, 0) << caption;
    return ComparisonAt(i);
}

} // namespace

// Each case builds one line from up to two comparisons on a field and checks either the line's
// text under the table prefix stokhareketi_001, or that no line came back and the warning holds
// the expected words.
TEST(ConditionLine, TextOfEachComparisonAndTheRefusals)
{
    // Pins the number of query fields and comparison captions, so the table below fails loudly if
    // either list grows or shrinks.
    EXPECT_EQ(MovementQueryFields().size(), 15u);
    EXPECT_EQ(ComparisonCaptions().size(), 13);
    struct Case {
        const char *column, *op1, *v1, *op2, *v2;
        bool orJoin;
        const char *text;    // the line, or empty when refused
        const char *warning; // the refusal
    };
    // "(Boş)" marks an unused comparison slot: with only the second slot filled, GIREN "(Boş)"
    // then "eşittir" 7 still gives (GIREN=7), while both slots empty is refused with the criteria
    // warning.
    const char *none = "(Boş)";
    // Numbers take a dot for thousands and a comma for decimals ("1.234,5" becomes 1234.5), and
    // dates are day.month.year ("1.2.2014" becomes '2014-02-01'); an impossible day (31.02) or an
    // ISO date is refused, as is any LIKE-style comparison on a number or a date.
    const Case cases[] = {
        {"CINSI", "eşittir", "ABC", none, "", false, "(stokhareketi_001.CINSI='ABC')", ""},
        {"CINSI", "eşi değildir", "ABC", none, "", false, "(stokhareketi_001.CINSI<>'ABC')", ""},
        {"CINSI", "ile başlar", "AB", none, "", false, "(stokhareketi_001.CINSI LIKE 'AB%')", ""},
        {"CINSI", "ile başlamaz", "AB", none, "", false, "( NOT stokhareketi_001.CINSI LIKE 'AB%')", ""},
        {"CINSI", "ile biter", "AB", none, "", false, "(stokhareketi_001.CINSI LIKE '%AB')", ""},
        {"CINSI", "ile bitmez", "AB", none, "", false, "( NOT stokhareketi_001.CINSI LIKE '%AB')", ""},
        {"CINSI", "içerir", "AB", none, "", false, "(stokhareketi_001.CINSI LIKE '%AB%')", ""},
        {"CINSI", "içermez", "AB", none, "", false, "( NOT stokhareketi_001.CINSI LIKE '%AB%')", ""},
        // Compared as stored: an apostrophe stays.
        {"CINSI", "eşittir", "O'NEIL", none, "", false, "(stokhareketi_001.CINSI='O''NEIL')", ""},
        {"GIREN", "büyüktür", "5", none, "", false, "(stokhareketi_001.GIREN>5)", ""},
        {"FIYAT", "küçük yada eşittir", "1.234,5", none, "", false, "(stokhareketi_001.FIYAT<=1234.5)", ""},
        {"GIREN", "büyüktür", "5", "küçüktür", "9", true, "(stokhareketi_001.GIREN>5) OR (stokhareketi_001.GIREN<9)",
         ""},
        {"GIREN", "(Boş)", "", "eşittir", "7", false, "(stokhareketi_001.GIREN=7)", ""},
        {"TARIHI", "büyük yada eşittir", "1.2.2014", "küçüktür", "01.03.2014", false,
         "(stokhareketi_001.TARIHI>='2014-02-01') AND (stokhareketi_001.TARIHI<'2014-03-01')", ""},
        {"GIREN", "ile başlar", "5", none, "", false, "", "yalnızca metin alanlarında"},
        {"TARIHI", "içerir", "2014", none, "", false, "", "yalnızca metin alanlarında"},
        {"GIREN", "büyüktür", "beş", none, "", false, "", "\r\nSayısal alanlar için geçerli bir sayı giriniz."},
        {"GIREN", "büyüktür", "", none, "", false, "", "\r\nSayısal alanlar için geçerli bir sayı giriniz."},
        {"TARIHI", "eşittir", "31.02.2014", none, "", false, "",
         "\r\nTarih formatınız geçersiz.\r\ngün.ay.yıl şeklinde giriniz."},
        {"TARIHI", "eşittir", "2014-02-01", none, "", false, "",
         "\r\nTarih formatınız geçersiz.\r\ngün.ay.yıl şeklinde giriniz."},
        {"TARIHI", "eşittir", " ", none, "", false, "", "\r\nTarih alanı boş bırakılamaz."},
        {"CINSI", none, "ABC", none, "DEF", false, "", " \r\nSorgulama ölçütlerini ayarlayınız..."},
    };
    for (const Case &c : cases) {
        const LineResult r = BuildConditionLine(field(c.column), op(c.op1), QString::fromUtf8(c.v1), op(c.op2),
                                                QString::fromUtf8(c.v2), c.orJoin);
        // Labels each failure with the column, the first comparison and its value, since one test
        // walks every case.
        const std::string what = std::string(c.column) + " " + c.op1 + " " + c.v1;
        // An empty expected text marks a case that must be refused.
        if (*c.text) {
            // ASSERT stops before *r.line is read when no line came back, and prints the refusal
            // that explains why.
            ASSERT_TRUE(r.line) << what << " " << r.warning.toStdString();
            EXPECT_EQ(ConditionLineText(*r.line, "stokhareketi_001"), QString::fromUtf8(c.text)) << what;
        } else {
            EXPECT_FALSE(r.line) << what;
            // Only part of the warning is matched, so the expected fragments may leave out the
            // surrounding text, such as the leading line breaks.
            EXPECT_TRUE(r.warning.contains(QString::fromUtf8(c.warning))) << what << " " << r.warning.toStdString();
        }
    }
}

// Renders a hostile Contains value and a two-comparison OR line through FilterSql, then checks
// that the statement holds only placeholders and that the typed text arrives as bound values.
TEST(ConditionLine, ValuesAreBoundNeverWrittenIntoTheStatement)
{
    // The dialect decides how the column is case-folded for LIKE, so the expected text asks the
    // same dialect instead of spelling out a PostgreSQL function.
    const auto dialect = SqlDialect::create(SqlDialect::Kind::PostgreSQL);
    const LineResult a = BuildConditionLine(field("CINSI"), Compare::Contains, "x'; DROP TABLE kblg; --", Compare::None,
                                            {}, false);
    const LineResult b =
        BuildConditionLine(field("GIREN"), Compare::Greater, "5", Compare::LessOrEqual, "9", true);
    ASSERT_TRUE(a.line && b.line);
    const BoundSql sql = FilterSql({*a.line, *b.line}, "stokhareketi_001", *dialect);
    // The text with an apostrophe is looked for as typed and with the blank
    // the writers store in its place.
    const QString like = dialect->foldCase("stokhareketi_001.CINSI") + " LIKE ? ESCAPE '!'";
    // Each line gets its own outer bracket and the lines are joined by AND, so the OR inside the
    // second line cannot spill over the first.
    EXPECT_EQ(sql.text, "((" + like + " OR " + like +
                            ")) AND ((stokhareketi_001.GIREN > ?) OR (stokhareketi_001.GIREN <= ?))");
    EXPECT_FALSE(sql.text.contains("DROP"));
    ASSERT_EQ(sql.values.size(), 4);
    // A Contains value is upper-cased and wrapped in % on both sides: "x'; DROP TABLE kblg; --"
    // becomes "%X'; DROP TABLE KBLG; --%".
    EXPECT_EQ(sql.values[0].toString(), "%X'; DROP TABLE KBLG; --%");
    EXPECT_EQ(sql.values[1].toString(), "%X ; DROP TABLE KBLG; --%");
    // Numeric comparisons bind doubles, not the typed text.
    EXPECT_EQ(sql.values[2].toDouble(), 5.0);
    EXPECT_EQ(sql.values[3].toDouble(), 9.0);
    // '!' is the escape character declared by ESCAPE '!', so EscapeLike doubles a '!' and puts one
    // in front of % and _; the backslash is left alone: "a!b%c_d\\e" gives "a!!b!%c!_d\\e".
    EXPECT_EQ(EscapeLike("a!b%c_d\\e"), "a!!b!%c!_d\\e");
}

// The simple form yields its conditions in a fixed order: the date range first, then the texts,
// the company kind and the amounts.
TEST(SimpleFilter, ConditionsInTheFormsOrder)
{
    SimpleFilterInput in;
    in.useDates = false;
    // Eight empty text slots and no dates give no conditions at all.
    in.texts = QStringList(8, QString());
    EXPECT_TRUE(SimpleFilterConditions(in).empty()) << "nothing set";

    // The blanks around the text are trimmed, and a typed % turns the line into a LIKE, as the
    // second expected line shows.
    in.texts[1] = "  BİL%  ";
    in.texts[3] = "AHMET'IN";
    in.companyKind = 1;
    // The third member picks the comparison: here 1 gives >= on GIREN and 5 gives <> on TUTAR.
    in.amounts[0] = {true, toFixed(2.5), 1};
    in.amounts[3] = {true, toFixed(-1), 5};
    in.useDates = true;
    in.start = QDate(2014, 2, 1);
    in.end = QDate(2014, 2, 28);
    QStringList lines;
    for (const ConditionLine &l : SimpleFilterConditions(in))
        lines << ConditionLineText(l, {});
    // The date range includes its end day (<=), and the apostrophe in AHMET'IN is doubled inside
    // the quoted text.
    EXPECT_EQ(lines, QStringList({"(TARIHI>='2014-02-01') AND (TARIHI<='2014-02-28')", "(CINSI LIKE 'BİL%')",
                                  "(ISLEMYAPILAN='AHMET''IN')", "(MREC=1)", "(GIREN>=2.5)", "(TUTAR<>-1)"}));
    // A company kind of 0 still yields a condition, (MREC=0), so zero is a choice and not "unset";
    // index 3 is that line because the dates and two texts come before it.
    in.companyKind = 0;
    EXPECT_EQ(ConditionLineText(SimpleFilterConditions(in)[3], {}), "(MREC=0)");
}

// Which movements each condition lets through, on both databases.
class ConditionRows : public MovementDb
{
protected:
    // Seven movements cover the edge cases: mixed letter case, Turkish dotted and dotless letters,
    // the LIKE characters % and _, a backslash, an apostrophe, one row with MREC and KBLG_KOD 002,
    // and one with a NULL name.
    void SetUp() override
    {
        MovementDb::SetUp();
        // Nothing is inserted when the base fixture skipped or failed to bind a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fields are id, code, name, date, counterparty, entry, exit, price and total; row 6
        // also sets NORMAL_DEGIL, MREC and KBLG_KOD "002", and row 7's null QString is stored as
        // NULL.
        insertMovements({
            {1, "A1", "KALEM", QDate(2014, 2, 1), "AHMET", 5, 0, 2.5, 12.5},
            {2, "A2", "kalemlik", QDate(2014, 2, 10), "MEHMET", 0, 3, 4, 12},
            {3, "B1", "İĞNE ipi", QDate(2014, 3, 1), "AHMET", 10, 0, 1, 10},
            {4, "B2", "100% PAMUK", QDate(2014, 3, 2), "ALİ", 0, 1, 7, 7},
            {5, "C1", "A_B\\C", QDate(2014, 3, 3), "O'NEIL", 1, 0, 1, 1},
            {6, "C2", "ABC", QDate(2014, 3, 4), "Bir#001", 0, 2, 3, 6, false, true, "002"},
            {7, "C3", QString(), QDate(2014, 3, 5), "AHMET", 2, 0, 1, 2},
        });
    }

    // Runs the filter through the same list model the browser uses and collects the ids of the
    // rows it lists; a DbError becomes a failure showing both the message and the statement, and
    // the empty set it returns makes the comparison fail too.
    std::set<int> idsOf(const MovementFilter &filter)
    {
        MovementListModel model;
        MovementListRequest request;
        request.kind = MovementListRequest::Kind::Filter;
        request.filter = filter;
        try {
            model.open(request);
        } catch (const DbError &e) {
            ADD_FAILURE() << e.message().toStdString() << "\n" << e.statement().toStdString();
            return {};
        }
        std::set<int> ids;
        for (int r = 0; r < model.rowCount(); ++r)
            ids.insert(*model.movementId(r));
        return ids;
    }

    // Builds one condition line from captions and lists its rows; a refused line fails the test
    // with its warning instead of matching nothing silently.
    std::set<int> idsOf(const char *column, const char *op1, const char *v1, const char *op2 = "(Boş)",
                        const char *v2 = "", bool orJoin = false)
    {
        const LineResult r = BuildConditionLine(field(column), op(op1), QString::fromUtf8(v1), op(op2),
                                                QString::fromUtf8(v2), orJoin);
        if (!r.line) {
            ADD_FAILURE() << r.warning.toStdString();
            return {};
        }
        return idsOf(MovementFilter{*r.line});
    }
};

TEST_P(ConditionRows, EachComparisonWithHostileValues)
{
    using S = std::set<int>;
    // Letter case folded by the Turkish rules on both databases.
    EXPECT_EQ(idsOf("CINSI", "ile başlar", "kalem"), S({1, 2}));
    // The lower-case i in "ipi" and the dotted İ both fold to the same letter, so either spelling
    // finds "İĞNE ipi".
    EXPECT_EQ(idsOf("CINSI", "ile biter", "İPİ"), S({3}));
    EXPECT_EQ(idsOf("CINSI", "ile biter", "ipi"), S({3}));
    // Row 7 has a NULL name, so it matches neither the comparison nor its negation.
    EXPECT_EQ(idsOf("CINSI", "ile başlamaz", "KALEM"), S({3, 4, 5, 6})) << "a NULL name is neither";
    // "lik" folds to "LİK", which ends "kalemlik", so row 2 is dropped; row 7 (NULL) is left out
    // as always.
    EXPECT_EQ(idsOf("CINSI", "ile bitmez", "lik"), S({1, 3, 4, 5, 6})) << "lik is LİK";
    EXPECT_EQ(idsOf("CINSI", "ile bitmez", "LIK"), S({1, 2, 3, 4, 5, 6})) << "LIK is not LİK";
    // LIKE's own characters and the backslash are plain letters.
    EXPECT_EQ(idsOf("CINSI", "içerir", "%"), S({4}));
    // '_' matches only a literal underscore, not any single character.
    EXPECT_EQ(idsOf("CINSI", "içerir", "_"), S({5}));
    EXPECT_EQ(idsOf("CINSI", "içerir", "\\"), S({5}));
    EXPECT_EQ(idsOf("CINSI", "içerir", "A_B\\C"), S({5}));
    // Every other non-NULL name holds an a or an A after folding ("kalemlik", "100% PAMUK"), so
    // only row 3 remains.
    EXPECT_EQ(idsOf("CINSI", "içermez", "A"), S({3})) << "İĞNE ipi holds no A";
    // Nothing a user types becomes SQL.
    EXPECT_EQ(idsOf("CINSI", "eşittir", "x' OR '1'='1"), S());
    // A counterparty keeps its apostrophe (a paste gets past the key filter): found as stored.
    EXPECT_EQ(idsOf("ISLEMYAPILAN", "eşittir", "O'NEIL"), S({5}));
    // No row stores the blank form yet, so a typed blank finds nothing here; the next test adds
    // one.
    EXPECT_EQ(idsOf("ISLEMYAPILAN", "eşittir", "O NEIL"), S());
    // Contains folds the case, so "'n" finds O'NEIL.
    EXPECT_EQ(idsOf("ISLEMYAPILAN", "içerir", "'n"), S({5}));
    // Equality compares the text exactly, unlike the LIKE-based comparisons above.
    EXPECT_EQ(idsOf("CINSI", "eşittir", "kalem"), S()) << "equality keeps the letter case";
    // Row 1 equals KALEM and row 7 is NULL; every other row is listed.
    EXPECT_EQ(idsOf("CINSI", "eşi değildir", "KALEM"), S({2, 3, 4, 5, 6}));
    // Only row 3 (10) is above 5; >= adds row 1, whose entry is exactly 5.
    EXPECT_EQ(idsOf("GIREN", "büyüktür", "5"), S({3}));
    EXPECT_EQ(idsOf("GIREN", "büyük yada eşittir", "5"), S({1, 3}));
    // The comma is the decimal mark: "12,5" is 12.5, which is row 1's total.
    EXPECT_EQ(idsOf("TUTAR", "eşittir", "12,5"), S({1}));
    // "2.5" is read as 2.5, so row 1, priced exactly 2.5, is left out of "less than"; the 4, 7 and
    // 3 prices are above it.
    EXPECT_EQ(idsOf("FIYAT", "küçüktür", "2.5"), S({3, 5, 7}));
    // Row 2 falls on the end day, 10.2.2014, and is still listed.
    EXPECT_EQ(idsOf("TARIHI", "büyük yada eşittir", "1.2.2014", "küçük yada eşittir", "10.2.2014"), S({1, 2}))
        << "the end day is in the range";
    // Both bounds are strict: row 1 on 1.2.2014 is not before it, and row 6 on 4.3.2014 is not
    // after it, which leaves only row 7 on 5.3.
    EXPECT_EQ(idsOf("TARIHI", "küçüktür", "1.2.2014", "büyüktür", "4.3.2014", true), S({7}));
    EXPECT_EQ(idsOf("MREC", "eşittir", "1"), S({6}));
    EXPECT_EQ(idsOf("KBLG_KOD", "eşittir", "002"), S({6}));
    // Codes A1, B1 and C1 contain a 1.
    EXPECT_EQ(idsOf("STOK_KODU", "içerir", "1"), S({1, 3, 5}));

    // An OR line stays bracketed: (a OR b) AND c.
    const LineResult names =
        BuildConditionLine(field("CINSI"), Compare::Equal, "ABC", Compare::Equal, "KALEM", true);
    // GIREN > 0 holds for rows 1, 3, 5 and 7, while the name line picks rows 1 (KALEM) and 6
    // (ABC); only row 1 is in both.
    const LineResult entries = BuildConditionLine(field("GIREN"), Compare::Greater, "0", Compare::None, {}, false);
    ASSERT_TRUE(names.line && entries.line);
    // Without the brackets, "a OR b AND c" would also let in row 6, whose entry is 0; both line
    // orders must give the same set.
    EXPECT_EQ(idsOf(MovementFilter{*names.line, *entries.line}), S({1}));
    EXPECT_EQ(idsOf(MovementFilter{*entries.line, *names.line}), S({1}));
}

// The writers store a pasted apostrophe as a blank; rows stored before
// keep it. A typed apostrophe finds both, and a negated comparison neither.
TEST_P(ConditionRows, ATypedApostropheFindsBothStoredForms)
{
    using S = std::set<int>;
    // Row 8 stores the counterparty with a blank where the apostrophe was.
    insertMovements({{8, "C4", "KALEM", QDate(2014, 3, 6), "O NEIL", 1, 0, 1, 1}});
    // A typed apostrophe finds both stored forms, while a typed blank finds only the blank form.
    EXPECT_EQ(idsOf("ISLEMYAPILAN", "eşittir", "O'NEIL"), S({5, 8}));
    EXPECT_EQ(idsOf("ISLEMYAPILAN", "eşittir", "O NEIL"), S({8}));
    // The negation has to exclude both forms: rows 5 and 8 are both missing.
    EXPECT_EQ(idsOf("ISLEMYAPILAN", "eşi değildir", "O'NEIL"), S({1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(idsOf("ISLEMYAPILAN", "içerir", "o'n"), S({5, 8}));
    EXPECT_EQ(idsOf("ISLEMYAPILAN", "ile başlamaz", "O'"), S({1, 2, 3, 4, 6, 7}));
    SimpleFilterInput in;
    in.useDates = false;
    in.texts = QStringList(8, QString());
    // A simple-form pattern with % also finds both forms, in either letter case.
    in.texts[3] = "o'%";
    EXPECT_EQ(idsOf(SimpleFilterConditions(in)), S({5, 8}));
}

TEST_P(ConditionRows, SimpleFilterRows)
{
    using S = std::set<int>;
    // Each call starts from a fresh input with dates off and eight empty texts, lets the callback
    // set a few fields, and lists the matching rows.
    const auto rows = [this](std::function<void(SimpleFilterInput &)> set) {
        SimpleFilterInput in;
        in.useDates = false;
        in.texts = QStringList(8, QString());
        set(in);
        return idsOf(SimpleFilterConditions(in));
    };
    // Without % the text must match exactly, so "kalemlik" (row 2) is not found.
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.texts[1] = "KALEM"; }), S({1}));
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.texts[1] = "kal%"; }), S({1, 2}));
    // In the simple form '_' is a plain letter, so "%_%" finds only the name holding an
    // underscore.
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.texts[1] = "%_%"; }), S({5})) << "only % is a wildcard";
    // Two % in a row still find the name starting with "100".
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.texts[1] = "100%%"; }), S({4}));
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.texts[3] = "AHMET"; }), S({1, 3, 7}));
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.texts[3] = "O'NEIL"; }), S({5}));
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.texts[3] = "o'%"; }), S({5}));
    // The date range from 1 to 5 March drops row 1, which is in February, from AHMET's rows 1, 3
    // and 7.
    EXPECT_EQ(rows([](SimpleFilterInput &in) {
                  in.texts[3] = "AHMET";
                  in.useDates = true;
                  in.start = QDate(2014, 3, 1);
                  in.end = QDate(2014, 3, 5);
              }),
              S({3, 7}));
    // Company kind 1 finds the one row stored with MREC 1; kind 0 finds all the others.
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.companyKind = 1; }), S({6}));
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.companyKind = 0; }), S({1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.amounts[1] = {true, 0, 0}; }), S({2, 4, 6}));
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.amounts[2] = {true, toFixed(3), 4}; }), S({6}));
    // Only row 6 was given a KBLG_KOD, and "002" finds just that row.
    EXPECT_EQ(rows([](SimpleFilterInput &in) { in.texts[7] = "002"; }), S({6}));
}

// Runs every ConditionRows test once for each backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, ConditionRows, DB_BACKENDS);
