#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class WholeNumberEdit;

// "Numaratör": the range, the common text and the number pattern of a
// serial numbering run. "Tamam" closes only on a usable range.
class Tnumfrom : public QDialog
{
    Q_OBJECT
public:
    explicit Tnumfrom(QWidget *parent = nullptr);

    WholeNumberEdit *e1; // first number
    WholeNumberEdit *e2; // last number
    QLineEdit *e3;      // common description
    QLineEdit *Edit1;   // number pattern
    QPushButton *RzBitBtn3;
    QCheckBox *CheckBox2; // use the pattern
    QCheckBox *CheckBox1; // description = number
    QPushButton *RzBitBtn1;
    QPushButton *RzBitBtn2;

private:
    void acceptRange();
    void showFormatHelp();
};
