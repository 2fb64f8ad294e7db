/*
 * Reads and writes OLE compound files. load copies the whole file, checks the header, gathers the
 * allocation table from the sector lists in the header and the DIFAT chain, then checks and reads
 * the directory, the mini allocation table and the mini stream held by the root entry. stream
 * finds a named stream entry, checks its chain in the regular or mini table, and only then reads
 * it, because readChain does no range checks of its own. writeCompoundFile builds a fresh
 * single-stream file on its own, without the reader.
 */
#include "platform/compound_file.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

// Sector numbers above kLastRegular are markers, not sectors; checkChain refuses any chain link
// above it.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kLastRegular = 0xFFFFFFFA;
// Streams shorter than kMiniCutoff bytes live in 64-byte mini sectors inside the mini stream; all
// others use regular sectors.
constexpr int kMiniSectorSize = 64;
constexpr quint32 kMiniCutoff = 4096;
constexpr int kEntrySize = 128;

// A read past the end yields kEndOfChain, so a cut-off table or directory ends a chain instead of
// reading out of bounds; u16 gives 0 in the same case.
quint32 u32(const QByteArray &d, qsizetype at)
{
    return at >= 0 && at + 4 <= d.size() ? qFromLittleEndian<quint32>(d.constData() + at) : kEndOfChain;
}

quint16 u16(const QByteArray &d, qsizetype at)
{
    return at >= 0 && at + 2 <= d.size() ? qFromLittleEndian<quint16>(d.constData() + at) : 0;
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool CompoundFile::load(const QByteArray &data, QString *error)
{
    // Every table is cleared first, so a failed reload never keeps tables from an earlier file.
    m_data = data;
    m_fat.clear();
    m_miniFat.clear();
    m_directory.clear();
    m_miniStream.clear();
    // The file must hold at least the 512-byte header and start with the compound file signature.
    if (m_data.size() < 512 || !m_data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return fail(error, QStringLiteral("Dosya bir OLE bileşik dosyası değil."));
    const int major = u16(m_data, 26), shift = u16(m_data, 30);
    // Only version 3 with 512-byte sectors (shift 9) or version 4 with 4096-byte ones (shift 12)
    // is accepted, with mini sectors of 1 << 6 = 64 bytes and the 4096-byte cutoff the reader
    // assumes.
    if (u16(m_data, 28) != 0xFFFE || !((major == 3 && shift == 9) || (major == 4 && shift == 12)) ||
        u16(m_data, 32) != 6 || u32(m_data, 56) != kMiniCutoff)
        return fail(error, QStringLiteral("Dosya başlığı bozuk."));
    m_sectorSize = 1 << shift;
    // For example, a 5120-byte file with 512-byte sectors has 5120 / 512 - 1 = 9 sectors, numbered
    // 0 to 8, with sector n starting at byte (n + 1) * 512; a trailing partial sector is not
    // counted.
    m_sectors = m_data.size() / m_sectorSize - 1; // the header fills the first sector
    if (m_sectors <= 0)
        return fail(error, QStringLiteral("Dosya yarıda kesilmiş."));

    // The sectors of the allocation table: 109 in the header, the rest in
    // a chain of DIFAT sectors whose last entry names the next one.
    const quint32 fatCount = u32(m_data, 44);
    const quint32 difatCount = u32(m_data, 72);
    // Each DIFAT sector lists sectorSize / 4 - 1 table sectors, and its last slot points to the
    // next DIFAT sector: 127 for 512-byte sectors, so 300 table sectors need (300 - 109 + 126) /
    // 127 = 2 DIFAT sectors.
    const qint64 perDifat = m_sectorSize / 4 - 1;
    const qint64 neededDifat = fatCount > 109 ? (qint64(fatCount) - 109 + perDifat - 1) / perDifat : 0;
    // DIFAT sectors beyond those the table needs are never read.
    if (fatCount == 0 || fatCount > quint64(m_sectors) || difatCount < quint64(neededDifat))
        return fail(error, QStringLiteral("Ayırma tablosu bozuk."));
    std::vector<quint32> fatSectors;
    // take records the first fatCount listed sectors, each of which must lie in the file; every
    // later slot must be marked free or end-of-chain, or the table is refused.
    auto take = [&](quint32 s) {
        if (fatSectors.size() < fatCount) {
            fatSectors.push_back(s);
            return s < m_sectors;
        }
        return s == kFreeSector || s == kEndOfChain; // unused entries say so
    };
    for (int i = 0; i < 109; ++i)
        if (!take(u32(m_data, 76 + 4 * i)))
            return fail(error, QStringLiteral("Ayırma tablosu bozuk."));
    quint32 difat = u32(m_data, 68);
    // Only the needed DIFAT sectors are walked, and each must lie in the file before its slots are
    // read.
    for (qint64 n = 0; n < neededDifat; ++n) {
        if (difat >= m_sectors)
            return fail(error, QStringLiteral("Ayırma tablosu bozuk."));
        const qsizetype at = qsizetype(difat + 1) * m_sectorSize;
        for (qint64 i = 0; i < perDifat; ++i)
            if (!take(u32(m_data, at + 4 * i)))
                return fail(error, QStringLiteral("Ayırma tablosu bozuk."));
        difat = u32(m_data, at + 4 * perDifat);
    }
    m_fat.reserve(fatSectors.size() * size_t(m_sectorSize / 4));
    // The table sectors are joined in listed order, so entry n of m_fat names the sector that
    // follows sector n.
    for (quint32 s : fatSectors) {
        const qsizetype at = qsizetype(s + 1) * m_sectorSize;
        for (int i = 0; i < m_sectorSize / 4; ++i)
            m_fat.push_back(u32(m_data, at + 4 * i));
    }

    // The directory: a chain of 128-byte entries, the root entry first.
    const quint32 dirStart = u32(m_data, 48);
    // The directory's size is not stored, so size -1 checks the chain to its end.
    if (!checkChain(dirStart, -1, false, nullptr))
        return fail(error, QStringLiteral("Dosyanın dizini bozuk."));
    m_directory = readChain(dirStart, -1, false);
    // Entry 0 must be of type 5, the root.
    if (m_directory.size() < kEntrySize || m_directory[66] != 5)
        return fail(error, QStringLiteral("Dosyanın dizini bozuk."));
    for (qsizetype at = 0; at + kEntrySize <= m_directory.size(); at += kEntrySize) {
        const int nameBytes = u16(m_directory, at + 64);
        const int type = static_cast<quint8>(m_directory[at + 66]);
        // Names are UTF-16 and their length counts a terminator, so every used entry needs at
        // least 2 bytes.
        if (nameBytes > 64 || nameBytes % 2 != 0 || (type != 0 && nameBytes < 2))
            return fail(error, QStringLiteral("Dosyanın dizininde bir adın uzunluğu geçersiz."));
        if (type != 0 && type != 1 && type != 2 && type != 5)
            return fail(error, QStringLiteral("Dosyanın dizini bozuk."));
    }

    // The mini stream (in the root entry) and its allocation table hold the
    // streams below 4096 bytes.
    const quint32 miniFatStart = u32(m_data, 60);
    const quint32 miniFatCount = u32(m_data, 64);
    // The mini table's chain must cover miniFatCount whole sectors; each of its 4-byte entries
    // names the next mini sector.
    if (miniFatCount > 0) {
        if (miniFatCount > quint64(m_sectors) ||
            !checkChain(miniFatStart, qint64(miniFatCount) * m_sectorSize, false, nullptr))
            return fail(error, QStringLiteral("Küçük akışların ayırma tablosu bozuk."));
        const QByteArray bytes = readChain(miniFatStart, qint64(miniFatCount) * m_sectorSize, false);
        for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
            m_miniFat.push_back(u32(bytes, i));
    }
    const quint32 rootStart = u32(m_directory, 116);
    // Version 3 keeps the size in 32 bits, while version 4 reads 64 bits and a negative value is
    // refused.
    const qint64 rootSize = major == 3 ? u32(m_directory, 120) : qFromLittleEndian<qint64>(m_directory.constData() + 120);
    if (rootSize < 0)
        return fail(error, QStringLiteral("Küçük akışlar bozuk."));
    // With an empty mini stream, m_miniStream stays empty, so any later non-empty mini chain fails
    // the size check in checkChain.
    if (rootSize > 0) {
        if (!checkChain(rootStart, rootSize, false, nullptr))
            return fail(error, QStringLiteral("Küçük akışlar bozuk."));
        m_miniStream = readChain(rootStart, rootSize, false);
    }
    return true;
}

// Follows a chain with the loop and the range checked at every step; with
// a size, the chain must be long enough to hold it.
bool CompoundFile::checkChain(quint32 start, qint64 size, bool mini, QString *error) const
{
    const std::vector<quint32> &table = mini ? m_miniFat : m_fat;
    const qint64 sectorSize = mini ? kMiniSectorSize : m_sectorSize;
    const qint64 available = mini ? m_miniStream.size() / kMiniSectorSize : m_sectors;
    // A size larger than all available sectors fails before the walk.
    if (size > qint64(available) * sectorSize)
        return fail(error, QStringLiteral("akış dosyadan büyük"));
    // needed is size / sectorSize rounded up: 1000 bytes in mini sectors need (1000 + 63) / 64 =
    // 16. Size 0 needs none, so the loop breaks at once and any start passes.
    const qint64 needed = size < 0 ? -1 : (size + sectorSize - 1) / sectorSize;
    // seen marks visited sectors, so a chain that comes back to one fails instead of looping
    // forever.
    std::vector<bool> seen(size_t(std::max<qint64>(available, 0)), false);
    qint64 length = 0;
    for (quint32 s = start; s != kEndOfChain; s = table[s]) {
        if (needed >= 0 && length == needed)
            break; // long enough; what follows is not read
        // Each link is checked against the markers, the sectors available and the table length
        // before table or seen is indexed with it.
        if (s > kLastRegular || s >= available || s >= table.size() || seen[s])
            return fail(error, QStringLiteral("sektör zinciri bozuk"));
        seen[s] = true;
        ++length;
    }
    // A chain shorter than its size fails; without a size, an empty chain fails.
    if ((needed >= 0 && length < needed) || (size < 0 && length == 0))
        return fail(error, QStringLiteral("sektör zinciri akıştan kısa"));
    return true;
}

// Assumes checkChain passed for the same arguments: it indexes the table and source unchecked,
// appends whole sectors until size is reached, then trims the last one. Regular sector s starts at
// (s + 1) * sectorSize, past the header; mini sector s starts at s * 64 in the mini stream.
QByteArray CompoundFile::readChain(quint32 start, qint64 size, bool mini) const
{
    const std::vector<quint32> &table = mini ? m_miniFat : m_fat;
    const int sectorSize = mini ? kMiniSectorSize : m_sectorSize;
    const QByteArray &source = mini ? m_miniStream : m_data;
    QByteArray out;
    if (size >= 0)
        out.reserve(size);
    for (quint32 s = start; s != kEndOfChain && (size < 0 || out.size() < size); s = table[s])
        out.append(source.constData() + (mini ? qsizetype(s) : qsizetype(s) + 1) * sectorSize, sectorSize);
    if (size >= 0)
        out.truncate(size);
    return out;
}

// Entries are scanned in order, and the index of the first stream entry (type 2) whose name
// matches without regard to case is returned, or -1; root and storage entries never match.
int CompoundFile::findEntry(const QString &name) const
{
    for (qsizetype at = 0; at + kEntrySize <= m_directory.size(); at += kEntrySize) {
        const int nameBytes = u16(m_directory, at + 64);
        if (m_directory[at + 66] != 2 || nameBytes < 2)
            continue;
        // The stored length counts the terminator, so nameBytes / 2 - 1 characters are read.
        const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_directory.constData() + at),
                                                 nameBytes / 2 - 1);
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(at / kEntrySize);
    }
    return -1;
}

bool CompoundFile::contains(const QString &name) const
{
    return findEntry(name) >= 0;
}

bool CompoundFile::stream(const QString &name, QByteArray &out, QString *error) const
{
    // Cleared first, so out is empty on every failure.
    out.clear();
    const int index = findEntry(name);
    if (index < 0)
        return fail(error, QStringLiteral("Dosyada \"%1\" akışı yok.").arg(name));
    const qsizetype at = qsizetype(index) * kEntrySize;
    const quint32 start = u32(m_directory, at + 116);
    // Version 3 files keep 32 bits of size; old writers leave junk above them.
    const qint64 size = m_sectorSize == 512 ? u32(m_directory, at + 120)
                                            : qFromLittleEndian<qint64>(m_directory.constData() + at + 120);
    // A size below 4096 picks the mini table; a stream of exactly 4096 bytes uses regular sectors.
    const bool mini = size < kMiniCutoff;
    QString why;
    if (size < 0 || !checkChain(start, size, mini, &why))
        return fail(error, QStringLiteral("Dosyadaki \"%1\" akışı okunamıyor (%2).").arg(name, why));
    out = readChain(start, size, mini);
    return true;
}

// Returns empty both when the file or stream cannot be read and when the stream itself is empty.
QByteArray readCompoundStream(const QString &path, const QString &streamName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    CompoundFile cf;
    QByteArray out;
    if (!cf.load(f.readAll()) || !cf.stream(streamName, out))
        return {};
    return out;
}

namespace {

void put16(QByteArray &b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

} // namespace

// Writes version 3 with the header, then the table sectors, DIFAT sectors, directory, mini table
// (small streams only) and data, in that order.
QByteArray writeCompoundFile(const QString &streamName, const QByteArray &stream)
{
    constexpr int sector = 512, perSector = sector / 4;
    const qint64 size = stream.size();
    const bool small = size < kMiniCutoff;
    // A 100-byte stream takes 2 mini sectors, 128 bytes, which fit in 1 regular data sector.
    const qint64 miniSectors = small ? (size + kMiniSectorSize - 1) / kMiniSectorSize : 0;
    const qint64 dataBytes = small ? miniSectors * kMiniSectorSize : size;
    const qint64 dataSectors = (dataBytes + sector - 1) / sector;
    const qint64 miniFatSectors = small ? 1 : 0; // 64 mini sectors at most, 256 bytes of table
    // Enough table sectors for everything, the table and its DIFAT included.
    qint64 fat = 1, difat = 0;
    // fat grows until its entries cover every sector, its own and the DIFAT's included: for a
    // 10000-byte stream dataSectors is 20, and fat = 1 already covers 128 >= 1 + 0 + 1 + 0 + 20.
    for (;;) {
        // The header lists up to 109 table sectors and each DIFAT sector 127 more, so this is (fat
        // - 109) / 127 rounded up.
        difat = fat > 109 ? (fat - 109 + perSector - 2) / (perSector - 1) : 0;
        if (fat * perSector >= fat + difat + 1 + miniFatSectors + dataSectors)
            break;
        ++fat;
    }
    // For the 10000-byte stream the directory is sector 1 and the data starts at sector 2, 22
    // sectors in all; for the 100-byte stream the directory is 1, the mini table 2 and the data 3.
    const quint32 dirAt = quint32(fat + difat), miniFatAt = dirAt + 1, dataAt = quint32(miniFatAt + miniFatSectors);
    const qint64 total = dataAt + dataSectors;

    // The buffer starts zero-filled, so untouched header fields, name terminators and unused
    // entries stay zero.
    QByteArray out((total + 1) * sector, '\0');
    auto sectorAt = [&](qint64 s) { return (s + 1) * sector; };
    // Header.
    out.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(out, 24, 0x003E);
    put16(out, 26, 3);
    put16(out, 28, 0xFFFE);
    put16(out, 30, 9);
    put16(out, 32, 6);
    put32(out, 44, quint32(fat));
    put32(out, 48, dirAt);
    put32(out, 56, kMiniCutoff);
    put32(out, 60, small ? miniFatAt : kEndOfChain);
    put32(out, 64, quint32(miniFatSectors));
    // The first DIFAT sector sits right after the table sectors.
    put32(out, 68, difat ? quint32(fat) : kEndOfChain);
    put32(out, 72, quint32(difat));
    for (int i = 0; i < 109; ++i)
        put32(out, 76 + 4 * i, i < fat ? quint32(i) : kFreeSector);
    // DIFAT sectors: the table sectors beyond the first 109, then the next one.
    for (qint64 d = 0; d < difat; ++d) {
        const qsizetype at = sectorAt(fat + d);
        for (int i = 0; i < perSector - 1; ++i) {
            const qint64 listed = 109 + d * (perSector - 1) + i;
            put32(out, at + 4 * i, listed < fat ? quint32(listed) : kFreeSector);
        }
        put32(out, at + 4 * (perSector - 1), d + 1 < difat ? quint32(fat + d + 1) : kEndOfChain);
    }
    // The allocation table.
    auto setFat = [&](qint64 s, quint32 v) { put32(out, sectorAt(s / perSector) + 4 * (s % perSector), v); };
    // Every slot starts free; then table, DIFAT, directory and mini table sectors get their
    // markers, and the data sectors form one chain.
    for (qint64 s = 0; s < fat * perSector; ++s)
        setFat(s, kFreeSector);
    for (qint64 s = 0; s < fat; ++s)
        setFat(s, kFatSector);
    for (qint64 s = fat; s < fat + difat; ++s)
        setFat(s, kDifatSector);
    setFat(dirAt, kEndOfChain);
    if (small)
        setFat(miniFatAt, kEndOfChain);
    for (qint64 s = 0; s < dataSectors; ++s)
        setFat(dataAt + s, s + 1 < dataSectors ? quint32(dataAt + s + 1) : kEndOfChain);
    // The mini stream's table.
    if (small) {
        // Mini sectors 0 to miniSectors - 1 are chained in order; they always fit in one table
        // sector because small streams stay below 4096 bytes.
        for (int i = 0; i < perSector; ++i)
            put32(out, sectorAt(miniFatAt) + 4 * i,
                  i < miniSectors ? (i + 1 < miniSectors ? quint32(i + 1) : kEndOfChain) : kFreeSector);
    }
    // The directory: the root entry, the stream, two unused entries.
    auto entry = [&](int index, const QString &name, quint8 type, quint32 child, quint32 start, quint32 length) {
        const qsizetype at = sectorAt(dirAt) + qsizetype(index) * kEntrySize;
        // Names are cut to 31 characters; the length counts them plus a terminator in bytes, so
        // "Root Entry" gives 22.
        for (int i = 0; i < name.size() && i < 31; ++i)
            put16(out, at + 2 * i, name[i].unicode());
        put16(out, at + 64, name.isEmpty() ? 0 : quint16((std::min<int>(name.size(), 31) + 1) * 2));
        out[at + 66] = char(type);
        out[at + 67] = char(type ? 1 : 0); // black
        put32(out, at + 68, kFreeSector);
        put32(out, at + 72, kFreeSector);
        put32(out, at + 76, child);
        put32(out, at + 116, start);
        put32(out, at + 120, length);
    };
    // For a small stream the root entry holds the mini stream, which starts at dataAt and spans
    // its whole mini sectors.
    entry(0, QStringLiteral("Root Entry"), 5, 1, small && size > 0 ? dataAt : kEndOfChain,
          small ? quint32(dataBytes) : 0);
    // A small stream starts at mini sector 0 and a large one at dataAt; an empty stream has no
    // chain.
    entry(1, streamName, 2, kFreeSector, small ? (size > 0 ? 0 : kEndOfChain) : (size > 0 ? dataAt : kEndOfChain),
          quint32(size));
    // Two empty entries fill out the directory's single sector: four entries of 128 bytes make
    // 512.
    entry(2, QString(), 0, kFreeSector, 0, 0);
    entry(3, QString(), 0, kFreeSector, 0, 0);
    // The data.
    out.replace(sectorAt(dataAt), size, stream);
    return out;
}
