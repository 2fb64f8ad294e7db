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
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users2kblg").toInt(), 0) << "the table is back";

    Ayarlar().writeString("SQLConf", "sql_ver_new", "0");
    messages.clear();
    run(w);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\nVeri tabanı alan güncellemesi ayarlarda kapalı (SQLConf / sql_ver_new).");
    w.hide();
}

// What waits is named, with the reason, and the answer is not "güncel".
TEST_P(SchemaUpgradeCommand, WhatWaitsIsNamedInsteadOfUpToDate)
{
    allowSharedCodes("001");
    insertCard(1, "A", "Elma", 0, 0, 0, "001");
    insertCard(2, "A", "Armut", 0, 0, 0, "001");
    Tsifreyigirin w;
    w.setDatabaseSettings(settings());
    w.show();
    w.selectCompany(0);
    ASSERT_EQ(w.selectedCode(), "001");
    run(w);
    EXPECT_EQ(errors.count(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    EXPECT_EQ(messages.last().text,
              "\r\n\"001\" şirketinin veri tabanı güncellemesinde bekleyenler var; diğer adımlar yapıldı:\r\n"
              "\r\n- Stok kodunun ve kullanıcı adının tekil dizinleri: aynı Stok Kodu birden çok kartta kayıtlı (1 kod)."
              "\r\n\r\nBirden çok kartta kayıtlı Stok Kodları:\r\n\r\nA"
              "\r\n\r\nBu kodlar tek karta indirilince güncelleme yeniden yapılmalı; "
              "o zamana kadar aynı kodla yeni kart açılmasına veri tabanı engel olmaz.");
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
