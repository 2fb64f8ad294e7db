#pragma once
#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <memory>

typedef struct zip zip_t;

// Reads the members of a ZIP archive (stored or deflated) through libzip, as
// an .xlsx workbook is packed. libzip, unlike QuaZip, shares no C symbols with
// the minizip inside libxlsxwriter, so reading and writing .xlsx live in one
// program.
//
// A damaged or hostile archive may claim any size and inflate a small member
// into gigabytes; no member is inflated beyond the size its entry declares,
// nor beyond inflateLimit(), a bound relative to the archive's own size.
class ZipReader
{
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // False, with a reason, when the file is missing or not a readable ZIP archive.
    bool open(const QString &path, QString *error = nullptr);
    void close();

    // The archive's comment, as stored.
    QByteArray comment() const;

    // Member names compare without regard to case, as the package format says.
    bool contains(const QString &name) const;
    // The inflated size that the member's entry declares; -1 when missing.
    qint64 size(const QString &name) const;
    qint64 inflateLimit() const { return m_limit; }

    // The whole member. False, with a reason, when it is missing, damaged,
    // larger than allowed or fails its checksum.
    bool read(const QString &name, QByteArray &out, QString *error = nullptr) const;

    // The member as a sequential device that inflates as it is read, for
    // parts too large to hold. Null, with a reason, when the member cannot be
    // opened. Damage found while reading ends the data early; the device's
    // errorString() then says why and failed() is true.
    class Stream;
    std::unique_ptr<Stream> stream(const QString &name, QString *error = nullptr) const;

private:
    qint64 indexOf(const QString &name) const;

    zip_t *m_zip = nullptr;
    qint64 m_limit = 0;
    QHash<QString, qint64> m_entries; // lower-case name -> entry index
};

class ZipReader::Stream : public QIODevice
{
public:
    ~Stream() override;
    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }
    // Inflated bytes handed out so far, and the size the entry declares.
    qint64 inflated() const { return m_inflated; }
    qint64 declaredSize() const { return m_declared; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    friend class ZipReader;
    Stream(void *file, const QString &name, qint64 declared, qint64 limit);
    qint64 fail(const QString &why);

    void *m_file;
    QString m_name;
    qint64 m_declared, m_limit;
    qint64 m_inflated = 0;
    bool m_failed = false;
};
