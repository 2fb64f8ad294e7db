/*
 * Each box request ends in show, which asks the first handler that is set: a test's responder,
 * then the window layer's presenter, then a fallback that prints to the error stream. The handlers
 * live in function-local statics, so a setter called from another file's static initializer finds
 * them already constructed. An Asking guard brackets whichever handler answers. box, dialog and
 * showMessage only fill a Request; Recorder installs a responder that keeps each request and
 * answers from its queue.
 */
#include "platform/messages.h"

#include <QCoreApplication>

#include <cstdio>

namespace msg {

namespace {

Responder &responder()
{
    static Responder r;
    return r;
}

Presenter &presenter()
{
    static Presenter p;
    return p;
}

BoxHook &boxHook()
{
    static BoxHook h;
    return h;
}

// Tells the hook that a box asks, for as long as it does.
class Asking
{
public:
    // The hook runs before any handler, so windows are already set aside when a responder or a
    // real box sees the request.
    Asking()
    {
        if (boxHook())
            boxHook()(true);
    }
    ~Asking()
    {
        if (boxHook())
            boxHook()(false);
    }
    Asking(const Asking &) = delete;
    Asking &operator=(const Asking &) = delete;
};

// The application's display name without linking the window system.
QString displayName()
{
    // Before an application object exists the property is not read, and applicationName gives the
    // title.
    const QVariant name = QCoreApplication::instance()
                              ? QCoreApplication::instance()->property("applicationDisplayName")
                              : QVariant();
    return name.toString().isEmpty() ? QCoreApplication::applicationName() : name.toString();
}

// Cancel wins over No, No over Abort: Yes|No|Cancel gives Cancel, Yes|No gives No, and
// Retry|Ignore gives Ok although Ok is not among the buttons.
Button escapeAnswer(Buttons buttons)
{
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    if (buttons & Abort)
        return Abort;
    return Ok;
}

} // namespace

const Captions &captions()
{
    // The initializers follow the member order of Captions; an & in a caption marks the button's
    // access key.
    static const Captions c{QStringLiteral("Dikkat"), QStringLiteral("Hata"), QStringLiteral("Bilgi"),
                            QStringLiteral("Doğrulama"), QStringLiteral("Tamam"), QStringLiteral("&Evet"),
                            QStringLiteral("&Hayır"), QStringLiteral("İptal"), QStringLiteral("&Durdur"),
                            QStringLiteral("&Yinele"), QStringLiteral("&Yoksay")};
    return c;
}

QString displayText(const QString &text)
{
    QString t = text;
    // The three-character break goes first: replacing \r\n first would leave \r\n from it, which
    // the lone-\r pass then turns into two line breaks.
    t.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

Button show(const Request &request, QWidget *parent)
{
    // Declared first, so the hook brackets all three paths below.
    const Asking asking;
    if (responder())
        return responder()(request);
    if (presenter())
        return presenter()(request, parent);
    // No window system: the text goes to the error stream and the box
    // counts as closed.
    std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(displayText(request.text)));
    return escapeAnswer(request.buttons);
}

Button box(const QString &title, const QString &text, Icon icon, Buttons buttons,
           Button defaultButton, QWidget *parent)
{
    return show({title, text, icon, buttons, defaultButton}, parent);
}

Button dialog(Kind kind, const QString &text, Buttons buttons, Button defaultButton, QWidget *parent)
{
    Request r;
    r.text = text;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    switch (kind) {
    case Kind::Warning: r.title = captions().warning; r.icon = Icon::Warning; break;
    case Kind::Error: r.title = captions().error; r.icon = Icon::Error; break;
    case Kind::Information: r.title = captions().information; r.icon = Icon::Information; break;
    case Kind::Confirmation: r.title = captions().confirm; r.icon = Icon::Question; break;
    case Kind::Custom: r.title = displayName(); break;
    }
    return show(r, parent);
}

void showMessage(const QString &text, QWidget *parent)
{
    show({displayName(), text, Icon::None, Ok, Ok}, parent);
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

Button escapeAnswerOf(Buttons buttons)
{
    return escapeAnswer(buttons);
}

void setBoxHook(BoxHook h)
{
    boxHook() = std::move(h);
}

void setResponder(Responder r)
{
    responder() = std::move(r);
}

Recorder::Recorder(Button fallback) : m_fallback(fallback)
{
    // The lambda captures this, which is why Recorder cannot be copied; once the queue is empty
    // every further request gets the fallback.
    setResponder([this](const Request &r) {
        m_requests.push_back(r);
        if (m_look)
            m_look(r);
        if (m_answers.empty())
            return m_fallback;
        Button b = m_answers.front();
        m_answers.pop_front();
        return b;
    });
}

Recorder::~Recorder()
{
    setResponder({});
}

QStringList Recorder::texts() const
{
    QStringList out;
    for (const Request &r : m_requests)
        out << r.text;
    return out;
}

} // namespace msg
