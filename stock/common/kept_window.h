#pragma once
// Windows that live for the rest of the run once they are first needed.
#include <QPointer>

// The window held by `instance`, created when there is none (never made,
// or closed with delete-on-close).
template <class W>
W *keptWindow(QPointer<W> &instance)
{
    if (!instance)
        instance = new W;
    return instance;
}
