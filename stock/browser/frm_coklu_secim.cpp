/*
 * One shared multi-select dialog, created on first use by ChooseNames and reused afterwards.
 * ChooseNames refills the list from the class or group table, sets caption and heading and runs it
 * modally. acceptChoice joins the checked names, refuses a join over kChosenNamesLimit, and
 * otherwise stores it and sets fdrm. showEvent clears both fields on each opening, so a dialog
 * left by cancel reports no choice.
 */
#include "stock/browser/frm_coklu_secim.h"

#include "stock/browser/card_transfer.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/widgets/list_fillers.h"
#include "shell/widgets/builders.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

QPointer<Tcoklu_secim> coklu_secim;

Tcoklu_secim::Tcoklu_secim(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "coklu_secim", QStringLiteral("Grup Seçiniz"), QSize(300, 360));
    Label8 = ui::place<QLabel>(this, "Label8", QRect(10, 8, 240, 20), QStringLiteral("Grup Seçiniz"));
    SpeedButton3 = ui::place<QToolButton>(this, "SpeedButton3", QRect(262, 6, 28, 24));
    SpeedButton3->setText(QStringLiteral("✓"));
    SpeedButton3->setToolTip(QStringLiteral("Tümünü seç"));
    secim2 = ui::place<QListWidget>(this, "secim2", QRect(10, 34, 280, 280));
    MBtn1 = ui::place<QPushButton>(this, "MBtn1", QRect(10, 324, 136, 28), QStringLiteral("Tamam [F1]"));
    MBtn2 = ui::place<QPushButton>(this, "MBtn2", QRect(154, 324, 136, 28), QStringLiteral("Vazgeç"));
    connect(MBtn1, &QPushButton::clicked, this, &Tcoklu_secim::acceptChoice);
    connect(MBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tcoklu_secim::invertChecks);
}

void Tcoklu_secim::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    fdrm = false;
    secilenler.clear();
    QDialog::showEvent(event);
}

void Tcoklu_secim::keyPressEvent(QKeyEvent *event)
{
    // F1 accepts and F12 cancels, matching the two buttons.
    if (event->key() == Qt::Key_F1) {
        acceptChoice();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tcoklu_secim::invertChecks()
{
    // Flips each item's mark: checked items become unchecked, and with none checked all become
    // checked.
    for (int i = 0; i < secim2->count(); ++i) {
        QListWidgetItem *item = secim2->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void Tcoklu_secim::acceptChoice()
{
    QStringList checked;
    for (int i = 0; i < secim2->count(); ++i)
        if (secim2->item(i)->checkState() == Qt::Checked)
            checked << secim2->item(i)->text();
    const QString joined = JoinChosenNames(checked);
    // The join is checked before it is stored, so an over-long choice leaves the dialog open. For
    // example, ten names of 11 characters join to 10×11 + 9×3 = 137 characters, which is over 120.
    if (joined.size() > kChosenNamesLimit) {
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nSeçilen türler fazla. maksimum 120 karakterlik tür seçebilirsiniz."),
                 msg::Icon::Warning);
        return;
    }
    secilenler = joined;
    fdrm = true;
    accept();
}

bool ChooseNames(bool groups, QString *chosen)
{
    if (!coklu_secim)
        coklu_secim = new Tcoklu_secim;
    Tcoklu_secim *d = coklu_secim;
    try {
        // A list that cannot be read is reported and the dialog is not shown.
        FillItemsFromTable(d->secim2, groups ? QStringLiteral("gruplar") : QStringLiteral("siniflar"),
                           groups ? QStringLiteral("GRUP_ADI") : QStringLiteral("SINIF"));
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("FillItemsFromTable"), e.message(), e.statement());
        return false;
    }
    d->setWindowTitle(groups ? QStringLiteral("Çoklu Grup Seçimi:") : QStringLiteral("Çoklu Sınıf Seçimi:"));
    d->Label8->setText(groups ? QStringLiteral("Grup Seçiniz") : QStringLiteral("Sınıf Seçiniz"));
    modal::exec(d);
    // fdrm is set only by acceptChoice, so cancel, F12 or closing the window return false and
    // leave chosen untouched.
    if (!d->fdrm)
        return false;
    *chosen = d->secilenler;
    return true;
}
