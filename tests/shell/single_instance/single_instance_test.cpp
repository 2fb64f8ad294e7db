// Run with "--hold <lock>" this program takes the lock, says "locked" and
// keeps it until its input closes (or it is killed); "--hold default" takes
// the program's own lock of the user.
#include "platform/messages.h"
#include "shell/single_instance.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

namespace {

QString self;

// Starts a holder of the lock and waits until it has it.
bool startHolder(QProcess &p, const QString &lock, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    p.setProcessEnvironment(env);
    p.start(self, {QStringLiteral("--hold"), lock});
    return p.waitForStarted(5000) && p.waitForReadyRead(5000) && p.readAll().startsWith("locked");
}

} // namespace

TEST(SingleInstance, ASecondCopyIsRefusedWhileTheFirstRuns)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath("Depora.lock");
    QProcess first;
    ASSERT_TRUE(startHolder(first, lock));

    SingleInstance second(lock);
    EXPECT_FALSE(second.acquire());
    msg::Recorder rec;
    RefuseSecondInstance();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "\r\nDepora Programı Aktif.\r\n\r\nYeniden Çalıştırılamaz.");
    EXPECT_EQ(rec.last().icon, msg::Icon::Warning);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy is not disturbed";

    // When the first copy ends normally the next start runs.
    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, ACrashedCopyDoesNotBlockTheNextStart)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath("Depora.lock");
    QProcess crashed;
    ASSERT_TRUE(startHolder(crashed, lock));
    ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(5000));
    EXPECT_TRUE(QFile::exists(lock)) << "the crash left its lock file";

    SingleInstance next(lock);
    EXPECT_TRUE(next.acquire());
}

// Two copies of one user share the scratch database in the user's data
// folder, whatever temporary folder each was started with: the second one
// started with another TMPDIR is refused too.
TEST(SingleInstance, ACopyWithAnotherTemporaryFolderIsRefusedToo)
{
    QTemporaryDir home, ownTemp, otherTemp;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldTemp = qgetenv("TMPDIR");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("TMPDIR", ownTemp.path().toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", otherTemp.path());
    QProcess first;
    ASSERT_TRUE(startHolder(first, "default", env));

    SingleInstance second(DefaultInstanceLockPath());
    EXPECT_FALSE(second.acquire());
    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_TRUE(second.acquire());
    for (const auto &[name, value] : {std::pair{"XDG_DATA_HOME", oldData}, std::pair{"TMPDIR", oldTemp}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--hold") {
        QCoreApplication app(argc, argv);
        const QString lock = QString::fromLocal8Bit(argv[2]);
        SingleInstance instance(lock == "default" ? DefaultInstanceLockPath() : lock);
        if (!instance.acquire())
            return 1;
        std::puts("locked");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
