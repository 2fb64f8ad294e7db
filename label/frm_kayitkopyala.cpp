/*
 * Builds a fixed-size dialog that asks for a copy count: a label, the spin box e1, and Tamam and
 * Vazgeç buttons wired to accept and reject. The caller reads e1->value() once the dialog is
 * accepted. The dialog checks nothing beyond the spin box's own range.
 */
#include "label/frm_kayitkopyala.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

Tkayitkopyala::Tkayitkopyala(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("kayitkopyala"));
    setWindowTitle(QStringLiteral("Kayıt Kopyala"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(300, 96);

    Label1 = new QLabel(QStringLiteral("Aktif kayıt nekadar çoğantılacak ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 284, 20);

    e1 = new QSpinBox(this);
    e1->setObjectName(QStringLiteral("e1"));
    e1->setGeometry(8, 32, 284, 24);
    // The range keeps the count at 1 or more, so an accepted dialog never asks for zero copies.
    // The spin box does not take a value above 9999999.
    e1->setRange(1, 9999999);
    e1->setValue(1);

    btn_ok = new QPushButton(QStringLiteral("Tamam"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(134, 64, 75, 25);
    btn_ok->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setGeometry(217, 64, 75, 25);

    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}
