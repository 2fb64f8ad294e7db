#pragma once
#include "stock/movements/quick_exit.h"

#include <QPointer>
#include <QWidget>

class FixedEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Hızlı Stok Çıkışı": one exit per scanned barcode or typed product
// number, at a counter. Non-modal, created once.
class Thizli_stok_cik : public QWidget
{
    Q_OBJECT
public:
    explicit Thizli_stok_cik(QWidget *parent = nullptr);
    ~Thizli_stok_cik() override;

    QComboBox *cmbAramaTuru;  // "Vovada Numarası", "Ürün Numarası"
    QLineEdit *edtArama;      // barcode or product number
    QLineEdit *edtStokKodu, *edtCinsi;
    FixedEdit *edtFiyat, *edtMiktar, *edtKdv, *edtIskonto;
    QLineEdit *edtAciklama;   // the counterparty
    QPushButton *btnSaMu;     // "..."
    QCheckBox *chkOtomatik;   // store the exit right after each search
    QPushButton *btnCikisYap, *btnYeniCikis;
    QLabel *pnlTamam;         // flashed after a save
    QTimer *tmrTamam;

    void search();
    void saveExit();
    void clearExit();
    void pickCounterparty();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    movement::QuickExitCard shownCard() const;
    void showCard(const movement::QuickExitCard &card);

    movement::QuickExitLevels m_levels;
    QString m_unit;    // the card's unit, kept with its code
    QString m_barcode; // the number the card was found by, for a transfer
    bool m_busy = false;
};

extern QPointer<Thizli_stok_cik> hizli_stok_cik;
// The shared instance, created when it does not exist yet.
Thizli_stok_cik *QuickExitWindow();
