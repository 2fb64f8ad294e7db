// The throw-away CUPS scheduler of the printing tests (scripts/cups_test_server.sh):
// cups-pdf reads its settings from one place for the whole machine, so each
// scheduler must keep a file of its own there.
#include "support/print_queues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

namespace {

bool runScript(const QString &command, const QString &dir)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(CUPS_TEST_SERVER_SCRIPT), command, dir});
    const bool ended = p.waitForFinished(120000);
    EXPECT_TRUE(ended && p.exitCode() == 0) << command.toStdString() << ": " << p.readAll().toStdString();
    return ended && p.exitCode() == 0;
}

// The settings file that the server's "pdf" queue gives to cups-pdf.
QString pdfSettingsOf(const QString &dir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), dir + QStringLiteral("/sock/cups.sock"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-v"), QStringLiteral("pdf")});
    if (!p.waitForFinished(30000))
        return {};
    // "device for pdf: cups-pdf:/NAME"
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    const qsizetype at = out.indexOf(QStringLiteral("cups-pdf:/"));
    return at < 0 ? QString() : QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(out.mid(at + 10));
}

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stops a server that a failed check left running.
struct Running {
    QString dir;
    ~Running()
    {
        if (!dir.isEmpty())
            runScript(QStringLiteral("stop"), dir);
    }
};

} // namespace

TEST(CupsTestServer, ServersInFoldersOfOneNameKeepTheirOwnPdfSettings)
{
    if (::geteuid() != 0 || !QFileInfo(QStringLiteral("/usr/sbin/cupsd")).isExecutable() ||
        !QFileInfo(QStringLiteral("/usr/lib/cups/backend/cups-pdf")).exists()) {
        if (qEnvironmentVariableIntValue("DEPORA_REQUIRE_CUPS"))
            FAIL() << "DEPORA_REQUIRE_CUPS is set, but a CUPS test server cannot start here";
        GTEST_SKIP() << "a CUPS test server needs root, cups and cups-pdf";
    }
    QTemporaryDir a, b;
    Running first{a.filePath(QStringLiteral("cups"))}, second{b.filePath(QStringLiteral("cups"))};
    ASSERT_TRUE(runScript(QStringLiteral("start"), first.dir));
    ASSERT_TRUE(runScript(QStringLiteral("start"), second.dir));

    const QString firstSettings = pdfSettingsOf(first.dir), secondSettings = pdfSettingsOf(second.dir);
    ASSERT_FALSE(firstSettings.isEmpty());
    ASSERT_FALSE(secondSettings.isEmpty());
    EXPECT_NE(firstSettings, secondSettings);
    const QByteArray firstOut = "Out " + QFile::encodeName(first.dir) + "/out/pdf\n";
    const QByteArray secondOut = "Out " + QFile::encodeName(second.dir) + "/out/pdf\n";
    EXPECT_TRUE(contents(firstSettings).contains(firstOut)) << contents(firstSettings).toStdString();
    EXPECT_TRUE(contents(secondSettings).contains(secondOut)) << contents(secondSettings).toStdString();

    // Stopping one leaves the other's settings in place.
    ASSERT_TRUE(runScript(QStringLiteral("stop"), second.dir));
    second.dir.clear();
    EXPECT_FALSE(QFile::exists(secondSettings));
    EXPECT_TRUE(contents(firstSettings).contains(firstOut)) << "the first server lost its settings";
    ASSERT_TRUE(runScript(QStringLiteral("stop"), first.dir));
    first.dir.clear();
    EXPECT_FALSE(QFile::exists(firstSettings));
}

// A printing test holds in one process after any other: libcups keeps the
// server it read at the process's first call (Qt makes one for any
// QPrinter), so a session makes it read the server again, and gives the
// process's print system back as it was when it ends.
TEST(CupsTestServer, ASessionReachesItsSchedulerAfterAnEarlierClient)
{
    REQUIRE_PRINT_QUEUES();
    const std::optional<QByteArray> before =
        qEnvironmentVariableIsSet("CUPS_SERVER") ? std::optional(qgetenv("CUPS_SERVER")) : std::nullopt;
    QPrinterInfo::defaultPrinter(); // an earlier test's client, on the machine's server
    {
        queues::Session session;
        ASSERT_TRUE(session.held());
        EXPECT_EQ(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("pdf"));
        EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(QStringLiteral("label203")));
    }
    const std::optional<QByteArray> after =
        qEnvironmentVariableIsSet("CUPS_SERVER") ? std::optional(qgetenv("CUPS_SERVER")) : std::nullopt;
    EXPECT_EQ(after, before);
}
