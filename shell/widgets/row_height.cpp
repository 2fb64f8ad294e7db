#include "shell/widgets/row_height.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace {

// Keeps a list's rows at least as tall as its font's letters need.
class TallEnoughRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), RowHeightFor(option.font)));
        return size;
    }
};

} // namespace

int RowHeightFor(const QFont &font)
{
    const QFontMetrics fm(font);
    // Text is centred on the font's box (ascent + descent); what a letter
    // draws beyond it must fit in the margin on its side.
    const QRect ink = fm.boundingRect(QStringLiteral("İÜŞĞÇÖÂÎÛgjpqyş"));
    const int over = std::max({0, -ink.top() - fm.ascent(), ink.bottom() + 1 - fm.descent()});
    return fm.height() + 2 * (over + 2);
}

void FitRowsToFont(QAbstractItemView *view)
{
    if (auto *grid = qobject_cast<QTableView *>(view)) {
        const int height = RowHeightFor(grid->font());
        grid->verticalHeader()->setMinimumSectionSize(height);
        grid->verticalHeader()->setDefaultSectionSize(height);
    } else if (qobject_cast<QListView *>(view)) {
        view->setItemDelegate(new TallEnoughRows(view));
    }
}
