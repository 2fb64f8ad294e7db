// The real programs, started as a user starts them and driven to every way
// out: each must end with exit code 0.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A portable program folder of its own: the programs, a database made by
// the set-up tool with one company and one user holding every right.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        for (const char *exe : {DEPORA_EXE, VOVADA_EXE, ADMIN_EXE}) {
            const QString from = QString::fromUtf8(exe);
            EXPECT_TRUE(QFile::copy(from, path(QFileInfo(from).fileName())));
        }
        // As installed: without its template the reminder page would put up
        // a message box at an unforeseen step of a walk.
        EXPECT_TRUE(QFile::copy(ALERT_TEMPLATE, path("alertsystem.txt")));
        admin({"create-db"});
        admin({"add-company", "001", "Merkez"});
        admin({"add-user", "ADMIN"}, "sifre\n");
        admin({"grant", "ADMIN", "*", "EIDU"});
        admin({"allow-company", "ADMIN", "001"});
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    struct Run {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString output;
    };

    // Runs a program with the driver playing `steps`.
    Run run(const QString &program, const QString &steps) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path("home"));
        env.insert("XDG_DATA_HOME", path("home/.local/share"));
        env.insert("TMPDIR", m_dir.path()); // its own single-instance lock
        env.insert("LD_PRELOAD", QString::fromUtf8(APP_DRIVER_LIB));
        env.insert("APP_DRIVER", steps);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(path(program), {});
        Run r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            r.output = "did not end within 60 s\n";
        }
        r.exitCode = p.exitCode();
        r.status = p.exitStatus();
        r.output += QString::fromUtf8(p.readAll());
        return r;
    }

private:
    void admin(const QStringList &args, const QByteArray &input = {}) const
    {
        QProcess p;
        p.start(path("depora-admin"), args);
        p.write(input);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    QTemporaryDir m_dir;
};

const char *const kLogin = "set edtUname=ADMIN;set edtUPass=sifre;click Button1;wait frmana;";

struct ExitPath {
    const char *name;
    const char *program;
    QString steps;
    bool backup = false;
};

void PrintTo(const ExitPath &p, std::ostream *os)
{
    *os << p.name;
}

class ExitCodes : public testing::TestWithParam<ExitPath>
{
};

TEST_P(ExitCodes, EndWithZero)
{
    ProgramFolder folder;
    const ExitPath &p = GetParam();
    const ProgramFolder::Run r = folder.run(p.program, p.steps);
    EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    const bool backedUp =
        !QDir(folder.path("home/STOK OTO Yedek")).entryList({"zvk*"}, QDir::Files).isEmpty();
    EXPECT_EQ(backedUp, p.backup) << "exit backup written";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ExitCodes,
    testing::Values(
        ExitPath{"NormalExit", "Depora", QString(kLogin) + "close frmana;wait cikis_formu;uncheck CheckBox1;click btnEvet"},
        ExitPath{"NormalExitWithBackup", "Depora",
                 QString(kLogin) + "close frmana;wait cikis_formu;check CheckBox1;click btnEvet", true},
        ExitPath{"ScreenLockTerminates", "Depora",
                 QString(kLogin) + "trigger EkranKilitle1;wait ekran_kilit;click SpeedButton2;press Tamam"},
        ExitPath{"LoginClosedByF12", "Depora", "key sifreyigirin=F12"},
        ExitPath{"LoginClosedByItsCloseBox", "Depora", "close sifreyigirin"},
        ExitPath{"LoginCancelled", "Depora", "click Label1"},
        ExitPath{"LabelProgramClosed", "Vovada", "wait barform;close barform"}),
    [](const testing::TestParamInfo<ExitPath> &info) { return std::string(info.param.name); });

// A movement card that keeps its changes at the exit keeps the program:
// the main window stays, and once the card is closed the exit ends the
// process, so that the next start is not refused as a second instance.
TEST(ExitWithAnUnsavedWindow, TheProgramGoesOnAndEndsWhenAskedAgain)
{
    ProgramFolder folder;
    const QString exit = "close frmana;wait cikis_formu;uncheck CheckBox1;click btnEvet;";
    const ProgramFolder::Run first = folder.run(
        "Depora", QString(kLogin) +
                      "trigger YENSTOKHAREKET1;wait yeni_stok_hareketi;set Q1=kalem;key Q1=F9;press Hayır;" + exit +
                      "press Hayır;wait frmana;close yeni_stok_hareketi;press Evet;" + exit);
    EXPECT_EQ(first.status, QProcess::NormalExit) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    const ProgramFolder::Run second = folder.run("Depora", QString(kLogin) + exit);
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
}

} // namespace
