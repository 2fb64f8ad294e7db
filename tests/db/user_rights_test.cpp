// The logged-in user's rights per window, loaded once from UserRights.
#include "support/db_fixture.h"

#include "db/db_admin.h"
#include "db/program_globals.h"
#include "db/user_rights.h"

namespace {

class UserRights : public DbTest
{
protected:
    // Each test loads rights for the user ali, whose id becomes the current user.
    void SetUp() override
    {
        DbTest::SetUp();
        // When the base setup was skipped or failed, there is no usable database, so no user is
        // added.
        if (IsSkipped() || HasFatalFailure())
            return;
        std::int32_t id = 0;
        ASSERT_TRUE(dbadmin::AddUser(db(), "ali", "p", &id).ok);
        ProgramGlobals::CurrentUserID = id;
    }
};

TEST_P(UserRights, LoadsEachWindowsRowAndLeavesMissingRowsFalse)
{
    ASSERT_TRUE(dbadmin::GrantRights(db(), "ali", "yeni_stok_karti", {true, false, false, false}).ok);
    ASSERT_TRUE(dbadmin::GrantRights(db(), "ali", "zvk_genel_ayarlar", {true, true, true, true}).ok);
    // Another user's rights are not ours.
    ASSERT_TRUE(dbadmin::AddUser(db(), "veli", "p").ok);
    // veli's row for frm_notlar must not reach ali's table, which keeps that window all false.
    ASSERT_TRUE(dbadmin::GrantRights(db(), "veli", "frm_notlar", {true, true, true, true}).ok);

    AllOfRights();
    EXPECT_EQ(FormRightsTable[RightsForm::yeni_stok_karti], (TFormRights{true, false, false, false}));
    EXPECT_EQ(FormRightsTable[RightsForm::zvk_genel_ayarlar], (TFormRights{true, true, true, true}));
    EXPECT_EQ(FormRightsTable[RightsForm::frm_notlar], TFormRights{});
    EXPECT_EQ(FormRightsTable.byName("yeni_stok_karti").Enterx, true);
    // An unknown window name gives all-false rights rather than failing.
    EXPECT_EQ(FormRightsTable.byName("bilinmeyen"), TFormRights{});
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(UserRights, NullColumnsReadAsFalse)
{
    exec(QStringLiteral("INSERT INTO UserRights (User_ID, FormName, Enterx, Insx, Delx, Updx) VALUES (%1, "
                        "'tanimlar', 1, NULL, NULL, 1)")
             .arg(ProgramGlobals::CurrentUserID));
    // The preset trues show that NULL columns overwrite the struct with false instead of keeping
    // the old values.
    TFormRights r{false, true, true, false};
    GetFormRights("tanimlar", r);
    EXPECT_EQ(r, (TFormRights{true, false, false, true}));
}

TEST_P(UserRights, MissingTableShowsTheErrorWindowOnceAndLeavesEverythingFalse)
{
    exec("DROP TABLE UserRights");
    AllOfRights();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "AllOfRights");
    // Only one error is shown for the whole load, and its text ends with the statement for the
    // first window asked for.
    EXPECT_TRUE(errors.shown()[0].text.endsWith("FormName = 'yeni_stok_karti')")) << errors.shown()[0].text.toStdString();
    for (const TFormRights &r : FormRightsTable.entries)
        EXPECT_EQ(r, TFormRights{});
}

INSTANTIATE_TEST_SUITE_P(Db, UserRights, DB_BACKENDS);

} // namespace
