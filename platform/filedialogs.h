#pragma once
#include <QString>

#include "platform/scoped_handler.h"

#include <functional>

class QWidget;

// File and folder choosers, answered by a handler in tests.
namespace filedlg {

struct Request {
    enum Type { Open, Save, Folder } type = Open;
    QString caption;
    QString dir;
    QString filter;
    bool confirmOverwrite = true; // Save: the dialog asks before replacing a file
};

QString openFile(QWidget *parent, const QString &caption, const QString &dir = {},
                 const QString &filter = {});
// With confirmOverwrite false the caller asks itself before replacing a file.
QString saveFile(QWidget *parent, const QString &caption, const QString &dir = {},
                 const QString &filter = {}, bool confirmOverwrite = true);
QString folder(QWidget *parent, const QString &caption, const QString &dir = {});

using Handler = std::function<QString(const Request &)>;
void setHandler(Handler handler);

using ScopedHandler = ScopedInstall<Handler, &setHandler>;

} // namespace filedlg
