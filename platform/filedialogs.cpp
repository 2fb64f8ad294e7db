#include "platform/filedialogs.h"

#include <QFileDialog>

namespace filedlg {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}
} // namespace

QString openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (handler())
        return handler()({Request::Open, caption, dir, filter});
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                 bool confirmOverwrite)
{
    if (handler())
        return handler()({Request::Save, caption, dir, filter, confirmOverwrite});
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                        confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

QString folder(QWidget *parent, const QString &caption, const QString &dir)
{
    if (handler())
        return handler()({Request::Folder, caption, dir, {}});
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace filedlg
