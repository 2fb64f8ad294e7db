/*
 * The compact stock card dialog, working in one of two modes picked by paramx. In mode 'N' it
 * creates a card from the typed fields; in mode 'G' it shows one stored card read-only, widened
 * with a panel of its movement figures. The constructor builds every widget once, and the single
 * shared instance is reused across showings. Each opening showEvent resets STOK_REC_ID_ and DURUM,
 * then calls prepareNew or prepareDetails, so paramx (and ISLEM_GORECEK_STOK_KODU for 'G') must be
 * set before the dialog is shown. CreateCardOnTheSpot and ShowCardDetails do this set-up, run the
 * dialog modally and, for 'N', read DURUM, STOK_KODU and STOK_REC_ID_ back.
 */
#include "stock/cards/frm_hareketten_stok_tanimlama.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/stock_lookups.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/turkish_text.h"
#include "platform/window_opening.h"
#include "shell/frm_acilis.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/fixed_edit.h"
#include "shell/widgets/list_fillers.h"
#include "shell/widgets/window_drag.h"
#include "stock/cards/card_store.h"
#include "stock/common/stock_text.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

// The shared instance. The QPointer turns null if the dialog is destroyed, and CompactCardDialog
// then creates a new one.
QPointer<Thareketten_stok_tanimlama> hareketten_stok_tanimlama;

namespace {

// kNarrow is the width in mode 'N' and kWide the width in mode 'G'. The detail panel fills the
// difference, 581 - 342 = 239 pixels, to the right of the fields.
constexpr int kNarrow = 342, kWide = 581, kHeight = 446;
// Label and field columns of the card fields.
constexpr int lx = 8, fx = 104, fw = 228, half = 80, rx = 186, rfx = 252;
const QString kNumberMask = QStringLiteral(",0.00;-,0.00");

// A plain positioned label owned by parent, used for the caption in front of each field.
QLabel *caption(QWidget *parent, const QString &text, const QRect &r)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

// The warning that the named value already exists. Like the other messages, it starts with a line
// break.
QString duplicateText(const char *what)
{
    return QStringLiteral("\r\nGirmeye çalıştırğınız \"") + QString::fromUtf8(what) + QStringLiteral("\" tanımlı.");
}

} // namespace

Thareketten_stok_tanimlama::Thareketten_stok_tanimlama(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "hareketten_stok_tanimlama", QStringLiteral("Yeni Stok Kartı"), {kNarrow, kHeight});
    // The focused field stands out from the others.
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox { background: rgb(231,224,209); }"
                                 "QLineEdit:focus, QComboBox:focus { background: rgb(244,241,236); }"
                                 "QLineEdit:disabled, QComboBox:disabled { color: black; }"));
    // y is the top of the next free row. row() returns it and advances by 26, so the 22-pixel
    // fields keep a 4-pixel gap: the first row is at 8, the second at 34.
    int y = 8;
    const auto row = [&] {
        const int at = y;
        y += 26;
        return at;
    };
    // The caption sits 3 pixels below the field's top so its text lines up with the field's text.
    // max caps the typed length at the column size from cardsize.
    const auto line = [&](const char *name, const QString &label, int max, int at, int x = fx, int w = fw,
                          int labelX = lx, int labelW = 94) {
        caption(this, label, {labelX, at + 3, labelW, 18});
        auto *e = ui::place<QLineEdit>(this, name, {x, at, w, 22});
        e->setMaxLength(max);
        return e;
    };
    // An editable combo with NoInsert keeps typed text in the edit line without adding it to the
    // items. saveCard reads currentText, so a value missing from the list can still be saved.
    const auto combo = [&](const char *name, const QString &label, int at) {
        caption(this, label, {lx, at + 3, 94, 18});
        auto *c = ui::place<QComboBox>(this, name, {fx, at, fw, 22});
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    // right selects the second column of a two-field row: caption at rx, field at rfx. Both
    // columns are half (80) pixels wide.
    const auto number = [&](const char *name, const QString &label, int at, bool right) {
        caption(this, label, {right ? rx : lx, at + 3, right ? 64 : 94, 18});
        auto *e = ui::place<FixedEdit>(this, name, {right ? rfx : fx, at, half, 22});
        e->setDisplayMask(kNumberMask);
        return e;
    };

    STOK_KODU = line("STOK_KODU", QStringLiteral("Stok Kodu"), cardsize::kod, row());
    CINSI = line("CINSI", QStringLiteral("Cinsi"), cardsize::cinsi, row());
    // Göz No and Raf No share one row because both use the same at, taken with a single row()
    // call.
    int at = row();
    GOZNO = line("GOZNO", QStringLiteral("Göz No"), cardsize::gozno, at, fx, half);
    RAFNO = line("RAFNO", QStringLiteral("Raf No"), cardsize::rafno, at, rfx, half, rx, 64);
    BIRIMI = combo("BIRIMI", QStringLiteral("Birimi"), row());
    SINIFI = combo("SINIFI", QStringLiteral("Sınıfı"), row());
    GRUBU = combo("GRUBU", QStringLiteral("Grubu"), row());
    ACIKLAMA1 = line("ACIKLAMA1", QStringLiteral("Açıklama 1"), cardsize::aciklama, row());
    ACIKLAMA2 = line("ACIKLAMA2", QStringLiteral("Açıklama 2"), cardsize::aciklama, row());
    ACIKLAMA3 = line("ACIKLAMA3", QStringLiteral("Açıklama 3"), cardsize::aciklama, row());
    // Each price pair and the critical/VAT pair take one row() for two fields in the same way.
    at = row();
    FIYAT1 = number("FIYAT1", QStringLiteral("Fiyat 1"), at, false);
    FIYAT2 = number("FIYAT2", QStringLiteral("Fiyat 2"), at, true);
    at = row();
    FIYAT3 = number("FIYAT3", QStringLiteral("Fiyat 3"), at, false);
    FIYAT4 = number("FIYAT4", QStringLiteral("Fiyat 4"), at, true);
    OZELKOD1 = line("OZELKOD1", QStringLiteral("Özel Kod 1"), cardsize::ozelkod, row());
    OZELKOD2 = line("OZELKOD2", QStringLiteral("Özel Kod 2"), cardsize::ozelkod, row());
    at = row();
    KRITIK = number("KRITIK", QStringLiteral("Kritik Stok Sev."), at, false);
    KDV = number("KDV", QStringLiteral("KDV"), at, true);
    ISKONTO = number("ISKONTO", QStringLiteral("İskonto Or."), row(), false);

    // Both buttons sit 36 pixels above the bottom. Tamam's horizontal place is set again by
    // prepareNew or prepareDetails on each opening.
    btnTamam = ui::place<QPushButton>(this, "btnTamam", {0, kHeight - 36, 110, 28}, QStringLiteral("Tamam [F5]"));
    btnVazgec = ui::place<QPushButton>(this, "btnVazgec", {kNarrow - 118, kHeight - 36, 110, 28},
                                       QStringLiteral("Vazgeç"));
    // With autoDefault off, neither button becomes the default button when it takes focus.
    for (QPushButton *b : {btnTamam, btnVazgec})
        b->setAutoDefault(false);

    // The detail panel of mode 'G', right of the fields.
    pnlDetay = ui::place<QWidget>(this, "pnlDetay", {kNarrow, 0, kWide - kNarrow, kHeight - 44});
    // Each detail is a caption plus a bold, right-aligned value label. PlainText keeps database
    // values from being read as rich text.
    const auto detail = [&](const char *name, const QString &label, int at) {
        caption(pnlDetay, label, {4, at, 140, 20});
        auto *v = ui::place<QLabel>(pnlDetay, name, {144, at, 90, 20});
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setTextFormat(Qt::PlainText);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        return v;
    };
    // The panel rows use the same 26-pixel step. After the thirteen figures dy is 8 + 13 * 26 =
    // 346, so the "Bugün" caption lands at 350 and today's date at 370.
    int dy = 8;
    const auto next = [&] {
        const int a = dy;
        dy += 26;
        return a;
    };
    lblInDate = detail("lblInDate", QStringLiteral("Son Alış Tarihi"), next());
    lblInPrice = detail("lblInPrice", QStringLiteral("Son Alış Fiyatı"), next());
    lblInAmount = detail("lblInAmount", QStringLiteral("Son Alış Tutarı"), next());
    lblInQuantity = detail("lblInQuantity", QStringLiteral("Son Alış Miktarı"), next());
    lblOutDate = detail("lblOutDate", QStringLiteral("Son Satış Tarihi"), next());
    lblOutPrice = detail("lblOutPrice", QStringLiteral("Son Satış Fiyatı"), next());
    lblOutAmount = detail("lblOutAmount", QStringLiteral("Son Satış Tutarı"), next());
    lblOutQuantity = detail("lblOutQuantity", QStringLiteral("Son Satış Miktarı"), next());
    lblMinIn = detail("lblMinIn", QStringLiteral("En Ucuz Alış Fiyatı"), next());
    lblMaxIn = detail("lblMaxIn", QStringLiteral("En Pahalı Alış Fiyatı"), next());
    lblMinOut = detail("lblMinOut", QStringLiteral("En Ucuz Satış Fiyatı"), next());
    lblMaxOut = detail("lblMaxOut", QStringLiteral("En Pahalı Satış Fiyatı"), next());
    lblMiktar = detail("lblMiktar", QStringLiteral("Mevcut Stok Miktarı :"), next());
    caption(pnlDetay, QStringLiteral("Bugün"), {4, dy + 4, 60, 20});
    lblBugun = ui::place<QLabel>(pnlDetay, "lblBugun", {4, dy + 24, 230, 20});

    InstallCodeKeys(STOK_KODU);
    InstallCodeKeys(RAFNO); // typed in upper case
    for (QLineEdit *e : {CINSI, GOZNO, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, OZELKOD1, OZELKOD2})
        InstallTextKeys(e);
    ui::installRecordKeys(this);

    // In mode 'G' Tamam only closes the dialog. In mode 'N' it saves, and saveCard accepts only
    // after a successful insert.
    connect(btnTamam, &QPushButton::clicked, this, [this] {
        if (detailMode())
            accept();
        else
            saveCard();
    });
    // DURUM is cleared before rejecting so the caller sees that no card was made.
    connect(btnVazgec, &QPushButton::clicked, this, [this] {
        DURUM = false;
        reject();
    });
    EnableWindowDrag(this, {this, pnlDetay});
    SplashProgressStep();
}

void Thareketten_stok_tanimlama::showEvent(QShowEvent *event)
{
    // The set-up below runs only when isOpening reports a fresh opening; any other show event goes
    // straight to the base class.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // These are reset on every opening so an id or success flag from an earlier showing of the
    // shared instance never reaches this one's caller.
    STOK_REC_ID_ = 0;
    DURUM = false;
    if (detailMode())
        prepareDetails();
    else
        prepareNew();
    QDialog::showEvent(event);
    // Focus goes to the code field only in mode 'N', because prepareDetails disables the fields in
    // mode 'G'.
    if (!detailMode())
        STOK_KODU->setFocus();
}

// STOK_KODU is left out here so the code the caller typed in survives prepareNew.
void Thareketten_stok_tanimlama::clearFields()
{
    for (QLineEdit *e : {CINSI, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, OZELKOD1, OZELKOD2, GOZNO, RAFNO})
        e->clear();
    for (QComboBox *c : {BIRIMI, SINIFI, GRUBU}) {
        // An editable combo can show text with no item selected, so both the index and the edit
        // text are reset.
        c->setCurrentIndex(-1);
        c->setEditText({});
    }
    for (FixedEdit *e : {FIYAT1, FIYAT2, FIYAT3, FIYAT4, KRITIK, KDV, ISKONTO})
        e->setValue(0);
}

void Thareketten_stok_tanimlama::clearDetails()
{
    for (QLabel *l : {lblInDate, lblInPrice, lblInAmount, lblInQuantity, lblOutDate, lblOutPrice, lblOutAmount,
                      lblOutQuantity, lblMinIn, lblMaxIn, lblMinOut, lblMaxOut, lblMiktar})
        l->clear();
}

// A DbError from any refill is reported once under the name "FillItemsFromTable". The lists after
// the failing one are not refilled.
void Thareketten_stok_tanimlama::refillLists()
{
    try {
        RefillKeepingText(BIRIMI, QStringLiteral("birimtanimlari"), QStringLiteral("BIRIMADI"));
        RefillKeepingText(SINIFI, QStringLiteral("siniflar"), QStringLiteral("SINIF"));
        RefillKeepingText(GRUBU, QStringLiteral("gruplar"), QStringLiteral("GRUP_ADI"));
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("FillItemsFromTable"), e.message(), e.statement());
    }
}

// Both modes share the same widgets, so this undoes a previous 'G' showing: narrow size, detail
// panel hidden, fields enabled and Vazgeç visible.
void Thareketten_stok_tanimlama::prepareNew()
{
    setWindowTitle(QStringLiteral("Yeni Stok Kartı"));
    setFixedSize(kNarrow, kHeight);
    pnlDetay->hide();
    // Re-enables the direct children that prepareDetails disabled. The panel and the two buttons
    // are skipped.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != pnlDetay && w != btnTamam && w != btnVazgec)
            w->setEnabled(true);
    btnVazgec->show();
    // Tamam is placed left of Vazgeç with an 8-pixel gap: 342 - 118 - 8 - 110 = 106.
    btnTamam->move(kNarrow - 118 - 8 - btnTamam->width(), btnTamam->y());
    // Only the code passed in by the caller has text at this point. It is upper-cased before the
    // other fields are cleared.
    STOK_KODU->setText(TurkishUpperCase(STOK_KODU->text()));
    // A new card starts empty; the shelf of the previous card is not kept.
    clearFields();
    refillLists();
}

// Shows today's date in Turkish, disables every direct child except the panel, the buttons and the
// labels (labels stay enabled so they keep their normal colours), then widens the window.
void Thareketten_stok_tanimlama::prepareDetails()
{
    lblBugun->setText(QLocale(QLocale::Turkish).toString(QDate::currentDate(), QStringLiteral("dd MMMM yyyy dddd")));
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != pnlDetay && w != btnTamam && w != btnVazgec && !qobject_cast<QLabel *>(w))
            w->setEnabled(false);
    btnVazgec->hide();
    setWindowTitle(QStringLiteral("Stok Detay Bilgi"));
    setFixedSize(kWide, kHeight);
    // Tamam alone is centred: (581 - 110) / 2 = 235.
    btnTamam->move((kWide - btnTamam->width()) / 2, btnTamam->y());
    pnlDetay->show();
    clearDetails();

    const QString code = ISLEM_GORECEK_STOK_KODU;
    // Any SQLFILTER result other than 1 clears the fields, warns and leaves the detail labels
    // empty.
    if (SQLFILTER(code, QStringLiteral("STOK_KODU"), QStringLiteral("AnaStokgirisi"), 0) != 1) {
        STOK_KODU->clear();
        clearFields();
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok Kartına erişilemedi."), msg::Ok, msg::Ok, this);
        return;
    }
    // Each lookup fills its own struct. Only GetStokMiktar's DbError is caught here; when it
    // fails, the quantity shows its starting 0.
    TStokSonHareketValue last;
    TStokEnuEnPValue extremes;
    TStokValueAllOf card;
    GetStokSonHareket(code, last);
    GetStokEnuEnP(code, extremes);
    GetStokFieldsAllOf(QStringLiteral("STOK_KODU"), code, 0, card);
    Fixed quantity = 0, critical = 0;
    try {
        GetStokMiktar(code, quantity, critical);
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("GetStokMiktar"), e.message(), e.statement());
    }
    // Figures use the program's display format. An invalid date, as for a card without that kind
    // of movement, shows as empty.
    const QString &mask = ProgramGlobals::GDisplayFormat;
    const auto money = [&](Fixed v) { return formatMask(mask, v); };
    const auto date = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    lblInDate->setText(date(last.InDate));
    lblInPrice->setText(money(last.InPrice));
    lblInAmount->setText(money(last.InAmount));
    lblInQuantity->setText(money(last.InQuantity));
    lblOutDate->setText(date(last.OutDate));
    lblOutPrice->setText(money(last.OutPrice));
    lblOutAmount->setText(money(last.OutAmount));
    lblOutQuantity->setText(money(last.OutQuantity));
    lblMinIn->setText(money(extremes.MinIn));
    lblMaxIn->setText(money(extremes.MaxIn));
    lblMinOut->setText(money(extremes.MinOut));
    lblMaxOut->setText(money(extremes.MaxOut));
    lblMiktar->setText(money(quantity));

    // The disabled fields still show the card. Combos take the text through setEditText because
    // the lists are not refilled in this mode.
    STOK_KODU->setText(card.STOK_KODU);
    CINSI->setText(card.CINSI);
    GOZNO->setText(card.GOZNO);
    RAFNO->setText(card.RAFNO);
    BIRIMI->setEditText(card.BIRIMI);
    SINIFI->setEditText(card.SINIFI);
    GRUBU->setEditText(card.GRUBU);
    ACIKLAMA1->setText(card.ACIKLAMA1);
    ACIKLAMA2->setText(card.ACIKLAMA2);
    ACIKLAMA3->setText(card.ACIKLAMA3);
    OZELKOD1->setText(card.OZELKOD1);
    OZELKOD2->setText(card.OZELKOD2);
    FIYAT1->setValue(card.FIYAT1);
    FIYAT2->setValue(card.FIYAT2);
    FIYAT3->setValue(card.FIYAT3);
    FIYAT4->setValue(card.FIYAT4);
    KRITIK->setValue(card.KRITIK);
    KDV->setValue(card.KDV);
    ISKONTO->setValue(card.ISKONTO);
}

void Thareketten_stok_tanimlama::saveCard()
{
    // Covers direct calls too: in mode 'G', Tamam and F5 only accept.
    if (detailMode())
        return;
    const auto warn = [this](const QString &text) { msg::dialog(msg::Kind::Warning, text, msg::Ok, msg::Ok, this); };
    // New cards need the insert right of the yeni_stok_karti form, the same entry the full card
    // editor checks.
    if (!FormRightsTable[RightsForm::yeni_stok_karti].Insx) {
        warn(QStringLiteral("\r\nStok kartı ekleme yetkiniz yok."));
        return;
    }
    TStokValueAllOf typed;
    typed.STOK_KODU = STOK_KODU->text();
    typed.CINSI = CINSI->text();
    typed.BIRIMI = BIRIMI->currentText();
    typed.SINIFI = SINIFI->currentText();
    typed.GRUBU = GRUBU->currentText();
    typed.ACIKLAMA1 = ACIKLAMA1->text();
    typed.ACIKLAMA2 = ACIKLAMA2->text();
    typed.ACIKLAMA3 = ACIKLAMA3->text();
    typed.FIYAT1 = FIYAT1->value();
    typed.FIYAT2 = FIYAT2->value();
    typed.FIYAT3 = FIYAT3->value();
    typed.FIYAT4 = FIYAT4->value();
    typed.KRITIK = KRITIK->value();
    typed.KDV = KDV->value();
    typed.ISKONTO = ISKONTO->value();
    typed.OZELKOD1 = OZELKOD1->text();
    typed.OZELKOD2 = OZELKOD2->text();
    typed.RAFNO = RAFNO->text();
    typed.GOZNO = GOZNO->text();
    // The normalised code and name are written back to their fields, so the user sees the stored
    // form even when a check below stops the save.
    const TStokValueAllOf card = NormalizedCard(typed);
    STOK_KODU->setText(card.STOK_KODU);
    CINSI->setText(card.CINSI);
    if (card.STOK_KODU.isEmpty()) {
        warn(QStringLiteral("\r\nStok Kodu belirtilmemiş."));
        STOK_KODU->setFocus();
        return;
    }
    if (card.CINSI.isEmpty()) {
        warn(QStringLiteral("\r\nStok Cinsi belirtilmemiş."));
        CINSI->setFocus();
        return;
    }
    // A count of 0 means the value is free and a positive count is a duplicate. A negative count
    // ends the save with no message from this method.
    const int codes = CountCardsWithCode(card.STOK_KODU);
    if (codes != 0) {
        if (codes > 0)
            warn(duplicateText("Stok Kodu"));
        return;
    }
    const int names = CountCardsWithName(card.CINSI);
    if (names != 0) {
        if (names > 0)
            warn(duplicateText("Stok Cinsi"));
        return;
    }
    // Called with an empty previous card, no picture change and no picture folder, so only a plain
    // insert is asked for. STOK_REC_ID_ takes r.id whatever the outcome.
    const CardSaveResult r = SaveCard(card, TStokValueAllOf{}, {}, QString());
    STOK_REC_ID_ = r.id;
    switch (r.outcome) {
    case CardSaveResult::Saved:
        DURUM = true;
        accept();
        break;
    case CardSaveResult::DuplicateCode: warn(duplicateText("Stok Kodu")); break;
    case CardSaveResult::NoRecordId:
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("Hata oluştu. kayıt İşlemine devam edilemiyor."),
                 msg::Icon::Error, msg::Ok, msg::Ok, this);
        break;
    case CardSaveResult::Failed: break; // the routine's error window has told it
    }
}

void Thareketten_stok_tanimlama::keyPressEvent(QKeyEvent *event)
{
    // F5 goes through the button's click so the mode check in its handler applies.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        btnTamam->click();
        return;
    }
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::ControlModifier) {
        ShowLastCardInfo();
        return;
    }
    // Escape clears DURUM before the base class handles the key.
    if (event->key() == Qt::Key_Escape)
        DURUM = false;
    QDialog::keyPressEvent(event);
}

// Created without a parent on first use and reused by both entry points below.
Thareketten_stok_tanimlama *CompactCardDialog()
{
    if (!hareketten_stok_tanimlama)
        hareketten_stok_tanimlama = new Thareketten_stok_tanimlama;
    return hareketten_stok_tanimlama;
}

bool CreateCardOnTheSpot(QString &code, std::int32_t *id)
{
    Thareketten_stok_tanimlama *d = CompactCardDialog();
    // paramx must be set before exec, because the opening showEvent reads it.
    d->paramx = u'N';
    // prepareNew then upper-cases this code and clears every other field.
    d->STOK_KODU->setText(code);
    modal::exec(d);
    if (!d->DURUM)
        return false;
    // The code is read back from the field because saveCard replaced it with its normalised form.
    code = d->STOK_KODU->text();
    if (id)
        *id = d->STOK_REC_ID_;
    return true;
}

void ShowCardDetails(const QString &code)
{
    Thareketten_stok_tanimlama *d = CompactCardDialog();
    // The code must be set before exec because prepareDetails reads it on opening.
    d->paramx = u'G';
    d->ISLEM_GORECEK_STOK_KODU = code;
    modal::exec(d);
}
