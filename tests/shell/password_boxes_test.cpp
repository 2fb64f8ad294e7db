// Every password box of the stock program shows "*" for each typed
// character, whatever the desktop's style draws, and keeps doing so after
// the window recolours the box.
#include "common/input_prompt.h"
#include "db/program_globals.h"
#include "platform/messages.h"
#include "shell/frm_ekran_kilit.h"
#include "shell/frm_first_start.h"
#include "shell/frm_sifreyigirin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ProgramGlobals;

namespace {

// Types into the box as a user does: it takes the focus, the keys go to
// whatever holds the focus then.
QString typedAndShown(QLineEdit *box, const QString &text)
{
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(QApplication::focusWidget(), text);
    return box->displayText();
}

TEST(PasswordBoxes, EveryCharacterShowsAsAStar)
{
    QTemporaryDir dir;
    AppDir = dir.path() + "/";
    LoginPassword = "0123456789ABCDEF0123456789ABCDEF";
    msg::Recorder messages;

    Tsifreyigirin login;
    // No database behind it: the window still takes a password.
    login.setDatabaseSettings(DbSettings::sqlite(dir.filePath("yok/Stok_DB.sqlite")));
    Tekran_kilit lock;
    FirstStartDialog first(dir.filePath("Stok_DB.sqlite"));
    InputPromptForm prompt("@Şifre", "Parola", {});

    const struct {
        const char *what;
        QWidget *window;
        QLineEdit *box;
        std::function<void()> before = {};
    } cases[] = {
        {"login", &login, login.edtUPass},
        {"screen lock", &lock, lock.S},
        // A wrong try turns the box red and empties it; the next try is masked too.
        {"screen lock after a wrong try", &lock, lock.S,
         [&] {
             lock.S->setText("yanlış");
             lock.RzButton1->click();
         }},
        {"first start, password", &first, first.edtPassword},
        {"first start, again", &first, first.edtPassword2},
        {"one-line prompt titled with @", &prompt, prompt.edit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.window->show();
        if (c.before)
            c.before();
        c.box->clear();
        EXPECT_EQ(typedAndShown(c.box, "gizli1"), "******");
        EXPECT_EQ(c.box->text(), "gizli1");
    }
    lock.S->setText(QString());
    LoginPassword.clear();
    AppDir.clear();
}

} // namespace
