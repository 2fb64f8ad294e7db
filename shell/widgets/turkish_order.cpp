/*
 * Sorts by each cell's edit-role value: two strings are compared by TurkishLess, and any other
 * pair, such as two dates or a number and a string, goes to the base proxy comparison.
 */
#include "shell/widgets/turkish_order.h"

#include "platform/turkish_text.h"

bool TurkishOrder::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant l = left.data(Qt::EditRole), r = right.data(Qt::EditRole);
    if (l.typeId() == QMetaType::QString && r.typeId() == QMetaType::QString)
        return TurkishLess(l.toString(), r.toString());
    return QSortFilterProxyModel::lessThan(left, right);
}
