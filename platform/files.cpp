#include "platform/files.h"

#include "platform/appdirs.h"
#include "platform/file_lock.h"
#include "platform/protected_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unistd.h>

QString joinPath(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return name;
    if (dir.endsWith(u'/'))
        return dir + name;
    return dir + u'/' + name;
}

QString findFileNoCase(const QString &dir, const QString &name)
{
    const QString exact = joinPath(dir, name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
                                    .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                               QDir::Name);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(dir, e);
    return exact;
}

bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes where a link leads: never onto a database, or onto a
    // file of the program's that is not the one named.
    if (protectedfiles::isProtected(path, QFileInfo(path).fileName())) {
        if (error)
            *error = protectedfiles::refusalText(path).mid(2);
        return false;
    }
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = f.errorString();
    f.cancelWriting();
    return false;
}

namespace {

void syncFolderOf(const QString &file)
{
    // A folder that cannot be synced (some network shares) still holds the file.
    const int dir = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

QString renameFailure(const QString &to, int code)
{
    return QDir::toNativeSeparators(to) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

RenameResult renameNoReplace(const QString &from, const QString &to, QString *error)
{
    const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
    int code = 0;
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0) {
        syncFolderOf(to);
        return RenameResult::Renamed;
    }
    code = errno;
    if (code == EINVAL || code == ENOSYS || code == EOPNOTSUPP) {
        // Without the flag a hard link also fails when the name is taken.
        if (::link(src.constData(), dst.constData()) == 0) {
            ::unlink(src.constData());
            syncFolderOf(to);
            return RenameResult::Renamed;
        }
        code = errno;
        if (code == EPERM || code == EOPNOTSUPP) {
            // No hard links either (FAT): the look and the rename are two steps.
            struct stat st;
            if (::lstat(dst.constData(), &st) == 0)
                return RenameResult::NameTaken;
            if (::rename(src.constData(), dst.constData()) == 0) {
                syncFolderOf(to);
                return RenameResult::Renamed;
            }
            code = errno;
        }
    }
    if (code == EEXIST)
        return RenameResult::NameTaken;
    if (error)
        *error = renameFailure(to, code);
    return RenameResult::Failed;
}

bool renameReplace(const QString &from, const QString &to, QString *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const int code = errno;
        if (error)
            *error = renameFailure(to, code);
        return false;
    }
    syncFolderOf(to);
    return true;
}

bool ExtractResourceToFile(const QString &resourceName, const QString &fileName, bool overwrite)
{
    if (QFileInfo::exists(fileName)) {
        if (!overwrite)
            return true;
        if (!QFile::remove(fileName))
            return false;
    }
    QFile res(QStringLiteral(":/resources/") + resourceName);
    if (!res.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = res.readAll();
    // Default settings name folders under the user's home folder.
    data.replace("%HOME%", QDir::homePath().toUtf8());
    data.replace("\r\n", "\n");
    data.replace("\n", "\r\n");
    return writeFileAtomic(fileName, data);
}

namespace {

enum class Lies { InTemp, BesideTarget };

// One row per kind of leftover. Our names: prefix + pid + "-" + six letters.
// Names without an owner: an older version's or another program's.
struct LeftoverKind {
    TempKind kind;
    const char *prefix;
    const char *unowned; // a pattern, or null
    bool folder;
    Lies lies;
};

const LeftoverKind kLeftoverKinds[] = {
    {TempKind::WorkDir, "depora-", "^(qt_temp|Depora|Vovada Basım)-[A-Za-z]{6}$", true, Lies::InTemp},
    {TempKind::WorkbookCopy, "depora-xls-", "^depora-xls-[A-Za-z]{6}$", false, Lies::InTemp},
    {TempKind::Export, ".export-", "^\\.export[A-Za-z]{6}$", false, Lies::BesideTarget},
};

const LeftoverKind &leftoverKind(TempKind kind)
{
    for (const LeftoverKind &k : kLeftoverKinds)
        if (k.kind == kind)
            return k;
    return kLeftoverKinds[0];
}

// The folders where kinds that lie beside their targets were made, one a
// line, in the user's scratch folder.
QString besideFoldersList()
{
    return appdirs::scratchDir() + QStringLiteral("leftover-folders.txt");
}

QStringList readBesideFolders()
{
    QFile f(besideFoldersList());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void writeBesideFolders(const QStringList &folders)
{
    if (folders.isEmpty())
        QFile::remove(besideFoldersList());
    else
        writeFileAtomic(besideFoldersList(), folders.join(u'\n').toUtf8() + '\n');
}

void rememberBesideFolder(const QString &dir)
{
    const QString folder = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    QDir().mkpath(QFileInfo(besideFoldersList()).path());
    FileLockGuard lock(besideFoldersList());
    if (!lock.isLocked())
        return;
    QStringList folders = readBesideFolders();
    if (folders.contains(folder))
        return;
    folders << folder;
    writeBesideFolders(folders);
}

bool processRuns(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The files our code puts into its work folders.
bool onlyOurFiles(const QDir &dir)
{
    static const QStringList ours = {QStringLiteral("Stok_DB.sqlite"), QStringLiteral("Stok_DB.sqlite-journal"),
                                     QStringLiteral("layout.ini")};
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries)
        if (!e.isFile() || e.isSymLink() || !ours.contains(e.fileName()))
            return false;
    return true;
}

// A name that tells no owner may be a running program's (a test's output
// folder, still empty), so only one untouched for a while counts as left.
bool untouchedSinceAnHour(const QFileInfo &entry)
{
    return entry.lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
}

enum class Leftover { No, Stale, Live };

Leftover leftoverState(const LeftoverKind &k, const QFileInfo &e)
{
    if (e.isSymLink() || e.isDir() != k.folder || e.ownerId() != ::getuid())
        return Leftover::No;
    const QString name = e.fileName();
    const QString prefix = QLatin1String(k.prefix);
    if (name.startsWith(prefix)) {
        static const QRegularExpression owned(QStringLiteral("^(\\d+)-[A-Za-z]{6}$"));
        const auto m = owned.match(name.mid(prefix.size()));
        if (m.hasMatch())
            return processRuns(m.captured(1).toLongLong()) ? Leftover::Live : Leftover::Stale;
    }
    if (!k.unowned || !QRegularExpression(QString::fromUtf8(k.unowned)).match(name).hasMatch())
        return Leftover::No;
    if (!untouchedSinceAnHour(e) || (k.folder && !onlyOurFiles(QDir(e.absoluteFilePath()))))
        return Leftover::Live;
    return Leftover::Stale;
}

// Removes the stale leftovers of the kinds that lie in `where`; true when
// a live one of them stays there.
bool removeLeftoversIn(const QString &where, Lies lies, int &removed)
{
    bool live = false;
    const QFileInfoList entries =
        QDir(where).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        for (const LeftoverKind &k : kLeftoverKinds) {
            if (k.lies != lies)
                continue;
            const Leftover state = leftoverState(k, e);
            live = live || state == Leftover::Live;
            if (state != Leftover::Stale)
                continue;
            const bool gone = k.folder ? QDir(e.absoluteFilePath()).removeRecursively()
                                       : QFile::remove(e.absoluteFilePath());
            if (gone)
                ++removed;
            break;
        }
    }
    return live;
}

} // namespace

QString tempTemplate(TempKind kind, const QString &dir)
{
    const LeftoverKind &k = leftoverKind(kind);
    QString where = QDir::tempPath();
    if (k.lies == Lies::BesideTarget) {
        where = dir;
        rememberBesideFolder(dir);
    }
    return joinPath(where, QLatin1String(k.prefix) +
                               QStringLiteral("%1-XXXXXX").arg(QCoreApplication::applicationPid()));
}

QString workDirTemplate()
{
    return tempTemplate(TempKind::WorkDir);
}

int removeRunLeftovers()
{
    int removed = 0;
    removeLeftoversIn(QDir::tempPath(), Lies::InTemp, removed);
    FileLockGuard lock(besideFoldersList());
    if (!lock.isLocked())
        return removed;
    // A folder stays in the list while something of a running program lies there.
    QStringList still;
    for (const QString &folder : readBesideFolders())
        if (QFileInfo(folder).isDir() && removeLeftoversIn(folder, Lies::BesideTarget, removed))
            still << folder;
    writeBesideFolders(still);
    return removed;
}

int removeReplaceLeftovers(const QString &path)
{
    const QFileInfo target(path);
    // The six random letters of a replacement's temporary name; a suffix of
    // small letters alone ("backup") is more likely a name someone chose.
    static const QRegularExpression random(QStringLiteral("^[A-Za-z]{6}$"));
    static const QRegularExpression word(QStringLiteral("^[a-z]{6}$"));
    int removed = 0;
    const QFileInfoList entries = target.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        const QString name = e.fileName();
        const QString prefix = target.fileName() + u'.';
        if (e.isSymLink() || name.size() != prefix.size() + 6 || !name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString suffix = name.mid(prefix.size());
        if (random.match(suffix).hasMatch() && !word.match(suffix).hasMatch() && QFile::remove(e.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
