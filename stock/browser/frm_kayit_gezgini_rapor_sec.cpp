/*
 * Options dialog for the browser's balance reports, created once so its checks and dates carry
 * over between uses. The date pickers start at today and stay disabled until the date-range box is
 * on. prepareFor sets the zero-rows caption and whether the carry-over average box may be used,
 * and accept refuses a reversed range.
 */
#include "stock/browser/frm_kayit_gezgini_rapor_sec.h"

#include "platform/messages.h"
#include "shell/widgets/builders.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

QPointer<Tkayit_gezgini_rapor_sec> kayit_gezgini_rapor_sec;

namespace {
// Each picker starts at the current day and disabled; the range box's toggled signal enables it.
QDateEdit *datePicker(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *d = ui::datePicker(parent, name, geometry);
    d->setDate(QDate::currentDate());
    d->setEnabled(false);
    return d;
}
} // namespace

Tkayit_gezgini_rapor_sec::Tkayit_gezgini_rapor_sec(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "kayit_gezgini_rapor_sec", QStringLiteral("Rapor Seçenekleri"), QSize(520, 210));
    CheckBox1 = ui::place<QCheckBox>(this, "CheckBox1", QRect(12, 10, 500, 22),
                                     QStringLiteral("İşlemi belirli bir tarih aralığında yap ( hareket tarihi )"));
    ui::place<QLabel>(this, "Label1", QRect(32, 40, 110, 22), QStringLiteral("Başlangıç Tarihi"));
    ba = datePicker(this, "ba", QRect(146, 40, 110, 24));
    ui::place<QLabel>(this, "Label2", QRect(32, 70, 110, 22), QStringLiteral("Bitiş Tarihi"));
    bi = datePicker(this, "bi", QRect(146, 70, 110, 24));
    CheckBox2 = ui::place<QCheckBox>(this, "CheckBox2", QRect(12, 104, 500, 22),
                                     QStringLiteral("Bakiye miktarı sıfır olan stokları rapor'a ekle"));
    CheckBox3 = ui::place<QCheckBox>(
        this, "CheckBox3", QRect(12, 132, 500, 22),
        QStringLiteral("Toplam Devir Tutarı / Toplam Devir Miktarını Ortalama Giriş Fiyatına ekle"));
    // Disabled until prepareFor allows it for the report that uses it.
    CheckBox3->setEnabled(false);
    Button1 = ui::place<QPushButton>(this, "Button1", QRect(312, 172, 96, 28), QStringLiteral("Tamam"));
    Button2 = ui::place<QPushButton>(this, "Button2", QRect(414, 172, 96, 28), QStringLiteral("Vazgeç"));
    Button1->setDefault(true);
    // Both pickers follow the range box, so the dates can only be changed with the range on.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        ba->setEnabled(on);
        bi->setEnabled(on);
    });
    connect(Button1, &QPushButton::clicked, this, &Tkayit_gezgini_rapor_sec::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tkayit_gezgini_rapor_sec::prepareFor(bool outgoing, bool carryAverageAllowed)
{
    CheckBox2->setText(outgoing ? QStringLiteral("Çıkış miktarı sıfır olan stokları rapor'a ekle")
                                : QStringLiteral("Bakiye miktarı sıfır olan stokları rapor'a ekle"));
    CheckBox3->setEnabled(carryAverageAllowed);
}

// Refuses only a reversed range while the range box is on. Equal days pass: start and end both on
// one day list that day.
void Tkayit_gezgini_rapor_sec::accept()
{
    // A reversed range would list nothing without saying why.
    if (CheckBox1->isChecked() && bi->date() < ba->date()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBaşlangıç tarihi bitiş tarihinden büyük olamaz."));
        // Focus goes to the start date and the dialog stays open.
        ba->setFocus();
        return;
    }
    QDialog::accept();
}
