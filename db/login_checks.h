#pragma once
// What the login decides without its window: who the user is, and which
// companies the user may enter.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The digest the login compares with the stored one: MD5 of the password's
// Windows-1254 bytes. None for a typed password with a character outside
// that code page: the digest would take it for "?", so "gizli😀1" would open
// the account of "gizli?1". Such a password is a wrong password.
std::optional<QString> PasswordDigest(const QString &typed);

// The id of the unlocked user with this name and password digest; 0 when
// none matches, -1 when the check failed (reported through the failure
// path, which never sees the digest: it is a bound value).
std::int32_t UserCheckSystem(const QString &userName, const QString &passwordHash);

enum class CompanyAccess { Allowed, Refused, CheckFailed };

// A user without users2kblg rows may enter every company; a user with rows
// only the companies they list.
CompanyAccess CheckCompanyAccess(std::int32_t userId, const QString &companyCode);
// The same on a given connection.
class DbConnection;
CompanyAccess CheckCompanyAccess(DbConnection &connection, std::int32_t userId, const QString &companyCode);

// The codes (KOD of kblg) of the companies the user may enter, in code
// order; `ok` false when they could not be read.
QStringList CompaniesUserMayEnter(std::int32_t userId, bool *ok = nullptr);
