/*
 * Drives Tinput_form::ask through modal::ScopedHandler, whose handler gets the dialog while it is
 * shown and returns its result. The test checks that OK makes ask report true, and that Esc or
 * close make it report false. In all three cases the text typed into txt_msg is kept.
 */
#include "platform/modal.h"
#include "common/frm_input_form.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(InputForm, OkAcceptsAndCancelOrEscLeaveTheTextButReportFalse)
{
    Tinput_form form;
    form.btn_ok->setText("Yes");
    form.btn_cancel->setText("No");
    form.txt_msg->setText("preset");
    {
        modal::ScopedHandler h([](QDialog *d) {
            auto *f = static_cast<Tinput_form *>(d);
            // ask puts back its own captions, so the "Yes" and "No" set before the call do not
            // show.
            EXPECT_EQ(f->btn_ok->text(), "Tamam");
            EXPECT_EQ(f->btn_cancel->text(), "İptal");
            EXPECT_EQ(f->txt_msg->text(), "preset");
            f->txt_msg->setText("Yeni Grup");
            f->btn_ok->click();
            return d->result();
        });
        EXPECT_TRUE(form.ask());
        EXPECT_EQ(form.txt_msg->text(), "Yeni Grup");
    }
    {
        modal::ScopedHandler h([](QDialog *d) {
            auto *f = static_cast<Tinput_form *>(d);
            f->txt_msg->setText("typed");
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d, &esc);
            return d->result();
        });
        EXPECT_FALSE(form.ask());
        // The global InputAccepted follows the outcome of ask and is false after Esc.
        EXPECT_FALSE(InputAccepted);
        EXPECT_EQ(form.txt_msg->text(), "typed");
    }
    {
        modal::ScopedHandler h([](QDialog *d) {
            // Closing the window without a button also counts as not accepted.
            d->close();
            return d->result();
        });
        EXPECT_FALSE(form.ask());
    }
}
