#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/widgets/gauge.h"
#include "shell/widgets/window_drag.h"

#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Counts pixels of the gauge's fill colour in a grab of the gauge.
int filledPixels(Gauge *g)
{
    const QImage img = g->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(0x1e, 0xb4, 0x1e))
                ++n;
    return n;
}

} // namespace

TEST(WaitWindows, ProgressGaugeFillsByStepsAndStaysEmptyWithoutMaximum)
{
    Tislem_yapiliyordurlan w;
    EXPECT_EQ(w.size(), QSize(305, 74));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);

    w.Bilgi->setText("Liste oluşturuluyor...");
    w.ilerle->setProgress(0);
    w.ilerle->setMaxValue(4);
    w.show();
    EXPECT_EQ(filledPixels(w.ilerle), 0);
    w.ilerle->AddProgress(1);
    w.ilerle->AddProgress(1);
    EXPECT_DOUBLE_EQ(w.ilerle->filledFraction(), 0.5);
    const int half = filledPixels(w.ilerle);
    EXPECT_GT(half, 0);
    w.ilerle->AddProgress(2);
    EXPECT_GT(filledPixels(w.ilerle), half);

    // A maximum of 0 shows an empty bar, whatever the progress.
    w.ilerle->setMaxValue(0);
    w.ilerle->setProgress(3);
    EXPECT_EQ(w.ilerle->filledFraction(), 0.0);
    EXPECT_EQ(filledPixels(w.ilerle), 0);
    w.close();
}

TEST(WaitWindows, TextWindowShowsItsTextAtOnceAndKeepsItAfterwards)
{
    Tislem_yapiliyordurlan2 w;
    EXPECT_EQ(w.size(), QSize(329, 44));
    w.showNow("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN...");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblcap->text(), "İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN...");
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.lblcap->text(), "İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN...");
}

namespace {

// Both wait windows on screen, the progress window where the user put it.
struct BothShowing {
    BothShowing()
    {
        progress.show();
        progress.move(40, 30);
        text.showNow("LÜTFEN BEKLEYİN...");
    }
    Tislem_yapiliyordurlan progress;
    Tislem_yapiliyordurlan2 text;
};

} // namespace

// A question under a window that stays on top cannot be read: the wait
// windows step aside while the program asks and come back where they were.
TEST(WaitWindows, StepAsideWhileTheProgramAsks)
{
    BothShowing wait;
    const QPoint textAt = wait.text.pos();
    std::vector<bool> seen;
    const auto look = [&] { seen.push_back(wait.progress.isVisible() || wait.text.isVisible()); };
    const struct {
        const char *what;
        std::function<void()> ask;
    } questions[] = {
        {"message box",
         [&] {
             msg::setResponder([&](const msg::Request &) {
                 look();
                 return msg::Yes;
             });
             msg::dialog(msg::Kind::Warning, "\r\nKritik seviye!", msg::Yes | msg::No, msg::No);
             msg::setResponder({});
         }},
        {"modal dialog",
         [&] {
             QDialog d;
             modal::ScopedHandler h([&](QDialog *) {
                 look();
                 return int(QDialog::Accepted);
             });
             modal::exec(&d);
         }},
        {"file chooser",
         [&] {
             filedlg::ScopedHandler h([&](const filedlg::Request &) {
                 look();
                 return QString();
             });
             filedlg::openFile(nullptr, "Resim");
         }},
    };
    for (const auto &q : questions) {
        SCOPED_TRACE(q.what);
        seen.clear();
        q.ask();
        EXPECT_EQ(seen, std::vector<bool>{false}) << "hidden while asking";
        EXPECT_TRUE(wait.progress.isVisible());
        EXPECT_TRUE(wait.text.isVisible());
        EXPECT_EQ(wait.progress.pos(), QPoint(40, 30));
        EXPECT_EQ(wait.text.pos(), textAt);
    }
}

// A dialog may show a wait window of its own and ask again: the inner
// question puts that one aside too, and each comes back when its own
// question is answered.
TEST(WaitWindows, NestedQuestionsPutAsideWhatShowsThen)
{
    Tislem_yapiliyordurlan2 text;
    std::vector<bool> seen;
    modal::ScopedHandler h([&](QDialog *) {
        text.showNow("KAYDEDİLİYOR...");
        msg::setResponder([&](const msg::Request &) {
            seen.push_back(text.isVisible());
            return msg::Ok;
        });
        msg::dialog(msg::Kind::Error, "\r\nKayıt işlemi gerçekleştirilemedi!");
        msg::setResponder({});
        seen.push_back(text.isVisible());
        return int(QDialog::Accepted);
    });
    QDialog d;
    modal::exec(&d);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(text.isVisible()) << "shown inside the dialog, so the dialog's end leaves it";
}

// Every progress window steps aside by itself while the program asks, so
// that a modal one takes no click from the question: one on screen, one its
// own timer shows while the question is up (it waits for the answer), while
// one that the question's dialog makes for its own work stays.
TEST(WaitWindows, ProgressDialogsStepAsideByThemselves)
{
    QWidget owner;
    owner.show();
    QProgressDialog shown("Aktarılıyor...", QString(), 0, 3, &owner);
    shown.setWindowModality(Qt::ApplicationModal);
    shown.show();
    shown.move(60, 50);
    QProgressDialog due("Yazdırılıyor...", "İptal", 0, 3, &owner);
    due.setWindowModality(Qt::WindowModal);
    due.setMinimumDuration(0);
    due.setValue(0); // its timer shows it at the next chance
    std::vector<std::vector<bool>> seen; // the two, and the dialog's own, at each question
    msg::setResponder([&](const msg::Request &) {
        QCoreApplication::processEvents();
        seen.push_back({shown.isVisible(), due.isVisible(), QApplication::activeModalWidget() != nullptr});
        return msg::Ok;
    });
    msg::dialog(msg::Kind::Error, "\r\nKayıt işlemi gerçekleştirilemedi!");
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.pos(), QPoint(60, 50));
    EXPECT_TRUE(due.isVisible()) << "its time came while the question was up";

    QDialog asking;
    modal::ScopedHandler h([&](QDialog *) {
        QProgressDialog own("Okunuyor...", QString(), 0, 3, &asking);
        own.show();
        msg::dialog(msg::Kind::Warning, "\r\nDosya bulunamadı.");
        seen.push_back({own.isVisible()});
        return int(QDialog::Accepted);
    });
    modal::exec(&asking);
    msg::setResponder({});
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{{false, false, false}, {false, false, false}, {true}}));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(due.isVisible());
}

// While an action runs, the progress window can be moved by its body; every
// other click, key and close request of the program is dropped until the
// action ends.
TEST(WaitWindows, OnlyTheProgressWindowMovesWhileAnActionRuns)
{
    ScopedSystemMoveStarter wm([](QWindow *) { return false; });
    Tislem_yapiliyordurlan progress;
    islem_yapiliyordurlan = &progress;
    progress.show();
    progress.move(100, 100);
    QWidget other;
    auto *button = new QPushButton("Rapor", &other);
    auto *edit = new QLineEdit(&other);
    edit->move(0, 40);
    other.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // What the user does while the action lets events run.
    QTimer::singleShot(0, [&] {
        const QPoint at = progress.Bilgi->mapToGlobal(QPoint(10, 10));
        QTest::mousePress(progress.Bilgi, Qt::LeftButton, {}, QPoint(10, 10));
        QMouseEvent drag(QEvent::MouseMove, QPointF(10, 10), QPointF(at + QPoint(50, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(progress.Bilgi, &drag);
        QTest::mouseRelease(progress.Bilgi, Qt::LeftButton, {}, QPoint(60, 30));
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(edit, "abc");
        // The window manager's close of either window.
        for (QWidget *w : {&other, static_cast<QWidget *>(&progress)}) {
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QApplication::sendEvent(w->windowHandle(), &close);
        }
    });
    RunEventsDuringProgress();
    EXPECT_EQ(progress.pos(), QPoint(150, 120));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(progress.isVisible());

    // Once the action is over the program listens again.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    islem_yapiliyordurlan = nullptr;
}
