#pragma once
#include "stock/movements/movement_list.h"

#include <QPointer>
#include <QWidget>

class MovementListModel;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class Tstok_hareket_sorgula;
class Tstok_hareket_sorgula2;

// "Stok Hareket Gezgini": the movements of the active company in a grid,
// listed as the user chooses (the last 40, all, the last 20/50/100, one
// counterparty's, or a query wizard's), sorted by a clicked column,
// printed in six lists. Created once, shown non-modally.
class Tstok_hareketleri : public QWidget
{
    Q_OBJECT
public:
    explicit Tstok_hareketleri(QWidget *parent = nullptr);
    ~Tstok_hareketleri() override;

    QToolBar *ToolBar1;
    QToolButton *GelismisSorgulama, *YeniSorgu, *Raporlar, *KaydiGoster, *Ilk, *Onceki, *Sonraki, *Son, *Cikis;
    QMenu *mnSorgu, *mnRaporlar;
    QAction *YeniSorguSihirbazi1, *BasitSorguSihirbazi1, *SorguSihirbaziDuzelt1, *UrunSaticiAliciHareketListele1;
    QAction *Son20KaydiGoster1, *Son50KaydiGoster1, *Son100KaydiGoster1, *TumKayitlariGoster1;
    QList<QAction *> reportItems; // the six printed lists, in menu order
    QAction *Export1, *ExportSinifGrup1;
    QCheckBox *chkHareketListe;
    QTableView *DBGrid1;
    QLabel *lblHareketSayisi;
    QToolButton *btnSayilar; // ">>" / "<<"

    MovementListModel *list() const { return m_list; }
    Tstok_hareket_sorgula *stok_hareket_sorgula;
    Tstok_hareket_sorgula2 *stok_hareket_sorgula2;

    // The list commands.
    void loadDefaultList();
    void showLast(int count);
    void showAll();
    void listCounterparty();
    void newQueryWizard();
    void correctQueryWizard();
    void simpleQueryWizard();
    void sortByColumn(int column);
    void toggleCounts();
    void printReport(int index);
    // The listed rows through the export dialog; with the cards' class and group.
    void exportList(bool withClasses);
    void goFirst();
    void goPrevious();
    void goNext();
    void goLast();
    // Opens the current row in the movement card ("Kaydı Göster").
    void showMovement();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    bool openList(const MovementListRequest &request, const QString &failureTag = {});
    void runWizard(bool simple);
    void showTotalCount();
    void showCountAfterPaint();
    // Moves the list to a row (clamped); true when the current row changed.
    bool goToRow(int row);
    // An open card without changes follows a list that moved.
    void followInCard(bool moved);
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString companyTable() const;

    MovementListModel *m_list;
    QWidget *m_page;
    QWidget *m_status;
};

// The one browser of the run, created on first use.
Tstok_hareketleri *stok_hareketleri();
