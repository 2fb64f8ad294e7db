#pragma once

class QFileDialog;
class QFileSystemModel;

// Keeps every file chooser of the process away from the database files that
// its connections hold (platform/held_files.h). Qt's own choosers, the one
// behind the print dialog's "..." among them, and the file system model
// behind its file name's completion, find a file's type by reading the
// file: listing the program folder would close a descriptor of the database
// and drop the connection's locks. So every chooser and file system model
// shows icons and types made from the name alone, and the choosers leave the
// held files out of their lists.
namespace chooserguard {

// Once, after the application object exists: watches every chooser and file
// system model the process makes, Qt's own included, from the first folder
// list it takes in; and makes every chooser Qt's own, which runs here where
// the watch reaches (a desktop's chooser reads what it lists too). Every
// print dialog, the one Qt's preview makes included, gets the guard of its
// output file (print_dialog_guard.h).
void install();

// The same for one chooser or model at once, before it lists a folder.
void guard(QFileDialog *dialog);
void guard(QFileSystemModel *model);

} // namespace chooserguard
