/*
 * Builds the other-settings dialog as a stack of two pages: the settings page, with the reminder
 * checkboxes, the day spinners and two read-only folder fields, and the result page.
 * LoadFromSettings fills the first page from section AYARLAR and from the program's backup-folder
 * globals. SON writes every value back, and only when all six writes succeed does it update the
 * globals and switch to the result page. İptal rejects the dialog, ÇIKIŞ accepts it, and the
 * folder fields change only through the folder picker.
 */
#include "shell/frm_kullanici_islemleri.h"

#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "db/program_globals.h"
#include "shell/settings.h"
#include "shell/widgets/window_drag.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

using namespace ProgramGlobals;

// Adds a slash only when one is missing: "C:/yedek" becomes "C:/yedek/", "C:/yedek/" comes back
// unchanged, and an empty string becomes "/".
QString WithTrailingSlash(const QString &folder)
{
    if (folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

namespace {

// The one settings section used by both load and save for all six keys of this dialog.
const QString kSection = QStringLiteral("AYARLAR");

QLabel *label(QWidget *parent, const QString &text, QRect geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setWordWrap(true);
    return l;
}

QSpinBox *daySpin(QWidget *parent, const char *name, int value, QRect geometry)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // The spin box clamps what it is given to 1..28, so a stored 0 loads as 1 and a stored 40
    // loads as 28.
    s->setRange(1, 28);
    s->setValue(value);
    s->setGeometry(geometry);
    s->setToolTip(QStringLiteral("1 ile 27 arası rakam girişi yapınız..."));
    return s;
}

// Builds the "..." button that sits beside a folder field; the hint becomes its tooltip.
QToolButton *dotsButton(QWidget *parent, const char *name, const QString &hint, QRect geometry)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    b->setGeometry(geometry);
    return b;
}

} // namespace

Tkullanici_islemleri::Tkullanici_islemleri(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("kullanici_islemleri"));
    setWindowTitle(QStringLiteral("Kullanıcı İşlemleri"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(470, 330);

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->setGeometry(0, 0, 470, 330);

    // The pages are created without a parent; addWidget on the stack reparents them, so they are
    // destroyed with the dialog.
    DigerAyarlar = new QWidget;
    DigerAyarlar->setObjectName(QStringLiteral("DigerAyarlar"));
    QFont titleFont = font();
    titleFont.setBold(true);
    // A bold font 30% larger than the dialog's, shared by the headings of both pages.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    QLabel *title = label(DigerAyarlar, QStringLiteral("Diğer Ayarlar"), {16, 10, 430, 24});
    title->setFont(titleFont);
    label(DigerAyarlar, QStringLiteral("Yapılan Değişikliklerin Etkili Olması için SON komutuna Tıklayınız."),
          {16, 36, 440, 20});

    BA = new QCheckBox(QStringLiteral("Hiçbir zaman veri tabanı bakımı için beni uyarma."), DigerAyarlar);
    BA->setObjectName(QStringLiteral("BA"));
    BA->setGeometry(16, 66, 440, 20);
    // The starting values 28 and 7 match the defaults LoadFromSettings uses when the keys are
    // missing.
    BAK = daySpin(DigerAyarlar, "BAK", 28, {36, 90, 56, 24});
    label(DigerAyarlar, QStringLiteral("Gündebir denetleme yap."), {100, 92, 300, 20});

    YE = new QCheckBox(QStringLiteral("Hiçbir zaman veri yedekleme işlemi için beni uyarma"), DigerAyarlar);
    YE->setObjectName(QStringLiteral("YE"));
    YE->setGeometry(16, 124, 440, 20);
    YED = daySpin(DigerAyarlar, "YED", 7, {36, 148, 56, 24});
    label(DigerAyarlar, QStringLiteral("Gündebir denetleme yap."), {100, 150, 300, 20});

    label(DigerAyarlar, QStringLiteral("STOK Otoyedek Dizini"), {16, 184, 300, 18});
    Edit12 = new QLineEdit(DigerAyarlar);
    Edit12->setObjectName(QStringLiteral("Edit12"));
    // Read-only so that a folder can be changed only through the picker, which always adds the
    // trailing slash.
    Edit12->setReadOnly(true);
    Edit12->setGeometry(16, 202, 400, 24);
    btnOtoYedekDizin = dotsButton(DigerAyarlar, "btnOtoYedekDizin",
                                  QStringLiteral("ZVK Otomatik Yedek Dizinini değiştirmek için tıklayın..."),
                                  {420, 202, 30, 24});

    label(DigerAyarlar, QStringLiteral("Varsayılan Yedekleme Dizini"), {16, 232, 300, 18});
    Edit13 = new QLineEdit(DigerAyarlar);
    Edit13->setObjectName(QStringLiteral("Edit13"));
    Edit13->setReadOnly(true);
    Edit13->setGeometry(16, 250, 400, 24);
    btnVarsayilanDizin = dotsButton(DigerAyarlar, "btnVarsayilanDizin",
                                    QStringLiteral("ZVK Yedek Dizinini değiştirmek için tıklayın..."),
                                    {420, 250, 30, 24});

    btnIptal = new QPushButton(QStringLiteral("İptal"), DigerAyarlar);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    btnIptal->setGeometry(284, 292, 80, 26);
    btnSon = new QPushButton(QStringLiteral("SON"), DigerAyarlar);
    btnSon->setObjectName(QStringLiteral("btnSon"));
    btnSon->setGeometry(370, 292, 80, 26);
    // SON is the default button, so Enter on the settings page saves.
    btnSon->setDefault(true);

    SONN = new QWidget;
    SONN->setObjectName(QStringLiteral("SONN"));
    QLabel *done = label(SONN, QStringLiteral("İşlem Tamamlandı"), {16, 10, 430, 24});
    done->setFont(titleFont);
    sonuc = label(SONN, QString(), {16, 60, 430, 60});
    sonuc->setObjectName(QStringLiteral("sonuc"));
    btnCikis = new QPushButton(QStringLiteral("ÇIKIŞ"), SONN);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));
    btnCikis->setGeometry(370, 292, 80, 26);

    Notebook1->addWidget(DigerAyarlar);
    Notebook1->addWidget(SONN);

    // Each button passes its own field and prompt, so one chooseFolder serves both folders.
    connect(btnOtoYedekDizin, &QToolButton::clicked, this, [this] {
        chooseFolder(Edit12, QStringLiteral("Otomatik Yedekleme yapılacak dizini belirleyin"));
    });
    connect(btnVarsayilanDizin, &QToolButton::clicked, this, [this] {
        chooseFolder(Edit13, QStringLiteral("ZVK Varsayılan Yedekleme konumunu belirleyin"));
    });
    connect(btnSon, &QPushButton::clicked, this, &Tkullanici_islemleri::saveBackupSettings);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::accept);
    // Both pages act as drag handles for moving the dialog.
    EnableWindowDrag(this, {DigerAyarlar, SONN});
}

void Tkullanici_islemleri::LoadFromSettings()
{
    // Missing keys fall back to unchecked boxes, 28 maintenance days and 7 backup days.
    const IniFile ini = Ayarlar();
    YE->setChecked(ini.readBool(kSection, QStringLiteral("YE"), false));
    BA->setChecked(ini.readBool(kSection, QStringLiteral("BA"), false));
    BAK->setValue(ini.readInteger(kSection, QStringLiteral("bakim_gun"), 28));
    YED->setValue(ini.readInteger(kSection, QStringLiteral("yedek_gun"), 7));
    // The folder fields come from the globals, not from the file, so they show the values the
    // running program uses, including any saved earlier in this run.
    Edit12->setText(AutoBackupDir);
    Edit13->setText(DefaultBackupDir);
}

void Tkullanici_islemleri::ShowPage(QWidget *page)
{
    // Switches which of the two pages is visible; it works for either page and does not check
    // which one is passed.
    Notebook1->setCurrentWidget(page);
}

void Tkullanici_islemleri::chooseFolder(QLineEdit *edit, const QString &prompt)
{
    // The current text is offered as the starting folder; an empty result leaves the field
    // unchanged.
    const QString folder = filedlg::folder(this, prompt, edit->text());
    if (!folder.isEmpty())
        edit->setText(WithTrailingSlash(folder));
}

void Tkullanici_islemleri::saveBackupSettings()
{
    IniFile ini = Ayarlar();
    // The && chain stops at the first failed write, so the keys after it are not attempted and the
    // globals stay as they were.
    const bool saved = ini.writeBool(kSection, QStringLiteral("YE"), YE->isChecked()) &&
                       ini.writeBool(kSection, QStringLiteral("BA"), BA->isChecked()) &&
                       ini.writeInteger(kSection, QStringLiteral("bakim_gun"), BAK->value()) &&
                       ini.writeInteger(kSection, QStringLiteral("yedek_gun"), YED->value()) &&
                       ini.writeString(kSection, QStringLiteral("ZVKOtoBackup"), Edit12->text()) &&
                       ini.writeString(kSection, QStringLiteral("ZVKDefaultBackup"), Edit13->text());
    if (!saved) {
        // The page stays, so the user can try again or cancel.
        msg::dialog(msg::Kind::Error, ini.writeFailureText(), msg::Ok, msg::Ok, this);
        return;
    }
    // The globals change only after every write succeeded, so the running program never uses
    // folders that the file does not hold.
    AutoBackupDir = Edit12->text();
    DefaultBackupDir = Edit13->text();
    sonuc->setText(QStringLiteral("Sonuç : Yapılan değişiklikler ayar dosyasına kaydedildi..."));
    // The result page replaces the settings page; from there only ÇIKIŞ or the window's close
    // button leaves.
    ShowPage(SONN);
}
