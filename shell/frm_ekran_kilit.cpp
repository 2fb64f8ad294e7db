/*
 * Shows a fixed-size, application-modal lock window and releases it only when the digest of the
 * typed text equals the stored login password digest, or when the user confirms ending the
 * program. showEvent resets the try counter, the leaving flag and the field on each opening. The
 * button, Enter and the close box all pass through tryUnlock, which allows three comparisons per
 * opening. m_leaving marks an exit already decided, so a later close is accepted without another
 * check. The outcome is reported by the unlocked or terminateRequested signal.
 */
#include "shell/frm_ekran_kilit.h"

#include "platform/messages.h"
#include "platform/window_opening.h"
#include "db/login_checks.h"
#include "db/program_globals.h"
#include "shell/widgets/window_drag.h"
#include "platform/password_edit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

// Global handle; QPointer turns null if the window is deleted.
QPointer<Tekran_kilit> ekran_kilit;

Tekran_kilit::Tekran_kilit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ekran_kilit"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Non-blocking for the caller, but the rest of the program takes no input.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(400, 170);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(14, 16, 48, 48);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));

    auto *Label1 = new QLabel(QStringLiteral("Depora Kullanıcı Tarafından kilitlenmiş..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(76, 16, 310, 22);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    auto *Label2 = new QLabel(QStringLiteral("Geri Dönüş İçin Kullanıcı Şifresini Giriniz..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(76, 42, 310, 22);

    S = new QLineEdit(this);
    S->setObjectName(QStringLiteral("S"));
    showTypedAsStars(S);
    // No cap of its own: a password longer than the edit could hold (the
    // login and the set-up tool take any length) could never unlock.
    S->setGeometry(76, 76, 310, 26);

    RzButton1 = new QPushButton(QStringLiteral("Tamam"), this);
    RzButton1->setObjectName(QStringLiteral("RzButton1"));
    RzButton1->setGeometry(206, 124, 86, 28);
    // As the default button it is triggered when Enter is pressed in the password field.
    RzButton1->setDefault(true);
    SpeedButton2 = new QPushButton(QStringLiteral("Sonlandır"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(300, 124, 86, 28);
    // Kept from becoming the default when it has focus, so Enter never asks to end the program.
    SpeedButton2->setAutoDefault(false);

    connect(RzButton1, &QPushButton::clicked, this, &Tekran_kilit::unlock);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tekran_kilit::terminateProgram);
    EnableWindowDrag(this, {this, Label1, Label2, picture});
}

void Tekran_kilit::showEvent(QShowEvent *event)
{
    // The resets below run only for a show that showing::isOpening accepts; other show events go
    // straight to the base.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    m_tries = 0;
    m_leaving = false;
    S->clear();
    // Removes the red mark that markWrong left on an earlier opening.
    S->setStyleSheet(QString());
    setWindowTitle(QStringLiteral("Ekran Kilitleme [Kullanıcı :") + ProgramGlobals::ActiveCompanyName +
                   QStringLiteral("]"));
    S->setFocus();
    QDialog::showEvent(event);
}

bool Tekran_kilit::tryUnlock()
{
    // Counted before the check: tries 1 to 3 compare the digest. The fourth and every later one
    // only shows the warning and fails until the next opening resets the count.
    ++m_tries;
    if (m_tries >= 4) {
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nDeneme hakkınız kalmadı.\r\n\r\nProgramı sonlandırmaktan başka şansınız "
                                   "kalmadı."),
                    msg::Ok, msg::Ok, this);
        return false;
    }
    // The login keeps only the digest of the password, so digests are compared.
    if (PasswordDigest(S->text()) == ProgramGlobals::LoginPassword)
        return true;
    markWrong();
    return false;
}

void Tekran_kilit::markWrong()
{
    S->setStyleSheet(QStringLiteral("QLineEdit { background: #ff4040; }"));
    S->setFocus();
    S->clear();
}

void Tekran_kilit::unlock()
{
    if (!tryUnlock())
        return;
    // Marks the exit as decided, so closeEvent accepts a later close without costing another try.
    m_leaving = true;
    hide();
    emit unlocked();
}

void Tekran_kilit::terminateProgram()
{
    const msg::Button answer = msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nPROGRAM TAMAMEN KAPATILACAK."),
                                           msg::Ok | msg::Cancel, msg::Ok, this);
    if (answer != msg::Ok)
        return;
    m_leaving = true;
    hide();
    emit terminateRequested();
}

void Tekran_kilit::closeEvent(QCloseEvent *event)
{
    // The close box costs a try, like the button; when m_leaving is already set, the close is
    // accepted without one. unlocked is emitted only when this close itself passed the password,
    // so an unlock already signalled by unlock() is not signalled twice.
    if (m_leaving || tryUnlock()) {
        const bool wasLocked = !m_leaving;
        m_leaving = true;
        event->accept();
        if (wasLocked)
            emit unlocked();
        return;
    }
    event->ignore();
}

void Tekran_kilit::reject()
{
    // Esc is no way out of the lock.
}
