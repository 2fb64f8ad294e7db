/*
 * Sets up a fresh stock database for each test. FreshDatabase picks either an SQLite file in the
 * test's folder or the one PostgreSQL database the process shares, whose public schema is dropped
 * and made again on each call. DbTest::SetUp fills the program globals, opens the connection
 * through appdb, builds the schema and adds companies 001 and 002. The insert helpers then write
 * rows by position through InsertSQL. FailureSpy holds the dbreport handlers for as long as it
 * lives.
 */
#include "support/db_fixture.h"

#include "db/db_admin.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "db/sql_literals.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/user_rights.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <unistd.h>

std::string BackendName(const testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

namespace {

// One PostgreSQL database per test process, dropped when the process ends;
// each test starts from an empty schema in it.
class PgDatabase : public testing::Environment
{
public:
    // The environment is made on the first call and registered with googletest, which owns it and
    // calls TearDown once, after all tests have run.
    static PgDatabase &instance()
    {
        static auto *env = static_cast<PgDatabase *>(testing::AddGlobalTestEnvironment(new PgDatabase));
        return *env;
    }

    std::optional<DbSettings> fresh(QString *whyNot)
    {
        const QString dsn = qEnvironmentVariable("DEPORA_PG_DSN");
        if (dsn.isEmpty()) {
            *whyNot = QStringLiteral("DEPORA_PG_DSN is not set (no PostgreSQL test server)");
            return std::nullopt;
        }
        // The database is created only on the first call; later calls reuse m_name and only reset
        // the schema. If creating it fails, m_name stays empty, so the next test tries again.
        if (m_name.isEmpty() && !create(dsn, whyNot))
            return std::nullopt;
        DbSettings s = DbSettings::odbc(dsn + QStringLiteral(";Database=") + m_name,
                                        qEnvironmentVariable("DEPORA_PG_USER"));
        QString error;
        auto c = DbConnection::open(s, QStringLiteral("pg-reset"), &error);
        if (!c) {
            *whyNot = error;
            return std::nullopt;
        }
        QSqlQuery q(c->db());
        // CASCADE removes every table a previous test left, so each test starts from an empty
        // schema.
        if (!q.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE")) ||
            !q.exec(QStringLiteral("CREATE SCHEMA public"))) {
            *whyNot = q.lastError().text();
            return std::nullopt;
        }
        return s;
    }

    void TearDown() override
    {
        // Nothing was created, so there is nothing to drop.
        if (m_name.isEmpty())
            return;
        QString error;
        // The drop connects with the admin settings, which carry no Database= part. A failed drop
        // is silent, and m_name is cleared either way.
        auto c = DbConnection::open(m_admin, QStringLiteral("pg-drop"), &error);
        if (c)
            QSqlQuery(c->db()).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        m_name.clear();
    }

private:
    bool create(const QString &dsn, QString *whyNot)
    {
        m_admin = DbSettings::odbc(dsn, qEnvironmentVariable("DEPORA_PG_USER"));
        auto c = DbConnection::open(m_admin, QStringLiteral("pg-create"), whyNot);
        if (!c)
            return false;
        // The process id and 24 random bits as six zero-padded hex digits keep parallel test
        // processes apart, e.g. pid 4321 and bits 0xa3f1 give depora_t_4321_00a3f1.
        const QString name = QStringLiteral("depora_t_%1_%2")
                                 .arg(getpid())
                                 .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
        QSqlQuery q(c->db());
        if (!q.exec(QStringLiteral("CREATE DATABASE ") + name)) {
            *whyNot = q.lastError().text();
            return false;
        }
        // Set only after CREATE DATABASE succeeded, so TearDown never drops a database this
        // process did not make.
        m_name = name;
        return true;
    }

    QString m_name;
    DbSettings m_admin;
};

} // namespace

std::optional<DbSettings> FreshDatabase(Backend backend, const QString &folder, QString *whyNot)
{
    // SQLite needs no server, so it never fails here and whyNot is left untouched.
    if (backend == Backend::SQLite)
        return DbSettings::sqlite(folder + QLatin1String(kSqliteFileName));
    return PgDatabase::instance().fresh(whyNot);
}

FailureSpy::FailureSpy()
{
    // The handlers capture this, which is why copying is deleted and the destructor resets them.
    dbreport::setFailureHandler([this](const QString &tag, const QString &error, const QString &statement) {
        m_log << tag + u'>' + error + QStringLiteral("  ") + statement;
        m_shown.push_back({tag, error + QStringLiteral("\r\r\n") + statement});
    });
    dbreport::setLogHandler([this](const QString &line) { m_log << line; });
}

FailureSpy::~FailureSpy()
{
    // Empty handlers stop dbreport from calling into a destroyed spy.
    dbreport::setFailureHandler({});
    dbreport::setLogHandler({});
}

void DbTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The globals are set before the database opens; company 001 here matches the first company
    // added below.
    ProgramGlobals::AppDir = folder();
    ProgramGlobals::TmpDbDir = folder() + QStringLiteral("tmdb/");
    ProgramGlobals::ActiveCompanyCode = QStringLiteral("001");
    ProgramGlobals::ActiveCompanyName = QStringLiteral("Bir");
    ProgramGlobals::CurrentUserID = 1;
    // Cleared so that form rights from an earlier test do not carry over.
    FormRightsTable = {};

    QString why;
    const auto s = FreshDatabase(GetParam(), folder(), &why);
    if (!s) {
        // With DEPORA_REQUIRE_PG=1 a missing server fails the test instead of skipping it; FAIL
        // returns from SetUp, so the skip is not reached.
        if (qEnvironmentVariableIntValue("DEPORA_REQUIRE_PG") == 1)
            FAIL() << "PostgreSQL required but not available: " << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    m_settings = *s;
    QString error;
    ASSERT_TRUE(appdb::open(m_settings, &error)) << error.toStdString();
    ASSERT_TRUE(dbadmin::CreateDatabase(db()).ok);
    ASSERT_TRUE(dbadmin::AddCompany(db(), QStringLiteral("001"), QStringLiteral("Bir")).ok);
    ASSERT_TRUE(dbadmin::AddCompany(db(), QStringLiteral("002"), QStringLiteral("İki")).ok);
}

void DbTest::TearDown()
{
    appdb::close();
}

void DbTest::exec(const QString &statement)
{
    QSqlQuery q(db().db());
    ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString() << "\n" << statement.toStdString();
}

QVariant DbTest::scalar(const QString &statement)
{
    QSqlQuery q(db().db());
    // A statement that returns no row counts as a failure too, and the caller gets an invalid
    // QVariant.
    if (!q.exec(statement) || !q.next()) {
        ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << statement.toStdString();
        return {};
    }
    return q.value(0);
}


void DbTest::insertCard(std::int32_t otosn, const QString &stokKodu, const QString &cinsi, double fiyat1,
                        double kritik, double yilbMik, const QString &company)
{
    // Fields not given keep their default values.
    TStokValueAllOf c;
    c.OTOSN = otosn;
    c.STOK_KODU = stokKodu;
    c.CINSI = cinsi;
    c.FIYAT1 = toFixed(fiyat1);
    c.KRITIK = toFixed(kritik);
    c.YILB_MIK = toFixed(yilbMik);
    insertCard(c, company);
}

void DbTest::insertCard(const TStokValueAllOf &c, const QString &company)
{
    const auto s = [](const QString &t) { return TextValue(t); };
    const auto n = [](Fixed v) { return CurrValue(v); };
    // The order must follow the columns of anastokgirisi, since InsertSQL writes by position; the
    // last of the 24 values is a fixed date.
    const QList<SqlValue> values{IntValue(c.OTOSN), s(c.STOK_KODU), s(c.CINSI),     s(c.BIRIMI),     s(c.SINIFI),
                                 s(c.GRUBU),        s(c.ACIKLAMA1), s(c.ACIKLAMA2), s(c.ACIKLAMA3),  n(c.FIYAT1),
                                 n(c.FIYAT2),       n(c.FIYAT3),    n(c.FIYAT4),    n(c.KRITIK),     n(c.KDV),
                                 n(c.ISKONTO),      s(c.RESADI),    s(c.OZELKOD1),  s(c.OZELKOD2),   n(c.YILB_MIK),
                                 n(c.YILB_TUT),     s(c.RAFNO),     s(c.GOZNO),     DateValue(QDate(2026, 1, 2))};
    ASSERT_TRUE(InsertSQL(values, QStringLiteral("anastokgirisi"), {}, company));
}

void DbTest::allowSharedCodes(const QString &company)
{
    const TableDef &cards = *FindTable(QStringLiteral("anastokgirisi"));
    // Only the stock-code index is dropped, under the per-company name IndexName builds, so two
    // cards of that company can share a code.
    for (const IndexDef &ix : cards.indexes)
        if (ix.name == QLatin1String(kStockCodeIndex))
            exec(QStringLiteral("DROP INDEX ") + IndexName(ix, cards.name, company));
}

void DbTest::insertBarcode(std::int32_t otosn, const QString &barcode, const QString &company)
{
    // One barcode row: the card's number, the barcode and an empty third text.
    ASSERT_TRUE(
        InsertSQL({IntValue(otosn), TextValue(barcode), TextValue({})}, QStringLiteral("anastokgirisi_bar"), {}, company));
}

void DbTest::insertMovement(const TStokHareketAllOf &m, const QString &company)
{
    const auto s = [](const QString &t) { return TextValue(t); };
    const auto n = [](Fixed v) { return CurrValue(v); };
    const QList<SqlValue> values{
        IntValue(m.GIZLI_NO), s(m.STOK_KODU),   s(m.CINSI),      DateValue(m.TARIHI), s(m.ISLEMYAPILAN),
        s(m.ACIKLAMA1),       s(m.EVRAKNO),     n(m.GIREN),      n(m.CIKAN),          n(m.FIYAT),
        n(m.TUTAR),           n(m.ISKONTO),     n(m.KDV),        s(m.ISLEMCINSI),     s(m.OZELNO),
        n(m.ISK_TUT),         n(m.KDV_TUT),     s(m.KAYNAK),     s(m.KOD1),           IntValue(m.KOD2),
        BoolValue(m.NORMAL_DEGIL), s(m.BIRIMI), IntValue(m.USATIS_SATIR_ID), BoolValue(m.MREC), s(m.KBLG_KOD)};
    // Guards the positional order against a field being added or lost: stokhareketi takes exactly
    // 25 values.
    ASSERT_EQ(values.size(), 25);
    ASSERT_TRUE(InsertSQL(values, QStringLiteral("stokhareketi"), {}, company));
}

void DbTest::insertMovement(std::int32_t id, const QString &stokKodu, const QDate &date, double giren, double cikan,
                            double fiyat, double tutar, const QString &company)
{
    // Only the fields the sums read are set; the others keep their defaults.
    TStokHareketAllOf m;
    m.GIZLI_NO = id;
    m.STOK_KODU = stokKodu;
    m.TARIHI = date;
    m.GIREN = toFixed(giren);
    m.CIKAN = toFixed(cikan);
    m.FIYAT = toFixed(fiyat);
    m.TUTAR = toFixed(tutar);
    insertMovement(m, company);
}

