/*
 * Drives the screen-lock window through a fixture that sets the global login password and company
 * name and shows the window. Each test types into the edit and then leaves by the OK button, the
 * Return key, the close box, Esc or the terminate button. It then checks visibility, the unlocked
 * and terminateRequested signals, the try counter and the message boxes caught by the recorder.
 * TearDown clears both globals so one test's password cannot carry into the next.
 */
#include "platform/messages.h"
#include "shell/frm_ekran_kilit.h"
#include "common/md5/md5.h"
#include "db/program_globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ProgramGlobals;

namespace {

// Compared exactly, so the CR/LF pairs and blank lines are part of the expected text.
const QString kNoTriesLeft =
    "\r\nDeneme hakkınız kalmadı.\r\n\r\nProgramı sonlandırmaktan başka şansınız kalmadı.";

class ScreenLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // LoginPassword holds the MD5Hex of the expected text. A capital Ş and an apostrophe make
        // both case and non-ASCII conversion matter.
        LoginPassword = MD5Hex(QString("Şifre'1"));
        ActiveCompanyName = "Şişli Ölçü";
        // Showing starts a fresh lock; the tests that hide and show again rely on that to reset
        // the try counter.
        lock.show();
    }
    void TearDown() override
    {
        LoginPassword.clear();
        ActiveCompanyName.clear();
    }
    // Sets the text directly, with no key events, so only the leave action decides the outcome.
    void type(const QString &text) { lock.S->setText(text); }
    // close() returns false when the window refuses to close, which is how a refused close box is
    // seen.
    bool closeBox() { return lock.close(); }
    // Return is sent to the edit itself, so the edit's own handling of Enter is what must unlock.
    void enter()
    {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(lock.S, &e);
    }

    Tekran_kilit lock;
    // Catches message boxes instead of showing them; count() stays 0 when none was raised.
    msg::Recorder rec;
};

} // namespace

TEST_F(ScreenLock, TheRightPasswordUnlocksAndOtherWindowsAreBlockedMeanwhile)
{
    QSignalSpy unlocked(&lock, &Tekran_kilit::unlocked);
    EXPECT_EQ(lock.windowTitle(), "Ekran Kilitleme [Kullanıcı :Şişli Ölçü]");
    EXPECT_EQ(lock.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(lock.S->echoMode(), QLineEdit::Password);

    // Differs from the stored password only in the case of its first letter, so it must be
    // refused.
    type("şifre'1"); // case matters
    lock.RzButton1->click();
    EXPECT_TRUE(lock.isVisible());
    EXPECT_TRUE(lock.S->text().isEmpty()) << "a wrong password is cleared";
    // A wrong try gives no box; the edit is cleared and turned red instead.
    EXPECT_TRUE(lock.S->styleSheet().contains("#ff4040"));

    type("Şifre'1");
    enter();
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(unlocked.count(), 1);
    // Unlocking by Enter after a wrong try still raises no box.
    EXPECT_EQ(rec.count(), 0);
}

TEST_F(ScreenLock, ALetterOutsideTheCodePageNeverStandsForAQuestionMark)
{
    // The stored password contains a literal '?'. A character the code page cannot carry must not
    // be turned into '?' and so match it.
    LoginPassword = MD5Hex(QString("gizli?1"));
    type(QString::fromUtf8("gizli😀1"));
    lock.RzButton1->click();
    EXPECT_TRUE(lock.isVisible());
    type("gizli?1");
    lock.RzButton1->click();
    EXPECT_FALSE(lock.isVisible());
}

TEST_F(ScreenLock, AFourthTryIsRefusedOnEveryWayOut)
{
    QSignalSpy unlocked(&lock, &Tekran_kilit::unlocked);
    // Three wrong tries use up the allowance without any message box.
    for (int i = 0; i < 3; ++i) {
        type("yanlış");
        lock.RzButton1->click();
    }
    EXPECT_EQ(rec.count(), 0);

    const struct {
        const char *how;
        std::function<void()> leave;
    } ways[] = {
        {"Tamam", [&] { lock.RzButton1->click(); }},
        {"Enter", [&] { enter(); }},
        {"close box", [&] { EXPECT_FALSE(closeBox()); }},
    };
    // Each way out gets the right password. With no tries left, none of them unlocks and each one
    // shows the no-tries message.
    for (const auto &way : ways) {
        type("Şifre'1");
        way.leave();
        EXPECT_TRUE(lock.isVisible()) << way.how;
        EXPECT_EQ(rec.last().text, kNoTriesLeft) << way.how;
    }
    EXPECT_EQ(unlocked.count(), 0);

    // Esc is no way out either.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Esc goes to the window, not the edit, and still leaves it shown.
    QApplication::sendEvent(&lock, &esc);
    EXPECT_TRUE(lock.isVisible());

    // Locking again gives three new tries.
    lock.hide();
    // Showing again resets the counter to 0, so the right password now unlocks.
    lock.show();
    EXPECT_EQ(lock.tries(), 0);
    type("Şifre'1");
    lock.RzButton1->click();
    EXPECT_FALSE(lock.isVisible());
}

TEST_F(ScreenLock, CloseBoxCountsAsATryAndUnlocksOnlyWithThePassword)
{
    QSignalSpy unlocked(&lock, &Tekran_kilit::unlocked);
    type("yanlış");
    // The refused close is counted like a button press: the edit turns red and tries becomes 1.
    EXPECT_FALSE(closeBox());
    EXPECT_TRUE(lock.S->styleSheet().contains("#ff4040"));
    EXPECT_EQ(lock.tries(), 1);
    type("Şifre'1");
    // With the right text the close box is allowed, hides the window and emits unlocked once.
    EXPECT_TRUE(closeBox());
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(unlocked.count(), 1);
}

TEST_F(ScreenLock, APasswordLongerThanThirtyCharactersUnlocks)
{
    // 18 characters repeated three times gives 54, so any limit of thirty on the edit would break
    // the match.
    const QString longPassword = QString("Uzun parola şifre ").repeated(3);
    LoginPassword = MD5Hex(longPassword);
    type(longPassword);
    lock.RzButton1->click();
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(rec.count(), 0);
}

TEST_F(ScreenLock, AnEmptyLoginPasswordIsMatchedByAnEmptyEdit)
{
    // The edit is never typed into, so its empty text is compared with the digest of an empty
    // string.
    LoginPassword = MD5Hex(QString());
    lock.hide();
    lock.show();
    lock.RzButton1->click();
    EXPECT_FALSE(lock.isVisible());
}

TEST_F(ScreenLock, SonlandirAsksAndEndsOnlyOnOk)
{
    QSignalSpy terminate(&lock, &Tekran_kilit::terminateRequested);
    type("yanlış");
    lock.RzButton1->click();

    // The recorder answers the next box with Cancel.
    rec.answer(msg::Cancel);
    lock.SpeedButton2->click();
    EXPECT_EQ(rec.last().text, "\r\nPROGRAM TAMAMEN KAPATILACAK.");
    EXPECT_EQ(rec.last().buttons, msg::Ok | msg::Cancel);
    EXPECT_TRUE(lock.isVisible());
    // The wrong try made before the terminate button is still counted after the cancel.
    EXPECT_EQ(lock.tries(), 1) << "cancelling keeps the tries used";
    EXPECT_EQ(terminate.count(), 0);

    rec.answer(msg::Ok);
    lock.SpeedButton2->click();
    // OK emits terminateRequested exactly once and hides the lock.
    EXPECT_EQ(terminate.count(), 1);
    EXPECT_FALSE(lock.isVisible());
}
