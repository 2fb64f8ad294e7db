#pragma once
// What the system says about a file without this process opening it:
// opening and closing any descriptor of a file drops every POSIX lock the
// process holds on it, so a test of the locks must not read the file itself.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The POSIX locks this process holds on `path`, as /proc/locks lists them.
inline int locksOn(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    const QString id = QStringLiteral("%1:%2:%3")
                           .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                           .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                           .arg(quint64(st.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 6 && f[1] == "POSIX" && f[4].toLongLong() == ::getpid() &&
            QString::fromLatin1(f[5]).compare(id, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

// The file's content as another process reads it (a digest): empty when
// there is no such file.
inline QByteArray contentSeenFromOutside(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QProcess p;
    p.start(QStringLiteral("sha256sum"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray("unreadable");
    return p.readAllStandardOutput().left(64);
}
