/*
 * Builds the numbering dialog. It holds two whole-number edits for the first and last number, a
 * common text, a pattern edit with a help button, and two check boxes. Tamam goes through
 * acceptRange(), which closes the dialog only when serialRangeValid approves e1 and e2. Otherwise
 * it shows a warning and leaves the values in place for correction. The texts and check boxes are
 * not read here; they are public fields for the caller to read after the dialog closes.
 */
#include "label/frm_numfrom.h"

#include "label/serial_numbers.h"
#include "label/whole_number_edit.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Places a 150-pixel-wide caption to the left of an edit whose top is at y. The 3-pixel drop lines
// the 18-pixel text up with the 24-pixel edit. The label belongs to parent, so callers may drop
// the returned pointer.
QLabel *caption(const QString &text, QWidget *parent, int y)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(8, y + 3, 150, 18);
    return l;
}
} // namespace

Tnumfrom::Tnumfrom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("numfrom"));
    setWindowTitle(QStringLiteral("Numaratör"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(340, 212);

    caption(QStringLiteral("Başlangıç Numarası"), this, 8);
    e1 = new WholeNumberEdit(this);
    e1->setObjectName(QStringLiteral("e1"));
    e1->setGeometry(160, 8, 172, 24);

    caption(QStringLiteral("Bitiş Numarası"), this, 38);
    e2 = new WholeNumberEdit(this);
    e2->setObjectName(QStringLiteral("e2"));
    e2->setGeometry(160, 38, 172, 24);

    caption(QStringLiteral("Toplu Tanım"), this, 68);
    e3 = new QLineEdit(this);
    e3->setObjectName(QStringLiteral("e3"));
    e3->setGeometry(160, 68, 172, 24);

    caption(QStringLiteral("Sayısal Format (Hane)"), this, 98);
    // Starts at four zeros, the same pattern that showFormatHelp explains.
    Edit1 = new QLineEdit(QStringLiteral("0000"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(160, 98, 140, 24);
    RzBitBtn3 = new QPushButton(QStringLiteral("?"), this);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    RzBitBtn3->setGeometry(306, 98, 26, 24);

    CheckBox2 = new QCheckBox(QStringLiteral("Format Kullan"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(160, 128, 172, 20);
    CheckBox1 = new QCheckBox(QStringLiteral("Tanım=Numara"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(160, 150, 172, 20);

    RzBitBtn1 = new QPushButton(QStringLiteral("Tamam"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setGeometry(174, 180, 75, 25);
    RzBitBtn1->setDefault(true);
    RzBitBtn2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    RzBitBtn2->setGeometry(257, 180, 75, 25);

    // Tamam is not wired to accept() directly, so pressing Enter, which triggers this default
    // button, also goes through the range check.
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tnumfrom::acceptRange);
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tnumfrom::showFormatHelp);
}

void Tnumfrom::acceptRange()
{
    // Both numbers are passed as they read now. On failure the dialog stays open with the user's
    // values untouched.
    if (!serialRangeValid(e1->value(), e2->value())) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBAŞLANGIÇ VE BİTİŞ NUMARALARI UYGUN DEĞİL."), msg::Ok,
                    msg::Ok, this);
        return;
    }
    accept();
}

void Tnumfrom::showFormatHelp()
{
    msg::dialog(msg::Kind::Information,
                QStringLiteral("Kullanımı:\r\n0000 formatının sonucu\r\n\r\n1 rakamını 0001\r\n10 rakamını "
                               "0010\r\n100 rakamını 0100\r\n1000 rakamını 1000\r\n\r\nolarak yansıtır.\r\n\r\n*** "
                               "hane sayısı arttırımı için Sıfır sayısını arttırın"),
                msg::Ok, msg::Ok, this);
}
