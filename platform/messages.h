#pragma once
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

// Every message box of both programs goes through here, so that tests can
// record and answer them instead of blocking on a modal window.
namespace msg {

enum class Icon { None, Information, Warning, Error, Question };

enum Button { NoButton = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64 };
using Buttons = int;

// The kinds of the platform's standard dialog, titled by the program's captions.
enum class Kind { Warning, Error, Information, Confirmation, Custom };

struct Request {
    QString title;
    QString text; // exactly as the program wrote it, line breaks included
    Icon icon = Icon::None;
    Buttons buttons = Ok;
    Button defaultButton = Ok;
};

struct Captions {
    QString warning, error, information, confirm;
    QString ok, yes, no, cancel, abort, retry, ignore;
};
// The standard dialog's titles and button captions: Turkish in both
// programs, like the rest of their windows and Qt's own dialogs.
const Captions &captions();

// Shows a box with the program's own title; returns the button pressed
// (Cancel, or No when there is no Cancel, when the box is closed otherwise).
Button show(const Request &request, QWidget *parent = nullptr);
Button box(const QString &title, const QString &text, Icon icon, Buttons buttons = Ok,
           Button defaultButton = Ok, QWidget *parent = nullptr);
// The platform's standard dialog: the title comes from the kind.
Button dialog(Kind kind, const QString &text, Buttons buttons = Ok, Button defaultButton = Ok,
              QWidget *parent = nullptr);
// A plain box titled with the application's title, OK only.
void showMessage(const QString &text, QWidget *parent = nullptr);

// "\r\n", a lone "\r" and "\r\r\n" become line breaks for display.
QString displayText(const QString &text);

// Shows a request on screen; installed by the window layer (message_box.h).
using Presenter = std::function<Button(const Request &, QWidget *parent)>;
void setPresenter(Presenter presenter);
// The answer of a box closed without a button.
Button escapeAnswerOf(Buttons buttons);

// Called with true before every box is shown or answered (by a person or a
// test's responder alike) and with false once it is; the window layer
// uses it to put its wait windows aside meanwhile.
using BoxHook = std::function<void(bool asking)>;
void setBoxHook(BoxHook hook);

using Responder = std::function<Button(const Request &)>;
void setResponder(Responder responder); // empty: real boxes again

// Installs itself as the responder for its lifetime: records every request
// and answers from a queue (then with the fallback).
class Recorder
{
public:
    explicit Recorder(Button fallback = Ok);
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    void answer(Button b) { m_answers.push_back(b); }
    // Runs for each request as it is asked, to look at the windows then.
    void onRequest(std::function<void(const Request &)> look) { m_look = std::move(look); }
    const std::vector<Request> &requests() const { return m_requests; }
    QStringList texts() const;
    int count() const { return static_cast<int>(m_requests.size()); }
    const Request &last() const { return m_requests.back(); }
    void clear() { m_requests.clear(); }

private:
    std::vector<Request> m_requests;
    std::deque<Button> m_answers;
    Button m_fallback;
    std::function<void(const Request &)> m_look;
};

} // namespace msg
