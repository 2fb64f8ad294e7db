#pragma once
#include <QString>

#include <functional>

class QSqlDatabase;

// The automatic backup on exit. Each company counts its backups in the
// settings file (section AutoBackup, key = company code); the names run
// zvk001.bak .. zvk0051.bak and then start again, overwriting the oldest.
QString BackupFileName(int counter);
int NextBackupCounter(int counter);

// Writes "rwok.txt" into `folder` to prove that it takes files.
bool WriteCheckFile(const QString &folder, QString *error);

// Called now and then with the share of the backup done, 0 to 1. While
// `databaseBusy` is true the copy runs inside the connection, and the handler
// must not let events run that could use it.
using BackupProgress = std::function<void(double share, bool databaseBusy)>;

// A zip holding a consistent copy of the embedded database, taken through
// the open connection, as "Stok_DB.sqlite", and the settings file (when it
// exists) as "Ayarlar.ini". The new zip is on the disk before it replaces the
// target; the target is replaced only when all went well.
bool WriteSqliteBackupZip(QSqlDatabase &db, const QString &settingsFile, const QString &zipPath, QString *error,
                          const BackupProgress &progress = {});

// Runs the backup of an exit for the active company into AutoBackupDir:
// checks the folder, makes the file with a progress gauge on screen and,
// only on success, advances the counter and stamps the date. `embedded` is
// false for a server database, whose backup belongs to the server; then
// nothing is written. Reports its failures in message boxes; returns whether
// a backup file was made.
bool RunExitBackup(QSqlDatabase &db, bool embedded);
