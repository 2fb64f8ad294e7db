#include "platform/window_opening.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>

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

void bringBackIfMinimised(QWidget *window)
{
    if (window && window->isVisible() && window->isMinimized())
        bringForward(window);
}

// ------------------------------------------------------------ on screen

namespace {

const char kPlacedOnScreen[] = "placedOnScreen";

bool keptOnScreen(const QWidget *w)
{
    if (!w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::ForeignWindow:
    case Qt::SubWindow: return false;
    default: return true;
    }
}

QMargins knownFrameMargins(const QWidget *w)
{
    const QRect f = w->frameGeometry(), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The frame the window system draws around `w`: its own once it has been on
// screen, else the largest of the frames on screen now (a window the window
// system has not framed yet tells none).
QMargins expectedFrame(const QWidget *w)
{
    if (w->windowFlags() & Qt::FramelessWindowHint)
        return {};
    QMargins m = knownFrameMargins(w);
    if (!m.isNull())
        return m;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint))
            continue;
        const QMargins o = knownFrameMargins(other);
        m = {std::max(m.left(), o.left()), std::max(m.top(), o.top()), std::max(m.right(), o.right()),
             std::max(m.bottom(), o.bottom())};
    }
    return m;
}

bool placedByWindowSystem(const QWidget *w)
{
    return w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

// Over its owner window when that is on screen, else in the middle of the area.
void centreOnOwner(QWidget *w)
{
    const QScreen *screen = w->screen();
    if (!screen || placedByWindowSystem(w))
        return;
    QPoint middle = screen->availableGeometry().center();
    if (const QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        owner && owner->isVisible() && !owner->isMinimized())
        middle = owner->frameGeometry().center();
    const QSize outer = w->size().grownBy(expectedFrame(w));
    w->move(middle - QPoint(outer.width() / 2, outer.height() / 2));
}

void keepInsideScreen(QWidget *w)
{
    const QScreen *screen = w->screen();
    if (!screen || placedByWindowSystem(w))
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedFrame(w);
    if (w->minimumSize() != w->maximumSize()) {
        const QSize fit = w->size().boundedTo(area.size().shrunkBy(frame)).expandedTo(w->minimumSize());
        if (fit != w->size())
            w->resize(fit);
    }
    const QPoint at = w->frameGeometry().topLeft();
    QRect outer(at, w->size().grownBy(frame));
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    // A window larger than the area keeps its caption and its left edge in reach.
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    if (outer.topLeft() != at)
        w->move(outer.topLeft());
}

// Sees every window's opening around the window's own show handling: the
// place comes before the set-up, the check after it, when the window has its
// final size (a message box learns its size only then).
class OnScreenRule : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!keptOnScreen(w) || m_delivering.contains(w))
            return false;
        bool centred = false;
        QPoint centredAt;
        if (!w->property(kPlacedOnScreen).toBool()) {
            w->setProperty(kPlacedOnScreen, true);
            if (!w->testAttribute(Qt::WA_Moved)) {
                centreOnOwner(w);
                centred = true;
                centredAt = w->pos();
            }
        }
        const QPointer<QWidget> alive(w);
        m_delivering.insert(w);
        QCoreApplication::sendEvent(w, event);
        m_delivering.remove(w);
        if (!alive || !w->isVisible())
            return true;
        // Left where the rule put it: centred again at its final size.
        if (centred && w->pos() == centredAt)
            centreOnOwner(w);
        keepInsideScreen(w);
        return true;
    }

private:
    QSet<QWidget *> m_delivering;
};

} // namespace

void keepWindowsOnScreen()
{
    static QPointer<OnScreenRule> rule;
    if (rule)
        return;
    rule = new OnScreenRule;
    rule->setParent(qApp);
    qApp->installEventFilter(rule);
}

} // namespace showing

#include "window_opening.moc"
