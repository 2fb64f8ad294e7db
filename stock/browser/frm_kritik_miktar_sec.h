#pragma once
#include "platform/money.h"

#include <QDialog>
#include <QPointer>

class FixedEdit;
class QPushButton;

// "Miktar Belirleyiniz": how far above their critical level the cards of
// the critical report may be. Created once; keeps its amount.
class Tkritik_miktar_sec : public QDialog
{
    Q_OBJECT
public:
    explicit Tkritik_miktar_sec(QWidget *parent = nullptr);

    FixedEdit *CurrencyEdit1;
    QPushButton *Button1; // "Tamam"
    QPushButton *Button2; // "Vazgeç"

    Fixed amount() const;
    void accept() override;
};

extern QPointer<Tkritik_miktar_sec> kritik_miktar_sec;
