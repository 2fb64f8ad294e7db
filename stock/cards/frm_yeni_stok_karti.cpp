/*
 * The full stock card editor window. SCRD holds the card as last loaded or saved; typedCard and
 * setControls move data between SCRD's layout and the fields, and SModif_ compares the two to tell
 * whether anything was typed. RECSTATUS (NEW__, EDIT__ or LOOK__), together with the user's rights
 * and the links in cardEditorLinks, decides which commands run and whether the fields accept
 * input. Commands, reached from the button strip and function keys, check m_busy, enable states
 * and RECSTATUS. Saving normalises the card, checks that the code and name are free, then calls
 * SaveCard with any picture change. A chosen picture lives only in m_picturePath until it is
 * saved. The summary pages are filled from ReadCardFigures for the loaded card.
 */
#include "stock/cards/frm_yeni_stok_karti.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/stock_lookups.h"
#include "db/user_rights.h"
#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/fixed_edit.h"
#include "shell/widgets/list_fillers.h"
#include "shell/widgets/window_drag.h"
#include "stock/cards/card_links.h"
#include "stock/cards/card_store.h"
#include "stock/cards/card_summary.h"
#include "stock/cards/frm_dudode_tanimla.h"
#include "stock/cards/frm_stok_detaylirapor.h"
#include "stock/common/frm_fiyatbelirle.h"
#include "stock/common/frm_picture_prew.h"
#include "stock/common/pictures.h"
#include "stock/common/stock_text.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <optional>

// The shared editor window, created by CardEditor when absent.
QPointer<Tyeni_stok_karti> yeni_stok_karti;

namespace {

const QString kTitle = QStringLiteral("Dikkat");
// Shown when a command needs a stored card but the window holds a new, unsaved one.
const QString kNewMode = QStringLiteral("\r\nYeni kayıt modundasınız.");
const QString kPlaceholder = QStringLiteral("Resim Yüklenmemiş");
const QString kNumberMask = QStringLiteral(",0.###;-,0.###");

// Returns a fresh copy of the form's rights entry at each call instead of caching it.
TFormRights rights()
{
    return FormRightsTable[RightsForm::yeni_stok_karti];
}

// The wait window for the length of a scope, closed on every way out.
class WaitWindow
{
public:
    WaitWindow(const QString &text, bool &busy) : m_busy(busy)
    {
        m_busy = true;
        if (islem_yapiliyordurlan2)
            islem_yapiliyordurlan2->showNow(text);
    }
    ~WaitWindow()
    {
        if (islem_yapiliyordurlan2)
            islem_yapiliyordurlan2->hide();
        m_busy = false;
    }

private:
    bool &m_busy;
};

// The button strip disabled for the length of a scope.
class StripOff
{
public:
    explicit StripOff(QWidget *strip) : m_strip(strip) { m_strip->setEnabled(false); }
    ~StripOff() { m_strip->setEnabled(true); }

private:
    QWidget *m_strip;
};

QLabel *label(QWidget *parent, const QString &text, const QRect &r)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

// A framed, right-aligned, white read-only figure. PlainText keeps values from being read as rich
// text.
QLabel *valueLabel(QWidget *parent, const char *name, const QRect &r)
{
    auto *l = ui::place<QLabel>(parent, name, r);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("background: white;"));
    return l;
}

// Label and field columns of the card fields.
constexpr int lx = 8, fx = 104;

// Parts of the figure labels' object names; row Miktar and column Giris give "lblMiktarGiris".
const char *const kRowNames[] = {"Miktar", "Tutar", "OrFiyat", "IslemS"};
const char *const kColumnNames[] = {"Devir", "Giris", "Cikis", "Bakiye"};

} // namespace

Tyeni_stok_karti::Tyeni_stok_karti(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("yeni_stok_karti"));
    setWindowTitle(QStringLiteral("Stok Kartı"));
    setFixedSize(928, 556);

    // Card fields.
    pnlFields = ui::place<QFrame>(this, "pnlFields", {8, 8, 592, 352});
    pnlFields->setFrameShape(QFrame::StyledPanel);
    const auto line = [&](const char *name, const QString &caption, int max, const QRect &r, int labelX = lx,
                          int labelW = 94) {
        label(pnlFields, caption, {labelX, r.y() + 3, labelW, 18});
        auto *e = ui::place<QLineEdit>(pnlFields, name, r);
        e->setMaxLength(max);
        return e;
    };
    const auto combo = [&](const char *name, const QString &caption, const QRect &r, int max) {
        label(pnlFields, caption, {lx, r.y() + 3, 94, 18});
        auto *c = ui::place<QComboBox>(pnlFields, name, r);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(max);
        return c;
    };
    // Used for the price fields and, with an empty caption, for the carry-over fields D1 and D2.
    const auto number = [&](QWidget *parent, const char *name, const QString &caption, const QRect &r, int labelX,
                            int labelW) {
        if (!caption.isEmpty())
            label(parent, caption, {labelX, r.y() + 3, labelW, 18});
        auto *e = ui::place<FixedEdit>(parent, name, r);
        e->setDisplayMask(kNumberMask);
        return e;
    };
    Q1 = line("Q1", QStringLiteral("Stok Kodu"), cardsize::kod, {fx, 8, 200, 24});
    Q2 = line("Q2", QStringLiteral("Cinsi"), cardsize::cinsi, {fx, 36, 476, 24});
    Q4 = combo("Q4", QStringLiteral("Birimi"), {fx, 64, 150, 24}, cardsize::birimi);
    Q7 = line("Q7", QStringLiteral("Raf No"), cardsize::rafno, {314, 64, 100, 24}, 262, 50);
    Q8 = line("Q8", QStringLiteral("Göz No :"), cardsize::gozno, {480, 64, 100, 24}, 422, 56);
    Q5 = combo("Q5", QStringLiteral("Sınıfı"), {fx, 92, 446, 24}, cardsize::sinifi);
    btnSinif = ui::place<QToolButton>(pnlFields, "btnSinif", {554, 92, 26, 24});
    Q6 = combo("Q6", QStringLiteral("Grubu"), {fx, 120, 446, 24}, cardsize::grubu);
    btnGrup = ui::place<QToolButton>(pnlFields, "btnGrup", {554, 120, 26, 24});
    // Reached by the mouse or F1 in their box, never by Enter or Tab: what
    // is typed after Enter belongs to the next box.
    for (QToolButton *b : {btnSinif, btnGrup}) {
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
    }
    Q9 = line("Q9", QStringLiteral("Açıklama 1"), cardsize::aciklama, {fx, 148, 476, 24});
    Q10 = line("Q10", QStringLiteral("Açıklama 2"), cardsize::aciklama, {fx, 176, 476, 24});
    Q11 = line("Q11", QStringLiteral("Açıklama 3"), cardsize::aciklama, {fx, 204, 476, 24});
    Q16 = line("Q16", QStringLiteral("Özel Kod 1"), cardsize::ozelkod, {fx, 232, 180, 24});
    Q17 = line("Q17", QStringLiteral("Özel Kod 2"), cardsize::ozelkod, {400, 232, 180, 24}, 304, 90);
    Q12 = number(pnlFields, "Q12", QStringLiteral("Fiyat 1"), {fx, 264, 120, 24}, lx, 94);
    Q13 = number(pnlFields, "Q13", QStringLiteral("Fiyat 2"), {300, 264, 120, 24}, 240, 56);
    Q14 = number(pnlFields, "Q14", QStringLiteral("Fiyat 3"), {fx, 292, 120, 24}, lx, 94);
    Q15 = number(pnlFields, "Q15", QStringLiteral("Fiyat 4"), {300, 292, 120, 24}, 240, 56);
    Q18 = number(pnlFields, "Q18", QStringLiteral("Kritik Stok S."), {fx, 320, 120, 24}, lx, 94);
    Q19 = number(pnlFields, "Q19", QStringLiteral("KDV Oranı"), {300, 320, 60, 24}, 234, 64);
    Q20 = number(pnlFields, "Q20", QStringLiteral("İskonto Oranı"), {496, 320, 60, 24}, 394, 98);
    label(pnlFields, QStringLiteral("%"), {364, 323, 14, 18});
    label(pnlFields, QStringLiteral("%"), {560, 323, 14, 18});

    // Picture.
    label(this, QStringLiteral("STOK RESMİ"), {610, 8, 184, 18})->setAlignment(Qt::AlignCenter);
    STOK_RESMI = ui::place<QLabel>(this, "STOK_RESMI", {610, 28, 184, 174});
    STOK_RESMI->setFrameShape(QFrame::StyledPanel);
    STOK_RESMI->setAlignment(Qt::AlignCenter);
    STOK_RESMI->setStyleSheet(QStringLiteral("background: white;"));
    btnResimEkle = ui::place<QToolButton>(this, "btnResimEkle", {610, 206, 90, 24});
    btnResimEkle->setText(QStringLiteral("Ekle..."));
    btnResimEkle->setToolTip(QStringLiteral("Resim Ekle..."));
    btnResimTemizle = ui::place<QToolButton>(this, "btnResimTemizle", {704, 206, 90, 24});
    btnResimTemizle->setText(QStringLiteral("Temizle"));
    btnResimTemizle->setToolTip(QStringLiteral("Resim Temizle"));
    for (QToolButton *b : {btnResimEkle, btnResimTemizle})
        b->setFocusPolicy(Qt::NoFocus); // mouse only, as the other buttons
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto action = [this](const char *name, const QString &text) {
        QAction *a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ResimYukle = action("ResimYukle", QStringLiteral("Resim Yükle"));
    ResimTemizle = action("ResimTemizle", QStringLiteral("Resim Temizle"));
    PopupMenu1->addSeparator();
    OrijinalBoyut = action("OrijinalBoyut", QStringLiteral("Resmi Orijinal Boyutlarında Göster"));
    OtomatikSigdir = action("OtomatikSigdir", QStringLiteral("Resmi Otomatik Sığdır"));
    OtomatikSigdir->setCheckable(true);
    STOK_RESMI->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(STOK_RESMI, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(STOK_RESMI->mapToGlobal(p)); });
    // The filter turns a double-click on the picture into the full-size view.
    STOK_RESMI->installEventFilter(this);

    // Summary pages.
    const auto tab = [this](const char *name, const QString &text, const QString &hint, int x) {
        auto *b = ui::place<QPushButton>(this, name, {x, 366, 24, 20}, text);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Tab1 = tab("Tab1", QStringLiteral("1"), QStringLiteral("Giriş / Çıkış / Bakiye"), 8);
    Tab2 = tab("Tab2", QStringLiteral("2"), QStringLiteral("Son Alış / Son Satış"), 34);
    Tab3 = tab("Tab3", QStringLiteral("3"), QStringLiteral("En Ucuz / En Pahalı"), 60);
    pgSayfalar = ui::place<QStackedWidget>(this, "pgSayfalar", {8, 388, 786, 160});
    pgSayfalar->setFrameShape(QFrame::StyledPanel);
    // The pages are created without a parent; addWidget reparents them into the stack.
    SAY1 = ui::make<QWidget>(nullptr, "SAY1");
    SAY2 = ui::make<QWidget>(nullptr, "SAY2");
    SAY3 = ui::make<QWidget>(nullptr, "SAY3");
    for (QWidget *p : {SAY1, SAY2, SAY3})
        pgSayfalar->addWidget(p);

    const QString heads[] = {QStringLiteral("YILBAŞI DEVİR"), QStringLiteral("GİRİŞ"), QStringLiteral("ÇIKIŞ"),
                             QStringLiteral("BAKİYE")};
    const QString rows[] = {QStringLiteral("MİKTAR"), QStringLiteral("TUTAR"), QStringLiteral("OR.FİYAT"),
                            QStringLiteral("İŞLEM S.")};
    for (int c = 0; c < 4; ++c)
        label(SAY1, heads[c], {104 + c * 170, 6, 164, 18})->setAlignment(Qt::AlignCenter);
    for (int r = 0; r < 4; ++r) {
        label(SAY1, rows[r], {8, 28 + r * 30, 90, 24});
        for (int c = 0; c < 4; ++c) {
            const QRect g(104 + c * 170, 28 + r * 30, 164, 24);
            // For the Miktar and Tutar rows the carry-over column gets no label, because the
            // editable D1 and D2 fields sit there (y 28 and 58). Those cell entries stay null, and
            // every use of cell checks for null.
            if (c == ColDevir && r <= RowTutar) {
                cell[r][c] = nullptr;
                continue;
            }
            const QByteArray name = QByteArray("lbl") + kRowNames[r] + kColumnNames[c];
            cell[r][c] = valueLabel(SAY1, name.constData(), g);
        }
    }
    D1 = number(SAY1, "D1", {}, {104, 28, 164, 24}, 0, 0);
    D2 = number(SAY1, "D2", {}, {104, 58, 164, 24}, 0, 0);

    // A caption and a 200-pixel value label placed 154 pixels to its right.
    const auto pair = [](QWidget *page, const char *name, const QString &caption, int x, int y) {
        label(page, caption, {x, y + 3, 150, 18});
        return valueLabel(page, name, {x + 154, y, 200, 24});
    };
    lblInDate = pair(SAY2, "lblInDate", QStringLiteral("Son Alış Tarihi"), 8, 8);
    lblInPrice = pair(SAY2, "lblInPrice", QStringLiteral("Son Alış Fiyatı"), 8, 38);
    lblInAmount = pair(SAY2, "lblInAmount", QStringLiteral("Son Alış Tutarı"), 8, 68);
    lblInQuantity = pair(SAY2, "lblInQuantity", QStringLiteral("Son Alış Miktarı"), 8, 98);
    lblOutDate = pair(SAY2, "lblOutDate", QStringLiteral("Son Satış Tarihi"), 400, 8);
    lblOutPrice = pair(SAY2, "lblOutPrice", QStringLiteral("Son Satış Fiyatı"), 400, 38);
    lblOutAmount = pair(SAY2, "lblOutAmount", QStringLiteral("Son Satış Tutarı"), 400, 68);
    lblOutQuantity = pair(SAY2, "lblOutQuantity", QStringLiteral("Son Satış Miktarı"), 400, 98);
    lblMinIn = pair(SAY3, "lblMinIn", QStringLiteral("En Ucuz Alış Fiyatı"), 8, 8);
    lblMaxIn = pair(SAY3, "lblMaxIn", QStringLiteral("En Pahalı Alış Fiyatı"), 8, 38);
    lblMinOut = pair(SAY3, "lblMinOut", QStringLiteral("En Ucuz Satış Fiyatı"), 400, 8);
    lblMaxOut = pair(SAY3, "lblMaxOut", QStringLiteral("En Pahalı Satış Fiyatı"), 400, 38);

    // Button strip.
    pnlButtons = ui::place<QFrame>(this, "pnlButtons", {802, 8, 118, 540});
    pnlButtons->setFrameShape(QFrame::StyledPanel);
    int by = 6;
    // gap adds extra space before a button, and each button takes 36 pixels. HareketListesi lands
    // at 6 + 4 * 36 + 12 = 162.
    const auto button = [&](const char *name, const QString &text, const QString &key, int gap = 0) {
        by += gap;
        auto *b = ui::place<QPushButton>(pnlButtons, name, {4, by, 110, 32}, text);
        by += 36;
        // The tooltip names the key, as in "Yeni Stok [F5]"; buttons without a key get no tooltip.
        if (!key.isEmpty())
            b->setToolTip(text + QStringLiteral(" [") + key + u']');
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus); // reached by the mouse or its key, not by Enter
        return b;
    };
    YeniStok = button("YeniStok", QStringLiteral("Yeni Stok"), QStringLiteral("F5"));
    StokKaydet = button("StokKaydet", QStringLiteral("Stok Kaydet"), QStringLiteral("F6"));
    StokSil = button("StokSil", QStringLiteral("Stok Sil"), QStringLiteral("F7"));
    DegisiklikIptali = button("DegisiklikIptali", QStringLiteral("Değişiklik İptali"), QStringLiteral("F8"));
    HareketListesi = button("HareketListesi", QStringLiteral("Hareket Listesi"), {}, 12);
    KartiYazdir = button("KartiYazdir", QStringLiteral("Kartı Yazdır"), {});
    FiyatAyarla = button("FiyatAyarla", QStringLiteral("Fiyat Ayarla"), QStringLiteral("F11"));
    HareketGrafik = button("HareketGrafik", QStringLiteral("Hareket Grafik"), {});
    GenelBakiye = button("GenelBakiye", QStringLiteral("Genel Bakiye"), {});
    VovadaTanimla = button("VovadaTanimla", QStringLiteral("Vovada Tanımla"), QStringLiteral("F9"));
    Cikis = button("Cikis", QStringLiteral("Çıkış"), QStringLiteral("F12"), 12);

    // Key rules of the fields; the "*" of the code field comes first.
    InstallCodeKeys(Q1);
    Q1->installEventFilter(this);
    for (QLineEdit *e : {Q2, Q7, Q8, Q9, Q10, Q11, Q16, Q17})
        InstallTextKeys(e);
    // Q5 and Q6 are filtered so F1 opens the multi-select for them.
    for (QComboBox *c : {Q5, Q6})
        c->installEventFilter(this);
    ui::installRecordKeys(this);

    connect(YeniStok, &QPushButton::clicked, this, &Tyeni_stok_karti::newCard);
    connect(StokKaydet, &QPushButton::clicked, this, &Tyeni_stok_karti::saveCard);
    connect(StokSil, &QPushButton::clicked, this, &Tyeni_stok_karti::deleteCard);
    connect(DegisiklikIptali, &QPushButton::clicked, this, &Tyeni_stok_karti::cancelChanges);
    connect(HareketListesi, &QPushButton::clicked, this, &Tyeni_stok_karti::showMovementList);
    connect(KartiYazdir, &QPushButton::clicked, this, &Tyeni_stok_karti::printCard);
    connect(FiyatAyarla, &QPushButton::clicked, this, &Tyeni_stok_karti::adjustPrice);
    connect(HareketGrafik, &QPushButton::clicked, this, &Tyeni_stok_karti::showChart);
    connect(GenelBakiye, &QPushButton::clicked, this, &Tyeni_stok_karti::showBalance);
    connect(VovadaTanimla, &QPushButton::clicked, this, &Tyeni_stok_karti::showBarcodes);
    connect(Cikis, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSinif, &QToolButton::clicked, this, [this] { multiSelect(false); });
    connect(btnGrup, &QToolButton::clicked, this, [this] { multiSelect(true); });
    connect(btnResimEkle, &QToolButton::clicked, this, &Tyeni_stok_karti::loadPicture);
    connect(ResimYukle, &QAction::triggered, this, &Tyeni_stok_karti::loadPicture);
    connect(btnResimTemizle, &QToolButton::clicked, this, &Tyeni_stok_karti::clearPicture);
    connect(ResimTemizle, &QAction::triggered, this, &Tyeni_stok_karti::clearPicture);
    connect(OrijinalBoyut, &QAction::triggered, this, &Tyeni_stok_karti::showPictureFullSize);
    connect(OtomatikSigdir, &QAction::triggered, this, &Tyeni_stok_karti::toggleFit);
    connect(Tab1, &QPushButton::clicked, this, [this] { selectPage(0); });
    connect(Tab2, &QPushButton::clicked, this, [this] { selectPage(1); });
    connect(Tab3, &QPushButton::clicked, this, [this] { selectPage(2); });
    EnableWindowDrag(this, {this, pnlButtons});
    // Starts as an empty new card until openCard or showEvent loads one.
    clearWindow();
}

Tyeni_stok_karti::~Tyeni_stok_karti() = default;

// ---- Showing, loading, clearing ----

void Tyeni_stok_karti::openCard(TRECTYPE mode, std::int32_t id)
{
    // Stored first so the opening showEvent loads this card. A window that is already visible gets
    // no such opening, so it is loaded here.
    RECSTATUS = mode;
    SCRD.OTOSN = mode == NEW__ ? 0 : id;
    if (isVisible()) {
        if (mode == NEW__)
            newCard();
        else
            loadCard(id, mode);
    }
    showing::bringForward(this);
}

void Tyeni_stok_karti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showing::isOpening(this, event))
        return;
    // Everything below runs per opening, after the base class handler. recdel_ is reset because a
    // delete closes the window with it set.
    applyPriceHints();
    setEditable(true);
    recdel_ = false;
    // The picture folder depends on the active company and is created if missing before any
    // picture is read or saved.
    _resdir = pictures::CardPictureDir(ProgramGlobals::ActiveCompanyCode);
    pictures::EnsureFolder(_resdir);
    OtomatikSigdir->setChecked(pictures::CardPictureFit());
    if (RECSTATUS == NEW__) {
        clearWindow();
        selectPage(0);
        refillLists();
    } else {
        loadCard(SCRD.OTOSN, RECSTATUS);
    }
    updateLinkedCommands();
}

// Marks the entry and exit price fields with tooltips. Levels outside 0-3 give no tooltip; if both
// levels are the same, the exit text wins. With in 0 and out 1, Fiyat 1 is the entry price and
// Fiyat 2 the exit price.
void Tyeni_stok_karti::applyPriceHints()
{
    FixedEdit *prices[] = {Q12, Q13, Q14, Q15};
    for (FixedEdit *p : prices)
        p->setToolTip({});
    const int in = EntryPriceLevel(), out = ExitPriceLevel();
    if (in >= 0 && in < 4)
        prices[in]->setToolTip(QStringLiteral("Stok Giriş Fiyatı "));
    if (out >= 0 && out < 4)
        prices[out]->setToolTip(QStringLiteral("Stok Çıkış Fiyatı "));
}

// A missing link disables its command. LOOK__ also blocks the new and delete buttons whatever the
// rights.
void Tyeni_stok_karti::updateLinkedCommands()
{
    const CardEditorLinks &links = cardEditorLinks();
    const bool look = RECSTATUS == LOOK__;
    YeniStok->setEnabled(rights().Insx && !look);
    StokSil->setEnabled(rights().Delx && !look);
    HareketListesi->setEnabled(bool(links.movementList));
    HareketGrafik->setEnabled(bool(links.outgoingChart));
    FiyatAyarla->setEnabled(bool(links.priceAdjustment) && editable());
    btnSinif->setEnabled(bool(links.multiSelect));
    btnGrup->setEnabled(bool(links.multiSelect));
}

void Tyeni_stok_karti::GooSRecord__(std::int32_t RecID___)
{
    loadCard(RecID___, EDIT__);
}

void Tyeni_stok_karti::loadCard(std::int32_t id, TRECTYPE mode)
{
    // The fields accept input only outside LOOK__ and with the update right.
    setEditable(mode != LOOK__ && rights().Updx);
    bool found = false;
    {
        // The wait window's scope closes before the not-found message, so the message never
        // appears under it.
        WaitWindow wait(QStringLiteral("STOK KARTI YÜKLENİYOR... LÜTFEN BEKLEYİN..."), m_busy);
        TStokValueAllOf card;
        found = GetStokFieldsAllOf(QStringLiteral("OTOSN"), {}, id, card);
        if (found) {
            // SCRD is assigned first because restoreFromSnapshot and fillSummary read it.
            SCRD = card;
            restoreFromSnapshot();
            refillLists();
            fillSummary();
            RECSTATUS = mode;
            setWindowTitle(QStringLiteral("Stok Kartı [ ") + SCRD.STOK_KODU + QStringLiteral(" ]"));
        }
    }
    if (!found) {
        // A card another user deleted: the window starts a new card instead.
        clearWindow();
        // The vanished card's state is dropped so later commands treat the window as new.
        RECSTATUS = NEW__;
        setEditable(true);
        updateLinkedCommands();
        msg::box(kTitle, QStringLiteral("\r\nStok kaydı bulunamadı..."), msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    updateLinkedCommands();
    // Focus moves only when the fields are enabled, which is not the case in LOOK__ or without the
    // update right.
    if (pnlFields->isEnabled())
        Q1->setFocus();
}

void Tyeni_stok_karti::refillLists()
{
    try {
        RefillKeepingText(Q4, QStringLiteral("birimtanimlari"), QStringLiteral("BIRIMADI"));
        RefillKeepingText(Q5, QStringLiteral("siniflar"), QStringLiteral("SINIF"));
        RefillKeepingText(Q6, QStringLiteral("gruplar"), QStringLiteral("GRUP_ADI"));
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("FillItemsFromTable"), e.message(), e.statement());
    }
}

// OTOSN is copied from SCRD, so only typed values can differ. RESADI comes from m_picturePath, so
// choosing or clearing a picture counts as a change.
TStokValueAllOf Tyeni_stok_karti::typedCard() const
{
    TStokValueAllOf c;
    c.OTOSN = SCRD.OTOSN;
    c.STOK_KODU = Q1->text();
    c.CINSI = Q2->text();
    c.BIRIMI = Q4->currentText();
    c.SINIFI = Q5->currentText();
    c.GRUBU = Q6->currentText();
    c.ACIKLAMA1 = Q9->text();
    c.ACIKLAMA2 = Q10->text();
    c.ACIKLAMA3 = Q11->text();
    c.FIYAT1 = Q12->value();
    c.FIYAT2 = Q13->value();
    c.FIYAT3 = Q14->value();
    c.FIYAT4 = Q15->value();
    c.KRITIK = Q18->value();
    c.KDV = Q19->value();
    c.ISKONTO = Q20->value();
    c.RESADI = m_picturePath;
    c.OZELKOD1 = Q16->text();
    c.OZELKOD2 = Q17->text();
    c.YILB_MIK = D1->value();
    c.YILB_TUT = D2->value();
    c.RAFNO = Q7->text();
    c.GOZNO = Q8->text();
    return c;
}

// Leaves the picture and OTOSN alone; combos take text through setEditText so values missing from
// the lists still show.
void Tyeni_stok_karti::setControls(const TStokValueAllOf &c)
{
    Q1->setText(c.STOK_KODU);
    Q2->setText(c.CINSI);
    Q4->setEditText(c.BIRIMI);
    Q5->setEditText(c.SINIFI);
    Q6->setEditText(c.GRUBU);
    Q9->setText(c.ACIKLAMA1);
    Q10->setText(c.ACIKLAMA2);
    Q11->setText(c.ACIKLAMA3);
    Q12->setValue(c.FIYAT1);
    Q13->setValue(c.FIYAT2);
    Q14->setValue(c.FIYAT3);
    Q15->setValue(c.FIYAT4);
    Q18->setValue(c.KRITIK);
    Q19->setValue(c.KDV);
    Q20->setValue(c.ISKONTO);
    Q16->setText(c.OZELKOD1);
    Q17->setText(c.OZELKOD2);
    D1->setValue(c.YILB_MIK);
    D2->setValue(c.YILB_TUT);
    Q7->setText(c.RAFNO);
    Q8->setText(c.GOZNO);
}

// True when the typed card equals SCRD, i.e. when nothing has changed; callers test !SModif_() to
// detect changes.
bool Tyeni_stok_karti::SModif_() const
{
    return typedCard() == SCRD;
}

void Tyeni_stok_karti::restoreFromSnapshot()
{
    // The picture shown is cleared first, so a card whose stored file is missing shows the
    // placeholder rather than the previous card's picture.
    removePictureShown();
    setControls(SCRD);
    m_picturePath = SCRD.RESADI;
    if (pictures::StoredPictureExists(_resdir, SCRD.RESADI))
        showPictureFile(pictures::StoredPicturePath(_resdir, SCRD.RESADI));
}

void Tyeni_stok_karti::clearWindow()
{
    // An empty SCRD matches the blank controls, so a fresh new card compares as unchanged.
    SCRD = TStokValueAllOf{};
    setControls(SCRD);
    for (QComboBox *c : {Q4, Q5, Q6}) {
        c->setCurrentIndex(-1);
        c->setEditText({});
    }
    clearSummary();
    removePictureShown();
    m_picturePath.clear();
    setWindowTitle(QStringLiteral("Yeni Stok Kartı"));
    Q1->setFocus();
}

void Tyeni_stok_karti::clearSummary()
{
    for (auto &row : cell)
        for (QLabel *l : row)
            if (l)
                l->clear();
    for (QLabel *l : {lblInDate, lblInPrice, lblInAmount, lblInQuantity, lblOutDate, lblOutPrice, lblOutAmount,
                      lblOutQuantity, lblMinIn, lblMaxIn, lblMinOut, lblMaxOut})
        l->clear();
}

void Tyeni_stok_karti::fillSummary()
{
    // The summary is cleared first, so a failed read leaves it empty rather than showing the
    // previous card's figures.
    clearSummary();
    CardFigures f;
    try {
        // Figures are read for SCRD's code with SCRD's stored carry-over quantity and amount, not
        // the values typed in D1 and D2.
        f = ReadCardFigures(SCRD.STOK_KODU, SCRD.YILB_MIK, SCRD.YILB_TUT);
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("GetStokHareketToplam"), e.message(), e.statement());
        return;
    }
    const CardSummaryTexts t = FormatCardSummary(f, ProgramGlobals::GDisplayFormat);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (cell[r][c])
                cell[r][c]->setText(t.cell[r][c]);
    lblInDate->setText(t.inDate);
    lblInPrice->setText(t.inPrice);
    lblInAmount->setText(t.inAmount);
    lblInQuantity->setText(t.inQuantity);
    lblOutDate->setText(t.outDate);
    lblOutPrice->setText(t.outPrice);
    lblOutAmount->setText(t.outAmount);
    lblOutQuantity->setText(t.outQuantity);
    lblMinIn->setText(t.minIn);
    lblMaxIn->setText(t.maxIn);
    lblMinOut->setText(t.minOut);
    lblMaxOut->setText(t.maxOut);
}

void Tyeni_stok_karti::selectPage(int page)
{
    pgSayfalar->setCurrentIndex(page);
    QPushButton *tabs[] = {Tab1, Tab2, Tab3};
    // The selected tab is drawn white and the others in the strip's colour.
    for (int i = 0; i < 3; ++i)
        tabs[i]->setStyleSheet(i == page ? QStringLiteral("background: white;")
                                         : QStringLiteral("background: rgb(234,231,213);"));
}

void Tyeni_stok_karti::setEditable(bool on)
{
    // Disabling pnlFields disables every card field inside it. editable() reads this state back.
    for (QWidget *w : {static_cast<QWidget *>(StokKaydet), static_cast<QWidget *>(btnResimEkle),
                       static_cast<QWidget *>(btnResimTemizle), static_cast<QWidget *>(pnlFields),
                       static_cast<QWidget *>(D1), static_cast<QWidget *>(D2)})
        w->setEnabled(on);
    ResimYukle->setEnabled(on);
    ResimTemizle->setEnabled(on);
    // Price adjustment also needs its link to be present.
    FiyatAyarla->setEnabled(on && cardEditorLinks().priceAdjustment);
}

bool Tyeni_stok_karti::editable() const
{
    return pnlFields->isEnabled();
}

// ---- Commands ----

bool Tyeni_stok_karti::confirmDroppingChanges()
{
    // True only for Yes; No is the default answer.
    return msg::box(kTitle,
                    QStringLiteral("\r\nAktif Stok Kartında değişiklikler yapılmış. Değişiklikler iptal edilecek."
                                   "\r\n\r\nişleme devam edilsin mi?"),
                    msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) == msg::Yes;
}

void Tyeni_stok_karti::newCard()
{
    if (!YeniStok->isEnabled() || !pnlButtons->isEnabled() || RECSTATUS == LOOK__)
        return;
    setEditable(true);
    // Asks only when the typed card differs from SCRD.
    if (!SModif_() && !confirmDroppingChanges())
        return;
    // Destructors run in reverse order: the wait window hides first, then the strip comes back.
    StripOff off(pnlButtons);
    WaitWindow wait(QStringLiteral("YENİ KART AÇILIYOR... LÜTFEN BEKLEYİN..."), m_busy);
    clearWindow();
    selectPage(0);
    refillLists();
    RECSTATUS = NEW__;
    updateLinkedCommands();
}

void Tyeni_stok_karti::saveCard()
{
    if (RECSTATUS == LOOK__ || !StokKaydet->isEnabled() || !pnlButtons->isEnabled())
        return;
    const auto warn = [this](const QString &text) { msg::dialog(msg::Kind::Warning, text, msg::Ok, msg::Ok, this); };
    // The one stored form of every text, used for the checks, the write and the copy.
    const TStokValueAllOf card = NormalizedCard(typedCard());
    setControls(card);
    // The code and name checks use the normalised values, so text that normalises to empty counts
    // as missing.
    if (card.STOK_KODU.isEmpty()) {
        warn(QStringLiteral("\r\nStok Kodu belirtilmemiş."));
        Q1->setFocus();
        return;
    }
    if (card.CINSI.isEmpty()) {
        warn(QStringLiteral("\r\nStok Cinsi belirtilmemiş."));
        Q1->setFocus();
        return;
    }
    // From here every early return re-enables the strip through off's destructor.
    StripOff off(pnlButtons);
    const bool isNew = RECSTATUS == NEW__;
    // An unchanged stored card is not written again; the save ends silently.
    if (!isNew && SModif_())
        return;
    // Held in an optional so it can be closed before a message box; otherwise it closes on return.
    std::optional<WaitWindow> wait;
    wait.emplace(QStringLiteral("STOK KARTI KADEDİLİYOR... LÜTFEN BEKLEYİN..."), m_busy);
    const QString codeTaken = QStringLiteral(
        "\r\nKayıt işlemi durduruldu..\r\n\r\nGirmeye çalıştırğınız \"Stok Kodu\" tanımlı.");
    // Every question is asked before the write's transaction begins.
    const int codes = CountCardsWithCode(card.STOK_KODU);
    // A negative count ends the save without a message from this method.
    if (codes < 0)
        return;
    // The second argument says whether this stored card keeps its own code, so the count is judged
    // with that in mind.
    if (TakenByAnother(codes, !isNew && card.STOK_KODU == SCRD.STOK_KODU)) {
        wait.reset();
        msg::box(kTitle, codeTaken, msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    const int names = CountCardsWithName(card.CINSI);
    if (names < 0)
        return;
    // A duplicate name only asks; answering Yes carries on with the save.
    if (TakenByAnother(names, !isNew && card.CINSI == SCRD.CINSI) &&
        msg::box(kTitle,
                 QStringLiteral("\r\nGirmeye çalıştırğınız \"Stok Cinsi\" tanımlı.\r\n\r\nKayıt işlemine devam edilsin mi?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;

    PictureChange picture;
    // When the chosen path is empty the stored picture is removed. An existing file other than the
    // stored one is copied in. A chosen file that has vanished is dropped with a warning, and the
    // save goes on with no picture change.
    if (m_picturePath != SCRD.RESADI) {
        const QString stored = pictures::StoredPicturePath(_resdir, SCRD.RESADI);
        if (m_picturePath.isEmpty()) {
            picture.kind = PictureChange::Remove;
        } else if (QFileInfo(m_picturePath).isFile()) {
            // The stored file chosen again stays as it is.
            if (!pictures::SameFile(m_picturePath, stored))
                picture = {PictureChange::Copy, m_picturePath};
        } else {
            // Only the new choice is dropped; the card keeps the picture it had.
            warn(QStringLiteral("\r\nResim Bulunmadı:\r\n") + m_picturePath);
            removePictureShown();
            m_picturePath = SCRD.RESADI;
            if (pictures::StoredPictureExists(_resdir, SCRD.RESADI))
                showPictureFile(stored);
        }
    }

    // A new card is passed an empty previous card; an existing one passes SCRD so SaveCard has the
    // old values.
    const CardSaveResult r = SaveCard(card, isNew ? TStokValueAllOf{} : SCRD, picture, _resdir);
    // The wait window closes before any outcome message.
    wait.reset();
    switch (r.outcome) {
    case CardSaveResult::Saved: break;
    case CardSaveResult::DuplicateCode: msg::box(kTitle, codeTaken, msg::Icon::Warning, msg::Ok, msg::Ok, this); return;
    case CardSaveResult::NoRecordId:
        msg::box(kTitle, QStringLiteral("Hata oluştu. kayıt İşlemine devam edilemiyor."), msg::Icon::Error, msg::Ok,
                 msg::Ok, this);
        return;
    case CardSaveResult::Failed:
        msg::box(kTitle,
                 isNew ? QStringLiteral("\r\nKayıt işlemi gerçekleştirilemedi.")
                       : QStringLiteral("\r\nKayıt Güncelleme işlemi gerçekleştirilemedi."),
                 msg::Icon::Error, msg::Ok, msg::Ok, this);
        return;
    }
    // SCRD becomes the saved normalised card with the id and picture name SaveCard returned, so
    // SModif_ now reports no changes.
    SCRD = card;
    SCRD.OTOSN = r.id;
    SCRD.RESADI = r.resadi;
    m_picturePath = r.resadi;
    setWindowTitle(QStringLiteral("Stok Kartı [ ") + SCRD.STOK_KODU + QStringLiteral(" ]"));
    if (isNew) {
        // A saved new card becomes EDIT__ and stays editable only with the update right.
        RECSTATUS = EDIT__;
        setEditable(rights().Updx);
        updateLinkedCommands();
    }
    // The card itself was saved. The box shows whatever stored picture r.resadi names, and the
    // copy error is shown.
    if (r.pictureFailed) {
        removePictureShown();
        if (pictures::StoredPictureExists(_resdir, SCRD.RESADI))
            showPictureFile(pictures::StoredPicturePath(_resdir, SCRD.RESADI));
        warn(QStringLiteral("\r\nResim kopyalanamadı; kart resimsiz kaydedildi.\r\n") + r.pictureError);
    }
}

void Tyeni_stok_karti::cancelChanges()
{
    if (RECSTATUS == LOOK__)
        return;
    if (RECSTATUS == NEW__) {
        msg::box(kTitle, kNewMode, msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    // Nothing to undo when the typed card matches SCRD.
    if (SModif_()) {
        msg::dialog(msg::Kind::Information, QStringLiteral("\r\nHerhangi bir değişiklik olmamış."), msg::Ok, msg::Ok,
                    this);
        return;
    }
    StripOff off(pnlButtons);
    restoreFromSnapshot();
}

void Tyeni_stok_karti::deleteCard()
{
    // m_busy refuses a delete while a load or save is running.
    if (!StokSil->isEnabled() || m_busy || RECSTATUS == LOOK__)
        return;
    if (RECSTATUS == NEW__) {
        msg::box(kTitle, kNewMode, msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    if (msg::box(kTitle, QStringLiteral("\r\nAktif Stok Kartı Silinecek.\r\n\r\nişleme devam edilsin mi?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    const CardDeleteResult r = DeleteCard(SCRD, _resdir);
    switch (r.outcome) {
    // r.movements is the number of linked records that blocked the delete.
    case CardDeleteResult::HasMovements:
        msg::box(kTitle,
                 QStringLiteral("\r\nSilmeye çalıştığınız Stok Kartına bağlı  ") + QString::number(r.movements) +
                     QStringLiteral(" kayıt bulundu.") + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("Stok kartı silinemedi."),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    case CardDeleteResult::Failed:
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKayıt silinemedi."), msg::Ok, msg::Ok, this);
        return;
    case CardDeleteResult::Deleted: break;
    }
    LogDataEvent(SCRD.STOK_KODU + QStringLiteral(" Numaralı ve ") + SCRD.CINSI +
                 QStringLiteral(" isimli stok kartı silindi."));
    msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nİşlem tamamlandı."), msg::Ok, msg::Ok, this);
    // Set before close so closeEvent skips the unsaved-changes question.
    recdel_ = true;
    close();
}

// Returns true for a stored card; for a new card it shows kNewMode and returns false.
bool Tyeni_stok_karti::needsStoredCard()
{
    if (RECSTATUS != NEW__)
        return true;
    msg::box(kTitle, kNewMode, msg::Icon::Warning, msg::Ok, msg::Ok, this);
    return false;
}

void Tyeni_stok_karti::showMovementList()
{
    if (m_busy || !HareketListesi->isEnabled() || !needsStoredCard())
        return;
    // The card is read again afterwards: typed changes go only when the user says so.
    if (!SModif_() && !confirmDroppingChanges())
        return;
    cardEditorLinks().movementList(SCRD.STOK_KODU, Q2->text());
    // The card is reloaded from the database after the list, replacing anything typed.
    loadCard(SCRD.OTOSN, RECSTATUS);
}

void Tyeni_stok_karti::showChart()
{
    if (m_busy || !HareketGrafik->isEnabled() || !needsStoredCard())
        return;
    cardEditorLinks().outgoingChart(SCRD.STOK_KODU, Q2->text());
}

void Tyeni_stok_karti::showBalance()
{
    // Does nothing when DATA_TABLOLAR is null. The stored code and name are passed, not the typed
    // ones.
    if (m_busy || !needsStoredCard() || !DATA_TABLOLAR)
        return;
    DATA_TABLOLAR->msggenel_bakiye_durumu(SCRD.STOK_KODU, SCRD.CINSI);
}

void Tyeni_stok_karti::showBarcodes()
{
    if (!needsStoredCard())
        return;
    // The dialog is created on first use and given the stored card's id, code and name before it
    // runs.
    if (!barkod_tanimla)
        barkod_tanimla = new Tbarkod_tanimla;
    barkod_tanimla->_stok_id = SCRD.OTOSN;
    barkod_tanimla->_stok_no = SCRD.STOK_KODU;
    barkod_tanimla->_stok_cinsi = SCRD.CINSI;
    modal::exec(barkod_tanimla);
}

void Tyeni_stok_karti::adjustPrice()
{
    if (!FiyatAyarla->isEnabled())
        return;
    FixedEdit *prices[] = {Q12, Q13, Q14, Q15};
    int target = -1;
    Fixed value = 0;
    // The link returns a price index and a value. An index outside 0-3 is ignored.
    if (cardEditorLinks().priceAdjustment({Q12->value(), Q13->value(), Q14->value(), Q15->value()}, &target, &value) &&
        target >= 0 && target < 4)
        prices[target]->setValue(value);
}

void Tyeni_stok_karti::multiSelect(bool groups)
{
    if (!cardEditorLinks().multiSelect || !editable())
        return;
    QString chosen;
    // groups selects Q6 (Grubu), otherwise Q5 (Sınıfı). The choice is written only when the link
    // returns true.
    if (cardEditorLinks().multiSelect(groups, &chosen))
        (groups ? Q6 : Q5)->setEditText(chosen);
}

void Tyeni_stok_karti::printCard()
{
    if (m_busy || !needsStoredCard())
        return;
    CardReportData d;
    // Fields are taken as displayed text, in kFieldCaptions' order, so the printout matches the
    // window's formatting.
    d.fields = {Q1->text(),  Q2->text(),  Q4->currentText(), Q5->currentText(), Q6->currentText(),
                Q9->text(),  Q10->text(), Q11->text(),       Q12->text(),       Q13->text(),
                Q14->text(), Q15->text(), Q16->text(),       Q17->text(),       Q18->text(),
                Q19->text(), Q20->text()};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            d.table[r][c] = cell[r][c] ? cell[r][c]->text() : QString();
    // D1 and D2 fill the carry-over cells that have no label.
    d.table[RowMiktar][ColDevir] = D1->text();
    d.table[RowTutar][ColDevir] = D2->text();
    d.last = {lblInDate->text(),  lblInPrice->text(),  lblInAmount->text(),  lblInQuantity->text(),
              lblOutDate->text(), lblOutPrice->text(), lblOutAmount->text(), lblOutQuantity->text()};
    // Ordered cheapest purchase, cheapest sale, dearest purchase, dearest sale, to match the
    // report's captions.
    d.extremes = {lblMinIn->text(), lblMinOut->text(), lblMaxIn->text(), lblMaxOut->text()};
    const QString stored = pictures::StoredPicturePath(_resdir, SCRD.RESADI);
    // The question is asked only when a stored picture exists. The stored file is printed even if
    // a newer, unsaved choice is on screen.
    if (pictures::StoredPictureExists(_resdir, SCRD.RESADI) &&
        msg::dialog(msg::Kind::Confirmation, QStringLiteral("\r\nSTOK RESMİNİN RAPORDA GÖSTERİLMESİNİ İSTER MİSİNİZ?"),
                    msg::Yes | msg::No, msg::Yes, this) == msg::Yes)
        d.picture = QImageReader(stored).read();
    StockCardReport()->preview(d, this);
}

// ---- Picture ----

void Tyeni_stok_karti::showPictureFile(const QString &file)
{
    QImageReader reader(file);
    // Auto-transform applies the image's orientation. An unreadable file leaves the placeholder.
    // m_picture keeps the full image so toggleFit can redraw it.
    reader.setAutoTransform(true);
    m_picture = reader.read();
    if (m_picture.isNull()) {
        removePictureShown();
        return;
    }
    const QSize room = STOK_RESMI->contentsRect().size();
    const bool fit = OtomatikSigdir->isChecked();
    // Fitting stretches the picture over the box, as the address book does.
    QPixmap shown = QPixmap::fromImage(
        fit ? m_picture.scaled(room, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : m_picture);
    STOK_RESMI->setPixmap(shown);
}

void Tyeni_stok_karti::removePictureShown()
{
    m_picture = QImage();
    STOK_RESMI->clear();
    STOK_RESMI->setText(kPlaceholder);
}

QString Tyeni_stok_karti::heldPictureFile() const
{
    // While the picture is unchanged this is the stored file in _resdir; otherwise it is the newly
    // chosen path, or empty after clearing.
    if (m_picturePath == SCRD.RESADI)
        return pictures::StoredPicturePath(_resdir, SCRD.RESADI);
    return m_picturePath;
}

void Tyeni_stok_karti::loadPicture()
{
    if (!editable() || !pnlButtons->isEnabled())
        return;
    const QString file = filedlg::openFile(
        this, QStringLiteral("En uyun Ebat : Genişlik : 147 mm    Yükseklik : 139 mm     (147x139)"), {},
        QStringLiteral("Resimler (*.jpg *.jpeg *.bmp *.JPG *.JPEG *.BMP)"));
    if (file.isEmpty())
        return;
    // The file is read once here, so an unreadable choice is refused before it replaces the
    // current one.
    if (!QFileInfo(file).isFile() || QImageReader(file).read().isNull()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim okunamadı:\r\n") + file, msg::Ok, msg::Ok, this);
        return;
    }
    showPictureFile(file);
    // Only the path is remembered; the file is copied into the card's folder when the card is
    // saved.
    m_picturePath = file;
}

void Tyeni_stok_karti::clearPicture()
{
    if (!editable() || !pnlButtons->isEnabled() || m_picturePath.isEmpty())
        return;
    // The question is asked only when a file is actually held. Only the window's choice is cleared
    // here; a later save turns the empty path into a removal.
    const QString file = heldPictureFile();
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        const QString text = RECSTATUS == NEW__ ? QStringLiteral("\r\nResim temizlenecek.\r\n\r\nişleme devam edilsin mi?")
                                                : QStringLiteral("\r\nResim silinecek.\r\n\r\nişleme devam edilsin mi?");
        if (msg::box(QStringLiteral("Stok"), text, msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
            return;
    }
    removePictureShown();
    m_picturePath.clear();
}

void Tyeni_stok_karti::showPictureFullSize()
{
    const QString file = heldPictureFile();
    // Also warns when ShowPictureFile returns false.
    if (file.isEmpty() || !QFileInfo(file).isFile() || !ShowPictureFile(file, this))
        msg::dialog(msg::Kind::Warning, m_picturePath + QStringLiteral("\r\n") + QStringLiteral("Resim bulunamadı..."),
                    msg::Ok, msg::Ok, this);
}

void Tyeni_stok_karti::toggleFit()
{
    // The fit choice is stored before redrawing, and showEvent reads it back when the window next
    // opens.
    pictures::WritePictureFit(OtomatikSigdir->isChecked());
    const QString file = heldPictureFile();
    if (!m_picture.isNull() && QFileInfo(file).isFile())
        showPictureFile(file);
}

// ---- Keys and closing ----

bool Tyeni_stok_karti::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // "*" in the code field: the code the next new card will get.
        if (watched == Q1 && key->text() == QStringLiteral("*")) {
            // GetRecordIDValue plus one becomes the code: 120 gives "121". Returning true consumes
            // the key, so "*" is never typed into the field.
            Q1->setText(QString::number(GetRecordIDValue(QStringLiteral("anastokgirisi")) + 1));
            Q2->setFocus();
            return true;
        }
        // F1 without modifiers in Q5 or Q6 opens the multi-select for that box and consumes the
        // key.
        if ((watched == Q5 || watched == Q6) && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            multiSelect(watched == Q6);
            return true;
        }
    } else if (watched == STOK_RESMI && event->type() == QEvent::MouseButtonDblClick) {
        showPictureFullSize();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tyeni_stok_karti::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Ctrl+F2 is tested before the modifier filter below, which would otherwise pass it to the
    // base class.
    if (event->modifiers() == Qt::ControlModifier && key == Qt::Key_F2) {
        ShowLastCardInfo();
        return;
    }
    // Keypad keys count as unmodified, so function keys work with either modifier state.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (key) {
    case Qt::Key_F5: newCard(); return;
    case Qt::Key_F6: saveCard(); return;
    case Qt::Key_F7: deleteCard(); return;
    case Qt::Key_F8: cancelChanges(); return;
    case Qt::Key_F9: showBarcodes(); return;
    case Qt::Key_F11: adjustPrice(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void Tyeni_stok_karti::closeEvent(QCloseEvent *event)
{
    // Asks only when the card was not just deleted, the fields accept input, RECSTATUS is not
    // LOOK__ and the typed card differs from SCRD. No keeps the window open.
    if (!recdel_ && editable() && RECSTATUS != LOOK__ && !SModif_() &&
        msg::box(kTitle,
                 QStringLiteral("Stok kartında değişiklikler olmuş. Değişiklikler iptal edilecek. İşleme devam "
                                "edilsin mi?"),
                 msg::Icon::Question, msg::Yes | msg::No, msg::No, this) != msg::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}

// Created without a parent on first use and reused afterwards.
Tyeni_stok_karti *CardEditor()
{
    if (!yeni_stok_karti)
        yeni_stok_karti = new Tyeni_stok_karti;
    return yeni_stok_karti;
}
