#pragma once
// A fresh stock database per test, on SQLite and on PostgreSQL through
// ODBC. PostgreSQL comes from DEPORA_PG_DSN (scripts/test.sh starts a
// throw-away server); without it the PostgreSQL cases skip, or fail when
// DEPORA_REQUIRE_PG=1.
#include "platform/messages.h"
#include "db/db_connection.h"
#include "db/global_class.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

enum class Backend { SQLite, PostgreSQL };

inline void PrintTo(Backend b, std::ostream *os)
{
    *os << (b == Backend::SQLite ? "SQLite" : "PostgreSQL");
}

std::string BackendName(const testing::TestParamInfo<Backend> &info);
#define DB_BACKENDS testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName

// Settings of a fresh, empty database of the backend (the SQLite file goes
// into `folder`); nullopt and `whyNot` when the backend is not available.
std::optional<DbSettings> FreshDatabase(Backend backend, const QString &folder, QString *whyNot);

// Stands in for the program's failure path: records what the error window
// would show (the tag, and the error + CR CR LF + statement) and the log
// records the program would write.
class FailureSpy
{
public:
    struct Shown {
        QString tag;
        QString text;
    };
    FailureSpy();
    ~FailureSpy();
    FailureSpy(const FailureSpy &) = delete;
    FailureSpy &operator=(const FailureSpy &) = delete;
    const std::vector<Shown> &shown() const { return m_shown; }
    int count() const { return static_cast<int>(m_shown.size()); }
    void clear() { m_shown.clear(); }
    const QStringList &logLines() const { return m_log; }

private:
    std::vector<Shown> m_shown;
    QStringList m_log;
};

class DbTest : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    DbConnection &db() { return *appdb::current(); }
    const SqlDialect &dialect() { return db().dialect(); }
    DbSettings settings() const { return m_settings; }
    QString folder() const { return m_dir.path() + u'/'; }

    // Runs a statement of the test's own; fails the test on error.
    void exec(const QString &statement);
    QVariant scalar(const QString &statement);

    // A card written positionally with 24 values.
    void insertCard(std::int32_t otosn, const QString &stokKodu, const QString &cinsi, double fiyat1 = 0,
                    double kritik = 0, double yilbMik = 0, const QString &company = {});
    void insertCard(const TStokValueAllOf &card, const QString &company = {});
    // A company as a database made before stock codes were unique may
    // hold it: two cards may share a code.
    void allowSharedCodes(const QString &company = QStringLiteral("001"));
    void insertBarcode(std::int32_t otosn, const QString &barcode, const QString &company = {});
    // A movement written positionally with its 25 fields.
    void insertMovement(const TStokHareketAllOf &m, const QString &company = {});
    // A movement of a code with only the fields the sums read.
    void insertMovement(std::int32_t id, const QString &stokKodu, const QDate &date, double giren, double cikan,
                        double fiyat, double tutar, const QString &company = {});

    // Records of the application log written during the test.
    QStringList logLines() const { return errors.logLines(); }

    FailureSpy errors;
    msg::Recorder messages;

private:
    QTemporaryDir m_dir;
    DbSettings m_settings;
};
