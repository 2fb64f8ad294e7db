// Damaged workbook containers are refused without the reader running away.
#include "platform/compound_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void put32(QByteArray &d, int at, quint32 v)
{
    qToLittleEndian(v, d.data() + at);
}

// A compound file header and one sector. The header's allocation table
// list is empty and its continuation chain starts at sector 0.
QByteArray compoundHeader()
{
    QByteArray d(1024, '\0');
    d.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    qToLittleEndian<quint16>(0x3E, d.data() + 24);
    qToLittleEndian<quint16>(3, d.data() + 26);
    qToLittleEndian<quint16>(0xFFFE, d.data() + 28);
    qToLittleEndian<quint16>(9, d.data() + 30);
    qToLittleEndian<quint16>(6, d.data() + 32);
    put32(d, 44, 1);
    put32(d, 48, 0xFFFFFFFE);
    put32(d, 56, 4096);
    put32(d, 60, 0xFFFFFFFE);
    put32(d, 68, 0);
    put32(d, 72, 1);
    for (int i = 0; i < 109; ++i)
        put32(d, 76 + 4 * i, 0xFFFFFFFF);
    return d;
}

// Runs `read` in a child process whose memory is capped, so a reader that
// runs away fails the test instead of eating the machine. True when the
// child finished normally.
template <typename Read>
bool finishesWithinMemory(Read read)
{
    const pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (512ull << 20);
        const rlimit limit{cap, cap};
        setrlimit(RLIMIT_AS, &limit);
        read();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(DamagedCompoundFile, AnAllocationChainThatLoopsIsRefused)
{
    // Sector 0 lists sector 0 as table sectors and as its own successor.
    QTemporaryDir dir;
    const QString path = dir.filePath("bozuk.xls");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(compoundHeader());
    f.close();
    EXPECT_TRUE(finishesWithinMemory([&] {
        if (!readCompoundStream(path, "Workbook").isEmpty())
            _exit(1);
    }));
}
