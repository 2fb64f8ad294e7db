#pragma once
#include <QDialog>

class QCalendarWidget;
class QCheckBox;
class QPushButton;

// "Tarih Seçimi": a month calendar and whether the month and the year of the
// reminder go to 0 (every month, every year). Created and freed by the
// notes window for each use.
class Ttarih_secimi : public QDialog
{
    Q_OBJECT
public:
    explicit Ttarih_secimi(QWidget *parent = nullptr);

    QCalendarWidget *trhx;
    QCheckBox *_month; // "Ay'ı"
    QCheckBox *_year;  // "Yıl'ı"
    QPushButton *btnTamam;
    QPushButton *btnVazgec;
};
