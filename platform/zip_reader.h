#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

// Reads the members of a ZIP archive (stored or deflated), as an .xlsx
// workbook is packed. Our own small reader: QuaZip and the minizip that
// libxlsxwriter uses export the same C symbols and break each other inside
// one program, and the stock program needs both reading and writing .xlsx.
class ZipReader
{
public:
    // False when the file is missing or not a readable ZIP archive.
    bool open(const QString &path, QString *error = nullptr);
    // Member names compare without regard to case, as the package format says.
    bool contains(const QString &name) const;
    // False when the member is missing, damaged or fails its checksum.
    bool read(const QString &name, QByteArray &out) const;

private:
    struct Entry {
        quint16 method = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 localOffset = 0;
    };
    QByteArray m_data;
    QHash<QString, Entry> m_entries; // keyed by the lower-case name
};
