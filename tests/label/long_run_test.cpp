// Runs that make or print many labels: asked about above a size, stopped
// with "İptal" or a close request, and the group as it was afterwards.
#include "http_stub.h"
#include "window_fixture.h"

#include "label/frm_kayitkopyala.h"
#include "label/frm_numfrom.h"
#include "label/stop_window.h"
#include "label/whole_number_edit.h"
#include "platform/modal.h"
#include "platform/printing.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace {

// Does something to the window as soon as a run shows its progress window
// (made at the run's first report of progress).
class DuringRun
{
public:
    // `whenShown`: once the window is on the screen, not as soon as it is made.
    DuringRun(Tbarform &w, std::function<void(StopWindow &)> action, bool whenShown = false)
    {
        m_timer.setInterval(0);
        // The window itself, not the constructor's reference to it.
        Tbarform *form = &w;
        QObject::connect(&m_timer, &QTimer::timeout, [this, form, action, whenShown] {
            auto *d = form->findChild<StopWindow *>(QStringLiteral("stopDialog"));
            if (d && (!whenShown || d->isVisible())) {
                m_timer.stop();
                seen = d->labelText();
                action(*d);
            }
        });
        m_timer.start();
    }
    QString seen; // the progress window's text
private:
    QTimer m_timer;
};

void pressStop(StopWindow &d)
{
    d.cancelButton->click();
}

} // namespace

class LongRunTest : public VovadaWindowTest
{
protected:
    std::unique_ptr<Tbarform> startWithLabels()
    {
        auto w = start(); // the folder's default group, as an earlier case left it
        w->table()->deleteAll();
        addLabels(*w, before);
        w->table()->moveTo(1);
        return w;
    }
    // Serial numbering over the range, every option left as it is.
    static void number(Tbarform &w, qint64 from, qint64 to)
    {
        modal::ScopedHandler h([&](QDialog *d) {
            auto *n = qobject_cast<Tnumfrom *>(d);
            n->e1->setValue(from);
            n->e2->setValue(to);
            n->RzBitBtn1->click();
            return d->result();
        });
        w.RzBitBtn20->click();
    }
    static void copy(Tbarform &w, int times)
    {
        modal::ScopedHandler h([&](QDialog *d) {
            auto *k = qobject_cast<Tkayitkopyala *>(d);
            k->e1->setValue(times);
            k->btn_ok->click();
            return d->result();
        });
        w.RzBitBtn13->click();
    }
    static std::vector<LabelRecord> records(Tbarform &w)
    {
        std::vector<LabelRecord> out;
        for (int i = 0; i < w.table()->recordCount(); ++i)
            out.push_back(w.table()->record(i));
        return out;
    }
    static void expectIdle(Tbarform &w)
    {
        EXPECT_TRUE(w.wwDBGrid1->isVisibleTo(&w));
        EXPECT_FALSE(w.pb1->isVisibleTo(&w));
        EXPECT_TRUE(w.RzPageControl1->isEnabled());
        EXPECT_EQ(w.findChild<StopWindow *>(), nullptr);
    }

    const std::vector<LabelRecord> before = {{QStringLiteral("A1"), QStringLiteral("bir")},
                                             {QStringLiteral("A2"), QStringLiteral("iki")},
                                             {QStringLiteral("A3"), QStringLiteral("üç")}};
};

// Above 100,000 labels the count is shown first; "Hayır" leaves the group
// alone, and up to the limit nothing is asked.
TEST_F(LongRunTest, LargeRunsShowTheCountAndAsk)
{
    struct Case {
        const char *what;
        std::function<void(Tbarform &)> run;
        const char *question; // empty: none
    };
    const Case cases[] = {
        {"numbers up to the limit", [](Tbarform &w) { number(w, 1, 100000); }, ""},
        {"numbers above it", [](Tbarform &w) { number(w, 1, 100001); }, "\r\n100.001 etiket oluşturulacak.\r\n\r\nDevam edilsin mi?"},
        {"the widest range",
         [](Tbarform &w) { number(w, -4611686018427387904LL, 4611686018427387902LL); },
         "\r\n9.223.372.036.854.775.807 etiket oluşturulacak.\r\n\r\nDevam edilsin mi?"},
        {"copies above the limit", [](Tbarform &w) { copy(w, 9999999); },
         "\r\n9.999.999 etiket oluşturulacak.\r\n\r\nDevam edilsin mi?"},
    };
    for (const Case &c : cases) {
        auto w = startWithLabels();
        messages.clear();
        messages.answer(msg::No);
        c.run(*w);
        if (*c.question) {
            ASSERT_EQ(messages.count(), 1) << c.what;
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.question)) << c.what;
            EXPECT_EQ(messages.last().defaultButton, msg::No) << c.what;
            EXPECT_EQ(records(*w), before) << c.what;
        } else {
            EXPECT_EQ(messages.count(), 0) << c.what;
            EXPECT_EQ(w->table()->recordCount(), 100003) << c.what;
            w->table()->deleteAll();
        }
    }
}

// "İptal" in the progress window stops serial numbering and copying; the
// group is exactly as it was, nothing is reported as an error, and the
// window takes the next command.
TEST_F(LongRunTest, StopKeepsTheGroupAsItWas)
{
    struct Case {
        const char *what;
        std::function<void(Tbarform &)> run;
        const char *progressText;
    };
    const Case cases[] = {
        {"serial numbering", [](Tbarform &w) { number(w, 1, 3000000); }, "Numaralar oluşturuluyor..."},
        {"copies", [](Tbarform &w) { copy(w, 9999999); }, "Kayıt kopyalanıyor..."},
    };
    for (const Case &c : cases) {
        auto w = startWithLabels();
        messages.clear();
        messages.answer(msg::Yes);
        DuringRun stop(*w, pressStop);
        c.run(*w);
        EXPECT_EQ(stop.seen, QString::fromUtf8(c.progressText)) << c.what;
        EXPECT_EQ(messages.count(), 1) << c.what << ": " << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(records(*w), before) << c.what;
        EXPECT_EQ(w->table()->currentRow(), 1) << c.what;
        expectIdle(*w);

        number(*w, 1, 2); // the window works on
        EXPECT_EQ(w->table()->recordCount(), 5) << c.what;
    }
}

// A close request while numbers are made stops the run; the window closes
// once the group is back as it was.
TEST_F(LongRunTest, CloseRequestStopsTheRunThenCloses)
{
    auto w = startWithLabels();
    messages.answer(msg::Yes);
    DuringRun closing(*w, [&w](StopWindow &) { w->close(); });
    number(*w, 1, 3000000);
    EXPECT_FALSE(closing.seen.isEmpty());
    EXPECT_TRUE(w->isVisible()); // not under the running command's feet
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(records(*w), before);
    EXPECT_EQ(messages.count(), 1);
}

// The window manager's close request while the stop window shows: Qt drops
// such a request for a window that a modal window blocks, so the stop window
// blocks none. The request stops the run, and the window closes once the
// group is back as it was.
TEST_F(LongRunTest, TheWindowManagersCloseRequestStopsTheRun)
{
    auto w = startWithLabels();
    messages.answer(msg::Yes);
    QWindow *blocking = nullptr;
    bool accepted = true;
    DuringRun closing(
        *w,
        [&](StopWindow &) {
            blocking = QGuiApplication::modalWindow();
            // As the window system delivers it: a spontaneous close event.
            QCloseEvent request;
            QSpontaneKeyEvent::setSpontaneous(&request);
            QCoreApplication::sendEvent(w->windowHandle(), &request);
            accepted = request.isAccepted();
        },
        true);
    number(*w, 1, 3000000);
    ASSERT_FALSE(closing.seen.isEmpty());
    EXPECT_EQ(blocking, nullptr) << "a modal window blocks the main window while the stop window shows";
    EXPECT_FALSE(accepted) << "not under the running command's feet";
    EXPECT_TRUE(w->isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(records(*w), before);
    EXPECT_EQ(messages.count(), 1);
}

// The windows of a wait the user can stop (a run's progress window, the
// number service's wait) ask the window manager for a close box, and that
// box, clicked while the wait shows, stops it as "İptal" does.
TEST_F(LongRunTest, WaitsThatCanBeStoppedHaveACloseBoxThatStops)
{
    HttpStub service;
    service.respond = [](const QByteArray &) { return QByteArray(); }; // never answers
    struct Case {
        const char *window; // its object name
        std::function<void(Tbarform &)> run;
        QString lastMessage; // after the stop: none of its own for a stopped run
    };
    const QString address = service.url(QStringLiteral("/no.asp"));
    const Case cases[] = {
        {"stopDialog", [](Tbarform &w) { number(w, 1, 3000000); },
         QStringLiteral("\r\n3.000.000 etiket oluşturulacak.\r\n\r\nDevam edilsin mi?")},
        {"numberServiceWait", [](Tbarform &w) { w.webYeniNumara->trigger(); },
         QStringLiteral("Hata Oluştu : ") + address + QStringLiteral("\r\nBekleme iptal edildi; numara alınmadı.")},
    };
    setting(QStringLiteral("web_pg"), address);
    setting(QStringLiteral("web_kimlik"), QStringLiteral("VOVADA01"));
    for (const Case &c : cases) {
        auto w = startWithLabels();
        messages.clear();
        messages.answer(msg::Yes);
        bool closeBox = false, closed = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() != QLatin1String(c.window) || !top->isVisible() || !top->windowHandle())
                    continue;
                user.stop();
                closeBox = top->windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint);
                // The close box as the window system reports its click.
                QCloseEvent request;
                QSpontaneKeyEvent::setSpontaneous(&request);
                QCoreApplication::sendEvent(top->windowHandle(), &request);
                closed = true;
                return;
            }
        });
        user.start(0);
        c.run(*w);
        user.stop();
        ASSERT_TRUE(closed) << c.window << " never showed";
        EXPECT_TRUE(closeBox) << c.window;
        EXPECT_EQ(records(*w), before) << c.window;
        ASSERT_GT(messages.count(), 0) << c.window;
        EXPECT_EQ(messages.last().text, c.lastMessage) << c.window;
        expectIdle(*w);
    }
}

// A question the run asks while its stop window shows (a print queue that
// refused the job, say) can be answered: the stop window steps aside while
// it is asked and comes back after.
TEST_F(LongRunTest, AQuestionDuringARunCanBeAnswered)
{
    auto w = startWithLabels();
    const auto stopShown = [&w] {
        auto *s = w->findChild<StopWindow *>();
        return s && s->isVisible();
    };
    bool shownAtQuestion = true;
    QWidget *modalAtQuestion = nullptr;
    msg::setResponder([&](const msg::Request &) {
        shownAtQuestion = stopShown();
        modalAtQuestion = QApplication::activeModalWidget();
        return msg::Ok;
    });
    bool shownBefore = false, shownAfter = false;
    w->runLong(
        10, false,
        [&](const LabelGroup::Progress &progress) {
            QElapsedTimer waited;
            waited.start();
            while (!stopShown() && waited.elapsed() < 5000)
                progress(1);
            shownBefore = stopShown();
            msg::dialog(msg::Kind::Error, QStringLiteral("\r\nYazıcı işi kabul etmedi."));
            shownAfter = stopShown();
            return progress(2);
        },
        QStringLiteral("Etiketler yazdırılıyor..."));
    msg::setResponder([](const msg::Request &) { return msg::Ok; });
    EXPECT_TRUE(shownBefore);
    EXPECT_FALSE(shownAtQuestion);
    EXPECT_EQ(modalAtQuestion, nullptr);
    EXPECT_TRUE(shownAfter);
    expectIdle(*w);
}

// A run without a progress window (the hand-over import) cannot be left by
// closing the window.
TEST_F(LongRunTest, CloseDuringARunThatCannotStopWaits)
{
    auto w = startWithLabels();
    bool closedDuring = true;
    w->runLong(1, false, [&](const LabelGroup::Progress &progress) {
        w->close();
        closedDuring = !w->isVisible();
        return progress(1);
    });
    EXPECT_FALSE(closedDuring);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
}

class LongPrintTest : public LongRunTest
{
protected:
    void SetUp() override
    {
        LongRunTest::SetUp();
        pdfs = std::make_unique<printing::PdfRecorder>(out.path());
        pdfs->setResolution(300);
    }
    void TearDown() override
    {
        pdfs.reset();
        LongRunTest::TearDown();
    }
    std::unique_ptr<Tbarform> startWithGroup(int labels)
    {
        auto w = start();
        w->RzBitBtn15->click(); // "Varsayılan Ayarlar"
        std::vector<LabelRecord> group;
        for (int i = 1; i <= labels; ++i)
            group.push_back({QStringLiteral("TR%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("Şişe")});
        addLabels(*w, group);
        return w;
    }

    QTemporaryDir out;
    std::unique_ptr<printing::PdfRecorder> pdfs;
};

// Printing more than 10,000 labels asks first; "İptal" abandons the job
// without an error.
TEST_F(LongPrintTest, LargeDirectPrintAsksAndStops)
{
    auto w = startWithGroup(10001);
    messages.answer(msg::No);
    w->printActions[1]->trigger(); // print all
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\n10.001 etiket yazdırılacak.\r\n\r\nDevam edilsin mi?"));
    EXPECT_EQ(pdfs->count(), 0);

    messages.clear();
    messages.answer(msg::Yes);
    DuringRun stop(*w, pressStop);
    w->printActions[1]->trigger();
    EXPECT_EQ(stop.seen, QStringLiteral("Etiketler yazdırılıyor..."));
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(w->table()->recordCount(), 10001);
    expectIdle(*w);
}

TEST_F(LongPrintTest, SmallDirectPrintAsksNothing)
{
    auto w = startWithGroup(30);
    w->printActions[1]->trigger();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(pdfs->count(), 1);
}
