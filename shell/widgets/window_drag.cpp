#include "shell/widgets/window_drag.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class DragFilter : public QObject
{
public:
    DragFilter(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() != Qt::LeftButton)
                return false;
            // Prefer the window manager's own move; fall back to following the mouse.
            QWindow *handle = m_window->windowHandle();
            if (handle && handle->startSystemMove())
                return true;
            m_dragging = true;
            m_offset = e->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                auto *e = static_cast<QMouseEvent *>(event);
                m_window->move(e->globalPosition().toPoint() - m_offset);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                return true;
            }
            return false;
        default:
            break;
        }
        (void)watched;
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_dragging = false;
    QPoint m_offset;
};

} // namespace

void EnableWindowDrag(QWidget *window, std::initializer_list<QWidget *> handles)
{
    auto *filter = new DragFilter(window, window);
    for (QWidget *h : handles)
        h->installEventFilter(filter);
}
