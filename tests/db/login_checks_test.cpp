/*
 * Checks the password digest and, on each backend, the login check and the company access check.
 * PasswordDigest gives the MD5 hex of passwords it accepts and a false value for the others.
 * UserCheckSystem returns the user's id when the name and digest match an unlocked user, otherwise
 * 0. That id then feeds CheckCompanyAccess and CompaniesUserMayEnter, which read the users2kblg
 * access rows.
 */
#include "db/db_admin.h"
#include "db/login_checks.h"
#include "support/db_fixture.h"

#include "common/md5/md5.h"

TEST(PasswordDigest, OnlyForPasswordsTheCodePageHolds)
{
    EXPECT_EQ(PasswordDigest("Şifre'1"), MD5Hex(QString("Şifre'1")));
    EXPECT_EQ(PasswordDigest(""), MD5Hex(QString()));
    // Each of these passwords holds a character outside the code page, so no digest is made.
    for (const char *typed : {"gizli😀1", "gizli中1", "€uro ok? no: ☃"})
        EXPECT_FALSE(PasswordDigest(QString::fromUtf8(typed))) << typed;
    // A literal question mark in the password is accepted.
    EXPECT_TRUE(PasswordDigest("gizli?1"));
}

namespace {

using LoginChecks = DbTest;

TEST_P(LoginChecks, UserNamePasswordAndLock)
{
    ASSERT_TRUE(dbadmin::AddUser(db(), "AYŞE", "gizli").ok);
    const std::int32_t id = UserCheckSystem("AYŞE", MD5Hex(QStringLiteral("gizli")));
    EXPECT_GT(id, 0);
    EXPECT_EQ(UserCheckSystem("AYŞE", MD5Hex(QStringLiteral("yanlış"))), 0);
    // "AYSE" without the Ş does not match "AYŞE".
    EXPECT_EQ(UserCheckSystem("AYSE", MD5Hex(QStringLiteral("gizli"))), 0);
    // Once the user is locked, the correct password is refused as well.
    exec("UPDATE Users SET UserLock = 1");
    EXPECT_EQ(UserCheckSystem("AYŞE", MD5Hex(QStringLiteral("gizli"))), 0);
    EXPECT_EQ(errors.count(), 0);
}

// U+FFFE and U+FFFF, which SQLite reads back as U+FFFD: a user and a
// company so named are stored as they will be read, and the user logs in
// and is found by the name typed and by the name shown.
TEST_P(LoginChecks, NonCharactersInNamesAreStoredAsTheyAreReadBack)
{
    const QString typed = QString("AY") + QChar(0xFFFF) + "ŞE", shown = QString("AY") + QChar(0xFFFD) + "ŞE";
    ASSERT_TRUE(dbadmin::AddUser(db(), typed, "gizli").ok);
    EXPECT_EQ(scalar("SELECT UserName FROM Users").toString(), shown);
    const std::int32_t id = UserCheckSystem(typed, MD5Hex(QStringLiteral("gizli")));
    EXPECT_GT(id, 0);
    // The same id comes back for both spellings, because the lookup compares against the stored
    // form.
    EXPECT_EQ(UserCheckSystem(shown, MD5Hex(QStringLiteral("gizli"))), id);
    EXPECT_EQ(dbadmin::FindUser(db(), shown), id);
    EXPECT_TRUE(dbadmin::AllowCompany(db(), shown, "001").ok);

    ASSERT_TRUE(dbadmin::AddCompany(db(), "003", QString("Üç") + QChar(0xFFFE)).ok);
    EXPECT_EQ(scalar("SELECT AD FROM kblg WHERE KOD = '003'").toString(), QString("Üç") + QChar(0xFFFD));
    EXPECT_EQ(errors.count(), 0);
}

// Without access rows a user may enter every company; with rows only those.
TEST_P(LoginChecks, CompanyAccessFollowsTheAccessRows)
{
    ASSERT_TRUE(dbadmin::AddUser(db(), "ALİ", "1").ok);
    const std::int32_t id = UserCheckSystem("ALİ", MD5Hex(QStringLiteral("1")));
    ASSERT_GT(id, 0);
    EXPECT_EQ(CheckCompanyAccess(id, "001"), CompanyAccess::Allowed);
    EXPECT_EQ(CheckCompanyAccess(id, "002"), CompanyAccess::Allowed);
    // CompaniesUserMayEnter sets ok on each call, so it is reset here only to start from false.
    bool ok = false;
    // With no access rows the user gets every company the fixture made, 001 and 002.
    EXPECT_EQ(CompaniesUserMayEnter(id, &ok), QStringList({"001", "002"}));
    EXPECT_TRUE(ok);

    ASSERT_TRUE(dbadmin::LimitToCompany(db(), "ALİ", "002").ok);
    EXPECT_EQ(CheckCompanyAccess(id, "001"), CompanyAccess::Refused);
    EXPECT_EQ(CheckCompanyAccess(id, "002"), CompanyAccess::Allowed);
    EXPECT_EQ(CompaniesUserMayEnter(id, &ok), QStringList({"002"}));
    EXPECT_TRUE(ok);

    // Without the access table the check reports CheckFailed, not Allowed, and the list comes back
    // empty with ok false.
    exec("DROP TABLE users2kblg");
    EXPECT_EQ(CheckCompanyAccess(id, "002"), CompanyAccess::CheckFailed);
    EXPECT_TRUE(CompaniesUserMayEnter(id, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

INSTANTIATE_TEST_SUITE_P(Db, LoginChecks, DB_BACKENDS);

} // namespace
