#pragma once
// The readers under test take a file name: each input is written to one
// file in a folder of this process, replaced at every run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

inline QString fuzzFile(const std::uint8_t *data, std::size_t size, const char *name)
{
    static const QString folder = [] {
        const QString dir = QDir::tempPath() + QStringLiteral("/depora-fuzz-%1").arg(::getpid());
        QDir().mkpath(dir);
        return dir;
    }();
    const QString path = folder + u'/' + QString::fromLatin1(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    return path;
}
