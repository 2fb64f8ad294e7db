/*
 * Builds the login window: a company list from table kblg, user-name and password fields,
 * clickable caption labels, and three menus for other settings, help links and colours. Each
 * opening show resets the nine colours to their defaults, overlays any stored in section KLST_C,
 * applies them, loads an optional skin and opens the database named in the settings file, with a
 * small status window shown meanwhile. LoginClick checks the connection, the company code, the
 * password digest against the stored users and the user's access to the company, and only then
 * sets the active company and user globals and accepts. Colour changes from the background's
 * context menu are applied and written back at once.
 */
#include "shell/frm_sifreyigirin.h"

#include "db/login_checks.h"
#include "platform/desktop.h"
#include "platform/filedialogs.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/protected_files.h"
#include "shell/color_text.h"
#include "shell/frm_error_form.h"
#include "shell/frm_iletisim_formu.h"
#include "shell/frm_kullanici_islemleri.h"
#include "shell/frm_sayforayar.h"
#include "db/sql_literals.h"
#include "platform/turkish_text.h"
#include "platform/window_opening.h"
#include "shell/applog.h"
#include "common/maker_links.h"
#include "db/program_globals.h"
#include "shell/settings.h"
#include "db/sql_dialect.h"
#include "db/schema_upgrade.h"
#include "shell/widgets/window_drag.h"
#include "platform/password_edit.h"

#include <QApplication>
#include <QBitmap>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QScreen>
#include <QGuiApplication>
#include <QTableView>
#include <QToolButton>

using namespace ProgramGlobals;

QPointer<Tsifreyigirin> sifreyigirin;

namespace {

// The settings section that holds the nine colour keys.
const QString kColors = QStringLiteral("KLST_C");

// Pairs a settings key with a pointer to the Tsifreyigirin member it fills and with the text
// parsed as its default; a key's position in kColorKeys is its colour-menu tag and its colourField
// index.
struct ColorKey {
    const char *key;
    QColor Tsifreyigirin::*field;
    const char *fallback;
};

// Field, settings key and default of the nine colours, in the colour menu's tag order.
const ColorKey kColorKeys[] = {
    {"mcizgirenk", &Tsifreyigirin::mcizgirenk, "$00B3B5BD"},
    {"myazirenk", &Tsifreyigirin::myazirenk, "clWhite"},
    {"myazirenkuzerinde", &Tsifreyigirin::myazirenkuzerinde, "clYellow"},
    {"pzemin", &Tsifreyigirin::pzemin, "$00D9A8AE"},
    {"petiket", &Tsifreyigirin::petiket, "$00000040"},
    {"peditcolor", &Tsifreyigirin::peditcolor, "$00EACED1"},
    {"digeretiketrenk", &Tsifreyigirin::digeretiketrenk, "$00D5C8C8"},
    {"tanimlikulyazi", &Tsifreyigirin::tanimlikulyazi, "$0080FFFF"},
    {"tanimlikulzemin", &Tsifreyigirin::tanimlikulzemin, "$00A46A59"},
};

// The small status window shown while the login window builds itself.
class Tarabirimdrm : public QFrame
{
public:
    // Parentless, so it is a top-level window of its own; it lives on FormShow's stack and is
    // destroyed when FormShow returns.
    Tarabirimdrm() : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("arabirimdrm"));
        setFixedSize(332, 41);
        setFrameShape(QFrame::Box);
        m_panel = new QLabel(this);
        m_panel->setGeometry(2, 2, 328, 37);
        m_panel->setAlignment(Qt::AlignCenter);
        // A failed connection is told while it shows.
        msg::stepAsideWhileAsking(this);
    }
    // The window is centred on the primary screen only when it first appears. Every call repaints
    // at once, because FormShow does not return to the event loop between its steps.
    void say(const QString &text)
    {
        m_panel->setText(text);
        if (!isVisible()) {
            if (QScreen *s = QGuiApplication::primaryScreen())
                move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
            show();
        }
        repaint();
    }

private:
    QLabel *m_panel;
};

// Tag 1 marks the labels that ApplyColors recolours with digeretiketrenk; caption labels carry tag
// 2.
QLabel *plainLabel(QWidget *parent, const QString &text, int tag, QRect geometry)
{
    auto *l = new QLabel(text, parent);
    l->setProperty("Tag", tag);
    l->setGeometry(geometry);
    return l;
}

// The fallback background when R1.bmp is missing: a top-to-bottom gradient between two fixed
// colours, sized to the window.
QPixmap plainBackground(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x3a, 0x4a, 0x78));
    g.setColorAt(1, QColor(0x1c, 0x24, 0x40));
    p.fillRect(pm.rect(), g);
    return pm;
}

} // namespace

// CaptionLabel ---------------------------------------------------------------

CaptionLabel::CaptionLabel(const QString &text, int tag, QWidget *parent) : QLabel(text, parent), m_tag(tag)
{
    // The Tag property lets labelsWithTag find caption labels among all the QLabel children.
    setProperty("Tag", tag);
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    // Starts in the non-hover look; ApplyColors supplies the real colours later through setColors.
    paintState(false);
}

void CaptionLabel::setColors(const QColor &normal, const QColor &hover)
{
    m_normal = normal;
    m_hover = hover;
    // Repaints with the new colours in the current mouse state, so a label recoloured while
    // hovered keeps its bold hover look.
    paintState(underMouse());
}

void CaptionLabel::paintState(bool hover)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, hover ? m_hover : m_normal);
    setPalette(pal);
    QFont f = font();
    // Bold marks the hovered caption in addition to the hover colour, and plain text returns when
    // the mouse leaves.
    f.setBold(hover);
    setFont(f);
}

void CaptionLabel::enterEvent(QEnterEvent *event)
{
    paintState(true);
    QLabel::enterEvent(event);
}

void CaptionLabel::leaveEvent(QEvent *event)
{
    paintState(false);
    QLabel::leaveEvent(event);
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Emits only when the left button is released inside the label, so pressing and then dragging
    // off cancels the click, as on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

// Tsifreyigirin ---------------------------------------------------------------

Tsifreyigirin::Tsifreyigirin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sifreyigirin"));
    setWindowTitle(QStringLiteral("Depora"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(480, 290);

    imgx = new QLabel(this);
    imgx->setObjectName(QStringLiteral("imgx"));
    // The picture label covers the whole window as its background; loadSkin fits it again once the
    // skin has set the window's size.
    imgx->setGeometry(rect());
    imgx->setScaledContents(true);
    imgx->setContextMenuPolicy(Qt::CustomContextMenu);

    Label12 = plainLabel(this, QString(), 1, {24, 10, 330, 40});
    Label12->setObjectName(QStringLiteral("Label12"));

    auto *shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(14, 56, 452, 184);

    plainLabel(this, QStringLiteral("Şirketler"), 1, {24, 62, 200, 20});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(24, 84, 200, 146);
    // With headers, scroll bars, grid lines and editing off, the grid acts as a plain
    // single-choice list of company names.
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setShowGrid(false);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The model belongs to the dialog and is refilled by openCompanies on each opening show.
    TKULLANICI = new QSqlQueryModel(this);
    TKULLANICI->setObjectName(QStringLiteral("TKULLANICI"));
    DBGrid1->setModel(TKULLANICI);

    plainLabel(this, QStringLiteral("Kullanıcı Adı"), 1, {244, 62, 210, 20});
    edtUname = new QLineEdit(this);
    edtUname->setObjectName(QStringLiteral("edtUname"));
    edtUname->setGeometry(244, 84, 210, 26);
    plainLabel(this, QStringLiteral("Parola"), 1, {244, 118, 210, 20});
    edtUPass = new QLineEdit(this);
    edtUPass->setObjectName(QStringLiteral("edtUPass"));
    showTypedAsStars(edtUPass);
    edtUPass->setGeometry(244, 140, 210, 26);
    // The filter on the password field turns Escape into clearing it and Up and Down into company
    // moves; see eventFilter.
    edtUPass->installEventFilter(this);

    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    // Tag 2 makes these four captions take the menu text colours from ApplyColors.
    Button1 = new CaptionLabel(QStringLiteral("GİRİŞ"), 2, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(244, 190, 100, 28);
    Button1->setFont(big);
    Label1 = new CaptionLabel(QStringLiteral("VAZGEÇ"), 2, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(356, 190, 100, 28);
    Label1->setFont(big);
    Label10 = new CaptionLabel(QStringLiteral("DİĞER İŞLEMLER"), 2, this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setGeometry(24, 254, 180, 24);
    Label11 = new CaptionLabel(QStringLiteral("İLETİŞİM FORMU"), 2, this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setGeometry(220, 254, 180, 24);

    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("_"));
    SpeedButton2->setToolTip(QStringLiteral("Simge durumuna küçült"));
    SpeedButton2->setAutoRaise(true);
    SpeedButton2->setGeometry(418, 8, 24, 22);
    Button2 = new QToolButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("X"));
    Button2->setToolTip(QStringLiteral("Kapat"));
    Button2->setAutoRaise(true);
    Button2->setGeometry(446, 8, 24, 22);

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));

    // The menus must exist before the connections below, which pop them up.
    buildMenus();

    connect(Button1, &CaptionLabel::clicked, this, &Tsifreyigirin::LoginClick);
    connect(Label1, &CaptionLabel::clicked, this, &Tsifreyigirin::VazgecClick);
    connect(Label10, &CaptionLabel::clicked, this,
            [this] { mnother->popup(Label10->mapToGlobal(QPoint(0, Label10->height()))); });
    connect(Label11, &CaptionLabel::clicked, this, &Tsifreyigirin::ContactWindowClick);
    connect(Button2, &QToolButton::clicked, this, &Tsifreyigirin::CloseClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &QWidget::showMinimized);
    // Clicking a company moves the focus to the password field, ready for typing.
    connect(DBGrid1, &QTableView::clicked, this, [this] { edtUPass->setFocus(); });
    // The viewport point is mapped to screen coordinates so the menu opens where the click was.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ppcon->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // The right button opens the grid menu only: its "VT Alan Kontrol" works
    // on the company chosen before.
    DBGrid1->viewport()->installEventFilter(this);
    connect(imgx, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { mnColorSelect->popup(imgx->mapToGlobal(p)); });
    // Dragging the background picture or the version label moves the window, which matters once
    // loadSkin removes the frame.
    EnableWindowDrag(this, {imgx, Label12});

    // The defaults are set here too, so the colour fields hold valid values before the first show.
    for (const ColorKey &k : kColorKeys)
        this->*k.field = ColorFromText(QString::fromLatin1(k.fallback), Qt::black);
}

Tsifreyigirin::~Tsifreyigirin()
{
    // The global is cleared only when it points at this window, so destroying another instance
    // leaves it alone.
    if (sifreyigirin == this)
        sifreyigirin = nullptr;
}

void Tsifreyigirin::buildMenus()
{
    mnother = new QMenu(this);
    mnother->setObjectName(QStringLiteral("mnother"));
    // Adds an action with an object name and connects its triggered signal to the callable; the
    // menu is the context object, so the connection ends with the menu.
    const auto add = [](QMenu *m, const char *name, const QString &caption, auto slot) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, m, slot);
        return a;
    };
    // Turns an address into a callable that opens it in the system browser and reports a failure
    // over this window.
    const auto url = [this](const QString &address) { return [this, address] { desktop::openUrlOrSay(address, this); }; };
    add(mnother, "SayisalFormatAyarlari1", QStringLiteral("Sayısal Format Ayarları"), [this] { NumberFormatsClick(); });
    add(mnother, "DigerAyarlar1", QStringLiteral("Diğer Ayarlar"), [this] { OtherSettingsClick(); });
    add(mnother, "ProgramiKokDiziniyleKopyala1", QStringLiteral("Programı Kök Diziniyle Kopyala"),
        [this] { CopyProgramFolderClick(); });
    mnother->addSeparator();
    add(mnother, "Hakkinda1", QStringLiteral("Hakkında"), [this] { AboutClick(); });
    mnother->addSeparator();
    add(mnother, "Norvel1", QStringLiteral("Norvel"), url(maker::kMainSite));
    add(mnother, "NorvelForum1", QStringLiteral("Norvel Forum"), url(maker::kForum));
    add(mnother, "IletisimFormu1", QStringLiteral("İletişim Formu"), url(maker::kMailForm));
    add(mnother, "IstekHataBildirimi1", QStringLiteral("İstek && Hata Bildirimi"), url(maker::kRequestsAndErrors));
    add(mnother, "HatalarveCozumleri1", QStringLiteral("Hatalar ve Çözümleri"), url(maker::kKnownErrors));

    ppcon = new QMenu(this);
    ppcon->setObjectName(QStringLiteral("ppcon"));
    // Both of these items open the contact window.
    add(ppcon, "Hakkinda2", QStringLiteral("Hakkında"), [this] { ContactWindowClick(); });
    add(ppcon, "BirSorum1", QStringLiteral("Bir Sorum/Sorunum/İsteğim var"), [this] { ContactWindowClick(); });
    add(ppcon, "UzakMasaUstu1", QStringLiteral("Uzak Masa Üstü Bağlantı Programı"), url(maker::kRemoteSupport));
    ppcon->addSeparator();
    add(ppcon, "LogGoster1", QStringLiteral("Log Göster"), [this] { ShowLogClick(); });
    // Runs the schema check on the company selected before the menu opened, since right clicks
    // never change the selection.
    add(ppcon, "VTAlanKontrol1", QStringLiteral("VT Alan Kontrol"), [this] { VTGncellemeKontrol1Click(); });

    mnColorSelect = new QMenu(this);
    mnColorSelect->setObjectName(QStringLiteral("mnColorSelect"));
    // A heading is a disabled action that only groups the items under it.
    const auto heading = [this](const QString &text) { mnColorSelect->addAction(text)->setEnabled(false); };
    const auto colorItem = [this](int tag, const QString &text) {
        QAction *a = mnColorSelect->addAction(text);
        a->setObjectName(QStringLiteral("renk%1").arg(tag));
        // The tag is the index into kColorKeys and is also stored as the action's data.
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { ChooseColor(tag); });
    };
    heading(QStringLiteral("--- Menü ---"));
    colorItem(0, QStringLiteral("Çizgi rengi"));
    colorItem(1, QStringLiteral("Yazı rengi (normal)"));
    colorItem(2, QStringLiteral("yazı rengi (üzerinde)"));
    heading(QStringLiteral("--- Parola Formu ---"));
    colorItem(3, QStringLiteral("Zemin rengi"));
    colorItem(4, QStringLiteral("Etiken yazı rengi"));
    colorItem(5, QStringLiteral("Metin kutusu zemin rengi"));
    colorItem(6, QStringLiteral("Diğer etiketler için yazı rengi"));
    heading(QStringLiteral("--- Kullanıcı Listesi ---"));
    colorItem(7, QStringLiteral("Tanımlı Kullanıcılar yazı rengi"));
    colorItem(8, QStringLiteral("Tanımlı Kullanıcılar zemin rengi"));
    mnColorSelect->addSeparator();
    // Restores all nine defaults and stores them at once.
    QAction *defaults = mnColorSelect->addAction(QStringLiteral("Varsayılan Renk Ayarları"));
    defaults->setObjectName(QStringLiteral("VarsayilanRenkAyarlari1"));
    connect(defaults, &QAction::triggered, this, &Tsifreyigirin::DefaultColorsClick);
}

DbSettings Tsifreyigirin::SettingsFromFile()
{
    // The embedded database unless the file asks for the data source: a file
    // without the key (the label program may have made it) keeps the
    // embedded database too.
    const bool odbc = Ayarlar().readBool(QStringLiteral("SQLConf"), QStringLiteral("isODBC"), false);
    // Returns the data source "test" when isODBC is true in section SQLConf, and otherwise the
    // database in the program folder.
    return odbc ? DbSettings::odbc(QStringLiteral("test")) : DbSettings::sqliteInAppDir();
}

void Tsifreyigirin::showEvent(QShowEvent *event)
{
    // Only an opening show runs FormShow; any other show skips reloading the colours and
    // reconnecting.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    FormShow();
    QDialog::showEvent(event);
}

void Tsifreyigirin::FormShow()
{
    // The colours start again from their defaults on each opening, so a key removed from the file
    // returns to its default.
    for (const ColorKey &k : kColorKeys)
        this->*k.field = ColorFromText(QString::fromLatin1(k.fallback), Qt::black);
    Label12->setText(QString::fromLatin1("Depora v2.3.1") + u'\n' + QStringLiteral("Güncelleme : 22.07.2014"));
    const IniFile ini = Ayarlar();
    // Without a settings file the defaults stand and the user-name field keeps its text.
    if (ini.exists()) {
        for (const ColorKey &k : kColorKeys)
            this->*k.field = ColorFromText(ini.readString(kColors, QString::fromLatin1(k.key)), this->*k.field);
        edtUname->setText(ini.readString(QStringLiteral("SQLConf"), QStringLiteral("LUser")));
    }
    ApplyColors();

    // The status window lives on this stack frame; say repaints it at once because no events run
    // between the steps.
    Tarabirimdrm status;
    status.say(QStringLiteral("Arabirim oluşturuluyor lütfen bekleyin..."));
    loadSkin();
    status.say(QStringLiteral("Veri tabanı bağlantısı sağlanıyor lütfen bekleyin..."));
    // The database is opened on every opening show, so a connection closed by VAZGEÇ is opened
    // again the next time.
    openCompanies();
    status.hide();
    // Cleared on each opening and set only by a successful LoginClick.
    klnc_SDR = false;
    // The password field gets the focus when a remembered user name was loaded.
    if (edtUname->text().isEmpty())
        edtUname->setFocus();
    else
        edtUPass->setFocus();
}

void Tsifreyigirin::loadSkin()
{
    // The skin pictures are optional: without the shape picture the window
    // keeps its frame and a plain background.
    const QString dir = AppDir + QStringLiteral("interface/");
    const QImage shape(findFileNoCase(dir, QStringLiteral("rx.BMP")));
    // m_skinned records whether the window lost its frame for the shaped skin.
    m_skinned = !shape.isNull();
    if (m_skinned) {
        // The frame is removed and the window takes the size of rx.BMP.
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setFixedSize(shape.size());
        // Pure white pixels of the shape picture are cut out of the window, and every other pixel
        // stays part of it, giving the window the picture's outline.
        setMask(QBitmap::fromImage(shape.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor)));
    }
    // Fitted again because a skin may have changed the window's size.
    imgx->setGeometry(rect());
    QPixmap background(findFileNoCase(dir, QStringLiteral("R1.bmp")));
    imgx->setPixmap(background.isNull() ? plainBackground(size()) : background);
}

void Tsifreyigirin::openCompanies()
{
    // The list counts as open only once the query has run without error and every row has been
    // fetched.
    m_listOpen = false;
    TKULLANICI->clear();
    QString error;
    // A settings object held in m_settings takes precedence over the settings file.
    const DbSettings settings = m_settings ? *m_settings : SettingsFromFile();
    if (appdb::open(settings, &error)) {
        TKULLANICI->setQuery(QStringLiteral("select * from kblg"), appdb::current()->db());
        if (TKULLANICI->lastError().isValid())
            error = TKULLANICI->lastError().text();
        else {
            // Every row is fetched so that rowCount is the full number of companies used by
            // companyCount and by the Up and Down moves.
            while (TKULLANICI->canFetchMore())
                TKULLANICI->fetchMore();
            m_listOpen = true;
        }
    }
    // A failed connection and a failed query both end here with their error text; the list stays
    // closed and LoginClick refuses to go on.
    if (!m_listOpen) {
        msg::box(QStringLiteral("Hata Oluştu"), QStringLiteral("Hata Oluştu : ") + error, msg::Icon::Error, msg::Ok,
                 msg::Ok, this);
        return;
    }
    // Only the company name shows.
    const QSqlRecord r = TKULLANICI->record();
    // Hides every column whose name is not AD, compared without case; with no AD column the grid
    // shows nothing.
    for (int c = 0; c < r.count(); ++c)
        DBGrid1->setColumnHidden(c, r.fieldName(c).compare(QLatin1String("AD"), Qt::CaseInsensitive) != 0);
    // Selects the first company; with no rows selectCompany does nothing.
    selectCompany(0);
}

int Tsifreyigirin::companyCount() const
{
    // Zero while the list is not open, so rows left over from a failed query never count.
    return m_listOpen ? TKULLANICI->rowCount() : 0;
}

void Tsifreyigirin::selectCompany(int row)
{
    // Rows out of range are ignored, so Up on the first row or Down on the last keeps the
    // selection. Example: with 3 companies, Down on row 2 asks for row 3, and nothing moves.
    if (row < 0 || row >= companyCount())
        return;
    DBGrid1->selectRow(row);
    DBGrid1->setCurrentIndex(TKULLANICI->index(row, 0));
}

QString Tsifreyigirin::selectedCode() const
{
    const int row = DBGrid1->currentIndex().row();
    // With no current row the code is empty, which isValidCompanyCode is then left to judge.
    return row < 0 ? QString() : TKULLANICI->record(row).value(QStringLiteral("KOD")).toString();
}

QString Tsifreyigirin::selectedName() const
{
    const int row = DBGrid1->currentIndex().row();
    return row < 0 ? QString() : TKULLANICI->record(row).value(QStringLiteral("AD")).toString();
}

void Tsifreyigirin::LoginClick()
{
    // Checked first, so nothing below runs on a closed connection or a failed list.
    if (!appdb::isOpen() || !m_listOpen) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("Veri tabanı bağlantısı bulunamadı."), msg::Icon::Warning,
                 msg::Ok, msg::Ok, this);
        return;
    }
    if (companyCount() == 0) {
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nTANIMLI HİÇBİR KULLANICI YOK...\r\n\r\nKullanıcı işlemlerini kullanarak Yeni bir "
                                "kullanıcı tanımlayınız."),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    const QString code = selectedCode();
    // The code becomes part of table names, settings keys and folders.
    if (!isValidCompanyCode(code)) {
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nBu şirkete girilemez: şirket kodu \"") + code +
                     QStringLiteral("\" geçersiz.\r\n\r\nŞirket kodu en çok 10 harf, rakam veya alt çizgiden "
                                    "oluşmalıdır."),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }

    // The field is rewritten with TurkishUpperCase's result, and that text is what gets checked,
    // logged and remembered.
    edtUname->setText(TurkishUpperCase(edtUname->text()));
    const QString userName = edtUname->text();
    // A password no stored user can have is wrong without a look at the users.
    const std::optional<QString> hash = PasswordDigest(edtUPass->text());
    // UserCheckSystem is called only when a digest exists; an id below 1 means no user matched.
    const std::int32_t userId = hash ? UserCheckSystem(userName, *hash) : 0;
    if (userId < 1) {
        // Only the user name is logged, never the password.
        WriteAppLog(QStringLiteral("Hatalı kullanıcı adı veya parola:Kullanıcı Adı:") + userName);
        msg::box(QStringLiteral("Giriş Başarısız"), QStringLiteral("\r\nHatalı Kullanıcı Adı veya Parola !"),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }

    // Each of the three results is told apart; only the one that is neither a failure nor a
    // refusal goes on.
    const CompanyAccess access = CheckCompanyAccess(userId, code);
    if (access == CompanyAccess::CheckFailed) {
        msg::showMessage(QStringLiteral("Kontrol başarısız! [1] >> Veri tabanında [users2kblg] isimli tablo "
                                        "olmayabilir!"),
                         this);
        return;
    }
    if (access == CompanyAccess::Refused) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nAktif şirket'e girme yetkiniz yok!"),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }

    // The globals change only after every check has passed.
    klnc_SDR = true;
    ActiveCompanyCode = code;
    ActiveCompanyName = selectedName();
    // LoginPassword keeps the digest, not the typed text.
    LoginPassword = *hash;
    CurrentUserID = userId;
    // The login stands; only the name shown next time is not remembered.
    IniFile ini = Ayarlar();
    // A failed write only warns; the login still completes.
    if (!ini.writeString(QStringLiteral("SQLConf"), QStringLiteral("LUser"), userName))
        msg::dialog(msg::Kind::Warning, ini.writeFailureText(), msg::Ok, msg::Ok, this);
    // The typed password is cleared before the dialog closes, so it is not shown again the next
    // time.
    edtUPass->clear();
    accept();
}

void Tsifreyigirin::VazgecClick()
{
    // Unlike CloseClick, VAZGEÇ also closes the database connection and marks the list closed.
    klnc_SDR = false;
    appdb::close();
    m_listOpen = false;
    done(QDialog::Rejected);
}

void Tsifreyigirin::CloseClick()
{
    klnc_SDR = false;
    // Closes without a login but keeps the connection open.
    done(QDialog::Rejected);
}

void Tsifreyigirin::reject()
{
    // Esc alone does not close the window; F12, the close buttons and VAZGEÇ do.
}

void Tsifreyigirin::closeEvent(QCloseEvent *event)
{
    // CloseClick runs first because reject does nothing here; the base handler then finds the
    // window already hidden.
    if (isVisible())
        CloseClick();
    QDialog::closeEvent(event);
}

void Tsifreyigirin::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere in the window logs in; F12 closes it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        LoginClick();
        return;
    case Qt::Key_F12:
        CloseClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool Tsifreyigirin::eventFilter(QObject *watched, QEvent *event)
{
    // Right-button presses, releases and double clicks on the grid are swallowed, so they never
    // change the selected company.
    if (watched == DBGrid1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        return true;
    if (watched == edtUPass && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = DBGrid1->currentIndex().row();
        // Escape clears only the password and is swallowed here, so the dialog's own Esc handling
        // never sees it.
        if (key == Qt::Key_Escape) {
            edtUPass->clear();
            return true;
        }
        // Up and Down move through the companies without leaving the password field.
        if (key == Qt::Key_Up) {
            selectCompany(row - 1);
            return true;
        }
        if (key == Qt::Key_Down) {
            selectCompany(row + 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsifreyigirin::NumberFormatsClick()
{
    // Created on first use and reused for later openings.
    if (!sayforayar)
        sayforayar = new Tsayforayar(this);
    modal::exec(sayforayar);
}

void Tsifreyigirin::OtherSettingsClick()
{
    // A new other-settings dialog is made on the stack each time, so it always starts from the
    // current settings.
    Tkullanici_islemleri w(this);
    w.LoadFromSettings();
    w.ShowPage(w.DigerAyarlar);
    modal::exec(&w);
}

void Tsifreyigirin::CopyProgramFolderClick()
{
    // A trailing slash is dropped so the comparison with the chosen target can match; a lone "/"
    // is kept.
    QString source = AppDir;
    if (source.size() > 1 && source.endsWith(u'/'))
        source.chop(1);
    const QString target = filedlg::folder(this, QStringLiteral("Yedekleme yapılacak dizini belirleyin"));
    // A cancelled choice, or copying the folder onto itself, stops here.
    if (target.isEmpty() || target == source)
        return;
    // Nothing in the target goes without a question, and no file of the
    // program's goes at all.
    const QStringList clashes = FolderCopyClashes(source, target);
    // Any clash that protectedfiles::refuse turns down stops the whole copy before the question is
    // asked.
    for (const QString &clash : clashes)
        if (protectedfiles::refuse(clash, this))
            return;
    // The question is asked only when there are clashes, and its default answer is No.
    if (!clashes.isEmpty() && msg::dialog(msg::Kind::Confirmation, FolderCopyQuestion(clashes), msg::Yes | msg::No,
                                          msg::No, this) != msg::Yes)
        return;
    QString error;
    if (CopyFolder(source, target, &error))
        msg::dialog(msg::Kind::Information, QStringLiteral("\r\nKopyalama tamamlandı."), msg::Ok, msg::Ok, this);
    else
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nKopyalama yapılamadı.\r\n\r\n") + error, msg::Ok,
                    msg::Ok, this);
}

void Tsifreyigirin::AboutClick()
{
    // The about program is found by name whatever its case, and started from the program folder
    // with one argument.
    const QString about = findFileNoCase(AppDir, QStringLiteral("about"));
    if (QFileInfo(about).isFile())
        desktop::startProcessOrSay(about, {QStringLiteral("Kalvori")}, AppDir, this);
    else
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya bulunamadı.\r\n\r\n") + QDir::toNativeSeparators(about),
                    msg::Ok, msg::Ok, this);
}

void Tsifreyigirin::ContactWindowClick()
{
    // A new contact window for each request, shown modally and destroyed when it closes.
    Tiletisim_formu w(this);
    modal::exec(&w);
}

void Tsifreyigirin::ShowLogClick()
{
    // The file dialog starts in AppLogs only when that folder exists.
    const QString logs = AppDir + QStringLiteral("AppLogs");
    const QString file = filedlg::openFile(this, QStringLiteral("Log Göster"),
                                           QFileInfo(logs).isDir() ? logs : QString(),
                                           QStringLiteral("Log File (*.log)"));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    QStringList lines;
    // The chosen log is read into lines and written as tlog.txt in the program folder, unless that
    // file is protected, and then opened with the system's viewer.
    ReadAppLog(lines, file);
    const QString out = AppDir + QStringLiteral("tlog.txt");
    if (protectedfiles::refuse(out, this))
        return;
    if (SaveLogExport(lines, out))
        desktop::openFileOrSay(out, this);
    else
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosya yazılamadı:\r\n\r\n") + QDir::toNativeSeparators(out),
                    msg::Ok, msg::Ok, this);
}

namespace {

// What the upgrade could not do now, and why; the steps not named were done.
QString UpgradeWaitingText(const QString &code, const UpgradeReport &report)
{
    // Example: with 45 duplicate codes the text lists the first 30 and adds "... (toplam 45 kod)".
    QString text = QStringLiteral("\r\n\"") + code +
                   QStringLiteral("\" şirketinin veri tabanı güncellemesinde bekleyenler var; "
                                  "diğer adımlar yapıldı:\r\n");
    for (const UpgradeReport::Waiting &w : report.waiting)
        text += QStringLiteral("\r\n- ") + w.what + QStringLiteral(": ") + w.why;
    const QStringList &twice = report.duplicateCodes;
    if (!twice.isEmpty())
        text += QStringLiteral("\r\n\r\nBirden çok kartta kayıtlı Stok Kodları:\r\n\r\n") +
                twice.mid(0, 30).join(QStringLiteral("\r\n")) +
                (twice.size() > 30 ? QStringLiteral("\r\n... (toplam %1 kod)").arg(twice.size()) : QString()) +
                QStringLiteral("\r\n\r\nBu kodlar tek karta indirilince güncelleme yeniden yapılmalı; "
                               "o zamana kadar aynı kodla yeni kart açılmasına veri tabanı engel olmaz.");
    return text;
}

} // namespace

void Tsifreyigirin::VTGncellemeKontrol1Click()
{
    // Both a company and an open connection are needed.
    if (companyCount() == 0 || !appdb::current()) {
        msg::showMessage(QStringLiteral("Şirket yok !"), this);
        return;
    }
    const QString code = selectedCode();
    // The wait cursor is restored as soon as the upgrade returns, before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const UpgradeReport report = UpdateFieldOfTable(*appdb::current(), code, Ayarlar());
    QApplication::restoreOverrideCursor();
    // Each result gets its own message kind; Failed adds nothing here.
    switch (report.result) {
    case UpgradeResult::Done:
        msg::dialog(msg::Kind::Information,
                    QStringLiteral("\r\n\"") + code + QStringLiteral("\" şirketinin veri tabanı alanları güncel."),
                    msg::Ok, msg::Ok, this);
        break;
    case UpgradeResult::Waiting:
        msg::dialog(msg::Kind::Warning, UpgradeWaitingText(code, report), msg::Ok, msg::Ok, this);
        break;
    case UpgradeResult::Disabled:
        msg::dialog(msg::Kind::Information,
                    QStringLiteral("\r\nVeri tabanı alan güncellemesi ayarlarda kapalı (SQLConf / sql_ver_new)."),
                    msg::Ok, msg::Ok, this);
        break;
    case UpgradeResult::Failed: break; // shown by the error window already
    }
}

QColor *Tsifreyigirin::colorField(int tag)
{
    // Tags outside 0..8 give null, and ChooseColor then does nothing.
    if (tag < 0 || tag >= int(std::size(kColorKeys)))
        return nullptr;
    return &(this->*kColorKeys[tag].field);
}

void Tsifreyigirin::ChooseColor(int tag)
{
    QColor *field = colorField(tag);
    if (!field)
        return;
    ColorDialog1->setCurrentColor(*field);
    // Only an accepted dialog changes the field; a cancel keeps the old colour.
    if (modal::exec(ColorDialog1) == QDialog::Accepted)
        *field = ColorDialog1->currentColor();
    // Whether or not a colour was chosen, the colours are applied and stored.
    ApplyColors();
    SaveColors();
}

void Tsifreyigirin::DefaultColorsClick()
{
    // Same defaults as the constructor and FormShow use.
    for (const ColorKey &k : kColorKeys)
        this->*k.field = ColorFromText(QString::fromLatin1(k.fallback), Qt::black);
    ApplyColors();
    SaveColors();
}

// Searches all QLabel descendants, caption labels included; a label without a Tag property reads
// as 0, so it matches neither 1 nor 2.
QList<QLabel *> Tsifreyigirin::labelsWithTag(int tag) const
{
    QList<QLabel *> out;
    for (QLabel *l : findChildren<QLabel *>())
        if (l->property("Tag").toInt() == tag)
            out << l;
    return out;
}

void Tsifreyigirin::ApplyColors()
{
    // The grid and both fields share the defined-users colours; the selection background is the
    // text colour made darker by darker(160), which divides its brightness by 1.6.
    const QString list = QStringLiteral("background: %1; color: %2;").arg(tanimlikulzemin.name(), tanimlikulyazi.name());
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { %1 selection-background-color: %2; }")
                               .arg(list, tanimlikulyazi.darker(160).name()));
    edtUname->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(list));
    edtUPass->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(list));
    for (QLabel *l : labelsWithTag(1)) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, digeretiketrenk);
        l->setPalette(pal);
    }
    for (QLabel *l : labelsWithTag(2))
        if (auto *c = qobject_cast<CaptionLabel *>(l))
            c->setColors(myazirenk, myazirenkuzerinde);
    // Shape1 is found by name because no member keeps it.
    for (QFrame *f : findChildren<QFrame *>(QStringLiteral("Shape1")))
        f->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px solid %1; border-radius: 6px; }")
                             .arg(mcizgirenk.name()));
}

void Tsifreyigirin::SaveColors()
{
    IniFile ini = Ayarlar();
    for (const ColorKey &k : kColorKeys) {
        // The first failed write stops the loop after one error message, and the keys after it are
        // not written.
        if (!ini.writeString(kColors, QString::fromLatin1(k.key), ColorToText(this->*k.field))) {
            msg::dialog(msg::Kind::Error, ini.writeFailureText(), msg::Ok, msg::Ok, this);
            return;
        }
    }
}
