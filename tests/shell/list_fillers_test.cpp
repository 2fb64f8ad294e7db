#include "shell/widgets/list_fillers.h"
#include "support/db_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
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

// Whether every row of a view shows its letters whole: item text is centred
// on the font's box, so what a letter draws beyond that box must stay inside
// the row (the dot of İ reaches above the ascent).
bool lettersFit(const QAbstractItemView &view)
{
    const QFontMetrics fm(view.font());
    const QRect ink = fm.boundingRect(QString::fromUtf8("İÜŞĞÇÖgjpqyş"));
    for (int r = 0; r < view.model()->rowCount(); ++r) {
        const QRect row = view.visualRect(view.model()->index(r, 0));
        const int baseline = row.top() + (row.height() - fm.height()) / 2 + fm.ascent();
        if (baseline + ink.top() < row.top() || baseline + ink.bottom() > row.bottom())
            return false;
    }
    return true;
}

// Names come in the Turkish alphabet, whatever the database's own order, in
// rows tall enough for dotted capitals.
TEST_P(ListFillers, ListsAreInTurkishOrderInRowsThatFitTheirLetters)
{
    for (const char *name : {"ŞİŞE", "ZARF", "İÇECEK", "SET", "ÇAY", "IŞIK", "CAM ÜRÜN", "ÜZÜM", "UN"})
        exec(QStringLiteral("INSERT INTO siniflar_001 (SINIF) VALUES ('%1')").arg(QString::fromUtf8(name)));
    const QStringList turkish{"CAM ÜRÜN", "ÇAY", "IŞIK", "İÇECEK", "SET", "ŞİŞE", "UN", "ÜZÜM", "ZARF"};

    QListWidget list;
    list.resize(200, 400);
    list.show();
    FillItemsFromTable(&list, "siniflar", "SINIF");
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown << list.item(i)->text();
    EXPECT_EQ(shown, turkish);
    EXPECT_TRUE(lettersFit(list));

    QComboBox combo;
    FillItemsFromTable(&combo, "siniflar", "SINIF");
    QStringList offered;
    for (int i = 0; i < combo.count(); ++i)
        offered << combo.itemText(i);
    EXPECT_EQ(offered, turkish);
}

INSTANTIATE_TEST_SUITE_P(Db, ListFillers, DB_BACKENDS);

} // namespace
