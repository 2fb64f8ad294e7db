#pragma once
#include "db/global_class.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class FixedEdit;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The stock card editor "Stok Kartı": creates, changes and deletes one card
// of the active company, with its picture, summary pages, printout,
// barcodes and the balance across companies. Created on first use, shown
// non-modally, hidden (not freed) when closed.
//
// Opening it from another window: openCard(NEW__) for a new card,
// openCard(EDIT__, id) for a stored one, openCard(LOOK__, id) to show one
// without any change. A window that switches a showing editor to another
// card asks SModif_() first and then calls GooSRecord__(id).
class Tyeni_stok_karti : public QWidget
{
    Q_OBJECT
public:
    explicit Tyeni_stok_karti(QWidget *parent = nullptr);
    ~Tyeni_stok_karti() override;

    TStokValueAllOf SCRD;      // the card as last loaded or saved; OTOSN 0 while a new card is typed
    TRECTYPE RECSTATUS = NEW__;
    bool recdel_ = false;      // a delete succeeded: closing asks nothing
    QString _resdir;           // the company's picture folder, ends with "/"

    // Loads a card and fills the summary pages; EDIT__ afterwards.
    void GooSRecord__(std::int32_t RecID___);
    // True when every control still equals SCRD (nothing changed).
    bool SModif_() const;
    // Sets the mode (and the card) and shows the window.
    void openCard(TRECTYPE mode, std::int32_t id = 0);

    // The card fields.
    QFrame *pnlFields;
    QLineEdit *Q1, *Q2;
    QComboBox *Q4, *Q5, *Q6;
    QLineEdit *Q7, *Q8, *Q9, *Q10, *Q11, *Q16, *Q17;
    FixedEdit *Q12, *Q13, *Q14, *Q15, *Q18, *Q19, *Q20, *D1, *D2;
    QToolButton *btnSinif, *btnGrup;
    QLabel *STOK_RESMI;
    QToolButton *btnResimEkle, *btnResimTemizle;
    QMenu *PopupMenu1;
    QAction *ResimYukle, *ResimTemizle, *OrijinalBoyut, *OtomatikSigdir;

    // The button strip.
    QFrame *pnlButtons;
    QPushButton *YeniStok, *StokKaydet, *StokSil, *DegisiklikIptali, *HareketListesi, *KartiYazdir, *Cikis;
    QPushButton *FiyatAyarla, *HareketGrafik, *GenelBakiye, *VovadaTanimla;

    // The summary pages and their tabs.
    QPushButton *Tab1, *Tab2, *Tab3;
    QStackedWidget *pgSayfalar;
    QWidget *SAY1, *SAY2, *SAY3;
    QLabel *cell[4][4]; // page 1; the carry-over quantity and amount are D1 and D2 (null here)
    QLabel *lblInDate, *lblInPrice, *lblInAmount, *lblInQuantity;
    QLabel *lblOutDate, *lblOutPrice, *lblOutAmount, *lblOutQuantity;
    QLabel *lblMinIn, *lblMaxIn, *lblMinOut, *lblMaxOut;

    // The picture as held: the chosen file's path, or the stored name.
    const QString &picturePath() const { return m_picturePath; }

    void newCard();
    void saveCard();
    void deleteCard();
    void cancelChanges();
    void printCard();
    void showMovementList();
    void showChart();
    void showBalance();
    void showBarcodes();
    void adjustPrice();
    void loadPicture();
    void clearPicture();
    void showPictureFullSize();
    void toggleFit();
    void selectPage(int page);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool confirmDroppingChanges(); // asks before typed changes go
    TStokValueAllOf typedCard() const;
    void setControls(const TStokValueAllOf &card);
    void restoreFromSnapshot();
    void clearWindow();
    void clearSummary();
    void fillSummary();
    void refillLists();
    void setEditable(bool on);
    bool editable() const;
    void showPictureFile(const QString &file);
    void removePictureShown();
    QString heldPictureFile() const;
    bool needsStoredCard();
    void multiSelect(bool groups);
    void updateLinkedCommands();
    void applyPriceHints();
    void loadCard(std::int32_t id, TRECTYPE mode);

    QString m_picturePath;
    QImage m_picture;
    bool m_busy = false; // a wait window is showing
};

extern QPointer<Tyeni_stok_karti> yeni_stok_karti;
// The editor, created on first use.
Tyeni_stok_karti *CardEditor();
