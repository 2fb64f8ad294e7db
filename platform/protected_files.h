#pragma once
#include <QString>

class QWidget;

// The files that no output of either program may land on. A name the user
// typed, picked, loaded or keeps in a setting, for a file the program will
// write, replace, remove or open, is refused when it is - after following
// links, and ignoring case as findFileNoCase does -
//   - a file this process's own connections hold (held_files.h), found
//     without opening anything: closing any descriptor of it drops the
//     connection's locks;
//   - an SQLite database, known by its header, whoever holds it;
//   - the "-wal", "-shm" or "-journal" file of one;
//   - a label group ("Veriler/*.dat" of the program folder), even empty;
//   - a file of the program folder's own: the settings and text files both
//     programs keep there, the logs under "AppLogs", the programs.
namespace protectedfiles {

// `own` names the one file of the program folder that the caller exists to
// write (the hand-over file for the label export, the default layout for
// the layout saves): that name is not refused for being the program's own;
// what it leads to through a link still is.
bool isProtected(const QString &path, const QString &own = {});

// The refusal, with the name, as the user reads it.
QString refusalText(const QString &path);
// Shows the refusal.
void tell(const QString &path, QWidget *parent = nullptr);
// isProtected(), and the refusal shown when it is: true when refused.
bool refuse(const QString &path, QWidget *parent = nullptr, const QString &own = {});

} // namespace protectedfiles
