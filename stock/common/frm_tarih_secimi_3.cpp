/*
 * Modal date-range dialog kept as one instance for the run. Each opening sets both dates to today
 * and clears DURUM. Tamam checks that the end is not before the start, then accepts with DURUM
 * set. ask() runs the dialog modally and returns DURUM, after which startDate and endDate give the
 * range.
 */
#include "stock/common/frm_tarih_secimi_3.h"

#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

Ttarih_secimi_3::Ttarih_secimi_3(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "tarih_secimi_3", QStringLiteral("Tarih Aralığı Belirleyin"), QSize(280, 150));
    // These flags give a title bar and a close button, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *group = ui::place<QGroupBox>(this, "GroupBox1", QRect(8, 6, 264, 100));
    ui::place<QLabel>(group, "Label1", QRect(12, 24, 112, 22), QStringLiteral("Başlangıç Tarihi"));
    ba = ui::datePicker(group, "ba", QRect(130, 22, 120, 24));
    ui::place<QLabel>(group, "Label2", QRect(12, 62, 112, 22), QStringLiteral("Bitiş Tarihi"));
    bi = ui::datePicker(group, "bi", QRect(130, 60, 120, 24));

    Button1 = ui::place<QPushButton>(this, "Button1", QRect(112, 116, 75, 26), QStringLiteral("Tamam"));
    // Default button, so Enter in the date fields confirms.
    Button1->setDefault(true);
    Button2 = ui::place<QPushButton>(this, "Button2", QRect(196, 116, 75, 26), QStringLiteral("Vazgeç"));

    connect(Button1, &QPushButton::clicked, this, &Ttarih_secimi_3::confirm);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    EnableWindowDrag(this, {this});
}

void Ttarih_secimi_3::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // Cleared on every opening, so any close other than Tamam leaves it false.
    DURUM = false;
    const QDate today = QDate::currentDate();
    ba->setDate(today);
    bi->setDate(today);
    ba->setFocus();
    QDialog::showEvent(event);
}

void Ttarih_secimi_3::confirm()
{
    // Equal dates are a range of one day.
    if (bi->date() < ba->date()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBaşlangıç tarihi bitiş tarihinden büyük olamaz."),
                    msg::Ok, msg::Ok, this);
        // The dialog stays open with focus back on the start date.
        ba->setFocus();
        return;
    }
    DURUM = true;
    accept();
}

void Ttarih_secimi_3::keyPressEvent(QKeyEvent *event)
{
    // An unmodified F12 cancels, the same as Vazgeç.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event); // Esc rejects
}

bool Ttarih_secimi_3::ask()
{
    // Blocks until the dialog closes; DURUM then tells Tamam apart from every other way out.
    modal::exec(this);
    return DURUM;
}

QDate Ttarih_secimi_3::startDate() const
{
    return ba->date();
}

QDate Ttarih_secimi_3::endDate() const
{
    return bi->date();
}

Ttarih_secimi_3 *tarih_secimi_3()
{
    // Guarded pointer, so a destroyed instance is rebuilt on the next call.
    static QPointer<Ttarih_secimi_3> instance;
    if (!instance)
        instance = new Ttarih_secimi_3;
    return instance;
}
