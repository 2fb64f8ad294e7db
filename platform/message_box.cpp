#include "platform/message_box.h"

#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

} // namespace

void useMessageBoxes()
{
    setPresenter(showBox);
}

} // namespace msg
