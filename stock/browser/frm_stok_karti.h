#pragma once
#include "stock/browser/browser_query.h"
#include "stock/browser/browser_reports.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class SqlDataSet;

// The stock browser: the company's cards in a grid, narrowed by unit, class
// and group check lists and one search text, sorted by a click on a column
// title. Its reports, exports, repricing, class and group changes, transfers
// to other companies and the label export work on the list it shows.
class Tstok_karti : public QWidget
{
    Q_OBJECT
public:
    explicit Tstok_karti(QWidget *parent = nullptr);
    ~Tstok_karti() override;

    // The list page and its controls.
    QStackedWidget *SAYFALAR;
    QWidget *SORGU;
    QListWidget *chkbrm, *chksinif, *chkgrb; // Tag 1, 2, 3
    QComboBox *aranan_bilgi;
    QLabel *Label25;
    QLabel *KAYSAY;
    QTableView *wwDBGrid1;

    // The right-hand strip.
    QFrame *ARACLAR;
    QPushButton *MBtn11, *MBtn12, *MBtn13, *MBtn6, *MBtn7, *MBtn8, *MBtn9, *MBtn14, *MBtn10, *MBtn1, *MBtn15;

    // Search columns (one checked) and options of the search menu.
    QMenu *mnsorgu;
    QActionGroup *searchGroup;
    QAction *OtomatikBiliAktarmYap1, *OtomatikJokerKarakterKullan1, *Eanlsorgulamakulaln1, *icerisinde_ara,
        *chkKartListe, *az_sirala, *DoalSralamaKullan1;

    // Reports, exports and the label export.
    QMenu *MNLISTELE;
    QAction *StokListesiStandart1, *StokListesiDetayli1, *StokListesiRafGoz1, *StokFiyatListesiStandart1,
        *StokFiyatListesiDetayli1, *StokKarZararDurum1, *StokCikisHareketRaporu1, *KritikSeviyedekiStoklar2,
        *StokBakiyeListesiStandart1, *StokBakiyeListesiDetayli1, *StokDegerRaporu1, *MevcutStokDurumu1,
        *YilbasiBakiyeMiktariDahil1, *BuBolumSonuclariniExportet1, *Export1, *AktifStokHareketListesi1,
        *AktifStokCikisHareketleri1, *StokDudodeBasminExport1;

    // The grid's menu.
    QMenu *mnek_;
    QAction *KaydiGoster1, *DudodeTanimla1, *KayitHareketleri1, *KayitCikisHareketleri1, *KayitBakiyeDurumu1,
        *KayitGrupDegistir1, *KayitSinifDegistir1, *saktar1, *saktar2, *saktar3;

    // The check lists' menu.
    QMenu *mnchk;
    QAction *TumunuSec1, *SecimleriKaldir1;

    // Actions that other windows and the tests start.
    void runQuery();
    void newQuery();
    void chooseSearchColumn(QAction *item);
    void sortByColumn(int column);
    void naturalOrder();
    void moveTo(int tag); // 1 first, 2 previous, 3 next, 4 last
    // Moves the list's current row (the editor stays on its card).
    void moveListTo(int row);
    void setAllChecks(bool checked);

    void showCard();
    void showBarcodes();
    void showBalanceAcrossCompanies();
    void showChart();
    // The movements of the current card, in their own modal window.
    void showMovements();
    void changeClassOrGroup(bool group);
    void transferCards(int tag); // 0 current card, 1 whole list, 2 from the current row on
    void printList(int which);
    void runBalanceReport(int tag);
    void runProfitReport();
    void repriceList();
    void exportList();
    void exportLabels();

    // The list query and the current row (-1 without one).
    SqlDataSet *list() const;
    int currentRow() const;
    bool busy() const { return m_busy; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class BrowserBusy;
    void buildControls();
    void buildMenus();
    void readOptions();
    void toggleOption(QAction *item);
    void applyOwnRights();
    void fillCheckLists();
    // "Stok Sayısı": every card of the company.
    void showCardCount();
    // Opens the list again on the card with the id, or on its first row.
    bool reopenList(const QVariant &keepCard = {});
    // The listed cards read by their own statement, for the work over all
    // of them; null when it failed (reported).
    std::unique_ptr<SqlDataSet> wholeList();
    void setDefaultColumnWidths();
    void fillSearchDropDown(const BrowserSearchColumn &column);
    const BrowserSearchColumn &searchColumn() const;
    QStringList checkedItems(const QListWidget *list) const;
    void checkListClicked();
    void gridRowChanged();
    // Moves the current row as moveTo does, without the editor; false when
    // there is no row to move to.
    bool stepRow(int tag);

    bool listUsable(const QString &closedText, bool needRows);
    // The list for a report or a change over all its cards: null (the user
    // told why) when it is closed, the window is busy or, with `needRows`,
    // it holds no card.
    SqlDataSet *listForWork(const QString &closedText, bool needRows);
    // Opens (or, with `switching`, moves) the card editor to the current row.
    void openInEditor(bool switching);
    bool changeAllowed();
    void previewBalanceRows(int reportKind, qint64 rows, const QString &rangeText);

    bool m_busy = false;
    bool m_rowLines = false;
    bool m_layoutLoaded = false;
};

extern QPointer<Tstok_karti> stok_karti;
