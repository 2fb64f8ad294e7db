/*
 * Opens an archive with libzip, indexes its members by lower-cased name and hands each member out
 * either whole or as a sequential QIODevice that inflates on demand. open() must come first: it
 * fixes the inflation bound from the archive's file size and builds the name table that
 * contains(), size(), stream() and read() all look up. read() is built on stream(). Both refuse a
 * member whose declared size is over the bound before inflating anything, and Stream::readData
 * keeps the bytes actually inflated within the declared size and within that bound.
 */
#include "platform/zip_reader.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>

namespace {

// An ordinary worksheet deflates to a tenth or a twentieth of its size; a
// member that inflates to more than this many times the whole archive is a
// bomb, not a workbook. Small archives get a floor.
constexpr qint64 kMaxRatio = 100;
constexpr qint64 kMinLimit = qint64(16) << 20;

QString quoted(const QString &name)
{
    return QStringLiteral("\"") + name + QStringLiteral("\"");
}

QString tooLarge(const QString &name)
{
    return QStringLiteral("Arşivdeki %1 bölümü açıldığında arşivin kendisinden yüzlerce kat büyük oluyor; "
                          "dosya bozuk ya da zararlı olabilir.")
        .arg(quoted(name));
}

// Turns the libzip error codes that a user can act on into messages of their own; any other code
// falls back to libzip's own text.
QString zipErrorText(zip_error_t *e)
{
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_CRC: return QStringLiteral("sağlama toplamı tutmuyor");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("bilinmeyen bir sıkıştırma yöntemi kullanılmış");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD: return QStringLiteral("parolayla korunuyor");
    case ZIP_ER_NOZIP: return QStringLiteral("dosya bir ZIP arşivi değil");
    case ZIP_ER_INCONS: return QStringLiteral("arşivin içindekiler listesi bozuk");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("sıkıştırılmış veri bozuk");
    case ZIP_ER_EOF: return QStringLiteral("dosya yarıda kesilmiş");
    default: return QString::fromUtf8(zip_error_strerror(e));
    }
}

} // namespace

ZipReader::ZipReader() = default;

ZipReader::~ZipReader()
{
    close();
}

void ZipReader::close()
{
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_entries.clear();
}

// Any archive already open is closed first, and every failure closes again, so a failed open
// leaves the reader empty and contains() false for every name.
bool ZipReader::open(const QString &path, QString *error)
{
    close();
    auto fail = [&](const QString &why) {
        close();
        if (error)
            *error = why;
        return false;
    };
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = zipErrorText(&e);
        zip_error_fini(&e);
        return fail(QStringLiteral("ZIP arşivi açılamadı: ") + why);
    }
    m_limit = std::max(kMinLimit, kMaxRatio * QFileInfo(path).size());
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name)
            return fail(QStringLiteral("ZIP arşivinin içindekiler listesi bozuk."));
        // Names are keyed lower-case so lookups ignore case; when two entries differ only in case,
        // the first index is kept and the later one cannot be reached.
        const QString key = QString::fromUtf8(name).toLower();
        if (!m_entries.contains(key))
            m_entries.insert(key, i);
    }
    return true;
}

QByteArray ZipReader::comment() const
{
    int length = 0;
    const char *text = m_zip ? zip_get_archive_comment(m_zip, &length, ZIP_FL_ENC_RAW) : nullptr;
    return text && length > 0 ? QByteArray(text, length) : QByteArray();
}

qint64 ZipReader::indexOf(const QString &name) const
{
    return m_entries.value(name.toLower(), -1);
}

bool ZipReader::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

qint64 ZipReader::size(const QString &name) const
{
    const qint64 i = indexOf(name);
    zip_stat_t st;
    if (i < 0 || zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    // libzip's unsigned size is capped at INT64_MAX so it never turns negative, which callers
    // would read as a missing member.
    return static_cast<qint64>(std::min<zip_uint64_t>(st.size, INT64_MAX));
}

std::unique_ptr<ZipReader::Stream> ZipReader::stream(const QString &name, QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<Stream>();
    };
    const qint64 i = indexOf(name);
    if (!m_zip || i < 0)
        return fail(QStringLiteral("Arşivde %1 bölümü yok.").arg(quoted(name)));
    const qint64 declared = size(name);
    if (declared < 0)
        return fail(QStringLiteral("Arşivdeki %1 bölümü bozuk.").arg(quoted(name)));
    // A size beyond the bound is refused before any work is done.
    if (declared > m_limit)
        return fail(tooLarge(name));
    zip_file_t *file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(i), 0);
    if (!file) {
        return fail(QStringLiteral("Arşivdeki %1 bölümü okunamadı: %2")
                        .arg(quoted(name), zipErrorText(zip_get_error(m_zip))));
    }
    std::unique_ptr<Stream> s(new Stream(file, name, declared, m_limit));
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so each read()
    // reaches readData with the caller's size.
    s->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return s;
}

bool ZipReader::read(const QString &name, QByteArray &out, QString *error) const
{
    out.clear();
    std::unique_ptr<Stream> s = stream(name, error);
    if (!s)
        return false;
    // The reservation is bounded, since stream() has already refused a declared size over the
    // limit.
    out.reserve(static_cast<qsizetype>(s->declaredSize()));
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = s->read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<qsizetype>(n));
    }
    // A read of 0 and a read of -1 both end the loop; failed() tells a damaged member from one
    // that simply ended, and the partial data is then dropped.
    if (s->failed()) {
        out.clear();
        if (error)
            *error = s->errorString();
        return false;
    }
    return true;
}

ZipReader::Stream::Stream(void *file, const QString &name, qint64 declared, qint64 limit)
    : m_file(file), m_name(name), m_declared(declared), m_limit(limit)
{
}

ZipReader::Stream::~Stream()
{
    zip_fclose(static_cast<zip_file_t *>(m_file));
}

qint64 ZipReader::Stream::fail(const QString &why)
{
    m_failed = true;
    setErrorString(why);
    return -1;
}

qint64 ZipReader::Stream::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    auto *file = static_cast<zip_file_t *>(m_file);
    // Never ask for more than the entry may still give: a member that
    // inflates past its declared size stops here, whatever its data says.
    const qint64 room = m_declared - m_inflated;
    // Asking for one byte more than the room lets an over-long member show itself: with 100 bytes
    // declared and 100 read, room is 0 and one byte is asked; if it comes, m_inflated becomes 101
    // and the check below fails the stream. A negative maxSize is clamped to 0.
    const qint64 n = zip_fread(file, data, static_cast<zip_uint64_t>(std::clamp<qint64>(maxSize, 0, room + 1)));
    if (n < 0) {
        return fail(QStringLiteral("Arşivdeki %1 bölümü bozuk: %2")
                        .arg(quoted(m_name), zipErrorText(zip_file_get_error(file))));
    }
    m_inflated += n;
    if (m_inflated > m_limit)
        return fail(tooLarge(m_name));
    if (m_inflated > m_declared)
        return fail(QStringLiteral("Arşivdeki %1 bölümü bozuk: içindekiler bildirilen boyutundan büyük.")
                        .arg(quoted(m_name)));
    return n;
}
