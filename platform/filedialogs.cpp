#include "platform/filedialogs.h"

#include "platform/chooser_guard.h"
#include "platform/files.h"
#include "platform/held_files.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/protected_files.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

namespace filedlg {

namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

QString run(QWidget *parent, const Request &r)
{
    // The dialog reads the folder it is made with at once: it is made on an
    // empty folder, and sent to the one asked for only once it is guarded.
    const QTemporaryDir empty(workDirTemplate());
    QFileDialog dialog(parent, r.caption, empty.path(), r.filter);
    // Qt's own dialog, whatever the desktop (a native one runs in this
    // process too and reads what it lists), with name-only icons.
    chooserguard::guard(&dialog);
    // As Qt's own choosers: a start that is no folder names a file in one.
    const QFileInfo start(r.dir.isEmpty() ? QDir::currentPath() : r.dir);
    if (start.isDir()) {
        dialog.setDirectory(start.absoluteFilePath());
    } else {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    switch (r.type) {
    case Request::Open: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case Request::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        break;
    case Request::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// A name typed into the dialog may still be one of the database's files:
// choosing it would open it (a picture, an import). What a chosen name may
// be written over is the caller's to ask (protected_files.h): a layout
// save may write the default layout, an export may not.
QString refuseHeld(const QString &path, QWidget *parent)
{
    if (!heldfiles::isHeld(path))
        return path;
    protectedfiles::tell(path, parent);
    return {};
}

QString choose(QWidget *parent, const Request &r)
{
    QString chosen;
    {
        const msg::AsideWhileAsking aside;
        chosen = handler() ? handler()(r) : run(parent, r);
    }
    return refuseHeld(chosen, parent);
}

} // namespace

QString openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return choose(parent, {Request::Open, caption, dir, filter});
}

QString saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                 bool confirmOverwrite)
{
    return choose(parent, {Request::Save, caption, dir, filter, confirmOverwrite});
}

QString folder(QWidget *parent, const QString &caption, const QString &dir)
{
    return choose(parent, {Request::Folder, caption, dir, {}});
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace filedlg
