/*
 * Checks how a PickerSearch becomes a WHERE line: text is trimmed, upper-cased and escaped, ticked
 * units, classes and groups are joined, and a barcode resolves to a stock code through a lookup.
 * It also checks the field-to-column table and the price levels. The PickerRows fixture then turns
 * the line into named parameters and runs it against each backend, checking class and group
 * matching and the Turkish-aware name search. On PostgreSQL it also checks that the name index is
 * usable.
 */
#include "stock/common/stock_picker_filter.h"

#include "db/sql_dialect.h"
#include "support/db_fixture.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QString line(const PickerSearch &s)
{
    // The SQLite dialect is built once and shared by every call.
    static const auto dialect = SqlDialect::create(SqlDialect::Kind::SQLite);
    // The barcode lookup knows only "8690001", which it maps to "K-1"; every other barcode maps to
    // an empty string.
    return PickerConditionLine(s, *dialect, [](const QString &n) { return n == "8690001" ? "K-1" : QString(); })
        .shown;
}

} // namespace

TEST(PickerFilter, ConditionLine)
{
    PickerSearch none;
    none.text = "  ";
    // Text made only of spaces, with nothing ticked, gives a line of a single space.
    EXPECT_EQ(line(none), " ");

    PickerSearch lists;
    lists.units = {"ADET", "KG"};
    lists.groups = {"X"};
    // Values within one list are joined with "or", and separate lists are joined with "and".
    EXPECT_EQ(line(lists), "Where ((BIRIMI='ADET') or (BIRIMI='KG')) and ((GRUBU LIKE '%X%' ESCAPE '\\'))");

    PickerSearch name;
    name.field = 1;
    name.text = " kal ";
    // Field 1 is CINSI; " kal " is trimmed to "kal", upper-cased to "KAL" and matched as a prefix.
    EXPECT_EQ(line(name), "Where (TR_UPPER(CINSI) like 'KAL%' ESCAPE '\\')");
    name.contains = true;
    name.classes = {"A'B"};
    // With contains set, the text gets '%' on both sides, and the apostrophe in "A'B" is doubled.
    EXPECT_EQ(line(name),
              "Where ((SINIFI LIKE '%A''B%' ESCAPE '\\')) and (TR_UPPER(CINSI) like '%KAL%' ESCAPE '\\')");

    PickerSearch quote;
    quote.field = 5;
    quote.text = "o'n\\x";
    // The backslash is doubled because it is the escape character, and the apostrophe is doubled
    // for the SQL string.
    EXPECT_EQ(line(quote), "Where (TR_UPPER(OZELKOD1) like 'O''N\\\\X%' ESCAPE '\\')");

    PickerSearch barcode;
    barcode.field = kPickerBarcodeField;
    barcode.text = "8690001";
    EXPECT_EQ(line(barcode), "Where (STOK_KODU = 'K-1')");
    barcode.text = "000";
    barcode.units = {"ADET"};
    // "000" is unknown to the lookup, so only the unit list stays in the line.
    EXPECT_EQ(line(barcode), "Where ((BIRIMI='ADET'))") << "an unknown barcode filters nothing";
}

TEST(PickerFilter, FieldsAndPriceLevels)
{
    // There are eight captions: the seven columns below plus the barcode.
    EXPECT_EQ(PickerFieldCaptions().size(), 8);
    const char *columns[] = {"STOK_KODU", "CINSI", "ACIKLAMA1", "ACIKLAMA2", "ACIKLAMA3", "OZELKOD1", "OZELKOD2"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(PickerFieldColumn(i), columns[i]);
    EXPECT_EQ(PickerFieldColumn(kPickerBarcodeField), "");
    // Indexes outside the table fall back to STOK_KODU.
    EXPECT_EQ(PickerFieldColumn(-1), "STOK_KODU");
    EXPECT_EQ(PickerFieldColumn(9), "STOK_KODU");
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(PickerPrice(level, 10, 20, 30, 40), 10 * (level + 1));
    EXPECT_EQ(PickerPrice(4, 10, 20, 30, 40), 0) << "Fiyat Belirleme";
}

// A ticked class or group is looked for as it is written, the same on both
// databases: a backslash, "%" and "_" in it are plain characters.
class PickerRows : public DbTest
{
protected:
    QStringList codes(const PickerSearch &s)
    {
        QVariantMap params;
        // NamedMarks swaps the line's literal values for named placeholders with the prefix "PK"
        // and fills params; each one is bound below under ':' and its key.
        const QString line =
            NamedMarks(PickerConditionLine(s, dialect(), [](const QString &) { return QString(); }), "PK", params);
        QSqlQuery q(db().db());
        q.prepare("SELECT STOK_KODU FROM anastokgirisi_001 " + line + " ORDER BY STOK_KODU");
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bindValue(':' + it.key(), it.value());
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_P(PickerRows, ClassesAndGroupsMatchAsWritten)
{
    const struct {
        const char *code, *classes;
    } cards[] = {{"K1", "A\\B ; Y"}, {"K2", "AXB"}, {"K3", "A%B"}, {"K4", "A_B"}, {"K5", "O'NE"}};
    int id = 0;
    for (const auto &c : cards) {
        insertCard(++id, c.code, "Kart");
        // As the class and group assignment writes them: apostrophes kept.
        QSqlQuery q(db().db());
        q.prepare("UPDATE anastokgirisi_001 SET SINIFI = ?, GRUBU = ? WHERE OTOSN = ?");
        q.addBindValue(QString::fromUtf8(c.classes));
        q.addBindValue(QString::fromUtf8(c.classes));
        q.addBindValue(id);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    const struct {
        QStringList ticked;
        QStringList found;
    } cases[] = {
        {{"A\\B"}, {"K1"}}, {{"A%B"}, {"K3"}}, {{"A_B"}, {"K4"}}, {{"AXB", "Y"}, {"K1", "K2"}}, {{"O'NE"}, {"K5"}},
    };
    for (const auto &c : cases) {
        PickerSearch s;
        s.classes = c.ticked;
        EXPECT_EQ(codes(s), c.found) << c.ticked.join(',').toStdString();
        s.classes.clear();
        s.groups = c.ticked;
        // Each case runs once against the classes and once against the groups, and both must find
        // the same cards.
        EXPECT_EQ(codes(s), c.found) << c.ticked.join(',').toStdString();
    }
}

// The name search finds the same cards in the same order whether the
// server reads every name or the company's name index (PostgreSQL, where a
// company is made with it); and the index is the search's own expression,
// so the server can use it at all.
TEST_P(PickerRows, TheNameSearchFindsTheSameCardsThroughItsIndex)
{
    // The names mix both cases, dotted and dotless I, and circumflexed letters.
    const char *names[] = {"ŞİŞE KAPAĞI", "şişe açacağı", "ILIK SU", "ılık çay", "İNCE KALEM", "ince uç",
                           "ZIMBA YOK", "zımba yedek", "ZIMBA TELİ", "KALEM", "kâğıt havlu", "KÂĞIT BARDAK"};
    int id = 0;
    for (const char *name : names) {
        ++id;
        insertCard(id, QStringLiteral("K%1").arg(id, 2, 10, QLatin1Char('0')), QString::fromUtf8(name));
    }
    const struct {
        const char *typed;
        bool contains;
        QStringList found;
    } cases[] = {
        {"şişe", false, {"K01", "K02"}},        {"ılık", false, {"K03", "K04"}},
        {"zımba y", false, {"K07", "K08"}},     {"ZIMBA YOK", false, {"K07"}},
        {"kalem", false, {"K10"}},              {"kalem", true, {"K05", "K10"}},
        {"i", false, {"K05", "K06"}},           {"çay", true, {"K04"}},
        {"x_z", true, {}},                      {"kâ", false, {"K11", "K12"}},
        {"KÂĞIT", false, {"K11", "K12"}},        {"ğıt b", true, {"K12"}},
        {"ka", false, {"K10"}}, // â is a letter of its own
    };
    const bool postgres = GetParam() == Backend::PostgreSQL;
    // The scope guard resets the planner settings even when an assertion ends the test early.
    const auto reset = qScopeGuard([this, postgres] {
        if (postgres) {
            exec("RESET enable_seqscan");
            exec("RESET enable_indexscan");
        }
    });
    // The forced pass runs only on PostgreSQL, where it repeats every case with sequential and
    // plain index scans switched off.
    for (bool forced : {false, true}) {
        if (forced && !postgres)
            break;
        if (forced) {
            // Only a bitmap scan of an index is left to the server.
            exec("SET enable_seqscan = off");
            exec("SET enable_indexscan = off");
        }
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (forced ? " through the index" : ""));
            PickerSearch s;
            s.field = 1;
            s.text = QString::fromUtf8(c.typed);
            s.contains = c.contains;
            EXPECT_EQ(codes(s), c.found);
        }
    }
    if (!postgres)
        return;

    PickerSearch s;
    s.field = 1;
    s.text = "zımba y";
    QVariantMap params;
    const QString line =
        NamedMarks(PickerConditionLine(s, dialect(), [](const QString &) { return QString(); }), "PK", params);
    QSqlQuery q(db().db());
    // The plan must name the index ix_anastokgirisi_001_cinsi_ara, which shows that the server can
    // use it for this search.
    q.prepare("EXPLAIN SELECT STOK_KODU FROM anastokgirisi_001 " + line);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(':' + it.key(), it.value());
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QStringList plan;
    while (q.next())
        plan << q.value(0).toString();
    EXPECT_TRUE(plan.join('\n').contains("ix_anastokgirisi_001_cinsi_ara")) << plan.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Db, PickerRows, DB_BACKENDS);
