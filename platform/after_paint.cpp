#include "platform/after_paint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace {

class PaintWaiter : public QObject
{
public:
    PaintWaiter(QObject *view, QObject *context, std::function<void()> action)
        : QObject(context), m_view(view), m_action(std::move(action))
    {
        view->installEventFilter(this);
        // A view painted before and unchanged since would not paint again.
        QMetaObject::invokeMethod(view, "update");
        QTimer::singleShot(kPaintWaitMs, this, [this] { fire(); });
        // No paint comes from a view that is gone.
        connect(view, &QObject::destroyed, this, [this] { queueFire(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint)
            queueFire();
        return false;
    }

private:
    void queueFire()
    {
        if (m_queued)
            return;
        m_queued = true;
        if (m_view)
            m_view->removeEventFilter(this);
        // Behind the paint, and behind what the window system does with it.
        QMetaObject::invokeMethod(this, [this] { fire(); }, Qt::QueuedConnection);
    }

    void fire()
    {
        if (!m_action)
            return;
        if (m_view)
            m_view->removeEventFilter(this);
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        deleteLater();
        action();
    }

    QPointer<QObject> m_view;
    std::function<void()> m_action;
    bool m_queued = false;
};

} // namespace

void runAfterPaint(QObject *view, QObject *context, std::function<void()> action)
{
    if (view && view->property("visible").toBool())
        new PaintWaiter(view, context, std::move(action));
    else
        QTimer::singleShot(0, context, std::move(action));
}
