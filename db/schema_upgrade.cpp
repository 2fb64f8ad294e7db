#include "db/schema_upgrade.h"

#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "platform/inifile.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSection = QStringLiteral("UpDtSys");
// Class and group columns hold several names joined by " ; ".
constexpr int kClassGroupWidth = 120;

class Step
{
public:
    explicit Step(DbConnection &c) : m_c(c), m_db(c.db()) {}

    // ExQu: one statement; a failure is reported and fails the step.
    bool run(const QString &statement)
    {
        QSqlQuery q(m_db);
        if (q.exec(statement))
            return true;
        ReportSqlFailure(QStringLiteral("ExQu"), q.lastError().text(), statement);
        return false;
    }

    // TxGetFieldSize: the declared length of a text column; -1 (reported)
    // when the table or the column is missing.
    int fieldSize(const QString &table, const QString &column)
    {
        const int size = m_c.dialect().textColumnLength(m_db, table, column);
        if (size < 0)
            ReportSqlFailure(QStringLiteral("TxGetFieldSize"),
                             QStringLiteral("Tablo ya da alan bulunamadı: %1.%2").arg(table, column), QString());
        return size;
    }

    bool columnExists(const QString &table, const QString &column)
    {
        return m_c.dialect().textColumnLength(m_db, table, column) >= 0;
    }

    bool tableExists(const QString &table) { return m_c.dialect().tableExists(m_db, table); }

    const SqlDialect &dialect() const { return m_c.dialect(); }

private:
    DbConnection &m_c;
    QSqlDatabase m_db;
};

// Step 1: class and group columns of the cards at least 120 wide, and the
// table of the companies each user may enter.
bool widenClassesAndAddUserCompanies(Step &step, const QString &code)
{
    const QString cards = CompanyTable(QStringLiteral("anastokgirisi"), code);
    for (const QString &column : {QStringLiteral("SINIFI"), QStringLiteral("GRUBU")}) {
        const int size = step.fieldSize(cards, column);
        if (size < 0)
            return false;
        // 0: a text without a declared length, which is already unlimited.
        if (size == 0 || size >= kClassGroupWidth)
            continue;
        const QString statement = step.dialect().widenTextColumn(cards, column, kClassGroupWidth);
        // Empty where the database does not enforce lengths.
        if (!statement.isEmpty() && !step.run(statement))
            return false;
    }
    const TableDef &users2kblg = *FindTable(QStringLiteral("users2kblg"));
    QStringList statements{CreateTableStatement(step.dialect(), users2kblg)};
    statements << CreateIndexStatements(step.dialect(), users2kblg);
    for (const QString &statement : statements)
        if (!step.run(statement))
            return false;
    return true;
}

// Step 2: the columns that mark the source row of an inter-company transfer
// and its target company.
bool addTransferColumns(Step &step, const QString &code)
{
    const QString movements = CompanyTable(QStringLiteral("stokhareketi"), code);
    if (!step.tableExists(movements)) {
        ReportSqlFailure(QStringLiteral("ExQu"), QStringLiteral("Tablo bulunamadı: ") + movements, QString());
        return false;
    }
    const TableDef &def = *FindTable(QStringLiteral("stokhareketi"));
    for (const QString &name : {QStringLiteral("MREC"), QStringLiteral("KBLG_KOD")}) {
        if (step.columnExists(movements, name))
            continue;
        const ColumnDef &column = *def.column(name);
        QString statement = step.dialect().addColumn(movements, column.name, column.type, column.size);
        // Rows that exist already get the value new rows get.
        if (!column.defaultValue.isEmpty())
            statement += QStringLiteral(" DEFAULT ") + column.defaultValue;
        if (!step.run(statement))
            return false;
    }
    return true;
}

bool runStep(DbConnection &c, const QString &code, bool (*body)(Step &, const QString &))
{
    DbTransaction transaction(c);
    if (!transaction.ok()) {
        ReportSqlFailure(QStringLiteral("UpdateFieldOfTable"), transaction.error(), QString());
        return false;
    }
    Step step(c);
    if (!body(step, code))
        return false; // rolled back when the scope ends
    if (!transaction.commit()) {
        ReportSqlFailure(QStringLiteral("UpdateFieldOfTable"), transaction.error(), QString());
        return false;
    }
    return true;
}

} // namespace

QString UpgradeCounterKey(const QString &companyCode)
{
    return QStringLiteral("UpDtSys_") + companyCode;
}

UpgradeResult UpdateFieldOfTable(DbConnection &connection, const QString &companyCode, IniFile &settings)
{
    if (!settings.readBool(QStringLiteral("SQLConf"), QStringLiteral("sql_ver_new"), true))
        return UpgradeResult::Disabled;
    // The code becomes part of table names.
    if (!isValidCompanyCode(companyCode)) {
        ReportSqlFailure(QStringLiteral("UpdateFieldOfTable"),
                         QStringLiteral("Geçersiz şirket kodu: \"%1\"").arg(companyCode), QString());
        return UpgradeResult::Failed;
    }
    const QString key = UpgradeCounterKey(companyCode);
    int next = settings.readInteger(kSection, key, 1);
    if (next < 1)
        next = 1;
    if (next == 1) {
        if (!runStep(connection, companyCode, widenClassesAndAddUserCompanies))
            return UpgradeResult::Failed;
        next = 2;
        settings.writeInteger(kSection, key, next);
    }
    if (next == 2) {
        if (!runStep(connection, companyCode, addTransferColumns))
            return UpgradeResult::Failed;
        next = 3;
        settings.writeInteger(kSection, key, next);
    }
    return UpgradeResult::Done;
}
