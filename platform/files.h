#pragma once
#include <QString>

// File names that ignore case, as on the original file system: returns the
// path of the entry of `dir` whose name equals `name` ignoring case (an exact
// match first), or dir + "/" + name when there is none.
QString findFileNoCase(const QString &dir, const QString &name);

// Replaces a file in one piece: written beside it, then renamed over it.
// Unbuffered, so a short write (a full disk) is seen and the old file stays.
bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Gives the file `from` the name `to`, in the same folder, without ever
// replacing a file that has that name (at once where the file system
// allows: a file another program puts there meanwhile is not lost), then
// syncs the folder.
enum class RenameResult { Renamed, NameTaken, Failed };
RenameResult renameNoReplace(const QString &from, const QString &to, QString *error);
// The same, replacing whatever has the name.
bool renameReplace(const QString &from, const QString &to, QString *error);

// Joins a folder and a name with exactly one "/".
QString joinPath(const QString &dir, const QString &name);

// Writes a file embedded under ":/resources/" ("RESOURCE_1" is the default
// settings file, "RESOURCE_2" the scratch-table script).
// Without `overwrite` only a missing file is written; with it an existing
// file is deleted first and nothing is written when that fails.
bool ExtractResourceToFile(const QString &resourceName, const QString &fileName, bool overwrite);

// Work folders of our own (QTemporaryDir templates) in the temporary
// folder: "depora-<pid>-XXXXXX", so a later start knows whose they are.
QString workDirTemplate();
// Removes the work folders that a killed run left behind: ours of processes
// that no longer run, and the default-named folders ("qt_temp-", "Depora-",
// "Vovada Basım-" + six letters) untouched for an hour that hold nothing but
// files we make there.
// Returns how many went.
int removeStaleWorkDirs();
// Removes the "<file>.XXXXXX" copies that an interrupted replacement of
// `path` left beside it. The caller holds the lock that every writer of
// the file takes, so none of them is a write still going on.
int removeReplaceLeftovers(const QString &path);
