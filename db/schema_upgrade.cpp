#include "db/schema_upgrade.h"

#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "platform/inifile.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace {

const QString kCards = QStringLiteral("anastokgirisi");
// Class and group columns hold several names joined by " ; ".
constexpr int kClassGroupWidth = 120;

enum class StepOutcome {
    Done,    // brought what was missing
    Waiting, // the database cannot have it now; nothing changed (Step::why)
    Failed,  // reported
};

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
    QString indexDefinition(const QString &index) { return m_c.dialect().indexDefinition(m_db, index); }
    bool indexExists(const QString &index) { return !indexDefinition(index).isEmpty(); }

    // The statements that make the indexes the schema gives the table and
    // the database lacks (changing a table's indexes needs its owner's right:
    // nothing is asked of a table that has them).
    QStringList missingIndexes(const TableDef &table, const QString &suffix = {})
    {
        const QStringList statements = CreateIndexStatements(dialect(), table, suffix);
        QStringList missing;
        for (qsizetype i = 0; i < table.indexes.size(); ++i)
            if (!indexExists(IndexName(table.indexes[i], table.name, suffix)))
                missing << statements[i];
        return missing;
    }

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

    // Set by a step that waits: why, in the user's words.
    QString why;
    // Set by the unique index's step when cards share codes.
    QStringList duplicateCodes;

private:
    DbConnection &m_c;
    QSqlDatabase m_db;
};

// One step: what it brings, in the user's words; whether the database
// lacks it (nullopt when that could not be told, reported); and how it
// brings it. A step looks only at the database, never at what another
// step did, so it runs whenever its own work is missing.
struct UpgradeStep {
    const char *what;
    std::optional<bool> (*lacks)(Step &, const QString &code);
    StepOutcome (*bring)(Step &, const QString &code);
};

// The class and group columns of the cards narrower than 120, where the
// database enforces lengths; nullopt (reported) when one is missing.
std::optional<QStringList> narrowClassColumns(Step &step, const QString &code)
{
    const QString cards = CompanyTable(kCards, code);
    QStringList narrow;
    for (const QString &column : {QStringLiteral("SINIFI"), QStringLiteral("GRUBU")}) {
        const int size = step.fieldSize(cards, column);
        if (size < 0)
            return std::nullopt;
        // 0: a text without a declared length, which is already unlimited.
        if (size > 0 && size < kClassGroupWidth &&
            !step.dialect().widenTextColumn(cards, column, kClassGroupWidth).isEmpty())
            narrow << column;
    }
    return narrow;
}

std::optional<bool> lacksClassWidth(Step &step, const QString &code)
{
    const auto narrow = narrowClassColumns(step, code);
    return narrow ? std::optional<bool>(!narrow->isEmpty()) : std::nullopt;
}

StepOutcome widenClassColumns(Step &step, const QString &code)
{
    const auto narrow = narrowClassColumns(step, code);
    if (!narrow)
        return StepOutcome::Failed;
    for (const QString &column : *narrow)
        if (!step.run(step.dialect().widenTextColumn(CompanyTable(kCards, code), column, kClassGroupWidth)))
            return StepOutcome::Failed;
    return StepOutcome::Done;
}

const TableDef &userCompaniesTable()
{
    return *FindTable(QStringLiteral("users2kblg"));
}

std::optional<bool> lacksUserCompanies(Step &step, const QString &)
{
    return !step.tableExists(userCompaniesTable().name) || !step.missingIndexes(userCompaniesTable()).isEmpty();
}

StepOutcome addUserCompanies(Step &step, const QString &)
{
    if (!step.run(CreateTableStatement(step.dialect(), userCompaniesTable())))
        return StepOutcome::Failed;
    for (const QString &statement : step.missingIndexes(userCompaniesTable()))
        if (!step.run(statement))
            return StepOutcome::Failed;
    return StepOutcome::Done;
}

// The columns that mark the source row of an inter-company transfer and
// its target company.
const QStringList &transferColumns()
{
    static const QStringList names{QStringLiteral("MREC"), QStringLiteral("KBLG_KOD")};
    return names;
}

std::optional<bool> lacksTransferColumns(Step &step, const QString &code)
{
    const QString movements = CompanyTable(QStringLiteral("stokhareketi"), code);
    if (!step.tableExists(movements)) {
        ReportSqlFailure(QStringLiteral("ExQu"), QStringLiteral("Tablo bulunamadı: ") + movements, QString());
        return std::nullopt;
    }
    return std::any_of(transferColumns().begin(), transferColumns().end(),
                       [&](const QString &name) { return !step.columnExists(movements, name); });
}

StepOutcome addTransferColumns(Step &step, const QString &code)
{
    const QString movements = CompanyTable(QStringLiteral("stokhareketi"), code);
    const TableDef &def = *FindTable(QStringLiteral("stokhareketi"));
    for (const QString &name : transferColumns()) {
        if (step.columnExists(movements, name))
            continue;
        const ColumnDef &column = *def.column(name);
        QString statement = step.dialect().addColumn(movements, column.name, column.type, column.size);
        // Rows that exist already get the value new rows get.
        if (!column.defaultValue.isEmpty())
            statement += QStringLiteral(" DEFAULT ") + column.defaultValue;
        if (!step.run(statement))
            return StepOutcome::Failed;
    }
    return StepOutcome::Done;
}

// A copy of a table's definition with only its indexes of the Turkish sort
// keys, or only the others.
TableDef withKeyIndexes(const TableDef &table, bool keyed)
{
    TableDef copy = table;
    copy.indexes.removeIf([keyed](const IndexDef &ix) { return ix.turkishKey != keyed; });
    return copy;
}

// The plain index of the stock code that the unique one replaces, and the
// old unique index of the user names, which used a function of this program.
QString oldCodeIndex(const QString &code)
{
    return QStringLiteral("ix_%1_kod").arg(CompanyTable(kCards, code));
}
const QString kOldUserNameIndex = QStringLiteral("ux_users_name");

std::optional<bool> lacksUniqueIndexes(Step &step, const QString &code)
{
    return !step.missingIndexes(withKeyIndexes(*FindTable(kCards), false), code).isEmpty() ||
           step.indexExists(oldCodeIndex(code)) ||
           !step.missingIndexes(*FindTable(QStringLiteral("Users"))).isEmpty() || step.indexExists(kOldUserNameIndex);
}

// One card per stock code, kept by a unique index (the count before an
// insert cannot see another user's insert on PostgreSQL); and the user
// names' unique index in a form any SQLite tool reads. A company that
// already holds a code twice is left as it is: the codes are named, and the
// user decides which card keeps each.
StepOutcome addUniqueIndexes(Step &step, const QString &code)
{
    const TableDef cards = withKeyIndexes(*FindTable(kCards), false);
    const QString table = CompanyTable(cards.name, code);
    QStringList twice;
    if (!step.column(QStringLiteral("SELECT STOK_KODU FROM %1 WHERE STOK_KODU IS NOT NULL GROUP BY STOK_KODU "
                                    "HAVING COUNT(*) > 1 ORDER BY STOK_KODU")
                         .arg(table),
                     &twice))
        return StepOutcome::Failed;
    if (!twice.isEmpty()) {
        step.duplicateCodes = twice;
        step.why = QStringLiteral("aynı Stok Kodu birden çok kartta kayıtlı (%1 kod).").arg(twice.size());
        return StepOutcome::Waiting;
    }
    QStringList statements = step.missingIndexes(cards, code);
    if (step.indexExists(oldCodeIndex(code)))
        statements << QStringLiteral("DROP INDEX ") + oldCodeIndex(code);
    if (step.indexExists(kOldUserNameIndex))
        statements << QStringLiteral("DROP INDEX ") + kOldUserNameIndex;
    statements << step.missingIndexes(*FindTable(QStringLiteral("Users")));
    for (const QString &statement : statements)
        if (!step.run(statement))
            return StepOutcome::Failed;
    return StepOutcome::Done;
}

QString searchIndexName(const QString &code)
{
    return IndexName({QString::fromLatin1(kCardNameSearchIndex), {}}, kCards, code);
}

// Whether an index definition is built on today's fold of the names: it
// holds every text literal of the fold's expression. The fold once left â,
// î and û as they were; an index of that fold is of no use to the search.
bool onTodaysFold(const SqlDialect &dialect, const QString &definition)
{
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    auto it = literal.globalMatch(dialect.foldCase(QStringLiteral("CINSI")));
    while (it.hasNext())
        if (!definition.contains(it.next().captured()))
            return false;
    return true;
}

std::optional<bool> lacksNameSearchIndex(Step &step, const QString &code)
{
    const QString index = searchIndexName(code);
    if (step.dialect().createSearchIndex(index, CompanyTable(kCards, code), QStringLiteral("CINSI")).isEmpty())
        return false;
    const QString definition = step.indexDefinition(index);
    return definition.isEmpty() || !onTodaysFold(step.dialect(), definition);
}

StepOutcome addNameSearchIndex(Step &step, const QString &code)
{
    if (step.indexExists(searchIndexName(code)) &&
        !step.run(QStringLiteral("DROP INDEX IF EXISTS ") + searchIndexName(code)))
        return StepOutcome::Failed;
    QString error;
    switch (AddCardNameSearchIndex(step.connection(), code, &error)) {
    case SearchIndexResult::Ready: return StepOutcome::Done;
    case SearchIndexResult::Unavailable:
        step.why = QStringLiteral("sunucu gereken eklentiyi eklemedi (") + error.trimmed() +
                   QStringLiteral("). Veri tabanı yöneticisi eklentiyi ekleyince güncellemeyi yeniden yapın; "
                                  "o zamana kadar stok adı araması bütün kartları okur.");
        return StepOutcome::Waiting;
    case SearchIndexResult::Failed: break;
    }
    ReportSqlFailure(QStringLiteral("ExQu"), error, QString());
    return StepOutcome::Failed;
}

const char *const kKeyedTables[] = {"anastokgirisi", "stokhareketi"};

// The indexes an earlier version made of the card names and codes in ICU's
// Turkish collation (PostgreSQL only): the key indexes replace them.
QStringList collatedIndexes(Step &step, const QString &code)
{
    QStringList present;
    for (const char *index : {kCardNameCollatedIndex, kCardCodeCollatedIndex}) {
        const QString name = IndexName({QString::fromLatin1(index), {}}, kCards, code);
        if (step.indexExists(name))
            present << name;
    }
    return present;
}

// The indexes of the Turkish sort keys of the texts the lists sort by (card
// codes and names, the movements' codes and counterparties), which the
// lists read instead of sorting every row. Only built-in functions compute
// the keys, so both databases have them.
std::optional<bool> lacksTurkishKeyIndexes(Step &step, const QString &code)
{
    for (const char *base : kKeyedTables)
        if (!step.missingIndexes(withKeyIndexes(*FindTable(QString::fromLatin1(base)), true), code).isEmpty())
            return true;
    return !collatedIndexes(step, code).isEmpty();
}

StepOutcome addTurkishKeyIndexes(Step &step, const QString &code)
{
    QStringList statements;
    for (const char *base : kKeyedTables)
        statements << step.missingIndexes(withKeyIndexes(*FindTable(QString::fromLatin1(base)), true), code);
    for (const QString &index : collatedIndexes(step, code))
        statements << QStringLiteral("DROP INDEX ") + index;
    for (const QString &statement : statements)
        if (!step.run(statement))
            return StepOutcome::Failed;
    return StepOutcome::Done;
}

// In the order they run. A new step goes at the end (or before a step
// whose statements need its work), with a `lacks` that asks the database.
const UpgradeStep kUpgradeSteps[] = {
    {"Stok kartlarının Sınıfı ve Grubu alanları 120 karakter", lacksClassWidth, widenClassColumns},
    {"Kullanıcıların girebileceği şirketler tablosu (users2kblg)", lacksUserCompanies, addUserCompanies},
    {"Stok hareketlerinde şirketler arası aktarım alanları (MREC, KBLG_KOD)", lacksTransferColumns,
     addTransferColumns},
    {"Stok kodunun ve kullanıcı adının tekil dizinleri", lacksUniqueIndexes, addUniqueIndexes},
    {"Stok adı arama dizini", lacksNameSearchIndex, addNameSearchIndex},
    {"Stok kartlarının ve hareketlerinin Türkçe sıralama dizinleri", lacksTurkishKeyIndexes, addTurkishKeyIndexes},
};

// Runs one step in a transaction of its own: looks, and brings what is
// missing. Anything but Done leaves the database as it was.
StepOutcome runStep(DbConnection &c, const QString &code, const UpgradeStep &s, Step &step)
{
    DbTransaction transaction(c);
    if (!transaction.ok()) {
        ReportSqlFailure(QStringLiteral("UpdateFieldOfTable"), transaction.error(), QString());
        return StepOutcome::Failed;
    }
    const std::optional<bool> lacks = s.lacks(step, code);
    if (!lacks)
        return StepOutcome::Failed;
    if (!*lacks)
        return StepOutcome::Done;
    const StepOutcome result = s.bring(step, code);
    if (result != StepOutcome::Done)
        return result; // rolled back when the scope ends
    if (!transaction.commit()) {
        ReportSqlFailure(QStringLiteral("UpdateFieldOfTable"), transaction.error(), QString());
        return StepOutcome::Failed;
    }
    return StepOutcome::Done;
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
        !prerequisite.isEmpty() && !q.exec(prerequisite)) {
        // The server's own sentence, without the driver's lines after it.
        *error = q.lastError().databaseText().section(u'\n', 0, 0).trimmed();
        if (error->endsWith(u';'))
            error->chop(1);
        return SearchIndexResult::Unavailable;
    }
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

UpgradeReport UpdateFieldOfTable(DbConnection &connection, const QString &companyCode, const IniFile &settings)
{
    UpgradeReport report;
    if (!settings.readBool(QStringLiteral("SQLConf"), QStringLiteral("sql_ver_new"), true)) {
        report.result = UpgradeResult::Disabled;
        return report;
    }
    // The code becomes part of table names.
    if (!isValidCompanyCode(companyCode)) {
        ReportSqlFailure(QStringLiteral("UpdateFieldOfTable"),
                         QStringLiteral("Geçersiz şirket kodu: \"%1\"").arg(companyCode), QString());
        report.result = UpgradeResult::Failed;
        return report;
    }
    for (const UpgradeStep &s : kUpgradeSteps) {
        Step step(connection);
        switch (runStep(connection, companyCode, s, step)) {
        case StepOutcome::Done: break;
        case StepOutcome::Waiting:
            report.waiting.append({QString::fromUtf8(s.what), step.why});
            if (!step.duplicateCodes.isEmpty())
                report.duplicateCodes = step.duplicateCodes;
            break;
        case StepOutcome::Failed: report.result = UpgradeResult::Failed; return report;
        }
    }
    report.result = report.waiting.isEmpty() ? UpgradeResult::Done : UpgradeResult::Waiting;
    return report;
}
