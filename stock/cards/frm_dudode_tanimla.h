#pragma once
#include <QDialog>
#include <QPointer>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Vovada Tanımla": lists, adds and deletes the barcode numbers of one card.
// The opener sets _stok_id, _stok_no and _stok_cinsi and shows it modally.
class Tbarkod_tanimla : public QDialog
{
    Q_OBJECT
public:
    explicit Tbarkod_tanimla(QWidget *parent = nullptr);

    std::int32_t _stok_id = 0;
    QString _stok_no;
    QString _stok_cinsi;

    QLabel *lblStokNo, *lblStokAdi;
    QLineEdit *txtbarkod;   // "Yeni Vovada Numarası"
    QLineEdit *txtaciklama; // "Açıklama"
    QTableView *DBGrid1;    // sql_bars
    QPushButton *btnEkle, *btnSil;
    QCheckBox *chkbar_oto_kayit;

    void addBarcode();
    void deleteBarcode();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void reopenList();
};

// Created at start-up, lives for the whole run.
extern QPointer<Tbarkod_tanimla> barkod_tanimla;
