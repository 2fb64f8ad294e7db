#pragma once
#include <QDialog>
#include <QPointer>

#include <cstdint>

class FixedEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The compact stock card dialog. Mode "N" creates a card on the spot while a
// movement is typed; mode "G" shows one card read-only with its last
// movements, price extremes and current quantity.
//
// New card: paramx := 'N', optionally put a code into STOK_KODU, show it
// modally; when DURUM is true STOK_KODU holds the saved code and
// STOK_REC_ID_ the new card's id. Details: paramx := 'G',
// ISLEM_GORECEK_STOK_KODU := the code, show it modally.
class Thareketten_stok_tanimlama : public QDialog
{
    Q_OBJECT
public:
    explicit Thareketten_stok_tanimlama(QWidget *parent = nullptr);

    QChar paramx = u'N';              // any value other than 'G' is 'N'
    QString ISLEM_GORECEK_STOK_KODU;  // mode 'G'
    bool DURUM = false;               // a card was inserted during this showing
    std::int32_t STOK_REC_ID_ = 0;    // the id taken for the card being saved

    QLineEdit *STOK_KODU, *CINSI, *GOZNO, *RAFNO;
    QComboBox *BIRIMI, *SINIFI, *GRUBU;
    QLineEdit *ACIKLAMA1, *ACIKLAMA2, *ACIKLAMA3, *OZELKOD1, *OZELKOD2;
    FixedEdit *FIYAT1, *FIYAT2, *FIYAT3, *FIYAT4, *KRITIK, *KDV, *ISKONTO;
    QPushButton *btnTamam; // "Tamam [F5]"
    QPushButton *btnVazgec;
    QWidget *pnlDetay;     // mode 'G'
    QLabel *lblBugun;
    QLabel *lblInDate, *lblInPrice, *lblInAmount, *lblInQuantity;
    QLabel *lblOutDate, *lblOutPrice, *lblOutAmount, *lblOutQuantity;
    QLabel *lblMinIn, *lblMaxIn, *lblMinOut, *lblMaxOut, *lblMiktar;

    void saveCard();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool detailMode() const { return paramx == u'G'; }
    void prepareNew();
    void prepareDetails();
    void clearFields();
    void clearDetails();
    void refillLists();
};

extern QPointer<Thareketten_stok_tanimlama> hareketten_stok_tanimlama;

// The shared instance, created when it does not exist yet.
Thareketten_stok_tanimlama *CompactCardDialog();
// Mode "N" with `code` typed in: true when a card was saved; `code` then
// holds the saved code and `id` the new card's id.
bool CreateCardOnTheSpot(QString &code, std::int32_t *id = nullptr);
// Mode "G" for a code.
void ShowCardDetails(const QString &code);
