#pragma once
class QShowEvent;
class QWidget;

// A window's set-up for being shown (read its settings, open its lists, clear
// its fields) belongs to the program's opening of the window, not to every
// show event: the window system shows a window again when the user restores
// it from minimised or a task bar entry brings it back, and what the user
// typed must still be there then.
namespace showing {

// True when `event` opens `window`: the first show after the window was made
// or after the program hid it (close(), hide(), a dialog's done()). False for
// a show sent by the window system (a restore) and for any further show while
// the window stays open.
bool isOpening(QWidget *window, const QShowEvent *event);

} // namespace showing
