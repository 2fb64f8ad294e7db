/*
 * Fills combo boxes and check lists from the table readers, sorting the items into Turkish order
 * first.
 */
#include "shell/widgets/list_fillers.h"

#include "db/sql_routines.h"
#include "platform/turkish_text.h"
#include "shell/widgets/row_height.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// The lists come in the database's order, which puts Ç, İ, Ş and Ü after Z.
QStringList turkishOrdered(const QString &table, const QString &column, const QString &secondColumn = {})
{
    QStringList items = ListItemsFromTable(table, column, secondColumn);
    // SortTurkish reorders the list in place, so the database's own order is discarded.
    SortTurkish(items);
    return items;
}

} // namespace

void FillItemsFromTable(QListWidget *checkList, const QString &table, const QString &column)
{
    // The list is read before the control is cleared, so a thrown DbError leaves the old items in
    // place.
    const QStringList items = turkishOrdered(table, column);
    FitRowsToFont(checkList);
    checkList->clear();
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, checkList);
        // Items become user-checkable, and every one starts unchecked.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void FillItemsFromTable(QComboBox *combo, const QString &table, const QString &column, const QString &secondColumn)
{
    const QStringList items = turkishOrdered(table, column, secondColumn);
    combo->clear();
    combo->addItems(items);
}

void RefillKeepingText(QComboBox *combo, const QString &table, const QString &column)
{
    const QStringList items = turkishOrdered(table, column);
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // With no item selected, the combo box cannot replace the restored typed text with the first
    // item.
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
}

void FillGCList(QComboBox *combo, bool giris, int kind)
{
    combo->clear();
    combo->addItems(GCListItems(giris, kind));
}
