/*
 * Shows a fixed-size warning dialog with a message, two radio-button options and Tamam/Vazgeç
 * buttons, and records in the global ChoiceAccepted whether Tamam closed it. ask() runs the dialog
 * through modal::exec and then returns that flag. showEvent clears the flag on each real opening,
 * so any other way of closing leaves it false.
 */
#include "shell/frm_tekli_mesaj.h"

#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/widgets/window_drag.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

// Set to true only by the Tamam handler; cleared by Vazgeç and by each opening in showEvent.
bool ChoiceAccepted = false;
QPointer<Ttekli_mesaj> tekli_mesaj;

Ttekli_mesaj::Ttekli_mesaj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("tekli_mesaj"));
    setWindowTitle(QStringLiteral("Uyarı"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(330, 150);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 10, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

    mesaj = new QLabel(QStringLiteral("Lütfen bir seçim yapınız."), this);
    mesaj->setObjectName(QStringLiteral("mesaj"));
    mesaj->setGeometry(52, 10, 268, 40);
    mesaj->setWordWrap(true);
    mesaj->setTextFormat(Qt::PlainText);

    auto *Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(10, 54, 310, 2);

    sec1 = new QRadioButton(QStringLiteral("Birinci seçenek"), this);
    sec1->setObjectName(QStringLiteral("sec1"));
    sec1->setGeometry(20, 62, 300, 20);
    // sec1 starts checked, and the two auto-exclusive radio buttons share one parent, so exactly
    // one option is selected from the start.
    sec1->setChecked(true);
    sec2 = new QRadioButton(QStringLiteral("İkinci seçenek"), this);
    sec2->setObjectName(QStringLiteral("sec2"));
    sec2->setGeometry(20, 84, 300, 20);

    Button1 = new QPushButton(QStringLiteral("Tamam"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(160, 115, 75, 25);
    // As the default button, Tamam is pressed by Enter.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(245, 115, 75, 25);

    connect(Button1, &QPushButton::clicked, this, [this] {
        ChoiceAccepted = true;
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        ChoiceAccepted = false;
        reject();
    });
    EnableWindowDrag(this, {this, mesaj});
}

void Ttekli_mesaj::showEvent(QShowEvent *event)
{
    // Show events that showing::isOpening does not count as an opening pass through without
    // touching the flag.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    ChoiceAccepted = false;
    QDialog::showEvent(event);
}

void Ttekli_mesaj::keyPressEvent(QKeyEvent *event)
{
    // F12 closes without setting the flag, so ask() returns false, as with Vazgeç.
    if (event->key() == Qt::Key_F12) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Ttekli_mesaj::ask()
{
    // Once modal::exec returns, the flag is true only if Tamam was pressed since this opening.
    modal::exec(this);
    return ChoiceAccepted;
}
