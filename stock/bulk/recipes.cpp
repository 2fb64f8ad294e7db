/*
 * Reads and changes the active company's recipes, kept in two tables whose names end in the
 * company code: Receteler_ for names and recete2stok_ for component rows. Each call first checks
 * that code, then runs prepared statements through run, which reports a failure under the given
 * tag. Failures return Failed or false. add, rename and addComponent look for a duplicate before
 * writing. remove refuses while components are listed and deletes both tables' rows in one
 * transaction. expand turns a recipe's components into movement lines for a count.
 */
#include "stock/bulk/recipes.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dialect.h"
#include "db/sql_routines.h"
#include "platform/turkish_text.h"

#include <QSqlQuery>

#include <algorithm>

namespace recipes {

namespace {

// Matches the recipe name column, and every name is cut to it through recipeName.
constexpr int kNameSize = 50;

// The code is spliced into table names rather than bound as a value, so an invalid code stops the
// call before any statement runs.
bool company(const QString &tag, QString *code)
{
    *code = ProgramGlobals::ActiveCompanyCode;
    if (isValidCompanyCode(*code))
        return true;
    ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu"), *code);
    return false;
}

// Runs a statement with its values; reports and returns null on failure.
QSqlQuery *run(const QString &tag, const QString &text, const QVariantList &values)
{
    QString error;
    QSqlQuery *q = sqlrun::runPrepared(text, values, &error);
    if (!q)
        ReportSqlFailure(tag, error, text);
    return q;
}

// A query with no row counts as zero.
bool count(const QString &tag, const QString &text, const QVariantList &values, int *n)
{
    QSqlQuery *q = run(tag, text, values);
    if (!q)
        return false;
    *n = q->next() ? q->value(0).toInt() : 0;
    q->finish();
    return true;
}

// finish releases the result of the statement once it has run.
bool exec(const QString &tag, const QString &text, const QVariantList &values)
{
    QSqlQuery *q = run(tag, text, values);
    if (q)
        q->finish();
    return q != nullptr;
}

} // namespace

QString recipeName(const QString &typed)
{
    return FitText(typed.trimmed(), kNameSize);
}

bool list(QVector<Recipe> &out)
{
    out.clear();
    QString c;
    if (!company(QStringLiteral("receteListesi"), &c))
        return false;
    QSqlQuery *q = run(QStringLiteral("receteListesi"),
                       QStringLiteral("SELECT REC_ID, RECETE FROM Receteler_%1 ORDER BY RECETE, REC_ID").arg(c), {});
    if (!q)
        return false;
    while (q->next())
        out.push_back({static_cast<std::int32_t>(q->value(0).toLongLong()), q->value(1).toString()});
    q->finish();
    // In the Turkish alphabet's order (the database's puts Ç, İ, Ş and Ü
    // after Z); equal names stay in the order of their ids.
    std::stable_sort(out.begin(), out.end(),
                     [](const Recipe &a, const Recipe &b) { return TurkishLess(a.name, b.name); });
    return true;
}

Result add(const QString &typed, std::int32_t *id)
{
    const QString name = recipeName(typed);
    QString c;
    // A name that is empty after trimming gives Failed, not Duplicate.
    if (name.isEmpty() || !company(QStringLiteral("InsertSQL"), &c))
        return Result::Failed;
    int n = 0;
    if (!count(QStringLiteral("SQLFILTER"), QStringLiteral("SELECT COUNT(*) FROM Receteler_%1 WHERE RECETE = ?").arg(c),
               {name}, &n))
        return Result::Failed;
    if (n > 0)
        return Result::Duplicate;
    if (!exec(QStringLiteral("InsertSQL"), QStringLiteral("INSERT INTO Receteler_%1 (RECETE) VALUES (?)").arg(c), {name}))
        return Result::Failed;
    // The name is known to be unique here, so MAX(REC_ID) finds the new row. No row leaves the id
    // at 0.
    if (id) {
        QSqlQuery *q = run(QStringLiteral("receteListesi"),
                           QStringLiteral("SELECT MAX(REC_ID) FROM Receteler_%1 WHERE RECETE = ?").arg(c), {name});
        if (!q)
            return Result::Failed;
        *id = q->next() ? static_cast<std::int32_t>(q->value(0).toLongLong()) : 0;
        q->finish();
    }
    return Result::Ok;
}

Result rename(std::int32_t id, const QString &typed)
{
    const QString name = recipeName(typed);
    QString c;
    if (name.isEmpty() || !company(QStringLiteral("Update_SQL_"), &c))
        return Result::Failed;
    int n = 0;
    // The recipe's own id is left out, so renaming it to its current name gives Ok.
    if (!count(QStringLiteral("SQLFILTER3"),
               QStringLiteral("SELECT COUNT(*) FROM Receteler_%1 WHERE REC_ID <> ? AND RECETE = ?").arg(c), {id, name},
               &n))
        return Result::Failed;
    if (n > 0)
        return Result::Duplicate;
    return exec(QStringLiteral("Update_SQL_"), QStringLiteral("UPDATE Receteler_%1 SET RECETE = ? WHERE REC_ID = ?").arg(c),
                {name, id})
               ? Result::Ok
               : Result::Failed;
}

Result remove(std::int32_t id)
{
    // Only components whose card exists are listed, so rows of cards that are gone do not block
    // the delete. Duplicate here means the recipe is still in use.
    QVector<Component> listed;
    if (!components(id, listed))
        return Result::Failed;
    if (!listed.isEmpty())
        return Result::Duplicate;
    QString c;
    if (!company(QStringLiteral("DELETE_RECORD_"), &c))
        return Result::Failed;
    // Both deletes run in one transaction, so they are committed together.
    DbTransaction tx(sqlrun::connection());
    if (!tx.ok()) {
        ReportSqlFailure(QStringLiteral("DELETE_RECORD_"), tx.error(), QStringLiteral("BEGIN"));
        return Result::Failed;
    }
    // Rows of cards that are gone go with the recipe, so none is left behind.
    if (!exec(QStringLiteral("DELETE_RECORD_"), QStringLiteral("DELETE FROM recete2stok_%1 WHERE recete_id = ?").arg(c), {id}) ||
        !exec(QStringLiteral("DELETE_RECORD_"), QStringLiteral("DELETE FROM Receteler_%1 WHERE REC_ID = ?").arg(c), {id}))
        return Result::Failed;
    if (!tx.commit()) {
        ReportSqlFailure(QStringLiteral("DELETE_RECORD_"), tx.error(), QStringLiteral("COMMIT"));
        return Result::Failed;
    }
    return Result::Ok;
}

bool components(std::int32_t recipeId, QVector<Component> &out)
{
    out.clear();
    QString c;
    if (!company(QStringLiteral("stok2recete"), &c))
        return false;
    QSqlQuery *q = run(QStringLiteral("stok2recete"),
                       QStringLiteral("SELECT r.rid, a.STOK_KODU, a.CINSI, a.GRUBU, r.miktar FROM recete2stok_%1 r "
                                      "INNER JOIN anastokgirisi_%1 a ON a.OTOSN = r.stok_id WHERE r.recete_id = ? "
                                      "ORDER BY r.rid")
                           .arg(c),
                       {recipeId});
    if (!q)
        return false;
    while (q->next())
        out.push_back({static_cast<std::int32_t>(q->value(0).toLongLong()), q->value(1).toString(),
                       q->value(2).toString(), q->value(3).toString(), sqlrun::fixedOf(q->value(4))});
    q->finish();
    return true;
}

Result addComponent(std::int32_t recipeId, std::int32_t cardId, Fixed quantity)
{
    QString c;
    if (!company(QStringLiteral("InsertSQL"), &c))
        return Result::Failed;
    int n = 0;
    if (!count(QStringLiteral("SQLFILTER3"),
               QStringLiteral("SELECT COUNT(*) FROM recete2stok_%1 WHERE recete_id = ? AND stok_id = ?").arg(c),
               {recipeId, cardId}, &n))
        return Result::Failed;
    // A card may appear only once in a recipe. A second add of the same card gives Duplicate and
    // writes nothing.
    if (n != 0)
        return Result::Duplicate;
    return exec(QStringLiteral("InsertSQL"),
                QStringLiteral("INSERT INTO recete2stok_%1 (recete_id, stok_id, miktar) VALUES (?, ?, ?)").arg(c),
                {recipeId, cardId, fromFixed(quantity)})
               ? Result::Ok
               : Result::Failed;
}

bool removeComponent(std::int32_t rid)
{
    QString c;
    if (!company(QStringLiteral("DELETE_RECORD_"), &c))
        return false;
    return exec(QStringLiteral("DELETE_RECORD_"), QStringLiteral("DELETE FROM recete2stok_%1 WHERE rid = ?").arg(c), {rid});
}

int findByName(const QVector<Recipe> &recipes, const QString &text)
{
    // An empty text picks the first recipe, or -1 when the list is empty.
    if (text.isEmpty())
        return recipes.isEmpty() ? -1 : 0;
    // By the Turkish table ("çay" is "ÇAY"), and by the plain one, so that
    // "kit" still finds "KIT".
    const QString key = TurkishUpperCase(text);
    for (int i = 0; i < recipes.size(); ++i)
        if (TurkishUpperCase(recipes[i].name) == key || recipes[i].name.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVector<ExpandedLine> expand(const QVector<Component> &components, Fixed count)
{
    QVector<ExpandedLine> lines;
    for (const Component &c : components)
        lines.push_back({c.code, fixedMul(count, c.quantity)});
    return lines;
}

} // namespace recipes
