/*
 * A single shared dialog asking for one of four prices. PriceLevelDialog creates it lazily. Each
 * opening rebuilds the radio captions, notes which price the general settings use for stock entry
 * and for stock exit, then widens the window to fit. The caller reads FiyatBelirleOK and
 * chosenPrice after the dialog closes. Because the instance is kept, the checked radio carries
 * over to the next showing.
 */
#include "stock/common/frm_fiyatbelirle.h"

#include "shell/frm_genel_ayarlar.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "platform/window_opening.h"

#include <QComboBox>

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

bool FiyatBelirleOK = false;
QPointer<Tfiyatbelirle> fiyatbelirle;

int EntryPriceLevel()
{
    // Without the settings window the level is 4, which matches none of the four radios, so no
    // caption gets a note.
    return genel_ayarlar ? genel_ayarlar->FIY5->currentIndex() : 4;
}

int ExitPriceLevel()
{
    return genel_ayarlar ? genel_ayarlar->FIY6->currentIndex() : 4;
}

Tfiyatbelirle::Tfiyatbelirle(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "fiyatbelirle", QStringLiteral(".:: Fiyat Seçimi ::."), {300, 170});
    GroupBox1 = ui::place<QGroupBox>(this, "GroupBox1", {10, 4, 280, 118});
    GroupBox1->setTitle(QStringLiteral("Fiyat Seçimi"));
    F1 = ui::place<QRadioButton>(GroupBox1, "F1", {12, 20, 250, 22});
    F2 = ui::place<QRadioButton>(GroupBox1, "F2", {12, 44, 250, 22});
    F3 = ui::place<QRadioButton>(GroupBox1, "F3", {12, 68, 250, 22});
    F4 = ui::place<QRadioButton>(GroupBox1, "F4", {12, 92, 250, 22});
    F1->setChecked(true);
    btnTamam = ui::place<QPushButton>(this, "btnTamam", {110, 130, 85, 28}, QStringLiteral("T&amam"));
    btnVazgec = ui::place<QPushButton>(this, "btnVazgec", {205, 130, 85, 28}, QStringLiteral("&Vazgeç"));
    btnTamam->setDefault(true);
    connect(btnTamam, &QPushButton::clicked, this, [this] {
        FiyatBelirleOK = true;
        accept();
    });
    connect(btnVazgec, &QPushButton::clicked, this, [this] {
        FiyatBelirleOK = false;
        reject();
    });
    EnableWindowDrag(this, {this});
}

// Example: a caption needing 300 px gives a radio width of 304 and a window width of 354, the
// group box 334, Tamam at 164 and Vazgeç at 259. At the designed 250 this yields 300, 280, 110 and
// 205, the constructor's layout.
void Tfiyatbelirle::fitToCaptions()
{
    // As wide as the longest caption needs (both settings on one price give
    // two notes), never narrower than designed; the buttons stay right.
    int radio = 250;
    for (const QRadioButton *r : {F1, F2, F3, F4})
        radio = std::max(radio, r->sizeHint().width() + 4);
    const int width = radio + 50;
    for (QRadioButton *r : {F1, F2, F3, F4})
        r->resize(radio, r->height());
    GroupBox1->resize(width - 20, GroupBox1->height());
    btnTamam->move(width - 190, btnTamam->y());
    btnVazgec->move(width - 95, btnVazgec->y());
    setFixedWidth(width);
}

int Tfiyatbelirle::chosenPrice() const
{
    const QRadioButton *radios[] = {F1, F2, F3, F4};
    for (int i = 0; i < 4; ++i)
        if (radios[i]->isChecked())
            return i;
    // Falls back to the first price when no radio is checked.
    return 0;
}

void Tfiyatbelirle::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    QRadioButton *radios[] = {F1, F2, F3, F4};
    // Captions are rebuilt from scratch so notes from earlier settings do not pile up; the "&"
    // gives each radio its digit as an accelerator.
    for (int i = 0; i < 4; ++i)
        radios[i]->setText(QStringLiteral("&%1.Fiyat").arg(i + 1));
    const int in = EntryPriceLevel(), out = ExitPriceLevel();
    // Levels outside 0-3 add no note; when entry and exit use the same level, both notes go on one
    // caption.
    if (in >= 0 && in < 4)
        radios[in]->setText(radios[in]->text() + QStringLiteral("(Stok Giriş Fiyatı) "));
    if (out >= 0 && out < 4)
        radios[out]->setText(radios[out]->text() + QStringLiteral("(Stok Çıkış Fiyatı)"));
    fitToCaptions();
    // Reset after relabelling, so only Tamam during this opening can make it true.
    FiyatBelirleOK = false;
    QDialog::showEvent(event);
}

void Tfiyatbelirle::keyPressEvent(QKeyEvent *event)
{
    // F12 closes without touching the flag, which stays false from the opening.
    if (event->key() == Qt::Key_F12) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

Tfiyatbelirle *PriceLevelDialog()
{
    // The QPointer becomes null if the dialog is deleted, and a new parentless one is made on the
    // next call.
    if (!fiyatbelirle)
        fiyatbelirle = new Tfiyatbelirle;
    return fiyatbelirle;
}
