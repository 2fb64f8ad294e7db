// Work that waits for a view's paint: after the paint, never before; once;
// and still when no paint comes.
#include "platform/after_paint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a view in it, not shown yet.
struct ViewWindow {
    ViewWindow()
    {
        top.resize(200, 100);
        auto *layout = new QVBoxLayout(&top);
        view = new QLabel(QStringLiteral("liste"), &top);
        layout->addWidget(view);
    }
    QWidget top;
    QLabel *view;
};

// Notes whether `ran` was already set when `view` painted.
class PaintSpy : public QObject
{
public:
    PaintSpy(QWidget *view, const int &ran) : m_ran(ran) { view->installEventFilter(this); }
    int paints = 0;
    int ranBeforeFirstPaint = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paints++ == 0)
            ranBeforeFirstPaint = m_ran;
        return false;
    }

private:
    const int &m_ran;
};

void eventTurns(int n)
{
    for (int i = 0; i < n; ++i)
        QCoreApplication::processEvents();
}

TEST(AfterPaint, RunsOnceBehindTheFirstPaintOfAWindowShown)
{
    ViewWindow w;
    int ran = 0;
    PaintSpy spy(w.view, ran);
    w.top.show();
    runAfterPaint(w.view, &w.top, [&] { ++ran; });
    EXPECT_EQ(ran, 0) << "not at once";
    eventTurns(20);
    ASSERT_GT(spy.paints, 0);
    EXPECT_EQ(spy.ranBeforeFirstPaint, 0);
    EXPECT_EQ(ran, 1);
    // A view painted before and unchanged since paints again for it.
    runAfterPaint(w.view, &w.top, [&] { ++ran; });
    eventTurns(20);
    EXPECT_EQ(ran, 2);
    w.view->update();
    eventTurns(20);
    EXPECT_EQ(ran, 2) << "once";
}

TEST(AfterPaint, AHiddenViewOrNoneRunsItOnceTheEventLoopRuns)
{
    ViewWindow w;
    int ran = 0;
    runAfterPaint(w.view, &w.top, [&] { ++ran; });
    runAfterPaint(nullptr, &w.top, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    eventTurns(2);
    EXPECT_EQ(ran, 2);
}

TEST(AfterPaint, AViewThatNeverPaintsRunsItAfterTheWait)
{
    // Visible, but with no area to paint: as a covered or minimised window.
    ViewWindow w;
    w.top.show();
    w.view->setFixedSize(0, 0);
    eventTurns(20);
    int ran = 0;
    QElapsedTimer t;
    t.start();
    runAfterPaint(w.view, &w.top, [&] { ++ran; });
    eventTurns(20);
    EXPECT_EQ(ran, 0);
    while (ran == 0 && t.elapsed() < 4 * kPaintWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ran, 1);
    EXPECT_GE(t.elapsed(), kPaintWaitMs - 50);
}

TEST(AfterPaint, NothingRunsOnceTheContextIsGoneAndAGoneViewStillRunsIt)
{
    ViewWindow w;
    w.top.show();
    int ran = 0;
    {
        QObject context;
        runAfterPaint(w.view, &context, [&] { ++ran; });
    }
    eventTurns(20);
    EXPECT_EQ(ran, 0);

    auto *view = new QLabel(&w.top);
    view->show();
    runAfterPaint(view, &w.top, [&] { ++ran; });
    delete view;
    eventTurns(2);
    EXPECT_EQ(ran, 1);
}

} // namespace
