// Drives a real program from the outside: preloaded into the process
// (LD_PRELOAD), it reads steps from APP_DRIVER once QCoreApplication exists
// and plays them on the program's own widgets, so tests can walk the paths
// a user takes and check the exit code.
//
// Steps are separated by ";": "wait NAME", "set NAME=TEXT", "click NAME",
// "check NAME", "uncheck NAME",
// "key NAME=F12|Return|Escape", "close NAME", "trigger ACTION",
// "press TEXT" (a visible push button with that caption, message boxes).
// A step whose target does not appear within 20 s ends the program with 97.
#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

struct Step {
    QString verb;
    QString target;
    QString value;
};

QList<Step> parseSteps(const QString &script)
{
    QList<Step> steps;
    for (const QString &raw : script.split(u';', Qt::SkipEmptyParts)) {
        const QString s = raw.trimmed();
        const int blank = s.indexOf(u' ');
        Step step;
        step.verb = blank < 0 ? s : s.left(blank);
        QString rest = blank < 0 ? QString() : s.mid(blank + 1);
        const int eq = rest.indexOf(u'=');
        if (eq >= 0 && step.verb != QLatin1String("press")) {
            step.value = rest.mid(eq + 1);
            rest = rest.left(eq);
        }
        step.target = rest;
        steps << step;
    }
    return steps;
}

QWidget *visibleWidget(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

QAction *findAction(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *a = top->findChild<QAction *>(name))
            return a;
    return nullptr;
}

QAbstractButton *buttonWithCaption(const QString &caption)
{
    const auto fits = [&caption](QAbstractButton *b) {
        return b && b->isVisible() && b->isEnabled() && b->text().remove(u'&') == caption;
    };
    // The question being asked first: the window under it may have a button
    // of the same caption ("Tamam").
    if (QWidget *modal = QApplication::activeModalWidget())
        for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
            if (fits(b))
                return b;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *b = qobject_cast<QAbstractButton *>(w);
        if (fits(b))
            return b;
    }
    return nullptr;
}

int keyOf(const QString &name)
{
    if (name == QLatin1String("F12")) return Qt::Key_F12;
    if (name == QLatin1String("Return")) return Qt::Key_Return;
    if (name == QLatin1String("Escape")) return Qt::Key_Escape;
    if (name.size() == 2 && name[0] == u'F') return Qt::Key_F1 + name[1].digitValue() - 1;
    return 0;
}

void clickWidget(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->click();
        return;
    }
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

class Driver : public QObject
{
public:
    explicit Driver(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(40);
        connect(&m_timer, &QTimer::timeout, this, &Driver::tick);
        m_timer.start();
        m_waitingSince.start();
    }

private:
    // Returns true when the step could be played (it is posted, so a modal
    // window that it opens does not hold up the driver).
    bool play(const Step &s)
    {
        if (s.verb == QLatin1String("trigger")) {
            QAction *a = findAction(s.target);
            if (!a || !a->isEnabled())
                return false;
            QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
            return true;
        }
        if (s.verb == QLatin1String("press")) {
            QAbstractButton *b = buttonWithCaption(s.target);
            if (!b)
                return false;
            QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
            return true;
        }
        QPointer<QWidget> w = visibleWidget(s.target);
        if (!w)
            return false;
        if (s.verb == QLatin1String("wait"))
            return true;
        if (s.verb == QLatin1String("set")) {
            auto *edit = qobject_cast<QLineEdit *>(w);
            if (!edit)
                return false;
            edit->setText(s.value);
            return true;
        }
        if (s.verb == QLatin1String("check") || s.verb == QLatin1String("uncheck")) {
            auto *b = qobject_cast<QAbstractButton *>(w);
            if (!b)
                return false;
            b->setChecked(s.verb == QLatin1String("check"));
            return true;
        }
        if (s.verb == QLatin1String("close")) {
            QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
            return true;
        }
        if (s.verb == QLatin1String("click")) {
            QMetaObject::invokeMethod(this, [w] { if (w) clickWidget(w); }, Qt::QueuedConnection);
            return true;
        }
        if (s.verb == QLatin1String("key")) {
            const int key = keyOf(s.value);
            QMetaObject::invokeMethod(this, [w, key] {
                if (!w)
                    return;
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QApplication::sendEvent(w, &press);
                if (w)
                    QApplication::sendEvent(w, &release);
            }, Qt::QueuedConnection);
            return true;
        }
        std::fprintf(stderr, "driver: unknown step \"%s\"\n", qPrintable(s.verb));
        std::fflush(stderr);
        _exit(96);
    }

    void tick()
    {
        if (m_next >= m_steps.size()) {
            m_timer.stop();
            return;
        }
        const Step &s = m_steps[m_next];
        if (play(s)) {
            // A trace, so a run that hangs shows how far it got.
            std::fprintf(stderr, "driver: %s %s\n", qPrintable(s.verb), qPrintable(s.target));
            std::fflush(stderr);
            ++m_next;
            m_waitingSince.restart();
            return;
        }
        if (m_waitingSince.elapsed() > 20000) {
            std::fprintf(stderr, "driver: step %lld \"%s %s\" found nothing to act on\n",
                         static_cast<long long>(m_next + 1), qPrintable(s.verb), qPrintable(s.target));
            std::fflush(stderr);
            _exit(97);
        }
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_waitingSince;
};

void startDriver()
{
    const QString script = qEnvironmentVariable("APP_DRIVER");
    if (script.isEmpty())
        return;
    // Parented to the application, so it goes with it.
    auto *d = new Driver(parseSteps(script));
    d->setParent(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
