#pragma once
#include "stock/browser/repricing.h"

#include <QDialog>
#include <QPointer>

class FixedEdit;
class QComboBox;
class QPushButton;

// "Stok Fiyat Ayarla": which price is computed from which, and the steps
// between. The last accepted values are kept in "Ayarlar.ini" for the
// browser and the card editor alike.
class Tstok_fiyatlandirma_sec2 : public QDialog
{
    Q_OBJECT
public:
    explicit Tstok_fiyatlandirma_sec2(QWidget *parent = nullptr);

    QComboBox *lst1; // target price
    QComboBox *lst2; // base price
    FixedEdit *ppr1; // discount included %
    FixedEdit *ppr2; // VAT included %
    QComboBox *lst0; // operation
    FixedEdit *ppr3; // its percentage or amount
    FixedEdit *ppr4; // VAT to add %
    QPushButton *RzButton1; // "Tamam [F11]"
    QPushButton *RzButton2; // "Vazgeç"

    bool drm = false;

    RepriceSettings settings() const;
    void confirm();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern QPointer<Tstok_fiyatlandirma_sec2> stok_fiyatlandirma_sec2;
// The shared instance, created on first use.
Tstok_fiyatlandirma_sec2 *RepricingDialog();
