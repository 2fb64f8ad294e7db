#include "platform/file_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

FileLockGuard::FileLockGuard(const QString &guardedPath, int timeoutMs)
{
    const QString lockPath = filelock::lockPathFor(guardedPath);
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = lockPath + QStringLiteral(": ") + qt_error_string(errno);
        return;
    }
    if (!filelock::lockExclusive(fd, timeoutMs, &m_error)) {
        m_error = lockPath + QStringLiteral(": ") + m_error;
        ::close(fd);
        return;
    }
    m_fd = fd;
}

FileLockGuard::~FileLockGuard()
{
    // Closing the descriptor releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}
