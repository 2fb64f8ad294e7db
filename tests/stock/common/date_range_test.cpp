/*
 * Drives the single shared date range dialog by installing a modal handler that sets both date
 * edits and presses its buttons, then reads what `ask()` returns and what the dialog keeps
 * afterwards. An end before the start must be refused with exactly one warning. A one-day range
 * and a range that spans a leap day must be accepted with no message. Vazgeç, Esc and F12 must
 * each make `ask()` return false.
 */
#include "platform/messages.h"
#include "platform/modal.h"
#include "stock/common/frm_tarih_secimi_3.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

// The three cases are an end one day before the start, which is refused, a start equal to the end,
// and a span that reaches 29 February 2016.
TEST(DateRangeDialog, RefusesAnEndBeforeTheStartAndAcceptsOneDay)
{
    Ttarih_secimi_3 *d = tarih_secimi_3();
    EXPECT_EQ(d, tarih_secimi_3()) << "one instance for the run";
    EXPECT_EQ(d->windowTitle(), "Tarih Aralığı Belirleyin");
    EXPECT_EQ(d->findChild<QDateEdit *>("ba")->displayFormat(), "dd.MM.yyyy");

    struct Case {
        QDate start, end;
        bool accepted;
    };
    const Case cases[] = {
        {QDate(2015, 3, 10), QDate(2015, 3, 9), false},
        {QDate(2015, 3, 10), QDate(2015, 3, 10), true},
        {QDate(2015, 3, 1), QDate(2016, 2, 29), true},
    };
    for (const Case &c : cases) {
        // A fresh recorder for each case makes the message count that case's own.
        msg::Recorder messages;
        int clicks = 0;
        modal::ScopedHandler h([&](QDialog *dlg) {
            // Every showing starts from today.
            EXPECT_EQ(dlg->findChild<QDateEdit *>("ba")->date(), QDate::currentDate());
            EXPECT_EQ(dlg->findChild<QDateEdit *>("bi")->date(), QDate::currentDate());
            dlg->findChild<QDateEdit *>("ba")->setDate(c.start);
            dlg->findChild<QDateEdit *>("bi")->setDate(c.end);
            dlg->findChild<QPushButton *>("Button1")->click();
            ++clicks;
            // A refused Button1 leaves the result unaccepted, so Button2 is pressed to end the
            // showing.
            if (dlg->result() != QDialog::Accepted)
                dlg->findChild<QPushButton *>("Button2")->click();
            return dlg->result();
        });
        EXPECT_EQ(d->ask(), c.accepted) << c.start.toString().toStdString();
        // DURUM must agree with what ask() returned.
        EXPECT_EQ(d->DURUM, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(messages.count(), 0);
            EXPECT_EQ(d->startDate(), c.start);
            EXPECT_EQ(d->endDate(), c.end);
        } else {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, "\r\nBaşlangıç tarihi bitiş tarihinden büyük olamaz.");
            EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        }
    }
}

TEST(DateRangeDialog, VazgecEscAndF12LeaveDurumFalse)
{
    Ttarih_secimi_3 *d = tarih_secimi_3();
    // Each entry is a different way to dismiss the dialog, and the handler returns the result that
    // dismissal leaves.
    const std::function<void(QDialog *)> ways[] = {
        [](QDialog *dlg) { dlg->findChild<QPushButton *>("Button2")->click(); },
        [](QDialog *dlg) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dlg, &esc);
        },
        [](QDialog *dlg) {
            QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
            QApplication::sendEvent(dlg, &f12);
        },
    };
    for (const auto &way : ways) {
        modal::ScopedHandler h([&](QDialog *dlg) {
            way(dlg);
            return dlg->result();
        });
        EXPECT_FALSE(d->ask());
    }
}
