/*
 * Sends each request to open an address, mail link, file or program to one process-wide handler
 * when one is set, and otherwise to Qt's desktop services or a detached process. The OrSay
 * variants add a message dialog when that fails. Recorder installs a handler that logs each action
 * and answers with a fixed result.
 */
#include "platform/desktop.h"

#include "platform/messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace desktop {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}
} // namespace

bool openUrl(const QString &address)
{
    // Parsing and the scheme check run before the handler, so a handler only ever sees valid http
    // or https addresses in Qt's normalised form.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (handler())
        return handler()({Action::OpenUrl, url.toString(), {}, {}});
    return QDesktopServices::openUrl(url);
}

bool openMail(const QString &mailtoUrl)
{
    const QUrl url(mailtoUrl.trimmed(), QUrl::StrictMode);
    // A mailto link with a query part is refused.
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("mailto") || url.hasQuery())
        return false;
    if (handler())
        return handler()({Action::OpenMail, url.toString(), {}, {}});
    return QDesktopServices::openUrl(url);
}

bool openFile(const QString &path)
{
    // The handler gets the path before the existence check, so a handler also sees paths that do
    // not exist.
    if (handler())
        return handler()({Action::OpenFile, path, {}, {}});
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool startProcess(const QString &program, const QStringList &arguments, const QString &workingDir)
{
    if (handler())
        return handler()({Action::StartProcess, program, arguments, workingDir});
    return QProcess::startDetached(program, arguments, workingDir);
}

bool openUrlOrSay(const QString &address, QWidget *parent)
{
    if (openUrl(address))
        return true;
    msg::dialog(msg::Kind::Warning,
                QStringLiteral("\r\nAdres tarayıcıda açılamadı:\r\n\r\n") + address +
                    QStringLiteral("\r\n\r\nAdresi tarayıcınıza kendiniz yazabilirsiniz."),
                msg::Ok, msg::Ok, parent);
    return false;
}

bool openFileOrSay(const QString &path, QWidget *parent)
{
    if (openFile(path))
        return true;
    msg::dialog(msg::Kind::Warning,
                QStringLiteral("\r\nDosya açılamadı:\r\n\r\n") + QDir::toNativeSeparators(path) +
                    QStringLiteral("\r\n\r\nBu dosyayı açacak bir program bulunamadı; dosyayı bu konumdan kendiniz "
                                   "açabilirsiniz."),
                msg::Ok, msg::Ok, parent);
    return false;
}

bool startProcessOrSay(const QString &program, const QStringList &arguments, const QString &workingDir,
                       QWidget *parent)
{
    if (startProcess(program, arguments, workingDir))
        return true;
    msg::dialog(msg::Kind::Error,
                QStringLiteral("\r\nProgram başlatılamadı:\r\n\r\n") + QDir::toNativeSeparators(program), msg::Ok,
                msg::Ok, parent);
    return false;
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

Recorder::Recorder(bool result)
{
    // Replaces whatever handler was set; the lambda holds this, so the Recorder must stay alive
    // while its handler is installed.
    setHandler([this, result](const Action &a) {
        m_actions.push_back(a);
        return result;
    });
}

Recorder::~Recorder()
{
    // Clears the handler rather than restoring an earlier one, so later calls go back to the
    // desktop services.
    setHandler({});
}

} // namespace desktop
