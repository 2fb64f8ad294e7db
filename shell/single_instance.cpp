#include "shell/single_instance.h"

#include "platform/appdirs.h"
#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>

SingleInstance::SingleInstance(const QString &lockPath) : m_lock(lockPath), m_folder(QFileInfo(lockPath).absolutePath())
{
    // Only a dead owner makes the lock stale, never its age.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    if (m_lock.isLocked())
        return true;
    QDir().mkpath(m_folder);
    return m_lock.tryLock(0);
}

QString DefaultInstanceLockPath()
{
    // What one copy alone may use is the user's scratch database, whatever
    // temporary folder each copy was started with.
    return appdirs::scratchDir() + QStringLiteral("Depora.lock");
}

void RefuseSecondInstance()
{
    msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nDepora Programı Aktif.\r\n\r\nYeniden Çalıştırılamaz."));
}
