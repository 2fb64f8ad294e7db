#include "platform/filedialogs.h"

#include "platform/files.h"
#include "platform/held_files.h"
#include "platform/message_box.h"
#include "platform/messages.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTemporaryDir>

namespace filedlg {

namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

// Icons and type names from the name alone. The platform's provider reads
// a file's first bytes to guess its type, which opens every file the dialog
// lists, the database among them.
// The icons are made here: the dialog asks for them from a thread of its own.
class NameOnlyIcons : public QAbstractFileIconProvider
{
public:
    NameOnlyIcons()
        : m_folder(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
          m_file(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
    {
    }
    QIcon icon(IconType type) const override { return type == Folder || type == Drive ? m_folder : m_file; }
    QIcon icon(const QFileInfo &info) const override { return info.isDir() ? m_folder : m_file; }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("Klasör");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("Dosya") : suffix.toUpper() + QStringLiteral(" Dosyası");
    }

private:
    QIcon m_folder, m_file;
};

// Leaves the files of the program's open database out of every listing.
class WithoutHeldFiles : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        return !files || !heldfiles::isHeld(files->filePath(files->index(row, 0, parent)));
    }
};

QString run(QWidget *parent, const Request &r)
{
    // Made before the dialog, so it outlives the dialog's threads.
    NameOnlyIcons icons;
    // The dialog starts listing the folder it is made with at once, with
    // the platform's icons: it is made on an empty folder, and sent to the
    // one asked for only once it has ours.
    const QTemporaryDir empty(workDirTemplate());
    QFileDialog dialog(parent, r.caption, empty.path(), r.filter);
    // Qt's own dialog, whatever the desktop: a native one runs in this
    // process too and reads what it lists.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setProxyModel(new WithoutHeldFiles(&dialog));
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
// choosing it would open it (a picture, an import) or write over it.
QString refuseHeld(const QString &path, QWidget *parent)
{
    if (!heldfiles::isHeld(path))
        return path;
    msg::dialog(msg::Kind::Warning,
                QStringLiteral("\r\nBu dosya programın açık veri tabanına ait; seçilemez.\r\n\r\n") +
                    QDir::toNativeSeparators(path),
                msg::Ok, msg::Ok, parent);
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
