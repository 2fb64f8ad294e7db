#pragma once
#include "platform/scoped_handler.h"

#include <functional>
#include <initializer_list>

class QWidget;
class QWindow;

// Lets the user move `window` by pressing the mouse on any of `handles`
// (its background, a label), the way a caption bar moves a window.
void EnableWindowDrag(QWidget *window, std::initializer_list<QWidget *> handles);

// Hands a move to the window manager; false when it does not take it (the
// drag then follows the mouse itself). Tests record the hand-overs.
using SystemMoveStarter = std::function<bool(QWindow *)>;
void setSystemMoveStarter(SystemMoveStarter starter);
using ScopedSystemMoveStarter = ScopedInstall<SystemMoveStarter, &setSystemMoveStarter>;
