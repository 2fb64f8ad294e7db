#pragma once
#include "db/global_class.h"
#include "stock/movements/movement_card_rules.h"

#include <QPointer>
#include <QWidget>

class DateBox;
class FixedEdit;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The movement card: enters, shows, changes and deletes one stock movement
// of the active company. Created once on first use, non-modal.
//
// Openers set Tag and RECSTATUS (and HCRD.GIZLI_NO for a stored movement)
// and show it, or call open(), which does the same and, while the window is
// visible, switches it to the stored movement (ask HModif_ first).
class Tyeni_stok_hareketi : public QWidget
{
    Q_OBJECT
public:
    explicit Tyeni_stok_hareketi(QWidget *parent = nullptr);
    ~Tyeni_stok_hareketi() override;

    TRECTYPE RECSTATUS = NEW__;
    TStokHareketAllOf HCRD; // the movement as last loaded or stored
    int Tag = 0;            // 1 entry window, 2 exit window, 0 both
    int whichOfPrc = 0;     // price level of cards: 0-3 price 1-4, other price 1
    int iskdrm = 0;         // use of the card's discount: 0 none, 1 exits, 2 entries
    int kdvdrm = 0;         // use of the card's VAT: 0 none, 1 exits, 2 entries, 3 both
    bool recdel_ = false;   // deleted: closing asks nothing

    // NEW__: a new movement of `direction`; EDIT__: the stored movement `id`;
    // LOOK__: the stored movement `id`, read-only.
    void open(TRECTYPE mode, std::int32_t id = 0, int direction = 0);

    // The fields, in screen order.
    QLineEdit *Q1;  // "Stok Kodu"
    QLineEdit *Q2;  // "Cinsi"
    DateBox *Q3;    // "İşlem Tarihi"
    QComboBox *Q4;  // "Sat./Müş.Kodu"
    QLineEdit *Q5;  // "Açıklama"
    QComboBox *Q6;  // "Evrak No"
    FixedEdit *Q7, *Q8, *Q9, *Q10, *Q11, *Q12, *Q13, *Q14;
    QLineEdit *Q15; // "Birimi"
    QComboBox *Q16; // "İşlem Cinsi"
    QLineEdit *Q17; // "Özel Numara"
    QLabel *Q18;    // "Kaynak Modül :"

    QFrame *pnlStok, *pnlAlanlar, *pnlArama;
    QLabel *lblArama;
    QLineEdit *edtArama;
    QPushButton *btnBul, *btnAramaKapat;
    QPushButton *btnYeni, *btnStokListesi, *btnSil, *btnIptal, *btnKaydet, *btnCikis, *btnDetay, *btnYardim;
    QPushButton *btnSaMu; // "..." beside Q4

    void GooHRecord__(std::int32_t id);
    // True when every field still equals HCRD (nothing changed).
    bool HModif_() const;
    void ClearHRecord();
    void EnableHFields(bool enabled);
    void ShowHRecord();
    void SetEditRights(bool enabled);
    void TakeHRecord(std::int32_t id);
    void FindStock(const QString &column, const QString &value);
    void LoadPriceLevel(int level);
    void CalcTotals();

    // The commands of the buttons and keys.
    void newMovement();
    void saveMovement();
    void deleteMovement();
    void cancelChanges();
    void pickStock();
    void pickCounterparty();
    void showStockDetails();
    void showHelp();
    void openSearch(const QString &column);
    void runSearch();
    void closeSearch();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void buildButtons();
    bool handleKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers);
    void fieldLeft(FixedEdit *edit);
    void applyDirection();
    void fillList(QComboBox *combo, int kind, int maxLength);
    void showListValue(QComboBox *combo, const QString &value);
    void takeStock(const TStokValue &card);
    void setCaptionFor(const QString &stokKodu);
    void setNewCaption();
    void openFieldPanel();
    TStokHareketAllOf fromControls() const;
    movement::Amounts amounts() const;
    void setAmounts(const movement::Amounts &a);
    bool fieldsLocked() const;
    bool insertMovement(const TStokHareketAllOf &m, const QString &target);
    void showWait(const QString &text);
    void hideWait();
    void focusIfEnabled(QWidget *w);

    QString m_searchColumn;
    bool m_busy = false;
    bool m_editable = true; // the right to type into the fields
};

extern QPointer<Tyeni_stok_hareketi> yeni_stok_hareketi;
// The shared instance, created when it does not exist yet.
Tyeni_stok_hareketi *MovementCard();
