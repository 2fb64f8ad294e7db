/*
 * Builds a fixed-size dialog with a wrapping plain-text label, a line edit and two buttons, and
 * records in the global InputAccepted how the dialog was last closed. On an opening show it resets
 * that flag and both button captions, so a caller that changed the captions or read an earlier
 * result starts clean. The OK and cancel slots set the flag before closing the dialog. ask() runs
 * the dialog through modal::exec and returns the flag, not the exec result, and callers then read
 * txt_msg.
 */
#include "common/frm_input_form.h"

#include "platform/modal.h"
#include "platform/window_opening.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

bool InputAccepted = false;

Tinput_form::Tinput_form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("input_form"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(354, 116);

    lbl_info = new QLabel(this);
    lbl_info->setObjectName(QStringLiteral("lbl_info"));
    lbl_info->setGeometry(8, 8, 271, 77);
    lbl_info->setWordWrap(true);
    lbl_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_info->setTextFormat(Qt::PlainText);

    btn_ok = new QPushButton(QStringLiteral("Tamam"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(283, 7, 65, 25);
    btn_ok->setDefault(true);

    btn_cancel = new QPushButton(QStringLiteral("İptal"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setGeometry(283, 39, 65, 25);

    txt_msg = new QLineEdit(this);
    txt_msg->setObjectName(QStringLiteral("txt_msg"));
    txt_msg->setGeometry(8, 88, 340, 21);

    connect(btn_ok, &QPushButton::clicked, this, &Tinput_form::btn_okClick);
    connect(btn_cancel, &QPushButton::clicked, this, &Tinput_form::btn_cancelClick);
    // Esc and the close box reject the dialog, leaving InputAccepted false.
}

void Tinput_form::showEvent(QShowEvent *event)
{
    // A show that showing::isOpening does not count as an opening goes straight to QDialog and
    // keeps the flag and captions as they are.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    InputAccepted = false;
    btn_ok->setText(QStringLiteral("Tamam"));
    btn_cancel->setText(QStringLiteral("İptal"));
    txt_msg->setFocus();
    QDialog::showEvent(event);
}

void Tinput_form::btn_okClick()
{
    InputAccepted = true;
    accept();
}

void Tinput_form::btn_cancelClick()
{
    InputAccepted = false;
    reject();
}

bool Tinput_form::ask()
{
    modal::exec(this);
    return InputAccepted;
}
