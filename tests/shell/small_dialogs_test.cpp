/*
 * Tests two small windows. The two-choice warning window's ask() runs it modally and returns true
 * only when it is closed with its first button. The contact window, on every showing, asks the
 * desktop layer to open the mail-form address and shows a page saying whether that worked.
 * desktop::Recorder stands in for the desktop layer and can be made to fail.
 */
#include "platform/desktop.h"
#include "platform/modal.h"
#include "shell/frm_iletisim_formu.h"
#include "shell/frm_tekli_mesaj.h"
#include "common/maker_links.h"

#include <QTextBrowser>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Sends the key to the dialog and returns its result, so a handler can close by key and report the
// outcome.
int pressKey(QDialog *d, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(d, &press);
    return d->result();
}

} // namespace

TEST(TwoChoiceWindow, OnlyTamamReportsTheChoice)
{
    Ttekli_mesaj w;
    EXPECT_EQ(w.windowTitle(), "Uyarı");
    EXPECT_TRUE(w.sec1->isChecked());

    {
        modal::ScopedHandler h([](QDialog *d) {
            auto *f = static_cast<Ttekli_mesaj *>(d);
            // Choosing the second option and pressing Tamam makes ask() return true and keeps that
            // option checked.
            f->sec2->setChecked(true);
            f->Button1->click();
            return d->result();
        });
        EXPECT_TRUE(w.ask());
        EXPECT_TRUE(w.sec2->isChecked());
    }
    struct Case {
        const char *how;
        std::function<int(QDialog *)> close;
    };
    const Case cases[] = {
        {"Vazgeç", [](QDialog *d) { static_cast<Ttekli_mesaj *>(d)->Button2->click(); return d->result(); }},
        {"F12", [](QDialog *d) { return pressKey(d, Qt::Key_F12); }},
        {"Esc", [](QDialog *d) { return pressKey(d, Qt::Key_Escape); }},
    };
    for (const Case &c : cases) {
        // The global is set to true first, so a false from ask() must come from this closing.
        ChoiceAccepted = true; // a leftover from an earlier showing must not count
        modal::ScopedHandler h([&](QDialog *d) {
            static_cast<Ttekli_mesaj *>(d)->sec1->setChecked(true);
            return c.close(d);
        });
        EXPECT_FALSE(w.ask()) << c.how;
        EXPECT_FALSE(w.isVisible()) << c.how;
    }
}

TEST(ContactWindow, EveryShowingLeadsToTheMailFormPage)
{
    desktop::Recorder rec;
    Tiletisim_formu w;
    EXPECT_EQ(w.windowTitle(), "Norvel İletişim");
    EXPECT_EQ(w.size(), QSize(581, 575));
    w.show();
    w.hide();
    w.show();
    // Two showings give two open actions, each for the mail-form address.
    ASSERT_EQ(rec.actions().size(), 2u);
    for (const desktop::Action &a : rec.actions()) {
        EXPECT_EQ(a.type, desktop::Action::OpenUrl);
        EXPECT_EQ(a.target, maker::kMailForm);
    }
    // After a successful open, the page says the form is opening.
    EXPECT_TRUE(w.WebBrowser1->toPlainText().contains("açılıyor"));
    w.close();
}

TEST(ContactWindow, APageNoBrowserTookSaysSo)
{
    // A recorder built with false reports every open as failed.
    desktop::Recorder failing(false);
    Tiletisim_formu w;
    w.show();
    const QString page = w.WebBrowser1->toPlainText();
    EXPECT_TRUE(page.contains("İletişim formu web tarayıcısında açılamadı.")) << page.toStdString();
    // The failure page names the address, so the user can open it by hand.
    EXPECT_TRUE(page.contains(maker::kMailForm));
    w.close();
}
