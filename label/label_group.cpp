/*
 * Keeps label records in an SQLite file holding one table, labels, with the columns NM and TN.
 * Rows are addressed by their rowid, and each LabelGroup owns its own named Qt connection. Between
 * programs, a group in use carries a shared flock() on its file, and a delete needs the exclusive
 * lock. Within this program, heldfiles marks the open paths, and isInUse and removeFile check
 * those marks first. open() has to succeed before the record methods are used. Each method stores
 * its failure text through fail(), and every write cuts NM and TN with cutLabelText.
 */
#include "label/label_group.h"

#include "platform/held_files.h"
#include "platform/turkish_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// IF NOT EXISTS lets create() run on a file that already has the table without failing.
const QString kCreate = QStringLiteral("CREATE TABLE IF NOT EXISTS labels (NM CHAR(90), TN CHAR(90))");

// The error of a statement on a group file, in words: a full disk is said
// as such, with the folder whose disk it is.
QString failureText(const QSqlError &error, const QString &file)
{
    // SQLite's result code 13 is SQLITE_FULL. The text test covers an error that carries no native
    // code.
    const bool full = error.nativeErrorCode() == QLatin1String("13") ||
                      error.databaseText().contains(QLatin1String("disk is full"), Qt::CaseInsensitive);
    if (!full)
        return error.text();
    return QStringLiteral("Disk dolu: \"%1\" klasörünün bulunduğu diskte yer kalmadı; kayıtlar yazılamadı.")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    // Counting up from 0 gives label-group-1, label-group-2 and so on. The atomic keeps two
    // threads from getting the same name, which would make them share one connection.
    return QStringLiteral("label-group-%1").arg(++counter);
}

QString systemError()
{
    // errno is read at the moment of the call, so this must run before anything else that can
    // change errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A group in use carries a shared flock() on its file, taken by every label
// program that opens it; a delete needs the lock for itself. flock() locks
// belong to the open file, so they also part two openers in one process, and
// they never meet the engine's own fcntl() locks on the same file.
int openForLock(const QString &path, QString *error)
{
    // Read-only access is enough for flock(). O_CLOEXEC keeps the descriptor, and with it the
    // lock, from passing into programs started by exec.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && error)
        *error = QStringLiteral("%1: %2").arg(path, systemError());
    return fd;
}

bool tryExclusive(int fd, bool *inUse)
{
    // Retries flock() while a signal interrupts it. A true result means no other holder was seen.
    // When flock() failed for another reason, that does not mean the lock is held.
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    // A file system without such locks cannot tell; it is not taken as in use.
    *inUse = r != 0 && errno == EWOULDBLOCK;
    return !*inUse;
}

int lockForUse(const QString &path, QString *error)
{
    // Returns a descriptor holding the shared lock, to be kept while the group is open, or -1 with
    // error set.
    const int fd = openForLock(path, error);
    if (fd < 0)
        return -1;
    // A delete holds the lock only while it removes the file.
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    // The file may have been deleted while this waited.
    struct stat held {}, now {};
    // Comparing device and inode separates a new file made under the same name, after a delete and
    // a fresh create, from the file this descriptor locked.
    if (::fstat(fd, &held) != 0 || ::stat(QFile::encodeName(path).constData(), &now) != 0 ||
        held.st_dev != now.st_dev || held.st_ino != now.st_ino) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("Dosya bulunamadı: %1").arg(path);
        return -1;
    }
    return fd;
}

} // namespace

QString cutLabelText(const QString &text)
{
    return FitText(text, kLabelFieldLength);
}

QString foldTurkish(const QString &text)
{
    // Example: "istanbul" becomes "İstanbul" and then "İSTANBUL", while "ıslak" becomes "ISLAK". A
    // plain toUpper would turn both i and ı into I.
    QString out = text;
    for (QChar &c : out) {
        if (c == u'i')
            c = QChar(0x0130);
        else if (c == QChar(0x0131))
            c = u'I';
    }
    return out.toUpper();
}

// The connection name is fixed for the object's lifetime and reused at every open().
LabelGroup::LabelGroup() : m_connection(nextConnectionName()) {}

LabelGroup::~LabelGroup()
{
    // Closing here gives back the connection, the shared lock and the held mark of a group still
    // open.
    close();
}

bool LabelGroup::create(const QString &path, QString *error)
{
    // This LabelGroup serves only to get a fresh connection name. It is never opened, so its
    // destructor does nothing, and the file ends up neither locked nor held.
    LabelGroup g;
    const QString name = g.m_connection;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // QSQLITE creates the file when it does not exist, so this also makes new groups.
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(kCreate);
            if (!ok && error)
                *error = failureText(q.lastError(), path);
            db.close();
        } else if (error) {
            *error = failureText(db.lastError(), path);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool LabelGroup::isInUse(const QString &path)
{
    // Open in this program: known without opening the file, which would
    // drop the connection's locks.
    if (heldfiles::isHeld(path))
        return true;
    // A file that cannot be opened, a missing one among them, is reported as not in use.
    const int fd = openForLock(path, nullptr);
    if (fd < 0)
        return false;
    bool inUse = false;
    // Any exclusive lock taken by the test goes away with close() at once, so the check leaves
    // nothing held.
    tryExclusive(fd, &inUse);
    ::close(fd);
    return inUse;
}

bool LabelGroup::removeFile(const QString &path, QString *error, bool *inUse)
{
    // *inUse tells the caller that a refusal came from the group being open, here or in another
    // program, and not from some other failure. Either pointer may be null.
    bool busy = false;
    if (inUse)
        *inUse = false;
    if (heldfiles::isHeld(path)) {
        if (inUse)
            *inUse = true;
        if (error)
            *error = QStringLiteral("Grup açık: %1").arg(path);
        return false;
    }
    const int fd = openForLock(path, error);
    if (fd < 0)
        return false;
    if (!tryExclusive(fd, &busy)) {
        ::close(fd);
        if (inUse)
            *inUse = true;
        if (error)
            *error = QStringLiteral("Grup başka bir programda açık: %1").arg(path);
        return false;
    }
    // Removed while the lock is held, so no program opens it meanwhile.
    QFile file(path);
    const bool ok = file.remove();
    if (ok) {
        // Example: "Ali.dat" also takes "Ali.idx" and "Ali.dat-journal" when they are plain files.
        // The left(size-3) keeps the name without its last three characters. Only the removal of
        // the main file decides the result.
        for (const QString &sidecar :
             {path.left(path.size() - 3) + QStringLiteral("idx"), path + QStringLiteral("-journal")})
            if (QFileInfo(sidecar).isFile())
                QFile::remove(sidecar);
    } else if (error) {
        *error = file.errorString();
    }
    ::close(fd);
    // The exclusive lock was released by close() after the file was gone.
    return ok;
}

// Returning false lets callers write "return fail(...)" or "exec() || fail(...)"; in the latter
// form, it runs only when exec() fails.
bool LabelGroup::fail(const QString &what)
{
    m_error = what;
    return false;
}

bool LabelGroup::open(const QString &path)
{
    // close() comes first, so reopening drops the previous file's connection, lock and held mark
    // before new ones are taken.
    close();
    m_error.clear();
    // Checked before anything else, so a missing path gets its own message instead of SQLite
    // creating an empty file.
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("Dosya bulunamadı: %1").arg(path));
    // The shared lock is taken before the database opens. A delete holding the exclusive lock
    // makes this wait, and lockForUse then reports the file as gone.
    m_useLock = lockForUse(path, &m_error);
    if (m_useLock < 0)
        return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    // A statement waits up to 5000 ms on a database locked by another connection before it fails
    // as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        m_error = failureText(db.lastError(), path);
        // The handle is dropped before removeDatabase, as in create, and the lock is released
        // last. After a failed open, nothing is held.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        releaseUseLock();
        return false;
    }
    // A file that is no label group (or no database at all) fails here.
    QSqlQuery q(db);
    // LIMIT 0 reads no row, so only the table and both columns are checked, at no cost for a large
    // group.
    if (!q.exec(QStringLiteral("SELECT NM, TN FROM labels LIMIT 0"))) {
        m_error = failureText(q.lastError(), path);
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        releaseUseLock();
        return false;
    }
    m_path = path;
    m_open = true;
    // Its files are the connection's alone, as the stock program's database.
    heldfiles::hold(path);
    return true;
}

void LabelGroup::close()
{
    // A second close, or a close on a group never opened, does nothing; the destructor and open()
    // rely on this.
    if (!m_open)
        return;
    {
        // false keeps database() from reopening the connection, and the block ends the handle
        // before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    releaseUseLock();
    heldfiles::release(m_path);
    m_open = false;
    m_path.clear();
}

void LabelGroup::releaseUseLock()
{
    if (m_useLock >= 0)
        ::close(m_useLock);
    // Set to -1 so a later call closes nothing twice.
    m_useLock = -1;
}

bool LabelGroup::ids(std::vector<qint64> &out)
{
    out.clear();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // Rowids keep the gaps left by deletes, so these values, not their positions, are what read()
    // takes.
    if (!q.exec(QStringLiteral("SELECT rowid FROM labels ORDER BY rowid")))
        return fail(failureText(q.lastError(), m_path));
    while (q.next())
        out.push_back(q.value(0).toLongLong());
    return true;
}

qint64 LabelGroup::count()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // -1 stands for failure, since a real count is never negative.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM labels")) || !q.next()) {
        fail(failureText(q.lastError(), m_path));
        return -1;
    }
    return q.value(0).toLongLong();
}

bool LabelGroup::read(qint64 fromId, qint64 toId, std::vector<std::pair<qint64, LabelRecord>> &out)
{
    out.clear();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // BETWEEN includes both ends. With fromId 5 and toId 8, it returns whichever of rows 5 to 8
    // still exist, in order. A range with no rows gives true and an empty out.
    q.prepare(QStringLiteral("SELECT rowid, NM, TN FROM labels WHERE rowid BETWEEN ? AND ? ORDER BY rowid"));
    q.addBindValue(fromId);
    q.addBindValue(toId);
    if (!q.exec())
        return fail(failureText(q.lastError(), m_path));
    while (q.next())
        out.push_back({q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()}});
    return true;
}

qint64 LabelGroup::append(const LabelRecord &r)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO labels (NM, TN) VALUES (?, ?)"));
    q.addBindValue(cutLabelText(r.NM));
    q.addBindValue(cutLabelText(r.TN));
    if (!q.exec()) {
        fail(failureText(q.lastError(), m_path));
        return -1;
    }
    // The new row's rowid is returned, or -1 when the insert failed.
    return q.lastInsertId().toLongLong();
}

bool LabelGroup::update(qint64 id, const LabelRecord &r)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("UPDATE labels SET NM = ?, TN = ? WHERE rowid = ?"));
    q.addBindValue(cutLabelText(r.NM));
    q.addBindValue(cutLabelText(r.TN));
    q.addBindValue(id);
    if (!q.exec())
        return fail(failureText(q.lastError(), m_path));
    // Updating a rowid that no longer exists is not an SQL error, so zero affected rows is checked
    // on its own.
    if (q.numRowsAffected() == 0)
        return fail(QStringLiteral("Değiştirilen kayıt grupta artık yok; başka bir program silmiş olabilir.\r\n"
                                   "Değişiklik kaydedilmedi."));
    return true;
}

bool LabelGroup::remove(qint64 id)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM labels WHERE rowid = ?"));
    q.addBindValue(id);
    // Deleting a rowid that is already gone succeeds without complaint, unlike update().
    return q.exec() || fail(failureText(q.lastError(), m_path));
}

bool LabelGroup::removeAll()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    return q.exec(QStringLiteral("DELETE FROM labels")) || fail(failureText(q.lastError(), m_path));
}

bool LabelGroup::appendMany(qint64 count, const Source &source, const Progress &progress, bool replaceExisting)
{
    m_cancelled = false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // A single transaction covers the whole run. A failure, a cancel or an exception rolls it
    // back, together with the DELETE when replaceExisting is set, so the group is either fully
    // written or unchanged.
    if (!db.transaction())
        return fail(failureText(db.lastError(), m_path));
    auto rollback = [&](const QString &why) {
        db.rollback();
        return fail(why);
    };
    QSqlQuery q(db);
    if (replaceExisting && !q.exec(QStringLiteral("DELETE FROM labels")))
        return rollback(failureText(q.lastError(), m_path));
    // Prepared once and rebound for each row, so the statement is compiled once for all count
    // rows.
    if (!q.prepare(QStringLiteral("INSERT INTO labels (NM, TN) VALUES (?, ?)")))
        return rollback(failureText(q.lastError(), m_path));
    using clock = std::chrono::steady_clock;
    auto lastReport = clock::now();
    for (qint64 i = 0; i < count; ++i) {
        LabelRecord r;
        try {
            r = source(i);
        } catch (...) {
            db.rollback();
            throw;
        }
        q.bindValue(0, cutLabelText(r.NM));
        q.bindValue(1, cutLabelText(r.TN));
        if (!q.exec())
            return rollback(failureText(q.lastError(), m_path));
        // Report often enough to keep the window alive, rarely enough to cost nothing.
        if (progress && (i & 255) == 255 && clock::now() - lastReport > std::chrono::milliseconds(50)) {
            if (!progress(i + 1)) {
                m_cancelled = true;
                return rollback(QStringLiteral("İşlem iptal edildi."));
            }
            lastReport = clock::now();
        }
    }
    if (!db.commit())
        return rollback(failureText(db.lastError(), m_path));
    // The final report comes after the commit, so its return value can no longer cancel anything.
    // With count 0, the loop is skipped, the empty transaction commits and progress(0) is called.
    if (progress)
        progress(count);
    return true;
}

bool LabelGroup::findPrefix(int column, const QString &prefix, qint64 &id)
{
    // id stays -1 when no row matches, and the result is still true. False comes only from a
    // failing query.
    id = -1;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(column == 0 ? QStringLiteral("SELECT rowid, NM FROM labels ORDER BY rowid")
                            : QStringLiteral("SELECT rowid, TN FROM labels ORDER BY rowid")))
        return fail(failureText(q.lastError(), m_path));
    // Both sides are folded, so "ist" finds "İstanbul". Rows are read and folded in rowid order,
    // and the first match wins. A column other than 0 searches TN, and an empty prefix matches the
    // first row.
    const QString wanted = foldTurkish(prefix);
    while (q.next()) {
        if (foldTurkish(q.value(1).toString()).startsWith(wanted)) {
            id = q.value(0).toLongLong();
            return true;
        }
    }
    // The end of the rows, or a step that failed on the way.
    return !q.lastError().isValid() || fail(failureText(q.lastError(), m_path));
}
