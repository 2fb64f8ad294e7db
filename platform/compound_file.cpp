#include "platform/compound_file.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;

quint32 u32(const QByteArray &d, qsizetype at)
{
    return at + 4 <= d.size() ? qFromLittleEndian<quint32>(d.constData() + at) : kEndOfChain;
}

quint16 u16(const QByteArray &d, qsizetype at)
{
    return at + 2 <= d.size() ? qFromLittleEndian<quint16>(d.constData() + at) : 0;
}

class CompoundFile
{
public:
    explicit CompoundFile(QByteArray data) : m_data(std::move(data)) {}

    bool load()
    {
        if (!m_data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return false;
        const int shift = u16(m_data, 30);
        const int miniShift = u16(m_data, 32);
        // The format knows no other sizes; any other shift would make
        // sector offsets overflow or go negative.
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sector = 1 << shift;
        m_miniSector = 1 << miniShift;
        m_miniCutoff = u32(m_data, 56);
        // The sectors of the allocation table: 109 in the header, the rest in a chain.
        // A damaged chain may loop; the table never has more sectors than the file.
        const size_t fileSectors = static_cast<size_t>(m_data.size() / m_sector);
        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors.push_back(u32(m_data, 76 + 4 * i));
        quint32 difat = u32(m_data, 68);
        while (difat < kEndOfChain - 3 && fatSectors.size() < fileSectors + 109) {
            const qsizetype at = offset(difat);
            for (int i = 0; i < m_sector / 4 - 1; ++i)
                fatSectors.push_back(u32(m_data, at + 4 * i));
            difat = u32(m_data, at + m_sector - 4);
        }
        for (quint32 s : fatSectors) {
            if (s >= kEndOfChain - 3)
                continue;
            if (m_fat.size() >= fileSectors * static_cast<size_t>(m_sector / 4))
                break;
            const qsizetype at = offset(s);
            for (int i = 0; i < m_sector / 4; ++i)
                m_fat.push_back(u32(m_data, at + 4 * i));
        }
        m_directory = chain(u32(m_data, 48), m_fat, false);
        const QByteArray miniFatBytes = chain(u32(m_data, 60), m_fat, false);
        for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4)
            m_miniFat.push_back(u32(miniFatBytes, i));
        if (m_directory.size() >= 128)
            m_miniStream = chain(u32(m_directory, 116), m_fat, false);
        return !m_directory.isEmpty();
    }

    QByteArray stream(const QString &name) const
    {
        for (qsizetype at = 0; at + 128 <= m_directory.size(); at += 128) {
            const int nameBytes = std::min<int>(u16(m_directory, at + 64), 64);
            if (m_directory[at + 66] != 2 || nameBytes < 2)
                continue;
            const QString entry = QString::fromUtf16(
                reinterpret_cast<const char16_t *>(m_directory.constData() + at), nameBytes / 2 - 1);
            if (entry.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 size = u32(m_directory, at + 120);
            const quint32 start = u32(m_directory, at + 116);
            QByteArray data = size < m_miniCutoff ? chain(start, m_miniFat, true) : chain(start, m_fat, false);
            return data.size() >= qsizetype(size) ? data.left(size) : QByteArray();
        }
        return {};
    }

private:
    qsizetype offset(quint32 sector) const { return qsizetype(sector + 1) * m_sector; }

    QByteArray chain(quint32 start, const std::vector<quint32> &table, bool mini) const
    {
        QByteArray out;
        const int size = mini ? m_miniSector : m_sector;
        const QByteArray &src = mini ? m_miniStream : m_data;
        // A damaged table may loop; no chain is longer than the table or
        // has more sectors than its source.
        if (size <= 0)
            return out;
        const size_t maxSteps = std::min(table.size(), static_cast<size_t>(src.size() / size));
        for (size_t steps = 0; start < kEndOfChain - 3 && steps <= maxSteps; ++steps) {
            const qsizetype at = mini ? qsizetype(start) * size : offset(start);
            if (at + size > src.size())
                return {};
            out.append(src.constData() + at, size);
            if (start >= table.size())
                return {};
            start = table[start];
        }
        return out;
    }

    QByteArray m_data;
    int m_sector = 512;
    int m_miniSector = 64;
    quint32 m_miniCutoff = 4096;
    std::vector<quint32> m_fat, m_miniFat;
    QByteArray m_directory, m_miniStream;
};

} // namespace

QByteArray readCompoundStream(const QString &path, const QString &streamName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    CompoundFile cf(f.readAll());
    return cf.load() ? cf.stream(streamName) : QByteArray();
}
