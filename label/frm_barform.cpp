/*
 * Builds the main window of a label program: a fixed-size window with a records tab, where a grid
 * over a LabelTable model sits beside record, group and import buttons, and a settings tab with
 * report type, layout panel and settings buttons. No file is read while widgets are built; the
 * first show runs FormShow, which reads the settings file, checks the layout name, makes the data
 * folder and groups, opens the starting group and may queue the hand-over import. Record commands
 * first commit or drop an open cell editor, then call the table and show its lastError when a call
 * fails. Large appends and imports go through runLong, which locks the window, drives the progress
 * bar and a stop window, and holds back a close request until the job has ended.
 */
#include "label/frm_barform.h"

#include "label/frm_find_rec.h"
#include "label/frm_grup_islemleri.h"
#include "label/frm_kayitkopyala.h"
#include "label/frm_numfrom.h"
#include "label/frm_ucretsiz_bilgi.h"
#include "label/group_names.h"
#include "common/handover_record.h"
#include "label/label_table.h"
#include "label/layout_file.h"
#include "label/layout_panel.h"
#include "common/maker_links.h"
#include "label/print_choices.h"
#include "label/serial_numbers.h"
#include "label/sheet_labels.h"
#include "label/stop_window.h"
#include "label/whole_number_edit.h"
#include "platform/appdirs.h"
#include "platform/desktop.h"
#include "platform/filedialogs.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/protected_files.h"
#include "platform/spreadsheet.h"
#include "platform/window_opening.h"
#include "common/frm_input_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Source of today's date shared by setClock and today. The function-local static exists before its
// first use, and it stays empty until setClock fills it, in which case today() falls back to the
// system date.
std::function<QDate()> &dayClock()
{
    static std::function<QDate()> c;
    return c;
}

// The settings file lives in the program folder and all its keys are in the kGeneral section;
// kDefaultLayout is the layout name used whenever the stored one fails the checks in FormShow.
const QString kSettingsFile = QStringLiteral("ayarlar.ini");
const QString kGeneral = QStringLiteral("genel");
const QString kDefaultLayout = QStringLiteral("dudode_ayarlar.ini");

// Shown by refusePendingChange when the current record has unsaved changes: the user must cancel
// or save it, and the command is not carried out.
const QString kPendingChange = QStringLiteral(
    "\r\nAktif kayıtta değişiklik yapılmış.\r\n\r\nDeğişikliği iptal edin veya kaydedin.\r\n\r\n*** İşlem "
    "gerçekleştirilmedi.");

// In-place editing of the grid: texts stop at the column's length, and Enter
// moves on to the next column as in the rest of the program.
class LabelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base builds the usual editor for the value; only a QLineEdit gets the length cap, and
    // any other editor the base picks is returned unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setMaxLength(kLabelFieldLength);
        return w;
    }

protected:
    // The base delegate installs this filter on each editor it opens. Enter and Return commit the
    // text and close the editor, and returning true swallows the key so the base's own Enter
    // handling never runs as well.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                emit const_cast<LabelDelegate *>(this)->commitData(editor);
                // The EditNextItem hint makes the view ask moveCursor(MoveNext), so the
                // end-of-grid handling of LabelGridView applies to Enter inside an editor too.
                emit const_cast<LabelDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

// The records grid. Enter moves on as Tab does, and neither wraps around at
// the grid's ends: past the last cell (also from the cell editor) the row
// is stored where it stands, as a move to another row would store it, and
// the user keeps the place in a large group.
class LabelGridView : public QTableView
{
public:
    using QTableView::QTableView;
    // Called when MoveNext is asked at the last cell of the last row; buildRecordsPage sets it to
    // store the row. An empty function is skipped.
    std::function<void()> storeAtTheEnd;

protected:
    // Only MoveNext and MovePrevious at the two ends of the grid are changed; an invalid index
    // keeps the current cell. With 5 rows and 2 columns, MoveNext at (4,1) calls storeAtTheEnd and
    // stays, MovePrevious at (0,0) stays, and every other move goes to the base.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex at = currentIndex();
        if (at.isValid() && (action == MoveNext || action == MovePrevious)) {
            const int lastRow = model()->rowCount() - 1;
            const int lastColumn = model()->columnCount() - 1;
            if (action == MoveNext && at.row() == lastRow && at.column() == lastColumn) {
                if (storeAtTheEnd)
                    storeAtTheEnd();
                return {};
            }
            if (action == MovePrevious && at.row() == 0 && at.column() == 0)
                return {};
        }
        return QTableView::moveCursor(action, modifiers);
    }

    // Enter goes through the same moveCursor as Tab, so it also stores the row at the last cell;
    // the key is accepted even when there is no next cell, so it never reaches the window.
    void keyPressEvent(QKeyEvent *event) override
    {
        // Keys reach the grid itself only while no cell is being edited.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const QModelIndex next = moveCursor(MoveNext, event->modifiers());
            if (next.isValid())
                setCurrentIndex(next);
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

// A bold, underlined, green label with a hand cursor. Clicks on it reach Tbarform::eventFilter,
// which opens the label's text as an address, so the text applyMode sets is also the link target.
QLabel *makeLink(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setBold(true);
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: green;"));
    return l;
}

} // namespace

// Replaces the date source for every Tbarform at once; passing an empty function brings back the
// system date.
void Tbarform::setClock(std::function<QDate()> c)
{
    dayClock() = std::move(c);
}

// FormShow uses this date to name the daily group when c_auto_file is checked.
QDate Tbarform::today()
{
    return dayClock() ? dayClock()() : QDate::currentDate();
}

// The build order matters: buildMenus comes first because buildRecordsPage hangs ppweb and pprapx
// on its buttons, connectGrid needs the grid's selection model, and applyMode needs the widgets
// from buildRecordsPage and buildBottom. Files are not read here but on the first show.
Tbarform::Tbarform(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_table(new LabelTable(this)), m_arguments(arguments)
{
    setObjectName(QStringLiteral("barform"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);
    // Left presses on the client area, the tab pages, the group boxes and labels given this filter
    // drag the window in eventFilter.
    central->installEventFilter(this);

    RzPageControl1 = new QTabWidget(central);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1->setGeometry(0, 2, 643, 426);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    RzPageControl1->addTab(TabSheet1, QStringLiteral("Kayıt İşlemleri"));
    RzPageControl1->addTab(TabSheet2, QStringLiteral("Yazıcı && Rapor Ayarları"));
    for (QWidget *w : {TabSheet1, TabSheet2})
        w->installEventFilter(this);

    pb1 = new QProgressBar(central);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setGeometry(440, 4, 198, 16);
    pb1->setTextVisible(false);
    // Hidden until runLong shows it for the length of a job.
    pb1->hide();

    Memo1 = new QPlainTextEdit(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    buildMenus();
    buildRecordsPage();
    buildSettingsPage();
    buildBottom();
    buildPrinting();
    connectGrid();

    statusPanel0 = new QLabel(this);
    statusPanel0->setObjectName(QStringLiteral("statusPanel0"));
    statusPanel0->setFixedWidth(300);
    statusPanel1 = new QLabel(this);
    statusPanel1->setObjectName(QStringLiteral("statusPanel1"));
    statusPanel1->setFixedWidth(300);
    statusBar()->addWidget(statusPanel0);
    statusBar()->addWidget(statusPanel1);
    statusBar()->setSizeGripEnabled(false);

    input_form = new Tinput_form(this);
    grup_islemleri = new Tgrup_islemleri(this);
    find_rec = new Tfind_rec(this);
    numfrom = new Tnumfrom(this);
    kayitkopyala = new Tkayitkopyala(this);
    ucretsiz_bilgi = new Tucretsiz_bilgi(this);

    // The number-service keys act only while the service button is there.
    const std::pair<Qt::Key, QAction **> keys[] = {
        {Qt::Key_F5, &webYeniNumara}, {Qt::Key_F6, &webSeriNumara}, {Qt::Key_F7, &webBellektenOku}};
    // Each shortcut takes the action pointer filled by buildMenus above. The key triggers its
    // action only while RzBitBtn22 would be shown, that is in service mode, and only while the
    // action is enabled.
    for (const auto &[key, action] : keys) {
        auto *sc = new QShortcut(QKeySequence(key), this);
        QAction *a = *action;
        connect(sc, &QShortcut::activated, this, [this, a] {
            if (RzBitBtn22->isVisibleTo(this) && a->isEnabled())
                a->trigger();
        });
    }

    setWindowTitle(QStringLiteral("Vovada Etiket Basımı  v2.0"));
    setFixedSize(643, 474);
    applyMode();
}

// Every widget, dialog and m_table is created with a parent in this window, so Qt's parent
// ownership deletes them.
Tbarform::~Tbarform() = default;

void Tbarform::buildMenus()
{
    pprapx = new QMenu(this);
    pprapx->setObjectName(QStringLiteral("pprapx"));
    for (int i = 0; i < print_choices::kPrintMenu.size(); ++i) {
        QAction *a = pprapx->addAction(print_choices::kPrintMenu[i]);
        // The data is the 1-based position in kPrintMenu, so the first entry carries 1, not 0.
        a->setData(i + 1);
        printActions << a;
    }

    ppweb = new QMenu(this);
    ppweb->setObjectName(QStringLiteral("ppweb"));
    webYeniNumara = ppweb->addAction(QStringLiteral("Yeni Bir Vovada Numarası Getir"));
    webYeniNumara->setShortcut(Qt::Key_F5);
    webSeriNumara = ppweb->addAction(QStringLiteral("Seri Numara Getir (Çoklu)"));
    webSeriNumara->setShortcut(Qt::Key_F6);
    webBellektenOku = ppweb->addAction(QStringLiteral("Bellekten Veri Oku"));
    webBellektenOku->setShortcut(Qt::Key_F7);
    for (QAction *a : {webYeniNumara, webSeriNumara, webBellektenOku})
        a->setShortcutContext(Qt::WidgetShortcut); // the window's own keys run them
    ppweb->addSeparator();
    // The three after-fetch actions are exclusive and numbered 1, 2 and 3 in order; each trigger
    // writes its number to the settings file through pickAfterFetch, the same numbers FormShow
    // reads back from webyazdir.
    auto *afterFetch = new QActionGroup(this);
    webYazdir = ppweb->addAction(QStringLiteral("Yeni Numara Getirme Sonrası, Vovada YAZDIR"));
    webOnizle = ppweb->addAction(QStringLiteral("Yeni Numara Getirme Sonrası, Vovada ÖNİZLE"));
    webHicbiri = ppweb->addAction(QStringLiteral("Hiç bir işlem yapma"));
    int choice = 1;
    for (QAction *a : {webYazdir, webOnizle, webHicbiri}) {
        a->setCheckable(true);
        afterFetch->addAction(a);
        // The number is captured by value before the counter moves on, so each action keeps its
        // own choice.
        connect(a, &QAction::triggered, this, [this, choice] { pickAfterFetch(choice); });
        ++choice;
    }
    // The default before FormShow reads the stored choice; setChecked does not emit triggered, so
    // nothing is written back to the settings file.
    webYazdir->setChecked(true);
    ppweb->addSeparator();
    // The two number-source actions are exclusive and start disabled; FormShow checks one of them
    // from the webform1 setting.
    auto *formChoice = new QActionGroup(this);
    webFormNumaralari = ppweb->addAction(QStringLiteral("Web Form'da Üretilmiş Numaralardan Getir"));
    webSiradakiNumara = ppweb->addAction(QStringLiteral("Sıradaki Numarayı Getir"));
    for (QAction *a : {webFormNumaralari, webSiradakiNumara}) {
        a->setCheckable(true);
        a->setEnabled(false);
        formChoice->addAction(a);
    }
    webFormNumaralari->setChecked(true);
}

void Tbarform::buildRecordsPage()
{
    QWidget *p = TabSheet1;
    auto *grid = new LabelGridView(p);
    // checkBrowseMode stores a pending edit as a move to another row would; when it fails the
    // table's error is shown and the row stays as typed.
    grid->storeAtTheEnd = [this] {
        if (!m_table->checkBrowseMode())
            showTableError();
    };
    wwDBGrid1 = grid;
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setGeometry(6, 6, 476, 318);
    // The table is the grid's model; connectGrid keeps the grid's current row and the table's
    // current row in step.
    wwDBGrid1->setModel(m_table);
    wwDBGrid1->setItemDelegate(new LabelDelegate(wwDBGrid1));
    wwDBGrid1->setAlternatingRowColors(true);
    wwDBGrid1->setWordWrap(true);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed starts editing when a key is typed on a cell; Enter on a cell with no editor
    // open goes to LabelGridView::keyPressEvent instead.
    wwDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    wwDBGrid1->verticalHeader()->setDefaultSectionSize(20);
    wwDBGrid1->verticalHeader()->hide();
    // The columns share the grid's width as 40 to 58, as they were drawn,
    // and fit it: editing the description or a Tab never scrolls the number
    // out of view.
    const int inner = wwDBGrid1->width() - 2 * wwDBGrid1->frameWidth() -
                      wwDBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, wwDBGrid1);
    // The inner width is the grid's width less its two frames and a vertical scroll bar. If that
    // comes to 441 pixels, column 0 gets 441 * 40 / 98 = 180 and the stretched last column takes
    // the remaining 261.
    wwDBGrid1->setColumnWidth(0, inner * 40 / 98);
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    wwDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Item views report this position in viewport coordinates, so it is mapped from the viewport,
    // not from the grid.
    connect(wwDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pprapx->popup(wwDBGrid1->viewport()->mapToGlobal(pos)); });
    // With the grid filtered, eventFilter can tell it apart and never starts a window drag from
    // it.
    wwDBGrid1->installEventFilter(this);

    // Every button on this page is 25 pixels high; the width defaults to 146.
    auto button = [p](const QString &name, const QString &text, int x, int y, int w = 146) {
        auto *b = new QPushButton(text, p);
        b->setObjectName(name);
        b->setGeometry(x, y, w, 25);
        return b;
    };
    // InstantPopup makes a click open the menu at once; the button has no action of its own.
    auto menuButton = [p](const QString &name, const QString &text, QMenu *menu, int x, int y, int w = 146) {
        auto *b = new QToolButton(p);
        b->setObjectName(name);
        b->setText(text);
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setGeometry(x, y, w, 25);
        return b;
    };

    // The right-hand buttons share this column, 28 pixels apart from y 6 down to y 266.
    const int x = 488;
    RzBitBtn1 = button(QStringLiteral("RzBitBtn1"), QStringLiteral("Y&eni"), x, 6);
    RzBitBtn2 = button(QStringLiteral("RzBitBtn2"), QStringLiteral("K&aydet"), x, 34);
    auto *silMenu = new QMenu(this);
    silMenu->setObjectName(QStringLiteral("silMenu"));
    Sil1 = silMenu->addAction(QStringLiteral("Sil"));
    TumunuSil1 = silMenu->addAction(QStringLiteral("Tümünü Sil"));
    RzMenuButton2 = menuButton(QStringLiteral("RzMenuButton2"), QStringLiteral("Sil"), silMenu, x, 62);
    RzBitBtn4 = button(QStringLiteral("RzBitBtn4"), QStringLiteral("İptal"), x, 90);
    RzBitBtn13 = button(QStringLiteral("RzBitBtn13"), QStringLiteral("&Kopyala"), x, 126);
    RzBitBtn19 = button(QStringLiteral("RzBitBtn19"), QStringLiteral("Kayıt &Bul"), x, 154);
    RzBitBtn20 = button(QStringLiteral("RzBitBtn20"), QStringLiteral("&Numaratör"), x, 182);
    RzBitBtn21 = button(QStringLiteral("RzBitBtn21"), QStringLiteral("Veri Al (import)"), x, 210);
    RzBitBtn22 = menuButton(QStringLiteral("RzBitBtn22"), QStringLiteral("WEB'den Numara Al"), ppweb, x, 238);
    RzMenuButton1 = menuButton(QStringLiteral("RzMenuButton1"), QStringLiteral("Raporlar"), pprapx, x, 266);

    QStyle *st = style();
    // The first, previous, next and last buttons carry icons only; at 30 pixels wide and 32 apart
    // they sit at x 6, 38, 70 and 102 on row 330.
    const std::tuple<QPushButton **, const char *, QStyle::StandardPixmap> moves[] = {
        {&RzBitBtn16, "RzBitBtn16", QStyle::SP_MediaSkipBackward},
        {&RzBitBtn6, "RzBitBtn6", QStyle::SP_MediaSeekBackward},
        {&RzBitBtn7, "RzBitBtn7", QStyle::SP_MediaSeekForward},
        {&RzBitBtn8, "RzBitBtn8", QStyle::SP_MediaSkipForward}};
    int mx = 6;
    for (const auto &[member, name, icon] : moves) {
        *member = button(QString::fromLatin1(name), QString(), mx, 330, 30);
        (*member)->setIcon(st->standardIcon(icon));
        mx += 32;
    }

    // Holds the record count that showRecordCount writes.
    Label12 = new QLabel(p);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setGeometry(140, 334, 200, 18);
    Label12->installEventFilter(this);

    auto *typeLabel = new QLabel(QStringLiteral("Baskı Türü :"), p);
    typeLabel->setObjectName(QStringLiteral("Label1"));
    typeLabel->setGeometry(6, 366, 70, 20);
    typeLabel->installEventFilter(this);
    typex = new QComboBox(p);
    typex->setObjectName(QStringLiteral("typex"));
    typex->setGeometry(78, 364, 300, 22);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(9);
    typex->setFont(mono);
    typex->addItems(print_choices::kSymbologies);
    typex->setMaxVisibleItems(9);
    typex->setCurrentIndex(0);

    RzBitBtn9 = button(QStringLiteral("RzBitBtn9"), QStringLiteral("Yeni Grup"), 488, 302, 72);
    RzBitBtn10 = button(QStringLiteral("RzBitBtn10"), QStringLiteral("Grup Aç"), 562, 302, 72);
    RzBitBtn11 = button(QStringLiteral("RzBitBtn11"), QStringLiteral("Grup Sil"), 488, 330, 146);

    auto *products = new QMenu(this);
    products->setObjectName(QStringLiteral("productMenu"));
    // Each entry keeps its own copy of the page address and hands it to desktop::openUrlOrSay when
    // triggered.
    for (const auto &[caption, page] : maker::kProducts) {
        const QString address = page;
        connect(products->addAction(caption), &QAction::triggered, this, [this, address] { desktop::openUrlOrSay(address, this); });
    }
    RzMenuButton3 = menuButton(QStringLiteral("RzMenuButton3"), QStringLiteral("Norvel Programlardan Örnekler"),
                               products, 404, 364, 230);

    connect(RzBitBtn1, &QPushButton::clicked, this, &Tbarform::newRecord);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tbarform::saveRecord);
    connect(RzBitBtn4, &QPushButton::clicked, this, &Tbarform::cancelEdit);
    connect(RzBitBtn16, &QPushButton::clicked, this, &Tbarform::firstRecord);
    connect(RzBitBtn6, &QPushButton::clicked, this, &Tbarform::previousRecord);
    connect(RzBitBtn7, &QPushButton::clicked, this, &Tbarform::nextRecord);
    connect(RzBitBtn8, &QPushButton::clicked, this, &Tbarform::lastRecord);
    connect(Sil1, &QAction::triggered, this, &Tbarform::deleteRecord);
    connect(TumunuSil1, &QAction::triggered, this, &Tbarform::deleteAllRecords);
    connect(RzBitBtn13, &QPushButton::clicked, this, &Tbarform::copyRecord);
    connect(RzBitBtn19, &QPushButton::clicked, this, &Tbarform::findRecord);
    connect(RzBitBtn20, &QPushButton::clicked, this, &Tbarform::numberSerially);
    connect(RzBitBtn21, &QPushButton::clicked, this, &Tbarform::importSpreadsheet);
    connect(RzBitBtn9, &QPushButton::clicked, this, &Tbarform::newGroup);
    connect(RzBitBtn10, &QPushButton::clicked, this, &Tbarform::chooseGroup);
    connect(RzBitBtn11, &QPushButton::clicked, this, &Tbarform::deleteGroup);
}

void Tbarform::buildSettingsPage()
{
    QWidget *p = TabSheet2;
    p->setContextMenuPolicy(Qt::CustomContextMenu);
    // The page is a plain widget, so the position arrives in its own coordinates and is mapped
    // from the page itself.
    connect(p, &QWidget::customContextMenuRequested, this,
            [this, p](const QPoint &pos) { pprapx->popup(p->mapToGlobal(pos)); });

    auto *types = new QGroupBox(QStringLiteral("Rapor Türü"), p);
    types->setObjectName(QStringLiteral("rapor_turu_box"));
    types->setGeometry(6, 4, 626, 92);
    types->installEventFilter(this);
    rapor_turu = new QButtonGroup(this);
    rapor_turu->setObjectName(QStringLiteral("rapor_turu"));
    // Entry i sits in column i / 4 and row i % 4; entry 5, for example, lands at x 8 + 206 = 214,
    // y 18 + 18 = 36.
    for (int i = 0; i < print_choices::kReportTypes.size(); ++i) {
        auto *b = new QRadioButton(print_choices::kReportTypes[i], types);
        b->setObjectName(QStringLiteral("rapor_turu_%1").arg(i));
        // Three columns of options, filled top to bottom.
        b->setGeometry(8 + (i / 4) * 206, 18 + (i % 4) * 18, 204, 18);
        // The id is the entry's index, so FormShow can turn the stored rapor_turu number straight
        // into a button.
        rapor_turu->addButton(b, i);
    }
    // The default before settings load, the same value FormShow uses when the key is missing.
    rapor_turu->button(1)->setChecked(true);

    layoutPanel = new QWidget(p);
    layoutPanel->setObjectName(QStringLiteral("layoutPanel"));
    layoutPanel->setGeometry(6, 100, 626, 230);
    layoutPanel->installEventFilter(this);

    auto button = [p](const QString &name, const QString &text, int x) {
        auto *b = new QPushButton(text, p);
        b->setObjectName(name);
        b->setGeometry(x, 336, 122, 25);
        return b;
    };
    RzBitBtn17 = button(QStringLiteral("RzBitBtn17"), QStringLiteral("Ayarları Kaydet"), 6);
    RzBitBtn3 = button(QStringLiteral("RzBitBtn3"), QStringLiteral("Farklı Kaydet"), 132);
    RzBitBtn12 = button(QStringLiteral("RzBitBtn12"), QStringLiteral("Ayar Yükle"), 258);
    RzBitBtn15 = button(QStringLiteral("RzBitBtn15"), QStringLiteral("Varsayılan Ayarlar"), 384);
    RzBitBtn18 = button(QStringLiteral("RzBitBtn18"), QStringLiteral("Değişiklikleri İptalet"), 510);

    // When checked at startup, FormShow opens a group named for today's date instead of the
    // default group.
    c_auto_file = new QCheckBox(QStringLiteral("Her gün için otomatik dosya oluştur"), p);
    c_auto_file->setObjectName(QStringLiteral("c_auto_file"));
    c_auto_file->setGeometry(6, 366, 300, 20);

    auto *note = new QLabel(QStringLiteral("*  Vovada yazıcı raporlar, Argox OS-214TT PPLA ile test edilmiştir."), p);
    note->setObjectName(QStringLiteral("Label35"));
    note->setGeometry(310, 366, 322, 20);
    note->installEventFilter(this);
}

void Tbarform::buildBottom()
{
    QWidget *c = centralWidget();
    // The texts of both links are set by applyMode, which picks them by mode.
    Label33 = makeLink(QStringLiteral("Label33"), c);
    Label33->setGeometry(8, 432, 250, 18);
    Label34 = makeLink(QStringLiteral("Label34"), c);
    Label34->setGeometry(264, 432, 250, 18);
    for (QLabel *l : {Label33, Label34})
        l->installEventFilter(this);
    btnDikkat = new QPushButton(QStringLiteral("Dikkat !"), c);
    btnDikkat->setObjectName(QStringLiteral("btnDikkat"));
    btnDikkat->setGeometry(560, 429, 76, 23);
    // The button only brings the info window forward; the main window is not blocked.
    connect(btnDikkat, &QPushButton::clicked, this, [this] {
        showing::bringForward(ucretsiz_bilgi);
    });
}

void Tbarform::connectGrid()
{
    // Grid to table: a row the user picks becomes the table's current row. Changes the table
    // itself drove (m_syncing), invalid indexes and the row already current are skipped, so the
    // two signals never echo each other.
    connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !current.isValid() || current.row() == m_table->currentRow())
                    return;
                if (!m_table->moveTo(current.row()))
                    showTableError();
            });
    // Table to grid: the grid follows to the new row and keeps its column, or column 0 when it had
    // no current cell. A negative row, with no record current, leaves the grid alone.
    connect(m_table, &LabelTable::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_syncing = true;
        const int column = std::max(0, wwDBGrid1->currentIndex().column());
        wwDBGrid1->setCurrentIndex(m_table->index(row, column));
        m_syncing = false;
    });
    // Appends, deletions and group changes reach the count label through this signal.
    connect(m_table, &LabelTable::recordsChanged, this, &Tbarform::showRecordCount);
    // Rows the grid could not read show empty: the user learns why, once
    // until the group reads again.
    connect(m_table, &LabelTable::readFailed, this, [this](const QString &why) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + LabelTable::unreadableText(why), msg::Ok, msg::Ok, this);
    });
}

// Service mode shows the number-service button, hides the info button and the products menu, adds
// the main site to the title and moves the link texts: tracking page and main site in service
// mode, main site and forum otherwise. FormShow calls it again after the settings are read.
void Tbarform::applyMode()
{
    const bool service = serviceMode();
    setWindowTitle(service ? QStringLiteral("Vovada Etiket Basımı  v2.0 - ") + maker::kMainSite
                           : QStringLiteral("Vovada Etiket Basımı  v2.0"));
    RzBitBtn22->setVisible(service);
    btnDikkat->setVisible(!service);
    RzMenuButton3->setVisible(!service);
    Label33->setText(service ? maker::kDocumentTracking : maker::kMainSite);
    Label34->setText(service ? maker::kMainSite : maker::kForum);
}

void Tbarform::showRecordCount()
{
    // Counts through recordCount, not the grid's rowCount.
    Label12->setText(QStringLiteral("Kayıt Sayısı : ") + QString::number(m_table->recordCount()));
}

// Only the first show centres the window and runs the startup; later shows, after a minimize for
// example, do nothing more.
void Tbarform::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - frameGeometry().center() + pos());
    m_startupFailed = !FormShow();
}

// Reads the settings, checks the layout name, makes the data folder and the default group, loads
// the layout, opens the starting group, finds the report templates and applies the mode, in that
// order. It returns false at the first failure, after showing its error; nothing here closes the
// window.
bool Tbarform::FormShow()
{
    pbdzn = appdirs::appDir();
    RzPageControl1->setCurrentIndex(0);

    const IniFile ini(findFileNoCase(pbdzn, kSettingsFile));
    // The stored name is taken as is here and checked below before any use.
    yapilandirma_fl = ini.readString(kGeneral, QStringLiteral("aktif_dosya"), kDefaultLayout);
    // 1 checks print, 2 checks preview and any other number checks no action; a missing key counts
    // as 1.
    switch (ini.readInteger(kGeneral, QStringLiteral("webyazdir"), 1)) {
    case 1: webYazdir->setChecked(true); break;
    case 2: webOnizle->setChecked(true); break;
    default: webHicbiri->setChecked(true); break;
    }
    (ini.readInteger(kGeneral, QStringLiteral("webform1"), 1) == 1 ? webFormNumaralari : webSiradakiNumara)
        ->setChecked(true);
    web_pg = ini.readString(kGeneral, QStringLiteral("web_pg"));
    const int reportType = ini.readInteger(kGeneral, QStringLiteral("rapor_turu"), 1);
    // A stored number outside 0 to 9 is pulled to the nearer end, so 42 picks button 9; a number
    // with no button in the group leaves the current choice.
    if (QAbstractButton *b = rapor_turu->button(std::clamp(reportType, 0, 9)))
        b->setChecked(true);
    c_auto_file->setChecked(ini.readBool(kGeneral, QStringLiteral("c_auto_file"), false));

    // A name only: the active layout file is always one of the program folder,
    // and a save must not write anywhere else.
    if (yapilandirma_fl.isEmpty() || QFileInfo(yapilandirma_fl).fileName() != yapilandirma_fl ||
        !QFileInfo(findFileNoCase(pbdzn, yapilandirma_fl)).isFile() ||
        protectedfiles::isProtected(findFileNoCase(pbdzn, yapilandirma_fl), layout_file::kDefaultName))
        yapilandirma_fl = kDefaultLayout;

    // The folder name is appended directly to pbdzn, with no separator added here.
    DATADIR = pbdzn + QStringLiteral("Veriler");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(DATADIR)) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nKlasör oluşturulamadı: ") + DATADIR);
        return false;
    }
    QString error;
    // The default group is created only when no file of that name is found, so an existing group
    // is never overwritten.
    if (!QFileInfo(findFileNoCase(DATADIR, kDefaultGroup)).isFile() &&
        !LabelGroup::create(joinPath(DATADIR, kDefaultGroupFile), &error)) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + error);
        return false;
    }

    // Any name other than kDefaultLayout already passed the file check above, so only the default
    // name can reach the fallback here.
    if (QFileInfo(findFileNoCase(pbdzn, yapilandirma_fl)).isFile())
        loadLayoutFile();
    else
        useDefaultLayout();

    QString group = kDefaultGroup;
    if (c_auto_file->isChecked()) {
        // The group name comes from today(), so a set clock gives a fixed daily group; a missing
        // one is created first.
        group = dailyGroupFileName(today());
        if (!QFileInfo(findFileNoCase(DATADIR, group)).isFile() &&
            !LabelGroup::create(joinPath(DATADIR, group), &error)) {
            msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + error);
            return false;
        }
    }
    // openGroup has already shown its own error.
    if (!openGroup(group))
        return false;

    const QString rapx = findFileNoCase(pbdzn, QStringLiteral("rapx.rtm"));
    // An empty path means the template file is not there.
    rapxTemplate = QFileInfo(rapx).isFile() ? rapx : QString();
    const QString rap2 = findFileNoCase(pbdzn, QStringLiteral("rap2.rtm"));
    rap2Template = QFileInfo(rap2).isFile() ? rap2 : QString();

    applyMode();

    // The hand-over import runs only when the first argument is exactly "0".
    if (!m_arguments.isEmpty() && m_arguments.first() == QLatin1String("0"))
        importWhenDrawn();
    return true;
}

// The hand-over import may have something to say (no file, a damaged one):
// it runs once the window is on the screen, never over an empty one.
void Tbarform::importWhenDrawn()
{
    // When the native window is not exposed yet, eventFilter waits for its Expose; otherwise the
    // import is queued for the next turn of the event loop.
    m_importPending = true;
    QWindow *window = windowHandle();
    if (window && !window->isExposed())
        window->installEventFilter(this);
    else
        QTimer::singleShot(0, this, &Tbarform::runPendingImport);
}

void Tbarform::runPendingImport()
{
    // The flag is cleared before the import, so a second queued call, from the timer and the
    // Expose alike, does nothing.
    if (!m_importPending)
        return;
    m_importPending = false;
    StokExImport();
}

void Tbarform::loadLayoutFile()
{
    // The status bar shows the name before the values are read from the program folder.
    setLayoutPanel(yapilandirma_fl);
    layoutControls->setValues(layout_file::read(findFileNoCase(pbdzn, yapilandirma_fl)));
}

void Tbarform::setLayoutPanel(const QString &fileName)
{
    statusPanel1->setText(QStringLiteral("Ayar Dosyası: ") + fileName);
}

// The name is relative to DATADIR. On success the table holds the new group, and the status bar
// and count label show it; on failure the group open before stays open.
bool Tbarform::openGroup(const QString &fileName)
{
    const QString path = findFileNoCase(DATADIR, fileName);
    {
        // Try the file first, so that a broken one leaves the open group open.
        LabelGroup probe;
        // The probe lives in its own scope, so it is destroyed before the table opens the same
        // path.
        if (!probe.open(path)) {
            msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + probe.lastError());
            return false;
        }
    }
    if (!m_table->open(path)) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + m_table->lastError());
        return false;
    }
    // Kept as given; deleteGroup compares it without regard to case.
    OPENFILEX = fileName;
    statusPanel0->setText(QStringLiteral("Veri Dosyası : ") + fileName);
    showRecordCount();
    return true;
}

// A cell still being edited in the grid is part of the current record. A
// command started by a key or from a menu leaves its editor open, and a move
// of the current record would otherwise hand the text to the view as a late
// edit of that record.
void Tbarform::commitGridEdit()
{
    // indexWidget returns the editor open on the current cell; with none open there is nothing to
    // do. The text is committed before the editor closes, and the NoHint close keeps the current
    // cell where it is.
    const QModelIndex cell = wwDBGrid1->currentIndex();
    QWidget *editor = cell.isValid() ? wwDBGrid1->indexWidget(cell) : nullptr;
    if (!editor)
        return;
    QAbstractItemDelegate *delegate = wwDBGrid1->itemDelegateForIndex(cell);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// What a cell editor still holds is dropped with the rest of the edit: it
// must not come back as a late edit when the editor loses the focus.
void Tbarform::discardGridEdit()
{
    const QModelIndex cell = wwDBGrid1->currentIndex();
    QWidget *editor = cell.isValid() ? wwDBGrid1->indexWidget(cell) : nullptr;
    // Only closeEditor is sent, never commitData, so the editor's text never reaches the model.
    if (editor)
        emit wwDBGrid1->itemDelegateForIndex(cell)->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Returns true after the warning when the current record still holds changes once the editor's
// text is committed; callers then stop. False means there is nothing pending.
bool Tbarform::refusePendingChange()
{
    commitGridEdit();
    if (!m_table->isModified())
        return false;
    msg::dialog(msg::Kind::Warning, kPendingChange, msg::Ok, msg::Ok, this);
    return true;
}

void Tbarform::showTableError()
{
    msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + m_table->lastError(), msg::Ok, msg::Ok, this);
}

// firstColumn moves to column 0 of the current row, otherwise the grid's column is kept; m_syncing
// keeps this move from going back to the table. With no current row the grid only gets the focus.
void Tbarform::focusGrid(bool firstColumn)
{
    wwDBGrid1->setFocus();
    const int row = m_table->currentRow();
    if (row >= 0) {
        m_syncing = true;
        const int column = firstColumn ? 0 : std::max(0, wwDBGrid1->currentIndex().column());
        wwDBGrid1->setCurrentIndex(m_table->index(row, column));
        m_syncing = false;
    }
}

// Runs up to the limit pass without a question; above it the user is asked with the count, and the
// default answer is No.
bool Tbarform::largeRunAccepted(qint64 labels, qint64 limit, const QString &action)
{
    if (labels <= limit)
        return true;
    return msg::dialog(msg::Kind::Confirmation,
                       QStringLiteral("\r\n") + formatMaskWhole(QStringLiteral("#,##0"), labels) +
                           QStringLiteral(" etiket ") + action + QStringLiteral(".\r\n\r\nDevam edilsin mi?"),
                       msg::Yes | msg::No, msg::No, this) == msg::Yes;
}

// A second run while one is active returns false without running its job. An empty stop text makes
// the run one that cannot be stopped. The job's false, unless a stop was asked, is reported as the
// table's error.
bool Tbarform::runLong(qint64 maximum, bool hideGrid,
                       const std::function<bool(const LabelGroup::Progress &)> &job, const QString &stopText)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_stopRequested = false;
    m_stoppable = !stopText.isEmpty();
    // Nothing of the window takes input meanwhile; its frame stays the
    // window manager's, whose close request stops a run that can stop.
    centralWidget()->setEnabled(false);
    if (hideGrid)
        wwDBGrid1->hide();
    // The bar counts in steps of at most int range.
    const int scale = maximum > INT_MAX ? static_cast<int>(maximum / INT_MAX + 1) : 1;
    const int barMaximum = static_cast<int>(maximum / scale);
    pb1->setRange(0, barMaximum);
    pb1->setValue(0);
    pb1->show();
    // The stop window is made at the first report of progress (so never
    // over a dialog the job opens first, the print dialog) and shown at a
    // report half a second into the run, never by a timer: a question the
    // job asks stays on top. While it shows, its "İptal" takes clicks.
    std::unique_ptr<StopWindow> stop;
    QElapsedTimer running;
    running.start();
    // The job calls this with the count done so far and ends when it returns false. While no stop
    // window shows, events run without user input, so the window repaints but clicks and keys
    // wait.
    const LabelGroup::Progress progress = [&](qint64 done) {
        const int value = static_cast<int>(done / scale);
        pb1->setValue(value);
        if (!stop && m_stoppable) {
            stop = std::make_unique<StopWindow>(stopText, barMaximum, this);
            connect(stop.get(), &StopWindow::canceled, this, [this] { m_stopRequested = true; });
        }
        if (stop) {
            stop->setValue(value);
            if (!stop->isVisible() && !m_stopRequested && running.elapsed() >= kStopWindowDelayMs)
                stop->show();
        }
        const bool answering = stop && stop->isVisible();
        QCoreApplication::processEvents(answering ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !m_stopRequested;
    };
    // Restores the window on every path, the exception path too. A close asked during the run is
    // replayed on the next loop turn, when m_busy is false and closeEvent goes through its normal
    // checks.
    const auto finish = [&] {
        stop.reset();
        wwDBGrid1->show();
        pb1->hide();
        centralWidget()->setEnabled(true);
        m_busy = false;
        m_stoppable = false;
        if (m_closeRequested) {
            m_closeRequested = false;
            QTimer::singleShot(0, this, &QWidget::close);
        }
    };
    bool ok = false;
    try {
        ok = job(progress);
    } catch (const std::exception &e) {
        finish();
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    finish();
    // A run the user stopped is not reported as an error.
    if (!ok && !m_stopRequested)
        showTableError();
    return ok;
}

void Tbarform::closeEvent(QCloseEvent *event)
{
    // A long job keeps the window alive. One that can be stopped is
    // stopped, and the window closes when it has ended; any other must
    // finish first.
    if (m_busy) {
        if (m_stoppable) {
            m_stopRequested = true;
            m_closeRequested = true;
        }
        event->ignore();
        return;
    }
    // A pending edit is saved as a move to another record would save it;
    // when that fails the window stays, with the edit.
    commitGridEdit();
    if (!m_table->checkBrowseMode()) {
        showTableError();
        event->ignore();
        return;
    }
    // The info window is closed along with the main window.
    ucretsiz_bilgi->close();
    QMainWindow::closeEvent(event);
}

bool Tbarform::eventFilter(QObject *watched, QEvent *event)
{
    // Only installed by importWhenDrawn. The filter is removed at the first exposed state and
    // false is returned, so the window still paints before the queued import runs.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        // The window paints itself on this event; the import comes after.
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, &Tbarform::runPendingImport);
        return false;
    }
    // A left press on a link label opens its text; a left press on any other watched widget except
    // the grid starts a system move of the window, which needs a native window.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label33 || watched == Label34) {
            desktop::openUrlOrSay(static_cast<QLabel *>(watched)->text(), this);
            return true;
        }
        if (watched != wwDBGrid1 && windowHandle()) {
            // The background moves the window as its caption bar would.
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- records

void Tbarform::newRecord()
{
    // The editor's text goes to the row being left before the new row is appended.
    commitGridEdit();
    if (!m_table->append())
        showTableError();
    focusGrid(true);
}

void Tbarform::saveRecord()
{
    commitGridEdit();
    // edit then post; the first that fails stops the other and its error is shown.
    if (!m_table->edit() || !m_table->post())
        showTableError();
    focusGrid(true);
}

void Tbarform::cancelEdit()
{
    // The editor is closed first, so its text cannot come back as a late edit when the focus
    // moves; then the table drops the record's changes.
    discardGridEdit();
    m_table->cancel();
    focusGrid(true);
}

void Tbarform::firstRecord()
{
    // The four move buttons have icons and no mnemonic keys; a click takes the focus from an open
    // cell editor, which commits its text, so no commitGridEdit is called here.
    if (!m_table->first())
        showTableError();
    focusGrid(true);
}

void Tbarform::previousRecord()
{
    if (!m_table->prior())
        showTableError();
    focusGrid(true);
}

void Tbarform::nextRecord()
{
    if (!m_table->next())
        showTableError();
    focusGrid(true);
}

void Tbarform::lastRecord()
{
    if (!m_table->last())
        showTableError();
    focusGrid(true);
}

void Tbarform::deleteRecord()
{
    // Refused while the record has unsaved changes. With no rows nothing is asked, and the
    // confirmation defaults to No.
    if (refusePendingChange())
        return;
    // The row the grid shows as current is the one that goes, also a new one
    // not saved yet.
    if (m_table->rowCount() > 0 &&
        msg::dialog(msg::Kind::Confirmation, QStringLiteral("\r\nAktif satır silinecek.\r\n\r\nDevam edilsin mi?"),
                    msg::Yes | msg::No, msg::No, this) == msg::Yes &&
        !m_table->deleteCurrent())
        showTableError();
    focusGrid(true);
}

void Tbarform::deleteAllRecords()
{
    if (refusePendingChange())
        return;
    m_table->checkBrowseMode();
    // Asks only when the group holds stored records; the default answer is No.
    if (m_table->recordCount() > 0 &&
        msg::dialog(msg::Kind::Confirmation, QStringLiteral("\r\nTüm satırlar silinecek.\r\n\r\nDevam edilsin mi?"),
                    msg::Yes | msg::No, msg::No, this) == msg::Yes &&
        !m_table->deleteAll())
        showTableError();
    focusGrid(true);
}

void Tbarform::copyRecord()
{
    wwDBGrid1->setFocus();
    if (refusePendingChange())
        return;
    // What the grid shows as current, also a new row not saved yet.
    if (m_table->rowCount() == 0)
        return;
    LabelRecord r;
    // The current row is read once; every appended copy is that same record, so a count of 3
    // appends three identical rows.
    if (!m_table->readRecord(m_table->currentRow(), r)) {
        showTableError();
        return;
    }
    if (modal::exec(kayitkopyala) != QDialog::Accepted)
        return;
    // The count is the dialog's e1 value, checked against kLargeRun before anything is appended.
    const qint64 n = kayitkopyala->e1->value();
    if (!largeRunAccepted(n, kLargeRun, QStringLiteral("oluşturulacak")))
        return;
    // Errors are shown inside runLong; the grid is hidden while the rows are added and shown again
    // after.
    runLong(
        n, true,
        [&](const LabelGroup::Progress &progress) {
            return m_table->appendMany(n, [&r](qint64) { return r; }, progress);
        },
        QStringLiteral("Kayıt kopyalanıyor..."));
    focusGrid(false);
}

void Tbarform::findRecord()
{
    wwDBGrid1->setFocus();
    // A cancelled dialog ends the command before anything is stored.
    if (modal::exec(find_rec) != QDialog::Accepted)
        return;
    // A find moves like any other move: a pending change is saved first.
    if (!m_table->checkBrowseMode())
        showTableError();
    else if (m_table->locate(find_rec->field(), find_rec->ex->text()) == LabelTable::Found::Failed)
        // A group that cannot be read is no group without the record.
        msg::dialog(msg::Kind::Error,
                    QStringLiteral("\r\nGrubun kayıtları okunamadı; kayıt aranamadı.\r\n\r\n") + m_table->lastError(),
                    msg::Ok, msg::Ok, this);
    focusGrid(false);
}

// ---------------------------------------------------------------- groups

void Tbarform::newGroup()
{
    // A new group is only created, not opened, until the user agrees, but a pending change is
    // still refused first.
    if (refusePendingChange())
        return;
    input_form->setWindowTitle(QStringLiteral("Yebi Grup Oluştur"));
    input_form->lbl_info->setText(msg::displayText(
        QStringLiteral("Oluşturulacak grup adını giriniz. Grup adı 30 karakteri\rgeçmemelidir. Sadece harf ve sayı "
                       "içermelidir.\r\r\nÖrnek : CDGrubu")));
    input_form->txt_msg->clear();
    if (!input_form->ask())
        return;
    // An empty file name ends the command with no message here.
    const QString name = groupFileName(input_form->txt_msg->text());
    if (name.isEmpty())
        return;
    // Any existing file of that name, whatever its case, blocks the new group.
    if (QFileInfo::exists(findFileNoCase(DATADIR, name))) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nGirdiğiniz grup tanımlı.\r\n\r\nİşlem gerçekleştirilemedi."),
                    msg::Ok, msg::Ok, this);
        return;
    }
    QString error;
    if (!LabelGroup::create(joinPath(DATADIR, name), &error)) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + error, msg::Ok, msg::Ok, this);
        return;
    }
    // The default answer is Yes; openGroup shows its own errors and keeps the current group on
    // failure.
    if (msg::dialog(msg::Kind::Information,
                    QStringLiteral("\r\nİşlem başarıyla tamamlandı.\r\n\r\nOluşturulan gruba geçmek istermisiniz."),
                    msg::Yes | msg::No, msg::Yes, this) == msg::Yes)
        openGroup(name);
}

bool Tbarform::pickGroup(QString &name)
{
    // The list is read again from DATADIR on each call. One file or none counts as no group to
    // choose.
    grup_islemleri->refresh(DATADIR);
    if (grup_islemleri->fileCount() <= 1) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nTanımlı grup yok."), msg::Ok, msg::Ok, this);
        return false;
    }
    if (modal::exec(grup_islemleri) != QDialog::Accepted)
        return false;
    name = grup_islemleri->selectedFile();
    if (name.isEmpty())
        return false;
    // Checked with the exact name joined to DATADIR; true is returned only for an existing file,
    // with its name in the reference.
    if (!QFileInfo(joinPath(DATADIR, name)).isFile()) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya bulunamadı."), msg::Ok, msg::Ok, this);
        return false;
    }
    return true;
}

void Tbarform::chooseGroup()
{
    // A pending change is refused, since opening another group replaces the table's records.
    if (refusePendingChange())
        return;
    QString name;
    if (pickGroup(name))
        openGroup(name);
}

void Tbarform::deleteGroup()
{
    QString name;
    if (!pickGroup(name))
        return;
    // The default group and the group open now are refused, both compared without regard to case.
    if (name.compare(kDefaultGroupFile, Qt::CaseInsensitive) == 0) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nSeçmiş olduğunuz dosya SİLİNEMEZ. ŞUAN AKTİF."), msg::Ok,
                    msg::Ok, this);
        return;
    }
    if (name.compare(OPENFILEX, Qt::CaseInsensitive) == 0) {
        msg::dialog(msg::Kind::Error,
                    QStringLiteral("\r\nSeçmiş olduğunuz Grup Dosyası Şuan Aktif.\r\n\r\nişlem gerçekleştirilemedi."),
                    msg::Ok, msg::Ok, this);
        return;
    }
    // Another label program may work on the group: its records would go
    // under its hands.
    const QString path = joinPath(DATADIR, name);
    const QString inUse = QStringLiteral("\r\n") + name +
                          QStringLiteral(" grubu şu anda başka bir Vovada programında açık.\r\n\r\nO programda "
                                         "başka bir gruba geçin veya programı kapatın.\r\n\r\nişlem "
                                         "gerçekleştirilemedi.");
    // Checked before asking, so the user is not asked about a group that cannot go.
    if (LabelGroup::isInUse(path)) {
        msg::dialog(msg::Kind::Error, inUse, msg::Ok, msg::Ok, this);
        return;
    }
    // The confirmation defaults to No.
    if (msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nişleme devam edilsin mi?"), msg::Yes | msg::No, msg::No,
                    this) != msg::Yes)
        return;
    QString error;
    bool opened = false;
    // When removeFile reports the file opened by another program, the in-use text is shown instead
    // of its error.
    if (!LabelGroup::removeFile(path, &error, &opened)) {
        msg::dialog(msg::Kind::Error, opened ? inUse : QStringLiteral("\r\n") + error, msg::Ok, msg::Ok, this);
        return;
    }
    msg::dialog(msg::Kind::Information, QStringLiteral("\r\nİşlem başarıyla tamamlandı."), msg::Ok, msg::Ok, this);
}

// ---------------------------------------------------------------- imports

void Tbarform::StokExImport()
{
    const QString path = findFileNoCase(pbdzn, kHandoverFileName);
    // The whole file is read and checked before the group changes at all.
    const HandoverRead read = readHandoverFile(path);
    if (read.status != HandoverRead::Ok) {
        msg::dialog(msg::Kind::Warning, handoverFailureText(read, path), msg::Ok, msg::Ok, this);
        return;
    }
    std::vector<LabelRecord> labels;
    labels.reserve(read.labels.size());
    // The label code becomes the record's first field and the label text its second.
    for (const TStokExRecord &r : read.labels)
        labels.push_back({r.LabelCode, r.LabelText});
    // Replaces all records of the open group with the hand-over labels; with no stop text the run
    // cannot be stopped, and the grid stays shown.
    runLong(static_cast<qint64>(labels.size()), false, [&](const LabelGroup::Progress &progress) {
        return m_table->replaceAll(labels, progress);
    });
    // The table moves to the first record after the run, whatever its result.
    m_table->first();
}

void Tbarform::importSpreadsheet()
{
    // The editor's text reaches its record before the file dialog opens.
    commitGridEdit();
    const QString path = filedlg::openFile(this, QStringLiteral("Aç"), pbdzn,
                                           QStringLiteral("Excel Dosyaları (*.xls *.xlsx *.XLS *.XLSX)"));
    if (path.isEmpty())
        return;
    // The format notes ask for data on the first sheet, in the first two columns, from the first
    // row; the default answer is No.
    if (msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nOkunacak Excel dökümanının formatı;\r\n-veriler birinci sayfada "
                                "olmalıdır\r\n-ilk iki sütun okunacaktır.\r\n-veriler ilk satırdan itibaren "
                                "okunacaktır, bu sebeple başlık satırı ayırmayınız\r\n\r\nişleme devam edilsin mi?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    // The sheet is read twice as a stream, once to find its size and once
    // to add the labels; a dialog shows how far it is and can stop it.
    QProgressDialog wait(QStringLiteral("Excel dosyası okunuyor..."), QStringLiteral("İptal"), 0, 1000, this);
    // The dialog counts in thousandths, shows only after half a second, and neither resets nor
    // closes at its maximum, so it stays up between the two passes and is closed explicitly.
    wait.setWindowTitle(windowTitle());
    wait.setWindowModality(Qt::WindowModal);
    wait.setMinimumDuration(500);
    wait.setAutoReset(false);
    wait.setAutoClose(false);
    spreadsheet::SheetReader reader;
    reader.setProgress([&wait](qint64 done, qint64 total) {
        // Thousandths of the work done: 250 of 1000 gives 250, and a total of 0 is divided as 1. A
        // cancel makes the reader stop.
        wait.setValue(static_cast<int>(done * 1000 / std::max<qint64>(total, 1)));
        return !wait.wasCanceled();
    });
    const auto unreadable = [&](const QString &error) {
        wait.close();
        msg::dialog(msg::Kind::Error,
                    QStringLiteral("\r\nSeçilen dosya okunabilir bir Excel dosyası değil.\r\n") +
                        QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") + error +
                        QStringLiteral("\r\n\r\n*** Hiçbir kayıt eklenmedi."),
                    msg::Ok, msg::Ok, this);
    };
    QString error;
    // A failed open after a cancel returns without a message.
    if (!reader.open(path, &error)) {
        if (!reader.cancelled())
            unreadable(error);
        return;
    }
    if (reader.worksheetCount() <= 0) {
        wait.close();
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBELİRLENEN DOSYADA SAYFA BULUNAMADI."), msg::Ok, msg::Ok,
                    this);
        return;
    }
    SheetLabels labels(reader);
    const qint64 count = labels.count();
    std::optional<SheetLabels::Failed> failed;
    // With no stop text there is no stop window; the wait dialog's cancel is the way to stop. A
    // sheet failure returns true, so runLong shows no table error for it.
    const bool ran = runLong(count, false, [&](const LabelGroup::Progress &progress) {
        try {
            return m_table->appendMany(count, [&](qint64) { return labels.next(); }, progress);
        } catch (const SheetLabels::Failed &e) {
            failed = e; // the group is as it was: the whole append was rolled back
            return true;
        }
    });
    wait.close();
    // Memory freed by the sheet reading is handed back once the reading ends.
    releaseFreedMemory();
    // A failure the user caused by cancelling is not reported.
    if (failed && !failed->cancelled)
        unreadable(QString::fromStdString(failed->what()));
    // The completion message shows only when the run succeeded and the sheet was read through.
    if (!ran || failed)
        return;
    msg::dialog(msg::Kind::Warning, QStringLiteral("İŞLEM TAMAMLANDI."), msg::Ok, msg::Ok, this);
}

void Tbarform::numberSerially()
{
    // The editor's text reaches its record before the dialog opens.
    commitGridEdit();
    if (modal::exec(numfrom) != QDialog::Accepted)
        return;
    const qint64 start = numfrom->e1->value();
    const qint64 end = numfrom->e2->value();
    const QString pattern = numfrom->Edit1->text();
    const bool useFormat = numfrom->CheckBox2->isChecked();
    const bool textIsNumber = numfrom->CheckBox1->isChecked();
    const QString common = numfrom->e3->text();
    // Both ends are included: start 1 and end 100 give 100 labels.
    const qint64 count = end - start + 1;
    if (!largeRunAccepted(count, kLargeRun, QStringLiteral("oluşturulacak")))
        return;
    runLong(
        count, true,
        [&](const LabelGroup::Progress &progress) {
            return m_table->appendMany(
                count,
                [&](qint64 i) {
                    // Index i runs from 0, so the first label carries the number start. The
                    // description is the number text when CheckBox1 is checked, otherwise the
                    // common text from e3.
                    const QString text = serialNumberText(start + i, pattern, useFormat);
                    return LabelRecord{text, textIsNumber ? text : common};
                },
                progress);
        },
        QStringLiteral("Numaralar oluşturuluyor..."));
}

void Tbarform::pickAfterFetch(int choice)
{
    // Written at once, whenever an after-fetch choice is picked. Before FormShow sets pbdzn the
    // program folder is asked directly; a failed write shows the settings file's path.
    IniFile ini(findFileNoCase(pbdzn.isEmpty() ? appdirs::appDir() : pbdzn, kSettingsFile));
    if (!ini.writeInteger(kGeneral, QStringLiteral("webyazdir"), choice))
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosyaya yazılamadı:\r\n") + QDir::toNativeSeparators(ini.path()),
                    msg::Ok, msg::Ok, this);
}
