#pragma once
#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class MovementTypeFilter;

// The movements of one stock code of the active company: filtered to
// entries or exits, exported, printed, deleted one by one. The stock card
// editor and the stock browser create it for each use, set the card and
// show it modally.
class Thareketleri_gosterem : public QDialog
{
    Q_OBJECT
public:
    explicit Thareketleri_gosterem(QWidget *parent = nullptr);
    ~Thareketleri_gosterem() override;

    // The stock code whose movements are listed.
    QString STOKNO__;
    // Sets the code and the two header labels.
    void setCard(const QString &stokKodu, const QString &cinsi);

    QLabel *lblStokNo, *lblStokAdi; // the values beside "Stok Numarası" and "Stok Adı"
    QTableView *DBGrid1;
    QPushButton *btnRaporla, *btnIlk, *btnSon, *btnHareketTuru, *btnHareketSil, *btnExport;
    QMenu *RaporMenu, *TurMenu;
    QAction *Rapor1, *Rapor2;
    QAction *Tumu, *Girisler, *Cikislar;

    // The rows the list shows (after the type filter).
    int shownCount() const;

    void deleteMovement();
    // "Rapor - 1" or "Rapor - 2" over the listed rows.
    void printList(int which);
    // The listed rows through the export dialog.
    void exportList();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void reopen();
    void chooseType(QAction *item);
    void refreshCaption();
    int currentSourceRow() const;

    MovementTypeFilter *m_filter;
};
