#include "stock/common/stock_picker_filter.h"

#include "db/sql_dialect.h"
#include "support/db_fixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QString line(const PickerSearch &s)
{
    static const auto dialect = SqlDialect::create(SqlDialect::Kind::SQLite);
    return PickerConditionLine(s, *dialect, [](const QString &n) { return n == "8690001" ? "K-1" : QString(); })
        .shown;
}

} // namespace

TEST(PickerFilter, ConditionLine)
{
    PickerSearch none;
    none.text = "  ";
    EXPECT_EQ(line(none), " ");

    PickerSearch lists;
    lists.units = {"ADET", "KG"};
    lists.groups = {"X"};
    EXPECT_EQ(line(lists), "Where ((BIRIMI='ADET') or (BIRIMI='KG')) and ((GRUBU LIKE '%X%' ESCAPE '\\'))");

    PickerSearch name;
    name.field = 1;
    name.text = " kal ";
    EXPECT_EQ(line(name), "Where (TR_UPPER(CINSI) like 'KAL%' ESCAPE '\\')");
    name.contains = true;
    name.classes = {"A'B"};
    EXPECT_EQ(line(name),
              "Where ((SINIFI LIKE '%A''B%' ESCAPE '\\')) and (TR_UPPER(CINSI) like '%KAL%' ESCAPE '\\')");

    PickerSearch quote;
    quote.field = 5;
    quote.text = "o'n\\x";
    EXPECT_EQ(line(quote), "Where (TR_UPPER(OZELKOD1) like 'O''N\\\\X%' ESCAPE '\\')");

    PickerSearch barcode;
    barcode.field = kPickerBarcodeField;
    barcode.text = "8690001";
    EXPECT_EQ(line(barcode), "Where (STOK_KODU = 'K-1')");
    barcode.text = "000";
    barcode.units = {"ADET"};
    EXPECT_EQ(line(barcode), "Where ((BIRIMI='ADET'))") << "an unknown barcode filters nothing";
}

TEST(PickerFilter, FieldsAndPriceLevels)
{
    EXPECT_EQ(PickerFieldCaptions().size(), 8);
    const char *columns[] = {"STOK_KODU", "CINSI", "ACIKLAMA1", "ACIKLAMA2", "ACIKLAMA3", "OZELKOD1", "OZELKOD2"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(PickerFieldColumn(i), columns[i]);
    EXPECT_EQ(PickerFieldColumn(kPickerBarcodeField), "");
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
        EXPECT_EQ(codes(s), c.found) << c.ticked.join(',').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Db, PickerRows, DB_BACKENDS);
