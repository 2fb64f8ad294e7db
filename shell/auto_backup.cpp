/*
 * Makes the backup taken on exit: a zip with a consistent copy of the SQLite database and the
 * settings file, given a rotating name in the backup folder. RunExitBackup proves the folder takes
 * files, shows the wait window and calls WriteSqliteBackupZip to write the zip under a new name of
 * its own. PlaceBackup then renames it onto the counter's name, and only when both succeed is the
 * company's counter advanced in the settings. The zip comment holds BackupMark, and an existing
 * file is replaced only when HoldsBackupMark finds the same mark. Progress from CopyProgress
 * during the copy and from the zip writer merges into one 0 to 1 share.
 */
#include "shell/auto_backup.h"

#include "platform/files.h"
#include "platform/zip_reader.h"
#include "platform/messages.h"
#include "platform/protected_files.h"
#include "platform/zip_writer.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/widgets/gauge.h"
#include "db/program_globals.h"
#include "shell/settings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>

#include <sys/stat.h>

using namespace ProgramGlobals;

QString BackupFileName(int counter)
{
    // Digits are not padded: counter 3 gives "zvk003.bak", counter 12 gives "zvk0012.bak".
    return QStringLiteral("zvk00") + QString::number(counter) + QStringLiteral(".bak");
}

QString BackupFileName(int counter, const QString &companyCode, int variant)
{
    if (variant <= 0)
        return BackupFileName(counter);
    // With company "002", variant 1 gives "zvk003-002.bak".
    QString name = QStringLiteral("zvk00%1-%2").arg(counter).arg(companyCode);
    // Variant 2 gives "zvk003-002-2.bak"; the suffix starts at 2.
    if (variant > 1)
        name += QStringLiteral("-%1").arg(variant);
    return name + QStringLiteral(".bak");
}

int NextBackupCounter(int counter)
{
    // Counters run 1..51: 50 becomes 51, and 51 becomes 1.
    return counter > 50 ? 1 : counter + 1;
}

QByteArray BackupMark(const QString &databaseFile, const QString &companyCode)
{
    const QFileInfo file(databaseFile);
    // The canonical path is empty when the file does not exist; the absolute path still names it
    // in the mark.
    const QString path = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
    // The mark is compared byte for byte with the zip comment, so its exact text and CR LF ends
    // matter.
    return (QStringLiteral("Depora otomatik yedeği\r\nVeri tabanı: ") + QDir::toNativeSeparators(path) +
            QStringLiteral("\r\nŞirket: ") + companyCode + QStringLiteral("\r\n"))
        .toUtf8();
}

bool HoldsBackupMark(const QString &file, const QByteArray &mark)
{
    // A link is not replaced whatever it points at.
    const QFileInfo info(file);
    if (info.isSymLink() || !info.isFile())
        return false;
    ZipReader zip;
    // A file that does not open as a zip, or has another comment, is not a match and is not
    // replaced.
    return zip.open(file) && zip.comment() == mark;
}

bool WriteCheckFile(const QString &folder, QString *error)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Written atomically; its content is "RW_OK." and a time stamp.
    return writeFileAtomic(QDir(folder).filePath(QStringLiteral("rwok.txt")),
                           "RW_OK." + now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")).toUtf8() + "\r\n", error);
}

namespace {

// The share of the whole backup that the database copy takes; the rest is
// the deflating, which reports its own progress.
constexpr double kCopyShare = 0.4;

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Only a driver handle of type "sqlite3*" gives a pointer; otherwise progress during the copy
    // is not reported.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so data() points at a sqlite3*.
    return *static_cast<sqlite3 *const *>(handle.data());
}

qint64 pragmaValue(QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    // A failed query or an empty result gives 0.
    return q.exec(QStringLiteral("PRAGMA ") + name) && q.next() ? q.value(0).toLongLong() : 0;
}

// Reports the copy's progress by the size of the file it has written so
// far, measured against the pages that the copy will hold.
class CopyProgress
{
public:
    CopyProgress(sqlite3 *handle, const QString &copy, qint64 expected, const BackupProgress &progress)
        : m_handle(handle), m_copy(copy), m_expected(expected), m_progress(progress)
    {
        // The handler runs every 20000 virtual machine steps, and only with a handle, a callback
        // and a positive expected size.
        if (m_handle && m_progress && m_expected > 0)
            sqlite3_progress_handler(m_handle, 20000, &CopyProgress::tick, this);
    }
    ~CopyProgress()
    {
        // Removing the handler keeps SQLite from calling an object that no longer exists.
        if (m_handle)
            sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }

private:
    static int tick(void *self)
    {
        auto *p = static_cast<CopyProgress *>(self);
        // Reports at most once per 50 ms; the file size check and callback are too costly for
        // every tick.
        if (p->m_clock.isValid() && p->m_clock.elapsed() < 50)
            return 0;
        p->m_clock.start();
        // Clamped because the copy can outgrow the estimate. A 4 MB copy of an expected 10 MB
        // reports 0.4 × 0.4 = 0.16.
        const double done = std::min(1.0, double(QFileInfo(p->m_copy).size()) / double(p->m_expected));
        p->m_progress(kCopyShare * done, true);
        // Returning 0 lets the statement go on; a nonzero value would interrupt it.
        return 0;
    }

    sqlite3 *m_handle;
    QString m_copy;
    qint64 m_expected;
    // A reference: the callback must outlive this object, which holds only inside
    // WriteSqliteBackupZip's scope.
    const BackupProgress &m_progress;
    QElapsedTimer m_clock;
};

// Keeps the program's windows from closing while the backup runs and lets
// events through; the exit is already under way.
class RefuseClose : public QObject
{
public:
    // A filter on the application sees the events of every object.
    RefuseClose() { qApp->installEventFilter(this); }
    ~RefuseClose() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            // The close is refused and consumed, so no window closes during the backup.
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

bool WriteSqliteBackupZip(QSqlDatabase &db, const QString &settingsFile, const QString &folder, const QByteArray &mark,
                          QString *written, QString *error, const BackupProgress &progress)
{
    // The work folder and the copy in it are removed when the function returns.
    QTemporaryDir work(workDirTemplate());
    if (!work.isValid()) {
        *error = work.errorString();
        return false;
    }
    if (!db.isOpen()) {
        *error = QStringLiteral("Veri tabanı bağlantısı kapalı.");
        return false;
    }
    const QString copy = work.filePath(QStringLiteral("Stok_DB.sqlite"));
    {
        // The copy keeps only used pages. With 1000 pages, 100 free and a 4096-byte page size,
        // about 3,686,400 bytes are expected.
        const qint64 pages = pragmaValue(db, QStringLiteral("page_count")) - pragmaValue(db, QStringLiteral("freelist_count"));
        CopyProgress watch(sqliteHandle(db), copy, pages * pragmaValue(db, QStringLiteral("page_size")), progress);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(copy);
        // Native code "13" is SQLITE_FULL.
        if (!q.exec()) {
            // SQLITE_FULL: the copy goes to the temporary folder first.
            *error = q.lastError().nativeErrorCode() == QLatin1String("13")
                         ? QStringLiteral("Diskte yer kalmadı: ") + QDir::toNativeSeparators(QDir::tempPath())
                         : q.lastError().text();
            return false;
        }
    }
    // False from here on: the connection is free, so events may run again.
    if (progress)
        progress(kCopyShare, false);
    // The copy is made with SQLite's default permissions; the zip and its
    // member keep the database's own (it holds the password digests).
    zipwriter::FileOptions options;
    options.comment = mark;
    struct stat own;
    // When stat fails, the zip and copy keep their default permissions.
    if (::stat(QFile::encodeName(db.databaseName()).constData(), &own) == 0) {
        options.permissions = own.st_mode & 0777;
        ::chmod(QFile::encodeName(copy).constData(), own.st_mode & 0777);
    }

    // Fixed member names inside the zip.
    std::vector<zipwriter::Member> members{{QStringLiteral("Stok_DB.sqlite"), copy}};
    if (QFileInfo::exists(settingsFile))
        members.push_back({QStringLiteral("Ayarlar.ini"), settingsFile});
    // The zip writer's share maps into 0.4..1; 0.5 becomes 0.7.
    return zipwriter::writeNewArchive(
        folder, members,
        [&](double share) {
            if (progress)
                progress(kCopyShare + (1 - kCopyShare) * share, false);
        },
        options, written, error);
}

bool PlaceBackup(const QString &written, const QString &folder, int counter, const QString &companyCode,
                 const QByteArray &mark, QString *placed, QString *error)
{
    // Far more than the program folders and companies that share a folder.
    constexpr int kVariants = 100;
    for (int variant = 0; variant < kVariants; ++variant) {
        const QString target = QDir(folder).filePath(BackupFileName(counter, companyCode, variant));
        // A name that leads to the data of either program is never opened,
        // not even to read its mark.
        if (protectedfiles::isProtected(target))
            continue;
        // A free name is taken without replacing anything; only a taken name goes on to the mark
        // check.
        switch (renameNoReplace(written, target, error)) {
        case RenameResult::Renamed: *placed = target; return true;
        case RenameResult::Failed: return false;
        case RenameResult::NameTaken: break;
        }
        // A file with the same mark is an older backup of this database and company, so it is
        // replaced.
        if (HoldsBackupMark(target, mark)) {
            if (!renameReplace(written, target, error))
                return false;
            *placed = target;
            return true;
        }
    }
    *error = QStringLiteral("Yedek için boş bir ad bulunamadı: ") + QDir::toNativeSeparators(folder);
    // Reached when all 100 names are protected or hold other files.
    return false;
}

bool RunExitBackup(QSqlDatabase &db, bool embedded)
{
    if (!embedded) {
        msg::dialog(msg::Kind::Information,
                    QStringLiteral("\r\nVeri tabanı bir sunucuda çalışıyor; yedeği sunucunun kendi yedekleme "
                                   "düzeniyle alınmalıdır.\r\n\r\nOtomatik yedek alınmadı."));
        return false;
    }
    if (!QDir().mkpath(AutoBackupDir)) {
        msg::box(QString(), QStringLiteral("Hata Oluştu : [") + AutoBackupDir + QStringLiteral("] Dizin oluşturulamadı"),
                 msg::Icon::Error);
        return false;
    }
    IniFile ini = Ayarlar();
    // Each company has its own counter, starting at 1.
    const int n = ini.readInteger(QStringLiteral("AutoBackup"), ActiveCompanyCode, 1);
    const QByteArray mark = BackupMark(db.databaseName(), ActiveCompanyCode);
    // The folder is a setting: what it holds under the check file's name may
    // be anything, the program's own files included.
    if (protectedfiles::refuse(QDir(AutoBackupDir).filePath(QStringLiteral("rwok.txt"))))
        return false;
    QString error;
    if (!WriteCheckFile(AutoBackupDir, &error)) {
        msg::box(QString(), QStringLiteral("Hata Oluştu : ") + error, msg::Icon::Error);
        return false;
    }

    // The wait window with its gauge; the copy and the deflating report into it.
    Tislem_yapiliyordurlan *wait = islem_yapiliyordurlan;
    // Without the wait window the backup runs with no gauge or event processing.
    if (wait) {
        wait->Bilgi->setText(QStringLiteral("Yedekleme işlemi sürüyor... Lütfen bekleyin..."));
        wait->ilerle->setMaxValue(100);
        wait->ilerle->setProgress(0);
        wait->show();
        wait->raise();
        wait->repaint();
        RunEventsDuringProgress();
    }
    bool ok = false;
    QString written;
    {
        // Closes are refused only while the zip is written.
        RefuseClose refuse;
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        const auto shown = [&](double share, bool databaseBusy) {
            if (!wait)
                return;
            // Truncated: 0.555 shows 55; a repaint happens only when the percent changes.
            const int percent = static_cast<int>(share * 100);
            if (percent != wait->ilerle->Progress()) {
                wait->ilerle->setProgress(percent);
                wait->ilerle->repaint();
            }
            // Events may use the connection, so they wait while the copy runs in it.
            if (!databaseBusy && sinceEvents.elapsed() > 50) {
                RunEventsDuringProgress();
                sinceEvents.restart();
            }
        };
        ok = WriteSqliteBackupZip(db, AyarlarPath(), AutoBackupDir, mark, &written, &error, shown);
    }
    if (wait)
        wait->hide();
    QString placed;
    // If no name can be given, the zip under its temporary name is deleted.
    if (ok && !PlaceBackup(written, AutoBackupDir, n, ActiveCompanyCode, mark, &placed, &error)) {
        QFile::remove(written);
        ok = false;
    }
    if (!ok) {
        msg::box(QString(), QStringLiteral("Hata Oluştu : ") + error, msg::Icon::Error);
        return false;
    }
    // The counter advances only after success, so a failed backup retries the same name next time.
    ini.writeInteger(QStringLiteral("AutoBackup"), ActiveCompanyCode, NextBackupCounter(n));
    ini.writeString(QStringLiteral("AYARLAR"), QStringLiteral("SONYEDEKLEME"),
                    QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    return true;
}
