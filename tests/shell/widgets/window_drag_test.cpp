#include "shell/widgets/window_drag.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class WindowDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 200, 80);
        label = new QLabel("Bilgi", &window);
        label->setGeometry(10, 10, 100, 20);
        EnableWindowDrag(&window, {&window, label});
        window.show();
    }

    // A mouse event as the window system delivers it, at a point of the screen.
    void send(QWidget *to, QEvent::Type type, QPoint global, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(to->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    void press(QPoint at) { send(label, QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void move(QPoint at, Qt::MouseButtons held = Qt::LeftButton) { send(label, QEvent::MouseMove, at, held); }
    void release(QPoint at) { send(label, QEvent::MouseButtonRelease, at, Qt::NoButton); }

    QWidget window;
    QLabel *label = nullptr;
};

} // namespace

// A window manager given the move on the press misses a quick release and
// keeps the window on the pointer: a click hands over nothing; a drag hands
// over once, while the button is still down.
TEST_F(WindowDrag, OnlyADragGoesToTheWindowManager)
{
    int handedOver = 0;
    ScopedSystemMoveStarter wm([&](QWindow *w) {
        EXPECT_EQ(w, window.windowHandle());
        ++handedOver;
        return true;
    });
    const QPoint at = window.mapToGlobal(QPoint(20, 20));
    const QPoint before = window.pos();
    press(at);
    move(at + QPoint(1, 0)); // a hand that shakes is still a click
    release(at + QPoint(1, 0));
    EXPECT_EQ(handedOver, 0);
    EXPECT_EQ(window.pos(), before);

    press(at);
    move(at + QPoint(30, 0));
    move(at + QPoint(60, 0));
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(window.pos(), before) << "the window manager moves it";
}

// Without the window manager's move the window follows the mouse until the
// button comes up, and not a pixel after.
TEST_F(WindowDrag, FollowingTheMouseEndsWithTheButton)
{
    ScopedSystemMoveStarter wm([](QWindow *) { return false; });
    const QPoint at = window.mapToGlobal(QPoint(20, 20));
    const QPoint before = window.pos();
    press(at);
    move(at + QPoint(40, 25));
    EXPECT_EQ(window.pos(), before + QPoint(40, 25));
    release(at + QPoint(40, 25));
    move(at + QPoint(300, 300), Qt::NoButton);
    EXPECT_EQ(window.pos(), before + QPoint(40, 25));

    press(at + QPoint(40, 25));
    move(at + QPoint(50, 25));
    EXPECT_EQ(window.pos(), before + QPoint(50, 25));
    release(at + QPoint(50, 25));
}
