#include "shell/single_instance.h"

#include "platform/messages.h"

#include <QDir>

#include <unistd.h>

SingleInstance::SingleInstance(const QString &lockPath) : m_lock(lockPath)
{
    // Only a dead owner makes the lock stale, never its age.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

QString DefaultInstanceLockPath()
{
    // One copy per user, as a named mutex is one per session.
    return QDir::tempPath() + QStringLiteral("/Depora-%1.lock").arg(getuid());
}

void RefuseSecondInstance()
{
    msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nDepora Programı Aktif.\r\n\r\nYeniden Çalıştırılamaz."));
}
