#pragma once
// The event loop run as it runs between two things a user does: a window
// shown or changed is painted, and what waits for that paint (a list's
// count, the figures beside a list) has followed.
#include <QCoreApplication>

inline void PaintWindows()
{
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
}
