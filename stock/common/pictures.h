#pragma once
// Pictures of stock cards and addresses: their folders, their file names,
// the fit option, and copying a chosen file into a folder in two steps so
// that a failed database write leaves the folder as it was. The database
// keeps only a bare file name; a name read from it is used only when it is
// a bare name inside the picture folder.
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace pictures {

// The folder of the cards of a company: `sres` of section AYARLAR + code,
// or AppDir + "resimler/" + code; always ends with "/".
QString CardPictureDir(const QString &companyCode);
// The folder of the address pictures: `ares` + "adresdef/", or AppDir +
// "resimler/adresdef/"; always ends with "/".
QString AddressPictureDir();
// Creates the folder with its missing parents.
bool EnsureFolder(const QString &dir);

// A file name without any folder part: no "/" or "\", not "." or "..", no "..".
bool IsBareFileName(const QString &name);
// dir + name for a stored name; empty when the name is empty or not bare.
QString StoredPicturePath(const QString &dir, const QString &storedName);
// Whether the stored picture's file is there.
bool StoredPictureExists(const QString &dir, const QString &storedName);

// The card's id followed by the chosen file's extension, dot included
// (57 and "foto.JPG" give "57.JPG").
QString CardPictureName(std::int32_t id, const QString &sourceFile);
// The address's SN, then the moment of adding as "DD HH NN SS ZZ " (each
// part followed by a blank, milliseconds with at least two digits), then the
// extension: 17, the 12th at 14:05:33.123 and "a.jpg" give "1712 14 05 33 123 .jpg".
QString AddressPictureName(std::int32_t sn, const QDateTime &moment, const QString &sourceFile);

// Whether two paths name the same file.
bool SameFile(const QString &a, const QString &b);

// "Resmi Otomatik Sığdır": the card editor reads resimotosigdir as a
// Boolean (any non-zero number), the address book as text ("1" only).
bool CardPictureFit();
bool AddressPictureFit();
void WritePictureFit(bool fit);

// Removes a stored picture (a bare name only); true when it is gone.
bool RemovePicture(const QString &dir, const QString &storedName);

// A picture copied beside its target first and put in place only when the
// record that names it has been written. Discarded when it goes out of scope
// without commit().
class StagedCopy
{
public:
    StagedCopy() = default;
    ~StagedCopy() { discard(); }
    StagedCopy(const StagedCopy &) = delete;
    StagedCopy &operator=(const StagedCopy &) = delete;

    // Copies `source` next to dir + name; false and error() when it fails.
    bool stage(const QString &source, const QString &dir, const QString &name);
    // Replaces the target (an older file of that name goes first).
    bool commit();
    void discard();
    bool staged() const { return !m_temp.isEmpty(); }
    const QString &error() const { return m_error; }

private:
    QString m_temp, m_target, m_error;
};

} // namespace pictures
