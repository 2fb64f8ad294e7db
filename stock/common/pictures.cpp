/*
 * Builds picture paths and stores picture files for stock cards and addresses. Folders come from
 * the AYARLAR settings, or a folder under the program folder, and stored names are accepted only
 * as bare file names. StagedCopy writes a new picture in two steps: stage() copies the source to a
 * dot-prefixed temporary beside the target and checks its size; commit() removes the old file and
 * renames the temporary into place. discard() deletes a temporary not yet committed, and stage
 * calls it first.
 */
#include "stock/common/pictures.h"

#include "db/program_globals.h"
#include "platform/protected_files.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pictures {

namespace {

const QString kSection = QStringLiteral("AYARLAR");

// A folder from the settings file, "/" at the end; Windows separators
// of an older file are taken as folder separators.
QString folderSetting(const QString &key)
{
    // A setting of C:\pics becomes C:/pics/, while an empty setting stays empty so callers use
    // their default.
    QString dir = Ayarlar().readString(kSection, key).trimmed();
    dir.replace(u'\\', u'/');
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString withSlash(QString dir)
{
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString extensionOf(const QString &file)
{
    // Suffix with its dot: photo.JPG gives .JPG, and a name without a suffix gives an empty
    // string.
    const QString suffix = QFileInfo(file).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

} // namespace

QString CardPictureDir(const QString &companyCode)
{
    const QString set = folderSetting(QStringLiteral("sres"));
    // The company code becomes a subfolder; with no setting, code 01 gives AppDir + resimler/01/.
    const QString base = set.isEmpty() ? ProgramGlobals::AppDir + QStringLiteral("resimler/") : set;
    return withSlash(base + companyCode);
}

QString AddressPictureDir()
{
    const QString set = folderSetting(QStringLiteral("ares"));
    const QString base = set.isEmpty() ? ProgramGlobals::AppDir + QStringLiteral("resimler/") : set;
    // Address pictures share the default folder but use its adresdef subfolder, with no company
    // level.
    return base + QStringLiteral("adresdef/");
}

bool EnsureFolder(const QString &dir)
{
    // Creates any missing parents; returns true also when the folder already exists.
    return QDir().mkpath(dir);
}

bool IsBareFileName(const QString &name)
{
    // Rejects anything that could leave the folder: separators of either kind, any .., a lone dot,
    // or a NUL character.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return false;
    return name != QStringLiteral(".") && !name.contains(QChar(0));
}

QString StoredPicturePath(const QString &dir, const QString &storedName)
{
    // Empty for a name that is not bare, which each caller below treats as failure.
    return IsBareFileName(storedName) ? withSlash(dir) + storedName : QString();
}

bool StoredPictureExists(const QString &dir, const QString &storedName)
{
    const QString path = StoredPicturePath(dir, storedName);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString CardPictureName(std::int32_t id, const QString &sourceFile)
{
    // Card pictures are named by id plus the source's extension, so id 42 and a.png give 42.png.
    return QString::number(id) + extensionOf(sourceFile);
}

QString AddressPictureName(std::int32_t sn, const QDateTime &moment, const QString &sourceFile)
{
    const QTime t = moment.time();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // With sn 7, day 5, time 14:03:09.450 and a.jpg, the name is 705 14 03 09 450 .jpg.
    return QString::number(sn) + two(moment.date().day()) + u' ' + two(t.hour()) + u' ' + two(t.minute()) + u' ' +
           two(t.second()) + u' ' + two(t.msec()) + u' ' + extensionOf(sourceFile);
}

bool SameFile(const QString &a, const QString &b)
{
    // Compares resolved paths, so a link and its target match; a missing file has no canonical
    // path and never matches.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Both fit readers use the same resimotosigdir key, cards as a bool and addresses as the text 1;
// WritePictureFit writes 1 or 0 for both.
bool CardPictureFit()
{
    return Ayarlar().readBool(kSection, QStringLiteral("resimotosigdir"), false);
}

bool AddressPictureFit()
{
    return Ayarlar().readString(kSection, QStringLiteral("resimotosigdir"), QStringLiteral("0")) ==
           QStringLiteral("1");
}

void WritePictureFit(bool fit)
{
    Ayarlar().writeString(kSection, QStringLiteral("resimotosigdir"), fit ? QStringLiteral("1") : QStringLiteral("0"));
}

bool RemovePicture(const QString &dir, const QString &storedName)
{
    const QString path = StoredPicturePath(dir, storedName);
    // The folder is a setting, the name a stored value.
    if (path.isEmpty() || protectedfiles::isProtected(path))
        return false;
    // A picture that is already gone counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

bool StagedCopy::stage(const QString &source, const QString &dir, const QString &name)
{
    discard();
    m_error.clear();
    const QString target = StoredPicturePath(dir, name);
    if (target.isEmpty()) {
        m_error = QStringLiteral("Geçersiz resim adı: ") + name;
        return false;
    }
    if (protectedfiles::isProtected(target)) {
        m_error = protectedfiles::refusalText(target).mid(2);
        return false;
    }
    if (!EnsureFolder(dir)) {
        m_error = QStringLiteral("Resim klasörü oluşturulamadı: ") + dir;
        return false;
    }
    // The temporary sits beside the target, such as .42.png.yeni for 42.png, so commit can rename
    // instead of copying; a leftover from an earlier attempt is removed first because copy does
    // not overwrite.
    const QString temp = withSlash(dir) + u'.' + name + QStringLiteral(".yeni");
    QFile::remove(temp);
    QFile in(source);
    // QFile::copy never overwrites and says little; the size check catches a short copy.
    if (!in.copy(temp) || QFileInfo(temp).size() != QFileInfo(source).size()) {
        m_error = in.errorString();
        QFile::remove(temp);
        return false;
    }
    // Only a complete copy is recorded; commit relies on m_temp being set.
    m_temp = temp;
    m_target = target;
    return true;
}

bool StagedCopy::commit()
{
    if (m_temp.isEmpty())
        return false;
    // The old picture goes before the rename; if the rename then fails, m_temp is kept so a later
    // commit or discard can still act on it.
    if (QFileInfo::exists(m_target) && !QFile::remove(m_target)) {
        m_error = QStringLiteral("Eski resim silinemedi: ") + m_target;
        return false;
    }
    if (!QFile::rename(m_temp, m_target)) {
        m_error = QStringLiteral("Resim yerine konamadı: ") + m_target;
        return false;
    }
    // m_target is kept; only m_temp marks a pending copy.
    m_temp.clear();
    return true;
}

void StagedCopy::discard()
{
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
    m_temp.clear();
}

} // namespace pictures
