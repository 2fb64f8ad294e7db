#pragma once
#include <QString>
#include <QStringList>

// The database files that this process's own SQLite connections hold open.
// Their locks are POSIX locks, which the system drops for the whole process
// as soon as any descriptor of the file is closed: a file chooser that reads
// the file to guess its type, or a plain copy, would leave the connection
// unprotected and let another program delete the journal under it. So only
// the connection ever opens these files.
namespace heldfiles {

// The database file; its "-wal", "-shm" and "-journal" files go with it.
// Counted: a file held twice is released twice.
void hold(const QString &databaseFile);
void release(const QString &databaseFile);

// Whether `path` names a held file or one of its companions, whatever way
// it is spelled (relative, through a link, another hard link).
bool isHeld(const QString &path);

// Whether two paths name one file (links and hard links followed).
bool sameFile(const QString &a, const QString &b);

} // namespace heldfiles
