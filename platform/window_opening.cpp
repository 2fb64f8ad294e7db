#include "platform/window_opening.h"

#include <QEvent>
#include <QShowEvent>
#include <QWidget>

namespace showing {

namespace {

// Kept on a window from its first opening: it learns when the program hides
// the window, which ends that opening. A minimise hides it by a spontaneous
// event, which ends nothing.
class WindowOpenState : public QObject
{
    Q_OBJECT
public:
    explicit WindowOpenState(QWidget *window) : QObject(window) { window->installEventFilter(this); }
    bool open = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            open = false;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool isOpening(QWidget *window, const QShowEvent *event)
{
    // Qt sends the restore from minimised as a spontaneous show, on every
    // platform: the window system's own, or the state change of showNormal().
    if (event->spontaneous())
        return false;
    auto *state = window->findChild<WindowOpenState *>(QString(), Qt::FindDirectChildrenOnly);
    if (!state)
        state = new WindowOpenState(window);
    if (state->open)
        return false;
    // Set before the set-up runs: a set-up that closes the window again
    // leaves it ready for the next opening.
    state->open = true;
    return true;
}

void bringForward(QWidget *window)
{
    if (!window)
        return;
    // Only the minimised flag goes: showNormal() would drop a maximised
    // state too. A window closed while minimised keeps the flag and would
    // open minimised again.
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace showing

#include "window_opening.moc"
