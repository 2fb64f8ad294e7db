/*
 * Builds the fixed-size "Tarih Seçimi" dialog: a Turkish-locale calendar starting on Monday, two
 * boxes for dropping the month and the year of the chosen date, and buttons wired to accept and
 * reject. The caller runs it modally and then reads trhx, _month and _year directly.
 */
#include "stock/contacts/frm_tarih_secimi.h"

#include "shell/widgets/builders.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

Ttarih_secimi::Ttarih_secimi(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "tarih_secimi", QStringLiteral("Tarih Seçimi"), QSize(300, 292));
    // Keeps only the title and close button, with a fixed-size frame.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    trhx = ui::place<QCalendarWidget>(this, "trhx", QRect(8, 8, 284, 200));
    trhx->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    trhx->setFirstDayOfWeek(Qt::Monday);
    trhx->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    ui::place<QLabel>(this, "Label1", QRect(12, 216, 100, 20), QStringLiteral("sıfır döndür"));
    _month = ui::place<QCheckBox>(this, "_month", QRect(12, 238, 80, 20), QStringLiteral("Ay'ı"));
    _year = ui::place<QCheckBox>(this, "_year", QRect(96, 238, 80, 20), QStringLiteral("Yıl'ı"));
    btnTamam = ui::place<QPushButton>(this, "btnTamam", QRect(118, 258, 84, 28), QStringLiteral("Tamam"));
    btnVazgec = ui::place<QPushButton>(this, "btnVazgec", QRect(208, 258, 84, 28), QStringLiteral("Vazgeç"));
    // Enter accepts the dialog.
    btnTamam->setDefault(true);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}
