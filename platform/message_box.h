#pragma once

class QWidget;

// Message requests become real message boxes (both programs and the window
// tests call this once the application object exists).
namespace msg {
void useMessageBoxes();

// Stay-on-top windows (the wait windows) step aside while the program asks
// something: a message box, a modal dialog, a file chooser. Otherwise they
// would cover the question and what it asks about. They come back where
// they were once the answer is in.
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
