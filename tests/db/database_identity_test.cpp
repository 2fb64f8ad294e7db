// Work kept outside the database (the user's scratch tables) names the
// database it belongs to: every connection to one database gives the same
// name, another database another one.
#include "support/db_fixture.h"

#include <QFile>
#include <QSqlQuery>

namespace {

class DatabaseIdentity : public DbTest
{
};

TEST_P(DatabaseIdentity, OneDatabaseOneNameAnotherDatabaseAnother)
{
    QString error;
    const QString own = db().identity();
    ASSERT_FALSE(own.isEmpty());
    {
        auto again = DbConnection::open(settings(), "again", &error);
        ASSERT_TRUE(again) << error.toStdString();
        EXPECT_EQ(again->identity(), own);
    }
    if (GetParam() == Backend::PostgreSQL) {
        // The data source alone could lead to another database tomorrow.
        EXPECT_TRUE(own.endsWith(u'\n' + scalar("SELECT current_database()").toString())) << own.toStdString();
        return;
    }
    const QString file = settings().sqliteFile;
    const struct {
        const char *what;
        QString path;
        bool same;
    } cases[] = {
        {"another spelling of its path", folder() + "./" + QFileInfo(file).fileName(), true},
        {"a link to it", folder() + "link.sqlite", true},
        {"a copy of it", folder() + "copy.sqlite", false},
    };
    ASSERT_TRUE(QFile::link(file, folder() + "link.sqlite"));
    ASSERT_TRUE(QFile::copy(file, folder() + "copy.sqlite"));
    for (const auto &c : cases) {
        auto other = DbConnection::open(DbSettings::sqlite(c.path), "other", &error);
        ASSERT_TRUE(other) << error.toStdString();
        EXPECT_EQ(other->identity() == own, c.same) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, DatabaseIdentity, DB_BACKENDS);

} // namespace
