// The database files belong to the connection alone: a file chooser that
// browses the program folder must not open them, or the process loses its
// locks and another program deletes the journal under the connection.
#include "support/proc_locks.h"

#include "db/db_connection.h"
#include "platform/chooser_guard.h"
#include "platform/filedialogs.h"
#include "platform/held_files.h"
#include "platform/messages.h"
#include "platform/printing.h"
#include "shell/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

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

// Whether a file system model has listed `folder` and made out the type of
// everything in it, waiting for it at most 20 s.
bool listedWithTypes(QFileSystemModel &model, const QString &folder, int files)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QModelIndex root = model.index(folder);
        bool all = root.isValid() && model.rowCount(root) >= files;
        for (int r = 0; all && r < model.rowCount(root); ++r)
            all = !model.type(model.index(r, 0, root)).isEmpty();
        if (all)
            return true;
    }
    return false;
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

// A file named in the print dialog is written as a PDF: one of the
// database's is refused before anything is written.
TEST_F(HeldDatabase, NoPrintJobWritesOverThem)
{
    QString error;
    auto c = DbConnection::open(DbSettings::sqlite(file), "held", &error);
    ASSERT_TRUE(c) << error.toStdString();
    ASSERT_EQ(value(*c, "CREATE TABLE probe (n INTEGER)"), "");
    for (const QString &target : {file, file + "-wal"}) {
        SCOPED_TRACE(target.toStdString());
        messages.clear();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        bool painted = false;
        EXPECT_FALSE(printing::sendJob(printer, [&](QPrinter &) { return painted = true; }, nullptr));
        EXPECT_FALSE(painted);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, "\r\nBu dosya programın açık veri tabanına ait; seçilemez.\r\n\r\n" + target);
    }
    messages.clear();
    EXPECT_EQ(value(*c, "INSERT INTO probe VALUES (1)"), "");
    EXPECT_EQ(value(*c, "PRAGMA integrity_check"), "ok");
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

// The print dialog's "..." beside the file name `typed`, as a user opens it:
// its chooser lists the folder, then both are cancelled. True when the
// chooser showed and listed the folder; `shown` gets the names it showed.
bool browseFromThePrintDialog(const QString &folder, const QString &typed, int files, QStringList *shown)
{
    bool browsed = false, seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *print = qobject_cast<QPrintDialog *>(modal)) {
            auto *printers = print->findChild<QComboBox *>("printers");
            auto *name = print->findChild<QLineEdit *>("filename");
            auto *browse = print->findChild<QToolButton *>("fileBrowser");
            if (browsed || !printers || !name || !browse) {
                print->reject();
                return;
            }
            printers->setCurrentIndex(printers->count() - 1); // "Dosyaya Yazdır (PDF)"
            name->setText(typed);
            browsed = true;
            QMetaObject::invokeMethod(browse, &QToolButton::click, Qt::QueuedConnection);
        } else if (auto *chooser = qobject_cast<QFileDialog *>(modal)) {
            auto *model = chooser->findChild<QFileSystemModel *>();
            const QModelIndex root = model ? model->index(folder) : QModelIndex();
            bool all = root.isValid() && model->rowCount(root) >= files;
            for (int r = 0; all && r < model->rowCount(root); ++r)
                all = !model->type(model->index(r, 0, root)).isEmpty();
            if (all) {
                seen = true;
                auto *view = chooser->findChild<QListView *>("listView");
                for (int r = 0; view && r < view->model()->rowCount(view->rootIndex()); ++r)
                    *shown << view->model()->index(r, 0, view->rootIndex()).data().toString();
                chooser->reject();
            }
        }
    });
    timer.start(20);
    printing::Request request;
    request.output = printing::Output::Printer;
    request.title = "Rapor";
    EXPECT_FALSE(printing::run(request, [](QPrinter &) { return true; }));
    return browsed && seen;
}

// Qt's own choosers are none of the program's: the one behind the print
// dialog's "...", any file system model (the print dialog completes its file
// name with one). The hook both programs install keeps them all from the
// database's files.
TEST_F(HeldDatabase, QtsOwnChoosersLeaveTheConnectionItsLocks)
{
    chooserguard::install();
    const int files = 4; // the database, its journal and index, and a picture
    QFile picture(dir.filePath("resim.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("\xFF\xD8\xFF");
    picture.close();
    const struct {
        const char *what;
        std::function<bool()> browse;
    } cases[] = {
        {"a file system model",
         [&] {
             QFileSystemModel model;
             model.setRootPath(dir.path());
             return listedWithTypes(model, dir.path(), files);
         }},
        {"the print dialog's chooser",
         [&] {
             QStringList shown;
             const bool listed = browseFromThePrintDialog(dir.path(), dir.filePath("rapor.pdf"), files, &shown);
             EXPECT_EQ(shown, QStringList({"resim.jpg"})) << "the database's files are not offered";
             return listed;
         }},
    };
    int companies = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        auto held = DbConnection::open(DbSettings::sqlite(file), "held", &error);
        ASSERT_TRUE(held) << error.toStdString();
        ASSERT_EQ(value(*held, "CREATE TABLE IF NOT EXISTS probe (n INTEGER)"), "");
        ASSERT_EQ(value(*held, "INSERT INTO probe VALUES (1)"), "");
        const QString wal = file + "-wal", shm = file + "-shm";
        // How many lock ranges SQLite holds at a moment varies (a read takes
        // and gives one back); a closed descriptor drops every one of them.
        ASSERT_GT(locksOn(file), 0);
        ASSERT_GT(locksOn(shm), 0);
        struct stat walBefore;
        ASSERT_EQ(::stat(QFile::encodeName(wal).constData(), &walBefore), 0);

        EXPECT_TRUE(c.browse()) << "the program folder was listed";
        EXPECT_GT(locksOn(file), 0);
        EXPECT_GT(locksOn(shm), 0);

        // Another program opens, writes and closes the database: it would be
        // the last user of the journal and delete it, had the locks gone.
        ++companies;
        ASSERT_EQ(admin({"add-company", QStringLiteral("00%1").arg(companies), "Başka"}), 0);
        EXPECT_GT(locksOn(file), 0);
        EXPECT_GT(locksOn(shm), 0);
        struct stat walAfter;
        const bool walKept = ::stat(QFile::encodeName(wal).constData(), &walAfter) == 0;
        EXPECT_TRUE(walKept && walAfter.st_ino == walBefore.st_ino) << "the journal was deleted";
        EXPECT_EQ(value(*held, "SELECT COUNT(*) FROM kblg"), QString::number(companies));
        EXPECT_EQ(value(*held, "INSERT INTO probe VALUES (2)"), "");
        EXPECT_EQ(value(*held, "PRAGMA integrity_check"), "ok");
    }
    // What the connections wrote is in the file for everyone.
    QString error;
    auto again = DbConnection::open(DbSettings::sqlite(file), "again", &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(value(*again, "SELECT COUNT(*) FROM probe"), "4");
    EXPECT_EQ(value(*again, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(messages.count(), 0);
}
