#include "stock/common/stock_picker_filter.h"

#include "db/sql_dialect.h"

#include <gtest/gtest.h>

namespace {

QString line(const PickerSearch &s)
{
    static const auto dialect = SqlDialect::create(SqlDialect::Kind::SQLite);
    return PickerConditionLine(s, *dialect, [](const QString &n) { return n == "8690001" ? "K-1" : QString(); });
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
    EXPECT_EQ(line(lists), "Where ((BIRIMI='ADET') or (BIRIMI='KG')) and ((GRUBU LIKE '%X%'))");

    PickerSearch name;
    name.field = 1;
    name.text = " kal ";
    EXPECT_EQ(line(name), "Where (TR_UPPER(CINSI) like 'KAL%' ESCAPE '\\')");
    name.contains = true;
    name.classes = {"A'B"};
    EXPECT_EQ(line(name), "Where ((SINIFI LIKE '%A''B%')) and (TR_UPPER(CINSI) like '%KAL%' ESCAPE '\\')");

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
