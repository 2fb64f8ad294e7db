#include "platform/message_box.h"

#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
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

// The window a box belongs to: a window put aside meanwhile (the active
// progress window) hands it on to its own owner.
QWidget *ownerOf(QWidget *parent)
{
    QWidget *owner = parent ? parent->window() : QApplication::activeWindow();
    while (owner && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    return owner;
}

Button showBox(const Request &request, QWidget *parent)
{
    QMessageBox box(ownerOf(parent));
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

// One entry per question being asked, inner ones last: the progress windows
// there were when it came, and the windows it put aside. A dialog may show
// a wait window and then ask again.
struct Question {
    std::vector<QPointer<QProgressDialog>> progress;
    std::vector<Aside> aside;
};

std::vector<Question> &asking()
{
    static std::vector<Question> a;
    return a;
}

void putAside(Question &question, QWidget *w)
{
    const bool listed = std::any_of(question.aside.begin(), question.aside.end(),
                                    [w](const Aside &a) { return a.window == w; });
    if (!listed)
        question.aside.push_back({w, w->pos()});
    w->hide();
}

// A progress window that shows while a question is asked (its own timer
// shows it once its minimum duration is over) goes aside again until the
// first question that was there before it has its answer. One made meanwhile
// belongs to what the question runs and stays.
class LateShowGuard : public QObject
{
public:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        // Sent once a window has been shown, so it can be hidden from here.
        if (event->type() != QEvent::ShowToParent)
            return false;
        auto *progress = qobject_cast<QProgressDialog *>(target);
        if (!progress || !progress->isWindow())
            return false;
        for (Question &q : asking()) {
            if (std::find(q.progress.begin(), q.progress.end(), progress) != q.progress.end()) {
                putAside(q, progress);
                break;
            }
        }
        return false;
    }
};

LateShowGuard &lateShowGuard()
{
    static auto *guard = new LateShowGuard;
    return *guard;
}

bool windowsShown()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void startAsking()
{
    Question question;
    if (!windowsShown()) {
        asking().push_back(std::move(question));
        return;
    }
    if (asking().empty())
        qApp->installEventFilter(&lateShowGuard());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<QProgressDialog *>(w))
            question.progress.push_back(p);
    std::erase_if(stepping(), [](const QPointer<QWidget> &w) { return !w; });
    std::vector<QWidget *> steps(stepping().begin(), stepping().end());
    steps.insert(steps.end(), question.progress.begin(), question.progress.end());
    for (QWidget *w : steps)
        if (w->isVisible())
            putAside(question, w);
    asking().push_back(std::move(question));
}

void endAsking()
{
    if (asking().empty())
        return;
    const std::vector<Aside> back = std::move(asking().back().aside);
    asking().pop_back();
    if (asking().empty() && windowsShown())
        qApp->removeEventFilter(&lateShowGuard());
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

void hookBoxes()
{
    setBoxHook([](bool opening) { opening ? startAsking() : endAsking(); });
}

// The boxes step progress windows aside in every program and test that
// shows windows, without anyone having to ask for it.
const bool kBoxesHooked = (hookBoxes(), true);

} // namespace

void useMessageBoxes()
{
    setPresenter(showBox);
    hookBoxes();
}

void stepAsideWhileAsking(QWidget *window)
{
    std::erase_if(stepping(), [](const QPointer<QWidget> &w) { return !w; });
    stepping().push_back(window);
    hookBoxes();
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
