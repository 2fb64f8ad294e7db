/*
 * Edits one stock movement in a fixed-size window: a new entry or exit, or a stored record opened
 * for editing or viewing, in a single reused instance. HCRD holds the reference record.
 * ClearHRecord or GooHRecord__ fill it, ShowHRecord copies it into the seventeen controls, and
 * fromControls reads them back, so comparing the two shows whether anything was typed. Tag holds
 * the direction, which chooses the counterparty and document lists, the price level and the
 * quantity rule applied when an amount field loses focus. Saves and deletes go through
 * movement::MovementWriter once rights, source-module lock, mandatory fields and stock-level
 * questions are passed; an application-wide event filter carries the function keys.
 */
#include "stock/movements/frm_yeni_stok_hareketi.h"
#include "shell/frm_islem_yapiliyordurlan.h"

#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/stock_lookups.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/settings.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/date_box.h"
#include "shell/widgets/fixed_edit.h"
#include "shell/widgets/list_fillers.h"
#include "shell/widgets/row_height.h"
#include "shell/widgets/window_drag.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/common/frm_samu_lis.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"
#include "stock/common/kept_window.h"
#include "stock/common/stock_text.h"
#include "stock/movements/movement_writer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using movement::Direction;

// Guarded pointer to the single card; QPointer becomes null when the window is destroyed, so
// MovementCard can tell that a new one is needed.
QPointer<Tyeni_stok_hareketi> yeni_stok_hareketi;

Tyeni_stok_hareketi *MovementCard()
{
    // keptWindow is handed the guarded pointer itself, so the same instance comes back on every
    // call while it lives.
    return keptWindow(yeni_stok_hareketi);
}

namespace {

const QString kStokKodu = QStringLiteral("STOK_KODU");
const QString kDudodeNo = QStringLiteral("DUDODENO");
// Shown by the commands that need a stored record (details, cancel, delete) when the card is still
// in new-record mode.
const QString kNewModeText = QStringLiteral("\r\nYeni kayıt modundasınız.");
// Marks a list item that only the shown record brought.
constexpr int kRecordValueRole = Qt::UserRole + 1;

// Looked up on each call, so every check uses the current row of the rights table for this window.
TFormRights rights()
{
    return FormRightsTable[RightsForm::yeni_stok_hareketi];
}

// A list of the general settings window, read live; 0 without the window.
int settingIndex(QComboBox *Tgenel_ayarlar::*list)
{
    // Takes a pointer to a combo-box member, e.g. &Tgenel_ayarlar::ISAY, so one helper can read
    // any list of the settings window.
    return genel_ayarlar ? (genel_ayarlar->*list)->currentIndex() : 0;
}

bool settingChecked(QCheckBox *Tgenel_ayarlar::*box)
{
    // False both when the box is unchecked and when the settings window does not exist.
    return genel_ayarlar && (genel_ayarlar->*box)->isChecked();
}

msg::Button ask(QWidget *parent, const QString &text, msg::Icon icon = msg::Icon::Warning)
{
    // No is the default button, so pressing Enter keeps the current state.
    return msg::box(QStringLiteral("Dikkat"), text, icon, msg::Yes | msg::No, msg::No, parent);
}

void warnBox(QWidget *parent, const QString &title, const QString &text)
{
    msg::box(title, text, msg::Icon::Warning, msg::Ok, msg::Ok, parent);
}

QLabel *caption(QWidget *parent, const QString &text, int x, int y, int width = 100)
{
    auto *l = new QLabel(text, parent);
    // Moved down 3 px so the 18 px label lines up with the 22–24 px edits placed at the same y.
    l->setGeometry(x, y + 3, width, 18);
    return l;
}

} // namespace

Tyeni_stok_hareketi::Tyeni_stok_hareketi(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("yeni_stok_hareketi"));
    setWindowTitle(QStringLiteral("Yeni Stok Hareketi"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 436);
    CenterOnScreen(this);
    buildFields();
    buildButtons();
    ui::installRecordKeys(this);
    // Installed after the record keys, so it sees the keys first.
    qApp->installEventFilter(this);
    EnableWindowDrag(this, {this, pnlStok, pnlAlanlar, pnlArama});
}

Tyeni_stok_hareketi::~Tyeni_stok_hareketi()
{
    qApp->removeEventFilter(this);
}

void Tyeni_stok_hareketi::buildFields()
{
    // pnlStok and pnlArama share the same rectangle; openSearch raises the search panel over the
    // stock panel instead of moving either one.
    pnlStok = ui::place<QFrame>(this, "pnlStok", QRect(8, 8, 490, 60));
    pnlStok->setFrameShape(QFrame::StyledPanel);
    pnlStok->setToolTip(QStringLiteral("F1 : Stok Seç..."));
    caption(pnlStok, QStringLiteral("Stok Kodu"), 8, 6);
    Q1 = ui::place<QLineEdit>(pnlStok, "Q1", QRect(110, 6, 180, 22));
    Q1->setMaxLength(22);
    caption(pnlStok, QStringLiteral("Cinsi"), 8, 32);
    Q2 = ui::place<QLineEdit>(pnlStok, "Q2", QRect(110, 32, 370, 22));
    Q2->setMaxLength(80);
    // The name comes only from the chosen stock card, never from typing.
    Q2->setReadOnly(true);
    InstallCodeKeys(Q1);

    pnlArama = ui::place<QFrame>(this, "pnlArama", QRect(8, 8, 490, 60));
    pnlArama->setFrameShape(QFrame::StyledPanel);
    pnlArama->setAutoFillBackground(true);
    lblArama = ui::place<QLabel>(pnlArama, "lblArama", QRect(8, 20, 150, 20), QStringLiteral("Ürün Numarası:"));
    edtArama = ui::place<QLineEdit>(pnlArama, "edtArama", QRect(160, 18, 200, 24));
    edtArama->setToolTip(QStringLiteral("Esc : İptal\nEnter : Numara sorgula"));
    btnBul = ui::place<QPushButton>(pnlArama, "btnBul", QRect(368, 17, 70, 26), QStringLiteral("Bul"));
    btnAramaKapat = ui::place<QPushButton>(pnlArama, "btnAramaKapat", QRect(446, 17, 30, 26), QStringLiteral("x"));
    connect(btnBul, &QPushButton::clicked, this, [this] { runSearch(); });
    connect(btnAramaKapat, &QPushButton::clicked, this, [this] { closeSearch(); });
    // Starts hidden; openFieldPanel enables the field panel only while the search panel is hidden.
    pnlArama->hide();

    pnlAlanlar = ui::place<QFrame>(this, "pnlAlanlar", QRect(8, 74, 490, 354));
    pnlAlanlar->setFrameShape(QFrame::StyledPanel);
    QWidget *p = pnlAlanlar;
    caption(p, QStringLiteral("İşlem Tarihi"), 8, 8);
    // Older and imported movements may have no date: the box shows none
    // rather than a made-up one that a save would store.
    Q3 = ui::place<DateBox>(p, "Q3", QRect(110, 8, 120, 24));
    Q3->setErasable(false);
    caption(p, QStringLiteral("İşlem Cinsi"), 250, 8);
    // Editable, so a transaction type outside the three items can still be entered, up to 10
    // characters.
    Q16 = ui::place<QComboBox>(p, "Q16", QRect(350, 8, 130, 24));
    Q16->setEditable(true);
    Q16->addItems({QStringLiteral("NORMAL"), QStringLiteral("İADE"), QStringLiteral("ÜRETİM")});
    Q16->lineEdit()->setMaxLength(10);

    caption(p, QStringLiteral("Sat./Müş.Kodu"), 8, 38);
    Q4 = ui::place<QComboBox>(p, "Q4", QRect(110, 38, 330, 24));
    Q4->setEditable(true);
    Q4->setMaxVisibleItems(15);
    Q4->lineEdit()->setMaxLength(40);
    btnSaMu = ui::place<QPushButton>(p, "btnSaMu", QRect(446, 38, 34, 24), QStringLiteral("..."));
    btnSaMu->setToolTip(QStringLiteral("Kayıtlı Ürün Satıcı/Ürün Alıcı bilgisi  [F11]"));
    // NoFocus keeps the keyboard in the fields; F11 reaches the same picker.
    btnSaMu->setFocusPolicy(Qt::NoFocus);
    connect(btnSaMu, &QPushButton::clicked, this, [this] { pickCounterparty(); });

    caption(p, QStringLiteral("Açıklama"), 8, 68);
    Q5 = ui::place<QLineEdit>(p, "Q5", QRect(110, 68, 370, 24));
    Q5->setMaxLength(40);
    caption(p, QStringLiteral("Evrak No"), 8, 98);
    Q6 = ui::place<QComboBox>(p, "Q6", QRect(110, 98, 150, 24));
    Q6->setEditable(true);
    Q6->setMaxVisibleItems(15);
    Q6->lineEdit()->setMaxLength(15);
    caption(p, QStringLiteral("Özel Numara"), 270, 98);
    Q17 = ui::place<QLineEdit>(p, "Q17", QRect(360, 98, 120, 24));
    Q17->setMaxLength(6);

    // Each amount puts its caption at x and its edit 102 px to the right, e.g. Q8 at x 248 gets
    // its edit at 350, in line with Q15 in the right column.
    const auto number = [&](const char *name, const QString &text, int x, int y) {
        caption(p, text, x, y);
        return ui::place<FixedEdit>(p, name, QRect(x + 102, y, 130, 24));
    };
    Q7 = number("Q7", QStringLiteral("Giriş Miktarı"), 8, 136);
    Q8 = number("Q8", QStringLiteral("Çıkış Miktarı"), 248, 136);
    Q9 = number("Q9", QStringLiteral("Birim Fiyat"), 8, 166);
    caption(p, QStringLiteral("Birimi"), 248, 166);
    Q15 = ui::place<QLineEdit>(p, "Q15", QRect(350, 166, 130, 24));
    Q15->setMaxLength(30);
    Q10 = number("Q10", QStringLiteral("İskonto %"), 8, 196);
    Q11 = number("Q11", QStringLiteral("İskonto"), 248, 196);
    Q12 = number("Q12", QStringLiteral("KDV %"), 8, 226);
    Q13 = number("Q13", QStringLiteral("KDV"), 248, 226);
    // The total stands alone in the right column with no partner on its left.
    Q14 = number("Q14", QStringLiteral("Tutarı"), 248, 256);
    QFont bold = Q14->font();
    bold.setBold(true);
    Q14->setFont(bold);

    caption(p, QStringLiteral("Kaynak Modül :"), 8, 318);
    Q18 = ui::place<QLabel>(p, "Q18", QRect(110, 321, 200, 18), QStringLiteral("STOK"));
    Q18->setFont(bold);

    for (QWidget *w : std::initializer_list<QWidget *>{Q2, Q4, Q5, Q6, Q15, Q17, edtArama})
        InstallTextKeys(w);
    // The drop-down rows show dotted capitals (İ) whole.
    for (QComboBox *c : {Q4, Q6, Q16})
        FitRowsToFont(c->view());

    // Keep the tab order the screen order.
    const QList<QWidget *> order{Q1, Q2, Q3, Q4, Q5, Q6, Q7, Q8, Q9, Q10, Q11, Q12, Q13, Q14, Q15, Q16, Q17};
    // Links each widget to the next: the 17 widgets give 16 links, and i + 1 < size keeps order[i
    // + 1] within range.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void Tyeni_stok_hareketi::buildButtons()
{
    // Each entry names a member to fill, its object name, its caption and the slot it runs, so all
    // seven buttons are built by one loop.
    const struct {
        QPushButton *Tyeni_stok_hareketi::*member;
        const char *name;
        QString text;
        void (Tyeni_stok_hareketi::*action)();
    } buttons[] = {
        {&Tyeni_stok_hareketi::btnYeni, "btnYeni", QStringLiteral("YENİ Hareket"), &Tyeni_stok_hareketi::newMovement},
        {&Tyeni_stok_hareketi::btnStokListesi, "btnStokListesi", QStringLiteral("Stok Listesi"),
         &Tyeni_stok_hareketi::pickStock},
        {&Tyeni_stok_hareketi::btnSil, "btnSil", QStringLiteral("Hareket SİL"), &Tyeni_stok_hareketi::deleteMovement},
        {&Tyeni_stok_hareketi::btnIptal, "btnIptal", QStringLiteral("Değişiklik İptali"),
         &Tyeni_stok_hareketi::cancelChanges},
        {&Tyeni_stok_hareketi::btnKaydet, "btnKaydet", QStringLiteral("Hareket KAYDET"),
         &Tyeni_stok_hareketi::saveMovement},
        {&Tyeni_stok_hareketi::btnDetay, "btnDetay", QStringLiteral("Stok Detay Bilgi"),
         &Tyeni_stok_hareketi::showStockDetails},
        {&Tyeni_stok_hareketi::btnYardim, "btnYardim", QStringLiteral("Hareket Yardım"), &Tyeni_stok_hareketi::showHelp},
    };
    // Buttons go 40 px apart from y 8: YENİ 8, Stok Listesi 48, SİL 88, İptal 128, KAYDET 168,
    // Çıkış 208, Detay 248, Yardım 288.
    int y = 8;
    for (const auto &b : buttons) {
        QPushButton *button = ui::place<QPushButton>(this, b.name, QRect(506, y, 126, 34), b.text);
        button->setFocusPolicy(Qt::NoFocus);
        // Stores the new button through the member pointer before the btnKaydet comparison below,
        // which relies on it already being set.
        this->*b.member = button;
        // The slot's member pointer is captured by value, because the table is a local array that
        // is gone once the constructor returns.
        connect(button, &QPushButton::clicked, this, [this, action = b.action] { (this->*action)(); });
        y += 40;
        if (button == btnKaydet) {
            // "Çıkış" stands right under the save button.
            btnCikis = ui::place<QPushButton>(this, "btnCikis", QRect(506, y, 126, 34), QStringLiteral("Çıkış"));
            btnCikis->setFocusPolicy(Qt::NoFocus);
            connect(btnCikis, &QPushButton::clicked, this, [this] { close(); });
            y += 40;
        }
    }
}

// ---- opening ----

void Tyeni_stok_hareketi::open(TRECTYPE mode, std::int32_t id, int direction)
{
    // A new record keeps its direction in Tag; any other mode keeps the id in HCRD.GIZLI_NO, which
    // showEvent reads when it loads the record.
    RECSTATUS = mode;
    if (mode == NEW__) {
        Tag = direction;
    } else {
        HCRD.GIZLI_NO = id;
    }
    // A hidden card loads the record in its opening's set-up.
    if (isVisible()) {
        // An already visible card gets no opening showEvent, so the record is set up here instead.
        if (mode == NEW__) {
            ClearHRecord();
            applyDirection();
            setNewCaption();
        } else {
            // GooHRecord__ leaves RECSTATUS as EDIT__ and grants update rights; LOOK__ then only
            // withdraws the edit rights.
            GooHRecord__(id);
            if (mode == LOOK__)
                SetEditRights(false);
        }
    }
    showing::bringForward(this);
}

void Tyeni_stok_hareketi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Returns early unless this show counts as an opening, so a window that was only raised or
    // restored keeps its state.
    if (!showing::isOpening(this, event))
        return;
    // A new opening forgets an earlier deletion, so closeEvent asks about changes again.
    recdel_ = false;
    // The discount and VAT setting indexes are read once per opening and later used by takeStock
    // for every chosen card.
    iskdrm = settingIndex(&Tgenel_ayarlar::ISAY);
    kdvdrm = settingIndex(&Tgenel_ayarlar::KDAY);
    switch (RECSTATUS) {
    case NEW__:
        SetEditRights(rights().Insx);
        ClearHRecord();
        applyDirection();
        break;
    case EDIT__:
        GooHRecord__(HCRD.GIZLI_NO);
        break;
    case LOOK__:
        if (HCRD.GIZLI_NO > 0)
            GooHRecord__(HCRD.GIZLI_NO);
        // GooHRecord__ sets RECSTATUS to EDIT__ (or to NEW__ when nothing is found), so view mode
        // is restored here.
        RECSTATUS = LOOK__;
        SetEditRights(false);
        break;
    }
    // Delete needs the delete right and a mode other than view; new records are refused later
    // inside deleteMovement.
    btnSil->setEnabled(rights().Delx && RECSTATUS != LOOK__);
    btnYeni->setEnabled(rights().Insx);
    // Only a showing names the direction of what it shows.
    if (!windowTitle().startsWith(u'['))
        setWindowTitle(movement::directionPrefix(static_cast<Direction>(Tag)) + windowTitle());
}

// The lists, the price level and the caption of the window's direction.
// A value the record holds stays in its list.
void Tyeni_stok_hareketi::applyDirection()
{
    // The typed or selected texts are read before the lists are filled again, so showListValue can
    // restore them afterwards.
    const QString counterparty = Q4->currentText();
    const QString document = Q6->currentText();
    if (Tag == Direction::Entry || Tag == Direction::Exit) {
        fillList(Q4, 2, 40);
        fillList(Q6, 1, 15);
        // Entries take their price level from setting FIY5 and exits from FIY6; any other
        // direction uses level 0.
        whichOfPrc = settingIndex(Tag == Direction::Entry ? &Tgenel_ayarlar::FIY5 : &Tgenel_ayarlar::FIY6);
    } else {
        whichOfPrc = 0;
    }
    showListValue(Q4, counterparty);
    showListValue(Q6, document);
}

void Tyeni_stok_hareketi::fillList(QComboBox *combo, int kind, int maxLength)
{
    try {
        // The boolean tells FillGCList whether to fill the list for entries; kind 2 is used for
        // the counterparty list and kind 1 for the document list.
        FillGCList(combo, Tag == Direction::Entry, kind);
    } catch (const DbError &e) {
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\n") + e.message(), msg::Icon::Error, msg::Ok, msg::Ok,
                 this);
    }
    // Locked to its items unless the settings free it; an empty list is free.
    const bool free = settingChecked(&Tgenel_ayarlar::AY0) || combo->count() == 0;
    // Nothing to do when the editable state already matches; this also keeps an existing line edit
    // with its limits and keys.
    if (free == combo->isEditable())
        return;
    combo->setEditable(free);
    // A combo box that becomes editable gets a new line edit.
    if (free) {
        // The length limit and text keys are set again each time, because the new line edit does
        // not have them.
        combo->lineEdit()->setMaxLength(maxLength);
        InstallTextKeys(combo->lineEdit());
    }
}

void Tyeni_stok_hareketi::showListValue(QComboBox *combo, const QString &value)
{
    // An editable combo box just shows the value as its text; no items are added.
    if (combo->isEditable()) {
        combo->setEditText(value);
        return;
    }
    // A value a record brought that the list lacks belongs to that record only.
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, kRecordValueRole).toBool())
            combo->removeItem(i);
    // An empty value leaves no item selected rather than showing the first item.
    if (value.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    int i = combo->findText(value, Qt::MatchExactly);
    if (i < 0) {
        // Example: a record holding "ABC" that is missing from the list gets "ABC" added at row 0
        // and flagged; when the next record holds "XYZ", which is listed, the flagged "ABC" is
        // removed and "XYZ" is selected.
        combo->insertItem(0, value);
        combo->setItemData(0, true, kRecordValueRole);
        i = 0;
    }
    combo->setCurrentIndex(i);
}

void Tyeni_stok_hareketi::setCaptionFor(const QString &stokKodu)
{
    // A stored record's title comes from its stock code; new records use setNewCaption.
    setWindowTitle(movement::storedCaption(stokKodu));
}

void Tyeni_stok_hareketi::setNewCaption()
{
    setWindowTitle(movement::directionPrefix(static_cast<Direction>(Tag)) + QStringLiteral("Yeni Stok Hareketi"));
}

// ---- the record and the controls ----

void Tyeni_stok_hareketi::ClearHRecord()
{
    // A record from another module leaves the fields disabled, so clearing enables them again for
    // the new record.
    EnableHFields(true);
    for (FixedEdit *e : {Q7, Q8, Q9, Q10, Q11, Q12, Q13, Q14})
        e->setValue(0);
    for (QLineEdit *e : {Q1, Q2, Q5, Q15, Q17})
        e->clear();
    showListValue(Q4, {});
    showListValue(Q6, {});
    // Starts from a default record with today's date, "NORMAL" and source "STOK", so an untouched
    // new card compares equal to its controls.
    HCRD = TStokHareketAllOf{};
    HCRD.TARIHI = QDate::currentDate();
    HCRD.ISLEMCINSI = QStringLiteral("NORMAL");
    HCRD.KAYNAK = QStringLiteral("STOK");
    // The stock panel follows the edit rights; SetEditRights(false) turns it off but does not turn
    // it back on.
    pnlStok->setEnabled(m_editable);
    Q3->setValue(HCRD.TARIHI);
    Q16->setCurrentIndex(0);
    // Sets the edit text as well as the index, so text typed earlier into the editable box is
    // replaced by "NORMAL".
    Q16->setEditText(Q16->itemText(0));
    pnlArama->hide();
    openFieldPanel();
    Q18->setText(HCRD.KAYNAK);
    // A plain title; callers that want the direction prefix call setNewCaption afterwards.
    setWindowTitle(QStringLiteral("Yeni Stok Hareketi"));
    focusIfEnabled(Q1);
}

void Tyeni_stok_hareketi::GooHRecord__(std::int32_t id)
{
    // Update rights are granted first; view mode callers withdraw them after the record is loaded.
    SetEditRights(rights().Updx);
    showWait(QStringLiteral("STOK HAREKET KARTI YÜKLENİYOR... LÜTFEN BEKLEYİN..."));
    TStokHareketAllOf loaded;
    if (!GetStokHareketAllOf(id, loaded)) {
        hideWait();
        // A missing record turns the card into a blank new movement instead of leaving the old
        // fields on screen.
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok hareket kaydı bulunamadı."), msg::Ok, msg::Ok, this);
        RECSTATUS = NEW__;
        SetEditRights(rights().Insx);
        ClearHRecord();
        applyDirection();
        setNewCaption();
        return;
    }
    HCRD = loaded;
    // The direction is worked out from the stored entry and exit quantities, not from the
    // direction the card was opened with.
    Tag = movement::directionOf(HCRD.GIREN, HCRD.CIKAN);
    RECSTATUS = EDIT__;
    // The lists are filled before ShowHRecord, so showListValue looks up the record's values in
    // the lists for this direction.
    applyDirection();
    ShowHRecord();
    setCaptionFor(HCRD.STOK_KODU);
    // Only movements whose source is "STOK" can be edited here; others keep their fields disabled,
    // and fieldsLocked reads that back.
    EnableHFields(HCRD.KAYNAK == QLatin1String("STOK"));
    hideWait();
    pnlArama->hide();
    openFieldPanel();
    // The stock code of a stored movement cannot change; pickStock and openSearch refuse for the
    // same reason.
    pnlStok->setEnabled(false);
    if (pnlAlanlar->isEnabled())
        focusIfEnabled(Q3);
}

void Tyeni_stok_hareketi::ShowHRecord()
{
    Q1->setText(HCRD.STOK_KODU);
    Q2->setText(HCRD.CINSI);
    Q3->setValue(HCRD.TARIHI);
    showListValue(Q4, HCRD.ISLEMYAPILAN);
    Q5->setText(HCRD.ACIKLAMA1);
    showListValue(Q6, HCRD.EVRAKNO);
    Q7->setValue(HCRD.GIREN);
    Q8->setValue(HCRD.CIKAN);
    Q9->setValue(HCRD.FIYAT);
    Q10->setValue(HCRD.ISKONTO);
    Q11->setValue(HCRD.ISK_TUT);
    Q12->setValue(HCRD.KDV);
    Q13->setValue(HCRD.KDV_TUT);
    Q14->setValue(HCRD.TUTAR);
    Q15->setText(HCRD.BIRIMI);
    Q16->setEditText(HCRD.ISLEMCINSI);
    Q17->setText(HCRD.OZELNO);
    Q18->setText(HCRD.KAYNAK);
}

TStokHareketAllOf Tyeni_stok_hareketi::fromControls() const
{
    // Starts from HCRD, so fields with no control, such as GIZLI_NO and MREC, keep the stored
    // values.
    TStokHareketAllOf m = HCRD;
    m.STOK_KODU = Q1->text();
    m.CINSI = Q2->text();
    m.TARIHI = Q3->value();
    m.ISLEMYAPILAN = Q4->currentText();
    m.ACIKLAMA1 = Q5->text();
    m.EVRAKNO = Q6->currentText();
    m.GIREN = Q7->value();
    m.CIKAN = Q8->value();
    m.FIYAT = Q9->value();
    m.ISKONTO = Q10->value();
    m.ISK_TUT = Q11->value();
    m.KDV = Q12->value();
    m.KDV_TUT = Q13->value();
    m.TUTAR = Q14->value();
    m.BIRIMI = Q15->text();
    m.ISLEMCINSI = Q16->currentText();
    m.OZELNO = Q17->text();
    m.KAYNAK = Q18->text();
    return m;
}

void Tyeni_stok_hareketi::TakeHRecord(std::int32_t id)
{
    // Takes what the controls show as the new reference record under the given id.
    HCRD = fromControls();
    HCRD.GIZLI_NO = id;
}

// True when the controls still match HCRD, meaning nothing was changed; the new, cancel and close
// commands ask before discarding only when it returns false.
bool Tyeni_stok_hareketi::HModif_() const
{
    TStokHareketAllOf shown = fromControls();
    // Only the seventeen fields of the window count.
    shown.KAYNAK = HCRD.KAYNAK;
    return shown == HCRD;
}

void Tyeni_stok_hareketi::EnableHFields(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Q1, Q2, Q3, Q4, Q5, Q6, Q7, Q8, Q9, Q10, Q11, Q12, Q13,
                                                         Q14, Q15, Q16, Q17})
        w->setEnabled(enabled);
}

bool Tyeni_stok_hareketi::fieldsLocked() const
{
    // Locked by the source module, not by the panel around the fields.
    return !Q3->isEnabledTo(pnlAlanlar);
}

void Tyeni_stok_hareketi::SetEditRights(bool enabled)
{
    // Kept separately because pnlAlanlar's enabled state also depends on the search panel.
    m_editable = enabled;
    btnKaydet->setEnabled(enabled);
    btnStokListesi->setEnabled(enabled);
    if (!enabled)
        pnlStok->setEnabled(false);
    openFieldPanel();
}

void Tyeni_stok_hareketi::openFieldPanel()
{
    // Without the right nothing is typed; the open search panel holds the fields too.
    pnlAlanlar->setEnabled(m_editable && pnlArama->isHidden());
}

movement::Amounts Tyeni_stok_hareketi::amounts() const
{
    // Collects the eight amount fields so the movement rules can work on plain numbers.
    movement::Amounts a;
    a.giren = Q7->value();
    a.cikan = Q8->value();
    a.fiyat = Q9->value();
    a.iskonto = Q10->value();
    a.iskTut = Q11->value();
    a.kdv = Q12->value();
    a.kdvTut = Q13->value();
    a.tutar = Q14->value();
    return a;
}

void Tyeni_stok_hareketi::setAmounts(const movement::Amounts &a)
{
    Q7->setValue(a.giren);
    Q8->setValue(a.cikan);
    Q9->setValue(a.fiyat);
    Q10->setValue(a.iskonto);
    Q11->setValue(a.iskTut);
    Q12->setValue(a.kdv);
    Q13->setValue(a.kdvTut);
    Q14->setValue(a.tutar);
}

void Tyeni_stok_hareketi::CalcTotals()
{
    // Works on a copy of the eight amounts and writes every one of them back, so derived values
    // such as the discount, VAT and total are refreshed together.
    movement::Amounts a = amounts();
    movement::calcTotals(a);
    setAmounts(a);
}

void Tyeni_stok_hareketi::fieldLeft(FixedEdit *edit)
{
    movement::Amounts a = amounts();
    // Leaving a quantity field first applies that field's rule for this direction; leaving any
    // amount field then recalculates the totals.
    if (edit == Q7)
        movement::leaveEntryQuantity(a, static_cast<Direction>(Tag));
    else if (edit == Q8)
        movement::leaveExitQuantity(a, static_cast<Direction>(Tag));
    movement::calcTotals(a);
    setAmounts(a);
}

// ---- stock lookups ----

void Tyeni_stok_hareketi::takeStock(const TStokValue &card)
{
    const Direction tag = static_cast<Direction>(Tag);
    Q1->setText(card.STOK_KODU);
    Q2->setText(card.CINSI);
    Q15->setText(card.BIRIMI);
    // The price comes from FIYAT1 of the card as GetStokValue filled it; Ctrl+1..4 on the price
    // field loads another level.
    Q9->setValue(card.FIYAT1);
    // VAT and discount defaults depend on the direction and on the setting indexes read when the
    // card was opened.
    Q12->setValue(movement::defaultVat(tag, kdvdrm, card.KDV));
    Q10->setValue(movement::defaultDiscount(tag, iskdrm, card.ISKONTO));
    // Focus moves on to the counterparty once a stock card is chosen.
    focusIfEnabled(Q4);
}

void Tyeni_stok_hareketi::FindStock(const QString &column, const QString &value)
{
    // A blank or all-space entry is ignored without a message.
    if (value.trimmed().isEmpty())
        return;
    // A pasted lower-case code finds its card, never offers a second one.
    bool failed = false;
    // A barcode search (DUDODENO) is turned into a stock code by lookup; a code search is
    // normalised, so lower-case input still matches.
    const QString code =
        column == kDudodeNo ? GetBar2StokNo(value.trimmed(), &failed) : movement::normalStockCode(value);
    if (failed)
        return; // reported; an unread table is no unknown barcode
    try {
        const int cards =
            code.isEmpty() ? 0 : SQLFILTER(code, kStokKodu, QStringLiteral("anastokgirisi"), 0);
        if (cards < 0)
            return; // the failed count has been reported
        TStokValue card;
        // With more than one match the card is read by the same code; GetStokValue chooses which
        // one.
        if (cards >= 1) {
            GetStokValue(kStokKodu, code, card, whichOfPrc);
            takeStock(card);
            return;
        }
        if (msg::dialog(msg::Kind::Confirmation,
                        QStringLiteral("\r\nGİRMİŞ OLDUĞUNUZ STOK NUMARASI BULUNAMADI.\r\n\r\nTANIMLAMAK İSTERMİSİNİZ."),
                        msg::Yes | msg::No, msg::Yes, this) != msg::Yes)
            return;
        // For a barcode search the typed barcode is passed on when a card is created; otherwise
        // the normalised code.
        QString created = column == kDudodeNo ? value.trimmed() : code;
        if (!CreateCardOnTheSpot(created))
            return;
        GetStokValue(kStokKodu, created, card, whichOfPrc);
        takeStock(card);
    } catch (const DbError &e) {
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\n") + e.message(), msg::Icon::Error, msg::Ok, msg::Ok,
                 this);
    }
}

void Tyeni_stok_hareketi::LoadPriceLevel(int level)
{
    const QString code = movement::normalStockCode(Q1->text());
    if (code.isEmpty())
        return;
    // Counts the cards with this code; a negative count means the query failed and was already
    // reported.
    const int cards = SQLFILTER(code, kStokKodu, QStringLiteral("anastokgirisi"), 0);
    if (cards < 0)
        return;
    if (cards == 0)
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok bulunamadı."), msg::Ok, msg::Ok, this);
    else if (cards > 1)
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBirden fazla stok bulundu."), msg::Ok, msg::Ok, this);
    else
        Q9->setValue(GetFieldValueR(QStringLiteral("anastokgirisi"), kStokKodu, code, 0,
                                    QStringLiteral("FIYAT") + QString::number(level)));
    // Runs after the warnings too, so the totals always match the price shown.
    CalcTotals();
}

void Tyeni_stok_hareketi::pickStock()
{
    if (!btnStokListesi->isEnabled())
        return;
    // Only a new movement can pick its stock; a stored one keeps its code.
    if (RECSTATUS != NEW__) {
        warnBox(this, QStringLiteral("Dikkat"),
                QStringLiteral("\r\nKayıtlı Stok hareketinin Stok Kod ve Adını değiştiremezsiniz."));
        return;
    }
    Tstok_sorgulama_listesi *picker = StockPicker();
    // The picker opens on the price level of this direction.
    picker->cb1->setCurrentIndex(whichOfPrc);
    modal::exec(picker);
    // StokSecimOK is checked after the modal picker closes; the picker's stokvalues is only taken
    // when it is set.
    if (StokSecimOK)
        takeStock(picker->stokvalues);
}

void Tyeni_stok_hareketi::pickCounterparty()
{
    // Needs save rights and an enabled counterparty field, so view mode and locked records cannot
    // change it.
    if (!btnKaydet->isEnabled() || !Q4->isEnabled())
        return;
    TSAMU_LIS picker(this);
    picker.tb1 = !Q4->isEditable();
    modal::exec(&picker);
    if (!picker.drm)
        return;
    // The pick is fitted to the 40-character field; if it had to be shortened the user is shown
    // the result.
    QString value = movement::fitCounterparty(picker.svalue);
    if (value != picker.svalue)
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nSeçilen bilgi 40 karakterlik alana sığmadığından kısaltıldı:\r\n") + value,
                    msg::Ok, msg::Ok, this);
    // Each pick is added as the first item and selected, so it works both for locked lists and for
    // editable ones.
    Q4->insertItem(0, value);
    Q4->setCurrentIndex(0);
    if (Q4->isEditable())
        Q4->setEditText(value);
    focusIfEnabled(Q5);
}

void Tyeni_stok_hareketi::showStockDetails()
{
    if (RECSTATUS == NEW__) {
        warnBox(this, QStringLiteral("Dikkat"), kNewModeText);
        return;
    }
    const QString code = movement::normalStockCode(Q1->text());
    // The details open only when exactly one card has the shown code; a failed count (negative)
    // was already reported.
    const int cards = SQLFILTER(code, kStokKodu, QStringLiteral("anastokgirisi"), 0);
    if (cards < 0)
        return;
    if (cards != 1) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok Kartına erişilemiyor."), msg::Ok, msg::Ok, this);
        return;
    }
    ShowCardDetails(code);
}

void Tyeni_stok_hareketi::showHelp()
{
    // Shows the text between the <y4> and </y4> markers of helpmsg.txt.
    msg::dialog(msg::Kind::Confirmation,
                GetTextBlock(QStringLiteral("<y4>"), QStringLiteral("</y4>"), QStringLiteral("helpmsg.txt")), msg::Ok,
                msg::Ok, this);
}

// ---- search panel ----

void Tyeni_stok_hareketi::openSearch(const QString &column)
{
    // Only possible while the stock panel is enabled and visible, that is, on a new record with
    // edit rights.
    if (!pnlStok->isEnabled() || !pnlStok->isVisibleTo(this))
        return;
    m_searchColumn = column;
    lblArama->setText(column == kDudodeNo ? QStringLiteral("Ürün Vovada Numarası :")
                                          : QStringLiteral("Ürün Numarası:"));
    // The field panel is turned off while searching, so Enter and Esc go to the search rather than
    // the fields.
    pnlAlanlar->setEnabled(false);
    pnlArama->show();
    pnlArama->raise();
    edtArama->clear();
    edtArama->setFocus();
}

void Tyeni_stok_hareketi::runSearch()
{
    // The text is read before the panel is hidden and the fields enabled again.
    const QString text = edtArama->text();
    pnlArama->hide();
    openFieldPanel();
    FindStock(m_searchColumn, text);
    focusIfEnabled(Q4);
}

void Tyeni_stok_hareketi::closeSearch()
{
    pnlArama->hide();
    openFieldPanel();
}

// ---- commands ----

void Tyeni_stok_hareketi::newMovement()
{
    if (!btnYeni->isEnabled())
        return;
    // HModif_ is false when the controls differ from HCRD; only then does the user have to agree
    // to lose the changes.
    if (!HModif_() &&
        ask(this, QStringLiteral("\r\nAktif Stok Hareket Kartında değişiklikler yapılmış. Değişiklikler iptal "
                                 "edilecek.\r\n\r\nişleme devam edilsin mi?")) != msg::Yes)
        return;
    // The rights change only once the user agreed to leave the shown movement.
    SetEditRights(rights().Insx);
    showWait(QStringLiteral("YENİ KART AÇILIYOR... LÜTFEN BEKLEYİN..."));
    RECSTATUS = NEW__;
    ClearHRecord();
    applyDirection();
    setNewCaption();
    // Deleting is enabled by right alone here; deleteMovement itself refuses while the card is
    // new.
    btnSil->setEnabled(rights().Delx);
    hideWait();
}

void Tyeni_stok_hareketi::cancelChanges()
{
    if (RECSTATUS == NEW__) {
        warnBox(this, QStringLiteral("Dikkat"), kNewModeText);
        return;
    }
    // HModif_ is true when the controls still match HCRD, so there is nothing to take back.
    if (HModif_()) {
        msg::dialog(msg::Kind::Information, QStringLiteral("\r\nHerhangi bir değişiklik olmamış."), msg::Ok, msg::Ok,
                    this);
        return;
    }
    // Puts HCRD back into the controls, dropping whatever was typed.
    ShowHRecord();
}

void Tyeni_stok_hareketi::saveMovement()
{
    // m_busy stops a second save, for example F6 pressed while a modal message of the first one is
    // open.
    if (!btnKaydet->isEnabled() || m_busy || RECSTATUS == LOOK__)
        return;
    // The window's own rights, whoever opened it.
    if ((RECSTATUS == NEW__ && !rights().Insx) || (RECSTATUS == EDIT__ && !rights().Updx))
        return;
    // Saving saves the fields; a search left open is given up.
    if (!pnlArama->isHidden())
        closeSearch();
    // Movements from other modules are refused before anything else is checked.
    if (fieldsLocked()) {
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nStok Hareket, Hızlı Stok Giriş/Çıkış Modüllerinden giriş yapılan\r\nStok "
                                   "hareketlerini değiştirebilirsiniz."),
                    msg::Ok, msg::Ok, this);
        return;
    }
    // The normalised code is written back to the field, so the checks and the saved row use the
    // same code.
    Q1->setText(movement::normalStockCode(Q1->text()));
    // Four general settings decide which fields are mandatory; without the settings window none of
    // them is.
    const movement::MandatoryFields mandatory{settingChecked(&Tgenel_ayarlar::ZA1),
                                              settingChecked(&Tgenel_ayarlar::ZA2),
                                              settingChecked(&Tgenel_ayarlar::ZA3),
                                              settingChecked(&Tgenel_ayarlar::ZA4)};
    const QString missing = movement::missingFields(fromControls(), mandatory);
    if (!missing.isEmpty()) {
        warnBox(this, QStringLiteral("Dikkat !"), QStringLiteral("\r\n") + missing);
        return;
    }
    m_busy = true;
    try {
        movement::MovementWriter writer = movement::MovementWriter::forProgram();
        // An update is checked against the stored row in HCRD; an insert has no old row to compare
        // with.
        const movement::Checked checked = writer.check(fromControls(), RECSTATUS == EDIT__ ? &HCRD : nullptr);
        if (!checked.ok) {
            checked.notice.show(this);
            // This early return has to clear the busy flag itself, since it skips the line after
            // the try block.
            m_busy = false;
            return;
        }
        // Totals are recalculated before the final read, so the saved total matches the saved
        // amounts even if no field lost focus.
        CalcTotals();
        const TStokHareketAllOf m = fromControls();
        if (RECSTATUS == NEW__) {
            insertMovement(m, checked.target);
        } else {
            const movement::Written w = writer.update(m);
            if (w.ok) {
                // Takes the row as the writer returned it, so the card shows what was actually
                // stored.
                HCRD = w.row;
                ShowHRecord();
                setCaptionFor(HCRD.STOK_KODU);
            } else {
                w.notice.show(this);
            }
        }
    } catch (const std::exception &e) {
        hideWait();
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nKayıt işlemi gerçekleştirilemedi!\r\n") +
                                               QString::fromUtf8(e.what()),
                 msg::Icon::Error, msg::Ok, msg::Ok, this);
    }
    // Reached after success, a refused write or a caught exception, so the next save can run.
    m_busy = false;
}

bool Tyeni_stok_hareketi::insertMovement(const TStokHareketAllOf &m, const QString &target)
{
    showWait(QStringLiteral("STOK HAREKET KARTI KADEDİLİYOR... LÜTFEN BEKLEYİN..."));
    // Every question comes before anything is written.
    if (m.CIKAN > 0) {
        // The stock-level questions are asked only for exits; each question needs Yes, and a No
        // leaves without writing.
        Fixed balance = 0, critical = 0;
        GetStokMiktar(m.STOK_KODU, balance, critical);
        for (const QString &question : movement::criticalLevelQuestions(m.STOK_KODU, balance, critical, m.CIKAN)) {
            if (msg::dialog(msg::Kind::Warning, question, msg::Yes | msg::No, msg::No, this) != msg::Yes) {
                // Sends the user back to the exit quantity, which caused the question.
                focusIfEnabled(Q8);
                hideWait();
                return false;
            }
        }
    }
    const movement::Written w = movement::MovementWriter::forProgram().insert(m, target);
    hideWait();
    if (!w.ok) {
        w.notice.show(this);
        return false;
    }
    // After an insert the card continues as an edit of the stored row, with the id it was given, a
    // locked stock code and update rights.
    RECSTATUS = EDIT__;
    HCRD = w.row;
    ShowHRecord();
    pnlStok->setEnabled(false);
    setCaptionFor(HCRD.STOK_KODU);
    SetEditRights(rights().Updx);
    return true;
}

void Tyeni_stok_hareketi::deleteMovement()
{
    if (!btnSil->isEnabled() || m_busy || !rights().Delx)
        return;
    if (RECSTATUS == NEW__) {
        warnBox(this, QStringLiteral("Dikkat"), kNewModeText);
        return;
    }
    try {
        movement::MovementWriter writer = movement::MovementWriter::forProgram();
        // A non-empty refusal from the writer stops the delete before the user is asked anything.
        const movement::Notice refusal = writer.deleteRefusal(HCRD);
        if (!refusal.isEmpty()) {
            refusal.show(this);
            return;
        }
        if (ask(this, QStringLiteral("\r\nAktif Stok Hareket Kartı Silinecek.\r\n\r\nişleme devam edilsin mi?")) !=
            msg::Yes)
            return;
        // A linked inter-company movement (MREC) needs a second confirmation because its partner
        // record is deleted too.
        if (HCRD.MREC &&
            ask(this, QStringLiteral("\r\nSilmeye çalıştığınız stok hareket kartı şirketler arası hareket olduğundan "
                                     "bağlı olunan hareket kaydıda silinecektir.\r\n\r\nişleme devam edilsin mi?")) !=
                msg::Yes)
            return;
        // A movement from another module needs a third confirmation before it is removed.
        if (fieldsLocked() &&
            ask(this, QStringLiteral("\r\nSilmeye çalıştığınız stok hareketi Stok Modülünden giriş yapılmamış.\r\n\r\n"
                                     "Hareket silinmesi sonrası hesaplamalarda tutarsızlık olabilir.\r\n\r\nAktif "
                                     "hareket hangi modülden yapılmış ise o modülden silmeniz, deiştirmeniz "
                                     "önerilir.\r\n\r\nİşleme devam edilsin mi?")) != msg::Yes)
            return;
        if (!writer.remove(HCRD.GIZLI_NO)) {
            msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKayıt silinemedi."), msg::Ok, msg::Ok, this);
            return;
        }
    } catch (const std::exception &) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKayıt silinemedi."), msg::Ok, msg::Ok, this);
        return;
    }
    msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nİşlem tamamlandı."), msg::Ok, msg::Ok, this);
    // Marks the deletion so closeEvent does not ask about unsaved changes of a record that no
    // longer exists.
    recdel_ = true;
    close();
}

// ---- keys and closing ----

bool Tyeni_stok_hareketi::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here; only this window's widgets are handled.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusOut) {
        // After the edit has taken its typed text.
        auto *edit = qobject_cast<FixedEdit *>(watched);
        if (edit && edit->window() == this) {
            // The edit gets its focus-out first so it takes in the typed text; returning true then
            // stops the event from being delivered to it a second time.
            edit->event(event);
            fieldLeft(edit);
            return true;
        }
        return false;
    }
    // Key presses are handled only for widgets of this window and only while it is shown.
    if (event->type() != QEvent::KeyPress || !widget || widget->window() != this || !isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    return handleKey(widget, key->key(), key->modifiers());
}

bool Tyeni_stok_hareketi::handleKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    // Enter and Esc in the search panel run or close the search with any modifier, before the
    // other keys are looked at.
    if (target == edtArama || target->parentWidget() == pnlArama) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runSearch();
            return true;
        }
        if (key == Qt::Key_Escape) {
            closeSearch();
            return true;
        }
    }
    if (target == Q9 && modifiers == Qt::ControlModifier && key >= Qt::Key_1 && key <= Qt::Key_4) {
        // Qt::Key_1..Key_4 follow Key_0 in order, so Ctrl+2 gives 2 and loads price level 2.
        LoadPriceLevel(key - Qt::Key_0);
        return true;
    }
    // F9 on the code field searches for the typed code; it is checked before the general keys so
    // it only acts there.
    if (target == Q1 && key == Qt::Key_F9 && modifiers == Qt::NoModifier) {
        FindStock(kStokKodu, Q1->text());
        return true;
    }
    // The function keys below act only without modifiers; other keys go on to the widget.
    if (modifiers != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_F1: pickStock(); return true;
    case Qt::Key_F2: openSearch(kStokKodu); return true;
    case Qt::Key_F3: openSearch(kDudodeNo); return true;
    case Qt::Key_F5: newMovement(); return true;
    case Qt::Key_F6: saveMovement(); return true;
    case Qt::Key_F7: deleteMovement(); return true;
    case Qt::Key_F8: cancelChanges(); return true;
    case Qt::Key_F10: showStockDetails(); return true;
    case Qt::Key_F11: pickCounterparty(); return true;
    default: return false;
    }
}

void Tyeni_stok_hareketi::closeEvent(QCloseEvent *event)
{
    // Asks only when saving is possible, the record was not just deleted and the controls differ
    // from HCRD; No keeps the window open.
    if (!recdel_ && btnKaydet->isEnabled() && !HModif_() &&
        ask(this, QStringLiteral("Stok Hareket kartında değişiklikler olmuş. Değişiklikler iptal edilecek. İşleme "
                                 "devam edilsin mi?"),
            msg::Icon::Question) != msg::Yes) {
        event->ignore();
        return;
    }
    // The search panel is closed on the way out, so the next showing starts with the fields.
    pnlArama->hide();
    openFieldPanel();
    event->accept();
}

void Tyeni_stok_hareketi::showWait(const QString &text)
{
    // Does nothing when the wait window does not exist.
    if (islem_yapiliyordurlan2)
        islem_yapiliyordurlan2->showNow(text);
}

void Tyeni_stok_hareketi::hideWait()
{
    if (islem_yapiliyordurlan2)
        islem_yapiliyordurlan2->hide();
}

void Tyeni_stok_hareketi::focusIfEnabled(QWidget *w)
{
    // Focus is moved only to a widget that can take it, so locked or hidden fields are skipped
    // quietly.
    if (w->isEnabled() && w->isVisible())
        w->setFocus();
}
