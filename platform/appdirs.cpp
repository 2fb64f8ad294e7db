/*
 * Resolves the program folder and the user data folder, each from a process-wide override when one
 * is set and from Qt otherwise; an empty argument to a setter clears its override.
 */
#include "platform/appdirs.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace appdirs {

namespace {
QString &appOverride()
{
    static QString s;
    return s;
}
QString &winOverride()
{
    static QString s;
    return s;
}
QString withSlash(QString d)
{
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}
} // namespace

QString appDir()
{
    if (!appOverride().isEmpty())
        return appOverride();
    return withSlash(QCoreApplication::applicationDirPath());
}

void setAppDir(const QString &dir)
{
    // The stored override already ends in "/", so appDir returns it unchanged.
    appOverride() = dir.isEmpty() ? QString() : withSlash(dir);
}

QString winDir()
{
    if (!winOverride().isEmpty())
        return winOverride();
    QString d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Trailing slashes go, but a lone "/" stays so the root is never emptied.
    while (d.endsWith(u'/') && d.size() > 1)
        d.chop(1);
    return d;
}

QString scratchDir()
{
    return winDir() + QStringLiteral("/tmdb/");
}

void setWinDir(const QString &dir)
{
    QString d = dir;
    while (d.endsWith(u'/') && d.size() > 1)
        d.chop(1);
    winOverride() = d;
}

} // namespace appdirs
