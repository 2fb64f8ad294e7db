#pragma once
#include <QString>

// Exclusive locks between processes on whole files (flock). The kernel drops
// a lock when its process dies, so a crashed program never blocks the next.
namespace filelock {

// How long a writer waits for another one before it gives up.
inline constexpr int kDefaultTimeoutMs = 10000;

// Locks an open file descriptor; false (and `error`) after `timeoutMs`.
bool lockExclusive(int fd, int timeoutMs = kDefaultTimeoutMs, QString *error = nullptr);

// The lock file that guards `path` ("<path>.lock", beside it).
QString lockPathFor(const QString &path);

} // namespace filelock

// Holds the lock file beside a file for a read-change-write of that file.
// The lock file exists only while a writer holds it: the holder removes it
// as it lets go, and a writer that got its lock on a file removed meanwhile
// tries again on the one now at the path, so no two writers ever hold the
// lock at once and no lock file is left in the folder.
class FileLockGuard
{
public:
    explicit FileLockGuard(const QString &guardedPath, int timeoutMs = filelock::kDefaultTimeoutMs);
    ~FileLockGuard();
    FileLockGuard(const FileLockGuard &) = delete;
    FileLockGuard &operator=(const FileLockGuard &) = delete;

    bool isLocked() const { return m_fd >= 0; }
    const QString &errorString() const { return m_error; }

private:
    int m_fd = -1;
    QString m_lockPath;
    QString m_error;
};
