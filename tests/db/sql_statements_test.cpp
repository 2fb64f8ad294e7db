// The statement texts of the shared routines, exactly as the routines send
// them, and the checks on names that become part of a statement.
#include "db/sql_dialect.h"
#include "db/sql_statements.h"
#include "db/user_rights.h"

#include <gtest/gtest.h>

namespace {

// One expected statement text: what names the case in test output, built is what the builder gave
// and expected is the exact text.
struct TextCase {
    const char *what;
    QString built;
    QString expected;
};

// googletest calls this printer for a parameter, so a failing case is reported by its name and not
// as raw bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.what;
}

class StatementText : public testing::TestWithParam<TextCase>
{
};

TEST_P(StatementText, IsExactlyTheRoutinesText)
{
    // Both texts are compared as std::string so that a failure prints them in readable form.
    EXPECT_EQ(GetParam().built.toStdString(), GetParam().expected.toStdString());
}

// Multi-line statements use CRLF between their lines.
const QString CRLF = QStringLiteral("\r\n");

// Builders that return a bound statement are read through .shown, the form with values written
// into the text and apostrophes doubled. GetFieldValueR switches to the text key only when the
// integer key is 0; the double space after SELECT belongs to the text. RCRD_CNT puts its where
// clause on a separate line; InsertSQL and Update_SQL_ put each value on its own line, with commas
// between them. FillGCList gives empty text for any kind other than 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Routines, StatementText,
    testing::Values(
        TextCase{"SQLFILTER3", sqltext::SQLFILTER3("anastokgirisi", "STOK_KODU = 'A'", "002"),
                 "SELECT COUNT(*) AS RECC FROM anastokgirisi_002 WHERE STOK_KODU = 'A'"},
        TextCase{"SQLFILTER text, quote doubled", sqltext::SQLFILTER("O'Neil", "CINSI", "anastokgirisi", 0, "001").shown,
                 "SELECT COUNT(*) AS RECC FROM anastokgirisi_001 WHERE CINSI = 'O''Neil'"},
        TextCase{"SQLFILTER != and Like", sqltext::SQLFILTER("A%", "STOK_KODU", "anastokgirisi", 2, "001").shown,
                 "SELECT COUNT(*) AS RECC FROM anastokgirisi_001 WHERE STOK_KODU Like 'A%'"},
        TextCase{"SQLFILTER integer, unknown operator", sqltext::SQLFILTER(-7, "OTOSN", "anastokgirisi", 7, "001"),
                 "SELECT COUNT(*) AS RECC FROM anastokgirisi_001 WHERE OTOSN = -7"},
        TextCase{"SQLFILTER integer !=", sqltext::SQLFILTER(3, "OTOSN", "anastokgirisi", 1, "001"),
                 "SELECT COUNT(*) AS RECC FROM anastokgirisi_001 WHERE OTOSN != 3"},
        TextCase{"GetFieldValueR text key when the integer key is 0",
                 sqltext::GetFieldValueR("anastokgirisi", "STOK_KODU", "A'B", 0, "KRITIK", "001"),
                 "SELECT  KRITIK FROM anastokgirisi_001 WHERE STOK_KODU = 'A''B'"},
        TextCase{"GetFieldValueR integer key", sqltext::GetFieldValueR("anastokgirisi", "OTOSN", "x", 12, "FIYAT1", "001"),
                 "SELECT  FIYAT1 FROM anastokgirisi_001 WHERE OTOSN = 12"},
        TextCase{"GetRecordIDValue lower-cases the name", sqltext::GetRecordIDValue("Notlar", "001").shown,
                 "SELECT LRID FROM RefTbl_001 Where FNM = 'notlar'"},
        TextCase{"GetLastRecordInf", sqltext::GetLastRecordInf("anastokgirisi", "STOK_KODU", "CINSI", "OTOSN", 9, "001"),
                 "SELECT STOK_KODU, CINSI FROM anastokgirisi_001 Where OTOSN = 9"},
        TextCase{"RCRD_CNT with company and where line",
                 sqltext::RCRD_CNT("Notlar", "Where DURUM = 0", true, "001"),
                 "SELECT count(*) as RECCNT FROM Notlar_001" + CRLF + "Where DURUM = 0"},
        TextCase{"RCRD_CNT shared table, no where line", sqltext::RCRD_CNT("kblg", "", false, "001"),
                 "SELECT count(*) as RECCNT FROM kblg"},
        TextCase{"InsertSQL with one value: three lines", sqltext::InsertSQL({"'A'"}, "birimtanimlari", "", "001"),
                 "INSERT INTO birimtanimlari_001 VALUES( " + CRLF + "'A'" + CRLF + ");"},
        TextCase{"InsertSQL with a column list",
                 sqltext::InsertSQL({"1", "2", "3.5"}, "recete2stok", " (recete_id,stok_id,miktar) ", "001"),
                 "INSERT INTO recete2stok_001 (recete_id,stok_id,miktar)  VALUES( " + CRLF + "1," + CRLF + "2," +
                     CRLF + "3.5" + CRLF + ");"},
        TextCase{"Update_SQL_ with two pairs: four lines",
                 sqltext::Update_SQL_({"CINSI='X'", "FIYAT1=2.5"}, "anastokgirisi", "OTOSN", 4, "002"),
                 "UPDATE anastokgirisi_002 SET" + CRLF + "CINSI='X'," + CRLF + "FIYAT1=2.5" + CRLF +
                     "Where OTOSN = 4"},
        TextCase{"DELETE_RECORD_ one key", sqltext::DELETE_RECORD_1("stokhareketi", 15, "GIZLI_NO", "001"),
                 "delete from stokhareketi_001 where GIZLI_NO = 15"},
        TextCase{"DELETE_RECORD_ two keys",
                 sqltext::DELETE_RECORD_2("anastokgirisi_bar", 3, "OTOSN", "DUDODENO", "86'9", "001").shown,
                 "delete from anastokgirisi_bar_001 where (OTOSN = 3) and ( DUDODENO='86''9')"},
        TextCase{"DELETE_ALL_OF_TMP_TABLE", sqltext::DELETE_ALL_OF_TMP_TABLE("HizliHarket"),
                 "delete from HizliHarket"},
        TextCase{"counter read", sqltext::SPRef("002"), "Select LRID From RefTbl_002" + CRLF + "Where FNM = :FNX"},
        TextCase{"counter increment", sqltext::USPRef("002"),
                 "UPDATE RefTbl_002 SET" + CRLF + " LRID = LRID + 1" + CRLF + "Where FNM = :FNX"},
        TextCase{"FillItemsFromTable", sqltext::FillItemsFromTable("birimtanimlari", "BIRIMADI", "", "001"),
                 "Select BIRIMADI from birimtanimlari_001 order by BIRIMADI"},
        TextCase{"FillItemsFromTable with a second column",
                 sqltext::FillItemsFromTable("anastokgirisi", "STOK_KODU", "CINSI", "001"),
                 "Select STOK_KODU,CINSI from anastokgirisi_001 order by STOK_KODU"},
        TextCase{"FillGCList document numbers", sqltext::FillGCList(1),
                 "Select valx From evrakno_gc" + CRLF + "Where giris = :GTx"},
        TextCase{"FillGCList counterparties", sqltext::FillGCList(2),
                 "Select valx From smk_gc" + CRLF + "Where giris = :GTx"},
        TextCase{"FillGCList other kinds", sqltext::FillGCList(3), ""},
        TextCase{"user rights", FormRightsStatement(5, "frm_not'lar"),
                 "SELECT Enterx, Insx, Delx, Updx FROM UserRights WHERE (User_ID = 5) AND (FormName = 'frm_not lar')"}));

// GetStokFieldsAllOf names the table AnaStokgirisi with that capitalisation. GetStokHareketToplam
// divides by NULLIF(SUM(...), 0), so a zero sum gives NULL instead of a division by zero, and its
// extra filter is appended as given.
INSTANTIATE_TEST_SUITE_P(
    Lookups, StatementText,
    testing::Values(
        TextCase{"BAR2STOKNO", sqltext::BAR2STOKNO("003"),
                 "SELECT anastokgirisi_003.STOK_KODU" + CRLF +
                     "FROM anastokgirisi_003 INNER JOIN anastokgirisi_bar_003 ON anastokgirisi_003.OTOSN = "
                     "anastokgirisi_bar_003.OTOSN" +
                     CRLF + "WHERE anastokgirisi_bar_003.DUDODENO = :BARX"},
        TextCase{"GetStokValue", sqltext::GetStokValue("STOK_KODU", "A'1", "001").shown,
                 "SELECT OTOSN,STOK_KODU,CINSI,FIYAT1,FIYAT2,FIYAT3,FIYAT4,BIRIMI,KDV,ISKONTO FROM anastokgirisi_001 "
                 "where STOK_KODU = 'A''1'"},
        TextCase{"GetStokFieldsAllOf by text key", sqltext::GetStokFieldsAllOf("STOK_KODU", "A", 0, "001").shown,
                 "SELECT OTOSN, STOK_KODU, CINSI, BIRIMI, SINIFI, GRUBU, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, FIYAT1, "
                 "FIYAT2, FIYAT3, FIYAT4, KRITIK, KDV, ISKONTO, RESADI, OZELKOD1, OZELKOD2, YILB_MIK, YILB_TUT, "
                 "RAFNO, GOZNO FROM AnaStokgirisi_001 where STOK_KODU = 'A'"},
        TextCase{"GetStokHareketAllOf", sqltext::GetStokHareketAllOf(42, "001"),
                 "SELECT * FROM stokhareketi_001 where GIZLI_NO = 42"},
        TextCase{"SQL_MIKTAR", sqltext::SQL_MIKTAR("A", "001"),
                 "SELECT SUM(GIREN) AS GIREN_MIK, SUM(CIKAN) AS CIKAN_MIK" + CRLF + "FROM stokhareketi_001" + CRLF +
                     "WHERE STOK_KODU = 'A'"},
        TextCase{"GetStokHareketToplam divides safely",
                 sqltext::GetStokHareketToplam("A", "CIKAN", " and TARIHI >= '2026-01-01'", "001").shown,
                 "select SUM(CIKAN) AS GC, SUM(TUTAR) AS GCT, SUM(TUTAR) / NULLIF(SUM(CIKAN), 0) AS GCO, COUNT(*) AS "
                 "ROWC from stokhareketi_001" +
                     CRLF + "Where (STOK_KODU = 'A') and ( CIKAN <> 0 ) and TARIHI >= '2026-01-01'"},
        TextCase{"GetStokSonHareket", sqltext::GetStokSonHareket("A", "GIREN", "001").shown,
                 "SELECT STOK_KODU,GIREN,CIKAN,TARIHI,FIYAT,TUTAR FROM stokhareketi_001" + CRLF +
                     "WHERE (STOK_KODU = 'A') AND (GIREN>0) AND TARIHI = (" + CRLF +
                     "SELECT MAX(TARIHI) AS TAR FROM stokhareketi_001 WHERE STOK_KODU = 'A' AND GIREN > 0 )"},
        TextCase{"GetStokEnuEnP", sqltext::GetStokEnuEnP("A", "CIKAN", "001").shown,
                 "SELECT MAX(TUTAR) AS ENYTUT, MIN(TUTAR) AS ENDTUT FROM stokhareketi_001" + CRLF +
                     "WHERE (CIKAN <> 0) AND ( STOK_KODU = 'A' )"}));

// What runs: the same statements with their values bound at "?", never
// inside the text.
TEST(StatementText, ValuesAreBoundNotWritten)
{
    // Every case must carry hostile only in values, with a "?" in the text where the shown form
    // writes it in.
    const QString hostile = "x' OR '1'='1";
    const auto sqlite = SqlDialect::create(SqlDialect::Kind::SQLite);
    const struct {
        const char *what;
        BoundStatement built;
        QString text;
        QVariantList values;
    } cases[] = {
        {"SQLFILTER", sqltext::SQLFILTER(hostile, "CINSI", "anastokgirisi", 0, "001"),
         "SELECT COUNT(*) AS RECC FROM anastokgirisi_001 WHERE CINSI = ?", {hostile}},
        {"SQLFILTER Like", sqltext::SQLFILTER(hostile, "CINSI", "anastokgirisi", 2, "001", sqlite.get()),
         "SELECT COUNT(*) AS RECC FROM anastokgirisi_001 WHERE CINSI like ?", {hostile}},
        {"DELETE_RECORD_ two keys", sqltext::DELETE_RECORD_2("anastokgirisi_bar", 3, "OTOSN", "DUDODENO", hostile, "001"),
         "delete from anastokgirisi_bar_001 where (OTOSN = ?) and ( DUDODENO=?)", {3, hostile}},
        {"GetStokFieldsAllOf by id", sqltext::GetStokFieldsAllOf("OTOSN", hostile, 4, "001"),
         "SELECT OTOSN, STOK_KODU, CINSI, BIRIMI, SINIFI, GRUBU, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, FIYAT1, FIYAT2, "
         "FIYAT3, FIYAT4, KRITIK, KDV, ISKONTO, RESADI, OZELKOD1, OZELKOD2, YILB_MIK, YILB_TUT, RAFNO, GOZNO FROM "
         "AnaStokgirisi_001 where OTOSN = ?",
         {4}},
        {"GetStokSonHareket binds the code twice", sqltext::GetStokSonHareket(hostile, "GIREN", "001"),
         "SELECT STOK_KODU,GIREN,CIKAN,TARIHI,FIYAT,TUTAR FROM stokhareketi_001" + CRLF +
             "WHERE (STOK_KODU = ?) AND (GIREN>0) AND TARIHI = (" + CRLF +
             "SELECT MAX(TARIHI) AS TAR FROM stokhareketi_001 WHERE STOK_KODU = ? AND GIREN > 0 )",
         {hostile, hostile}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.built.text, c.text) << c.what;
        EXPECT_EQ(c.built.values, c.values) << c.what;
    }
}

TEST(StatementText, ValuesAsTheyAreBoundAndShown)
{
    // The emoji is a UTF-16 surrogate pair, so smile.at(0) is half a pair on its own.
    const QString smile = QString::fromUtf8("😀");
    const struct {
        const char *what;
        SqlValue value;
        QString shown;
        QVariant bound;
    } cases[] = {
        {"text: apostrophe to blank", TextValue("O'Neil"), "'O Neil'", "O Neil"},
        {"text: NUL and half a pair never reach the database", TextValue(QString("a") + QChar(0) + "b" + smile.at(0)),
         QString("'a") + QChar(0) + "b" + smile.at(0) + "'", "ab"},
        {"text: empty, never NULL", TextValue({}), "''", ""},
        {"key: as it stands", KeyValue("O'Neil"), "'O''Neil'", "O'Neil"},
        {"number", CurrValue(125000), "12.5", 12.5},
        {"integer", IntValue(-7), "-7", -7},
        {"no date", DateValue({}), "NULL", QVariant(QMetaType::fromType<QDate>())},
        {"date", DateValue({2026, 1, 2}), "'2026-01-02'", QDate(2026, 1, 2)},
        {"boolean", BoolValue(true), "1", 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.value.shown, c.shown) << c.what;
        EXPECT_EQ(c.value.bound, c.bound) << c.what;
        // Nullness is checked on its own so that a null and an empty value of the same type cannot
        // pass as equal.
        EXPECT_EQ(c.value.bound.isNull(), c.bound.isNull()) << c.what;
    }
}

// A dataset binds :NAME marks: the "?" of a statement become names, and a
// "?" inside a quoted constant stays.
TEST(StatementText, NamedMarksForADataset)
{
    BoundStatement s(QStringLiteral("WHERE (A = "));
    // Streaming a value appends a "?" to the text and its bound form to the values; plain strings
    // go into the text unchanged.
    s << KeyValue("x?") << QStringLiteral(") AND (B LIKE '?%' ESCAPE '!') AND (C = ") << IntValue(3)
      << QStringLiteral(")");
    QVariantMap params{{"P9", "eski"}};
    // Marks are numbered from 0 after the prefix and their values are added to the map; the
    // existing P9 entry is kept, and the "?" inside the quoted constant is not counted.
    EXPECT_EQ(NamedMarks(s, "P", params), "WHERE (A = :P0) AND (B LIKE '?%' ESCAPE '!') AND (C = :P1)");
    EXPECT_EQ(params, (QVariantMap{{"P0", "x?"}, {"P1", 3}, {"P9", "eski"}}));
}

TEST(CompanyCode, OnlyShortPlainCodesBecomeTableSuffixes)
{
    // Accepted: one to ten characters, each an ASCII letter, a digit or an underscore; eleven
    // characters, blanks, punctuation, a newline or a non-ASCII letter are refused.
    for (const char *good : {"001", "a", "ABC_def_12", "__________"})
        EXPECT_TRUE(isValidCompanyCode(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "12345678901", "0 1", "001;", "001--", "a-b", "şirket", "001\n", "0'1", "x.y"})
        EXPECT_FALSE(isValidCompanyCode(QString::fromUtf8(bad))) << bad;
}

TEST(SqlIdentifier, OnlyPlainNames)
{
    // A name must start with a letter or an underscore and go on with letters, digits or
    // underscores only; dots, blanks, a leading digit or a newline are refused.
    for (const char *good : {"anastokgirisi", "RefTbl", "anastokgirisi_bar", "_x1"})
        EXPECT_TRUE(isSqlIdentifier(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "1abc", "a b", "kblg;--", "x.y", "tab\n"})
        EXPECT_FALSE(isSqlIdentifier(QString::fromUtf8(bad))) << bad;
}

} // namespace
