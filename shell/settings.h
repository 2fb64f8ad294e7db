#pragma once
// The stock program's settings file "Ayarlar.ini" and the small routines
// around it.
#include "platform/inifile.h"

#include <QString>

// The settings file of the program folder, whatever the case of its name.
QString AyarlarPath();
IniFile Ayarlar();

// Default backup folders, under the user's home folder.
QString DefaultAutoBackupDir();
QString DefaultDefaultBackupDir();

void LoadNumberFormats();
void LoadBackupFolders();

// The text after the last "#", trimmed; empty when there is no "#".
QString GetTextAfterHash(const QString &text);
// The lines between the start and end lines of AppDir + fileName, each
// followed by CR LF.
QString GetTextBlock(const QString &startLine, const QString &endLine, const QString &fileName);
// The same from a text already read.
QString TextBlock(const QString &text, const QString &startLine, const QString &endLine);

QString GetWindowsFolder();
// Copies `source` with everything in it into `target` (as target/<name of
// source>); links are copied as links. A target inside the source (links
// resolved) is refused before anything is copied, and so is a file in the
// way that no output may replace (protected_files.h). Files in the way are
// replaced. `error` tells why not.
bool CopyFolder(const QString &source, const QString &target, QString *error = nullptr);
// The entries of `target` that CopyFolder would replace (folders it merges
// into are none of them).
QStringList FolderCopyClashes(const QString &source, const QString &target);
// The question asked before they are replaced.
QString FolderCopyQuestion(const QStringList &clashes);
