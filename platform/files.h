#pragma once
#include <QString>

// File names that ignore case, as on the original file system: returns the
// path of the entry of `dir` whose name equals `name` ignoring case (an exact
// match first), or dir + "/" + name when there is none.
QString findFileNoCase(const QString &dir, const QString &name);

// Joins a folder and a name with exactly one "/".
QString joinPath(const QString &dir, const QString &name);
