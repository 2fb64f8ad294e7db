#include "platform/zip_reader.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {

// Members larger than this are refused rather than inflated (a damaged or
// hostile archive may claim any size).
constexpr quint32 kMaxMemberSize = 1u << 30;

quint16 u16(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}

quint32 u32(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

} // namespace

bool ZipReader::open(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        m_data.clear();
        m_entries.clear();
        if (error)
            *error = why;
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    m_data = f.readAll();
    m_entries.clear();

    // The end record sits in the last 22 bytes plus a comment of up to 64 KiB.
    qsizetype end = -1;
    for (qsizetype at = m_data.size() - 22; at >= 0 && at >= m_data.size() - 22 - 0xFFFF; --at) {
        if (u32(m_data, at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return fail(QStringLiteral("ZIP arşivinin içindekiler listesi bulunamadı."));
    const int count = u16(m_data, end + 10);
    qsizetype at = u32(m_data, end + 16);
    for (int i = 0; i < count; ++i) {
        if (at + 46 > m_data.size() || u32(m_data, at) != 0x02014b50)
            return fail(QStringLiteral("ZIP arşivinin içindekiler listesi bozuk."));
        Entry e;
        e.method = u16(m_data, at + 10);
        e.crc = u32(m_data, at + 16);
        e.compressedSize = u32(m_data, at + 20);
        e.size = u32(m_data, at + 24);
        const int nameLength = u16(m_data, at + 28);
        const int extraLength = u16(m_data, at + 30);
        const int commentLength = u16(m_data, at + 32);
        e.localOffset = u32(m_data, at + 42);
        if (at + 46 + nameLength > m_data.size())
            return fail(QStringLiteral("ZIP arşivinin içindekiler listesi bozuk."));
        const QString name = QString::fromUtf8(m_data.mid(at + 46, nameLength));
        m_entries.insert(name.toLower(), e);
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

bool ZipReader::contains(const QString &name) const
{
    return m_entries.contains(name.toLower());
}

bool ZipReader::read(const QString &name, QByteArray &out) const
{
    out.clear();
    const auto it = m_entries.constFind(name.toLower());
    if (it == m_entries.cend())
        return false;
    const Entry &e = it.value();
    const qsizetype local = e.localOffset;
    if (local + 30 > m_data.size() || u32(m_data, local) != 0x04034b50 || e.size > kMaxMemberSize)
        return false;
    const qsizetype dataAt = local + 30 + u16(m_data, local + 26) + u16(m_data, local + 28);
    if (dataAt + qsizetype(e.compressedSize) > m_data.size())
        return false;
    const char *src = m_data.constData() + dataAt;

    if (e.method == 0) {
        if (e.compressedSize != e.size)
            return false;
        out = QByteArray(src, e.size);
    } else if (e.method == 8) {
        out.resize(e.size);
        z_stream z = {};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return false;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(src));
        z.avail_in = e.compressedSize;
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = e.size;
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END || z.total_out != e.size) {
            out.clear();
            return false;
        }
    } else {
        return false;
    }
    if (crc32(0L, reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size())) != e.crc) {
        out.clear();
        return false;
    }
    return true;
}
