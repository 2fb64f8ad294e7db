#pragma once
#include "stock/bulk/bulk_lines.h"
#include "stock/bulk/report_settings.h"

#include <QDialog>
#include <QModelIndex>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace bulk {
class BulkLinesModel;
class LineDelegate;
}

// "Toplu Stok Grişi" / "Toplu Stok Çıkışı": many movement lines of one
// direction typed, scanned, picked or expanded from recipes, checked and
// confirmed; the bulk window's save then stores them.
//
// Calling order: set hareket_tipi, the caption and Label3; show it
// modally; then HareketleriKaydet of the bulk window reads hrkf_drm, the
// date and the lines (kept in the scratch table HizliHarket).
class Tyeni_hizli_hareket : public QDialog
{
    Q_OBJECT
public:
    explicit Tyeni_hizli_hareket(QWidget *parent = nullptr);
    ~Tyeni_hizli_hareket() override;

    int hareket_tipi = 0;  // 0 entries, 1 exits
    bool hrkf_drm = false; // the lines were confirmed
    int iskdrm = 0, kdvdrm = 0, whichOfPrc = 0;

    QTableView *w_toplu_hareket;
    QDateEdit *harket_tarihi;
    QLineEdit *Edit1;
    QComboBox *Q4, *Q6, *ozel_kod;
    QLabel *Label3;
    QLabel *lblIskontoTutari, *lblKdvTutari, *lblToplamTutar, *lblRaf, *lblGoz;
    QCheckBox *kritik_stok_seviye_kontrol, *chkbarkodsonrasi;
    QWidget *Panel1; // the top button panel
    QWidget *Panel2; // the bottom panel: header values, sums, options
    QPushButton *btnYeniHareket, *btnReceteSec, *btnHareketSil, *btnDegisiklikIptal, *btnHareketleriIsle,
        *btnVazgec, *btnYardim, *btnRaporSecenekleri, *btnQ4;
    QMenu *mnRapx;
    QAction *FisYazdir1, *FisRaporla1, *RaporAyarlari1, *KaytSonrasOtomatikYazdr1;

    bulk::BulkLinesModel *lines() const { return m_model; }
    // The database and company of the lines, taken when the window opens.
    const bulk::Place &place() const { return m_place; }
    const ReportPage &receiptPage() const { return m_page; }

    void GetSatirStok(int row, const QString &text, int mode);
    void SetSatirFiyat(int level);
    void SelectSatirStok();
    void ShowRafGoz();
    void newLine();        // F5
    void chooseRecipe();   // F3
    void deleteLine();
    void cancelLineEdits();
    void confirmLines();   // F6
    void showLegend();
    void showCardDetails(); // F10
    void pickHeaderCounterparty(); // F11
    void pickLineCounterparty();   // Ctrl+F11
    void printReceipt(bool preview);
    void reportSettings();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void prepareShow();
    void updateTotals();
    int currentRow() const;
    void selectColumn(int row, int column);
    void applyRates(bulk::BulkLine &line, Fixed vat, Fixed discount) const;
    void setBusy(bool busy);
    void saveOptions();
    // Writes back the lines a failed save left that are still in the grid.
    void keepLeftOvers();
    // Asks whether the kept lines of an older version are this company's.
    void placeOlderLines();
    // Enter in the grid: on to the next column unless a scan opens lines.
    void enterMoves();

    bool gridHasFocus() const;
    // Drops the line being entered, with what is typed into it.
    void cancelNewLine();
    // The grid's own keys for adding and deleting lines (the scan option).
    bool gridKey(QKeyEvent *event, bool listOpen = false);

    bulk::BulkLinesModel *m_model;
    bulk::LineDelegate *m_delegate = nullptr;
    int m_insertingRow = -1; // the new line not yet left, or -1
    ReportPage m_page;
    int m_snapshotRow = -1;
    bulk::BulkLine m_snapshot;
    QModelIndex m_enterFrom; // the cell Enter was pressed in
    bool m_leftOversRead = false; // the table's lines were read on showing
    bulk::BulkLines m_othersKept;  // kept lines of the other direction, not shown
    bulk::Place m_place;
};

extern QPointer<Tyeni_hizli_hareket> yeni_hizli_hareket;
// The shared instance, created when it does not exist yet.
Tyeni_hizli_hareket *MultiLineEntry();
