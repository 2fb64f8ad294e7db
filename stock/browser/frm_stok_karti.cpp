#include "stock/browser/frm_stok_karti.h"

#include "stock/browser/browser_busy.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_routines.h"
#include "db/stock_lookups.h"
#include "db/user_rights.h"
#include "platform/after_paint.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windowed_list_model.h"
#include "platform/window_opening.h"
#include "shell/frm_acilis.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/settings.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/list_fillers.h"
#include "shell/widgets/row_height.h"
#include "stock/cards/frm_yeni_stok_karti.h"
#include "stock/common/stock_text.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

QPointer<Tstok_karti> stok_karti;

namespace {

// The grid's column layout is saved under this section, and the menu options under kOptions.
const QString kGridSection = QStringLiteral("StokKayitGezgini");
const QString kOptions = QStringLiteral("AYARLAR");

QPushButton *stripButton(QWidget *strip, QVBoxLayout *layout, const char *name, const QString &caption)
{
    auto *b = ui::make<QPushButton>(strip, name, caption);
    b->setMinimumHeight(28);
    layout->addWidget(b);
    return b;
}

QListWidget *checkList(QWidget *parent, QHBoxLayout *row, const char *name, const QString &caption, int tag)
{
    auto *box = new QVBoxLayout;
    box->addWidget(new QLabel(caption, parent));
    auto *list = ui::make<QListWidget>(parent, name);
    list->setProperty("Tag", tag);
    list->setMaximumHeight(110);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(list);
    row->addLayout(box);
    return list;
}

QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QAction *option(QMenu *menu, const char *name, const QString &caption, const char *key, bool def)
{
    QAction *a = item(menu, name, caption);
    a->setCheckable(true);
    a->setChecked(def);
    // Each option carries its ini key in the tooltip and its default in its data. readOptions and
    // toggleOption read both from the action, so changing the tooltip changes the stored key.
    a->setToolTip(QString::fromLatin1(key));
    a->setData(def);
    return a;
}

} // namespace

Tstok_karti::Tstok_karti(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("stok_karti"));
    setWindowTitle(QStringLiteral("Stok Kayıt Gezgini"));
    resize(1060, 660);
    buildControls();
    buildMenus();
    SplashProgressStep();
}

Tstok_karti::~Tstok_karti() = default;

SqlDataSet *Tstok_karti::list() const
{
    return DATA_TABLOLAR ? DATA_TABLOLAR->KAYIT_SORGULA : nullptr;
}

int Tstok_karti::currentRow() const
{
    SqlDataSet *q = list();
    // This is -1 both when there is no dataset and when it is closed, so callers have no current
    // card in either case.
    return q && q->isOpen() ? q->currentRow() : -1;
}

void Tstok_karti::buildControls()
{
    auto *top = new QHBoxLayout(this);
    SAYFALAR = ui::make<QStackedWidget>(this, "SAYFALAR");
    top->addWidget(SAYFALAR, 1);
    SORGU = ui::make<QWidget>(SAYFALAR, "SORGU");
    SAYFALAR->addWidget(SORGU);
    auto *page = new QVBoxLayout(SORGU);
    page->setContentsMargins(0, 0, 0, 0);

    auto *lists = new QHBoxLayout;
    chkbrm = checkList(SORGU, lists, "chkbrm", QStringLiteral("Birim :"), 1);
    chksinif = checkList(SORGU, lists, "chksinif", QStringLiteral("Sınıf :"), 2);
    chkgrb = checkList(SORGU, lists, "chkgrb", QStringLiteral("Grup :"), 3);
    auto *countBox = new QVBoxLayout;
    countBox->addWidget(new QLabel(QStringLiteral("Stok Sayısı"), SORGU));
    KAYSAY = ui::make<QLabel>(SORGU, "KAYSAY", QStringLiteral("0"));
    QFont big = KAYSAY->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    KAYSAY->setFont(big);
    countBox->addWidget(KAYSAY);
    countBox->addStretch();
    lists->addLayout(countBox);
    page->addLayout(lists);

    Label25 = ui::make<QLabel>(SORGU, "Label25", QStringLiteral("Aranan Bilgi  [ Stok Adı ]"));
    page->addWidget(Label25);
    aranan_bilgi = ui::make<QComboBox>(SORGU, "aranan_bilgi");
    aranan_bilgi->setEditable(true);
    aranan_bilgi->setInsertPolicy(QComboBox::NoInsert);
    // The combo box takes the keys before its line edit sees them.
    aranan_bilgi->installEventFilter(this);
    aranan_bilgi->lineEdit()->installEventFilter(this);
    FitRowsToFont(aranan_bilgi->view());
    page->addWidget(aranan_bilgi);

    wwDBGrid1 = ui::datasetGrid(SORGU, "wwDBGrid1", list());
    // Hidden during a report, the grid keeps its room: the lists and the
    // search box above it stay where they are.
    QSizePolicy keepRoom = wwDBGrid1->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    wwDBGrid1->setSizePolicy(keepRoom);
    wwDBGrid1->horizontalHeader()->setSectionsClickable(true);
    wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    page->addWidget(wwDBGrid1, 1);

    ARACLAR = ui::make<QFrame>(this, "ARACLAR");
    ARACLAR->setFixedWidth(150);
    auto *strip = new QVBoxLayout(ARACLAR);
    MBtn11 = stripButton(ARACLAR, strip, "MBtn11", QStringLiteral("Sorgu Çalştır"));
    MBtn12 = stripButton(ARACLAR, strip, "MBtn12", QStringLiteral("Yeni Sorgu"));
    MBtn13 = stripButton(ARACLAR, strip, "MBtn13", QStringLiteral("Kaydı Göster"));
    auto *nav = new QHBoxLayout;
    int tag = 1;
    // Tags 1 to 4 are first, previous, next and last in stepRow.
    for (auto [name, caption, button] : {std::tuple{"MBtn6", "<<", &MBtn6}, std::tuple{"MBtn7", "<", &MBtn7},
                                         std::tuple{"MBtn8", ">", &MBtn8}, std::tuple{"MBtn9", ">>", &MBtn9}}) {
        *button = ui::make<QPushButton>(ARACLAR, name, QString::fromLatin1(caption));
        (*button)->setProperty("Tag", tag);
        (*button)->setFixedWidth(30);
        // The tag is copied for each button, because the lambda runs later, when tag has already
        // advanced to 5.
        const int t = tag++;
        connect(*button, &QPushButton::clicked, this, [this, t] { moveTo(t); });
        nav->addWidget(*button);
    }
    strip->addLayout(nav);
    MBtn14 = stripButton(ARACLAR, strip, "MBtn14", QStringLiteral("Raporlar"));
    MBtn10 = stripButton(ARACLAR, strip, "MBtn10", QStringLiteral("Sorgulama Alanı"));
    MBtn1 = stripButton(ARACLAR, strip, "MBtn1", QStringLiteral("Stok Fiyatlandır"));
    strip->addStretch();
    MBtn15 = stripButton(ARACLAR, strip, "MBtn15", QStringLiteral("Çıkış"));
    top->addWidget(ARACLAR);

    connect(MBtn11, &QPushButton::clicked, this, &Tstok_karti::runQuery);
    connect(MBtn12, &QPushButton::clicked, this, &Tstok_karti::newQuery);
    connect(MBtn15, &QPushButton::clicked, this, &QWidget::close);
    connect(wwDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tstok_karti::sortByColumn);
    connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tstok_karti::gridRowChanged);
    for (QListWidget *l : {chkbrm, chksinif, chkgrb}) {
        connect(l, &QListWidget::itemChanged, this, &Tstok_karti::checkListClicked);
        connect(l, &QWidget::customContextMenuRequested, this, [this, l](const QPoint &at) {
            l->setFocus();
            mnchk->popup(l->viewport()->mapToGlobal(at));
        });
    }
    // textEdited fires only on the user's own typing. The setEditText calls in newQuery and
    // chooseSearchColumn therefore do not start a simultaneous query.
    connect(aranan_bilgi->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (Eanlsorgulamakulaln1->isChecked())
            runQuery();
    });
    // A value picked from the drop-down changes the text as typing does.
    connect(aranan_bilgi, &QComboBox::activated, this, [this] {
        if (Eanlsorgulamakulaln1->isChecked())
            runQuery();
    });
    new QShortcut(QKeySequence(Qt::Key_F12), this, this, &QWidget::close);
    connect(MBtn13, &QPushButton::clicked, this, &Tstok_karti::showCard);
    connect(MBtn1, &QPushButton::clicked, this, &Tstok_karti::repriceList);
    connect(wwDBGrid1, &QTableView::doubleClicked, this, &Tstok_karti::showCard);
    new QShortcut(QKeySequence(Qt::Key_F11), this, this, &Tstok_karti::repriceList);
    InstallTextKeys(aranan_bilgi);
}

void Tstok_karti::buildMenus()
{
    mnsorgu = ui::make<QMenu>(this, "mnsorgu");
    searchGroup = new QActionGroup(this);
    searchGroup->setExclusive(true);
    const auto &columns = BrowserSearchColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        QAction *a = item(mnsorgu, columns[i].item, QString::fromUtf8(columns[i].caption));
        a->setCheckable(true);
        // The default column is recognised by address. Each action's data holds its index, which
        // searchColumn maps back to a column.
        a->setChecked(&columns[i] == &DefaultSearchColumn());
        a->setData(int(i));
        searchGroup->addAction(a);
    }
    connect(searchGroup, &QActionGroup::triggered, this, &Tstok_karti::chooseSearchColumn);
    mnsorgu->addSeparator();
    OtomatikBiliAktarmYap1 =
        option(mnsorgu, "OtomatikBiliAktarmYap1", QStringLiteral("Otomatik Bilgi Aktarımı Yap"), "stokotolist", false);
    OtomatikJokerKarakterKullan1 = option(mnsorgu, "OtomatikJokerKarakterKullan1",
                                          QStringLiteral("Otomatik Joker Karakter Kullan"), "stokjoker", false);
    Eanlsorgulamakulaln1 =
        option(mnsorgu, "Eanlsorgulamakulaln1", QStringLiteral("Eş anlı sorgulama kullan"), "seask", false);
    icerisinde_ara = option(mnsorgu, "icerisinde_ara", QStringLiteral("İçerisinde Ara"), "icerisinde_ara", false);
    chkKartListe = option(mnsorgu, "chkKartListe", QStringLiteral("Girişte Tüm Stok Kart Kayıtlarını Yükle"),
                          "chkKartListe", true);
    az_sirala = option(mnsorgu, "az_sirala", QStringLiteral("Sıralama Z-a"), "szasirala", false);
    for (QAction *a : {OtomatikBiliAktarmYap1, OtomatikJokerKarakterKullan1, Eanlsorgulamakulaln1, icerisinde_ara,
                       chkKartListe, az_sirala})
        connect(a, &QAction::triggered, this, [this, a] { toggleOption(a); });
    mnsorgu->addSeparator();
    DoalSralamaKullan1 = item(mnsorgu, "DoalSralamaKullan1", QStringLiteral("Doğal Sıralama Kullan"));
    connect(DoalSralamaKullan1, &QAction::triggered, this, &Tstok_karti::naturalOrder);
    connect(MBtn10, &QPushButton::clicked, this,
            [this] { mnsorgu->popup(MBtn10->mapToGlobal(QPoint(0, MBtn10->height()))); });
    SORGU->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SORGU, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnsorgu->popup(SORGU->mapToGlobal(at)); });

    MNLISTELE = ui::make<QMenu>(this, "MNLISTELE");
    StokListesiStandart1 = item(MNLISTELE, "StokListesiStandart1", QStringLiteral("Stok Listesi (Standart)"));
    StokListesiDetayli1 = item(MNLISTELE, "StokListesiDetayli1", QStringLiteral("Stok Listesi (Detaylı)"));
    StokListesiRafGoz1 = item(MNLISTELE, "StokListesiRafGoz1", QStringLiteral("Stok Listesi (Raf,Göz,Vovada)"));
    StokFiyatListesiStandart1 =
        item(MNLISTELE, "StokFiyatListesiStandart1", QStringLiteral("Stok Fiyat Listesi (Standart)"));
    StokFiyatListesiDetayli1 =
        item(MNLISTELE, "StokFiyatListesiDetayli1", QStringLiteral("Stok Fiyat Listesi (Detaylı)"));
    MNLISTELE->addSeparator();
    StokKarZararDurum1 = item(MNLISTELE, "StokKarZararDurum1", QStringLiteral("Stok Kar / Zarar Durum"));
    StokCikisHareketRaporu1 = item(MNLISTELE, "StokCikisHareketRaporu1", QStringLiteral("Stok Çıkış Hareket Raporu"));
    KritikSeviyedekiStoklar2 = item(MNLISTELE, "KritikSeviyedekiStoklar2", QStringLiteral("Kritik Seviyedeki Stoklar"));
    StokBakiyeListesiStandart1 =
        item(MNLISTELE, "StokBakiyeListesiStandart1", QStringLiteral("Stok Bakiye Listesi (Standart)"));
    StokBakiyeListesiDetayli1 =
        item(MNLISTELE, "StokBakiyeListesiDetayli1", QStringLiteral("Stok Bakiye Listesi (Detaylı)"));
    StokDegerRaporu1 = item(MNLISTELE, "StokDegerRaporu1", QStringLiteral("Stok Değer Raporu"));
    MevcutStokDurumu1 =
        item(MNLISTELE, "MevcutStokDurumu1", QStringLiteral("Mevcut Stok Durumu (Giriş ve Çıkışlar)"));
    MNLISTELE->addSeparator();
    YilbasiBakiyeMiktariDahil1 =
        item(MNLISTELE, "YilbasiBakiyeMiktariDahil1", QStringLiteral("Yılbaşı Bakiye Miktarı Dahil"));
    YilbasiBakiyeMiktariDahil1->setCheckable(true);
    YilbasiBakiyeMiktariDahil1->setChecked(true);
    BuBolumSonuclariniExportet1 =
        item(MNLISTELE, "BuBolumSonuclariniExportet1", QStringLiteral("Bu bölüm sonuçlarını Exportet"));
    BuBolumSonuclariniExportet1->setCheckable(true);
    Export1 = item(MNLISTELE, "Export1", QStringLiteral("Export ( Excel, Word, HTML,..)"));
    MNLISTELE->addSeparator();
    AktifStokHareketListesi1 =
        item(MNLISTELE, "AktifStokHareketListesi1", QStringLiteral("Aktif Stok Hareket Listesi"));
    AktifStokCikisHareketleri1 =
        item(MNLISTELE, "AktifStokCikisHareketleri1", QStringLiteral("Aktif Stok Çıkış Hareketleri (Grafik)"));
    MNLISTELE->addSeparator();
    StokDudodeBasminExport1 =
        item(MNLISTELE, "StokDudodeBasminExport1", QStringLiteral("Stok Vovada Basımı İçin Export"));

    const struct {
        QAction *item;
        int which;
    } lists[] = {{StokListesiStandart1, 0}, {StokListesiDetayli1, 1}, {StokListesiRafGoz1, 2},
                 {StokFiyatListesiStandart1, 3}, {StokFiyatListesiDetayli1, 4}};
    for (const auto &l : lists)
        connect(l.item, &QAction::triggered, this, [this, w = l.which] { printList(w); });
    const struct {
        QAction *item;
        int tag;
    } balances[] = {{StokCikisHareketRaporu1, kBalanceOutgoing}, {KritikSeviyedekiStoklar2, kBalanceCritical},
                    {StokBakiyeListesiStandart1, kBalanceStandard}, {StokBakiyeListesiDetayli1, kBalanceDetailed},
                    {StokDegerRaporu1, kBalanceValue},           {MevcutStokDurumu1, kBalanceCurrent}};
    for (const auto &b : balances) {
        // The report tag is kept as the action's "Tag" property and passed as it is to
        // runBalanceReport.
        b.item->setProperty("Tag", b.tag);
        connect(b.item, &QAction::triggered, this, [this, t = b.tag] { runBalanceReport(t); });
    }
    // The two switches keep the menu open, as a click on them reopens it.
    for (QAction *a : {YilbasiBakiyeMiktariDahil1, BuBolumSonuclariniExportet1})
        connect(a, &QAction::triggered, this, [this] {
            if (isVisible())
                MNLISTELE->popup(MBtn14->mapToGlobal(QPoint(0, MBtn14->height())));
        });
    connect(Export1, &QAction::triggered, this, &Tstok_karti::exportList);
    connect(AktifStokCikisHareketleri1, &QAction::triggered, this, &Tstok_karti::showChart);
    connect(StokDudodeBasminExport1, &QAction::triggered, this, &Tstok_karti::exportLabels);
    connect(MBtn14, &QPushButton::clicked, this,
            [this] { MNLISTELE->popup(MBtn14->mapToGlobal(QPoint(0, MBtn14->height()))); });
    ARACLAR->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ARACLAR, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { MNLISTELE->popup(ARACLAR->mapToGlobal(at)); });

    mnek_ = ui::make<QMenu>(this, "mnek_");
    KaydiGoster1 = item(mnek_, "KaydiGoster1", QStringLiteral("Kaydı Göster"));
    KaydiGoster1->setShortcut(QKeySequence(Qt::Key_F3));
    DudodeTanimla1 = item(mnek_, "DudodeTanimla1", QStringLiteral("Vovada Tanımla"));
    DudodeTanimla1->setShortcut(QKeySequence(Qt::Key_F9));
    KayitHareketleri1 = item(mnek_, "KayitHareketleri1", QStringLiteral("Kayıt Hareketleri"));
    KayitCikisHareketleri1 =
        item(mnek_, "KayitCikisHareketleri1", QStringLiteral("Kayıt Çıkış Hareketleri (Grafik)"));
    KayitBakiyeDurumu1 =
        item(mnek_, "KayitBakiyeDurumu1", QStringLiteral("Kayıt Bakiye Durumu (Tüm Şirketler İçin)"));
    mnek_->addSeparator();
    KayitGrupDegistir1 = item(mnek_, "KayitGrupDegistir1", QStringLiteral("Kayıt Grup Değiştir"));
    KayitSinifDegistir1 = item(mnek_, "KayitSinifDegistir1", QStringLiteral("Kayıt Sınıf Değiştir"));
    mnek_->addSeparator();
    saktar1 = item(mnek_, "saktar1", QStringLiteral("Aktif Stok Kartını Diğer Şirketlere Aktar"));
    saktar2 = item(mnek_, "saktar2", QStringLiteral("Listelenmiş Stok Kartlarını Diğer Şirketlere Aktar"));
    // The three transfer actions pass 0, 1 and 2 to transferCards: the active card, every listed
    // card, and the cards from the current position onwards.
    saktar2->setProperty("Tag", 1);
    saktar3 = item(mnek_, "saktar3",
                   QStringLiteral("Seçili Konumdan Sonraki Stok Kartlarını Diğer Şirketlere Aktar ( aktif stok dahil )"));
    saktar3->setProperty("Tag", 2);
    for (QAction *a : {KayitHareketleri1, AktifStokHareketListesi1})
        connect(a, &QAction::triggered, this, &Tstok_karti::showMovements);
    connect(KaydiGoster1, &QAction::triggered, this, &Tstok_karti::showCard);
    connect(DudodeTanimla1, &QAction::triggered, this, &Tstok_karti::showBarcodes);
    connect(StokKarZararDurum1, &QAction::triggered, this, &Tstok_karti::runProfitReport);
    connect(KayitCikisHareketleri1, &QAction::triggered, this, &Tstok_karti::showChart);
    connect(KayitBakiyeDurumu1, &QAction::triggered, this, &Tstok_karti::showBalanceAcrossCompanies);
    connect(KayitGrupDegistir1, &QAction::triggered, this, [this] { changeClassOrGroup(true); });
    connect(KayitSinifDegistir1, &QAction::triggered, this, [this] { changeClassOrGroup(false); });
    connect(saktar1, &QAction::triggered, this, [this] { transferCards(0); });
    connect(saktar2, &QAction::triggered, this, [this] { transferCards(1); });
    connect(saktar3, &QAction::triggered, this, [this] { transferCards(2); });
    connect(wwDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnek_->popup(wwDBGrid1->viewport()->mapToGlobal(at)); });
    for (QAction *a : {KaydiGoster1, DudodeTanimla1}) {
        // Added to the window itself, so F3 and F9 work whenever the window is active and not only
        // while the menu is open.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    mnchk = ui::make<QMenu>(this, "mnchk");
    TumunuSec1 = item(mnchk, "TumunuSec1", QStringLiteral("Tümünü Seç"));
    SecimleriKaldir1 = item(mnchk, "SecimleriKaldir1", QStringLiteral("Seçimleri Kaldır"));
    connect(TumunuSec1, &QAction::triggered, this, [this] { setAllChecks(true); });
    connect(SecimleriKaldir1, &QAction::triggered, this, [this] { setAllChecks(false); });
}

// ------------------------------------------------------------ showing

void Tstok_karti::readOptions()
{
    const IniFile ini = Ayarlar();
    for (QAction *a : {OtomatikBiliAktarmYap1, OtomatikJokerKarakterKullan1, Eanlsorgulamakulaln1, icerisinde_ara,
                       chkKartListe, az_sirala})
        a->setChecked(ini.readBool(kOptions, a->toolTip(), a->data().toBool()));
}

void Tstok_karti::toggleOption(QAction *item)
{
    // The menu has already toggled the mark; the file follows it.
    Ayarlar().writeBool(kOptions, item->toolTip(), item->isChecked());
}

void Tstok_karti::applyOwnRights()
{
    // The main window's rights pass sees only its own menu.
    const TFormRights r = FormRightsTable[RightsForm::yeni_stok_karti];
    // Transferring cards needs both the enter and insert rights of the card editor's form, while
    // changing a group or class needs its update right.
    for (QAction *a : {saktar1, saktar2, saktar3})
        a->setEnabled(r.Enterx && r.Insx);
    for (QAction *a : {KayitGrupDegistir1, KayitSinifDegistir1})
        a->setEnabled(r.Updx);
}

void Tstok_karti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showing::isOpening(this, event))
        return;
    // Row lines follow the general settings' ZA5 box, and are off when that window does not exist.
    m_rowLines = genel_ayarlar && genel_ayarlar->ZA5->isChecked();
    SAYFALAR->setEnabled(true);
    readOptions();
    applyOwnRights();
    if (SqlDataSet *q = list()) {
        q->close();
        // Resetting the flag makes reopenList apply the column widths and the saved layout again
        // on each opening. With chkKartListe off, the list stays closed until a query runs.
        m_layoutLoaded = false;
        if (chkKartListe->isChecked())
            reopenList();
    }
    // The check lists are read again on every opening, so units, classes and groups added
    // elsewhere appear.
    fillCheckLists();
    showCardCount();
    aranan_bilgi->setFocus();
}

void Tstok_karti::showCardCount()
{
    // Counted once the grid has painted the first screen. The unfiltered
    // list just opened counts every card, so its own count is the number
    // shown; a query run before then replaced that list, and the cards are
    // counted on their own instead of taking the new list's count.
    KAYSAY->clear();
    SqlDataSet *q = list();
    WindowedListModel *rows = q && q->isOpen() ? q->windowedRows() : nullptr;
    const quint64 opening = rows ? rows->opening() : 0;
    runAfterPaint(wwDBGrid1->viewport(), KAYSAY, [this, rows, opening] {
        SqlDataSet *q = list();
        if (rows && q && q->isOpen() && q->windowedRows() == rows && rows->opening() == opening) {
            // When fetchCount fails the label stays empty.
            if (q->fetchCount())
                KAYSAY->setText(QString::number(q->rowCount()));
            return;
        }
        KAYSAY->setText(QString::number(RCRD_CNT(QStringLiteral("anastokgirisi"), {}, true)));
    });
}

void Tstok_karti::closeEvent(QCloseEvent *event)
{
    // A long action keeps the window until it ends.
    if (m_busy) {
        event->ignore();
        return;
    }
    if (SqlDataSet *q = list()) {
        // The layout is saved only while the dataset is open and the grid still has its columns.
        if (q->isOpen())
            ui::saveGridLayout(wwDBGrid1, kGridSection);
        q->close();
        // Only the filter line and the parameters are blanked, so the next opening lists every
        // card. The order line is kept.
        if (q->SQL.size() > 1)
            q->SQL[1] = QStringLiteral(" ");
        q->setParams({});
    }
    QWidget::closeEvent(event);
}

void Tstok_karti::fillCheckLists()
{
    const struct {
        QListWidget *list;
        const char *table, *column;
    } lists[] = {{chkbrm, "birimtanimlari", "BIRIMADI"}, {chksinif, "siniflar", "SINIF"}, {chkgrb, "gruplar", "GRUP_ADI"}};
    for (const auto &l : lists) {
        // Blocking signals keeps the refill from firing itemChanged, which would start a query
        // when simultaneous querying is on.
        const QSignalBlocker quiet(l.list);
        try {
            FillItemsFromTable(l.list, QString::fromLatin1(l.table), QString::fromLatin1(l.column));
        } catch (const DbError &e) {
            // A failing table leaves its own list empty, and the other lists are still filled.
            l.list->clear();
            ReportSqlFailure(QStringLiteral("FillItemsFromTable"), e.message(), e.statement());
        }
    }
}

void Tstok_karti::setDefaultColumnWidths()
{
    // The designed columns: their order and widths in characters.
    static const std::pair<const char *, int> columns[] = {
        {"STOK_KODU", 13}, {"CINSI", 30},     {"BIRIMI", 7},     {"SINIFI", 10},   {"GRUBU", 15},  {"RAFNO", 20},
        {"GOZNO", 20},     {"ACIKLAMA1", 12}, {"ACIKLAMA2", 12}, {"ACIKLAMA3", 10}, {"OZELKOD1", 22},
        {"OZELKOD2", 22},  {"ISKONTO", 10},   {"FIYAT1", 10},    {"FIYAT2", 10},   {"FIYAT3", 10}, {"FIYAT4", 10}};
    SqlDataSet *q = list();
    if (!q || !q->sourceModel())
        return;
    const QSqlRecord r = q->columns();
    QHeaderView *h = wwDBGrid1->horizontalHeader();
    const int charWidth = wwDBGrid1->fontMetrics().averageCharWidth();
    int visual = 0;
    for (const auto &[field, width] : columns) {
        const int logical = r.indexOf(QString::fromLatin1(field));
        if (logical < 0)
            continue;
        // A column is its width in characters times the font's average character width, plus 12
        // pixels. At 7 pixels per character, CINSI gets 222. Fields the query lacks are skipped
        // and take no position, so the ones found are packed from the left in the table's order.
        h->resizeSection(logical, width * charWidth + 12);
        h->moveSection(h->visualIndex(logical), visual++);
    }
}

bool Tstok_karti::reopenList(const QVariant &keepCard)
{
    SqlDataSet *q = list();
    if (!q)
        return false;
    q->close();
    try {
        q->open();
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("KAYIT_SORGULA"), e.message(), e.statement());
        return false;
    }
    if (!m_layoutLoaded) {
        setDefaultColumnWidths();
        // The defaults are set first, then the saved layout overrides them when GridAyarlari.ini
        // exists in the program directory, found without regard to case.
        if (QFileInfo::exists(findFileNoCase(ProgramGlobals::AppDir, QStringLiteral("GridAyarlari.ini"))))
            ui::loadGridLayout(wwDBGrid1, kGridSection);
        m_layoutLoaded = true;
    }
    int row = q->rowCount() > 0 ? 0 : -1;
    if (keepCard.isValid() && row >= 0)
        row = std::max(q->locateKey(keepCard), 0);
    moveListTo(row);
    return true;
}

void Tstok_karti::moveListTo(int row)
{
    SqlDataSet *q = list();
    // Rows outside the dataset, including -1, leave the grid and the dataset where they are.
    if (!q || row < 0 || row >= q->rowCount())
        return;
    ui::moveToRow(wwDBGrid1, row);
    q->setCurrentRow(row);
}

std::unique_ptr<SqlDataSet> Tstok_karti::wholeList()
{
    SqlDataSet *q = list();
    return q ? q->wholeListOrReport() : nullptr;
}

void Tstok_karti::gridRowChanged()
{
    // The dataset's current row follows the grid, which is what actions on "the current card" use.
    if (SqlDataSet *q = list(); q && q->isOpen())
        q->setCurrentRow(wwDBGrid1->currentIndex().row());
}

// ------------------------------------------------------------ the query

const BrowserSearchColumn &Tstok_karti::searchColumn() const
{
    const QAction *checked = searchGroup->checkedAction();
    if (!checked)
        return DefaultSearchColumn();
    const auto &columns = BrowserSearchColumns();
    const int i = checked->data().toInt();
    // A stale or out-of-range index falls back to the default column.
    return i >= 0 && i < int(columns.size()) ? columns[size_t(i)] : DefaultSearchColumn();
}

QStringList Tstok_karti::checkedItems(const QListWidget *l) const
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            out << l->item(i)->text();
    return out;
}

void Tstok_karti::runQuery()
{
    SqlDataSet *q = list();
    if (!q || m_busy)
        return;
    // The button stays disabled while the query runs, so a second click cannot start another.
    MBtn11->setEnabled(false);
    BrowserFilter f;
    f.units = checkedItems(chkbrm);
    f.classes = checkedItems(chksinif);
    f.groups = checkedItems(chkgrb);
    f.search = &searchColumn();
    f.text = aranan_bilgi->currentText().trimmed();
    f.joker = OtomatikJokerKarakterKullan1->isChecked();
    f.inside = icerisinde_ara->isChecked();
    // On a barcode column the text is turned into a stock code first, and the filter gets that
    // code as well.
    if (f.search->barcode && !f.text.isEmpty())
        f.barcodeCode = GetBar2StokNo(f.text);
    DbConnection *c = appdb::current();
    if (c && q->SQL.size() > 1) {
        const BrowserFilterSql filter = BrowserFilterLine(f, c->dialect());
        q->SQL[1] = filter.line;
        q->setParams(filter.params);
        reopenList();
    }
    MBtn11->setEnabled(true);
}

void Tstok_karti::newQuery()
{
    SqlDataSet *q = list();
    if (!q || m_busy)
        return;
    if (q->SQL.size() > 1)
        q->SQL[1] = QStringLiteral(" ");
    q->setParams({});
    q->close();
    if (chkKartListe->isChecked())
        reopenList();
    aranan_bilgi->setFocus();
    aranan_bilgi->setEditText({});
    for (QListWidget *l : {chkbrm, chksinif, chkgrb}) {
        // The checks are cleared with signals blocked, so clearing them does not start a query.
        const QSignalBlocker quiet(l);
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(Qt::Unchecked);
    }
}

void Tstok_karti::chooseSearchColumn(QAction *item)
{
    item->setChecked(true);
    aranan_bilgi->clear();
    aranan_bilgi->setEditText({});
    aranan_bilgi->setFocus();
    Label25->setText(QStringLiteral("Aranan Bilgi  [ ") + item->text() + QStringLiteral(" ]"));
    const BrowserSearchColumn &c = searchColumn();
    // The drop-down is refilled only when automatic transfer is on and the column can be listed.
    // Otherwise it stays empty after the clear above.
    if (OtomatikBiliAktarmYap1->isChecked() && c.listable)
        fillSearchDropDown(c);
}

void Tstok_karti::fillSearchDropDown(const BrowserSearchColumn &column)
{
    SqlDataSet *q = DATA_TABLOLAR ? DATA_TABLOLAR->STOK_KONTROL : nullptr;
    const QString code = ProgramGlobals::ActiveCompanyCode;
    const DbConnection *c = appdb::current();
    // Nothing is listed without the dataset, a connection and an active company code that
    // isValidCompanyCode accepts.
    if (!q || !c || !isValidCompanyCode(code))
        return;
    q->close();
    // STOK_KONTROL's SQL is replaced by a single statement, so whatever it held before is gone.
    q->SQL = {DistinctValuesStatement(column, code, c->dialect())};
    try {
        q->open();
    } catch (const DbError &e) {
        q->close();
        ReportSqlFailure(QStringLiteral("STOK_KONTROL"), e.message(), e.statement());
        return;
    }
    const int rows = q->rowCount();
    if (rows > 0) {
        ProgressWait wait(QStringLiteral("Liste oluşturuluyor..."), rows);
        QStringList values;
        values.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            values << q->value(row, QStringLiteral("LISTELE")).toString();
            wait.step();
        }
        // Added at once: item by item a long list would redraw the box each time.
        aranan_bilgi->addItems(values);
        aranan_bilgi->setEditText({});
    }
    // The dataset is closed again once its values have been copied into the combo.
    q->close();
}

void Tstok_karti::sortByColumn(int column)
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen() || !q->sourceModel() || m_busy)
        return;
    const QSqlRecord r = q->columns();
    if (column < 0 || column >= r.count())
        return;
    const QString field = q->fieldName(column);
    if (!isSqlIdentifier(field) || q->SQL.size() < 3)
        return;
    // The direction follows the "Sıralama Z-a" option at the moment of the click.
    q->SQL[2] = BrowserOrderLine(field, az_sirala->isChecked());
    reopenList();
}

void Tstok_karti::naturalOrder()
{
    SqlDataSet *q = list();
    if (!q || m_busy || q->SQL.size() < 3)
        return;
    q->SQL[2] = kNaturalOrderLine;
    reopenList();
}

void Tstok_karti::checkListClicked()
{
    if (Eanlsorgulamakulaln1->isChecked())
        runQuery();
}

void Tstok_karti::setAllChecks(bool checked)
{
    QListWidget *target = nullptr;
    // The list's context menu focuses it before the menu pops up, so the focused list is the one
    // that was right-clicked. If none has the focus, nothing changes.
    for (QListWidget *l : {chkbrm, chksinif, chkgrb})
        if (l->hasFocus())
            target = l;
    if (!target)
        return;
    {
        const QSignalBlocker quiet(target);
        // Checks are set with signals blocked, so at most one query runs afterwards, not one per
        // item.
        for (int i = 0; i < target->count(); ++i)
            target->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    if (Eanlsorgulamakulaln1->isChecked())
        runQuery();
}

bool Tstok_karti::stepRow(int tag)
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen())
        return false;
    // Going to the last row needs the full count first, or the last row would be the last one
    // fetched so far.
    if (tag == 4)
        q->fetchCount();
    const int rows = q->rowCount();
    if (rows == 0)
        return false;
    // Without a current row the start is 0. Steps stop at the ends: with 10 rows, "next" from row
    // 9 stays at 9 and "previous" from 0 stays at 0.
    int row = std::max(0, q->currentRow());
    switch (tag) {
    case 1: row = 0; break;
    case 2: row = std::max(0, row - 1); break;
    case 3: row = std::min(rows - 1, row + 1); break;
    case 4: row = rows - 1; break;
    default: return false;
    }
    ui::moveToRow(wwDBGrid1, row);
    q->setCurrentRow(row);
    return true;
}

void Tstok_karti::moveTo(int tag)
{
    SqlDataSet *q = list();
    // A closed list gets a warning; an open but empty one is left to stepRow, which then does
    // nothing.
    if (!q || !q->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nGösterilebilecek kayıt yok !"), msg::Icon::Warning);
        return;
    }
    if (!stepRow(tag))
        return;
    // A showing editor without changes follows the list, and says so when
    // it already holds the card.
    Tyeni_stok_karti *editor = yeni_stok_karti;
    if (editor && editor->isVisible() && editor->SModif_())
        openInEditor(true);
}

bool Tstok_karti::eventFilter(QObject *watched, QEvent *event)
{
    // Keys are taken only while the drop-down is closed, so the arrows still move within an open
    // drop-down. Each key handled here is consumed.
    if ((watched == aranan_bilgi || watched == aranan_bilgi->lineEdit()) && event->type() == QEvent::KeyPress &&
        !aranan_bilgi->view()->isVisible()) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        // The keys move the list only: the editor follows the buttons alone.
        case Qt::Key_Up: stepRow(2); return true;
        case Qt::Key_Down: stepRow(3); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: runQuery(); return true;
        case Qt::Key_Escape: newQuery(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ checks

bool Tstok_karti::listUsable(const QString &closedText, bool needRows)
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), closedText, msg::Icon::Warning);
        return false;
    }
    // Rows are needed together with a current row. Both messages come before the busy test, and a
    // busy window gives false without a message.
    if (needRows && (q->rowCount() == 0 || q->currentRow() < 0)) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKAYIT YOK..."));
        return false;
    }
    return !m_busy;
}

SqlDataSet *Tstok_karti::listForWork(const QString &closedText, bool needRows)
{
    SqlDataSet *q = list();
    if (!q || !q->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), closedText, msg::Icon::Warning);
        return nullptr;
    }
    // Here the busy test comes before the row test, so a busy window returns silently. Only the
    // row count is checked, not a current row.
    if (m_busy)
        return nullptr;
    if (needRows && q->rowCount() == 0) {
        msg::dialog(msg::Kind::Information, QStringLiteral("\r\nSTOK KAYDI YOK."));
        return nullptr;
    }
    return q;
}

bool Tstok_karti::changeAllowed()
{
    // The card editor form's update right decides this, and without it the user is told why.
    if (FormRightsTable[RightsForm::yeni_stok_karti].Updx)
        return true;
    msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok kartlarını değiştirme yetkiniz yok."));
    return false;
}
