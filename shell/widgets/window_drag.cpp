#include "shell/widgets/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

SystemMoveStarter &starter()
{
    static SystemMoveStarter s;
    return s;
}

bool startSystemMove(QWindow *handle)
{
    if (starter())
        return starter()(handle);
    return handle && handle->startSystemMove();
}

class DragFilter : public QObject
{
public:
    DragFilter(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() != Qt::LeftButton)
                return false;
            // Nothing moves yet: a window manager given the move on the press
            // itself may miss a quick release and keep the window on the
            // pointer (openbox does), so a plain click must never start one.
            m_state = State::Pressed;
            m_pressedAt = e->globalPosition().toPoint();
            m_offset = m_pressedAt - m_window->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (m_state == State::Idle)
                return false;
            // A release that went elsewhere ends the drag here.
            if (!(e->buttons() & Qt::LeftButton)) {
                m_state = State::Idle;
                return true;
            }
            const QPoint at = e->globalPosition().toPoint();
            if (m_state == State::Pressed) {
                if ((at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
                    return true;
                // The button is still down, so the window manager sees its release.
                if (startSystemMove(m_window->windowHandle())) {
                    m_state = State::Idle;
                    return true;
                }
                m_state = State::Following;
            }
            m_window->move(at - m_offset);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (m_state == State::Idle)
                return false;
            m_state = State::Idle;
            return true;
        default:
            return false;
        }
    }

private:
    enum class State { Idle, Pressed, Following };
    QPointer<QWidget> m_window;
    State m_state = State::Idle;
    QPoint m_pressedAt, m_offset;
};

} // namespace

void EnableWindowDrag(QWidget *window, std::initializer_list<QWidget *> handles)
{
    auto *filter = new DragFilter(window, window);
    for (QWidget *h : handles)
        h->installEventFilter(filter);
}

void setSystemMoveStarter(SystemMoveStarter s)
{
    starter() = std::move(s);
}
