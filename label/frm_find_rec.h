#pragma once
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Kayıt Bul": which column to search and the text a record begins with.
class Tfind_rec : public QDialog
{
    Q_OBJECT
public:
    explicit Tfind_rec(QWidget *parent = nullptr);

    int field() const; // 0 = Numara (NM), 1 = Tanım (TN)

    QGroupBox *sx;
    QRadioButton *sxNumara;
    QRadioButton *sxTanim;
    QLineEdit *ex;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;

protected:
    void showEvent(QShowEvent *event) override;
};
