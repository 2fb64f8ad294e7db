#pragma once
#include <QString>

// The folders the programs work in. Tests point them at temporary folders.
namespace appdirs {

// The folder of the program file, ending in "/": both programs, their fixed
// files and their data live there.
QString appDir();
void setAppDir(const QString &dir);

// The user's data folder (no trailing "/").
QString winDir();
void setWinDir(const QString &dir);
// The user's scratch folder in it, with a trailing "/": the scratch
// database every program folder, database and company of the user shares.
QString scratchDir();

} // namespace appdirs
