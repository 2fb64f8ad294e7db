/*
 * Builds the progress window, a frameless, always-on-top tool window with a wrapped plain-text
 * message above a gauge, and centres it on each opening show. It also provides
 * RunEventsDuringProgress, which a long loop calls to let pending events run. During that call an
 * application-wide filter drops user input and spontaneous close requests aimed at any window but
 * the progress window, unless another modal dialog became active after the call began. A static
 * guard makes nested calls run only events that are not user input.
 */
#include "shell/frm_islem_yapiliyordurlan.h"

#include "shell/widgets/gauge.h"
#include "shell/widgets/window_drag.h"

#include "platform/message_box.h"
#include "platform/window_opening.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

QPointer<Tislem_yapiliyordurlan> islem_yapiliyordurlan;

void CenterOnScreen(QWidget *window)
{
    // Falls back to the primary screen when the window has no screen yet; with neither, the window
    // stays where it is.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Example: for an available area of 1920x1040 at the origin, center() is (959,519);
    // subtracting (152,37) for a 305x74 window moves it to (807,482).
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

Tislem_yapiliyordurlan::Tislem_yapiliyordurlan(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("islem_yapiliyordurlan"));
    setFixedSize(305, 74);
    // A light panel inside a darker two-pixel frame.
    setAttribute(Qt::WA_StyledBackground);
    // The outer widget's colour shows only in the two-pixel margin around Panel1, which forms the
    // frame.
    setStyleSheet(QStringLiteral(
        "Tislem_yapiliyordurlan { background: #7a8595; }"
        "QFrame#Panel1 { background: #eef1f5; }"
        "QFrame#GaugeFrame { background: #eef1f5; border: 1px solid #1e9a1e; }"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(2, 2, 301, 70);

    Bilgi = new QLabel(panel);
    Bilgi->setObjectName(QStringLiteral("Bilgi"));
    Bilgi->setGeometry(6, 4, 289, 40);
    Bilgi->setAlignment(Qt::AlignCenter);
    Bilgi->setWordWrap(true);
    // Plain text keeps a message containing < or & exactly as the caller wrote it, instead of
    // reading it as rich text.
    Bilgi->setTextFormat(Qt::PlainText);

    auto *gaugeFrame = new QFrame(panel);
    gaugeFrame->setObjectName(QStringLiteral("GaugeFrame"));
    gaugeFrame->setGeometry(6, 48, 289, 16);
    ilerle = new Gauge(gaugeFrame);
    ilerle->setObjectName(QStringLiteral("ilerle"));
    ilerle->setGeometry(2, 2, 285, 12);
    ilerle->setForeColor(QColor(0x1e, 0xb4, 0x1e));

    // The window has no title bar, so dragging the panel or the message is the only way to move
    // it.
    EnableWindowDrag(this, {panel, Bilgi});
    msg::stepAsideWhileAsking(this);
}

void Tislem_yapiliyordurlan::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    CenterOnScreen(this);
    QWidget::showEvent(event);
}

namespace {

// Lists every mouse, wheel, key, shortcut, context-menu, touch, tablet and drag-and-drop event
// type; all others, such as paint and timer events, pass the gate.
bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Drops what the user sends to any window but the progress window while
// events run for a long action.
class ProgressInputGate : public QObject
{
public:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        // Only a close that the window system sent is treated like input; a close() the program
        // calls itself is not spontaneous and passes.
        const bool closing = event->type() == QEvent::Close && event->spontaneous();
        if (!closing && !isUserInput(event))
            return false;
        // A dialog opened meanwhile runs its own loop and takes its input.
        if (QApplication::activeModalWidget() != m_modal)
            return false;
        // Input to the progress window passes so it can be dragged, but a close request is dropped
        // even there.
        if (!closing && forProgressWindow(target))
            return false;
        // Ignoring the event and returning true stops delivery, so the target never sees the
        // click, key or close.
        event->ignore();
        return true;
    }

    QWidget *m_modal = nullptr;

private:
    // Accepts both widget targets, matched through their top-level window, and the QWindow that
    // some events are sent to directly.
    static bool forProgressWindow(QObject *target)
    {
        QWidget *wait = islem_yapiliyordurlan;
        if (!wait || !target)
            return false;
        if (auto *w = qobject_cast<QWidget *>(target))
            return w->window() == wait;
        if (auto *w = qobject_cast<QWindow *>(target))
            return w == wait->windowHandle();
        return false;
    }
};

} // namespace

void RunEventsDuringProgress()
{
    // Created once and kept for the whole run; it is installed only for the length of one
    // processEvents call.
    static auto *gate = new ProgressInputGate;
    static bool running = false;
    // Events that run here may reach this again.
    if (running) {
        // A nested call lets paint and timer events run but no user input, so the gate is never
        // installed twice or removed too early.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    running = true;
    // The modal widget is recorded before the filter goes in, so a dialog that opens during
    // processEvents differs from it and receives its own input.
    gate->m_modal = QApplication::activeModalWidget();
    qApp->installEventFilter(gate);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Removed right after the batch, so user input outside a progress step reaches every window as
    // usual.
    qApp->removeEventFilter(gate);
    running = false;
}
