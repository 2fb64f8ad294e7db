#pragma once
#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from running. A lock file beside what
// the copies would share stands for the running copy; a copy that crashed
// leaves a stale lock (its process is gone), which the next start takes over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockPath);
    // False when another running copy holds the lock.
    bool acquire();

private:
    QLockFile m_lock;
    QString m_folder;
};

// The lock of the stock program for the current user: in the folder of the
// user's scratch database, which every copy of the user would share.
QString DefaultInstanceLockPath();
// The message a second copy shows before it ends.
void RefuseSecondInstance();
