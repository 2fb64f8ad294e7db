#pragma once
#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from running. A lock file in the
// temporary folder stands for the running copy; a copy that crashed leaves
// a stale lock, which the next start takes over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockPath);
    // False when another running copy holds the lock.
    bool acquire();

private:
    QLockFile m_lock;
};

// The lock of the stock program for the current user.
QString DefaultInstanceLockPath();
// The message a second copy shows before it ends.
void RefuseSecondInstance();
