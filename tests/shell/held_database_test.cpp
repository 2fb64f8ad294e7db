// The database files belong to the connection alone: a file chooser that
// browses the program folder must not open them, or the process loses its
// locks and another program deletes the journal under the connection.
#include "db/db_connection.h"
#include "platform/filedialogs.h"
#include "platform/held_files.h"
#include "platform/messages.h"
#include "shell/settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class HeldDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("Stok_DB.sqlite");
        ASSERT_EQ(admin({"create-db"}), 0);
        ASSERT_EQ(admin({"add-company", "001", "Bir"}), 0);
    }

    // depora-admin in a process of its own, as the owner runs it beside the program.
    int admin(const QStringList &command, const QByteArray &input = {})
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(ADMIN_EXE, QStringList{"--sqlite", file} + command);
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        return p.exitCode();
    }

    // Runs a statement; its first value, or the error.
    QString value(DbConnection &c, const QString &statement)
    {
        QSqlQuery q(c.db());
        if (!q.exec(statement))
            return "error: " + q.lastError().text();
        return q.next() ? q.value(0).toString() : QString();
    }

    QTemporaryDir dir;
    QString file;
    msg::Recorder messages;
};

// Waits, inside the open chooser, until it has listed the folder with
// `file` in it and made out the type of everything it lists, then closes it.
void closeOnceTheFolderIsSeen(const QString &folder, const QString &file, bool *seen)
{
    auto *timer = new QTimer;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [=]() mutable {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *model = dialog->findChild<QFileSystemModel *>();
        bool all = model && model->index(file).isValid();
        const QModelIndex root = model ? model->index(folder) : QModelIndex();
        for (int r = 0; all && r < model->rowCount(root); ++r)
            all = !model->type(model->index(r, 0, root)).isEmpty();
        if (all || clock.elapsed() > 20000) {
            *seen = all;
            timer->deleteLater();
            dialog->reject();
        }
    });
    timer->start(20);
}

} // namespace

TEST_F(HeldDatabase, AChooserOnTheProgramFolderLeavesTheConnectionItsLocks)
{
    QString error;
    auto c = DbConnection::open(DbSettings::sqlite(file), "held", &error);
    ASSERT_TRUE(c) << error.toStdString();
    ASSERT_EQ(value(*c, "CREATE TABLE probe (n INTEGER)"), "");
    ASSERT_EQ(value(*c, "INSERT INTO probe VALUES (1)"), "");
    ASSERT_TRUE(QFile::exists(file + "-wal"));

    QFile picture(dir.filePath("resim.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("\xFF\xD8\xFF");
    picture.close();
    bool seen = false;
    closeOnceTheFolderIsSeen(dir.path(), picture.fileName(), &seen);
    EXPECT_EQ(filedlg::openFile(nullptr, "Resim", dir.path()), "");
    EXPECT_TRUE(seen);

    // Another program writes and ends, so it would be the last user of the
    // journal if the connection had lost its locks.
    ASSERT_EQ(admin({"add-company", "002", "İki"}), 0);
    ASSERT_EQ(admin({"add-user", "ayşe"}, "parola\nparola\n"), 0);
    ASSERT_EQ(admin({"grant", "ayşe", "*", "EIDU"}), 0);

    EXPECT_EQ(value(*c, "SELECT COUNT(*) FROM kblg"), "2");
    EXPECT_EQ(value(*c, "INSERT INTO probe VALUES (2)"), "");
    EXPECT_EQ(value(*c, "PRAGMA integrity_check"), "ok");
    c.reset();

    // What the program wrote is in the file for everyone.
    auto again = DbConnection::open(DbSettings::sqlite(file), "again", &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(value(*again, "SELECT COUNT(*) FROM probe"), "2");
    EXPECT_EQ(value(*again, "SELECT COUNT(*) FROM Users"), "1");
    EXPECT_EQ(value(*again, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(messages.count(), 0);
}

// A name typed into the chooser is refused when it is one of the database's
// files, however it is spelled: the program would read it as a picture or
// write an export over it.
TEST_F(HeldDatabase, ItsFilesCannotBeChosen)
{
    QString error;
    auto c = DbConnection::open(DbSettings::sqlite(file), "held", &error);
    ASSERT_TRUE(c) << error.toStdString();
    ASSERT_EQ(value(*c, "CREATE TABLE probe (n INTEGER)"), "");
    ASSERT_TRUE(QFile::link(file, dir.filePath("bag.jpg")));
    ASSERT_TRUE(QFile::link(file + "-wal", dir.filePath("kayit.png")));
    const QString typed[] = {file, file + "-wal", file + "-shm", file + "-journal", dir.path() + "/./Stok_DB.sqlite",
                             dir.filePath("bag.jpg"), dir.filePath("kayit.png")};
    for (const QString &t : typed) {
        SCOPED_TRACE(t.toStdString());
        messages.clear();
        filedlg::ScopedHandler h([&](const filedlg::Request &) { return t; });
        EXPECT_EQ(filedlg::openFile(nullptr, "Resim"), "");
        EXPECT_EQ(filedlg::saveFile(nullptr, "Dışarı Aktar"), "");
        ASSERT_EQ(messages.count(), 2);
        EXPECT_TRUE(messages.last().text.startsWith("\r\nBu dosya programın açık veri tabanına ait; seçilemez."));
    }
    filedlg::ScopedHandler h([&](const filedlg::Request &) { return dir.filePath("Stok_DB.sqlite.bak"); });
    EXPECT_EQ(filedlg::saveFile(nullptr, "Dışarı Aktar"), dir.filePath("Stok_DB.sqlite.bak"));

    // Once the connection is closed the file is an ordinary one again.
    c.reset();
    EXPECT_FALSE(heldfiles::isHeld(file));
}

// "Programı Kök Diziniyle Kopyala" while the program is logged in: the
// database reaches the copy through its connection, whole, and the
// connection keeps its locks for the writers that come after.
TEST_F(HeldDatabase, CopyingTheProgramFolderTakesTheDatabaseThroughItsConnection)
{
    QString error;
    auto c = DbConnection::open(DbSettings::sqlite(file), appdb::kConnectionName, &error);
    ASSERT_TRUE(c) << error.toStdString();
    appdb::adopt(std::move(c));
    DbConnection &db = *appdb::current();
    ASSERT_EQ(value(db, "CREATE TABLE probe (n INTEGER)"), "");
    ASSERT_EQ(value(db, "INSERT INTO probe VALUES (1)"), "");

    QTemporaryDir target;
    ASSERT_TRUE(CopyFolder(dir.path(), target.path(), &error)) << error.toStdString();
    const QString copied = target.path() + "/" + QFileInfo(dir.path()).fileName() + "/Stok_DB.sqlite";
    EXPECT_FALSE(QFile::exists(copied + "-wal"));
    EXPECT_FALSE(QFile::exists(copied + "-shm"));

    ASSERT_EQ(admin({"add-company", "002", "İki"}), 0);
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM kblg"), "2");
    EXPECT_EQ(value(db, "INSERT INTO probe VALUES (2)"), "");
    EXPECT_EQ(value(db, "PRAGMA integrity_check"), "ok");
    appdb::close();

    auto copy = DbConnection::open(DbSettings::sqlite(copied), "copy", &error);
    ASSERT_TRUE(copy) << error.toStdString();
    EXPECT_EQ(value(*copy, "SELECT COUNT(*) FROM probe"), "1") << "the row still in the journal came along";
    EXPECT_EQ(value(*copy, "PRAGMA integrity_check"), "ok");
}
