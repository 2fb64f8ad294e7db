#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// "Kayıt Kopyala": how many copies of the current record to append.
class Tkayitkopyala : public QDialog
{
    Q_OBJECT
public:
    explicit Tkayitkopyala(QWidget *parent = nullptr);

    QLabel *Label1;
    QSpinBox *e1;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};
