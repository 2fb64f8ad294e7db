/*
 * A small amount dialog, created once, whose FixedEdit holds how near to their critical level the
 * cards of the report may be. amount() reads the edit's value, and accept keeps the dialog open
 * until the text is a number.
 */
#include "stock/browser/frm_kritik_miktar_sec.h"

#include "platform/messages.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/fixed_edit.h"

#include <QLabel>
#include <QPushButton>

QPointer<Tkritik_miktar_sec> kritik_miktar_sec;

Tkritik_miktar_sec::Tkritik_miktar_sec(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "kritik_miktar_sec", QStringLiteral("Miktar Belirleyiniz"), QSize(330, 130));
    auto *text = ui::place<QLabel>(this, "Label1", QRect(10, 8, 310, 36),
                                   QStringLiteral("Kritik Seviyeye kaç yaklaşık stokları görmek istiyorsunuz."));
    text->setWordWrap(true);
    ui::place<QLabel>(this, "Label2", QRect(10, 54, 60, 22), QStringLiteral("Miktar :"));
    CurrencyEdit1 = ui::place<FixedEdit>(this, "CurrencyEdit1", QRect(74, 52, 140, 24));
    CurrencyEdit1->setDisplayMask(QStringLiteral(",0.00;-,0.00"));
    Button1 = ui::place<QPushButton>(this, "Button1", QRect(126, 92, 96, 28), QStringLiteral("Tamam"));
    Button2 = ui::place<QPushButton>(this, "Button2", QRect(226, 92, 96, 28), QStringLiteral("Vazgeç"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &Tkritik_miktar_sec::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

Fixed Tkritik_miktar_sec::amount() const
{
    return CurrencyEdit1->value();
}

void Tkritik_miktar_sec::accept()
{
    // An unacceptable text warns and refocuses the edit instead of closing, so an accepted dialog
    // always holds a number.
    if (!CurrencyEdit1->hasAcceptableText()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nMiktar bir sayı olmalı."));
        CurrencyEdit1->setFocus();
        return;
    }
    QDialog::accept();
}
