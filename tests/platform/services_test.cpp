/*
 * These tests cover the platform's user-facing services. msg::Recorder captures message requests,
 * their titles, buttons and defaults, and answers them. msg::useMessageBoxes switches to real
 * QMessageBox windows until msg::setPresenter({}) resets it. desktop::Recorder logs URL and
 * process actions, and modal::ScopedHandler plays the user in a modal dialog and returns its
 * result.
 */
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Messages, RecorderSeesTitlesButtonsAndAnswers)
{
    msg::Recorder rec;
    rec.answer(msg::Yes);
    // The recorder was told to answer Yes, and dialog returns that answer. The box, given no
    // buttons, must return Ok.
    EXPECT_EQ(msg::dialog(msg::Kind::Confirmation, "\r\nSilinsin mi?", msg::Yes | msg::No, msg::No), msg::Yes);
    EXPECT_EQ(msg::box("Uyarı", "\r\nX", msg::Icon::Warning), msg::Ok);
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.requests()[0].text, "\r\nSilinsin mi?");
    EXPECT_EQ(rec.requests()[0].buttons, msg::Yes | msg::No);
    EXPECT_EQ(rec.requests()[0].defaultButton, msg::No);
    EXPECT_EQ(rec.requests()[1].title, "Uyarı") << "a box keeps the title the program gave it";
}

// The standard dialog speaks Turkish in both programs: its title by kind and
// the captions of the buttons on the real box.
TEST(Messages, StandardDialogsAreTurkish)
{
    const struct {
        msg::Kind kind;
        const char *title;
    } kinds[] = {{msg::Kind::Warning, "Dikkat"},
                 {msg::Kind::Error, "Hata"},
                 {msg::Kind::Information, "Bilgi"},
                 {msg::Kind::Confirmation, "Doğrulama"}};
    {
        msg::Recorder rec;
        // Titles come from the kind alone; the caller gives none.
        for (const auto &k : kinds)
            msg::dialog(k.kind, "x");
        ASSERT_EQ(rec.count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rec.requests()[size_t(i)].title, kinds[i].title);
    }

    msg::useMessageBoxes();
    QString title;
    QStringList buttons;
    // The zero-delay timer fires once the box's modal loop is running. It reads the title and
    // button captions, then clicks "&Hayır".
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == "&Hayır")
                b->click();
    });
    const msg::Button answer =
        msg::dialog(msg::Kind::Confirmation, "\r\nSilinsin mi?", msg::Yes | msg::No | msg::Cancel, msg::No);
    // Resets the presenter so later tests do not meet real boxes.
    msg::setPresenter({});
    EXPECT_EQ(answer, msg::No);
    EXPECT_EQ(title, "Doğrulama");
    // Sorted first, because the order of a message box's buttons depends on the platform style.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Evet", "&Hayır", "İptal"}));
}

TEST(Messages, LineBreaksOfEveryKindShowAsNewLines)
{
    // Both CRLF and a lone CR become \n. "\r\r\n" is taken as one break, not two, so "\r\r\nc"
    // ends as "\nc".
    EXPECT_EQ(msg::displayText("\r\na\rb\r\r\nc"), "\na\nb\nc");
}

TEST(Desktop, OnlyWebAddressesAreOpenedAsUrls)
{
    desktop::Recorder rec;
    EXPECT_TRUE(desktop::openUrl("https://example.com/a?b=1"));
    EXPECT_FALSE(desktop::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(desktop::openUrl("javascript:alert(1)"));
    EXPECT_TRUE(desktop::startProcess("/app/Vovada", {"0"}, "/app"));
    // The two refused URLs record nothing. Only the accepted URL and the started process appear,
    // and the process keeps its argument "0".
    ASSERT_EQ(rec.actions().size(), 2u);
    EXPECT_EQ(rec.actions()[1].type, desktop::Action::StartProcess);
    EXPECT_EQ(rec.actions()[1].arguments, QStringList{"0"});
}

TEST(Modal, HandlerPlaysTheUserAndReturnsTheResult)
{
    QDialog d;
    auto *edit = new QLineEdit(&d);
    edit->setObjectName("txt");
    QObject::connect(edit, &QLineEdit::returnPressed, &d, &QDialog::accept);
    // Types into the field and emits returnPressed, whose connection accepts the dialog. exec then
    // returns that result with the dialog hidden.
    modal::ScopedHandler h([](QDialog *dlg) {
        auto *e = dlg->findChild<QLineEdit *>("txt");
        e->setText("typed");
        emit e->returnPressed();
        return dlg->result();
    });
    EXPECT_EQ(modal::exec(&d), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "typed");
    EXPECT_FALSE(d.isVisible());
}
