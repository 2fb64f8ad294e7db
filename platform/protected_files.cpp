#include "platform/protected_files.h"

#include "platform/appdirs.h"
#include "platform/files.h"
#include "platform/held_files.h"
#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace protectedfiles {

namespace {

// The program folder's own files, by name: the embedded database's (before
// it is made too), the settings and text files, the label reports.
const char *const kProgramFolderFiles[] = {
    "Stok_DB.sqlite", "Ayarlar.ini", "GridAyarlari.ini", "RepSettings.ini",    "helpmsg.txt", "ozel_kod.txt",
    "alertsystem.txt", "alerts.htm", "TStokEx.txt",      "dudode_ayarlar.ini", "rapx.rtm",    "rap2.rtm",
};

const char *const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

QString programFolder()
{
    const QString dir = appdirs::appDir();
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(dir) : canonical;
}

// The path with its folder resolved (links and ".." gone), where the folder exists.
QString located(const QString &path)
{
    const QFileInfo info(path);
    const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
    return dir.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : joinPath(dir, info.fileName());
}

bool lstatOf(const QString &path, struct stat &st)
{
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The name, then every name it leads to: through links, and to the entry
// of its folder that it means ignoring case when it names none itself.
QStringList namesOf(const QString &path)
{
    QStringList out;
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int step = 0; step < 40 && !p.isEmpty(); ++step) {
        const QString here = located(p);
        if (out.contains(here))
            break;
        out << here;
        struct stat st;
        if (!lstatOf(here, st)) {
            const QFileInfo info(here);
            const QString entry = findFileNoCase(info.absolutePath(), info.fileName());
            p = entry != here && lstatOf(entry, st) ? entry : QString();
        } else if (S_ISLNK(st.st_mode)) {
            p = QDir::cleanPath(QFileInfo(here).symLinkTarget());
        } else {
            break;
        }
    }
    return out;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where the name lies makes it the program's: a file of the program folder's
// own, a log, a label group.
bool isProgramFolderFile(const QString &name, const QString &own)
{
    const QFileInfo info(name);
    if (!own.isEmpty() && sameName(info.fileName(), own))
        return false;
    const QString app = programFolder();
    const QString dir = info.absolutePath();
    if (dir == app) {
        for (const char *fixed : kProgramFolderFiles)
            if (sameName(info.fileName(), QLatin1String(fixed)))
                return true;
        // The programs, and the outside programs they start.
        struct stat st;
        return lstatOf(name, st) && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
    }
    const QFileInfo folder(dir);
    if (folder.absolutePath() != app)
        return false;
    return sameName(folder.fileName(), QStringLiteral("AppLogs")) ||
           (sameName(folder.fileName(), QStringLiteral("Veriler")) && sameName(info.suffix(), QStringLiteral("dat")));
}

// Read only from a file that no connection of this process holds.
bool hasDatabaseHeader(const QString &name)
{
    struct stat st;
    if (!lstatOf(name, st) || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    unsigned char head[16] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    static const unsigned char database[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                               'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    static const unsigned char journal[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const bool wal = got >= 4 && head[0] == 0x37 && head[1] == 0x7f && head[2] == 0x06 && (head[3] & 0xfe) == 0x82;
    return (got == 16 && std::memcmp(head, database, 16) == 0) ||
           (got >= 8 && std::memcmp(head, journal, 8) == 0) || wal;
}

// A database, or a file that is the program's by where it lies.
bool isJournaled(const QString &name)
{
    return heldfiles::isHeld(name) || isProgramFolderFile(name, {}) || hasDatabaseHeader(name);
}

// A journal of one of them, whatever it holds now (an empty one too).
bool isCompanion(const QString &name)
{
    for (const char *suffix : kCompanionSuffixes) {
        const QLatin1String s(suffix);
        if (!name.endsWith(s, Qt::CaseInsensitive))
            continue;
        for (const QString &base : namesOf(name.left(name.size() - s.size())))
            if (isJournaled(base))
                return true;
    }
    return false;
}

} // namespace

bool isProtected(const QString &path, const QString &own)
{
    if (path.trimmed().isEmpty())
        return false;
    if (heldfiles::isHeld(path))
        return true;
    const QStringList names = namesOf(path);
    for (const QString &name : names)
        if (heldfiles::isHeld(name))
            return true;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (isProgramFolderFile(names[i], i == 0 ? own : QString()) || isCompanion(names[i]))
            return true;
    for (const QString &name : names)
        if (hasDatabaseHeader(name))
            return true;
    return false;
}

QString refusalText(const QString &path)
{
    return QStringLiteral("\r\nBu dosya programın açık veri tabanına ait; seçilemez.\r\n\r\n") +
           QDir::toNativeSeparators(path);
}

void tell(const QString &path, QWidget *parent)
{
    msg::dialog(msg::Kind::Warning, refusalText(path), msg::Ok, msg::Ok, parent);
}

bool refuse(const QString &path, QWidget *parent, const QString &own)
{
    if (!isProtected(path, own))
        return false;
    tell(path, parent);
    return true;
}

} // namespace protectedfiles
