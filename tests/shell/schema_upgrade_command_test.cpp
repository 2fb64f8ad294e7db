/*
 * Runs the schema-upgrade command VTAlanKontrol1 from the login window's ppcon menu on each
 * backend in DB_BACKENDS. The first test drops users2kblg, upgrades the selected company and
 * expects the table back and one message. It also expects an upgrade counter stored only under
 * that company's key. With sql_ver_new set to "0" the command only reports that the upgrade is
 * switched off. With every company deleted the command reports "Şirket yok !".
 */
#include "support/db_fixture.h"

#include "db/schema_upgrade.h"
#include "shell/frm_sifreyigirin.h"
#include "shell/settings.h"

#include <QAction>
#include <QMenu>

namespace {

class SchemaUpgradeCommand : public DbTest
{
protected:
    void run(Tsifreyigirin &w)
    {
        w.ppcon->findChild<QAction *>("VTAlanKontrol1")->trigger();
    }
};

} // namespace

TEST_P(SchemaUpgradeCommand, UpgradesTheSelectedCompanyFromTheLoginWindow)
{
    exec("DROP TABLE users2kblg");
    Tsifreyigirin w;
    w.setDatabaseSettings(settings());
    w.show();
    ASSERT_EQ(w.companyCount(), 2);
    w.selectCompany(1);
    const QString code = w.selectedCode();
    run(w);
    EXPECT_EQ(errors.count(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\n\"" + code + "\" şirketinin veri tabanı alanları güncel.");
    EXPECT_EQ(Ayarlar().readInteger("UpDtSys", UpgradeCounterKey(code), 0), 8);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users2kblg").toInt(), 0) << "the table is back";
    // The other of the two companies gets no counter, since only the selected one was upgraded.
    EXPECT_FALSE(Ayarlar().valueExists("UpDtSys", UpgradeCounterKey(code == "001" ? "002" : "001")));

    Ayarlar().writeString("SQLConf", "sql_ver_new", "0");
    messages.clear();
    run(w);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\nVeri tabanı alan güncellemesi ayarlarda kapalı (SQLConf / sql_ver_new).");
    w.hide();
}

TEST_P(SchemaUpgradeCommand, WithoutCompaniesThereIsNothingToUpgrade)
{
    exec("DELETE FROM kblg");
    Tsifreyigirin w;
    w.setDatabaseSettings(settings());
    w.show();
    run(w);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Şirket yok !");
    w.hide();
}

INSTANTIATE_TEST_SUITE_P(Db, SchemaUpgradeCommand, DB_BACKENDS);
