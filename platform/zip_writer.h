#pragma once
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

// Writes the archive into "<target>.part" beside the target, syncs it to
// disk, then renames it over the target: after a crash or a power cut the
// target is the old archive or the whole new one, never a part of it. False,
// with a reason in plain words (a full disk says so and where), when it could
// not be written; the target is then left as it was.
bool writeArchive(const QString &target, const std::vector<Member> &members, const Progress &progress,
                  QString *error);

// The same archive into an open file descriptor, synced at the end; `where`
// names the place in messages. The caller owns the descriptor.
bool writeArchiveTo(int fd, const QString &where, const std::vector<Member> &members, const Progress &progress,
                    QString *error);

} // namespace zipwriter
