/*
 * Loads the logged-in user's rights for each window from UserRights into the program-wide
 * FormRightsTable. One name list serves as both the stored names and the index: position i in the
 * list is RightsForm value i and entry i of the table. For that reason the list, the enum and
 * kRightsFormCount must stay in step.
 */
#include "db/user_rights.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/sql_literals.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"

#include <QSqlQuery>

TFormRightsTable FormRightsTable;

const QStringList &RightsFormNames()
{
    static const QStringList names{
        QStringLiteral("yeni_stok_karti"), QStringLiteral("hizli_stok_cik"), QStringLiteral("yeni_stok_hareketi"),
        QStringLiteral("frm_adresler"),    QStringLiteral("frm_notlar"),     QStringLiteral("tanimlar"),
        QStringLiteral("zvk_genel_ayarlar"),
    };
    return names;
}

QString RightsFormName(RightsForm form)
{
    return RightsFormNames().at(static_cast<int>(form));
}

TFormRights TFormRightsTable::byName(const QString &formName) const
{
    const qsizetype i = RightsFormNames().indexOf(formName);
    // An unknown name gives a value-initialized TFormRights.
    return i < 0 ? TFormRights{} : entries[static_cast<size_t>(i)];
}

QString FormRightsStatement(std::int32_t userId, const QString &formName)
{
    // The user id and the window name are written into the text as literals, so the statement has
    // no bound values.
    return QStringLiteral("SELECT Enterx, Insx, Delx, Updx FROM UserRights WHERE (User_ID = ") + IntToSQL(userId) +
           QStringLiteral(") AND (FormName = ") + StrToSQL(formName, true) + u')';
}

void GetFormRights(const QString &formName, TFormRights &rights)
{
    const QString text = FormRightsStatement(ProgramGlobals::CurrentUserID, formName);
    QSqlQuery q(sqlrun::connection().db());
    QString error;
    if (!sqlrun::exec(q, text, &error))
        throw DbError(error, text);
    // A missing row or a NULL column gives false.
    const bool row = q.next();
    // A missing row, a NULL column and a 0 all give false.
    const auto flag = [&](int i) { return row && !q.value(i).isNull() && q.value(i).toInt() != 0; };
    rights = {flag(0), flag(1), flag(2), flag(3)};
}

void AllOfRights()
{
    const QStringList &names = RightsFormNames();
    for (int i = 0; i < names.size(); ++i) {
        try {
            GetFormRights(names[i], FormRightsTable.entries[static_cast<size_t>(i)]);
        } catch (const DbError &e) {
            ReportSqlFailure(QStringLiteral("AllOfRights"), e.message(), e.statement());
            // Loading stops at the first failure. Entries read before it keep their new values,
            // and the later entries stay as they were.
            return;
        }
    }
}
