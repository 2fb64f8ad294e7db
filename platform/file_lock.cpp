#include "platform/file_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filelock {

bool lockExclusive(int fd, int timeoutMs, QString *error)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        const int e = errno;
        if (e == EINTR)
            continue;
        if (e != EWOULDBLOCK) {
            if (error)
                *error = qt_error_string(e);
            return false;
        }
        if (deadline.hasExpired()) {
            if (error)
                *error = QStringLiteral("dosya başka bir program tarafından kilitli");
            return false;
        }
        // Writers hold the lock for a few milliseconds at most.
        QThread::usleep(500);
    }
}

QString lockPathFor(const QString &path)
{
    return path + QStringLiteral(".lock");
}

} // namespace filelock

namespace {
// Whether the open file is still the one at the path.
bool stillAtPath(int fd, const QByteArray &path)
{
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0)
        return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}
} // namespace

FileLockGuard::FileLockGuard(const QString &guardedPath, int timeoutMs)
    : m_lockPath(filelock::lockPathFor(guardedPath))
{
    const QByteArray name = QFile::encodeName(m_lockPath);
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            m_error = m_lockPath + QStringLiteral(": ") + qt_error_string(errno);
            return;
        }
        const int left = static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
        if (!filelock::lockExclusive(fd, left, &m_error)) {
            m_error = m_lockPath + QStringLiteral(": ") + m_error;
            ::close(fd);
            return;
        }
        if (stillAtPath(fd, name)) {
            m_fd = fd;
            return;
        }
        // The writer before us removed this file as it let go.
        ::close(fd);
    }
}

FileLockGuard::~FileLockGuard()
{
    if (m_fd < 0)
        return;
    // Removed while still held: a writer waiting on this file finds it gone
    // and takes the next one. Closing the descriptor releases the lock.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_fd);
}
