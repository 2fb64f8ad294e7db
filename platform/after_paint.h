#pragma once
// Work that waits until a view has painted: a window shows its first screen
// before it reads what can wait (a list's count, the figures beside it). A
// zero timer is not enough: on a real window system a new window is painted
// only once the server has mapped it, long after the timers of its showing
// have fired.
#include <QObject>

#include <functional>

// Runs `action` once `view` (a widget; a QObject here, so that the data
// layer can ask for it) has painted: queued behind its next paint event,
// so that what it painted reaches the screen first. A view that is not
// visible is not going to paint, nor is no view at all: the action then runs
// as soon as the event loop runs. A view left unpainted while visible (its
// window covered or minimised) runs it after kPaintWaitMs. The action runs
// once, and never after `context` is gone.
void runAfterPaint(QObject *view, QObject *context, std::function<void()> action);

inline constexpr int kPaintWaitMs = 1000;
