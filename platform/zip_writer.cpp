/*
 * Builds ZIP archives from files on disk, deflating each member on up to four worker threads.
 * writeArchive has writeNewArchive make a private temporary file beside the target and fill it
 * through writeArchiveTo, then renames it into place; failures unlink the temporary file.
 * writeArchiveTo drives libzip through two callback sources: a Sink that writes and syncs the
 * descriptor, and one MemberSource per file whose BlockDeflater compresses 1 MiB blocks ahead of
 * need and returns them in order. Member sources combine block checksums and report progress, and
 * the read or write errors they record word the message when zip_close fails.
 */
#include "platform/zip_writer.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zipwriter {
namespace {

// A fast level: the exit backup waits for it. On the stock database level 1
// gives a zip about a sixth larger than level 6 in well under half the time.
constexpr int kLevel = 1;
// Blocks deflated apart; each is primed with the 32 KiB before it, so the
// zip is hardly larger than one made in a single pass.
constexpr qint64 kBlockSize = qint64(1) << 20;
// Deflate matches reach back at most 32 KiB, so this much of the preceding input is enough to
// prime each block's dictionary.
constexpr qint64 kWindowSize = 32 * 1024;

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool diskFull(int code)
{
    return code == ENOSPC || code == EDQUOT;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Reads exactly `size` bytes at `offset`; false with errno set otherwise.
bool readAt(int fd, char *to, qint64 size, qint64 offset)
{
    // pread leaves the descriptor's offset alone, so several workers can read the same file at
    // once; EINTR retries, and a short read continues where it stopped.
    while (size > 0) {
        const ssize_t n = ::pread(fd, to, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO; // the file shrank under us
            return false;
        }
        to += n;
        size -= n;
        offset += n;
    }
    return true;
}

// One deflated block, with the CRC of its own input only; a nonzero error means the file could not
// be read, and the rest of the block is then empty.
struct Block {
    QByteArray deflated;
    quint32 crc = 0;
    qint64 length = 0; // input bytes
    int error = 0;     // errno of a failed read
};

// Deflates a file in blocks on worker threads and hands the blocks out in
// order. Every block but the last ends on a byte boundary (a sync flush) and
// only the last is final, so the blocks joined are one deflate stream.
class BlockDeflater
{
public:
    // A file of 2.5 MiB gives three blocks; an empty file still gets one block, of length 0, so
    // the stream has its final block.
    BlockDeflater(int fd, qint64 size) : m_fd(fd), m_size(size), m_blocks(std::max<qint64>(1, (size + kBlockSize - 1) / kBlockSize))
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // Up to four workers, and never more than there are blocks: with three blocks on an
        // eight-core machine, three threads start and m_ahead is 6.
        const int workers = static_cast<int>(std::min<qint64>(std::min(cores, 4u), m_blocks));
        m_ahead = 2 * workers; // bounds the memory held by finished blocks
        for (int i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    // Workers check m_stop only before claiming, so one in the middle of a block finishes it
    // before the join returns; blocks left in m_done are dropped.
    ~BlockDeflater()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread &t : m_workers)
            t.join();
    }

    // The next block in order; false after the last one.
    bool next(Block &out)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_delivered >= m_blocks)
            return false;
        // Blocks finish out of order, so this waits for the one with the next index, even while
        // later ones already sit in m_done.
        m_changed.wait(lock, [this] { return m_done.count(m_delivered) > 0; });
        const auto it = m_done.find(m_delivered);
        out = std::move(it->second);
        m_done.erase(it);
        ++m_delivered;
        lock.unlock();
        m_changed.notify_all();
        return true;
    }

private:
    void work()
    {
        for (;;) {
            qint64 index = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] {
                    // A worker may claim only while fewer than m_ahead blocks are claimed but not
                    // yet delivered: with 4 workers m_ahead is 8, so block 10 waits until block 2
                    // has been taken.
                    return m_stop || m_claimed >= m_blocks || m_claimed < m_delivered + m_ahead;
                });
                if (m_stop || m_claimed >= m_blocks)
                    return;
                index = m_claimed++;
            }
            Block b = deflateBlock(index);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done.emplace(index, std::move(b));
            }
            m_changed.notify_all();
        }
    }

    Block deflateBlock(qint64 index) const
    {
        Block b;
        const qint64 from = index * kBlockSize;
        b.length = std::min(kBlockSize, m_size - from);
        // Block 2 starts at 2 MiB and is read together with the 32 KiB before it; block 0 has no
        // primer.
        const qint64 primer = std::min(kWindowSize, from);
        QByteArray in(primer + b.length, Qt::Uninitialized);
        if (!readAt(m_fd, in.data(), in.size(), from - primer)) {
            b.error = errno;
            return b;
        }
        const auto *input = reinterpret_cast<const Bytef *>(in.constData());
        z_stream z = {};
        // Negative window bits give raw deflate without a zlib header or trailer, which is the
        // form a ZIP member holds; the dictionary lets matches reach into the previous block as a
        // single pass would.
        deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        if (primer > 0)
            deflateSetDictionary(&z, input, static_cast<uInt>(primer));
        const bool last = from + b.length >= m_size;
        b.deflated.resize(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(b.length))) + 64);
        z.next_in = const_cast<Bytef *>(input + primer);
        z.avail_in = static_cast<uInt>(b.length);
        for (;;) {
            z.next_out = reinterpret_cast<Bytef *>(b.deflated.data()) + z.total_out;
            z.avail_out = static_cast<uInt>(b.deflated.size() - static_cast<qsizetype>(z.total_out));
            const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
            // The loop ends only when output space is left over. The last block has then reached
            // Z_STREAM_END, or a middle block has flushed all its input to a byte boundary. A full
            // output buffer means more may follow, so the buffer grows and deflate continues from
            // total_out.
            if (z.avail_out > 0 && (rc == Z_STREAM_END || (!last && rc == Z_OK)))
                break;
            b.deflated.resize(b.deflated.size() * 2); // never with the bound above, but cheap to allow
        }
        b.deflated.resize(static_cast<qsizetype>(z.total_out));
        deflateEnd(&z);
        // The checksum covers only the block's own bytes, not the primer, so the member's CRC can
        // be joined from the blocks in order.
        b.crc = static_cast<quint32>(crc32(0, input + primer, static_cast<uInt>(b.length)));
        return b;
    }

    const int m_fd;
    const qint64 m_size;
    const qint64 m_blocks;
    qint64 m_ahead = 2;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<qint64, Block> m_done;
    qint64 m_claimed = 0, m_delivered = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

// A member for libzip that hands out data already deflated, so libzip
// stores it as it comes instead of compressing it on one thread.
struct MemberSource {
    QString file;
    int fd = -1;
    qint64 size = 0;
    time_t mtime = 0;
    mode_t mode = 0;
    // Made anew on each ZIP_SOURCE_OPEN and dropped on ZIP_SOURCE_CLOSE, which joins its threads.
    std::unique_ptr<BlockDeflater> deflater;
    Block current;
    qsizetype position = 0;
    quint32 crc = 0;
    bool finished = false;
    int readError = 0;
    std::function<void(qint64)> advanced; // input bytes deflated
    zip_error_t error;

    MemberSource() { zip_error_init(&error); }
    ~MemberSource()
    {
        // The deflater goes first: its workers read from fd and must be joined before the
        // descriptor closes.
        deflater.reset();
        if (fd >= 0)
            ::close(fd);
        zip_error_fini(&error);
    }

    zip_int64_t read(char *to, zip_uint64_t length)
    {
        zip_uint64_t done = 0;
        while (done < length) {
            // The loop fills all of length unless the blocks run out; returning fewer bytes, down
            // to 0, tells libzip the member is done.
            if (position >= current.deflated.size()) {
                if (finished || !deflater->next(current)) {
                    finished = true;
                    break;
                }
                if (current.error) {
                    readError = current.error;
                    zip_error_set(&error, ZIP_ER_READ, current.error);
                    return -1;
                }
                // crc32_combine joins the running CRC with the block's, given the block's input
                // length, so the member's CRC comes out as if computed in one pass.
                crc = static_cast<quint32>(crc32_combine(crc, current.crc, static_cast<z_off_t>(current.length)));
                position = 0;
                if (advanced)
                    advanced(current.length);
                continue;
            }
            const qsizetype n = std::min<qsizetype>(current.deflated.size() - position,
                                                    static_cast<qsizetype>(length - done));
            std::memcpy(to + done, current.deflated.constData() + position, static_cast<size_t>(n));
            position += n;
            done += static_cast<zip_uint64_t>(n);
        }
        return static_cast<zip_int64_t>(done);
    }
};

zip_int64_t memberCallback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *m = static_cast<MemberSource *>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    case ZIP_SOURCE_OPEN:
        // Every open starts the member over from its first block, with a fresh CRC.
        m->deflater = std::make_unique<BlockDeflater>(m->fd, m->size);
        m->current = Block();
        m->position = 0;
        m->crc = 0;
        m->finished = false;
        return 0;
    case ZIP_SOURCE_READ:
        return m->read(static_cast<char *>(data), length);
    case ZIP_SOURCE_CLOSE:
        m->deflater.reset();
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m->error);
        if (!st)
            return -1;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME;
        st->size = static_cast<zip_uint64_t>(m->size);
        st->comp_method = ZIP_CM_DEFLATE;
        st->mtime = m->mtime;
        // The CRC is known only once every block has passed through read(), so it is marked valid
        // only then.
        if (m->finished) {
            st->valid |= ZIP_STAT_CRC;
            st->crc = m->crc;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m->error, data, length);
    case ZIP_SOURCE_FREE:
        // libzip owns the state once the source exists, so this delete is what frees it,
        // descriptor and deflater included.
        delete m;
        return 0;
    default:
        zip_error_set(&m->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The archive's output for libzip: an open file that we sync at the end.
// It reports no file to read, so libzip starts a new archive.
struct Sink {
    int fd = -1;
    int writeError = 0;
    zip_error_t error;

    Sink() { zip_error_init(&error); }
    ~Sink() { zip_error_fini(&error); }

    zip_int64_t fail(int zipCode, int code)
    {
        writeError = code;
        zip_error_set(&error, zipCode, code);
        return -1;
    }
};

zip_int64_t sinkCallback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *s = static_cast<Sink *>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
        zip_error_set(&s->error, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
    // Nothing is staged apart: writes go straight to the descriptor, and undoing a failed archive
    // is left to whoever owns it; writeNewArchive unlinks its file.
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        return 0;
    case ZIP_SOURCE_WRITE: {
        const char *from = static_cast<const char *>(data);
        zip_uint64_t left = length;
        while (left > 0) {
            // write may take only part of the buffer, so it loops; a write of 0 bytes is reported
            // as EIO.
            const ssize_t n = ::write(s->fd, from, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return s->fail(ZIP_ER_WRITE, n < 0 ? errno : EIO);
            from += n;
            left -= static_cast<zip_uint64_t>(n);
        }
        return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        auto *args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &s->error);
        if (!args)
            return -1;
        if (::lseek(s->fd, args->offset, args->whence) < 0)
            return s->fail(ZIP_ER_SEEK, errno);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t at = ::lseek(s->fd, 0, SEEK_CUR);
        return at < 0 ? s->fail(ZIP_ER_TELL, errno) : static_cast<zip_int64_t>(at);
    }
    case ZIP_SOURCE_COMMIT_WRITE:
        // The data must be on the disk before the archive takes the old one's name.
        if (::fsync(s->fd) != 0 && errno != EINVAL)
            return s->fail(ZIP_ER_WRITE, errno);
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        return 0; // owned by the caller
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// A full disk or quota names the folder that ran out; any other error names the file and the
// system's text for the code.
QString writeFailure(int code, const QString &target)
{
    if (diskFull(code))
        return QStringLiteral("Diskte yer kalmadı: ") + nativePath(QFileInfo(target).absolutePath());
    return nativePath(target) + QStringLiteral(": ") + systemText(code);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool writeArchiveTo(int fd, const QString &where, const std::vector<Member> &members, const Progress &progress,
                    QString *error, const QByteArray &comment)
{
    // Open every member first: a missing file fails before anything is written.
    std::vector<std::unique_ptr<MemberSource>> sources;
    qint64 total = 0;
    // If a later file fails to open, the sources already made close their descriptors as the
    // vector goes out of scope.
    for (const Member &member : members) {
        auto m = std::make_unique<MemberSource>();
        m->file = member.file;
        m->fd = ::open(QFile::encodeName(member.file).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st = {};
        if (m->fd < 0 || ::fstat(m->fd, &st) != 0) {
            setError(error, nativePath(member.file) + QStringLiteral(": ") + systemText(errno));
            return false;
        }
        m->size = st.st_size;
        m->mtime = st.st_mtime;
        m->mode = st.st_mode;
        total += m->size;
        sources.push_back(std::move(m));
    }
    qint64 done = 0;
    // Progress is the share of all members' input bytes deflated so far: with members of 3 MiB and
    // 1 MiB, the first block gives 0.25. With no input at all, progress is never called.
    const auto advanced = [&](qint64 bytes) {
        done += bytes;
        if (progress && total > 0)
            progress(static_cast<double>(done) / static_cast<double>(total));
    };

    Sink sink;
    sink.fd = fd;
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t *target = zip_source_function_create(sinkCallback, &sink, &openError);
    // The sink is opened as a new, truncated archive; if libzip does not take the source, it is
    // freed here.
    zip_t *zip = target ? zip_open_from_source(target, ZIP_CREATE | ZIP_TRUNCATE, &openError) : nullptr;
    if (!zip) {
        setError(error, nativePath(where) + QStringLiteral(": ") + QString::fromUtf8(zip_error_strerror(&openError)));
        if (target)
            zip_source_free(target);
        zip_error_fini(&openError);
        return false;
    }
    zip_error_fini(&openError);

    std::vector<MemberSource *> watched; // owned by libzip once added
    for (size_t i = 0; i < members.size(); ++i) {
        MemberSource *m = sources[i].get();
        m->advanced = advanced;
        zip_source_t *src = zip_source_function(zip, memberCallback, m);
        if (!src) {
            setError(error, QString::fromUtf8(zip_strerror(zip)));
            zip_discard(zip);
            return false;
        }
        // Released only after zip_source_function succeeds, so a failure above still frees the
        // state through the vector.
        sources[i].release();
        const zip_int64_t index =
            zip_file_add(zip, members[i].name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            setError(error, QString::fromUtf8(zip_strerror(zip)));
            zip_discard(zip);
            return false;
        }
        // The file's own permissions, not libzip's 0666: unpacked, the
        // database (with the password digests) and the settings would be
        // anyone's to change.
        const zip_uint32_t mode = S_IFREG | (m->mode & 0777);
        // A ZIP entry made on Unix keeps its mode, file type included, in the upper 16 bits of the
        // external attributes.
        if (zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode << 16) < 0) {
            setError(error, QString::fromUtf8(zip_strerror(zip)));
            zip_discard(zip);
            return false;
        }
        watched.push_back(m);
    }
    // The comment length field has 16 bits, so a longer comment is cut to 65535 bytes.
    const auto commentLength = static_cast<zip_uint16_t>(std::min<qsizetype>(comment.size(), 0xffff));
    if (commentLength > 0 && zip_set_archive_comment(zip, comment.constData(), commentLength) < 0) {
        setError(error, QString::fromUtf8(zip_strerror(zip)));
        zip_discard(zip);
        return false;
    }
    if (zip_close(zip) == 0)
        return true;

    // Say what failed in the user's terms: the disk, or a file we read.
    if (sink.writeError)
        setError(error, writeFailure(sink.writeError, where));
    else if (const auto it = std::find_if(watched.begin(), watched.end(), [](MemberSource *m) { return m->readError; });
             it != watched.end())
        setError(error, nativePath((*it)->file) + QStringLiteral(": ") + systemText((*it)->readError));
    else
        setError(error, nativePath(where) + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(zip)));
    zip_discard(zip);
    return false;
}

bool writeNewArchive(const QString &folder, const std::vector<Member> &members, const Progress &progress,
                     const FileOptions &options, QString *written, QString *error)
{
    // mkostemps makes the file for this run alone, readable by its owner
    // only, before anything is in it.
    const QString pattern = QDir(folder).filePath(QStringLiteral(".zip-XXXXXX.part"));
    QByteArray name = QFile::encodeName(pattern);
    // The 5 is the length of the .part suffix that follows the Xs; mkostemps writes the filled-in
    // name back into name.
    const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        setError(error, writeFailure(code, pattern));
        return false;
    }
    const QString part = QFile::decodeName(name);
    bool ok = true;
    if (::fchmod(fd, static_cast<mode_t>(options.permissions & 0777)) != 0) {
        const int code = errno;
        setError(error, writeFailure(code, part));
        ok = false;
    }
    ok = ok && writeArchiveTo(fd, part, members, progress, error, options.comment);
    // The descriptor is closed on every path; a close error counts only when nothing failed
    // before, so the first reason is kept.
    if (::close(fd) != 0 && ok) {
        const int code = errno;
        setError(error, writeFailure(code, part));
        ok = false;
    }
    if (!ok) {
        ::unlink(name.constData());
        return false;
    }
    *written = part;
    return true;
}

bool writeArchive(const QString &target, const std::vector<Member> &members, const Progress &progress,
                  QString *error, const FileOptions &options)
{
    QString part;
    // The temporary file goes in the target's own folder so the rename stays on one file system.
    if (!writeNewArchive(QFileInfo(target).absolutePath(), members, progress, options, &part, error))
        return false;
    // renameReplace moves the finished file over the target; when it fails, the temporary file is
    // unlinked.
    if (renameReplace(part, target, error))
        return true;
    ::unlink(QFile::encodeName(part).constData());
    return false;
}

} // namespace zipwriter
