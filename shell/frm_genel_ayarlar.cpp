/*
 * Shows a three-tab settings dialog: warning and field-restriction checkboxes, price and
 * discount/VAT choices kept as list indexes, and two SQL-backed lists of fixed entries.
 * LoadFromSettings fills the controls from the settings file, and saveSettings writes them back
 * under the same sections and keys, so the two must change together. setFixedLists has to be
 * called before the window is shown, because the opening show opens both lists and done posts and
 * closes them. m_changeAllowed, read at each opening, disables the first two tabs and the save
 * button but leaves the list tab usable.
 */
#include "shell/frm_genel_ayarlar.h"

#include "platform/messages.h"
#include "platform/window_opening.h"
#include "db/db_connection.h"
#include "shell/frm_error_form.h"
#include "shell/widgets/dataset_view.h"
#include "shell/settings.h"
#include "db/sql_dataset.h"
#include "shell/widgets/window_drag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

// Global handle; QPointer turns null if the dialog is deleted.
QPointer<Tgenel_ayarlar> genel_ayarlar;

namespace {

// Settings-file section names shared by LoadFromSettings and saveSettings.
const QString kGenel = QStringLiteral("ZVK_GENEL");
const QString kFiyat = QStringLiteral("FIYAT_SECIMI");

// Helpers for widgets placed by absolute geometry. check, list and grid set an object name; label
// leaves its widget unnamed.
QCheckBox *check(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(geometry);
    return c;
}

QLabel *label(QWidget *parent, const QString &text, QRect geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setWordWrap(true);
    return l;
}

QComboBox *list(QWidget *parent, const char *name, const QStringList &items, QRect geometry)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    // Starts on the first item, which is also the fallback LoadFromSettings uses for an
    // out-of-range stored index.
    c->setCurrentIndex(0);
    c->setGeometry(geometry);
    return c;
}

QTableView *grid(QWidget *parent, const char *name, QRect geometry)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(geometry);
    // Compact 20-pixel rows; the tooltip names the delete key that eventFilter handles.
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setToolTip(QStringLiteral("Ctrl + Del : Satır Sil"));
    return g;
}

} // namespace

Tgenel_ayarlar::Tgenel_ayarlar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("genel_ayarlar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(560, 430);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 544, 372);

    // Tab "Ayarlar"
    TabAyarlar = new QWidget;
    TabAyarlar->setObjectName(QStringLiteral("TabAyarlar"));
    auto *uyari = new QGroupBox(QStringLiteral("Uyarı Sistemi Ayarları"), TabAyarlar);
    uyari->setGeometry(8, 8, 520, 130);
    label(uyari, QStringLiteral("Uyarı Sistemi ( Aktif Günde Olanları Kullanıcı Girişinde Bildir )"), {12, 22, 500, 18});
    AY9 = check(uyari, "AY9", QStringLiteral("Notlar && Açıklamalar"), {24, 42, 400, 20});
    label(uyari, QStringLiteral("Uyarı Sistemi ( X Gün Sonra Olanları Kullanıcı Girişinde Bildir )"), {12, 70, 500, 18});
    label(uyari, QStringLiteral("Not Uyarı Tarihi X Gün Sonra Olan Kayıtları Bildir"), {24, 96, 330, 20});
    SpinEdit5 = new QSpinBox(uyari);
    SpinEdit5->setObjectName(QStringLiteral("SpinEdit5"));
    // The range is 0 to 99 days; QSpinBox clamps a stored value outside it when the value is
    // loaded.
    SpinEdit5->setRange(0, 99);
    SpinEdit5->setValue(0);
    SpinEdit5->setGeometry(360, 94, 60, 24);

    auto *kisit = new QGroupBox(QStringLiteral("Stok Hareket Alan Kısıtla"), TabAyarlar);
    kisit->setGeometry(8, 146, 520, 124);
    ZA1 = check(kisit, "ZA1", QStringLiteral("\"Cinsi\" Alanı zorunludur"), {12, 22, 500, 20});
    ZA2 = check(kisit, "ZA2", QStringLiteral("\"Sat./Müş.Kodu\" Alanı zorunludur"), {12, 46, 500, 20});
    ZA3 = check(kisit, "ZA3", QStringLiteral("\"Açıklama\" Alanı zorunludur"), {12, 70, 500, 20});
    ZA4 = check(kisit, "ZA4", QStringLiteral("\"Evrak No\" Alanı zorunludur"), {12, 94, 500, 20});
    ZA5 = check(TabAyarlar, "ZA5", QStringLiteral("Rapor satırları çizgili olsun"), {20, 280, 500, 20});
    app_vers_check = check(TabAyarlar, "app_vers_check",
                           QStringLiteral("Açılışta yeni sürüm kontrolü yap ( haftada bir defa )"), {20, 306, 500, 20});

    // Tab "Fiyat Seçim Ayarları"
    TabFiyat = new QWidget;
    TabFiyat->setObjectName(QStringLiteral("TabFiyat"));
    // FIY5 and FIY6 store the index, 0 to 4, of one of these items.
    const QStringList prices = {QStringLiteral("Fiyat 1"), QStringLiteral("Fiyat 2"), QStringLiteral("Fiyat 3"),
                                QStringLiteral("Fiyat 4"), QStringLiteral("Fiyat Getirme")};
    label(TabFiyat, QStringLiteral("Stok Girişinde Kullanılacak Fiyat"), {12, 14, 250, 20});
    FIY5 = list(TabFiyat, "FIY5", prices, {270, 12, 150, 24});
    label(TabFiyat, QStringLiteral("Stok Çıkışında Kullanılacak Fiyat"), {12, 46, 250, 20});
    FIY6 = list(TabFiyat, "FIY6", prices, {270, 44, 150, 24});
    label(TabFiyat, QStringLiteral("Giriş/Çıkış işlemlerinde iskonto uygulaması :"), {12, 86, 500, 20});
    ISAY = list(TabFiyat, "ISAY",
                {QStringLiteral("Kullanma"),
                 QStringLiteral("Stok kartında bulunan iskonto oranın stok hareket çıkışlarında kullan"),
                 QStringLiteral("Stok kartında bulunan iskonto oranın stok hareket girişlerinde kullan")},
                {12, 108, 510, 24});
    label(TabFiyat, QStringLiteral("Giriş/Çıkış işlemlerinde kdv uygulaması :"), {12, 146, 500, 20});
    KDAY = list(TabFiyat, "KDAY",
                {QStringLiteral("Kullanma"),
                 QStringLiteral("Stok kartında bulunan kdv oranını stok hareket çıkışlarında kullan"),
                 QStringLiteral("Stok kartında bulunan kdv oranını stok hareket girişinde kullan"),
                 QStringLiteral("Kdv oranını Giriş ve Çıkışta kullan")},
                {12, 168, 510, 24});

    // Tab "Genel Liste Ayarları"
    TabListe = new QWidget;
    TabListe->setObjectName(QStringLiteral("TabListe"));
    AY0 = check(TabListe, "AY0", QStringLiteral("Otomatik yüklenen açılır liste kutularını kilitleme"), {12, 10, 500, 20});
    label(TabListe, QStringLiteral("Stok Hareket Kayıtları\nEvrak No İçin Sabit Tanımları"), {12, 38, 250, 34});
    DBGrid1 = grid(TabListe, "DBGrid1", {12, 74, 250, 250});
    label(TabListe, QStringLiteral("Stok Hareket Kayıtları\nSat./Müş.Kodu İçin Sabit Tanımları"), {272, 38, 250, 34});
    DBGrid2 = grid(TabListe, "DBGrid2", {272, 74, 256, 250});
    // Routes key presses of both grids to eventFilter, which handles Insert, Down on the last row
    // and Ctrl+Del.
    DBGrid1->installEventFilter(this);
    DBGrid2->installEventFilter(this);

    // addTab reparents the three pages, which were created without a parent.
    PageControl1->addTab(TabAyarlar, QStringLiteral("Ayarlar"));
    PageControl1->addTab(TabFiyat, QStringLiteral("Fiyat Seçim Ayarları"));
    PageControl1->addTab(TabListe, QStringLiteral("Genel Liste Ayarları"));

    RzButton9 = new QPushButton(QStringLiteral("Ayarları Kaydet"), this);
    RzButton9->setObjectName(QStringLiteral("RzButton9"));
    RzButton9->setGeometry(336, 392, 120, 28);
    RzButton1 = new QPushButton(QStringLiteral("Çıkış"), this);
    RzButton1->setObjectName(QStringLiteral("RzButton1"));
    RzButton1->setGeometry(462, 392, 90, 28);

    connect(RzButton9, &QPushButton::clicked, this, &Tgenel_ayarlar::saveSettings);
    connect(RzButton1, &QPushButton::clicked, this, &QDialog::close);
    EnableWindowDrag(this, {this, TabAyarlar, TabFiyat, TabListe});
}

void Tgenel_ayarlar::LoadFromSettings()
{
    const IniFile ini = Ayarlar();
    AY9->setChecked(ini.readBool(kGenel, QStringLiteral("AY9"), false));
    // AY0 defaults to checked when its key is missing; every other checkbox defaults to unchecked.
    AY0->setChecked(ini.readBool(kGenel, QStringLiteral("AY0"), true));
    ZA1->setChecked(ini.readBool(kGenel, QStringLiteral("ZA1"), false));
    ZA2->setChecked(ini.readBool(kGenel, QStringLiteral("ZA2"), false));
    ZA3->setChecked(ini.readBool(kGenel, QStringLiteral("ZA3"), false));
    ZA4->setChecked(ini.readBool(kGenel, QStringLiteral("ZA4"), false));
    ZA5->setChecked(ini.readBool(kGenel, QStringLiteral("ZA5"), false));
    // A stored index that is out of range falls back to 0. For example, KDAY has 4 items, so a
    // stored 7 or -1 selects the first.
    const auto index = [&](QComboBox *box, const char *key) {
        const int i = ini.readInteger(kFiyat, QString::fromLatin1(key), 0);
        box->setCurrentIndex(i >= 0 && i < box->count() ? i : 0);
    };
    index(FIY5, "FIY5");
    index(FIY6, "FIY6");
    index(ISAY, "ISAY");
    index(KDAY, "KDAY");
    // These two are read from sections other than kGenel and kFiyat, matching where saveSettings
    // writes them.
    SpinEdit5->setValue(ini.readInteger(QStringLiteral("CEK_AYARLARI"), QStringLiteral("GUN5"), 0));
    app_vers_check->setChecked(ini.readBool(QStringLiteral("AYARLAR"), QStringLiteral("app_vers_check"), false));
}

void Tgenel_ayarlar::setFixedLists(SqlDataSet *evraknoGc, SqlDataSet *smkGc)
{
    // Both datasets are used right away here, so neither may be null. listOf, openLists and
    // closeLists later work from these pointers.
    m_evrakno = evraknoGc;
    m_smk = smkGc;
    m_evrakno->setFieldTitle(QStringLiteral("valx"), QStringLiteral("Evrak No"));
    m_smk->setFieldTitle(QStringLiteral("valx"), QStringLiteral("Sat./Müş.Kodu"));
    for (SqlDataSet *ds : {m_evrakno, m_smk})
        ds->setFieldTitle(QStringLiteral("giris"), QStringLiteral("Giriş"));
    // Each grid is bound to its dataset's model; listOf pairs them back by grid.
    DBGrid1->setModel(m_evrakno->model());
    DBGrid2->setModel(m_smk->model());
}

SqlDataSet *Tgenel_ayarlar::listOf(QTableView *grid) const
{
    // Returns null for any other view, which makes addRow and deleteRow do nothing.
    return grid == DBGrid1 ? m_evrakno : grid == DBGrid2 ? m_smk : nullptr;
}

void Tgenel_ayarlar::addRow(QTableView *grid)
{
    SqlDataSet *ds = listOf(grid);
    if (!ds || !ds->isOpen())
        return;
    // A negative row from append means no row was added, so nothing is selected.
    const int row = ds->append();
    if (row >= 0) {
        // Puts the cursor on the first column of the new row and opens its editor at once.
        grid->setCurrentIndex(grid->model()->index(row, 0));
        grid->edit(grid->currentIndex());
    }
}

void Tgenel_ayarlar::deleteRow(QTableView *grid)
{
    SqlDataSet *ds = listOf(grid);
    // Needs an open list and a current cell. Otherwise eventFilter still swallows the key but
    // nothing happens.
    if (!ds || !ds->isOpen() || !grid->currentIndex().isValid())
        return;
    try {
        ds->deleteRow(grid->currentIndex().row());
    } catch (const DbError &e) {
        // A database error is reported through ReportSqlFailure instead of leaving the event
        // filter.
        ReportSqlFailure(ds->objectName(), e.message(), e.statement());
    }
}

bool Tgenel_ayarlar::eventFilter(QObject *watched, QEvent *event)
{
    auto *grid = qobject_cast<QTableView *>(watched);
    if (grid && event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        // True when no cell is current or the current row is the last. For example, with 5 rows,
        // Down on row 4 adds a row, while Down on row 3 just moves.
        const bool atEnd = !grid->currentIndex().isValid() ||
                           grid->currentIndex().row() == grid->model()->rowCount() - 1;
        // Ctrl must be the only modifier, so Ctrl+Shift+Del is passed on.
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) {
            deleteRow(grid);
            // Returning true keeps the grid from also handling the key.
            return true;
        }
        // A new row at the end, as the arrow below the last row or Insert gives it.
        if (e->key() == Qt::Key_Insert || (e->key() == Qt::Key_Down && atEnd)) {
            addRow(grid);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tgenel_ayarlar::saveSettings()
{
    // Combo boxes are stored as indexes, the form that LoadFromSettings reads back and clamps.
    IniFile ini = Ayarlar();
    // Stops at the first write that fails (a full disk fails them all).
    const bool saved =
        ini.writeBool(QStringLiteral("AYARLAR"), QStringLiteral("app_vers_check"), app_vers_check->isChecked()) &&
        ini.writeBool(kGenel, QStringLiteral("AY0"), AY0->isChecked()) &&
        ini.writeBool(kGenel, QStringLiteral("AY9"), AY9->isChecked()) &&
        ini.writeBool(kGenel, QStringLiteral("ZA1"), ZA1->isChecked()) &&
        ini.writeBool(kGenel, QStringLiteral("ZA2"), ZA2->isChecked()) &&
        ini.writeBool(kGenel, QStringLiteral("ZA3"), ZA3->isChecked()) &&
        ini.writeBool(kGenel, QStringLiteral("ZA4"), ZA4->isChecked()) &&
        ini.writeBool(kGenel, QStringLiteral("ZA5"), ZA5->isChecked()) &&
        ini.writeInteger(kFiyat, QStringLiteral("FIY5"), FIY5->currentIndex()) &&
        ini.writeInteger(kFiyat, QStringLiteral("FIY6"), FIY6->currentIndex()) &&
        ini.writeInteger(kFiyat, QStringLiteral("ISAY"), ISAY->currentIndex()) &&
        ini.writeInteger(kFiyat, QStringLiteral("KDAY"), KDAY->currentIndex()) &&
        ini.writeInteger(QStringLiteral("CEK_AYARLARI"), QStringLiteral("GUN5"), SpinEdit5->value());
    // On any failed write, the error text comes from the ini object and the success message is
    // skipped.
    if (!saved) {
        msg::dialog(msg::Kind::Error, ini.writeFailureText(), msg::Ok, msg::Ok, this);
        return;
    }
    msg::dialog(msg::Kind::Information, QStringLiteral("\r\nAyarlar kaydedildi."), msg::Ok, msg::Ok, this);
}

void Tgenel_ayarlar::showEvent(QShowEvent *event)
{
    // Setup runs only on an opening accepted by showing::isOpening; other show events skip it.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // m_changeAllowed is read at each opening, so a change to it takes effect the next time the
    // window opens.
    RzButton9->setEnabled(m_changeAllowed);
    TabAyarlar->setEnabled(m_changeAllowed);
    TabFiyat->setEnabled(m_changeAllowed);
    PageControl1->setCurrentIndex(0);
    openLists();
    QDialog::showEvent(event);
}

void Tgenel_ayarlar::keyPressEvent(QKeyEvent *event)
{
    // F12 closes the dialog like the Çıkış button. QDialog's close path goes through reject to
    // done, so the lists are closed too.
    if (event->key() == Qt::Key_F12) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tgenel_ayarlar::done(int result)
{
    // Every way out (Çıkış, the close box, Esc, F12) ends here, so pending list edits are posted
    // before the dialog finishes.
    closeLists();
    QDialog::done(result);
}

void Tgenel_ayarlar::openLists()
{
    // A failure to open one list is reported and does not stop the other list from opening.
    for (SqlDataSet *ds : {m_evrakno, m_smk}) {
        if (!ds)
            continue;
        try {
            ds->open();
        } catch (const DbError &e) {
            ReportSqlFailure(ds->objectName(), e.message(), e.statement());
        }
    }
    for (QTableView *g : {DBGrid1, DBGrid2}) {
        // Only an open list gets its hidden fields applied and its first column sized.
        if (SqlDataSet *ds = listOf(g); ds && ds->isOpen()) {
            HideHiddenFields(g, *ds);
            // The width is set in average characters. For example, with a 7-pixel average, 18
            // gives 126 pixels for Evrak No and 21 gives 147 pixels for Sat./Müş.Kodu.
            g->setColumnWidth(0, g->fontMetrics().averageCharWidth() * (g == DBGrid1 ? 18 : 21));
        }
    }
}

void Tgenel_ayarlar::closeLists()
{
    // A change still pending in a list is posted before the list closes.
    for (SqlDataSet *ds : {m_evrakno, m_smk}) {
        if (!ds || !ds->isOpen())
            continue;
        try {
            ds->post();
        } catch (const DbError &e) {
            ReportSqlFailure(ds->objectName(), e.message(), e.statement());
        }
        // The list is closed whether or not the post succeeded; a failed post has already been
        // reported.
        ds->close();
    }
}
