#pragma once
// Fill list controls from the shared list readers. They throw DbError, as
// the readers do; a control is changed only after its list was read.
#include <QString>

class QComboBox;
class QListWidget;

// Check list items, unchecked.
void FillItemsFromTable(QListWidget *checkList, const QString &table, const QString &column);
void FillItemsFromTable(QComboBox *combo, const QString &table, const QString &column,
                        const QString &secondColumn = {});
// The same for an editable combo box whose typed text stays as it was.
void RefillKeepingText(QComboBox *combo, const QString &table, const QString &column);
// Kind 1 fixed document numbers, kind 2 fixed counterparty codes of one
// direction (true = entries); any other kind leaves the list empty.
void FillGCList(QComboBox *combo, bool giris, int kind);
