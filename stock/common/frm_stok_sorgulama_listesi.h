#pragma once
#include "db/global_class.h"

#include <QDialog>
#include <QPointer>

class FixedEdit;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class SqlDataSet;

// "Stok Sorgu Formu": lists the active company's cards, narrows the list as
// the user types or ticks units, classes and groups, and returns the chosen
// card with one of its four prices and a quantity.
//
// Calling order: set cb1's index (0-3 price 1-4, 4 no price); show it
// modally; when StokSecimOK is true read stokvalues.
class Tstok_sorgulama_listesi : public QDialog
{
    Q_OBJECT
public:
    explicit Tstok_sorgulama_listesi(QWidget *parent = nullptr);
    ~Tstok_sorgulama_listesi() override;

    TStokValue stokvalues; // FIYAT1 is the price of the chosen level

    QComboBox *cb1;           // "Kullanılacak Fiyat"
    QComboBox *SECENEKNEDIR;  // "Sorgulama Alan"
    QLineEdit *aranan_bilgi;  // "Aranan Veri"
    QListWidget *lstBirim, *lstSinif, *lstGrup;
    QPushButton *btnBirimTumu, *btnSinifTumu, *btnGrupTumu; // "Tümünü seç"
    FixedEdit *miktar;
    QPushButton *btnArti, *btnEksi;
    QTableView *DBGrid1;
    QPushButton *btnSec, *btnVazgec;
    QMenu *PopupMenu1;
    QAction *YeniSorgu, *IcerisindeAra, *YeniStokKarti, *StokDetayBilgi, *BakiyeDurumu, *AzSirala, *ZaSirala;

    // The current condition line of the list ("Where ..." or " ").
    QString conditionLine() const;

    void runFilter();
    void newQuery();
    void chooseCard();
    void cancel();
    void newCard();
    void cardDetails();
    void balanceInEveryCompany();
    void sortBy(int column);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    SqlDataSet *list() const;
    void reopen();
    void fillCheckLists();
    void invertTicks(QListWidget *checkList);
    int currentRow() const;
    void moveRow(int delta);

    bool m_filling = false;
    bool m_columnsLaidOut = false;
};

// True only after a card was chosen; false from every showing.
extern bool StokSecimOK;
extern QPointer<Tstok_sorgulama_listesi> stok_sorgulama_listesi;
// The shared instance, created when it does not exist yet.
Tstok_sorgulama_listesi *StockPicker();
