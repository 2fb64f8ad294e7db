/*
 * Answers the login's questions on the application's current connection: the password digest, the
 * user id for a name and digest, and company access. Access is decided from counts of the user's
 * users2kblg rows, where no rows means every company. A missing connection or a failed query
 * yields -1, CheckFailed or ok false rather than an ordinary answer; only UserCheckSystem reports
 * through the failure path.
 */
#include "db/login_checks.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "common/md5/md5.h"
#include "platform/codepage.h"
#include "platform/turkish_text.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

std::optional<QString> PasswordDigest(const QString &typed)
{
    if (!cp1254::canEncode(typed))
        return std::nullopt;
    return MD5Hex(cp1254::encode(typed));
}

std::int32_t UserCheckSystem(const QString &userName, const QString &passwordHash)
{
    const QString text =
        QStringLiteral("SELECT UserID FROM Users WHERE UserLock = 0 and UserName = :uname and UserPass = :upass");
    DbConnection *c = appdb::current();
    if (!c)
        return -1;
    QSqlQuery q(c->db());
    if (q.prepare(text)) {
        // The name is cleaned with CleanText before binding; the digest is bound as given, so it
        // must already be in the stored form.
        q.bindValue(QStringLiteral(":uname"), CleanText(userName));
        q.bindValue(QStringLiteral(":upass"), passwordHash);
        if (q.exec())
            return q.next() ? q.value(0).toInt() : 0;
    }
    // The error text is taken before finish releases the query.
    const QString error = q.lastError().text();
    q.finish();
    ReportSqlFailure(QStringLiteral("UserCheckSystem"), error, text);
    return -1;
}

namespace {

// The number of users2kblg rows of a user, optionally for one company; -1 on error.
int accessRows(DbConnection &c, std::int32_t userId, const QString &companyCode, bool forCompany)
{
    QSqlQuery q(c.db());
    QString text = QStringLiteral("Select Count(*) as RCx From users2kblg Where UserID = :uid");
    if (forCompany)
        text += QStringLiteral(" AND KOD = :kod");
    if (!q.prepare(text))
        return -1;
    q.bindValue(QStringLiteral(":uid"), userId);
    if (forCompany)
        q.bindValue(QStringLiteral(":kod"), companyCode);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

CompanyAccess CheckCompanyAccess(std::int32_t userId, const QString &companyCode)
{
    DbConnection *c = appdb::current();
    if (!c)
        return CompanyAccess::CheckFailed;
    return CheckCompanyAccess(*c, userId, companyCode);
}

CompanyAccess CheckCompanyAccess(DbConnection &c, std::int32_t userId, const QString &companyCode)
{
    const int rows = accessRows(c, userId, companyCode, false);
    // The per-company count is queried only when the user has rows. Traced: 0 rows gives Allowed;
    // 3 rows with 0 for this code gives Refused; 3 with 1 gives Allowed; -1 from either count
    // gives CheckFailed.
    const int granted = rows > 0 ? accessRows(c, userId, companyCode, true) : 0;
    if (rows < 0 || granted < 0)
        return CompanyAccess::CheckFailed;
    return rows > 0 && granted < 1 ? CompanyAccess::Refused : CompanyAccess::Allowed;
}

QStringList CompaniesUserMayEnter(std::int32_t userId, bool *ok)
{
    if (ok)
        *ok = false;
    DbConnection *c = appdb::current();
    if (!c)
        return {};
    const int rows = accessRows(*c, userId, {}, false);
    if (rows < 0)
        return {};
    QSqlQuery q(c->db());
    // A user with no rows gets every company of kblg; otherwise only the codes of their rows. Both
    // lists are ordered by KOD.
    const QString text = rows > 0
                             ? QStringLiteral("SELECT k.KOD FROM kblg k WHERE k.KOD IN "
                                              "(SELECT u.KOD FROM users2kblg u WHERE u.UserID = :uid) ORDER BY k.KOD")
                             : QStringLiteral("SELECT KOD FROM kblg ORDER BY KOD");
    if (!q.prepare(text))
        return {};
    if (rows > 0)
        q.bindValue(QStringLiteral(":uid"), userId);
    if (!q.exec())
        return {};
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    if (ok)
        *ok = true;
    return codes;
}
