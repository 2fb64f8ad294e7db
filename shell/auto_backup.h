#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

class QSqlDatabase;

// The automatic backup on exit. Each company counts its backups in the
// settings file (section AutoBackup, key = company code); the names run
// zvk001.bak .. zvk0051.bak and then start again, replacing the oldest.
//
// Several program folders and companies may back up into one folder (the
// default one is the same for every program folder of a user): a backup
// replaces only a backup of the same database file and company, which it
// knows by the mark in the zip's comment. When the name holds anything
// else, the backup takes the name with the company code instead
// (zvk003-002.bak), then zvk003-002-2.bak, and so on.
QString BackupFileName(int counter);
QString BackupFileName(int counter, const QString &companyCode, int variant);
int NextBackupCounter(int counter);

// The mark of the backups of one database file and one company.
QByteArray BackupMark(const QString &databaseFile, const QString &companyCode);
// Whether a file is a backup that carries the mark.
bool HoldsBackupMark(const QString &file, const QByteArray &mark);

// Writes "rwok.txt" into `folder` to prove that it takes files.
bool WriteCheckFile(const QString &folder, QString *error);

// Called now and then with the share of the backup done, 0 to 1. While
// `databaseBusy` is true the copy runs inside the connection, and the handler
// must not let events run that could use it.
using BackupProgress = std::function<void(double share, bool databaseBusy)>;

// A zip holding a consistent copy of the embedded database, taken through
// the open connection, as "Stok_DB.sqlite", and the settings file (when it
// exists) as "Ayarlar.ini", with `mark` as its comment. Written as a new
// file of its own in `folder`, with the database file's permissions from
// the moment it exists; its path goes to `written`.
bool WriteSqliteBackupZip(QSqlDatabase &db, const QString &settingsFile, const QString &folder, const QByteArray &mark,
                          QString *written, QString *error, const BackupProgress &progress = {});

// Gives a written backup its name in `folder`: the first name for the
// counter that is free or holds a backup with the same mark (see above).
// Never replaces anything else; the name taken goes to `placed`.
bool PlaceBackup(const QString &written, const QString &folder, int counter, const QString &companyCode,
                 const QByteArray &mark, QString *placed, QString *error);

// Runs the backup of an exit for the active company into AutoBackupDir:
// checks the folder, makes the file with a progress gauge on screen and,
// only on success, advances the counter and stamps the date. `embedded` is
// false for a server database, whose backup belongs to the server; then
// nothing is written. Reports its failures in message boxes; returns whether
// a backup file was made.
bool RunExitBackup(QSqlDatabase &db, bool embedded);
