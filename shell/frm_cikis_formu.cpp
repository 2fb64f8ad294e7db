/*
 * Shows the exit confirmation dialog: Yes accepts and No rejects. A checkbox chooses whether a
 * backup runs on exit. Each opening reads that choice from AYARLAR/OTOYEDEK, and when
 * SQLConf/isserver is false the box is cleared and disabled. Every close, by either button or the
 * title bar, writes the box's state back. A small arrow button grows the dialog to show the backup
 * folder row, and choosing a folder there updates AutoBackupDir and the settings.
 */
#include "shell/frm_cikis_formu.h"

#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/window_opening.h"
#include "shell/frm_kullanici_islemleri.h"
#include "db/program_globals.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace ProgramGlobals;

QPointer<Tcikis_formu> cikis_formu;

Tcikis_formu::Tcikis_formu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("cikis_formu"));
    setWindowTitle(QStringLiteral("Çıkış"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The dialog starts at its short height with the folder row hidden; toggleBackupFolder
    // switches to kTallHeight and back.
    setFixedSize(390, kShortHeight);

    Label1 = new QLabel(QStringLiteral("Program kapatılacak. İşleme devam edilsin mi?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 14, 360, 24);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    CheckBox1 = new QCheckBox(QStringLiteral("Çıkışta otomatik yedekleme yap."), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 50, 300, 22);
    // Only a default: each opening replaces it with the stored setting.
    CheckBox1->setChecked(true);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Yedekleme konumu için tıklayın..."));
    SpeedButton1->setArrowType(Qt::DownArrow);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(350, 50, 24, 22);

    btnEvet = new QPushButton(QStringLiteral("&Evet"), this);
    btnEvet->setObjectName(QStringLiteral("btnEvet"));
    btnEvet->setGeometry(206, 96, 80, 28);
    btnEvet->setDefault(true);
    btnHayir = new QPushButton(QStringLiteral("&Hayır"), this);
    btnHayir->setObjectName(QStringLiteral("btnHayir"));
    btnHayir->setGeometry(294, 96, 80, 28);

    Label2 = new QLabel(QStringLiteral("Otomatik yedekleme konumunu belirleyin :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 138, 360, 18);
    Edit12 = new QLineEdit(this);
    Edit12->setObjectName(QStringLiteral("Edit12"));
    Edit12->setReadOnly(true);
    Edit12->setGeometry(16, 160, 322, 24);
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("..."));
    SpeedButton3->setToolTip(QStringLiteral("ZVK Otomatik Yedek Dizinini değiştirmek için tıklayın..."));
    SpeedButton3->setGeometry(344, 160, 30, 24);

    // The folder row stays hidden until the arrow button is first used to grow the dialog.
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, Edit12, SpeedButton3})
        w->setVisible(false);

    connect(btnEvet, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHayir, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tcikis_formu::toggleBackupFolder);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tcikis_formu::chooseBackupFolder);
}

void Tcikis_formu::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    const IniFile ini = Ayarlar();
    CheckBox1->setChecked(ini.readBool(QStringLiteral("AYARLAR"), QStringLiteral("OTOYEDEK"), true));
    // A missing key counts as true for both settings read here.
    const bool server = ini.readBool(QStringLiteral("SQLConf"), QStringLiteral("isserver"), true);
    CheckBox1->setEnabled(server);
    // With isserver false, the box is cleared and disabled, and because done writes it back,
    // OTOYEDEK is stored as false too.
    if (!server)
        CheckBox1->setChecked(false);
    Edit12->setText(AutoBackupDir);
    btnEvet->setFocus();
    QDialog::showEvent(event);
}

void Tcikis_formu::toggleBackupFolder()
{
    // A tag of 1 means the next click grows the dialog; after growing it becomes 2, and after
    // shrinking it becomes 1 again.
    const bool grow = m_toggleTag == 1;
    setFixedHeight(grow ? kTallHeight : kShortHeight);
    SpeedButton1->setArrowType(grow ? Qt::UpArrow : Qt::DownArrow);
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, Edit12, SpeedButton3})
        w->setVisible(grow);
    m_toggleTag = grow ? 2 : 1;
}

void Tcikis_formu::chooseBackupFolder()
{
    const QString folder =
        filedlg::folder(this, QStringLiteral("Otomatik Yedekleme yapılacak dizini belirleyin"), Edit12->text());
    // An empty result means the choice was cancelled, and nothing changes.
    if (folder.isEmpty())
        return;
    // The folder is always kept with a trailing separator.
    Edit12->setText(WithTrailingSlash(folder));
    // This exit uses the folder even when it cannot be remembered.
    AutoBackupDir = Edit12->text();
    IniFile ini = Ayarlar();
    // A failed write is reported, but the folder stays in use for this exit.
    if (!ini.writeString(QStringLiteral("AYARLAR"), QStringLiteral("ZVKOtoBackup"), Edit12->text()))
        msg::dialog(msg::Kind::Error, ini.writeFailureText(), msg::Ok, msg::Ok, this);
}

void Tcikis_formu::done(int result)
{
    // Yes, No and the close button all end here, so the checkbox state is saved whatever the
    // answer.
    IniFile ini = Ayarlar();
    if (!ini.writeBool(QStringLiteral("AYARLAR"), QStringLiteral("OTOYEDEK"), CheckBox1->isChecked()))
        msg::dialog(msg::Kind::Error, ini.writeFailureText(), msg::Ok, msg::Ok, this);
    QDialog::done(result);
}
