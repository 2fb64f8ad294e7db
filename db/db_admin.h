#pragma once
// Setting up a stock database: what the stock program reads but never
// creates. Used by the set-up tool depora-admin and by the stock program's
// first-start dialog. Every step checks its input and answers with a
// message fit to show to the user.
#include "db/db_connection.h"
#include "db/global_class.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace dbadmin {

struct Outcome {
    bool ok = false;
    QString message;
    explicit operator bool() const { return ok; }
};

// Creates the database-wide tables that are missing (companies, users,
// rights, the two fixed lists). Safe to run on a database that has them.
Outcome CreateDatabase(DbConnection &c);
// Whether the database-wide tables are there.
bool DatabaseExists(DbConnection &c);

// Adds a company to kblg with all its tables and counters. Refuses a code
// outside ^[A-Za-z0-9_]{1,10}$, a code that exists (in any letter case: the
// table names would be the same), an empty name or one longer than 30.
Outcome AddCompany(DbConnection &c, const QString &code, const QString &name);

// The login digests the Windows-1254 bytes of a password: a password with a
// character outside that code page would collapse to "?" and is refused.
bool PasswordFitsCodePage(const QString &password);
QString PasswordOutsideCodePageText();

// Adds a user; the name is stored in Turkish upper case, the password as its
// MD5 digest. Refuses an empty name or password, a password outside the
// code page, a name longer than 30 and a name that exists (also when another
// run adds it at the same moment).
Outcome AddUser(DbConnection &c, const QString &userName, const QString &password, std::int32_t *userId = nullptr);

// Sets a user's rights for one window name (one of RightsFormNames()).
Outcome GrantRights(DbConnection &c, const QString &userName, const QString &formName, const TFormRights &rights);

// A user without users2kblg rows may enter every company; a user with rows
// only the companies they list.
//
// Lets a user enter a company and takes nothing away: a user who may enter
// every company keeps that (nothing is written, and the message says so);
// a user with a list gets the company added to it.
Outcome AllowCompany(DbConnection &c, const QString &userName, const QString &companyCode);
// Adds a company to the user's list, starting the list when the user has
// none: from then on the user may enter the listed companies only, and the
// message names them.
Outcome LimitToCompany(DbConnection &c, const QString &userName, const QString &companyCode);

// The UserID of a user name (Turkish upper case applied), 0 when unknown.
std::int32_t FindUser(DbConnection &c, const QString &userName);

} // namespace dbadmin
