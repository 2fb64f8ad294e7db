#include "shell/settings.h"

#include "platform/appdirs.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/held_files.h"
#include "platform/protected_files.h"
#include "db/db_connection.h"
#include "db/program_globals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using namespace ProgramGlobals;

QString AyarlarPath()
{
    return findFileNoCase(AppDir, QStringLiteral("Ayarlar.ini"));
}

IniFile Ayarlar()
{
    return IniFile(AyarlarPath());
}

QString DefaultAutoBackupDir()
{
    return QDir::homePath() + QStringLiteral("/STOK OTO Yedek/");
}

QString DefaultDefaultBackupDir()
{
    return QDir::homePath() + QStringLiteral("/STOK Yedek/");
}

void LoadNumberFormats()
{
    // A key the file lacks reads as in the default file the program writes:
    // a folder whose settings were written by hand, or that has none yet,
    // shows amounts as a folder with the default file does.
    const IniFile defaults(QStringLiteral(":/resources/RESOURCE_1"));
    const IniFile ini = Ayarlar();
    const QString section = QStringLiteral("ZVK_GENEL");
    const auto read = [&](const char *key) {
        const QString k = QString::fromLatin1(key);
        return ini.valueExists(section, k) ? ini.readString(section, k) : defaults.readString(section, k);
    };
    GDisplayFormat = read("GDisplayFormat");
    GEditFormat = read("GEditFormat");
    DEF_NAT_FOR = read("DEF_NAT_FOR");
    MNSYMBOL = read("MNSYMBOL");
}

void LoadBackupFolders()
{
    AutoBackupDir = DefaultAutoBackupDir();
    DefaultBackupDir = DefaultDefaultBackupDir();
    const IniFile ini = Ayarlar();
    if (!ini.exists())
        return;
    AutoBackupDir = ini.readString(QStringLiteral("AYARLAR"), QStringLiteral("ZVKOtoBackup"), AutoBackupDir);
    DefaultBackupDir = ini.readString(QStringLiteral("AYARLAR"), QStringLiteral("ZVKDefaultBackup"), DefaultBackupDir);
}

QString GetTextAfterHash(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    // Company names may hold a "#" themselves; the code never does.
    const int at = text.lastIndexOf(u'#');
    if (at < 0)
        return {};
    QString rest = text.mid(at + 1);
    // Trim blanks and control characters at both ends.
    int b = 0, e = rest.size();
    while (b < e && rest[b].unicode() <= 32)
        ++b;
    while (e > b && rest[e - 1].unicode() <= 32)
        --e;
    return rest.mid(b, e - b);
}

QString GetTextBlock(const QString &startLine, const QString &endLine, const QString &fileName)
{
    QFile f(AppDir + fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return TextBlock(cp1254::decodeTextFile(f.readAll()), startLine, endLine);
}

QString TextBlock(const QString &text, const QString &startLine, const QString &endLine)
{
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    QString out;
    bool inside = false;
    for (const QString &line : lines) {
        if (line == endLine)
            break;
        if (inside) {
            if (line != startLine)
                out += line + QStringLiteral("\r\n");
        } else if (line == startLine) {
            inside = true;
        }
    }
    return out;
}

QString GetWindowsFolder()
{
    return appdirs::winDir();
}

namespace {

// The open database is copied through its connection, in one consistent
// piece with what its journal holds: opening its files here would drop the
// connection's locks. The journal files themselves are left out.
bool copyHeldDatabase(const QString &from, const QString &to, QString *error)
{
    for (const char *journal : {"-wal", "-shm", "-journal"})
        if (from.endsWith(QLatin1String(journal)))
            return true;
    DbConnection *c = appdb::current();
    if (!c || c->settings().provider != DbSettings::Provider::SQLite ||
        !heldfiles::sameFile(c->settings().sqliteFile, from)) {
        *error = from + QStringLiteral(": açık bir veri tabanı, kopyalanamadı");
        return false;
    }
    QSqlQuery q(c->db());
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(to);
    if (!q.exec()) {
        *error = from + QStringLiteral(": kopyalanamadı\r\n") + q.lastError().text();
        return false;
    }
    return true;
}

bool copyTree(const QString &from, const QString &to, QString *error)
{
    if (!QDir().mkpath(to)) {
        *error = to + QStringLiteral(": klasör oluşturulamadı");
        return false;
    }
    QDir src(from);
    const QFileInfoList entries = src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        const QString dest = to + u'/' + e.fileName();
        if (QFileInfo(dest).isSymLink() || QFileInfo::exists(dest)) {
            if (QFileInfo(dest).isDir() && !QFileInfo(dest).isSymLink()) {
                // An existing folder is merged into.
            } else if (!QFile::remove(dest)) {
                *error = dest + QStringLiteral(": silinemedi");
                return false;
            }
        }
        if (e.isSymLink()) {
            // A link is copied as a link: following it could lead back into
            // the folder being copied and never end.
            if (!QFile::link(e.symLinkTarget(), dest)) {
                *error = dest + QStringLiteral(": bağlantı oluşturulamadı");
                return false;
            }
        } else if (e.isDir()) {
            if (!copyTree(e.absoluteFilePath(), dest, error))
                return false;
        } else if (heldfiles::isHeld(e.absoluteFilePath())) {
            if (!copyHeldDatabase(e.absoluteFilePath(), dest, error))
                return false;
        } else if (!QFile::copy(e.absoluteFilePath(), dest)) {
            *error = e.absoluteFilePath() + QStringLiteral(": kopyalanamadı");
            return false;
        }
    }
    return true;
}

// The canonical form of a path whose end may not exist yet: the nearest
// existing folder resolved (links and ".." gone), the rest appended.
QString canonicalOf(const QString &path)
{
    QString head = QDir::cleanPath(QDir(path).absolutePath());
    QString tail;
    while (!head.isEmpty() && !QFileInfo::exists(head)) {
        const int slash = head.lastIndexOf(u'/');
        if (slash < 0)
            break;
        tail = head.mid(slash) + tail;
        head = head.left(slash);
    }
    const QString c = QFileInfo(head.isEmpty() ? QStringLiteral("/") : head).canonicalFilePath();
    return QDir::cleanPath(c + tail);
}

} // namespace

bool CopyFolder(const QString &source, const QString &target, QString *error)
{
    QString ignored;
    QString &why = error ? *error : ignored;
    const QFileInfo si(QDir::cleanPath(source));
    if (!si.isDir()) {
        why = source + QStringLiteral(": klasör bulunamadı");
        return false;
    }
    const QString src = si.canonicalFilePath();
    // Resolved to its end: a link there may lead back into the source.
    const QString dest = canonicalOf(canonicalOf(target) + u'/' + si.fileName());
    // Compared as canonical paths, so a link to the source folder is seen
    // for what it is: copying a folder into itself would never end.
    if (dest == src || dest.startsWith(src + u'/')) {
        why = QStringLiteral("Hedef klasör kopyalanan klasörün içinde: ") + QDir::toNativeSeparators(dest);
        return false;
    }
    for (const QString &clash : FolderCopyClashes(source, target))
        if (protectedfiles::isProtected(clash)) {
            why = protectedfiles::refusalText(clash).mid(2);
            return false;
        }
    return copyTree(src, dest, &why);
}

namespace {

void collectClashes(const QString &from, const QString &to, QStringList &out)
{
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        const QFileInfo dest(to + u'/' + e.fileName());
        if (e.isDir() && !e.isSymLink() && dest.isDir() && !dest.isSymLink())
            collectClashes(e.absoluteFilePath(), dest.filePath(), out);
        else if (dest.isSymLink() || dest.exists())
            out << dest.filePath();
    }
}

} // namespace

QStringList FolderCopyClashes(const QString &source, const QString &target)
{
    const QFileInfo si(QDir::cleanPath(source));
    QStringList out;
    if (si.isDir())
        collectClashes(si.canonicalFilePath(), canonicalOf(canonicalOf(target) + u'/' + si.fileName()), out);
    return out;
}

QString FolderCopyQuestion(const QStringList &clashes)
{
    constexpr qsizetype shown = 10;
    QStringList names;
    for (const QString &c : clashes.mid(0, shown))
        names << QDir::toNativeSeparators(c);
    QString list = names.join(QStringLiteral("\r\n"));
    if (clashes.size() > shown)
        list += QStringLiteral("\r\n... (%1 dosya)").arg(clashes.size());
    return QStringLiteral("\r\nHedef klasörde aynı adlı dosyalar var:\r\n\r\n") + list +
           QStringLiteral("\r\n\r\nBu dosyalar silinip yerlerine programın dosyaları kopyalansın mı?");
}
