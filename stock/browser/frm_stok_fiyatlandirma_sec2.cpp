/*
 * A dialog that gathers the settings for recomputing a stock price and keeps the last accepted
 * ones in the FIYAT_AYAR section of Ayarlar. The settings are the target and base price slots, the
 * discount and VAT the base includes, an operation with its amount, and a VAT to add. An opening
 * show reloads every field from that section. confirm checks that each number edit holds
 * acceptable text and that RepriceSettingsValid accepts settings(). It then writes the fields
 * back, sets drm and accepts. Callers get the shared instance from RepricingDialog and read drm
 * and settings() after it closes.
 */
#include "stock/browser/frm_stok_fiyatlandirma_sec2.h"

#include "platform/messages.h"
#include "platform/window_opening.h"
#include "shell/settings.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/fixed_edit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

QPointer<Tstok_fiyatlandirma_sec2> stok_fiyatlandirma_sec2;

namespace {

// showEvent reads and confirm writes this same section, using each widget's object name as its
// key.
const QString kSection = QStringLiteral("FIYAT_AYAR");

QComboBox *priceList(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *c = ui::place<QComboBox>(parent, name, geometry);
    c->addItems({QStringLiteral("Fiyat1"), QStringLiteral("Fiyat2"), QStringLiteral("Fiyat3"), QStringLiteral("Fiyat4")});
    return c;
}

FixedEdit *number(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *e = ui::place<FixedEdit>(parent, name, geometry);
    e->setDisplayMask(QStringLiteral(",0.###;-,0.###"));
    return e;
}

} // namespace

Tstok_fiyatlandirma_sec2::Tstok_fiyatlandirma_sec2(QWidget *parent) : QDialog(parent)
{
    // The captions' column is as wide as its longest caption in the
    // desktop's font: none is cut.
    const QString captions[] = {QStringLiteral("Sonucun Aktarılacağı Fiyat Bölümü"),
                                QStringLiteral("Hesaplamada Kullanılacak Temel Bölüm"),
                                QStringLiteral("% İskonto İçerir"), QStringLiteral("% Kdv İçerir"),
                                QStringLiteral("Kdv ekle %")};
    // The caption column is at least 230 pixels, or a caption's label size hint plus 8 if wider.
    // The fields start 10 pixels after it, and the dialog ends 10 pixels after their 140-pixel
    // width. With 230, x is 250 and the width is 400.
    int captionWidth = 230;
    for (const QString &c : captions)
        captionWidth = std::max(captionWidth, QLabel(c).sizeHint().width() + 8);
    const int x = 10 + captionWidth + 10, width = x + 150;
    ui::setupFixedDialog(this, "stok_fiyatlandirma_sec2", QStringLiteral("Stok Fiyat Ayarla"), QSize(width, 300));
    ui::place<QLabel>(this, "Label1", QRect(10, 10, captionWidth, 22), captions[0]);
    lst1 = priceList(this, "lst1", QRect(x, 10, 140, 24));
    lst1->setToolTip(QStringLiteral("değiştirilecek fiyat"));
    ui::place<QLabel>(this, "Label2", QRect(10, 40, captionWidth, 22), captions[1]);
    lst2 = priceList(this, "lst2", QRect(x, 40, 140, 24));
    ui::place<QLabel>(this, "Label3", QRect(10, 74, captionWidth, 22), captions[2]);
    ppr1 = number(this, "ppr1", QRect(x, 74, 140, 24));
    ui::place<QLabel>(this, "Label4", QRect(10, 104, captionWidth, 22), captions[3]);
    ppr2 = number(this, "ppr2", QRect(x, 104, 140, 24));
    auto *result = ui::place<QGroupBox>(this, "GroupBox1", QRect(10, 136, width - 20, 60), QStringLiteral("Sonuç Hesap"));
    lst0 = ui::place<QComboBox>(result, "lst0", QRect(10, 24, 200, 24));
    lst0->addItems({QString(), QStringLiteral("İlave yap (%)"), QStringLiteral("İlave yap (+)"),
                    QStringLiteral("Eksilt (%)"), QStringLiteral("Eksilt (-)")});
    // ppr3 is placed in the group box's own coordinates. The box starts at 10, so x - 10 lines it
    // up with the fields outside.
    ppr3 = number(result, "ppr3", QRect(x - 10, 24, 140, 24));
    ui::place<QLabel>(this, "Label5", QRect(10, 208, captionWidth, 22), captions[4]);
    ppr4 = number(this, "ppr4", QRect(x, 208, 140, 24));
    // Both buttons are placed from the right edge, so they move with the computed width.
    RzButton1 = ui::place<QPushButton>(this, "RzButton1", QRect(width - 210, 258, 100, 30), QStringLiteral("Tamam [F11]"));
    RzButton2 = ui::place<QPushButton>(this, "RzButton2", QRect(width - 106, 258, 96, 30), QStringLiteral("Vazgeç"));
    // As the default button, it takes Enter in the dialog, and confirm runs just as for a click or
    // F11.
    RzButton1->setDefault(true);
    connect(RzButton1, &QPushButton::clicked, this, &Tstok_fiyatlandirma_sec2::confirm);
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tstok_fiyatlandirma_sec2::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // drm is cleared on each opening, so a showing closed with "Vazgeç" or F12 leaves it false.
    drm = false;
    const IniFile ini = Ayarlar();
    const auto index = [&](const char *key) {
        // A stored index is clamped to 0..4, the five operation entries, and a missing key gives
        // 0. The two price lists have four entries, so they are capped at 3 as well. A stored 7
        // gives lst0 4 and lst1 3.
        return std::clamp(ini.readInteger(kSection, QString::fromLatin1(key), 0), 0, 4);
    };
    lst0->setCurrentIndex(index("lst0"));
    lst1->setCurrentIndex(std::min(index("lst1"), 3));
    lst2->setCurrentIndex(std::min(index("lst2"), 3));
    const struct {
        FixedEdit *edit;
        const char *key;
    } numbers[] = {{ppr1, "ppr1"}, {ppr2, "ppr2"}, {ppr3, "ppr3"}, {ppr4, "ppr4"}};
    for (const auto &n : numbers)
        n.edit->setValue(toFixed(ini.readFloat(kSection, QString::fromLatin1(n.key), 0)));
    QDialog::showEvent(event);
}

void Tstok_fiyatlandirma_sec2::keyPressEvent(QKeyEvent *event)
{
    // F11 matches the "Tamam [F11]" caption and goes through the same checks as the button.
    if (event->key() == Qt::Key_F11) {
        confirm();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

RepriceSettings Tstok_fiyatlandirma_sec2::settings() const
{
    RepriceSettings s;
    // These are raw combo indices: operation 0 is the blank entry, and target and base 0..3 stand
    // for Fiyat1..Fiyat4.
    s.operation = lst0->currentIndex();
    s.target = lst1->currentIndex();
    s.base = lst2->currentIndex();
    s.discountIncluded = ppr1->value();
    s.vatIncluded = ppr2->value();
    s.amount = ppr3->value();
    s.vatToAdd = ppr4->value();
    return s;
}

void Tstok_fiyatlandirma_sec2::confirm()
{
    // The edits are checked in order. The first one with unacceptable text gets the focus and
    // nothing is saved.
    for (FixedEdit *e : {ppr1, ppr2, ppr3, ppr4})
        if (!e->hasAcceptableText()) {
            msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nYalnız sayı giriniz."));
            e->setFocus();
            return;
        }
    // A price that holds -100 % VAT has no price before it.
    if (!RepriceSettingsValid(settings())) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\n% Kdv İçerir -100 olamaz."));
        ppr2->setFocus();
        return;
    }
    // The values are written only after both checks pass, so a rejected entry never replaces the
    // stored settings.
    IniFile ini = Ayarlar();
    ini.writeInteger(kSection, QStringLiteral("lst0"), lst0->currentIndex());
    ini.writeInteger(kSection, QStringLiteral("lst1"), lst1->currentIndex());
    ini.writeInteger(kSection, QStringLiteral("lst2"), lst2->currentIndex());
    const struct {
        FixedEdit *edit;
        const char *key;
    } numbers[] = {{ppr1, "ppr1"}, {ppr2, "ppr2"}, {ppr3, "ppr3"}, {ppr4, "ppr4"}};
    for (const auto &n : numbers)
        ini.writeFloat(kSection, QString::fromLatin1(n.key), fromFixed(n.edit->value()));
    // drm is set before accept, so a caller that tests it after the dialog returns sees the
    // confirmation.
    drm = true;
    accept();
}

Tstok_fiyatlandirma_sec2 *RepricingDialog()
{
    // It is created without a parent on first use, or again after the QPointer has been cleared by
    // deletion.
    if (!stok_fiyatlandirma_sec2)
        stok_fiyatlandirma_sec2 = new Tstok_fiyatlandirma_sec2;
    return stok_fiyatlandirma_sec2;
}
