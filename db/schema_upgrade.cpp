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

    // The first column of every row of a query; false (reported) on failure.
    bool column(const QString &statement, QStringList *values)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(statement)) {
            ReportSqlFailure(QStringLiteral("ExQu"), q.lastError().text(), statement);
            return false;
        }
        while (q.next())
            *values << q.value(0).toString();
        return true;
    }

    const SqlDialect &dialect() const { return m_c.dialect(); }
    DbConnection &connection() { return m_c; }

    // Set by a step that refuses to change a company as it stands.
    QStringList refusedFor;
    // Set by a step that changed nothing and is due again next time.
    bool postponed = false;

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

// Step 3: one card per stock code, kept by a unique index (the count before
// an insert cannot see another user's insert on PostgreSQL); and the user
// names' unique index in a form any SQLite tool reads. A company that
// already holds a code twice is left as it is: the codes are named, and the
// user decides which card keeps each.
bool addUniqueIndexes(Step &step, const QString &code)
{
    const TableDef &cards = *FindTable(QStringLiteral("anastokgirisi"));
    const QString table = CompanyTable(cards.name, code);
    QStringList twice;
    if (!step.column(QStringLiteral("SELECT STOK_KODU FROM %1 WHERE STOK_KODU IS NOT NULL GROUP BY STOK_KODU "
                                    "HAVING COUNT(*) > 1 ORDER BY STOK_KODU")
                         .arg(table),
                     &twice))
        return false;
    if (!twice.isEmpty()) {
        step.refusedFor = twice;
        return false;
    }
    QStringList statements = CreateIndexStatements(step.dialect(), cards, code);
    // The plain index of the code, which the unique one replaces.
    statements << QStringLiteral("DROP INDEX IF EXISTS ix_%1_kod").arg(table);
    const TableDef &users = *FindTable(QStringLiteral("Users"));
    // The old unique index of the user names used a function of this program.
    statements << QStringLiteral("DROP INDEX IF EXISTS ux_users_name") << CreateIndexStatements(step.dialect(), users);
    for (const QString &statement : statements)
        if (!step.run(statement))
            return false;
    return true;
}

// Step 4: the index of the folded card names that the picker's search
// uses; without the extension it needs, the step waits for it.
bool addCardNameSearchIndex(Step &step, const QString &code)
{
    QString error;
    switch (AddCardNameSearchIndex(step.connection(), code, &error)) {
    case SearchIndexResult::Ready: return true;
    case SearchIndexResult::Unavailable: step.postponed = true; return true;
    case SearchIndexResult::Failed: break;
    }
    ReportSqlFailure(QStringLiteral("ExQu"), error, QString());
    return false;
}

// Step 5: the same index built again, as the search now folds â, î and û
// too: an index of the earlier fold is of no use to the new search.
bool rebuildCardNameSearchIndex(Step &step, const QString &code)
{
    const QString base = QStringLiteral("anastokgirisi");
    if (step.dialect().createSearchIndex(QStringLiteral("x"), base, QStringLiteral("CINSI")).isEmpty())
        return true;
    const QString index = IndexName({QString::fromLatin1(kCardNameSearchIndex), {}}, base, code);
    if (!step.run(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index)))
        return false;
    return addCardNameSearchIndex(step, code);
}

// Step 6 made PostgreSQL's indexes of the card names and codes in ICU's
// Turkish collation; the lists now sort by the Turkish sort key, whose
// indexes step 7 makes (and drops those), so there is nothing left to do.
bool superseded(Step &, const QString &)
{
    return true;
}

// Step 7: the indexes of the Turkish sort keys of the texts the lists sort
// by (card codes and names, the movements' codes and counterparties), which
// the lists read instead of sorting every row; on both databases, as only
// built-in functions compute the keys. Made if missing, so the step may run
// again; the collated indexes they replace go.
bool addTurkishKeyIndexes(Step &step, const QString &code)
{
    QStringList statements;
    for (const char *base : {"anastokgirisi", "stokhareketi"}) {
        TableDef keyed = *FindTable(QString::fromLatin1(base));
        keyed.indexes.removeIf([](const IndexDef &ix) { return !ix.turkishKey; });
        statements << CreateIndexStatements(step.dialect(), keyed, code);
    }
    for (const char *index : {kCardNameCollatedIndex, kCardCodeCollatedIndex})
        statements << QStringLiteral("DROP INDEX IF EXISTS ") +
                          IndexName({QString::fromLatin1(index), {}}, QStringLiteral("anastokgirisi"), code);
    for (const QString &statement : statements)
        if (!step.run(statement))
            return false;
    return true;
}

bool runStep(DbConnection &c, const QString &code, bool (*body)(Step &, const QString &),
             QStringList *refusedFor = nullptr, bool *postponed = nullptr)
{
    DbTransaction transaction(c);
    if (!transaction.ok()) {
        ReportSqlFailure(QStringLiteral("UpdateFieldOfTable"), transaction.error(), QString());
        return false;
    }
    Step step(c);
    if (!body(step, code)) {
        if (refusedFor)
            *refusedFor = step.refusedFor;
        return false; // rolled back when the scope ends
    }
    if (!transaction.commit()) {
        ReportSqlFailure(QStringLiteral("UpdateFieldOfTable"), transaction.error(), QString());
        return false;
    }
    if (postponed)
        *postponed = step.postponed;
    return true;
}

} // namespace

SearchIndexResult AddCardNameSearchIndex(DbConnection &c, const QString &companyCode, QString *error)
{
    const QString base = QStringLiteral("anastokgirisi");
    const QString table = CompanyTable(base, companyCode);
    const IndexDef index{QString::fromLatin1(kCardNameSearchIndex), {}};
    // The picker's search field of the name.
    const QStringList statements =
        c.dialect().createSearchIndex(IndexName(index, base, companyCode), table, QStringLiteral("CINSI"));
    if (statements.isEmpty())
        return SearchIndexResult::Ready;
    // A refusal fails the statement, and on PostgreSQL the transaction with
    // it: the savepoint keeps the caller's transaction usable.
    DbTransaction savepoint(c);
    if (!savepoint.ok()) {
        *error = savepoint.error();
        return SearchIndexResult::Failed;
    }
    QSqlQuery q(c.db());
    if (const QString prerequisite = c.dialect().searchIndexPrerequisite();
        !prerequisite.isEmpty() && !q.exec(prerequisite))
        return SearchIndexResult::Unavailable;
    for (const QString &statement : statements)
        if (!q.exec(statement)) {
            *error = q.lastError().text() + QStringLiteral("\n") + statement;
            return SearchIndexResult::Failed;
        }
    if (!savepoint.commit()) {
        *error = savepoint.error();
        return SearchIndexResult::Failed;
    }
    return SearchIndexResult::Ready;
}

QString UpgradeCounterKey(const QString &companyCode)
{
    return QStringLiteral("UpDtSys_") + companyCode;
}

UpgradeResult UpdateFieldOfTable(DbConnection &connection, const QString &companyCode, IniFile &settings,
                                 QStringList *duplicateCodes)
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
    if (next == 3) {
        QStringList twice;
        if (!runStep(connection, companyCode, addUniqueIndexes, &twice)) {
            if (twice.isEmpty())
                return UpgradeResult::Failed;
            if (duplicateCodes)
                *duplicateCodes = twice;
            return UpgradeResult::DuplicateCodes;
        }
        next = 4;
        settings.writeInteger(kSection, key, next);
    }
    if (next == 4) {
        bool postponed = false;
        if (!runStep(connection, companyCode, addCardNameSearchIndex, nullptr, &postponed))
            return UpgradeResult::Failed;
        if (!postponed) {
            next = 5;
            settings.writeInteger(kSection, key, next);
        }
    }
    // An index found in place may be of the earlier fold (a counter is kept
    // per computer): step 5 runs after step 4 in any case.
    if (next == 5) {
        bool postponed = false;
        if (!runStep(connection, companyCode, rebuildCardNameSearchIndex, nullptr, &postponed))
            return UpgradeResult::Failed;
        if (!postponed) {
            next = 6;
            settings.writeInteger(kSection, key, next);
        }
    }
    if (next == 6) {
        if (!runStep(connection, companyCode, superseded))
            return UpgradeResult::Failed;
        next = 7;
        settings.writeInteger(kSection, key, next);
    }
    if (next == 7) {
        if (!runStep(connection, companyCode, addTurkishKeyIndexes))
            return UpgradeResult::Failed;
        next = 8;
        settings.writeInteger(kSection, key, next);
    }
    return UpgradeResult::Done;
}
