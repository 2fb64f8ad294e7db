#include "platform/files.h"

#include "platform/protected_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <csignal>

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
    // QSaveFile writes where a link leads: never onto a database, or onto a
    // file of the program's that is not the one named.
    if (protectedfiles::isProtected(path, QFileInfo(path).fileName())) {
        if (error)
            *error = protectedfiles::refusalText(path).mid(2);
        return false;
    }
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

QString workDirTemplate()
{
    return QDir::tempPath() + QStringLiteral("/depora-%1-XXXXXX").arg(QCoreApplication::applicationPid());
}

namespace {

bool processRuns(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The files our code puts into its work folders.
bool onlyOurFiles(const QDir &dir)
{
    static const QStringList ours = {QStringLiteral("Stok_DB.sqlite"), QStringLiteral("Stok_DB.sqlite-journal"),
                                     QStringLiteral("layout.ini")};
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries)
        if (!e.isFile() || e.isSymLink() || !ours.contains(e.fileName()))
            return false;
    return true;
}

// A default-named folder tells no owner: one that changed lately may be a
// running program's (a test's output folder, still empty), so only an old
// one counts as left behind.
bool untouchedSinceAnHour(const QFileInfo &dir)
{
    return dir.lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
}

} // namespace

int removeStaleWorkDirs()
{
    static const QRegularExpression own(QStringLiteral("^depora-(\\d+)-[A-Za-z]{6}$"));
    static const QRegularExpression byDefault(QStringLiteral("^(qt_temp|Depora|Vovada Basım)-[A-Za-z]{6}$"));
    QDir temp(QDir::tempPath());
    int removed = 0;
    const QFileInfoList dirs = temp.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &d : dirs) {
        if (d.isSymLink() || !d.isWritable())
            continue;
        const auto m = own.match(d.fileName());
        bool stale = false;
        if (m.hasMatch())
            stale = !processRuns(m.captured(1).toLongLong());
        else if (byDefault.match(d.fileName()).hasMatch())
            stale = untouchedSinceAnHour(d) && onlyOurFiles(QDir(d.absoluteFilePath()));
        if (stale && QDir(d.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

int removeReplaceLeftovers(const QString &path)
{
    const QFileInfo target(path);
    // The six random letters of a replacement's temporary name; a suffix of
    // small letters alone ("backup") is more likely a name someone chose.
    static const QRegularExpression random(QStringLiteral("^[A-Za-z]{6}$"));
    static const QRegularExpression word(QStringLiteral("^[a-z]{6}$"));
    int removed = 0;
    const QFileInfoList entries = target.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        const QString name = e.fileName();
        const QString prefix = target.fileName() + u'.';
        if (e.isSymLink() || name.size() != prefix.size() + 6 || !name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString suffix = name.mid(prefix.size());
        if (random.match(suffix).hasMatch() && !word.match(suffix).hasMatch() && QFile::remove(e.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
