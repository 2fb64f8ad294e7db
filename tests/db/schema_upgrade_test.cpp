#include "support/db_fixture.h"

#include "db/db_admin.h"
#include "db/db_schema.h"
#include "db/schema_upgrade.h"
#include "db/sql_list_source.h"
#include "db/sql_literals.h"
#include "platform/inifile.h"
#include "platform/turkish_text.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

#include <sqlite3.h>

namespace {

// Runs a statement as a stock sqlite3 would, without this program's
// functions: the first column of the first row, or the error, or "".
QString stockSqlite(const QString &file, const char *statement)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close(h);
        return why;
    }
    sqlite3_busy_timeout(h, 5000);
    sqlite3_stmt *st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(h, statement, -1, &st, nullptr) != SQLITE_OK) {
        out = QString::fromUtf8(sqlite3_errmsg(h));
    } else {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else if (rc != SQLITE_DONE)
            out = QString::fromUtf8(sqlite3_errmsg(h));
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

// A company as an older version left it: narrow class and group columns, no
// transfer columns in the movements, no user-to-company table.
class SchemaUpgrade : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        makeOldLayout(QStringLiteral("001"), 30);
    }

    void makeOldLayout(const QString &code, int classWidth)
    {
        exec(QStringLiteral("DROP TABLE IF EXISTS users2kblg"));
        TableDef cards = *FindTable(QStringLiteral("anastokgirisi"));
        for (ColumnDef &c : cards.columns)
            if (c.name == QLatin1String("SINIFI") || c.name == QLatin1String("GRUBU"))
                c.size = classWidth;
        exec(QStringLiteral("DROP TABLE anastokgirisi_") + code);
        exec(CreateTableStatement(dialect(), cards, code));
        TableDef moves = *FindTable(QStringLiteral("stokhareketi"));
        moves.columns.removeLast(); // KBLG_KOD
        moves.columns.removeLast(); // MREC
        exec(QStringLiteral("DROP TABLE stokhareketi_") + code);
        exec(CreateTableStatement(dialect(), moves, code));
    }

    UpgradeResult upgrade(const QString &code = QStringLiteral("001"))
    {
        last = UpdateFieldOfTable(db(), code, settingsFile());
        return last.result;
    }
    IniFile settingsFile() const { return IniFile(folder() + QStringLiteral("Ayarlar.ini")); }
    // What the last run left waiting.
    QStringList waiting() const
    {
        QStringList out;
        for (const UpgradeReport::Waiting &w : last.waiting)
            out << w.what;
        return out;
    }
    UpgradeReport last;

    int width(const QString &table, const QString &column)
    {
        QSqlDatabase d = db().db();
        return dialect().textColumnLength(d, table, column);
    }
    bool hasTable(const QString &table)
    {
        QSqlDatabase d = db().db();
        return dialect().tableExists(d, table);
    }
    // Whether a second card with a code is refused (the table is emptied).
    bool codeIsUnique()
    {
        QSqlQuery q(db().db());
        const bool refused = q.exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU) VALUES (1, 'X')") &&
                             !q.exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU) VALUES (2, 'X')");
        exec("DELETE FROM anastokgirisi_001");
        return refused;
    }
    // Whether the card names' search index is there (PostgreSQL only has one).
    bool hasNameSearchIndex(const QString &code = QStringLiteral("001"))
    {
        const QString name = IndexName({kCardNameSearchIndex, {}}, "anastokgirisi", code);
        return scalar(GetParam() == Backend::SQLite
                          ? "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '" + name + "'"
                          : "SELECT COUNT(*) FROM pg_indexes WHERE indexname = '" + name +
                                "' AND indexdef LIKE '%gin_trgm_ops%'")
                   .toInt() == 1;
    }
    // The indexes of the Turkish sort keys of the card codes and names and
    // the movements' codes and counterparties.
    QStringList keyIndexNames(const QString &code = QStringLiteral("001")) const
    {
        QStringList names;
        for (const char *base : {"anastokgirisi", "stokhareketi"})
            for (const IndexDef &ix : FindTable(base)->indexes)
                if (ix.turkishKey)
                    names << IndexName(ix, base, code);
        return names;
    }
    int indexesNamed(const QStringList &names)
    {
        const QString list = "'" + names.join("', '") + "'";
        return scalar(GetParam() == Backend::SQLite
                          ? "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN (" + list + ")"
                          : "SELECT COUNT(*) FROM pg_indexes WHERE indexname IN (" + list + ")")
            .toInt();
    }
    // Whether every key index is there, and none of the collated ones they
    // replace.
    bool hasOrderIndexes(const QString &code = QStringLiteral("001"))
    {
        const QStringList collated{IndexName({kCardNameCollatedIndex, {}}, "anastokgirisi", code),
                                   IndexName({kCardCodeCollatedIndex, {}}, "anastokgirisi", code)};
        const QStringList keyed = keyIndexNames(code);
        return keyed.size() == 4 && indexesNamed(keyed) == 4 && indexesNamed(collated) == 0;
    }
    // The declared width the upgrade leaves: SQLite keeps the declaration,
    // as it does not enforce lengths.
    int widened(int before) const { return GetParam() == Backend::SQLite ? before : 120; }
};

} // namespace

TEST_P(SchemaUpgrade, OldCompanyIsBroughtUpToDateOnceAndAgainWithoutHarm)
{
    // A movement written by the old version: 23 columns.
    exec("INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, GIREN, CIKAN) VALUES (1, 'A1', 5, 0)");

    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_EQ(errors.count(), 0) << (errors.count() ? errors.shown()[0].text.toStdString() : "");
    EXPECT_EQ(width("anastokgirisi_001", "SINIFI"), widened(30));
    EXPECT_EQ(width("anastokgirisi_001", "GRUBU"), widened(30));
    EXPECT_TRUE(hasTable("users2kblg"));
    EXPECT_EQ(scalar("SELECT MREC FROM stokhareketi_001 WHERE GIZLI_NO = 1").toInt(), 0)
        << "old rows are not transfers";
    EXPECT_TRUE(scalar("SELECT KBLG_KOD FROM stokhareketi_001 WHERE GIZLI_NO = 1").isNull());

    // What the new version writes now fits: 25 values, several classes.
    TStokHareketAllOf m;
    m.GIZLI_NO = 2;
    m.STOK_KODU = "A1";
    m.MREC = true;
    m.KBLG_KOD = "002";
    insertMovement(m);
    EXPECT_EQ(scalar("SELECT KBLG_KOD FROM stokhareketi_001 WHERE GIZLI_NO = 2").toString(), "002");
    const QString classes = QString("SINIF-A ; ").repeated(12);
    exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, SINIFI) VALUES (1, 'A1', " + StrToSQL(classes, true) + ")");
    EXPECT_EQ(scalar("SELECT SINIFI FROM anastokgirisi_001 WHERE OTOSN = 1").toString(), classes);
    exec("INSERT INTO users2kblg (KOD, UserID) VALUES ('001', 1)");

    // A second run finds nothing to do and changes nothing.
    EXPECT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_EQ(errors.count(), 0) << (errors.count() ? errors.shown()[0].text.toStdString() : "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users2kblg").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001").toInt(), 2);
    EXPECT_EQ(scalar("SELECT SINIFI FROM anastokgirisi_001 WHERE OTOSN = 1").toString(), classes);
}

// The settings file is the program folder's, its keys name only the
// company: what it says of an upgrade belongs to whichever database was
// open then. Another database with the same company code (the folder
// switched to a server, an older file restored) is looked at for itself.
TEST_P(SchemaUpgrade, ADatabaseWithTheCounterOfAnotherIsUpgradedAllTheSame)
{
    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    settingsFile().writeInteger("UpDtSys", "UpDtSys_001", 7); // as an older version left it
    makeOldLayout("001", 30); // the other database: as the old version made it

    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_EQ(errors.count(), 0) << (errors.count() ? errors.shown()[0].text.toStdString() : "");
    EXPECT_EQ(width("stokhareketi_001", "MREC"), 0) << "the transfer columns are there";
    EXPECT_EQ(width("stokhareketi_001", "KBLG_KOD"), 10);
    EXPECT_TRUE(hasTable("users2kblg"));
    EXPECT_EQ(width("anastokgirisi_001", "SINIFI"), widened(30));
    EXPECT_TRUE(codeIsUnique());
    EXPECT_TRUE(hasOrderIndexes());
}

// Each step asks the database for its own work: whatever one database
// lacks is brought, in any combination, and nothing else is touched.
TEST_P(SchemaUpgrade, EachStepRunsWhereTheDatabaseLacksItsWork)
{
    const bool postgres = GetParam() == Backend::PostgreSQL;
    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    const QString codeIndex = IndexName({kStockCodeIndex, {}}, "anastokgirisi", "001");
    const struct {
        const char *lack;
        std::function<void()> remove;
        std::function<bool()> isBack;
    } cases[] = {
        {"narrow classes",
         [&] {
             if (postgres)
                 exec("ALTER TABLE anastokgirisi_001 ALTER COLUMN SINIFI TYPE VARCHAR(30)");
         },
         [&] { return width("anastokgirisi_001", "SINIFI") == widened(30); }},
        {"no user-to-company table", [&] { exec("DROP TABLE users2kblg"); }, [&] { return hasTable("users2kblg"); }},
        {"no target company column", [&] { exec("ALTER TABLE stokhareketi_001 DROP COLUMN KBLG_KOD"); },
         [&] { return width("stokhareketi_001", "KBLG_KOD") == 10; }},
        {"the plain code index of old",
         [&] {
             exec("DROP INDEX " + codeIndex);
             exec("CREATE INDEX ix_anastokgirisi_001_kod ON anastokgirisi_001 (STOK_KODU)");
         },
         [&] {
             QSqlDatabase d = db().db();
             return codeIsUnique() && dialect().indexDefinition(d, "ix_anastokgirisi_001_kod").isEmpty();
         }},
        {"no name search index",
         [&] {
             exec("DROP INDEX IF EXISTS " + IndexName({kCardNameSearchIndex, {}}, "anastokgirisi", "001"));
         },
         [&] { return hasNameSearchIndex() == postgres; }},
        {"no sort key indexes",
         [&] {
             for (const QString &index : keyIndexNames())
                 exec("DROP INDEX IF EXISTS " + index);
         },
         [&] { return hasOrderIndexes(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lack);
        c.remove();
        ASSERT_EQ(upgrade(), UpgradeResult::Done);
        EXPECT_TRUE(c.isBack());
        for (const auto &other : cases)
            EXPECT_TRUE(other.isBack()) << other.lack;
    }
    EXPECT_EQ(errors.count(), 0) << (errors.count() ? errors.shown()[0].text.toStdString() : "");
}

TEST_P(SchemaUpgrade, ColumnsOf120OrMoreAreLeftAloneNarrowerOnesWidened)
{
    for (int before : {50, 119, 120, 200}) {
        SCOPED_TRACE(before);
        makeOldLayout("001", before);
        ASSERT_EQ(upgrade(), UpgradeResult::Done);
        EXPECT_EQ(width("anastokgirisi_001", "GRUBU"), before >= 120 ? before : widened(before));
    }
}

TEST_P(SchemaUpgrade, SwitchedOffInTheSettingsNothingRunsNothingIsWritten)
{
    IniFile ini = settingsFile();
    ini.writeString("SQLConf", "sql_ver_new", "0");
    const QByteArray before = [&] {
        QFile f(ini.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(upgrade(), UpgradeResult::Disabled);
    QFile after(ini.path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_FALSE(hasTable("users2kblg"));
    EXPECT_EQ(width("stokhareketi_001", "MREC"), -1);
}

TEST_P(SchemaUpgrade, AFailedStepIsReportedAndRunsAgainNextTime)
{
    // The steps before it succeed; the transfer columns find no movement table.
    exec("DROP TABLE stokhareketi_001");
    EXPECT_EQ(upgrade(), UpgradeResult::Failed);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "ExQu");
    EXPECT_TRUE(hasTable("users2kblg"));

    errors.clear();
    TableDef moves = *FindTable(QStringLiteral("stokhareketi"));
    moves.columns.removeLast(); // KBLG_KOD
    moves.columns.removeLast(); // MREC
    exec(CreateTableStatement(dialect(), moves, "001"));
    EXPECT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(width("stokhareketi_001", "KBLG_KOD"), 10);

    // A company whose tables were never made: nothing changes.
    EXPECT_EQ(upgrade("009"), UpgradeResult::Failed);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_FALSE(hasTable("stokhareketi_009"));

    // A code that cannot be part of a table name is refused before any statement.
    errors.clear();
    EXPECT_EQ(upgrade("1; DROP"), UpgradeResult::Failed);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(hasTable("anastokgirisi_001"));
}

// A company whose cards already share codes keeps them: the upgrade names
// the codes, leaves the unique index for later and does the rest; once the
// codes are made unique it adds the index.
TEST_P(SchemaUpgrade, CardsSharingACodeAreNamedAndOnlyTheUniqueIndexWaits)
{
    for (const auto &[id, code] : std::vector<std::pair<int, QString>>{{1, "B"}, {2, "A"}, {3, "B"}, {4, "C"}, {5, "A"}})
        exec(QStringLiteral("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU) VALUES (%1, '%2')").arg(id).arg(code));
    EXPECT_EQ(upgrade(), UpgradeResult::Waiting);
    EXPECT_EQ(waiting(), QStringList{"Stok kodunun ve kullanıcı adının tekil dizinleri"});
    EXPECT_EQ(last.duplicateCodes, QStringList({"A", "B"}));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 5);
    EXPECT_EQ(width("stokhareketi_001", "KBLG_KOD"), 10) << "the steps before it are done";
    EXPECT_TRUE(hasOrderIndexes()) << "and the steps after it";
    EXPECT_EQ(hasNameSearchIndex(), GetParam() == Backend::PostgreSQL);

    exec("DELETE FROM anastokgirisi_001 WHERE OTOSN IN (3, 5)");
    EXPECT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_TRUE(last.waiting.isEmpty());
    QSqlQuery q(db().db());
    EXPECT_FALSE(q.exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU) VALUES (9, 'A')"));
}

// A company made now has the name index; one made by an older version gets
// it from the upgrade. A server that refuses the extension the index needs
// holds back only that index: the steps that need no extension run, and the
// answer names what waits and why instead of saying all is up to date.
TEST_P(SchemaUpgrade, AServerWithoutTheExtensionHoldsBackOnlyTheSearchIndex)
{
    if (GetParam() == Backend::SQLite) {
        EXPECT_FALSE(hasNameSearchIndex("002")) << "SQLite has none";
        return;
    }
    EXPECT_TRUE(hasNameSearchIndex("002")) << "made with the company";
    EXPECT_FALSE(hasNameSearchIndex()) << "the old layout has none";

    exec("DROP EXTENSION pg_trgm CASCADE");
    EXPECT_FALSE(hasNameSearchIndex("002"));
    // The owner of the company's tables, who may not add extensions to the database.
    exec("DO $$ BEGIN CREATE ROLE depora_no_extensions; EXCEPTION WHEN duplicate_object THEN NULL; END $$");
    exec("GRANT USAGE, CREATE ON SCHEMA public TO depora_no_extensions");
    for (const char *table : {"anastokgirisi_001", "stokhareketi_001"})
        exec(QString("ALTER TABLE %1 OWNER TO depora_no_extensions").arg(table));
    exec("SET ROLE depora_no_extensions");
    const UpgradeResult refused = upgrade();
    exec("RESET ROLE");
    EXPECT_EQ(refused, UpgradeResult::Waiting);
    EXPECT_EQ(errors.count(), 0) << (errors.count() ? errors.shown()[0].text.toStdString() : "");
    ASSERT_EQ(waiting(), QStringList{"Stok adı arama dizini"});
    EXPECT_TRUE(last.waiting[0].why.contains("pg_trgm")) << last.waiting[0].why.toStdString();
    EXPECT_FALSE(hasNameSearchIndex());
    EXPECT_TRUE(hasOrderIndexes()) << "they need no extension";
    EXPECT_EQ(width("stokhareketi_001", "KBLG_KOD"), 10);
    EXPECT_TRUE(codeIsUnique());

    // Once the extension can be had, the index follows.
    EXPECT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_TRUE(hasNameSearchIndex());
    EXPECT_EQ(errors.count(), 0);
}

// An index of the earlier fold, which left â, î and û as they are, is of no
// use to today's search: the upgrade builds it again on today's expression, and
// the search goes through it.
TEST_P(SchemaUpgrade, TheNameSearchIndexIsBuiltAgainOnTodaysFold)
{
    const bool postgres = GetParam() == Backend::PostgreSQL;
    const QString index = IndexName({kCardNameSearchIndex, {}}, "anastokgirisi", "001");
    if (postgres)
        exec("CREATE INDEX " + index + " ON anastokgirisi_001 USING gin (TRANSLATE(CINSI, "
             "'abcdefghijklmnopqrstuvwxyzığüşöç', 'ABCDEFGHİJKLMNOPQRSTUVWXYZIĞÜŞÖÇ') gin_trgm_ops)");
    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_EQ(errors.count(), 0) << (errors.count() ? errors.shown()[0].text.toStdString() : "");
    EXPECT_EQ(hasNameSearchIndex(), postgres) << "SQLite has none";
    if (!postgres)
        return;

    // On an empty table the index of the names in order, which holds them
    // too, would serve as well.
    exec("DROP INDEX IF EXISTS " + IndexName({kCardNameKeyIndex, {}}, "anastokgirisi", "001"));
    exec("SET enable_seqscan = off");
    QSqlQuery q(db().db());
    q.prepare("EXPLAIN SELECT OTOSN FROM anastokgirisi_001 WHERE " + dialect().foldCase("CINSI") + " LIKE ?");
    q.addBindValue(QStringLiteral("%KÂĞIT%"));
    ASSERT_TRUE(q.exec());
    QStringList plan;
    while (q.next())
        plan << q.value(0).toString();
    exec("RESET enable_seqscan");
    EXPECT_TRUE(plan.join('\n').contains(index)) << plan.join('\n').toStdString();
}

// The lists sorted by a text read the indexes of its Turkish sort key on
// both databases: an older company gets them from the upgrade (on
// PostgreSQL in place of the indexes in ICU's collation an earlier version
// made), a new company at once, and a stock SQLite still writes the cards.
TEST_P(SchemaUpgrade, TheSortKeyIndexesReplaceTheCollatedOnes)
{
    const bool postgres = GetParam() == Backend::PostgreSQL;
    if (postgres)
        for (const auto &[index, column] :
             {std::pair{kCardNameCollatedIndex, "CINSI"}, {kCardCodeCollatedIndex, "STOK_KODU"}})
            exec(QString("CREATE INDEX %1 ON anastokgirisi_001 (%2 COLLATE \"tr-TR-x-icu\", OTOSN)")
                     .arg(IndexName({index, {}}, "anastokgirisi", "001"), column));
    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_EQ(errors.count(), 0) << (errors.count() ? errors.shown()[0].text.toStdString() : "");
    EXPECT_TRUE(hasOrderIndexes());
    const dbadmin::Outcome added = dbadmin::AddCompany(db(), "003", "Üç");
    ASSERT_TRUE(added.ok) << added.message.toStdString();
    EXPECT_TRUE(hasOrderIndexes("003"));
    if (!postgres) {
        const QString file = settings().sqliteFile;
        EXPECT_EQ(stockSqlite(file, "INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI) VALUES (1, 'Ç1', 'Çay')"),
                  "");
        EXPECT_EQ(stockSqlite(file, "PRAGMA integrity_check"), "ok");
    }
}

// The old unique index of the user names used a function of this program:
// a stock sqlite3 could neither check the file nor change its users.
// The file of SQLite's own.
class SchemaUpgradeOfASqliteFile : public SchemaUpgrade
{
};

TEST_P(SchemaUpgradeOfASqliteFile, TheUpgradedFileOpensInAStockSqlite)
{
    exec("DROP INDEX " + QString::fromLatin1(kUserNameIndex));
    exec("CREATE UNIQUE INDEX ux_users_name ON Users (" + dialect().foldCase("UserName") + ")");
    const QString file = settings().sqliteFile;
    EXPECT_NE(stockSqlite(file, "PRAGMA integrity_check"), "ok");

    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_EQ(stockSqlite(file, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(stockSqlite(file, "INSERT INTO Users (UserName, UserPass) VALUES ('ALİ', 'x')"), "");
    EXPECT_NE(stockSqlite(file, "INSERT INTO Users (UserName, UserPass) VALUES ('ALİ', 'y')"), "")
        << "the name is still unique";
}

// The sqlite3 program as a distribution ships it (the package "sqlite3"),
// on the program's file: its output, or why it failed.
QString sqlite3Program(const QString &file, const QString &statement)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, statement});
    if (!p.waitForFinished(30000))
        return QStringLiteral("sqlite3 did not run: ") + p.errorString();
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !err.isEmpty())
        return QStringLiteral("sqlite3 failed: ") + err;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The sort keys' indexes need nothing of the program's: the sqlite3 program
// adds a card, computing its keys as the program does (its card is found by
// the program's key of its name), and finds the file sound.
TEST_P(SchemaUpgradeOfASqliteFile, TheSqlite3ProgramWritesACardAndChecksTheFile)
{
    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    insertCard(1, "ÇAY", "çay");
    insertCard(2, "CAM", "Işık");
    const QString file = settings().sqliteFile;
    EXPECT_EQ(sqlite3Program(file, "INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI) VALUES "
                                   "(3, 'ŞEKER', 'ılık İğne âb Ü😀');"),
              "");
    EXPECT_EQ(sqlite3Program(file, "PRAGMA integrity_check;"), "ok");
    QSqlQuery q(db().db());
    ASSERT_TRUE(q.prepare("SELECT OTOSN FROM anastokgirisi_001 WHERE " + dialect().turkishKey("CINSI") + " = ?"));
    q.addBindValue(TurkishSortKey(QStringLiteral("ılık İğne âb Ü😀")));
    ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
    EXPECT_EQ(q.value(0).toInt(), 3);
    QStringList codes;
    ASSERT_TRUE(q.exec("SELECT STOK_KODU FROM anastokgirisi_001 ORDER BY " + dialect().turkishKey("STOK_KODU")));
    while (q.next())
        codes << q.value(0).toString();
    EXPECT_EQ(codes, QStringList({"CAM", "ÇAY", "ŞEKER"}));
}

INSTANTIATE_TEST_SUITE_P(Db, SchemaUpgrade, DB_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Db, SchemaUpgradeOfASqliteFile, testing::Values(Backend::SQLite), BackendName);
