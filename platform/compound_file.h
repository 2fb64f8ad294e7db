#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

// OLE compound files, the container of .xls workbooks.
//
// The reader checks every structure it follows before it trusts it: the
// header, the allocation tables and their sector lists, the directory (name
// lengths, entry kinds), and the chain and size of each stream it reads.
// Chains that loop, leave the file or are shorter than their stream are
// damage; so is a size larger than the file.
class CompoundFile
{
public:
    // False, with a reason in plain words, when `data` is not a sound
    // compound file.
    bool load(const QByteArray &data, QString *error = nullptr);
    // The named stream (the name compared without regard to case). False,
    // with a reason, when it is missing or damaged.
    bool stream(const QString &name, QByteArray &out, QString *error = nullptr) const;
    bool contains(const QString &name) const;

private:
    bool checkChain(quint32 start, qint64 size, bool mini, QString *error) const;
    QByteArray readChain(quint32 start, qint64 size, bool mini) const;
    int findEntry(const QString &name) const;

    QByteArray m_data;
    int m_sectorSize = 512;
    qint64 m_sectors = 0; // whole sectors in the file after the header
    std::vector<quint32> m_fat, m_miniFat;
    QByteArray m_directory, m_miniStream;
};

// One stream of a compound file, empty when the file or the stream cannot
// be read.
QByteArray readCompoundStream(const QString &path, const QString &streamName);

// A new compound file that holds one stream, laid out plainly (512-byte
// sectors, each structure in one run of sectors), as any reader expects it.
QByteArray writeCompoundFile(const QString &streamName, const QByteArray &stream);
