/*
 * Builds the fixed-size record search dialog: two radio buttons in a group box pick the column, a
 * line edit takes the text, and two buttons accept or reject. The caller reads field() and ex once
 * the dialog has closed. At each opening show the old text is selected and focused, so the next
 * search can simply be typed over it.
 */
#include "label/frm_find_rec.h"
#include "platform/window_opening.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tfind_rec::Tfind_rec(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("find_rec"));
    setWindowTitle(QStringLiteral("Kayıt Bul"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(300, 142);

    sx = new QGroupBox(QStringLiteral("Sorgulama Alanı"), this);
    sx->setObjectName(QStringLiteral("sx"));
    sx->setGeometry(8, 8, 284, 62);
    sxNumara = new QRadioButton(QStringLiteral("Numara"), sx);
    sxNumara->setObjectName(QStringLiteral("sxNumara"));
    // Numara is checked from the start, so field() gives 0 until Tanım is picked. The two buttons
    // share one parent, so checking one unchecks the other.
    sxNumara->setChecked(true);
    sxTanim = new QRadioButton(QStringLiteral("Tanım"), sx);
    sxTanim->setObjectName(QStringLiteral("sxTanim"));
    auto *box = new QVBoxLayout(sx);
    box->setContentsMargins(8, 2, 8, 2);
    box->addWidget(sxNumara);
    box->addWidget(sxTanim);

    ex = new QLineEdit(this);
    ex->setObjectName(QStringLiteral("ex"));
    ex->setGeometry(8, 78, 284, 22);

    btn_ok = new QPushButton(QStringLiteral("Tamam"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(134, 108, 75, 25);
    // As the default button, Tamam is pressed by Enter in the line edit, which accepts the dialog.
    btn_ok->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setGeometry(217, 108, 75, 25);

    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a column sends the user on to the text.
    for (QRadioButton *b : {sxNumara, sxTanim})
        connect(b, &QRadioButton::clicked, ex, [this] { ex->setFocus(); });
}

// The user comes to type: the search text takes the keys, the last one
// selected so that typing replaces it, and Enter searches for what was typed.
void Tfind_rec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Text and focus are reset only when showing::isOpening reports an opening; any other show
    // event ends after the base handler.
    if (!showing::isOpening(this, event))
        return;
    ex->selectAll();
    ex->setFocus(Qt::OtherFocusReason);
}

int Tfind_rec::field() const
{
    // The choice is read from the radio buttons at the time of the call and not stored, so it
    // gives the state in which the dialog was left.
    return sxTanim->isChecked() ? 1 : 0;
}
