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

// Brings a window the program keeps to the user: one the user minimised
// comes back as it was before (normal or maximised) with everything it
// holds, for a restore is no opening; a hidden one opens. Then it is raised
// and made the active window. show(), raise() and activateWindow() alone
// leave a minimised window minimised under a window manager.
void bringForward(QWidget *window);

// A kept window asked to show something while it is open: one the user
// minimised comes back as it was, in front; one on screen stays as it is,
// and so does a hidden one (its opening is the caller's).
void bringBackIfMinimised(QWidget *window);

// Every window of the application opens inside the available area of its
// screen: one the program never placed is centred over its owner window (on
// the screen when it has none) before its own set-up runs, so what the set-up
// asks already has its place; once the set-up is done, a window that would
// reach past the area is moved inside, and one larger than the area shrinks
// to it where it may be resized. Later openings keep the place the user left
// it at, inside the area. Both programs call this once at start-up.
void keepWindowsOnScreen();

} // namespace showing
