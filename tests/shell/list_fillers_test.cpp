#include "shell/widgets/list_fillers.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QListWidget>

namespace {

using ListFillers = DbTest;

// A control is filled only after its list was read: a failed read leaves
// what it showed.
TEST_P(ListFillers, FillControlsAndKeepThemOnFailure)
{
    insertCard(1, "B", "İki");
    insertCard(2, "A", "Bir");
    QComboBox combo;
    combo.addItem("eski");
    FillItemsFromTable(&combo, "anastokgirisi", "STOK_KODU", "CINSI");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "A[Bir]");

    QListWidget list;
    FillItemsFromTable(&list, "anastokgirisi", "CINSI");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), "İki");
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);

    EXPECT_THROW(FillItemsFromTable(&combo, "yoktablo", "A"), DbError);
    EXPECT_EQ(combo.count(), 2);

    exec("INSERT INTO smk_gc (valx, giris) VALUES ('S1', 1)");
    FillGCList(&combo, true, 2);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "S1");
}

INSTANTIATE_TEST_SUITE_P(Db, ListFillers, DB_BACKENDS);

} // namespace
