#include "platform/chooser_guard.h"

#include "platform/held_files.h"
#include "platform/print_dialog_guard.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPointer>
#include <QPrintDialog>
#include <QSortFilterProxyModel>
#include <QStyle>

namespace chooserguard {

namespace {

// Icons and type names from the name alone. Qt's providers ask the MIME
// database, which opens every file whose name does not settle its type (the
// journal, "-wal" and "-shm" files among them) to read its first bytes.
// The icons are made once, here: a provider may be asked from another thread.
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

// Models keep a plain pointer to their provider, and some may outlive the
// application object: the one provider lives as long as the process.
NameOnlyIcons *icons()
{
    static NameOnlyIcons *provider = new NameOnlyIcons;
    return provider;
}

// Leaves the files of the program's open databases out of a chooser's lists.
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

// A file system model takes in what its thread found through queued calls,
// and asks its provider for each file's icon and type only then: the first
// such call is the last moment to give it ours. A chooser is guarded as it
// is readied to show.
class Watch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MetaCall:
        case QEvent::Timer:
            if (auto *model = qobject_cast<QFileSystemModel *>(watched))
                guard(model);
            break;
        case QEvent::Polish:
        case QEvent::Show:
            if (auto *dialog = qobject_cast<QFileDialog *>(watched))
                guard(dialog);
            else if (auto *print = qobject_cast<QPrintDialog *>(watched))
                printdialogguard::guard(print);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void install()
{
    static QPointer<Watch> watch;
    if (watch || !QCoreApplication::instance())
        return;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    watch = new Watch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

void guard(QFileSystemModel *model)
{
    if (model->iconProvider() != icons())
        model->setIconProvider(icons());
}

void guard(QFileDialog *dialog)
{
    if (!dialog->testOption(QFileDialog::DontUseNativeDialog))
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (dialog->iconProvider() != icons())
        dialog->setIconProvider(icons());
    // A proxy of someone else's stays: the dialog takes one only, over its
    // own model.
    if (!dialog->proxyModel())
        dialog->setProxyModel(new WithoutHeldFiles(dialog));
}

} // namespace chooserguard
