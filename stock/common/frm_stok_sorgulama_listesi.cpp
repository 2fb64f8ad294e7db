/*
 * Stock picker dialog over the SQLSTOKLIST dataset held by DATA_TABLOLAR. Its SQL[1] holds the
 * condition line and SQL[2] the order line. Each change of search text or ticked unit, class or
 * group, and each column-title click, rewrites one of these lines and calls reopen(), which closes
 * and reopens the dataset. Each opening resets both lines and refills the tick lists, and done()
 * closes the dataset and drops the condition. Choosing a card fills stokvalues and sets the global
 * StokSecimOK before accept(). StockPicker keeps one instance behind a QPointer.
 */
#include "stock/common/frm_stok_sorgulama_listesi.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/stock_lookups.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/settings.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/fixed_edit.h"
#include "shell/widgets/list_fillers.h"
#include "shell/widgets/window_drag.h"
#include "stock/cards/barcode_rules.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/common/stock_picker_filter.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

#include <algorithm>

// Set by chooseCard, cleared by cancel and by each opening showEvent; callers read it after the
// modal run returns.
bool StokSecimOK = false;
// Guarded pointer that becomes null when the dialog is destroyed, which makes StockPicker build a
// new one.
QPointer<Tstok_sorgulama_listesi> stok_sorgulama_listesi;

namespace {

const QString kSection = QStringLiteral("AYARLAR");
const QString kInside = QStringLiteral("icerisinde_ara");
// The condition line used when nothing is filtered; showEvent, newQuery and done all put it back.
const QString kNoCondition = QStringLiteral(" ");
// Order line restored on each opening, so a sort chosen by clicking a title does not carry over to
// the next showing.
const QString kCodeOrder = QStringLiteral("Order By STOK_KODU ASC");

// The grid's columns, with their widths in characters; every other field
// of the list is hidden.
const struct {
    const char *field;
    const char *title;
    // Width in average characters; reopen turns it into pixels as chars * averageCharWidth + 12,
    // so CINSI at 34 characters with a 7-pixel average gets 250 pixels.
    int chars;
} kColumns[] = {{"STOK_KODU", "Stok Kodu", 13}, {"CINSI", "Cinsi", 34},    {"BIRIMI", "Birimi", 7},
                {"GRUBU", "Grubu", 12},         {"FIYAT1", "Fiyat 1", 9}, {"FIYAT2", "Fiyat 2", 9},
                {"FIYAT3", "Fiyat 3", 9},       {"FIYAT4", "Fiyat 4", 9}};
// Fields of SQLSTOKLIST hidden from the grid; chooseCard still reads OTOSN, KDV and ISKONTO from
// them by name.
const char *const kHidden[] = {"OTOSN",     "SINIFI",    "KRITIK",   "KDV",      "ISKONTO",  "ACIKLAMA1",
                               "ACIKLAMA2", "ACIKLAMA3", "OZELKOD1", "OZELKOD2", "RESADI",   "YILB_MIK",
                               "YILB_TUT",  "RAFNO",     "GOZNO",    "KAYIT_TARIHI"};

// Texts of the checked items in list order, empty when nothing is ticked; runFilter passes the
// result into the search as it is.
QStringList ticked(const QListWidget *checkList)
{
    QStringList items;
    for (int i = 0; i < checkList->count(); ++i)
        if (checkList->item(i)->checkState() == Qt::Checked)
            items << checkList->item(i)->text();
    return items;
}

} // namespace

// Builds the fixed-geometry form, gives the dataset's fields titles and hidden flags before the
// grid is bound to it, and wires every control; with no DATA_TABLOLAR the grid is a bare table
// with no model.
Tstok_sorgulama_listesi::Tstok_sorgulama_listesi(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "stok_sorgulama_listesi", QStringLiteral("Stok Sorgu Formu"), {800, 560});

    ui::place<QLabel>(this, "Label1", {10, 6, 150, 18}, QStringLiteral("Kullanılacak Fiyat"));
    cb1 = ui::place<QComboBox>(this, "cb1", {10, 24, 150, 24});
    cb1->addItems({QStringLiteral("1.Fiyatı Kullan"), QStringLiteral("2.Fiyatı Kullan"),
                   QStringLiteral("3.Fiyatı Kullan"), QStringLiteral("4.Fiyatı Kullan"),
                   QStringLiteral("Fiyat Belirleme")});
    cb1->setCurrentIndex(0);
    ui::place<QLabel>(this, "Label2", {170, 6, 150, 18}, QStringLiteral("Sorgulama Alan"));
    SECENEKNEDIR = ui::place<QComboBox>(this, "SECENEKNEDIR", {170, 24, 150, 24});
    SECENEKNEDIR->addItems(PickerFieldCaptions());
    // No field is selected yet; the opening showEvent picks index 1 if the user has not chosen
    // one.
    SECENEKNEDIR->setCurrentIndex(-1);
    ui::place<QLabel>(this, "Label3", {330, 6, 300, 18}, QStringLiteral("Aranan Veri"));
    aranan_bilgi = ui::place<QLineEdit>(this, "aranan_bilgi", {330, 24, 300, 24});
    ui::place<QLabel>(this, "Label4", {640, 6, 80, 18}, QStringLiteral("Miktar:"));
    miktar = ui::place<FixedEdit>(this, "miktar", {640, 24, 90, 24});
    miktar->setDisplayMask(QStringLiteral(",0.00;-,0.00"));
    btnArti = ui::place<QPushButton>(this, "btnArti", {734, 24, 26, 24}, QStringLiteral("+"));
    btnEksi = ui::place<QPushButton>(this, "btnEksi", {762, 24, 26, 24}, QStringLiteral("−"));

    // Makes a caption, a tick-all button 230 pixels to its right and the list below; it returns
    // the list and hands the button back through all.
    const auto checkList = [this](const char *name, const char *button, const QString &label, int x,
                                  QPushButton **all) {
        ui::place<QLabel>(this, "", {x, 56, 200, 18}, label);
        *all = ui::place<QPushButton>(this, button, {x + 230, 54, 24, 20}, QStringLiteral("✓"));
        (*all)->setToolTip(QStringLiteral("Tümünü seç"));
        (*all)->setAutoDefault(false);
        auto *l = ui::place<QListWidget>(this, name, {x, 76, 254, 96});
        return l;
    };
    lstBirim = checkList("lstBirim", "btnBirimTumu", QStringLiteral("Birim Seçiniz"), 10, &btnBirimTumu);
    lstSinif = checkList("lstSinif", "btnSinifTumu", QStringLiteral("Sınıf Seçiniz"), 273, &btnSinifTumu);
    lstGrup = checkList("lstGrup", "btnGrupTumu", QStringLiteral("Grup Seçiniz"), 536, &btnGrupTumu);

    SqlDataSet *ds = list();
    if (ds) {
        for (const auto &c : kColumns)
            ds->setFieldTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        for (const char *f : kHidden)
            ds->setFieldVisible(QString::fromLatin1(f), false);
        DBGrid1 = ui::datasetGrid(this, "DBGrid1", ds);
    } else {
        DBGrid1 = ui::make<QTableView>(this, "DBGrid1");
    }
    DBGrid1->setGeometry(10, 180, 780, 310);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // A title click reorders the rows in the database through sortBy, not by sorting inside the
    // view.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tstok_sorgulama_listesi::sortBy);
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tstok_sorgulama_listesi::chooseCard);

    btnSec = ui::place<QPushButton>(this, "btnSec", {560, 498, 110, 28}, QStringLiteral("Stok Seç [F1]"));
    btnVazgec = ui::place<QPushButton>(this, "btnVazgec", {680, 498, 110, 28}, QStringLiteral("Vazgeç [F12]"));
    for (QPushButton *b : {btnSec, btnVazgec, btnArti, btnEksi})
        b->setAutoDefault(false);
    auto *status = ui::place<QLabel>(this, "StatusBar1", {0, 534, 800, 26},
                                     QStringLiteral("  Esc: Yeni sorgu     F2: Yeni Stok Kartı      F3: Konumlan     "
                                                    "F10: Stok detay bilgi"));
    status->setFrameShape(QFrame::StyledPanel);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto action = [this](const char *name, const QString &text) {
        QAction *a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    YeniSorgu = action("YeniSorgu", QStringLiteral("Tüm Stokları Göster ( Yeni Sorgu )"));
    IcerisindeAra = action("IcerisindeAra", QStringLiteral("İçerisinde Ara"));
    IcerisindeAra->setCheckable(true);
    PopupMenu1->addSeparator();
    YeniStokKarti = action("YeniStokKarti", QStringLiteral("Yeni Stok Kartı"));
    StokDetayBilgi = action("StokDetayBilgi", QStringLiteral("Stok Detay Bilgi"));
    BakiyeDurumu = action("BakiyeDurumu", QStringLiteral("Kayıt Bakiye Durumu (Tüm Şirketler İçin)"));
    PopupMenu1->addSeparator();
    AzSirala = action("AzSirala", QStringLiteral("A-z Sırala"));
    ZaSirala = action("ZaSirala", QStringLiteral("z-A Sırala"));
    // The group is exclusive, so only one of A-z and z-A is checked at a time; sortBy reads
    // AzSirala to choose between ASC and DESC.
    auto *order = new QActionGroup(this);
    for (QAction *a : {AzSirala, ZaSirala}) {
        a->setCheckable(true);
        order->addAction(a);
    }
    AzSirala->setChecked(true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    connect(YeniSorgu, &QAction::triggered, this, &Tstok_sorgulama_listesi::newQuery);
    // The choice is saved at once, so the next opening, which reads it back in showEvent, keeps
    // it.
    connect(IcerisindeAra, &QAction::triggered, this, [this](bool on) {
        Ayarlar().writeBool(kSection, kInside, on);
        aranan_bilgi->setFocus();
    });
    connect(YeniStokKarti, &QAction::triggered, this, &Tstok_sorgulama_listesi::newCard);
    connect(StokDetayBilgi, &QAction::triggered, this, &Tstok_sorgulama_listesi::cardDetails);
    connect(BakiyeDurumu, &QAction::triggered, this, &Tstok_sorgulama_listesi::balanceInEveryCompany);

    // Each keystroke reruns the whole query through runFilter.
    connect(aranan_bilgi, &QLineEdit::textChanged, this, &Tstok_sorgulama_listesi::runFilter);
    for (QListWidget *l : {lstBirim, lstSinif, lstGrup})
        connect(l, &QListWidget::itemChanged, this, [this] {
            // Filling, inverting and clearing the ticks all set m_filling, so those changes do not
            // run one query per item.
            if (m_filling)
                return;
            runFilter();
            aranan_bilgi->setFocus();
        });
    connect(btnBirimTumu, &QPushButton::clicked, this, [this] { invertTicks(lstBirim); });
    connect(btnSinifTumu, &QPushButton::clicked, this, [this] { invertTicks(lstSinif); });
    connect(btnGrupTumu, &QPushButton::clicked, this, [this] { invertTicks(lstGrup); });
    // Focus moves only while the dialog is visible, so index changes made before it is shown, such
    // as in the constructor, leave focus alone.
    connect(SECENEKNEDIR, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            aranan_bilgi->setFocus();
    });
    // The quantity steps by kFixedScale, the same value showEvent puts in as the starting
    // quantity.
    connect(btnArti, &QPushButton::clicked, this, [this] { miktar->stepBy(kFixedScale); });
    connect(btnEksi, &QPushButton::clicked, this, [this] { miktar->stepBy(-kFixedScale); });
    connect(btnSec, &QPushButton::clicked, this, &Tstok_sorgulama_listesi::chooseCard);
    connect(btnVazgec, &QPushButton::clicked, this, &Tstok_sorgulama_listesi::cancel);

    // These filters catch Up, Down, Enter and Esc before the line edit and the grid handle them;
    // see eventFilter.
    aranan_bilgi->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    EnableWindowDrag(this, {this, status});
}

Tstok_sorgulama_listesi::~Tstok_sorgulama_listesi() = default;

// Null when DATA_TABLOLAR does not exist. Callers check it, or rely on currentRow, which returns
// -1 when there is no list.
SqlDataSet *Tstok_sorgulama_listesi::list() const
{
    return DATA_TABLOLAR ? DATA_TABLOLAR->SQLSTOKLIST : nullptr;
}

void Tstok_sorgulama_listesi::showEvent(QShowEvent *event)
{
    // Only the opening show resets the form; any other show event passes straight to QDialog.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    IcerisindeAra->setChecked(Ayarlar().readBool(kSection, kInside, false));
    miktar->setValue(kFixedScale);
    // The tick lists are reloaded from their tables on each opening, so units, classes and groups
    // added since the last showing appear.
    fillCheckLists();
    if (SqlDataSet *ds = list()) {
        // Every showing lists the cards by code, whatever a title click chose last time.
        ds->SQL[1] = kNoCondition;
        ds->SQL[2] = kCodeOrder;
    }
    reopen();
    if (SECENEKNEDIR->currentIndex() < 0)
        SECENEKNEDIR->setCurrentIndex(1);
    StokSecimOK = false;
    QDialog::showEvent(event);
    aranan_bilgi->setFocus();
}

void Tstok_sorgulama_listesi::fillCheckLists()
{
    // m_filling stays set while the three lists load, so the itemChanged handlers do not filter;
    // after a DbError is reported, the flag is still cleared.
    m_filling = true;
    try {
        FillItemsFromTable(lstBirim, QStringLiteral("birimtanimlari"), QStringLiteral("BIRIMADI"));
        FillItemsFromTable(lstSinif, QStringLiteral("siniflar"), QStringLiteral("SINIF"));
        FillItemsFromTable(lstGrup, QStringLiteral("gruplar"), QStringLiteral("GRUP_ADI"));
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("FillItemsFromTable"), e.message(), e.statement());
    }
    m_filling = false;
}

void Tstok_sorgulama_listesi::reopen()
{
    SqlDataSet *ds = list();
    if (!ds)
        return;
    // Prices as every money column of the program shows them ("1,25").
    const QString mask =
        ProgramGlobals::GDisplayFormat.isEmpty() ? QStringLiteral("#,###0.##") : ProgramGlobals::GDisplayFormat;
    for (const char *f : {"FIYAT1", "FIYAT2", "FIYAT3", "FIYAT4"})
        ds->setDisplayFormat(QString::fromLatin1(f), mask);
    try {
        // Close then open, so the dataset rereads with the current SQL lines and bound parameters;
        // on failure it returns before moving the row or laying out columns.
        ds->close();
        ds->open();
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("SQLSTOKLIST"), e.message(), e.statement());
        return;
    }
    // With no rows the grid gets no current row, and currentRow then reports -1.
    if (ds->rowCount() > 0)
        ui::moveToRow(DBGrid1, 0);
    // The columns keep what the user makes of them once they are laid out.
    if (!m_columnsLaidOut) {
        const int charWidth = DBGrid1->fontMetrics().averageCharWidth();
        const QSqlRecord r = ds->columns();
        for (const auto &c : kColumns)
            if (const int column = r.indexOf(QString::fromLatin1(c.field)); column >= 0)
                DBGrid1->setColumnWidth(column, c.chars * charWidth + 12);
        // Set only when the record had fields, so an open that brought no columns leaves the
        // layout to a later reopen.
        m_columnsLaidOut = r.count() > 0;
    }
}

QString Tstok_sorgulama_listesi::conditionLine() const
{
    SqlDataSet *ds = list();
    // Empty when there is no dataset or its SQL has fewer than two lines.
    return ds && ds->SQL.size() > 1 ? ds->SQL[1] : QString();
}

void Tstok_sorgulama_listesi::runFilter()
{
    SqlDataSet *ds = list();
    DbConnection *c = appdb::current();
    // A closed list, before showing or after done, is not filtered, so text changes at those times
    // do not open it.
    if (!ds || !ds->isOpen() || !c)
        return;
    // The search carries the field index from Sorgulama Alan, the typed text, the contains flag
    // and the ticked items; PickerConditionLine builds the condition for the connection's SQL
    // dialect.
    PickerSearch s;
    s.field = SECENEKNEDIR->currentIndex();
    s.text = aranan_bilgi->text();
    s.contains = IcerisindeAra->isChecked();
    s.units = ticked(lstBirim);
    s.classes = ticked(lstSinif);
    s.groups = ticked(lstGrup);
    QVariantMap params;
    ds->SQL[1] = NamedMarks(PickerConditionLine(s, c->dialect(),
                                                [](const QString &number) {
                                                    return GetBar2StokNo(NormalizeBarcode(number));
                                                }),
                            QStringLiteral("PK"), params);
    // Each named value left in params is bound before reopen runs the new condition.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParam(it.key(), it.value());
    reopen();
}

void Tstok_sorgulama_listesi::invertTicks(QListWidget *checkList)
{
    m_filling = true;
    // Each item flips on its own, so the button ticks all only when none are ticked and turns a
    // mixed list the other way round; one runFilter follows, not one per item.
    for (int i = 0; i < checkList->count(); ++i) {
        QListWidgetItem *item = checkList->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    m_filling = false;
    runFilter();
}

void Tstok_sorgulama_listesi::newQuery()
{
    SqlDataSet *ds = list();
    if (!ds)
        return;
    // Closes the dataset, then clears the search text and ticks; reopen at the end reads all cards
    // with the empty condition, and the order line is kept.
    ds->close();
    m_filling = true;
    // Signals are blocked so that clearing the text does not run runFilter.
    aranan_bilgi->blockSignals(true);
    aranan_bilgi->clear();
    aranan_bilgi->blockSignals(false);
    for (QListWidget *l : {lstBirim, lstSinif, lstGrup})
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(Qt::Unchecked);
    m_filling = false;
    ds->SQL[1] = kNoCondition;
    reopen();
}

void Tstok_sorgulama_listesi::sortBy(int column)
{
    SqlDataSet *ds = list();
    // Needs an open list with a model; otherwise a title click does nothing.
    if (!ds || !ds->isOpen() || !ds->sourceModel())
        return;
    // The clicked section index is read as a field position in the dataset's record.
    const QString field = ds->columns().fieldName(column);
    if (field.isEmpty())
        return;
    // With z-A checked, clicking the GRUBU title gives Order By GRUBU DESC; the direction comes
    // from the menu, not from repeated clicks.
    ds->SQL[2] = QStringLiteral("Order By ") + field + (AzSirala->isChecked() ? QStringLiteral(" ASC")
                                                                             : QStringLiteral(" DESC"));
    reopen();
}

int Tstok_sorgulama_listesi::currentRow() const
{
    SqlDataSet *ds = list();
    if (!ds || !ds->isOpen() || ds->rowCount() == 0)
        return -1;
    const QModelIndex i = DBGrid1->currentIndex();
    // When there are rows but no current index, the first row counts as current.
    return i.isValid() ? i.row() : 0;
}

void Tstok_sorgulama_listesi::moveRow(int delta)
{
    SqlDataSet *ds = list();
    const int row = currentRow();
    if (row < 0)
        return;
    // Past the rows read so far the list counts itself first.
    if (row + delta >= ds->rowCount())
        ds->fetchCount();
    // Clamped to the rows now known: Up on row 0 stays at 0, and Down on the last row stays there
    // once fetchCount has found no more.
    const int to = std::clamp(row + delta, 0, ds->rowCount() - 1);
    ui::moveToRow(DBGrid1, to);
}

// Copies the current row into a fresh stokvalues, so fields from an earlier choice do not remain.
void Tstok_sorgulama_listesi::chooseCard()
{
    const int row = currentRow();
    if (row < 0) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nSEÇİLMİŞ STOK KAYDI YOK."), msg::Ok, msg::Ok, this);
        return;
    }
    SqlDataSet *ds = list();
    const auto fixed = [&](const char *name) { return sqlrun::fixedOf(ds->value(row, QString::fromLatin1(name))); };
    stokvalues = TStokValue{};
    stokvalues.STOK_KODU = ds->value(row, QStringLiteral("STOK_KODU")).toString();
    stokvalues.CINSI = ds->value(row, QStringLiteral("CINSI")).toString();
    // Whichever price PickerPrice returns for cb1's index is stored in FIYAT1, whatever the level
    // chosen.
    stokvalues.FIYAT1 = PickerPrice(cb1->currentIndex(), fixed("FIYAT1"), fixed("FIYAT2"), fixed("FIYAT3"),
                                    fixed("FIYAT4"));
    stokvalues.BIRIMI = ds->value(row, QStringLiteral("BIRIMI")).toString();
    stokvalues.KDV = fixed("KDV");
    stokvalues.OTOSN = ds->value(row, QStringLiteral("OTOSN")).toInt();
    stokvalues.ISKONTO = fixed("ISKONTO");
    stokvalues.MIKTAR = miktar->value();
    // Set before accept, so it is already true when the caller's modal run returns.
    StokSecimOK = true;
    accept();
}

void Tstok_sorgulama_listesi::cancel()
{
    StokSecimOK = false;
    reject();
}

void Tstok_sorgulama_listesi::newCard()
{
    QString code;
    if (SqlDataSet *ds = list())
        ds->release();
    if (CreateCardOnTheSpot(code))
        reopen();
}

void Tstok_sorgulama_listesi::cardDetails()
{
    const int row = currentRow();
    const QString code = row < 0 ? QString() : list()->value(row, QStringLiteral("STOK_KODU")).toString();
    // With no current row the code is empty; the details open only when SQLFILTER returns 1 for
    // the code in AnaStokgirisi.
    if (SQLFILTER(code, QStringLiteral("STOK_KODU"), QStringLiteral("AnaStokgirisi"), 0) != 1) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok Kartına erişilemiyor."), msg::Ok, msg::Ok, this);
        return;
    }
    ShowCardDetails(code);
}

void Tstok_sorgulama_listesi::balanceInEveryCompany()
{
    SqlDataSet *ds = list();
    if (!ds || !ds->isOpen()) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nGösterilebilecek kayıt yok !"), msg::Icon::Warning,
                 msg::Ok, msg::Ok, this);
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKAYIT YOK..."), msg::Ok, msg::Ok, this);
        return;
    }
    // Passes the selected card's code and name to the balance display across companies.
    DATA_TABLOLAR->msggenel_bakiye_durumu(ds->value(row, QStringLiteral("STOK_KODU")).toString(),
                                          ds->value(row, QStringLiteral("CINSI")).toString());
}

bool Tstok_sorgulama_listesi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        if (watched == aranan_bilgi) {
            if (k == Qt::Key_Up || k == Qt::Key_Down) {
                moveRow(k == Qt::Key_Up ? -1 : 1);
                return true;
            }
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                chooseCard();
                return true;
            }
        } else if (watched == DBGrid1) {
            // The list counts itself only when asked: Ctrl+End asks, so the
            // grid goes to the last card, not to the last one read so far.
            if (k == Qt::Key_End && (key->modifiers() & Qt::ControlModifier)) {
                if (SqlDataSet *ds = list(); ds && ds->isOpen())
                    ds->fetchCount();
                // Returns false so that the grid still moves to the end after the count.
                return false;
            }
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                chooseCard();
                return true;
            }
            // Esc inside the grid closes the dialog, while a bare Esc elsewhere starts a new query
            // through keyPressEvent.
            if (k == Qt::Key_Escape) {
                cancel();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tstok_sorgulama_listesi::keyPressEvent(QKeyEvent *event)
{
    // Keys with Ctrl, Alt or Shift go to QDialog; the keypad flag on its own still counts as a
    // bare key.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    // A bare Esc clears the search instead of closing, so QDialog's own Esc handling is not
    // reached.
    case Qt::Key_Escape: newQuery(); return;
    case Qt::Key_F1: chooseCard(); return;
    case Qt::Key_F12: cancel(); return;
    case Qt::Key_F2: newCard(); return;
    case Qt::Key_F10: cardDetails(); return;
    // F3 moves focus back and forth between the grid and the search field.
    case Qt::Key_F3:
        if (DBGrid1->hasFocus())
            aranan_bilgi->setFocus();
        else
            DBGrid1->setFocus();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

// Every close, by accept or reject, closes the list and drops its condition; the order line stays
// until the next opening resets it. The search text is cleared with signals blocked so that
// runFilter does not run.
void Tstok_sorgulama_listesi::done(int result)
{
    if (SqlDataSet *ds = list()) {
        ds->close();
        ds->SQL[1] = kNoCondition;
    }
    aranan_bilgi->blockSignals(true);
    aranan_bilgi->clear();
    aranan_bilgi->blockSignals(false);
    QDialog::done(result);
}

Tstok_sorgulama_listesi *StockPicker()
{
    // Makes a parentless instance when none exists yet or the old one was destroyed.
    if (!stok_sorgulama_listesi)
        stok_sorgulama_listesi = new Tstok_sorgulama_listesi;
    return stok_sorgulama_listesi;
}
