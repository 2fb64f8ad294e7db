/*
 * A dialog that lists the companies a card can be copied to, each with a check box, and hands back
 * the checked ones. The list is rebuilt from TransferTargets only on an opening show. Each row
 * keeps the company's code and name in item data. checkedCompanies reads that data back in list
 * order. A context menu checks or clears every row. "Aktar" accepts the dialog, while "Vazgeç" and
 * F12 reject it.
 */
#include "stock/browser/frm_sirket_secimi.h"

#include "shell/widgets/builders.h"
#include "shell/widgets/row_height.h"
#include "platform/window_opening.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

QPointer<Tsirket_secimi> sirket_secimi;

namespace {
// Code and name sit in their own roles, so checkedCompanies can rebuild a TransferCompany without
// parsing the display text from c.item().
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
} // namespace

Tsirket_secimi::Tsirket_secimi(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "sirket_secimi", QStringLiteral("Şirket Seçimi"), QSize(320, 300));
    Lst1x = ui::place<QListWidget>(this, "Lst1x", QRect(8, 8, 304, 246));
    FitRowsToFont(Lst1x);
    Button1 = ui::place<QPushButton>(this, "Button1", QRect(8, 264, 148, 28), QStringLiteral("Aktar"));
    Button2 = ui::place<QPushButton>(this, "Button2", QRect(164, 264, 148, 28), QStringLiteral("Vazgeç [F12]"));
    ppSc = ui::make<QMenu>(this, "ppSc");
    ppSc->addAction(QStringLiteral("Tümünü Seç"), this, [this] { setAllChecked(true); });
    ppSc->addAction(QStringLiteral("Seçimi Temizle"), this, [this] { setAllChecked(false); });
    Lst1x->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Lst1x, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ppSc->popup(Lst1x->viewport()->mapToGlobal(at)); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_F12), this, this, &QDialog::reject);
}

void Tsirket_secimi::showEvent(QShowEvent *event)
{
    // When showing::isOpening does not report an opening show, the rows and the user's checks stay
    // as they are.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // Clearing first keeps a reopened dialog from holding the previous rows twice, and every
    // company starts unchecked.
    Lst1x->clear();
    for (const TransferCompany &c : TransferTargets()) {
        auto *item = new QListWidgetItem(c.item(), Lst1x);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(kCodeRole, c.KOD);
        item->setData(kNameRole, c.AD);
    }
    QDialog::showEvent(event);
}

QList<TransferCompany> Tsirket_secimi::checkedCompanies() const
{
    QList<TransferCompany> out;
    // Rows are read in list order, so the result follows the order TransferTargets gave them.
    for (int i = 0; i < Lst1x->count(); ++i) {
        const QListWidgetItem *item = Lst1x->item(i);
        if (item->checkState() == Qt::Checked)
            out << TransferCompany{item->data(kCodeRole).toString(), item->data(kNameRole).toString()};
    }
    return out;
}

void Tsirket_secimi::setAllChecked(bool checked)
{
    for (int i = 0; i < Lst1x->count(); ++i)
        Lst1x->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
