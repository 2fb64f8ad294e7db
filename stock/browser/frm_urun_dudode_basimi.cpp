/*
 * Builds a fixed-size dialog that collects the label export choices and hands them over as
 * LabelExportOptions. The constructor lays out the date range, the balance check boxes, the price
 * and number combo boxes and the two buttons. It then wires the listing check box to
 * listOnlyToggled and the buttons to accept and reject. accept checks the date order, fixes
 * currencyText from the currency check box and sets DURUM before closing. options() reads the
 * widgets afterwards, so currencyText reflects the check box only as of the last accepted close.
 */
#include "stock/browser/frm_urun_dudode_basimi.h"

#include "db/program_globals.h"
#include "platform/messages.h"
#include "shell/widgets/builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Both pickers start on the same fixed date, so a fresh dialog passes the date-order check in
// accept until the user changes one of them.
QDateEdit *datePicker(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *d = ui::datePicker(parent, name, geometry);
    d->setDate(QDate(2003, 2, 14));
    return d;
}
} // namespace

Turun_dudode_basimi::Turun_dudode_basimi(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "urun_dudode_basimi", QStringLiteral("Ürün Vovada Basımı"), QSize(600, 420));
    auto *range = ui::place<QGroupBox>(this, "GroupBox1", QRect(8, 6, 584, 150));
    ui::place<QLabel>(range, "Label1", QRect(12, 14, 110, 22), QStringLiteral("Başlangıç Tarihi"));
    ba = datePicker(range, "ba", QRect(126, 14, 110, 24));
    ui::place<QLabel>(range, "Label2", QRect(262, 14, 90, 22), QStringLiteral("Bitiş Tarihi"));
    bi = datePicker(range, "bi", QRect(356, 14, 110, 24));
    CheckBox1 = ui::place<QCheckBox>(
        range, "CheckBox1", QRect(12, 46, 486, 22),
        QStringLiteral("Stok Bakiye Miktarını Hesaplarken (Giriş - Çıkış) Tarih Aralığı Kullan"));
    CheckBox3 = ui::place<QCheckBox>(range, "CheckBox3", QRect(12, 72, 486, 22),
                                     QStringLiteral("Yıl başı miktarılarını bakiye miktarına ekle"));
    CheckBox2 = ui::place<QCheckBox>(range, "CheckBox2", QRect(12, 98, 486, 22),
                                     QStringLiteral("Bakiyesi 0 (Sıfır) stokları tek kayıt olarak barkod bastır"));
    CheckBox5 = ui::place<QCheckBox>(
        this, "CheckBox5", QRect(12, 162, 584, 36),
        QStringLiteral("Stok Kayıt Gezgininde bulunan stok kartlarını kullan ( bakiye miktarlarını hesaplama )"));
    ui::place<QLabel>(this, "Label3", QRect(12, 204, 496, 20),
                      QStringLiteral("Stok adı yanında hangi Stok Fiyatını kullanmak istersiniz"));
    ComboBox1 = ui::place<QComboBox>(this, "ComboBox1", QRect(12, 226, 260, 24));
    // The item index becomes priceChoice in options(): 0 gives no suffix, 1 to 4 one price, 5
    // prices 1 and 2, and 6 prices 3 and 4, matching the cases LabelSuffix switches on.
    ComboBox1->addItems({QStringLiteral("Fiyat Gösterme"), QStringLiteral("Fiyat 1"), QStringLiteral("Fiyat 2"),
                         QStringLiteral("Fiyat 3"), QStringLiteral("Fiyat 4"), QStringLiteral("Fiyat 1 ; Fiyat 2"),
                         QStringLiteral("Fiyat 3 ; Fiyat 4")});
    CheckBox4 = ui::place<QCheckBox>(this, "CheckBox4", QRect(284, 226, 224, 24),
                                     QStringLiteral("Para Birimi Simgesi Kullan"));
    // Checked by default, so accept puts a space and the program's currency symbol into
    // currencyText unless the user clears it.
    CheckBox4->setChecked(true);
    ui::place<QLabel>(this, "Label4", QRect(12, 262, 496, 20), QStringLiteral("Vovada Numarası Olarak Kullan;"));
    ComboBox2 = ui::place<QComboBox>(this, "ComboBox2", QRect(12, 284, 260, 24));
    // Index 1 turns options().barcodes on, so the export uses the card's barcode numbers instead
    // of its stock code.
    ComboBox2->addItems({QStringLiteral("Stok Numarası"), QStringLiteral("Stok Vovada Numarası")});
    Button1 = ui::place<QPushButton>(this, "Button1", QRect(392, 380, 96, 30), QStringLiteral("Tamam"));
    Button2 = ui::place<QPushButton>(this, "Button2", QRect(494, 380, 96, 30), QStringLiteral("Vazgeç"));
    Button1->setDefault(true);
    connect(CheckBox5, &QCheckBox::toggled, this, &Turun_dudode_basimi::listOnlyToggled);
    // Tamam goes through the overridden accept so the date check runs; Vazgeç calls
    // QDialog::reject directly and leaves DURUM false.
    connect(Button1, &QPushButton::clicked, this, &Turun_dudode_basimi::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Listing cards one label each ignores balances. Turning it on clears the date-range box and
// disables every balance control along with both dates. Turning it off enables them again but
// leaves the date-range box unchecked.
void Turun_dudode_basimi::listOnlyToggled(bool on)
{
    if (on)
        CheckBox1->setChecked(false);
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox3),
                       static_cast<QWidget *>(CheckBox2), static_cast<QWidget *>(ba), static_cast<QWidget *>(bi)})
        w->setEnabled(!on);
}

void Turun_dudode_basimi::accept()
{
    // An end date before the start keeps the dialog open, warns and moves focus to the start date;
    // equal dates are accepted.
    if (bi->date() < ba->date()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBaşlangıç tarihi bitiş tarihinden büyük olamaz."));
        ba->setFocus();
        return;
    }
    // When checked, currencyText becomes a space followed by ProgramGlobals::MNSYMBOL, which
    // LabelSuffix appends after each price; when unchecked it is empty.
    currencyText = CheckBox4->isChecked() ? u' ' + ProgramGlobals::MNSYMBOL : QString();
    DURUM = true;
    QDialog::accept();
}

// The dates are copied even when dateRange is false, and currency is read from currencyText rather
// than from the check box.
LabelExportOptions Turun_dudode_basimi::options() const
{
    LabelExportOptions o;
    o.dateRange = CheckBox1->isChecked();
    o.start = ba->date();
    o.end = bi->date();
    o.yearStart = CheckBox3->isChecked();
    o.zeroAsOne = CheckBox2->isChecked();
    o.listOnly = CheckBox5->isChecked();
    o.priceChoice = ComboBox1->currentIndex();
    o.currency = currencyText;
    o.barcodes = ComboBox2->currentIndex() == 1;
    return o;
}
