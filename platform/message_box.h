#pragma once

class QWidget;

// Message requests become real message boxes (both programs and the window
// tests call this once the application object exists).
namespace msg {
void useMessageBoxes();

// Progress windows step aside while the program asks something: a message
// box, a modal dialog, a file chooser. Otherwise they would cover the
// question and what it asks about, and a modal one would take its clicks.
// They come back where they were once the answer is in. Every
// QProgressDialog does so by itself, also one whose minimum duration runs
// out while the question is shown; other windows (the wait windows) are
// named here once.
void stepAsideWhileAsking(QWidget *window);

// The program asks something for the life of this object.
class AsideWhileAsking
{
public:
    AsideWhileAsking();
    ~AsideWhileAsking();
    AsideWhileAsking(const AsideWhileAsking &) = delete;
    AsideWhileAsking &operator=(const AsideWhileAsking &) = delete;
};
} // namespace msg
