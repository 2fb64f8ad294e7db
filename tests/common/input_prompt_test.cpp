/*
 * Tests InputPromptDialog by installing a modal::ScopedHandler whose lambda receives the dialog as
 * an InputPromptForm, checks its title, prompt, line edit and buttons, acts on it with clicks or
 * keys, and returns d->result(). Each test then checks the bool the function returns and whether
 * the in/out QString was changed.
 */
#include "common/input_prompt.h"
#include "platform/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(InputPrompt, ConfirmReturnsTheTypedText)
{
    QString value = QStringLiteral("10");
    modal::ScopedHandler h([](QDialog *d) {
        auto *f = qobject_cast<InputPromptForm *>(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seri Vovada Üretimi"));
        EXPECT_EQ(f->prompt->text(), QStringLiteral("Kaç adet numara üretmek istiyorsunu?"));
        EXPECT_EQ(f->edit->selectedText(), QStringLiteral("10")); // all of it selected
        EXPECT_EQ(f->edit->echoMode(), QLineEdit::Normal);
        EXPECT_TRUE(f->okButton->isDefault());
        // "05" comes back with its leading zero, so the value is returned as typed text and not as
        // a number.
        f->edit->setText(QStringLiteral("05"));
        f->okButton->click();
        return d->result();
    });
    EXPECT_TRUE(InputPromptDialog(QStringLiteral("Seri Vovada Üretimi"),
                                  QStringLiteral("Kaç adet numara üretmek istiyorsunu?"), value));
    EXPECT_EQ(value, QStringLiteral("05"));
}

TEST(InputPrompt, CancelAndEscapeKeepTheValue)
{
    // The same steps run twice, once with the Cancel button and once with Escape on the edit; both
    // must leave the value as it was, though the edit's text was changed.
    for (bool escape : {false, true}) {
        QString value = QStringLiteral("önce");
        modal::ScopedHandler h([escape](QDialog *d) {
            auto *f = qobject_cast<InputPromptForm *>(d);
            f->edit->setText(QStringLiteral("sonra"));
            if (escape)
                QTest::keyClick(f->edit, Qt::Key_Escape);
            else
                f->cancelButton->click();
            return d->result();
        });
        EXPECT_FALSE(InputPromptDialog(QStringLiteral("t"), QStringLiteral("p"), value));
        EXPECT_EQ(value, QStringLiteral("önce"));
    }
}

TEST(InputPrompt, AtSignTitleMasksTheTextAndInputStopsAt255)
{
    QString value;
    modal::ScopedHandler h([](QDialog *d) {
        auto *f = qobject_cast<InputPromptForm *>(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("@Şifre"));
        EXPECT_EQ(f->edit->echoMode(), QLineEdit::Password);
        // Typing 300 characters while 255 are expected shows that the edit caps its length at 255;
        // Return then accepts through the default OK button.
        QTest::keyClicks(f->edit, QString(300, u'x'));
        QTest::keyClick(f->edit, Qt::Key_Return);
        return d->result();
    });
    EXPECT_TRUE(InputPromptDialog(QStringLiteral("@Şifre"), QStringLiteral("Parola"), value));
    EXPECT_EQ(value, QString(255, u'x'));
}
