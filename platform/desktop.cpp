#include "platform/desktop.h"

#include <QDesktopServices>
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
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("mailto") || url.hasQuery())
        return false;
    if (handler())
        return handler()({Action::OpenMail, url.toString(), {}, {}});
    return QDesktopServices::openUrl(url);
}

bool openFile(const QString &path)
{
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

void setHandler(Handler h)
{
    handler() = std::move(h);
}

Recorder::Recorder(bool result)
{
    setHandler([this, result](const Action &a) {
        m_actions.push_back(a);
        return result;
    });
}

Recorder::~Recorder()
{
    setHandler({});
}

} // namespace desktop
