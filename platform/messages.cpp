#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace msg {

namespace {

Responder &responder()
{
    static Responder r;
    return r;
}

Captions &current()
{
    static Captions c = stockCaptions();
    return c;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonInfo {
    Button button;
    QMessageBox::ButtonRole role;
    QString Captions::*caption;
};

const ButtonInfo kButtons[] = {
    {Yes, QMessageBox::YesRole, &Captions::yes},
    {No, QMessageBox::NoRole, &Captions::no},
    {Ok, QMessageBox::AcceptRole, &Captions::ok},
    {Cancel, QMessageBox::RejectRole, &Captions::cancel},
    {Abort, QMessageBox::RejectRole, &Captions::abort},
    {Retry, QMessageBox::AcceptRole, &Captions::retry},
    {Ignore, QMessageBox::AcceptRole, &Captions::ignore},
};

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

Captions stockCaptions()
{
    return {QStringLiteral("Warning"), QStringLiteral("Error"), QStringLiteral("Information"),
            QStringLiteral("Confirm"), QStringLiteral("OK"), QStringLiteral("&Yes"),
            QStringLiteral("&No"), QStringLiteral("Cancel"), QStringLiteral("&Abort"),
            QStringLiteral("&Retry"), QStringLiteral("&Ignore")};
}

Captions labelCaptions()
{
    return {QStringLiteral("Dikkat"), QStringLiteral("Hata"), QStringLiteral("Bilgi"),
            QStringLiteral("Doğrulama"), QStringLiteral("Tamam"), QStringLiteral("&Evet"),
            QStringLiteral("&Hayır"), QStringLiteral("İptal"), QStringLiteral("&Durdur"),
            QStringLiteral("&Yinele"), QStringLiteral("&Yoksay")};
}

void setCaptions(const Captions &c)
{
    current() = c;
}

const Captions &captions()
{
    return current();
}

QString displayText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

Button show(const Request &request, QWidget *parent)
{
    if (responder())
        return responder()(request);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(request.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(request.text));
    box.setIcon(toQt(request.icon));
    QAbstractButton *escape = nullptr;
    const Button escAnswer = escapeAnswer(request.buttons);
    std::vector<std::pair<QAbstractButton *, Button>> made;
    for (const ButtonInfo &info : kButtons) {
        if (!(request.buttons & info.button))
            continue;
        QPushButton *b = box.addButton(current().*(info.caption), info.role);
        made.emplace_back(b, info.button);
        if (info.button == request.defaultButton)
            box.setDefaultButton(b);
        if (info.button == escAnswer)
            escape = b;
    }
    if (escape)
        box.setEscapeButton(escape);
    box.exec();
    for (auto &[b, id] : made)
        if (box.clickedButton() == b)
            return id;
    return escAnswer;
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
    case Kind::Warning: r.title = current().warning; r.icon = Icon::Warning; break;
    case Kind::Error: r.title = current().error; r.icon = Icon::Error; break;
    case Kind::Information: r.title = current().information; r.icon = Icon::Information; break;
    case Kind::Confirmation: r.title = current().confirm; r.icon = Icon::Question; break;
    case Kind::Custom: r.title = QApplication::applicationDisplayName(); break;
    }
    return show(r, parent);
}

void showMessage(const QString &text, QWidget *parent)
{
    show({QApplication::applicationDisplayName(), text, Icon::None, Ok, Ok}, parent);
}

void setResponder(Responder r)
{
    responder() = std::move(r);
}

Recorder::Recorder(Button fallback) : m_fallback(fallback)
{
    setResponder([this](const Request &r) {
        m_requests.push_back(r);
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
