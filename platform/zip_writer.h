#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// Writes ZIP archives through libzip (which, unlike QuaZip, shares no C
// symbols with the minizip inside libxlsxwriter). Members are files on disk,
// deflated at a fast level in blocks on several threads; the result is one
// ordinary deflate stream per member that any unzip tool reads. Each member
// keeps its file's permissions, which unzip restores.
namespace zipwriter {

struct Member {
    QString name; // name inside the archive
    QString file; // the file on disk that it holds
};

// Called now and then with the share of the work done, 0 to 1.
using Progress = std::function<void(double)>;

// How a new archive file is made.
struct FileOptions {
    // Permission bits the file has from the moment it exists: a backup of
    // the database is anyone's to read only if the database is.
    unsigned permissions = 0600;
    QByteArray comment; // the archive's comment
};

// Writes the archive into a new file of its own in `folder` (a hidden name
// no other run takes), synced to disk; its path goes to `written`. False,
// with a reason in plain words (a full disk says so and where), when it
// could not be written; nothing is then left behind.
bool writeNewArchive(const QString &folder, const std::vector<Member> &members, const Progress &progress,
                     const FileOptions &options, QString *written, QString *error);

// The same beside the target, then renamed over it: after a crash or a
// power cut the target is the old archive or the whole new one, never a
// part of it. On failure the target is left as it was.
bool writeArchive(const QString &target, const std::vector<Member> &members, const Progress &progress,
                  QString *error, const FileOptions &options = {});

// The archive into an open file descriptor, synced at the end; `where`
// names the place in messages. The caller owns the descriptor.
bool writeArchiveTo(int fd, const QString &where, const std::vector<Member> &members, const Progress &progress,
                    QString *error, const QByteArray &comment = {});

} // namespace zipwriter
