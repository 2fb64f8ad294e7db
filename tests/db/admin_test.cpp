// The set-up tool builds a working database from nothing and refuses bad
// input with a clear message.
#include "support/db_fixture.h"

#include "platform/codepage.h"
#include "db/admin_cli.h"
#include "db/db_admin.h"
#include "db/login_checks.h"
#include "db/sql_literals.h"
#include "platform/turkish_text.h"
#include "common/md5/md5.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/user_rights.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Runs once per Backend: each test gets a new database in its own temporary folder, and on
// PostgreSQL every command is given the connection options first.
class AdminTool : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash matters because the SQLite file sits straight under AppDir, as the
        // Stok_DB.sqlite check further down shows.
        ProgramGlobals::AppDir = m_dir.path() + '/';
        QString why;
        const auto s = FreshDatabase(GetParam(), ProgramGlobals::AppDir, &why);
        if (!s) {
            // With DEPORA_REQUIRE_PG set to 1, a backend that cannot be reached fails the test;
            // FAIL() returns from SetUp, so the skip below is never reached.
            if (qEnvironmentVariableIntValue("DEPORA_REQUIRE_PG") == 1)
                FAIL() << "PostgreSQL required but not available: " << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
        // For SQLite m_connection stays empty; for PostgreSQL it is "--odbc dsn --user name", and
        // the first test later reads the data source and user name from positions 1 and 3.
        if (GetParam() == Backend::PostgreSQL)
            m_connection = {"--odbc", s->dataSource, "--user", s->userName};
        m_settings = *s;
    }

    // Runs one command; the secrets come from `input`, one per prompt.
    int run(const QStringList &args, QStringList input = {})
    {
        out.clear();
        err.clear();
        AdminIo io;
        io.out = [this](const QString &l) { out << l; };
        io.err = [this](const QString &l) { err << l; };
        // The lambda takes the function's own copy of input by reference and hands out one secret
        // per prompt in order; once the list is empty it returns false, which add-user reports as
        // "Parola okunamadı".
        io.readSecret = [&input](const QString &, QString *secret) {
            if (input.isEmpty())
                return false;
            *secret = input.takeFirst();
            return true;
        };
        return RunAdminCommand(m_connection + args, io);
    }

    QStringList out, err;
    QStringList m_connection;
    DbSettings m_settings;
    QTemporaryDir m_dir;
};

TEST_P(AdminTool, BuildsAWorkingDatabaseFromNothing)
{
    ASSERT_EQ(run({"create-db"}), 0) << err.join('\n').toStdString();
    ASSERT_EQ(run({"create-db"}), 0) << "running it again is harmless";
    ASSERT_EQ(run({"add-company", "001", "Merkez Şube"}), 0) << err.join('\n').toStdString();
    ASSERT_EQ(run({"add-company", "002", "Depo"}), 0);
    ASSERT_EQ(run({"add-user", "ismail"}, {"gizli'şifre"}), 0) << err.join('\n').toStdString();
    // The name is given here in Turkish upper case and still matches the user added in lower case.
    // The rights checks below show that "*" gives every form all four rights, and that the next
    // grant then sets frm_notlar to E alone.
    ASSERT_EQ(run({"grant", "İSMAİL", "*", "EIDU"}), 0) << err.join('\n').toStdString();
    ASSERT_EQ(run({"grant", "ismail", "frm_notlar", "E"}), 0);
    // This leaves one users2kblg row for company 002, which the query below reads back.
    ASSERT_EQ(run({"limit-company", "ismail", "002"}), 0) << err.join('\n').toStdString();

    // What the stock program does with it: log in, draw ids, read rights.
    const DbSettings s = GetParam() == Backend::SQLite
                             ? DbSettings::sqliteInAppDir()
                             : DbSettings::odbc(m_connection[1], m_connection[3]);
    QString error;
    ASSERT_TRUE(appdb::open(s, &error)) << error.toStdString();
    FailureSpy errors;
    QSqlQuery q(appdb::current()->db());
    // The stored password is the upper-case MD5 hex of the cp1254 bytes, with the apostrophe kept
    // in the hashed text.
    const QString hash = MD5Hex(cp1254::encode("gizli'şifre"));
    // The login as the program performs it: an unlocked user whose Turkish upper-case name and
    // password hash both match.
    ASSERT_TRUE(q.exec("SELECT UserID FROM Users WHERE UserLock = 0 and UserName = " +
                       StrToSQL(TurkishUpperCase("ismail"), true) + " and UserPass = " + StrToSQL(hash, true)));
    ASSERT_TRUE(q.next());
    ProgramGlobals::CurrentUserID = q.value(0).toInt();
    EXPECT_GT(ProgramGlobals::CurrentUserID, 0);
    ASSERT_TRUE(q.exec("SELECT KOD FROM users2kblg WHERE UserID = " + IntToSQL(ProgramGlobals::CurrentUserID)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "002");
    q.finish();

    ProgramGlobals::ActiveCompanyCode = "002";
    // Each table in the new company 002 gives 1 as its first drawn id.
    EXPECT_EQ(GetRecID("anastokgirisi"), 1);
    EXPECT_EQ(GetRecID("stokhareketi"), 1);
    EXPECT_EQ(GetRecID("Notlar"), 1);
    // Cleared so that the rights checked below can only have come from AllOfRights.
    FormRightsTable = {};
    AllOfRights();
    EXPECT_EQ(FormRightsTable[RightsForm::yeni_stok_karti], (TFormRights{true, true, true, true}));
    EXPECT_EQ(FormRightsTable[RightsForm::frm_notlar], (TFormRights{true, false, false, false}));
    EXPECT_EQ(SQLFILTER3("stokhareketi", "1 = 1"), 0);
    // FailureSpy counts reported failures; zero means that no routine above reported one.
    EXPECT_EQ(errors.count(), 0);
    appdb::close();
}

TEST_P(AdminTool, RefusesBadInputWithAClearMessage)
{
    ASSERT_EQ(run({"create-db"}), 0);
    ASSERT_EQ(run({"add-company", "001", "Bir"}), 0);
    ASSERT_EQ(run({"add-user", "ali"}, {"p"}), 0);
    // Each case gives the arguments, the secrets to feed, the exit code expected and a text that
    // must appear in the output. Code 1 marks refused input; code 2 marks a bad rights letter, a
    // missing argument or an unknown command.
    const struct {
        QStringList args;
        QStringList input;
        int code;
        const char *message;
    } cases[] = {
        {{"add-company", "a b", "X"}, {}, 1, "Geçersiz şirket kodu"},
        {{"add-company", "12345678901", "X"}, {}, 1, "Geçersiz şirket kodu"},
        {{"add-company", "001;--", "X"}, {}, 1, "Geçersiz şirket kodu"},
        {{"add-company", "001", "Yine"}, {}, 1, "zaten var"},
        {{"add-company", "ABC", "ABC"}, {}, 0, "Şirket eklendi"},
        {{"add-company", "abc", "Harf farkı"}, {}, 1, "zaten var"},
        {{"add-company", "003", " "}, {}, 1, "Şirket adı boş olamaz"},
        {{"add-company", "003", QString(31, 'x')}, {}, 1, "en çok 30"},
        {{"add-user", " "}, {}, 1, "Kullanıcı adı boş olamaz"},
        {{"add-user", "ALİ"}, {"q"}, 1, "zaten var"},
        {{"add-user", "veli"}, {""}, 1, "Parola boş olamaz"},
        {{"add-user", "veli"}, {}, 1, "Parola okunamadı"},
        {{"grant", "ali", "bilinmeyen", "E"}, {}, 1, "Bilinmeyen pencere adı"},
        {{"grant", "ali", "tanimlar", "X"}, {}, 2, "Geçersiz haklar"},
        {{"grant", "kimse", "tanimlar", "E"}, {}, 1, "Kullanıcı bulunamadı"},
        {{"allow-company", "ali", "999"}, {}, 1, "Şirket bulunamadı"},
        {{"allow-company", "ali", "9 9"}, {}, 1, "Geçersiz şirket kodu"},
        {{"limit-company", "ali", "999"}, {}, 1, "Şirket bulunamadı"},
        {{"limit-company", "kimse", "001"}, {}, 1, "Kullanıcı bulunamadı"},
        {{"add-user", "ivan"}, {"пароль"}, 1, "Windows-1254"},
        {{"add-user", "ivan"}, {"şifre😀"}, 1, "Windows-1254"},
        {{"add-company", "004"}, {}, 2, "Kullanım"},
        {{"sil", "x"}, {}, 2, "Bilinmeyen komut"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(run(c.args, c.input), c.code);
        // Both streams are joined, so a case need not say which stream carries its message.
        const QString said = (out + err).join('\n');
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.message))) << said.toStdString();
    }
}

// A user without a list of companies (the first start's owner) may enter
// every company. Letting them into one more takes nothing away; only
// limit-company, asked for by name, starts a list.
TEST_P(AdminTool, AllowingACompanyNeverLocksAUserOut)
{
    ASSERT_EQ(run({"create-db"}), 0);
    for (const QString code : {"001", "002", "003"})
        ASSERT_EQ(run({"add-company", code, "Şirket " + code}), 0) << err.join('\n').toStdString();
    for (const QString user : {"sahip", "ali"})
        ASSERT_EQ(run({"add-user", user}, {"p"}), 0);
    // A direct connection, opened apart from the tool, that checks which companies each user may
    // now enter.
    auto c = DbConnection::open(m_settings, QStringLiteral("access"), nullptr);
    ASSERT_TRUE(c);
    const auto mayEnter = [&](const QString &user) {
        const std::int32_t id = dbadmin::FindUser(*c, user);
        QStringList codes;
        for (const QString code : {"001", "002", "003"})
            if (CheckCompanyAccess(*c, id, code) == CompanyAccess::Allowed)
                codes << code;
        return codes;
    };

    // This user has no company list, so allow-company changes nothing and reports so; all three
    // companies stay open.
    ASSERT_EQ(run({"allow-company", "sahip", "002"}), 0) << err.join('\n').toStdString();
    EXPECT_EQ(out, QStringList{"SAHİP zaten bütün şirketlere girebiliyor; değişiklik yapılmadı."});
    EXPECT_EQ(mayEnter("sahip"), QStringList({"001", "002", "003"}));

    ASSERT_EQ(run({"limit-company", "ali", "002"}), 0) << err.join('\n').toStdString();
    EXPECT_EQ(out, QStringList{"Şirket yetkisi verildi: ALİ / 002. ALİ yalnız şu şirketlere girebilir: 002"});
    EXPECT_EQ(mayEnter("ali"), QStringList{"002"});
    // Once limit-company has started a list, allow-company adds to it, and the reply lists the
    // codes in order.
    ASSERT_EQ(run({"allow-company", "ali", "001"}), 0) << err.join('\n').toStdString();
    EXPECT_EQ(out, QStringList{"Şirket yetkisi verildi: ALİ / 001. ALİ yalnız şu şirketlere girebilir: 001, 002"});
    EXPECT_EQ(mayEnter("ali"), QStringList({"001", "002"}));
    EXPECT_EQ(mayEnter("sahip"), QStringList({"001", "002", "003"}));

    // The help says which of the two limits the user.
    const QString usage = AdminUsage();
    EXPECT_TRUE(usage.contains("limit-company")) << usage.toStdString();
    EXPECT_TRUE(usage.contains("hiçbir yetkiyi geri almaz")) << usage.toStdString();
}

TEST_P(AdminTool, RunsAddingOneUserAtOnceMakeItOnce)
{
    ASSERT_EQ(run({"create-db"}), 0) << err.join('\n').toStdString();
    // Six runs race for each name; exactly one wins, the others hear why not.
    const int runs = 6;
    for (const QString name : {"yarış1", "Yarış2", "yarış3"}) {
        SCOPED_TRACE(name.toStdString());
        // The latch holds all six threads until each has opened its connection, so the AddUser
        // calls start together.
        std::latch start(runs);
        std::mutex lock;
        QStringList added, refused, failed;
        const auto racer = [&](int n) {
            QString error;
            auto c = DbConnection::open(m_settings, QStringLiteral("racer%1").arg(n), &error);
            start.arrive_and_wait();
            // Odd n use the name as written and even n its Turkish upper case, so different
            // spellings of one name race against each other; a connection that failed to open
            // counts as a failed run.
            const dbadmin::Outcome r = c ? dbadmin::AddUser(*c, n % 2 ? name : TurkishUpperCase(name), "p")
                                         : dbadmin::Outcome{false, error};
            // The connection is released before the shared lock is taken, so no thread holds it
            // while waiting.
            c.reset();
            std::lock_guard g(lock);
            (r.ok ? added : r.message.contains("zaten var") ? refused : failed) << r.message;
        };
        std::vector<std::thread> threads;
        for (int n = 0; n < runs; ++n)
            threads.emplace_back(racer, n);
        for (std::thread &t : threads)
            t.join();
        EXPECT_EQ(added.size(), 1) << added.join('\n').toStdString();
        EXPECT_EQ(refused.size(), runs - 1);
        EXPECT_TRUE(failed.isEmpty()) << failed.join('\n').toStdString();
    }
    auto c = DbConnection::open(m_settings, QStringLiteral("count"), nullptr);
    ASSERT_TRUE(c);
    QSqlQuery q(c->db());
    // Three rows with three distinct ids mean one user per name and no id handed out twice.
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(DISTINCT UserID) FROM Users"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 3);
    q.finish();
    // The schema itself refuses the name as the writers store it (Turkish
    // upper case), with an index any SQLite tool reads.
    EXPECT_FALSE(q.exec("INSERT INTO Users (UserName, UserPass, UserLock) VALUES ('YARIŞ1', 'x', 0)"));
}

// Without create-db, add-company exits with 1, leaves no database file and names create-db in its
// error. "forms" still exits with 0.
TEST(AdminToolSqlite, WillNotMakeAFileExceptWithCreateDb)
{
    QTemporaryDir dir;
    ProgramGlobals::AppDir = dir.path() + '/';
    QStringList err;
    AdminIo io;
    io.out = [](const QString &) {};
    io.err = [&err](const QString &l) { err << l; };
    // This readSecret always fails; no command run here asks for a secret.
    io.readSecret = [](const QString &, QString *) { return false; };
    EXPECT_EQ(RunAdminCommand({"add-company", "001", "Bir"}, io), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Stok_DB.sqlite"));
    EXPECT_TRUE(err.join('\n').contains("create-db"));
    EXPECT_EQ(RunAdminCommand({"forms"}, io), 0);

    // Asked for, the usage goes to standard output and the run succeeds.
    QStringList out;
    io.out = [&out](const QString &l) { out << l; };
    err.clear();
    // Both spellings of the help flag must print the usage to out and exit with 0.
    for (const QString help : {"--help", "-h"}) {
        out.clear();
        EXPECT_EQ(RunAdminCommand({help}, io), 0);
        EXPECT_TRUE(out.join('\n').startsWith("Kullanım: depora-admin")) << out.join('\n').toStdString();
    }
    EXPECT_TRUE(err.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Db, AdminTool, DB_BACKENDS);

} // namespace
