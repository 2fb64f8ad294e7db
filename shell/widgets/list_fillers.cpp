#include "shell/widgets/list_fillers.h"

#include "db/sql_routines.h"

#include <QComboBox>
#include <QListWidget>

void FillItemsFromTable(QListWidget *checkList, const QString &table, const QString &column)
{
    const QStringList items = ListItemsFromTable(table, column);
    checkList->clear();
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, checkList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void FillItemsFromTable(QComboBox *combo, const QString &table, const QString &column, const QString &secondColumn)
{
    const QStringList items = ListItemsFromTable(table, column, secondColumn);
    combo->clear();
    combo->addItems(items);
}

void RefillKeepingText(QComboBox *combo, const QString &table, const QString &column)
{
    const QStringList items = ListItemsFromTable(table, column);
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
}

void FillGCList(QComboBox *combo, bool giris, int kind)
{
    combo->clear();
    combo->addItems(GCListItems(giris, kind));
}
