#include "shell/settings.h"

#include "platform/appdirs.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "db/program_globals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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
    const IniFile ini = Ayarlar();
    GDisplayFormat = ini.readString(QStringLiteral("ZVK_GENEL"), QStringLiteral("GDisplayFormat"),
                                    QStringLiteral("#,###0.##"));
    GEditFormat = ini.readString(QStringLiteral("ZVK_GENEL"), QStringLiteral("GEditFormat"), QStringLiteral("###0.##"));
    DEF_NAT_FOR = ini.readString(QStringLiteral("ZVK_GENEL"), QStringLiteral("DEF_NAT_FOR"), QStringLiteral("###"));
    MNSYMBOL = ini.readString(QStringLiteral("ZVK_GENEL"), QStringLiteral("MNSYMBOL"), QStringLiteral(" TL"));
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
    QString text = cp1254::decodeTextFile(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(u'\n');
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

bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDir src(from);
    const QFileInfoList entries = src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &e : entries) {
        const QString dest = to + u'/' + e.fileName();
        if (e.isDir() && !e.isSymLink()) {
            if (!copyTree(e.absoluteFilePath(), dest))
                return false;
        } else {
            if (QFileInfo::exists(dest) && !QFile::remove(dest))
                return false;
            if (!QFile::copy(e.absoluteFilePath(), dest))
                return false;
        }
    }
    return true;
}

} // namespace

bool CopyFolder(const QString &source, const QString &target)
{
    QString src = source;
    while (src.endsWith(u'/') && src.size() > 1)
        src.chop(1);
    const QFileInfo si(src);
    if (!si.isDir())
        return false;
    const QString dest = QDir(target).absolutePath() + u'/' + si.fileName();
    // Copying a folder into itself would never end.
    if ((dest + u'/').startsWith(si.absoluteFilePath() + u'/'))
        return false;
    return copyTree(si.absoluteFilePath(), dest);
}

