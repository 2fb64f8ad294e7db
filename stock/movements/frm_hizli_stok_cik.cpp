/*
 * Runs a quick stock-exit window: a search finds one product card, the card's fields are shown for
 * editing, and a save stores one exit through movement::quickExitSave. An application-wide event
 * filter sends Enter in the search box to search, and F1, F2, F11 and F12 to save, clear,
 * counterparty picking and closing, whichever child has focus. With the automatic option checked,
 * a successful search saves at once, so one Enter finishes an exit. shownCard and showCard move
 * the card between the widgets and the movement layer. m_busy blocks search, saving, picking and
 * closing while a save runs.
 */
#include "stock/movements/frm_hizli_stok_cik.h"
#include "shell/frm_islem_yapiliyordurlan.h"

#include "db/db_connection.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/settings.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/fixed_edit.h"
#include "shell/widgets/window_drag.h"
#include "stock/common/frm_samu_lis.h"
#include "stock/common/stock_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// QPointer becomes null when the widget is destroyed, which lets QuickExitWindow build a new one
// on the next call.
QPointer<Thizli_stok_cik> hizli_stok_cik;

Thizli_stok_cik *QuickExitWindow()
{
    // The window is created without a parent, both the first time and again after an earlier one
    // was destroyed.
    if (!hizli_stok_cik)
        hizli_stok_cik = new Thizli_stok_cik;
    return hizli_stok_cik;
}

namespace {

// Remembers the automatic checkbox under kAutoSection between openings: it is read when the window
// opens and written when it closes.
const QString kAutoKey = QStringLiteral("DUDODEOTO");
const QString kAutoSection = QStringLiteral("AYARLAR");

// The label is moved down 3 pixels so that an 18-pixel caption sits centred beside a 24-pixel edit
// placed at the same y.
QLabel *caption(QWidget *parent, const QString &text, int x, int y, int width = 90)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y + 3, width, 18);
    return l;
}

// Reads the current index of one combo box of the general settings window through a member
// pointer. When that window does not exist, level 0 is used.
int settingIndex(QComboBox *Tgenel_ayarlar::*list)
{
    return genel_ayarlar ? (genel_ayarlar->*list)->currentIndex() : 0;
}

bool mayInsert()
{
    // Checked when the window opens, to enable the save button, and checked again in saveExit
    // before anything is stored.
    return FormRightsTable[RightsForm::hizli_stok_cik].Insx;
}

} // namespace

Thizli_stok_cik::Thizli_stok_cik(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("hizli_stok_cik"));
    setWindowTitle(QStringLiteral("Hızlı Stok Çıkışı"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(480, 356);
    CenterOnScreen(this);

    auto *find = ui::place<QGroupBox>(this, "grpUrunBul", QRect(8, 6, 464, 62), QStringLiteral("  Ürün Bul  "));
    cmbAramaTuru = ui::place<QComboBox>(find, "cmbAramaTuru", QRect(10, 26, 150, 26));
    cmbAramaTuru->addItems({QStringLiteral("Vovada Numarası"), QStringLiteral("Ürün Numarası")});
    edtArama = ui::place<QLineEdit>(find, "edtArama", QRect(168, 26, 284, 26));
    edtArama->setToolTip(QStringLiteral("Enter : Ürün Bul"));
    InstallTextKeys(edtArama);

    auto *info =
        ui::place<QGroupBox>(this, "grpUrunBilgileri", QRect(8, 74, 464, 230), QStringLiteral("  Ürün Bilgileri  "));
    caption(info, QStringLiteral("Stok Kodu"), 10, 24);
    edtStokKodu = ui::place<QLineEdit>(info, "edtStokKodu", QRect(104, 24, 180, 24));
    edtStokKodu->setReadOnly(true);
    caption(info, QStringLiteral("Cinsi"), 10, 52);
    edtCinsi = ui::place<QLineEdit>(info, "edtCinsi", QRect(104, 52, 350, 24));
    edtCinsi->setReadOnly(true);
    // Each numeric field gets its caption at (x, y) and a 120-pixel FixedEdit 94 pixels to its
    // right, shown with two decimals.
    const auto number = [&](const char *name, const QString &text, int x, int y) {
        caption(info, text, x, y);
        auto *e = ui::place<FixedEdit>(info, name, QRect(x + 94, y, 120, 24));
        e->setDisplayMask(QStringLiteral(",0.00;-,0.00"));
        return e;
    };
    edtFiyat = number("edtFiyat", QStringLiteral("Birim Fiyatı"), 10, 82);
    edtMiktar = number("edtMiktar", QStringLiteral("Çıkış Miktarı"), 240, 82);
    edtKdv = number("edtKdv", QStringLiteral("Kdv Or. :"), 10, 110);
    edtIskonto = number("edtIskonto", QStringLiteral("İsk. Or.  :"), 240, 110);
    caption(info, QStringLiteral("Açıklama"), 10, 140);
    edtAciklama = ui::place<QLineEdit>(info, "edtAciklama", QRect(104, 140, 310, 24));
    edtAciklama->setMaxLength(40);
    edtAciklama->setToolTip(QStringLiteral("Ürün Satıcı/Ürün Alıcı bilgisi"));
    InstallTextKeys(edtAciklama);
    btnSaMu = ui::place<QPushButton>(info, "btnSaMu", QRect(420, 140, 34, 24), QStringLiteral("..."));
    btnSaMu->setToolTip(QStringLiteral("Kayıtlı Ürün Satıcı/Ürün Alıcı bilgisi  [F11]"));
    // With no focus policy, clicking this button, the checkbox or the two bottom buttons leaves
    // focus in the current edit field.
    btnSaMu->setFocusPolicy(Qt::NoFocus);
    chkOtomatik = ui::place<QCheckBox>(info, "chkOtomatik", QRect(104, 172, 340, 22),
                                       QStringLiteral("\"Enter\" Sonrası Ürünü otomatik Çık"));
    chkOtomatik->setFocusPolicy(Qt::NoFocus);

    btnCikisYap =
        ui::place<QPushButton>(this, "btnCikisYap", QRect(8, 312, 228, 36), QStringLiteral("Stok Çıkış Yap [F1]"));
    btnYeniCikis =
        ui::place<QPushButton>(this, "btnYeniCikis", QRect(244, 312, 228, 36), QStringLiteral("Yeni Çıkış [F2]"));
    for (QPushButton *b : {btnCikisYap, btnYeniCikis})
        b->setFocusPolicy(Qt::NoFocus);

    pnlTamam = ui::place<QLabel>(this, "pnlTamam", QRect(40, 150, 400, 60),
                                 QStringLiteral(" İ Ş E M   T A M A M L A N D I "));
    pnlTamam->setAlignment(Qt::AlignCenter);
    pnlTamam->setAutoFillBackground(true);
    pnlTamam->setStyleSheet(QStringLiteral("QLabel { background: #2e7d32; color: white; font-weight: bold; "
                                           "font-size: 16px; border: 2px solid #1b5e20; }"));
    pnlTamam->hide();
    // Single-shot, so the completion panel hides 500 ms after the last save; each save restarts
    // the count.
    tmrTamam = new QTimer(this);
    tmrTamam->setObjectName(QStringLiteral("tmrTamam"));
    tmrTamam->setSingleShot(true);
    tmrTamam->setInterval(500);
    connect(tmrTamam, &QTimer::timeout, pnlTamam, &QWidget::hide);

    connect(btnCikisYap, &QPushButton::clicked, this, [this] { saveExit(); });
    connect(btnYeniCikis, &QPushButton::clicked, this, [this] { clearExit(); });
    connect(btnSaMu, &QPushButton::clicked, this, [this] { pickCounterparty(); });

    setTabOrder(cmbAramaTuru, edtArama);
    setTabOrder(edtArama, edtFiyat);
    setTabOrder(edtFiyat, edtMiktar);
    setTabOrder(edtMiktar, edtKdv);
    setTabOrder(edtKdv, edtIskonto);
    setTabOrder(edtIskonto, edtAciklama);

    // The filter is installed on the whole application, so every key press reaches eventFilter
    // before the focused child handles it. The destructor removes it again.
    qApp->installEventFilter(this);
    EnableWindowDrag(this, {this, find, info});
    // Starts with an empty card and focus in the search box.
    clearExit();
}

Thizli_stok_cik::~Thizli_stok_cik()
{
    qApp->removeEventFilter(this);
}

void Thizli_stok_cik::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The setup below runs only for an opening show. Other show events pass straight through.
    if (!showing::isOpening(this, event))
        return;
    pnlTamam->hide();
    // The automatic option is on when no value has been stored yet.
    chkOtomatik->setChecked(Ayarlar().readBool(kAutoSection, kAutoKey, true));
    // The price, discount and VAT levels are read once per opening, so a change in the general
    // settings takes effect only the next time the window opens.
    m_levels.whichOfPrc = settingIndex(&Tgenel_ayarlar::FIY6);
    m_levels.iskdrm = settingIndex(&Tgenel_ayarlar::ISAY);
    m_levels.kdvdrm = settingIndex(&Tgenel_ayarlar::KDAY);
    btnCikisYap->setEnabled(mayInsert());
    edtArama->setFocus();
}

void Thizli_stok_cik::closeEvent(QCloseEvent *event)
{
    // The window cannot be closed, by F12 or otherwise, while a save is running.
    if (m_busy) {
        event->ignore();
        return;
    }
    Ayarlar().writeBool(kAutoSection, kAutoKey, chkOtomatik->isChecked());
    event->accept();
}

movement::QuickExitCard Thizli_stok_cik::shownCard() const
{
    // Unit and barcode come from members because no widget shows them. They have to go into the
    // card so the save receives them with the code.
    movement::QuickExitCard card;
    card.code = edtStokKodu->text();
    card.name = edtCinsi->text();
    card.unit = m_unit;
    card.barcode = m_barcode;
    card.price = edtFiyat->value();
    card.quantity = edtMiktar->value();
    card.vat = edtKdv->value();
    card.discount = edtIskonto->value();
    return card;
}

void Thizli_stok_cik::showCard(const movement::QuickExitCard &card)
{
    edtStokKodu->setText(card.code);
    edtCinsi->setText(card.name);
    m_unit = card.unit;
    m_barcode = card.barcode;
    edtFiyat->setValue(card.price);
    edtMiktar->setValue(card.quantity);
    edtKdv->setValue(card.vat);
    edtIskonto->setValue(card.discount);
}

void Thizli_stok_cik::search()
{
    if (m_busy)
        return;
    // The combo index is cast directly to SearchKind, so the order of the combo items must match
    // that enum.
    const auto kind = static_cast<movement::SearchKind>(cmbAramaTuru->currentIndex());
    movement::QuickExitCard card;
    movement::Notice notice;
    bool found = false;
    try {
        found = movement::quickExitSearch(kind, edtArama->text(), m_levels, &card, &notice);
    } catch (const DbError &e) {
        notice.dialog = true;
        notice.kind = msg::Kind::Error;
        notice.text = QStringLiteral("\r\n") + e.message();
    }
    // The card is shown even when nothing was found. It replaces the previous product with
    // whatever the search left in it, which is an empty card after a database error.
    showCard(card);
    if (!found) {
        notice.show(this);
        edtArama->setFocus();
        edtArama->selectAll();
        return;
    }
    // Only a card just found is stored automatically, never an earlier one.
    if (chkOtomatik->isChecked())
        saveExit();
    else
        edtMiktar->setFocus();
}

void Thizli_stok_cik::saveExit()
{
    // The button state and the insert right are both checked, because F1 arrives through
    // eventFilter even when the button is disabled.
    if (m_busy || !btnCikisYap->isEnabled() || !mayInsert())
        return;
    // Set for the whole save, including the notice dialog, so that keys pressed meanwhile are
    // ignored by search, the picker and closing.
    m_busy = true;
    movement::Notice notice;
    movement::QuickExitResult result = movement::QuickExitResult::Nothing;
    try {
        result = movement::quickExitSave(shownCard(), edtAciklama->text(), &notice);
    } catch (const DbError &e) {
        // Any notice already filled by quickExitSave is thrown away and replaced by the failure
        // message.
        result = movement::QuickExitResult::Failed;
        notice = movement::Notice{};
        notice.title = QStringLiteral("Dikkat");
        notice.icon = msg::Icon::Error;
        notice.text = QStringLiteral("\r\nKayıt işlemi gerçekleştirilemedi!\r\n") + e.message();
    }
    notice.show(this);
    // A failure keeps its card on screen, so the user sees what was not stored.
    if (result == movement::QuickExitResult::Stored) {
        // Cleared at once, so the next scan starts in an empty field; only
        // the panel stays for its half second.
        clearExit();
        pnlTamam->show();
        pnlTamam->raise();
        tmrTamam->start();
    }
    m_busy = false;
}

void Thizli_stok_cik::clearExit()
{
    pnlTamam->hide();
    // Passing a default card empties every field, including the hidden unit and barcode.
    showCard({});
    edtArama->clear();
    edtAciklama->clear();
    // Each new exit starts with the first search kind again, whatever was chosen before.
    cmbAramaTuru->setCurrentIndex(0);
    edtArama->setFocus();
}

void Thizli_stok_cik::pickCounterparty()
{
    if (m_busy)
        return;
    TSAMU_LIS picker(this);
    // Only the picker's drm and svalue are read after it closes. If drm is false, the description
    // stays unchanged.
    picker.tb1 = false;
    modal::exec(&picker);
    if (!picker.drm)
        return;
    // The chosen text may be longer than the 40 characters edtAciklama accepts. When
    // fitCounterparty returns something different, the user is warned and shown the shortened
    // text.
    const QString value = movement::fitCounterparty(picker.svalue);
    if (value != picker.svalue)
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nSeçilen bilgi 40 karakterlik alana sığmadığından kısaltıldı:\r\n") + value,
                    msg::Ok, msg::Ok, this);
    edtAciklama->setText(value);
    edtMiktar->setFocus();
}

bool Thizli_stok_cik::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only key presses aimed at widgets inside this window count, and only while it is visible.
    // Keys for other windows pass on untouched.
    if (!widget || widget->window() != this || !isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Any modifier other than the keypad flag lets the key pass. This keeps Shift+F1 and similar
    // combinations free.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The scanner's Enter: handled here and now, before the next key.
        if (widget == edtArama) {
            search();
            return true;
        }
        // Enter in any other field keeps its normal handling.
        return false;
    case Qt::Key_F1: saveExit(); return true;
    case Qt::Key_F2: clearExit(); return true;
    case Qt::Key_F11: pickCounterparty(); return true;
    case Qt::Key_F12: close(); return true;
    default: return false;
    }
}
