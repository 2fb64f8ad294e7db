/*
 * Keeps one process-wide count per held database file, keyed by its absolute, cleaned path and
 * guarded by a single mutex. hold raises the count and release lowers it, erasing the entry at
 * zero. isHeld compares a path against each held file and its three companions through sameFile,
 * which tries equal strings, then canonical paths, then device and inode numbers.
 */
#include "platform/held_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <sys/stat.h>

#include <map>

namespace heldfiles {

namespace {

QMutex &mutex()
{
    static QMutex m;
    return m;
}

// Held database files (absolute, cleaned) and how often each is held.
std::map<QString, int> &files()
{
    static std::map<QString, int> f;
    return f;
}

QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // canonicalFilePath is empty for a missing file, so two missing paths never match here.
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && ca == cb)
        return true;
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void hold(const QString &databaseFile)
{
    QMutexLocker lock(&mutex());
    ++files()[absolute(databaseFile)];
}

void release(const QString &databaseFile)
{
    QMutexLocker lock(&mutex());
    const auto it = files().find(absolute(databaseFile));
    // A release with no matching hold finds no entry and changes nothing.
    if (it != files().end() && --it->second <= 0)
        files().erase(it);
}

bool isHeld(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString p = absolute(path);
    QMutexLocker lock(&mutex());
    for (const auto &held : files())
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            if (sameFile(p, held.first + QLatin1String(suffix)))
                return true;
    return false;
}

} // namespace heldfiles
