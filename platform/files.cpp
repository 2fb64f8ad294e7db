#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString joinPath(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return name;
    if (dir.endsWith(u'/'))
        return dir + name;
    return dir + u'/' + name;
}

QString findFileNoCase(const QString &dir, const QString &name)
{
    const QString exact = joinPath(dir, name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
                                    .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                               QDir::Name);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(dir, e);
    return exact;
}

bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = f.errorString();
    f.cancelWriting();
    return false;
}

bool ExtractResourceToFile(const QString &resourceName, const QString &fileName, bool overwrite)
{
    if (QFileInfo::exists(fileName)) {
        if (!overwrite)
            return true;
        if (!QFile::remove(fileName))
            return false;
    }
    QFile res(QStringLiteral(":/resources/") + resourceName);
    if (!res.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = res.readAll();
    // Default settings name folders under the user's home folder.
    data.replace("%HOME%", QDir::homePath().toUtf8());
    data.replace("\r\n", "\n");
    data.replace("\n", "\r\n");
    return writeFileAtomic(fileName, data);
}
