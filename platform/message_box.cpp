#include "platform/message_box.h"

#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace msg {

namespace {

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

Button showBox(const Request &request, QWidget *parent)
{
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(request.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(request.text));
    box.setIcon(toQt(request.icon));
    QAbstractButton *escape = nullptr;
    const Button escAnswer = escapeAnswerOf(request.buttons);
    std::vector<std::pair<QAbstractButton *, Button>> made;
    for (const ButtonInfo &info : kButtons) {
        if (!(request.buttons & info.button))
            continue;
        QPushButton *b = box.addButton(captions().*(info.caption), info.role);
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

struct Aside {
    QPointer<QWidget> window;
    QPoint at;
};

std::vector<QPointer<QWidget>> &stepping()
{
    static std::vector<QPointer<QWidget>> w;
    return w;
}

// One entry per question being asked, inner ones last: the windows that
// question put aside. A dialog may show a wait window and then ask again.
std::vector<std::vector<Aside>> &asking()
{
    static std::vector<std::vector<Aside>> a;
    return a;
}

void startAsking()
{
    std::vector<Aside> hidden;
    for (const QPointer<QWidget> &w : stepping()) {
        if (w && w->isVisible()) {
            hidden.push_back({w, w->pos()});
            w->hide();
        }
    }
    asking().push_back(std::move(hidden));
}

void endAsking()
{
    if (asking().empty())
        return;
    const std::vector<Aside> back = std::move(asking().back());
    asking().pop_back();
    bool shown = false;
    for (const Aside &a : back) {
        if (!a.window)
            continue;
        a.window->show();
        a.window->move(a.at); // showing centres it again
        a.window->raise();
        a.window->repaint();
        shown = true;
    }
    // Its caller may go on working without letting events run.
    if (shown)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void useMessageBoxes()
{
    setPresenter(showBox);
}

void stepAsideWhileAsking(QWidget *window)
{
    std::erase_if(stepping(), [](const QPointer<QWidget> &w) { return !w; });
    stepping().push_back(window);
    setBoxHook([](bool opening) { opening ? startAsking() : endAsking(); });
}

AsideWhileAsking::AsideWhileAsking()
{
    startAsking();
}

AsideWhileAsking::~AsideWhileAsking()
{
    endAsking();
}

} // namespace msg
