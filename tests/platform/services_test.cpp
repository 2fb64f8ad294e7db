#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/modal.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(Messages, RecorderSeesTitlesButtonsAndAnswers)
{
    msg::setCaptions(msg::stockCaptions());
    msg::Recorder rec;
    rec.answer(msg::Yes);
    EXPECT_EQ(msg::dialog(msg::Kind::Confirmation, "\r\nSilinsin mi?", msg::Yes | msg::No, msg::No), msg::Yes);
    EXPECT_EQ(msg::box("Dikkat", "\r\nX", msg::Icon::Warning), msg::Ok);
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.requests()[0].title, "Confirm");
    EXPECT_EQ(rec.requests()[0].text, "\r\nSilinsin mi?");
    EXPECT_EQ(rec.requests()[0].buttons, msg::Yes | msg::No);
    EXPECT_EQ(rec.requests()[0].defaultButton, msg::No);
    EXPECT_EQ(rec.requests()[1].title, "Dikkat");

    msg::setCaptions(msg::labelCaptions());
    msg::dialog(msg::Kind::Warning, "w");
    msg::dialog(msg::Kind::Error, "e");
    msg::dialog(msg::Kind::Information, "i");
    EXPECT_EQ(rec.requests()[2].title, "Dikkat");
    EXPECT_EQ(rec.requests()[3].title, "Hata");
    EXPECT_EQ(rec.requests()[4].title, "Bilgi");
    EXPECT_EQ(msg::captions().yes, "&Evet");
    msg::setCaptions(msg::stockCaptions());
}

TEST(Messages, LineBreaksOfEveryKindShowAsNewLines)
{
    EXPECT_EQ(msg::displayText("\r\na\rb\r\r\nc"), "\na\nb\nc");
}

TEST(Desktop, OnlyWebAddressesAreOpenedAsUrls)
{
    desktop::Recorder rec;
    EXPECT_TRUE(desktop::openUrl("https://example.com/a?b=1"));
    EXPECT_FALSE(desktop::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(desktop::openUrl("javascript:alert(1)"));
    EXPECT_TRUE(desktop::startProcess("/app/Vovada", {"0"}, "/app"));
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
