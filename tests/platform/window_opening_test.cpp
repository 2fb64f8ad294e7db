// Which shows of a window open it: what Qt sends for a minimise and a
// restore, for a program's re-show of a minimised window and for a dialog
// shown again, and what the rule makes of it.
#include "platform/window_opening.h"

#include <QApplication>
#include <QDialog>
#include <QShowEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts every show event in shows, and in openings only those that showing::isOpening accepts.
// Comparing both counts tells a change in what Qt sends apart from a change in the rule.
class CountingDialog : public QDialog
{
public:
    int openings = 0;
    int shows = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++shows;
        if (showing::isOpening(this, event))
            ++openings;
        QDialog::showEvent(event);
    }
};

// Delivers the queued events, so that state changes and show events arrive before the next step
// runs.
void settle()
{
    QCoreApplication::processEvents();
}

TEST(WindowOpening, OnlyTheProgramsShowAfterMakingOrHidingOpens)
{
    using Steps = std::function<void(CountingDialog &)>;
    // Each case starts from a dialog that has already been shown once, which is why the smallest
    // counts are 1 and 1.
    const struct {
        const char *what;
        Steps steps;
        int openings;
        int shows;
    } cases[] = {
        {"shown once", [](CountingDialog &) {}, 1, 1},
        {"shown again while open", [](CountingDialog &w) { w.show(); }, 1, 1},
        {"minimised and restored",
         [](CountingDialog &w) {
             w.showMinimized();
             settle();
             w.showNormal();
         },
         1, 2},
        {"restored by its window state",
         [](CountingDialog &w) {
             // Changing only the window state still brings a second, spontaneous show, and it must
             // not count as an opening.
             w.setWindowState(Qt::WindowMinimized);
             settle();
             w.setWindowState(Qt::WindowNoState);
         },
         1, 2},
        {"a command shows, raises and activates it while minimised",
         [](CountingDialog &w) {
             w.showMinimized();
             settle();
             // While the dialog is minimised, show, raise and activate add no show event, because
             // shows stays at 2.
             w.show();
             w.raise();
             w.activateWindow();
             settle();
             w.showNormal();
         },
         1, 2},
        {"hidden by the program and shown again",
         [](CountingDialog &w) {
             // A hide followed by a show from the program counts as a fresh opening.
             w.hide();
             w.show();
         },
         2, 2},
        {"closed while minimised and opened again",
         [](CountingDialog &w) {
             w.showMinimized();
             settle();
             w.close();
             w.show();
         },
         // The window comes back exposed while still marked minimised: a third, spontaneous show.
         2, 3},
        {"a dialog ended and run again",
         [](CountingDialog &w) {
             // accept hides the dialog and exec shows it again, which is the second opening. The
             // timer runs inside exec's event loop: it minimises and restores the dialog, giving a
             // show that is not an opening, and then reject ends exec so the case can return.
             w.accept();
             QTimer::singleShot(0, &w, [&w] {
                 w.showMinimized();
                 settle();
                 w.showNormal();
                 settle();
                 w.reject();
             });
             w.exec();
         },
         2, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CountingDialog w;
        w.show();
        settle();
        c.steps(w);
        settle();
        EXPECT_EQ(w.openings, c.openings);
        EXPECT_EQ(w.shows, c.shows) << "what Qt sends has changed";
    }
}

// A kept window asked for again: back from minimised in the state it had,
// in front and active, and opened only when it was not open.
TEST(WindowOpening, BringingForwardRestoresWithoutOpeningAgain)
{
    using Steps = std::function<void(CountingDialog &)>;
    const struct {
        const char *what;
        Steps steps;
        Qt::WindowStates state;
        int openings;
    } cases[] = {
        {"on screen", [](CountingDialog &) {}, Qt::WindowNoState, 1},
        {"minimised", [](CountingDialog &w) { w.showMinimized(); }, Qt::WindowNoState, 1},
        {"minimised from maximised",
         [](CountingDialog &w) {
             // Minimising a maximised window keeps the Maximized flag, so bringForward must
             // restore it to maximised rather than to normal.
             w.showMaximized();
             settle();
             w.setWindowState(w.windowState() | Qt::WindowMinimized);
         },
         Qt::WindowMaximized, 1},
        {"closed", [](CountingDialog &w) { w.close(); }, Qt::WindowNoState, 2},
        {"closed while minimised",
         [](CountingDialog &w) {
             w.showMinimized();
             settle();
             w.close();
         },
         Qt::WindowNoState, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CountingDialog w;
        w.show();
        settle();
        c.steps(w);
        settle();
        // Another window is made active first, so the activation that bringForward performs can be
        // seen. The ASSERT stops the case when the platform cannot activate it.
        QWidget other;
        other.show();
        other.activateWindow();
        settle();
        ASSERT_EQ(QApplication::activeWindow(), &other);
        showing::bringForward(&w);
        settle();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowState() & ~Qt::WindowActive, c.state);
        // Only the closed cases add an opening: restoring from minimised does not open the window
        // again.
        EXPECT_EQ(w.openings, c.openings);
        EXPECT_EQ(QApplication::activeWindow(), &w);
    }
}

} // namespace
