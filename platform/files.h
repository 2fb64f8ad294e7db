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

// Temporary files and folders of our own, named so that a later start
// knows them and whose they are: prefix + our process id + "-XXXXXX".
enum class TempKind {
    WorkDir,      // a work folder in the temporary folder
    WorkbookCopy, // a copy of a workbook being read, in the temporary folder
    Export,       // a file being exported, beside its target until whole
};
// The QTemporaryFile / QTemporaryDir template of a kind; `dir` is the
// folder of a kind that lies beside its target, which the start-up clean-up
// is told to look at from now on.
QString tempTemplate(TempKind kind, const QString &dir = {});
// The template of a work folder of our own.
QString workDirTemplate();
// Removes what killed runs left behind, by one table of leftover kinds:
// ours of processes that no longer run, and those whose names tell no owner
// (an older version's, Qt's default-named folders "qt_temp-", "Depora-",
// "Vovada Basım-" + six letters) untouched for an hour, folders only when
// they hold nothing but files we make there. Only the user's own entries,
// in the temporary folder or in the folders where kinds that lie beside
// their targets were made. Returns how many went.
int removeRunLeftovers();
// Removes the "<file>.XXXXXX" copies that an interrupted replacement of
// `path` left beside it. The caller holds the lock that every writer of
// the file takes, so none of them is a write still going on.
int removeReplaceLeftovers(const QString &path);
