/*
 * Runs a multi-line stock movement entry: lines live in a BulkLinesModel shown in a table whose
 * LineDelegate supplies the editors and routes Enter and some keys back to the window; the header
 * boxes below give values for all lines. A line is filled by a typed code or barcode (the model's
 * onStockText calls GetSatirStok), by the stock picker or by expanding a recipe. confirmLines
 * checks the lines with bulk::confirmLines, writes them with their direction into the scratch
 * table, sets hrkf_drm and accepts. Each opening (prepareShow) reloads lists, options, the page
 * setup and the lines an earlier failed save left in the scratch table; done keeps those and asks
 * before dropping typed lines. m_insertingRow marks a just-appended line that can be dropped
 * without asking, and m_snapshot holds the current line as it was when its row became current.
 */
#include "stock/bulk/frm_yeni_hizli_hareket.h"

#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/stock_lookups.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/printing.h"
#include "platform/window_opening.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/settings.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "stock/bulk/bulk_confirm.h"
#include "stock/bulk/frm_page_tp.h"
#include "stock/bulk/frm_recetetanimlari.h"
#include "stock/bulk/lines_model.h"
#include "stock/bulk/receipt.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/common/frm_samu_lis.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"
#include "stock/common/kept_window.h"
#include "stock/common/stock_text.h"
#include "stock/movements/movement_card_rules.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using bulk::BulkLine;
using bulk::BulkLinesModel;

QPointer<Tyeni_hizli_hareket> yeni_hizli_hareket;

Tyeni_hizli_hareket *MultiLineEntry()
{
    return keptWindow(yeni_hizli_hareket);
}

namespace {

// Section name under which the grid's column layout is loaded and saved.
const QString kGridSection = QStringLiteral("HizliStokGirisi");
// Settings section of the three options kept between openings.
const QString kOptions = QStringLiteral("AYARLAR");
const QString kHeaderHint = QStringLiteral("Bu bölüm boş bırakılırsa her satır için girilmiş bilgiler kullanılacaktır");

// The name column's editor: the text with a "..." button that picks the
// line's stock.
class NameEditor : public QLineEdit
{
public:
    // The button sits inside the line edit and never takes focus, so clicking it leaves the editor
    // open for the delegate to discard.
    explicit NameEditor(QWidget *parent) : QLineEdit(parent), button(new QToolButton(this))
    {
        button->setObjectName(QStringLiteral("ugxxSec"));
        button->setText(QStringLiteral("..."));
        button->setCursor(Qt::ArrowCursor);
        button->setFocusPolicy(Qt::NoFocus);
    }
    QToolButton *const button;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        // The button is a square as tall as the editor at its right edge; the right text margin
        // keeps the typed text from running under it.
        const int side = height();
        button->setGeometry(width() - side, 0, side, side);
        setTextMargins(0, 0, side, 0);
    }
};

} // namespace

namespace bulk {

// Editors of the grid swallow the forbidden characters; the code column
// also upper-cases each key by the Turkish table. The counterparty and
// document columns drop down their fixed lists.
class LineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A column's drop-down list; locked to it unless any text is allowed.
    struct List {
        QStringList items;
        bool locked = false;
        // Passed as the line edit's maximum length when the list is editable.
        int maxLength = 0;
    };
    List counterparties, documents;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Counterparty and document columns get a combo box, the name column the NameEditor, every
        // other column the default editor.
        QWidget *editor = nullptr;
        if (const List *list = listOf(index.column())) {
            auto *box = new QComboBox(parent);
            box->addItems(list->items);
            box->setEditable(!list->locked);
            box->setInsertPolicy(QComboBox::NoInsert);
            // Only an editable box has a line edit; a locked one takes just list items.
            if (box->isEditable())
                box->lineEdit()->setMaxLength(list->maxLength);
            editor = box;
        } else if (index.column() == BulkLinesModel::CINSI) {
            auto *name = new NameEditor(parent);
            QObject::connect(name->button, &QToolButton::clicked, name, [this, name] {
                if (onPick)
                    onPick(name);
            });
            editor = name;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        // Indexed by model column, one entry per column in order; a null entry leaves the editor's
        // object name unset.
        static const char *const names[] = {"txtDudode", "txtStokKodu", "ugxx", "txtmiktar", nullptr, "txtfiyat",
                                            "_isk_or",  "_isk_tut",    "_kdv_or", "_kdv_tut", nullptr, nullptr,
                                            "Q4x",      "Q6x",         nullptr};
        if (const char *name = names[index.column()])
            editor->setObjectName(QString::fromLatin1(name));
        // The code column gets the code key handling, the document number and name columns the
        // text key handling.
        if (index.column() == BulkLinesModel::STOK_KODU)
            InstallCodeKeys(editor);
        else if (index.column() == BulkLinesModel::DUDODENO || index.column() == BulkLinesModel::CINSI)
            InstallTextKeys(editor);
        // The last editor made is kept so discardEditor can find it; the QPointer turns null once
        // the view deletes it.
        m_open = editor;
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = qobject_cast<QComboBox *>(editor);
        if (!box) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        const QString value = index.data(Qt::EditRole).toString();
        // An editable box shows any stored text as it is.
        if (box->isEditable()) {
            box->setEditText(value);
            return;
        }
        // A value from elsewhere (a company picked for the line) is shown
        // as it is.
        int i = value.isEmpty() ? -1 : box->findText(value, Qt::MatchExactly);
        if (i < 0 && !value.isEmpty()) {
            box->insertItem(0, value);
            i = 0;
        }
        box->setCurrentIndex(i);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *box = qobject_cast<QComboBox *>(editor);
        if (!box) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // A locked box with no selection writes nothing, so the cell keeps its value.
        if (box->isEditable() || box->currentIndex() >= 0)
            model->setData(index, box->currentText());
    }

    // Closes the open editor without taking what was typed into it.
    void discardEditor()
    {
        // closeEditor without commitData drops the typed text; an editor already closed is left
        // alone.
        if (QWidget *editor = m_open.data(); editor && editor->isVisible())
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    // Enter in an editor is the window's (it commits and moves on).
    std::function<void(QWidget *editor)> onEnter;
    // The name editor's "..." button.
    std::function<void(QWidget *editor)> onPick;
    // Keys of the grid that reach it from an open editor too; true when used.
    std::function<bool(QWidget *editor, QKeyEvent *event)> onGridKey;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The window's grid keys come first, so Insert, Down and Ctrl+Delete work with an editor
        // open too.
        if (onGridKey && event->type() == QEvent::KeyPress && object->isWidgetType() &&
            onGridKey(static_cast<QWidget *>(object), static_cast<QKeyEvent *>(event)))
            return true;
        if (onEnter && event->type() == QEvent::KeyPress && object->isWidgetType()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter is consumed here so the view's own handling of it never runs; the window
            // commits and moves instead.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                onEnter(static_cast<QWidget *>(object));
                return true;
            }
        }
        // Every other key keeps the default handling, such as Tab, and Escape closing the editor.
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    const List *listOf(int column) const
    {
        if (column == BulkLinesModel::ISLEMYAPILAN)
            return &counterparties;
        if (column == BulkLinesModel::EVRAKNO)
            return &documents;
        return nullptr;
    }

    // Mutable because createEditor is const.
    mutable QPointer<QWidget> m_open;
};

} // namespace bulk

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = ui::make<QPushButton>(parent, name, caption);
    b->setAutoDefault(false);
    // No focus, so clicking a toolbar button leaves focus, and any open editor, in the grid.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *amountLabel(QWidget *parent, const char *name)
{
    auto *l = ui::make<QLabel>(parent, name, QStringLiteral("0"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// The cell after `at` in the order the user sees the columns (a moved
// column counts where it stands, a hidden one not at all), on to the first
// column of the next line; invalid after the last cell.
QModelIndex nextCell(const QTableView *view, const QModelIndex &at)
{
    const QHeaderView *header = view->horizontalHeader();
    const int columns = header->count();
    // Worked example: columns in visual order 0 to 5 with 4 hidden, from visual 3 of row 2 this
    // returns visual 5 of row 2; from visual 5 it moves to row 3 and starts again at visual 0;
    // after the last visible cell of the last row it is invalid.
    for (int row = at.row(), visual = header->visualIndex(at.column()) + 1; row < view->model()->rowCount();
         ++row, visual = 0) {
        for (; visual < columns; ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                return view->model()->index(row, logical);
        }
    }
    return {};
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

int settingIndex(QComboBox *box)
{
    // With no settings box the first option (0) is used.
    return box ? box->currentIndex() : 0;
}

} // namespace

Tyeni_hizli_hareket::Tyeni_hizli_hareket(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("yeni_hizli_hareket"));
    setWindowTitle(QStringLiteral("Toplu Stok Grişi"));
    resize(1000, 600);

    Panel1 = ui::make<QWidget>(this, "Panel1");
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    btnYeniHareket = button(Panel1, "btnYeniHareket", QStringLiteral("Yeni Hareket"));
    btnReceteSec = button(Panel1, "btnReceteSec", QStringLiteral("Reçete Seç"));
    btnHareketSil = button(Panel1, "btnHareketSil", QStringLiteral("Hareket Sil"));
    btnDegisiklikIptal = button(Panel1, "btnDegisiklikIptal", QStringLiteral("Değişiklik İptal"));
    btnHareketleriIsle = button(Panel1, "btnHareketleriIsle", QStringLiteral("Hareketleri İşle"));
    btnVazgec = button(Panel1, "btnVazgec", QStringLiteral("Vazgeç"));
    btnYardim = button(Panel1, "btnYardim", QStringLiteral("?"));
    btnRaporSecenekleri = button(Panel1, "btnRaporSecenekleri", QStringLiteral("Rapor Seçenekleri"));
    for (QPushButton *b : {btnYeniHareket, btnReceteSec, btnHareketSil, btnDegisiklikIptal, btnHareketleriIsle,
                           btnVazgec, btnYardim, btnRaporSecenekleri})
        top->addWidget(b);
    top->addStretch();

    mnRapx = ui::make<QMenu>(this, "mnRapx");
    // Ctrl+P prints the receipt while the menu is closed, because the action is added to the
    // window too and works in the whole window.
    FisYazdir1 = mnRapx->addAction(QStringLiteral("Fiş Yazdır"));
    FisYazdir1->setObjectName(QStringLiteral("FisYazdir1"));
    FisYazdir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    FisYazdir1->setShortcutContext(Qt::WindowShortcut);
    addAction(FisYazdir1);
    FisRaporla1 = mnRapx->addAction(QStringLiteral("Fiş Raporla"));
    FisRaporla1->setObjectName(QStringLiteral("FisRaporla1"));
    mnRapx->addSeparator();
    RaporAyarlari1 = mnRapx->addAction(QStringLiteral("Rapor Ayarları"));
    RaporAyarlari1->setObjectName(QStringLiteral("RaporAyarlari1"));
    KaytSonrasOtomatikYazdr1 = mnRapx->addAction(QStringLiteral("Kayıt Sonrası Otomatik Yazdır"));
    KaytSonrasOtomatikYazdr1->setObjectName(QStringLiteral("KaytSonrasOtomatikYazdr1"));
    KaytSonrasOtomatikYazdr1->setCheckable(true);

    m_model = new BulkLinesModel(this);
    w_toplu_hareket = ui::make<QTableView>(this, "w_toplu_hareket");
    w_toplu_hareket->setModel(m_model);
    auto *delegate = new bulk::LineDelegate(w_toplu_hareket);
    delegate->onEnter = [this, delegate](QWidget *editor) {
        // The cell is remembered before the commit: a code committed here can run a lookup that
        // moves to the quantity column, and enterMoves then sees the current cell differ and
        // stays.
        m_enterFrom = w_toplu_hareket->currentIndex();
        emit delegate->commitData(editor);
        // A lookup that moved on has closed the editor already.
        if (editor->isVisible())
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        enterMoves();
    };
    // The picker fills name, code, price and rates from the chosen card, so the half-typed name is
    // dropped rather than committed.
    delegate->onPick = [this, delegate](QWidget *) {
        // The picker fills the line; what was typed into the name goes.
        delegate->discardEditor();
        SelectSatirStok();
    };
    delegate->onGridKey = [this](QWidget *editor, QKeyEvent *event) {
        // Down in a drop-down moves in its list.
        return gridKey(event, qobject_cast<QComboBox *>(editor) != nullptr);
    };
    m_delegate = delegate;
    w_toplu_hareket->setItemDelegate(delegate);
    // The window sees the grid's keys when no editor is open; Enter there moves on the same way as
    // from an editor.
    w_toplu_hareket->installEventFilter(this);
    // Any key or click on a cell opens its editor, so typing starts editing at once.
    w_toplu_hareket->setEditTriggers(QAbstractItemView::AllEditTriggers);
    w_toplu_hareket->setSelectionMode(QAbstractItemView::SingleSelection);
    w_toplu_hareket->verticalHeader()->setDefaultSectionSize(22);

    auto *strip = ui::make<QLabel>(this, "Panel3",
                                   QStringLiteral("F1:Stok Seç | F3:Reçete Seç | F5:Yeni Satır | F7:iskonto + kdv sil | "
                                                  "F8:kdv sil | F9:İskonto Sil | F10:Stok Detay Bilgi | "
                                                  "F11:Satıcı/Alıcı Listesi (genel) | Ctrl + F11:Satıcı/Alıcı Listesi "
                                                  "(satırsal) | Ctrl+1:Fiyat 1..."));
    strip->setWordWrap(true);

    // Header values below the grid.
    auto *header = new QGridLayout;
    harket_tarihi = ui::make<QDateEdit>(this, "harket_tarihi");
    harket_tarihi->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    harket_tarihi->setCalendarPopup(true);
    harket_tarihi->setToolTip(QStringLiteral("kayıtlar için genel kayıt tarihi"));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    Edit1->setMaxLength(40);
    Q4 = ui::make<QComboBox>(this, "Q4");
    Q4->setEditable(true);
    Q4->lineEdit()->setMaxLength(40);
    btnQ4 = button(this, "btnQ4", QStringLiteral("..."));
    btnQ4->setToolTip(QStringLiteral("Kayıtlı Ürün Satıcı/Ürün Alıcı Bilgisi [F11]"));
    Q6 = ui::make<QComboBox>(this, "Q6");
    Q6->setEditable(true);
    Q6->lineEdit()->setMaxLength(15);
    ozel_kod = ui::make<QComboBox>(this, "ozel_kod");
    ozel_kod->setEditable(true);
    ozel_kod->lineEdit()->setMaxLength(40);
    for (QWidget *w : std::initializer_list<QWidget *>{Edit1, Q4, Q6, ozel_kod})
        w->setToolTip(kHeaderHint);
    Label3 = ui::make<QLabel>(this, "Label3", QStringLiteral("Satıcı"));
    // A label's "&" marks its key (Alt+letter) into its box.
    const auto label = [this](const QString &text, QWidget *box) {
        auto *l = new QLabel(text, this);
        l->setBuddy(box);
        return l;
    };
    header->addWidget(label(QStringLiteral("İşlem T&arihi"), harket_tarihi), 0, 0);
    header->addWidget(harket_tarihi, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Açıklama"), this), 0, 2);
    header->addWidget(Edit1, 0, 3);
    header->addWidget(Label3, 1, 0);
    auto *q4row = new QHBoxLayout;
    q4row->addWidget(Q4, 1);
    q4row->addWidget(btnQ4);
    header->addLayout(q4row, 1, 1);
    header->addWidget(label(QStringLiteral("Evrak &No"), Q6), 1, 2);
    header->addWidget(Q6, 1, 3);
    header->addWidget(label(QStringLiteral("Özel &Kod :"), ozel_kod), 2, 0);
    header->addWidget(ozel_kod, 2, 1);

    // Footer: totals, the current card's place and the options.
    auto *footer = new QHBoxLayout;
    lblIskontoTutari = amountLabel(this, "lblIskontoTutari");
    lblKdvTutari = amountLabel(this, "lblKdvTutari");
    lblToplamTutar = amountLabel(this, "lblToplamTutar");
    lblRaf = ui::make<QLabel>(this, "lblRaf");
    lblGoz = ui::make<QLabel>(this, "lblGoz");
    footer->addWidget(new QLabel(QStringLiteral("Aktif Stok;  Raf No"), this));
    footer->addWidget(lblRaf);
    footer->addWidget(new QLabel(QStringLiteral("Göz No"), this));
    footer->addWidget(lblGoz);
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("İskonto Tutarı"), this));
    footer->addWidget(lblIskontoTutari);
    footer->addWidget(new QLabel(QStringLiteral("Kdv Tutarı "), this));
    footer->addWidget(lblKdvTutari);
    footer->addWidget(new QLabel(QStringLiteral("Toplam Tutar"), this));
    footer->addWidget(lblToplamTutar);

    auto *options = new QHBoxLayout;
    kritik_stok_seviye_kontrol =
        ui::make<QCheckBox>(this, "kritik_stok_seviye_kontrol", QStringLiteral("Kritik stok seviyesi kontrolü yap"));
    chkbarkodsonrasi = ui::make<QCheckBox>(this, "chkbarkodsonrasi", QStringLiteral("Vovada okutma sonrası yeni kayıt aç"));
    options->addWidget(kritik_stok_seviye_kontrol);
    options->addWidget(chkbarkodsonrasi);
    options->addStretch();

    Panel2 = ui::make<QWidget>(this, "Panel2");
    auto *bottom = new QVBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(strip);
    bottom->addLayout(header);
    bottom->addLayout(footer);
    bottom->addLayout(options);

    auto *main = new QVBoxLayout(this);
    main->addWidget(Panel1);
    main->addWidget(w_toplu_hareket, 1);
    main->addWidget(Panel2);
    // The two panels can be used to drag the window.
    EnableWindowDrag(this, {Panel1, Panel2});

    // F1 runs this too through click(): a new line, then the picker for it.
    connect(btnYeniHareket, &QPushButton::clicked, this, [this] {
        newLine();
        SelectSatirStok();
    });
    connect(btnReceteSec, &QPushButton::clicked, this, &Tyeni_hizli_hareket::chooseRecipe);
    connect(btnHareketSil, &QPushButton::clicked, this, &Tyeni_hizli_hareket::deleteLine);
    connect(btnDegisiklikIptal, &QPushButton::clicked, this, &Tyeni_hizli_hareket::cancelLineEdits);
    connect(btnHareketleriIsle, &QPushButton::clicked, this, &Tyeni_hizli_hareket::confirmLines);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnYardim, &QPushButton::clicked, this, &Tyeni_hizli_hareket::showLegend);
    connect(btnRaporSecenekleri, &QPushButton::clicked, this, [this] {
        w_toplu_hareket->setFocus();
        mnRapx->popup(btnRaporSecenekleri->mapToGlobal(QPoint(0, btnRaporSecenekleri->height())));
    });
    connect(btnQ4, &QPushButton::clicked, this, &Tyeni_hizli_hareket::pickHeaderCounterparty);
    connect(FisYazdir1, &QAction::triggered, this, [this] { printReceipt(false); });
    connect(FisRaporla1, &QAction::triggered, this, [this] { printReceipt(true); });
    connect(RaporAyarlari1, &QAction::triggered, this, &Tyeni_hizli_hareket::reportSettings);
    // The option is written as soon as it changes; prepareShow blocks this signal while it sets
    // the stored value.
    connect(KaytSonrasOtomatikYazdr1, &QAction::toggled, this, [](bool on) {
        Ayarlar().writeBool(kOptions, QStringLiteral("KaytSonrasOtomatikYazdr1"), on);
    });
    connect(chkbarkodsonrasi, &QCheckBox::clicked, this, [this] {
        w_toplu_hareket->setFocus();
        selectColumn(currentRow(), 0);
    });
    connect(m_model, &BulkLinesModel::totalsChanged, this, &Tyeni_hizli_hareket::updateTotals);
    // Row numbers shift after a reset or a removal, so the new line's mark no longer points at it
    // and is cleared.
    connect(m_model, &BulkLinesModel::modelReset, this, [this] { m_insertingRow = -1; });
    connect(m_model, &BulkLinesModel::rowsRemoved, this, [this] { m_insertingRow = -1; });
    connect(w_toplu_hareket->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Leaving a new line posts it.
                if (current.row() != m_insertingRow)
                    m_insertingRow = -1;
                // The snapshot is taken when a row becomes current, before any edit on it, so
                // cancelLineEdits can put the line back as it was.
                m_snapshotRow = current.row();
                if (current.isValid())
                    m_snapshot = m_model->line(current.row());
                ShowRafGoz();
            });
    m_model->onStockText = [this](int row, int mode, const QString &text) {
        // Mode 1 is a barcode, any other mode a typed code; with the scan option set a scan opens
        // the next new line at once.
        GetSatirStok(row, text, mode);
        if (mode == 1 && chkbarkodsonrasi->isChecked()) {
            newLine();
        }
    };
}

Tyeni_hizli_hareket::~Tyeni_hizli_hareket() = default;

int Tyeni_hizli_hareket::currentRow() const
{
    const QModelIndex i = w_toplu_hareket->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void Tyeni_hizli_hareket::selectColumn(int row, int column)
{
    // Only the row is checked; callers pass a column of the model.
    if (row >= 0 && row < m_model->rowCount())
        w_toplu_hareket->setCurrentIndex(m_model->index(row, column));
}

void Tyeni_hizli_hareket::enterMoves()
{
    // A scan opens its own new line; with that option Enter stays put.
    if (chkbarkodsonrasi->isChecked())
        return;
    const QModelIndex at = w_toplu_hareket->currentIndex();
    // An invalid cell has nowhere to move from.
    if (!at.isValid() || at != m_enterFrom)
        return; // a lookup chose the next cell (the quantity of a found card)
    const QModelIndex next = nextCell(w_toplu_hareket, at);
    if (next.isValid())
        w_toplu_hareket->setCurrentIndex(next);
}

bool Tyeni_hizli_hareket::gridKey(QKeyEvent *event, bool listOpen)
{
    // These keys act only with the scan option set; otherwise they keep their usual meaning.
    if (!chkbarkodsonrasi->isChecked())
        return false;
    // Only Shift, Ctrl and Alt count, so, for example, Insert on the keypad, which also carries
    // the keypad modifier, still counts as plain Insert.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int row = currentRow();
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Insert) {
        newLine();
        return true;
    }
    // Down from the last line opens a new one, unless that line is still empty.
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Down && !listOpen && row == m_model->rowCount() - 1) {
        // With no lines, row is -1 and rowCount()-1 is -1 too, so Down makes the first line; on an
        // empty last line the key is only consumed.
        if (row < 0 || !(m_model->line(row) == BulkLine{}))
            newLine();
        return true;
    }
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_Delete) {
        deleteLine();
        return true;
    }
    return false;
}

bool Tyeni_hizli_hareket::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w_toplu_hareket && event->type() == QEvent::KeyPress) {
        // The scan option's keys first; with one open editor, one argument means no list is open.
        if (gridKey(static_cast<QKeyEvent *>(event)))
            return true;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_enterFrom = w_toplu_hareket->currentIndex();
            enterMoves();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tyeni_hizli_hareket::applyRates(BulkLine &line, Fixed vat, Fixed discount) const
{
    // The movement card's rule; a direction other than entry or exit takes
    // a card's VAT only where both directions do.
    const movement::Direction tag = hareket_tipi == 0   ? movement::Entry
                                    : hareket_tipi == 1 ? movement::Exit
                                                        : movement::Both;
    line.KDV = movement::defaultVat(tag, kdvdrm, vat);
    line.ISKONTO = movement::defaultDiscount(tag, iskdrm, discount);
}

void Tyeni_hizli_hareket::GetSatirStok(int row, const QString &text, int mode)
{
    // The model can call this for any row, so the row is checked first.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A barcode is turned into a stock code first; a typed text goes through TypedStockCode.
    const QString code = mode == 1 ? GetBar2StokNo(text) : bulk::TypedStockCode(text);
    // The count of matching cards picks the path: one fills the line, more than one warns, none
    // offers to create a card.
    const int n = SQLFILTER(code, QStringLiteral("STOK_KODU"), QStringLiteral("AnaStokgirisi"), 0);
    if (n < 0)
        return; // reported by the routine
    BulkLine line = m_model->line(row);
    // Quantity, counterparty and document on the line are kept; the card's fields replace code,
    // name, price and unit.
    if (n == 1) {
        TStokValue card;
        try {
            GetStokValue(QStringLiteral("STOK_KODU"), code, card, whichOfPrc);
        } catch (const DbError &e) {
            msg::box(QStringLiteral("Hata"), QStringLiteral("\r\nStok kartı okunamadı.\r\n\r\n") + e.message(),
                     msg::Icon::Error, msg::Ok, msg::Ok, this);
            return;
        }
        line.STOK_KODU = card.STOK_KODU;
        line.CINSI = card.CINSI;
        line.FIYAT = card.FIYAT1;
        line.BIRIMI = card.BIRIMI;
        applyRates(line, card.KDV, card.ISKONTO);
        // DRM is cleared on a line filled from a found card.
        line.DRM = false;
        bulk::CalcSatirTutar(line);
        m_model->setLine(row, line);
        // The cursor moves to the quantity column, which is why enterMoves stays put after a found
        // code.
        selectColumn(row, BulkLinesModel::MIKTAR);
        ShowRafGoz();
        return;
    }
    if (n > 1) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBirden fazla stok bulundu."), msg::Ok, msg::Ok, this);
        return;
    }
    if (msg::dialog(msg::Kind::Confirmation,
                    QStringLiteral("\r\nGİRMİŞ OLDUĞUNUZ STOK NUMARASI BULUNAMADI.\r\n\r\nTANIMLAMAK İSTERMİSİNİZ."),
                    msg::Yes | msg::No, msg::Yes, this) != msg::Yes)
        return;
    // With an empty code the new card is offered under the line's own code.
    QString newCode = code.isEmpty() ? line.STOK_KODU : code;
    if (!CreateCardOnTheSpot(newCode))
        return;
    TStokValueAllOf card;
    if (!GetStokFieldsAllOf(QStringLiteral("STOK_KODU"), newCode, 0, card))
        return;
    // A card made on the spot always gives price 1 and its own rates.
    line.STOK_KODU = card.STOK_KODU;
    line.CINSI = card.CINSI;
    line.KDV = card.KDV;
    line.ISKONTO = card.ISKONTO;
    line.FIYAT = card.FIYAT1;
    line.BIRIMI = card.BIRIMI;
    line.DRM = false;
    bulk::CalcSatirTutar(line);
    m_model->setLine(row, line);
    ShowRafGoz();
}

void Tyeni_hizli_hareket::SetSatirFiyat(int level)
{
    const int row = currentRow();
    // level is 1 to 4, from Ctrl+1 to Ctrl+4.
    if (row < 0 || level < 1 || level > 4)
        return;
    BulkLine line = m_model->line(row);
    if (line.STOK_KODU.isEmpty())
        return;
    const int n = SQLFILTER(line.STOK_KODU, QStringLiteral("STOK_KODU"), QStringLiteral("anastokgirisi"), 0);
    if (n == 0)
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok bulunamadı."), msg::Ok, msg::Ok, this);
    else if (n > 1)
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBirden fazla stok bulundu."), msg::Ok, msg::Ok, this);
    else if (n == 1) {
        bool read = false;
        // Reads FIYAT1 to FIYAT4 by level; for example Ctrl+3 gives level 3 and reads FIYAT3.
        const Fixed price = GetFieldValueR(QStringLiteral("anastokgirisi"), QStringLiteral("STOK_KODU"), line.STOK_KODU,
                                           0, QStringLiteral("FIYAT%1").arg(level), &read);
        if (read)
            line.FIYAT = price;
    }
    // A failed count or read keeps the price: a failure never reads as price 0.
    bulk::CalcSatirTutar(line);
    m_model->setLine(row, line);
}

void Tyeni_hizli_hareket::SelectSatirStok()
{
    const int row = currentRow();
    if (row < 0)
        return;
    Tstok_sorgulama_listesi *picker = StockPicker();
    // The picker's price choice is preset from FIY5 for entries and FIY6 for other directions.
    if (genel_ayarlar)
        picker->cb1->setCurrentIndex(settingIndex(hareket_tipi == 0 ? genel_ayarlar->FIY5 : genel_ayarlar->FIY6));
    modal::exec(picker);
    // StokSecimOK tells whether a stock was chosen; closing the picker leaves the line as it was.
    if (!StokSecimOK)
        return;
    const TStokValue &v = picker->stokvalues;
    BulkLine line = m_model->line(row);
    line.CINSI = v.CINSI;
    line.STOK_KODU = v.STOK_KODU;
    line.FIYAT = v.FIYAT1;
    // Unlike a code lookup, the picker's quantity is taken too.
    line.MIKTAR = v.MIKTAR;
    line.BIRIMI = v.BIRIMI; // the receipt prints it and the save stores it
    applyRates(line, v.KDV, v.ISKONTO);
    bulk::CalcSatirTutar(line);
    m_model->setLine(row, line);
    w_toplu_hareket->setFocus();
    selectColumn(row, BulkLinesModel::MIKTAR);
    ShowRafGoz();
}

void Tyeni_hizli_hareket::ShowRafGoz()
{
    // Cleared first, so a line with no code, or a card that cannot be read, shows nothing.
    lblRaf->clear();
    lblGoz->clear();
    const int row = currentRow();
    if (row < 0 || m_model->line(row).STOK_KODU.isEmpty())
        return;
    TStokValueAllOf card;
    if (GetStokFieldsAllOf(QStringLiteral("STOK_KODU"), m_model->line(row).STOK_KODU, 0, card)) {
        lblRaf->setText(card.RAFNO);
        lblGoz->setText(card.GOZNO);
    }
}

void Tyeni_hizli_hareket::newLine()
{
    // Focus goes to the grid first so the new cell becomes current in the view the user works in.
    w_toplu_hareket->setFocus();
    const int row = m_model->appendLine();
    // Marked before selectColumn: the row change handler compares the new row with m_insertingRow,
    // and a mark set later would be cleared at once.
    m_insertingRow = row;
    selectColumn(row, 0);
}

bool Tyeni_hizli_hareket::gridHasFocus() const
{
    const QWidget *focus = focusWidget();
    // An open editor is a descendant of the view, so typing in a cell counts as the grid.
    return focus && (focus == w_toplu_hareket || w_toplu_hareket->isAncestorOf(focus));
}

void Tyeni_hizli_hareket::cancelNewLine()
{
    const int row = m_insertingRow;
    // The editor is closed without a commit so nothing is written into the row about to go; the
    // mark is cleared before the removal.
    m_delegate->discardEditor();
    m_insertingRow = -1;
    m_model->removeLine(row);
}

void Tyeni_hizli_hareket::chooseRecipe()
{
    TreceteTanimlari *window = RecipeWindow();
    // An open copy, for example from the menu, is closed so it can be run modally in select mode.
    if (window->isVisible())
        window->close();
    window->rsec = true;
    modal::exec(window);
    w_toplu_hareket->setFocus();
    // drm is set only when a recipe was chosen; the count and the components are read only then.
    if (!window->drm)
        return;
    // Each expanded component becomes a new line with its code and the quantity scaled by the
    // count.
    for (const recipes::ExpandedLine &e : recipes::expand(window->chosenComponents(), window->recipeCount())) {
        const int row = m_model->appendLine();
        BulkLine line;
        line.STOK_KODU = e.code;
        line.MIKTAR = e.quantity;
        m_model->setLine(row, line);
        selectColumn(row, 0);
        // Mode 2 takes the code as typed; the lookup fills the card's fields and keeps the
        // quantity already on the line.
        GetSatirStok(row, e.code, 2);
        // The line is read back and totalled again, so a code no card matches still has its
        // quantity priced.
        BulkLine filled = m_model->line(row);
        bulk::CalcSatirTutar(filled);
        m_model->setLine(row, filled);
    }
}

void Tyeni_hizli_hareket::deleteLine()
{
    // A line still being entered is dropped without asking.
    if (m_insertingRow >= 0 && m_insertingRow == currentRow()) {
        cancelNewLine();
        w_toplu_hareket->setFocus();
        return;
    }
    w_toplu_hareket->setFocus();
    const int row = currentRow();
    if (row < 0)
        return;
    // The default answer is No, so Enter on the question keeps the line.
    if (msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nAktif satır silinecek.\r\n\r\nişeme devam edilsin mi?"),
                    msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    m_model->removeLine(row);
}

void Tyeni_hizli_hareket::cancelLineEdits()
{
    // What is being typed goes too; a line still being entered goes whole.
    if (m_insertingRow >= 0 && m_insertingRow == currentRow())
        cancelNewLine();
    else
        m_delegate->discardEditor();
    w_toplu_hareket->setFocus();
    const int row = currentRow();
    // The snapshot belongs to the row it was taken on; on any other row it is not used.
    if (row >= 0 && row == m_snapshotRow)
        m_model->setLine(row, m_snapshot);
}

void Tyeni_hizli_hareket::showLegend()
{
    w_toplu_hareket->setFocus();
    msg::dialog(msg::Kind::Information,
                QStringLiteral("\r\nKayıtlar için uyarı renkleri;\r\n Sarı - Mavi  : Kritik stok seviyesinde\r\n "
                               "Kırmızı - Beyaz : Stok Bulunmadı"),
                msg::Ok, msg::Ok, this);
}

void Tyeni_hizli_hareket::showCardDetails()
{
    const int row = currentRow();
    const QString code = row >= 0 ? m_model->line(row).STOK_KODU : QString();
    // The details open only when exactly one card has the line's code.
    if (code.isEmpty() || SQLFILTER(code, QStringLiteral("STOK_KODU"), QStringLiteral("anastokgirisi"), 0) != 1) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nStok Kartına erişilemiyor."), msg::Ok, msg::Ok, this);
        return;
    }
    ShowCardDetails(code);
}

void Tyeni_hizli_hareket::pickHeaderCounterparty()
{
    TSAMU_LIS picker(this);
    modal::exec(&picker);
    if (!picker.drm)
        return;
    // The picked value goes to the top of the list and is selected, even when the list is locked.
    Q4->insertItem(0, picker.svalue);
    Q4->setCurrentIndex(0);
}

void Tyeni_hizli_hareket::pickLineCounterparty()
{
    const int row = currentRow();
    if (row < 0)
        return;
    TSAMU_LIS picker(this);
    // tb1 is set when the header counterparty list is locked.
    picker.tb1 = !Q4->isEditable();
    modal::exec(&picker);
    if (!picker.drm)
        return;
    // Written through setData into the line's counterparty column only; the header box is left as
    // it is.
    m_model->setData(m_model->index(row, BulkLinesModel::ISLEMYAPILAN), picker.svalue);
}

void Tyeni_hizli_hareket::updateTotals()
{
    // The model calls this on totalsChanged, so the three labels follow every change.
    const bulk::LineSums s = bulk::sumLines(m_model->lines());
    lblIskontoTutari->setText(formatMask(ProgramGlobals::GDisplayFormat, s.discount));
    lblKdvTutari->setText(formatMask(ProgramGlobals::GDisplayFormat, s.vat));
    lblToplamTutar->setText(formatMask(ProgramGlobals::GDisplayFormat, s.total));
}

void Tyeni_hizli_hareket::setBusy(bool busy)
{
    Panel1->setEnabled(!busy);
    // The grid is hidden while lines are checked and written, so processEvents can repaint without
    // letting anyone edit.
    w_toplu_hareket->setVisible(!busy);
}

void Tyeni_hizli_hareket::confirmLines()
{
    // Commit an open editor, then drop lines nobody typed into.
    const int row = currentRow();
    const int column = w_toplu_hareket->currentIndex().column();
    // Moving the current cell commits an open editor; for example, with the cursor in column 1,
    // going to 0 and then 1 closes it and comes back. With no current row these do nothing.
    selectColumn(row, 0);
    selectColumn(row, 1);
    selectColumn(row, column < 0 ? 0 : column);
    // Lines nobody typed into are dropped before the check, so they neither fail it nor get
    // stored.
    m_model->dropEmptyLines();
    bulk::BulkLines lines = m_model->lines();
    bulk::Header header{Edit1->text(), Q4->currentText(), Q6->currentText(), ozel_kod->currentText()};
    bulk::ConfirmOptions options;
    if (genel_ayarlar) {
        // Four mandatory field switches from the general settings; without them every flag keeps
        // its default.
        options.mandatory = {genel_ayarlar->ZA1->isChecked(), genel_ayarlar->ZA2->isChecked(),
                             genel_ayarlar->ZA3->isChecked(), genel_ayarlar->ZA4->isChecked()};
    }
    // The box is enabled only for exits (set in prepareShow), so a stored tick has no effect on
    // entries.
    options.criticalCheck = kritik_stok_seviye_kontrol->isChecked() && kritik_stok_seviye_kontrol->isEnabled();
    bulk::ConfirmResult result;
    setBusy(true);
    try {
        movement::MovementWriter writer = movement::MovementWriter::forProgram();
        result = bulk::confirmLines(lines, header, options, writer,
                                    [](int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    } catch (const DbError &e) {
        setBusy(false);
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\n") + e.message(), msg::Icon::Error, msg::Ok, msg::Ok, this);
        return;
    }
    setBusy(false);
    // The lines go back into the model as they came out of the check, so the user sees the lines
    // it refers to.
    m_model->setLines(lines);
    w_toplu_hareket->setFocus();
    switch (result.outcome) {
    case bulk::ConfirmOutcome::NoLines:
    case bulk::ConfirmOutcome::MissingFields:
    case bulk::ConfirmOutcome::Refused:
    case bulk::ConfirmOutcome::CheckFailed:
        // CheckFailed, NoLines and notices that ask for a dialog show through the notice itself;
        // the rest in a warning box.
        if (result.outcome == bulk::ConfirmOutcome::CheckFailed || result.outcome == bulk::ConfirmOutcome::NoLines ||
            result.notice.dialog)
            result.notice.show(this);
        else
            msg::box(result.notice.title, result.notice.text, msg::Icon::Warning, msg::Ok, msg::Ok, this);
        // The cursor goes to the line the check names.
        selectColumn(result.line, 0);
        return;
    case bulk::ConfirmOutcome::Critical:
        selectColumn(0, 0);
        // Answering Yes, the default, stops here without storing; only No goes on.
        if (msg::box(result.notice.title, result.notice.text, msg::Icon::Warning, msg::Yes | msg::No, msg::Yes, this) ==
            msg::Yes)
            return;
        break;
    case bulk::ConfirmOutcome::Accepted:
        selectColumn(0, 0);
        break;
    }
    // The confirmed lines wait in the table, with their direction, until
    // they are stored; the other direction's kept lines stay beside them.
    for (BulkLine &l : lines)
        l.HAREKET_TIPI = hareket_tipi;
    QString error;
    // The other direction's kept lines are written back with the confirmed ones, so storing these
    // never drops them.
    if (!bulk::writeScratchLines(m_place, m_othersKept + lines, &error)) {
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\nSatırlar geçici tabloya yazılamadı.\r\n\r\n") + error,
                 msg::Icon::Error, msg::Ok, msg::Ok, this);
        return;
    }
    // Set before accept, so done does not ask about unstored lines.
    hrkf_drm = true;
    if (KaytSonrasOtomatikYazdr1->isChecked())
        printReceipt(false);
    accept();
}

void Tyeni_hizli_hareket::printReceipt(bool preview)
{
    bulk::Receipt receipt;
    receipt.header = bulk::companyHeader();
    receipt.lines = m_model->lines();
    printing::Request request;
    request.title = QStringLiteral("Fiş");
    request.layout = m_page.layout();
    // m_page.bin indexes the bin list; an index outside it gives an empty name.
    request.outputBin = OutputBinNames().value(m_page.bin);
    request.previewFitsWidth = true;
    request.output = preview ? printing::Output::Preview : printing::Output::DefaultPrinter;
    if (!preview && !printing::hasDefaultPrinter()) {
        if (msg::box(QStringLiteral("Dikkat"),
                     QStringLiteral("\r\nVarsayılan yazıcı tanımlı değil.\r\n\r\nYazıcı seçmek ister misiniz?"),
                     msg::Icon::Question, msg::Yes | msg::No, msg::Yes, this) != msg::Yes)
            return;
        // With no default printer, Yes means a printer is chosen for this print; No prints
        // nothing.
        request.output = printing::Output::Printer;
    }
    // A receipt that does not reach the printer is told to the user by the
    // printing itself, with the print system's reason.
    printing::run(request, [&receipt](QPrinter &printer) { return bulk::paintReceipt(printer, receipt); }, this);
}

void Tyeni_hizli_hareket::reportSettings()
{
    Tpage_tp dialog(this);
    dialog.getObjInf(m_page);
    if (modal::exec(&dialog) != QDialog::Accepted)
        return;
    // A copy is edited, so texts that fail to parse leave the current settings as they were.
    ReportPage page = m_page;
    QString error;
    if (!dialog.SetValues(page, &error)) {
        msg::box(QStringLiteral("Dikkat"), error, msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    // The new setting is kept for this session even when writing the file fails.
    m_page = page;
    if (!WriteReportPage(ProgramGlobals::AppDir + QLatin1String(kRepSettingsFile), QLatin1String(kReceiptSection),
                         m_page))
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nRapor ayarları kaydedilemedi."), msg::Icon::Warning,
                 msg::Ok, msg::Ok, this);
}

void Tyeni_hizli_hareket::prepareShow()
{
    // The file is looked up in the program folder without regard to letter case.
    const QString special = findFileNoCase(ProgramGlobals::AppDir, QStringLiteral("ozel_kod.txt"));
    if (!special.isEmpty() && QFile::exists(special)) {
        QFile f(special);
        if (f.open(QIODevice::ReadOnly)) {
            // The code chosen last time stays.
            const QString kept = ozel_kod->currentText();
            ozel_kod->clear();
            // One code per line, CRLF or LF, with empty lines skipped.
            ozel_kod->addItems(QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")),
                                                                    Qt::SkipEmptyParts));
            ozel_kod->setEditText(kept);
        }
    }
    Edit1->clear();
    Q4->setEditText(QString());
    lblRaf->clear();
    lblGoz->clear();
    // Discount and VAT options from the general settings, used by applyRates; without settings
    // both are 0.
    iskdrm = genel_ayarlar ? settingIndex(genel_ayarlar->ISAY) : 0;
    kdvdrm = genel_ayarlar ? settingIndex(genel_ayarlar->KDAY) : 0;
    const bool entry = hareket_tipi == 0;
    // The document number shown last is kept across the list reload; the counterparty is not.
    const QString q6 = Q6->currentText();
    Q4->clear();
    Q6->clear();
    try {
        Q4->addItems(GCListItems(entry, 2));
        Q6->addItems(GCListItems(entry, 1));
    } catch (const DbError &) {
        // Without the fixed lists any text is taken.
    }
    Q4->setCurrentIndex(-1);
    Q4->setEditText(QString());
    // Directions other than entry and exit always use price choice 0.
    whichOfPrc = hareket_tipi > 1 ? 0
                                  : (genel_ayarlar ? settingIndex(entry ? genel_ayarlar->FIY5 : genel_ayarlar->FIY6) : 0);
    // Locked to their lists unless the setting says otherwise.
    const bool free = !genel_ayarlar || genel_ayarlar->AY0->isChecked();
    // Editable when the setting allows free text, with no settings at all, or when the list is
    // empty.
    Q4->setEditable(free || Q4->count() == 0);
    Q6->setEditable(free || Q6->count() == 0);
    if (Q4->isEditable())
        Q4->lineEdit()->setMaxLength(40);
    if (Q6->isEditable()) {
        Q6->lineEdit()->setMaxLength(15);
        Q6->setEditText(q6);
    } else {
        // In a locked list the kept number is selected only when the list holds it; otherwise
        // nothing is selected.
        Q6->setCurrentIndex(q6.isEmpty() ? -1 : Q6->findText(q6));
    }
    // The grid's drop-downs take the same lists and the same lock.
    m_delegate->counterparties = {itemsOf(Q4), !Q4->isEditable(), 40};
    m_delegate->documents = {itemsOf(Q6), !Q6->isEditable(), 15};

    ui::loadGridLayout(w_toplu_hareket, kGridSection);
    const IniFile settings = Ayarlar();
    kritik_stok_seviye_kontrol->setChecked(settings.readBool(kOptions, QStringLiteral("kritik_stok_seviye_kontrol"), false));
    chkbarkodsonrasi->setChecked(settings.readBool(kOptions, QStringLiteral("chkbarkodsonrasi"), false));
    {
        // Blocked so setting the stored value does not write it back through the toggled handler.
        const QSignalBlocker block(KaytSonrasOtomatikYazdr1);
        KaytSonrasOtomatikYazdr1->setChecked(settings.readBool(kOptions, QStringLiteral("KaytSonrasOtomatikYazdr1"), false));
    }
    // Reset first, so a missing or partial file leaves defaults.
    m_page = ReportPage{};
    ReadReportPage(ProgramGlobals::AppDir + QLatin1String(kRepSettingsFile), QLatin1String(kReceiptSection), m_page);

    hrkf_drm = false;
    // Lines confirmed and not stored (a failed save left them) come back,
    // marked, in the window of their own place and direction and stay in
    // the table until saved or deleted; anything else of this place goes.
    m_place = bulk::currentPlace();
    bulk::BulkLines table;
    bulk::KeptLines kept;
    QString error;
    // Each step needs the previous one: the table must exist before older lines are placed and
    // this place's lines are read.
    m_leftOversRead = bulk::ensureScratchTable(&error);
    if (m_leftOversRead) {
        placeOlderLines();
        m_leftOversRead = bulk::readScratchLines(m_place, table, &error);
    }
    if (m_leftOversRead) {
        kept = bulk::keptLinesFor(table, hareket_tipi);
        // When some of the table's lines are neither this window's nor the other direction's, the
        // table is rewritten with the kept ones only.
        if (kept.mine.size() + kept.others.size() != table.size() &&
            !bulk::writeScratchLines(m_place, kept.others + kept.mine, &error))
            LogDataEvent(QStringLiteral("HizliHarket>") + error);
    } else {
        // A failed read leaves m_leftOversRead false, so keepLeftOvers will not overwrite a table
        // whose lines were never read.
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\nSatırlar okunamadı.\r\n\r\n") + error, msg::Icon::Error,
                 msg::Ok, msg::Ok, this);
    }
    m_othersKept = kept.others;
    bool undirected = false;
    for (BulkLine &l : kept.mine) {
        l.leftOver = true;
        // A negative direction means the line does not say whether it was an entry or an exit.
        undirected = undirected || l.HAREKET_TIPI < 0;
    }
    m_model->setLines(kept.mine);
    if (undirected)
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nÖnceki bir kayıttan kalan kırmızı satırların giriş mi çıkış mı olduğu "
                                "bilinmiyor.\r\n\r\nBurada işlenirlerse ") +
                     (hareket_tipi == 0 ? QStringLiteral("giriş") : QStringLiteral("çıkış")) +
                     QStringLiteral(" olarak kaydedilecekler."),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
    harket_tarihi->setDate(QDate::currentDate());
    // The critical stock check applies to exits only.
    kritik_stok_seviye_kontrol->setEnabled(hareket_tipi == 1);
    w_toplu_hareket->setFocus();
    selectColumn(0, 0);
}

void Tyeni_hizli_hareket::placeOlderLines()
{
    // An older version kept lines without saying whose they are: they are
    // stored nowhere unless the user takes them for this company, and wait
    // untouched otherwise.
    QString error;
    const int placeless = bulk::placelessKeptLines(&error);
    // A negative count is a read error; it is logged and the lines are not touched.
    if (placeless < 0) {
        LogDataEvent(QStringLiteral("HizliHarket>") + error);
        return;
    }
    // No question without such lines; the default answer is No, which leaves them as they are.
    if (placeless == 0 ||
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nProgramın önceki bir sürümünden kalan %1 kırmızı satırın hangi veritabanına ve "
                                "şirkete ait olduğu bilinmiyor.\r\n\r\nBu satırlar bu veritabanının %2 numaralı şirketine mi ait?\r\n\r\n"
                                "Hayır derseniz satırlar dokunulmadan bekler.")
                     .arg(placeless)
                     .arg(m_place.company),
                 msg::Icon::Question, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    if (!bulk::adoptPlacelessLines(m_place, &error))
        LogDataEvent(QStringLiteral("HizliHarket>") + error);
}

void Tyeni_hizli_hareket::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only an opening prepares the window; other show events leave lines and boxes alone.
    if (!showing::isOpening(this, event))
        return;
    prepareShow();
}

void Tyeni_hizli_hareket::saveOptions()
{
    IniFile settings = Ayarlar();
    settings.writeBool(kOptions, QStringLiteral("kritik_stok_seviye_kontrol"), kritik_stok_seviye_kontrol->isChecked());
    settings.writeBool(kOptions, QStringLiteral("chkbarkodsonrasi"), chkbarkodsonrasi->isChecked());
    settings.writeBool(kOptions, QStringLiteral("KaytSonrasOtomatikYazdr1"), KaytSonrasOtomatikYazdr1->isChecked());
}

void Tyeni_hizli_hareket::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Ctrl+digit, the function keys and F11 reach here only when the focused widget did not use
    // them.
    const int row = currentRow();
    const auto zeroRates = [&](bool vat, bool discount) {
        if (row < 0)
            return;
        BulkLine l = m_model->line(row);
        if (vat)
            l.KDV = 0;
        if (discount)
            l.ISKONTO = 0;
        bulk::CalcSatirTutar(l);
        m_model->setLine(row, l);
    };
    const bool inGrid = gridHasFocus();
    // Ctrl+1 to Ctrl+4 give levels 1 to 4 (the key minus Key_0); outside the grid the keys are
    // swallowed.
    if (mods == Qt::ControlModifier && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_4) {
        if (inGrid)
            SetSatirFiyat(event->key() - Qt::Key_0);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F1:
        btnYeniHareket->click();
        return;
    case Qt::Key_F3:
        chooseRecipe();
        return;
    case Qt::Key_F5:
        // Panel1 is disabled while lines are being confirmed, so F5 and F6 cannot start another
        // action then.
        if (Panel1->isEnabled())
            newLine();
        return;
    case Qt::Key_F6:
        if (Panel1->isEnabled())
            confirmLines();
        return;
    case Qt::Key_F7:
        if (inGrid)
            zeroRates(true, true);
        return;
    case Qt::Key_F8:
        if (inGrid)
            zeroRates(true, false);
        return;
    case Qt::Key_F9:
        if (inGrid)
            zeroRates(false, true);
        return;
    case Qt::Key_F10:
        showCardDetails();
        return;
    case Qt::Key_F11:
        if (mods == Qt::ControlModifier)
            pickLineCounterparty();
        else
            pickHeaderCounterparty();
        return;
    case Qt::Key_F12:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void Tyeni_hizli_hareket::keepLeftOvers()
{
    // Unread lines are still in the table as they were.
    if (!m_leftOversRead)
        return;
    // The other direction's kept lines go back with this window's leftovers; lines typed in this
    // session are not kept.
    bulk::BulkLines kept = m_othersKept;
    for (BulkLine l : m_model->lines())
        if (l.leftOver) {
            // Leftovers are written marked with DRM set.
            l.DRM = true;
            kept << l;
        }
    QString error;
    if (!bulk::writeScratchLines(m_place, kept, &error))
        LogDataEvent(QStringLiteral("HizliHarket>") + error);
}

void Tyeni_hizli_hareket::done(int result)
{
    // After a confirmed save the lines are already in the table, so neither the question nor
    // keepLeftOvers is needed.
    if (!hrkf_drm) {
        m_model->dropEmptyLines();
        // Answering No, the default, returns before QDialog::done, so the window stays open with
        // its lines.
        if (m_model->rowCount() > 0 &&
            msg::box(QStringLiteral("Dikkat"),
                     QStringLiteral("\r\nGirdiğiniz hareketler Stok Hareket Modülüne hareket olarak işlenmedi.\r\n\r\n"
                                    "işlemi iptal etmek istediğinize emin misiniz?"),
                     msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
            return;
        // The typed lines go; those a failed save left stay for the next time.
        keepLeftOvers();
    }
    // The column layout and the options are saved on every close, whatever the result.
    ui::saveGridLayout(w_toplu_hareket, kGridSection);
    saveOptions();
    QDialog::done(result);
}
