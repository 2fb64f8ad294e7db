#pragma once
// The print queues of the throw-away CUPS scheduler that scripts/test.sh
// starts (scripts/cups_test_server.sh): "pdf" (cups-pdf into a folder) and
// the label printers "label203" and "label300" (a Zebra ZPL driver that CUPS
// ships, into a file). The programs reach them as on a user's machine, the
// tests read back what each queue wrote: the PDF file, or the label
// printer's raster decoded into an image.
#include "support/pdf_tools.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QRegularExpression>
#include <QUrl>
#include <QThread>

#include <cctype>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace queues {

inline QString serverDir()
{
    return qEnvironmentVariable("DEPORA_CUPS_DIR");
}

// libcups reads the server from the environment once, at its first call in
// the process (Qt makes one for any QPrinter), and keeps it: this makes it
// read CUPS_SERVER again at the next call (print_queues.cpp).
void forgetServer();

// The tests of one run share the queues: one prints at a time, from the
// first job to reading back the last.
class Session
{
public:
    Session() : m_lock(QDir(serverDir()).filePath(QStringLiteral("tests.lock")))
    {
        m_lock.setStaleLockTime(0);
        m_held = m_lock.lock();
        // Every CUPS client of this process, Qt's included, goes to the test
        // scheduler, and the default printer is the scheduler's unless a
        // test names one.
        qputenv("CUPS_SERVER", QDir(serverDir()).filePath(QStringLiteral("sock/cups.sock")).toLocal8Bit());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        forgetServer();
        clearOutputs();
    }
    // The process's print system as it was before, for whatever runs next.
    ~Session()
    {
        for (const auto &[name, value] : m_environment) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
        forgetServer();
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    bool held() const { return m_held; }

    // The queue libcups takes as this process's default printer.
    static void setDefaultPrinter(const QString &queue) { qputenv("LPDEST", queue.toLocal8Bit()); }

    static QString pdfFolder() { return QDir(serverDir()).filePath(QStringLiteral("out/pdf")); }
    static QString labelFile(int dpi) { return QDir(serverDir()).filePath(QStringLiteral("out/label%1.prn").arg(dpi)); }

    static void clearOutputs()
    {
        QDir pdfs(pdfFolder());
        for (const QString &f : pdfs.entryList(QDir::Files))
            pdfs.remove(f);
        QFile::remove(labelFile(203));
        QFile::remove(labelFile(300));
    }

    // Waits until no job of the queue is pending or printing.
    static bool waitIdle(const QString &queue, int seconds = 60)
    {
        QDeadlineTimer deadline(seconds * 1000);
        while (!deadline.hasExpired()) {
            bool ok = false;
            const QString active = pdf::run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &ok);
            if (ok && active.trimmed().isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static void cancelAll(const QString &queue)
    {
        pdf::run(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
    }

    // The queue's state as an administrator sets it.
    static void admin(const QString &tool, const QString &queue) { pdf::run(tool, {queue}); }

    // An attribute of the queue's newest job, as the scheduler keeps it
    // ("main-roll" for media-source); empty when the job has none.
    static QString newestJobAttribute(const QString &queue, const QString &attribute)
    {
        const QStringList jobs = pdf::run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                                     QStringLiteral("-o"), queue})
                                     .split(u'\n', Qt::SkipEmptyParts);
        int newest = 0;
        for (const QString &line : jobs)
            newest = std::max(newest, line.section(u' ', 0, 0).section(u'-', -1).toInt());
        if (newest == 0)
            return {};
        const QString socket = QString::fromLocal8Bit(QUrl::toPercentEncoding(
            QDir(serverDir()).filePath(QStringLiteral("sock/cups.sock"))));
        const QString answer =
            pdf::run(QStringLiteral("ipptool"), {QStringLiteral("-tv"),
                                                 QStringLiteral("ipp://%1/jobs/%2").arg(socket, QString::number(newest)),
                                                 QStringLiteral("get-job-attributes.test")});
        const QRegularExpression line(QStringLiteral("^\\s*") + QRegularExpression::escape(attribute) +
                                      QStringLiteral(" \\([^)]*\\) = (.*)$"),
                                      QRegularExpression::MultilineOption);
        return line.match(answer).captured(1).trimmed();
    }

    // How many jobs the scheduler has known on the queue, done or not.
    static int jobCount(const QString &queue)
    {
        return int(pdf::run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                       QStringLiteral("-o"), queue})
                       .split(u'\n', Qt::SkipEmptyParts)
                       .size());
    }

    // The pages the queue has printed, as the scheduler's page log counts
    // them ("<queue> <user> <job> [<time>] total <pages> ..." a job).
    static int loggedPages(const QString &queue)
    {
        QFile log(QDir(serverDir()).filePath(QStringLiteral("log/page_log")));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        int pages = 0;
        const QRegularExpression total(QStringLiteral("^(\\S+) .*\\] total (\\d+) "));
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QRegularExpressionMatch m = total.match(QString::fromUtf8(line));
            if (m.hasMatch() && m.captured(1) == queue)
                pages += m.captured(2).toInt();
        }
        return pages;
    }

    // The PDF files cups-pdf wrote, oldest first.
    static QStringList pdfs()
    {
        QDir dir(pdfFolder());
        QStringList out;
        for (const QString &f : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
            out << dir.filePath(f);
        return out;
    }

private:
    using Environment = std::vector<std::pair<const char *, std::optional<QByteArray>>>;
    static Environment savedEnvironment()
    {
        Environment out;
        for (const char *name : {"CUPS_SERVER", "PRINTER", "LPDEST"})
            out.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        return out;
    }

    const Environment m_environment = savedEnvironment();
    QLockFile m_lock;
    bool m_held = false;
};

// Skips the test when no test scheduler runs; where one must (CI), fails.
#define REQUIRE_PRINT_QUEUES()                                                                               \
    do {                                                                                                     \
        if (queues::serverDir().isEmpty()) {                                                                 \
            if (qEnvironmentVariableIntValue("DEPORA_REQUIRE_CUPS"))                                         \
                FAIL() << "DEPORA_REQUIRE_CUPS is set, but no CUPS test server runs (DEPORA_CUPS_DIR)";      \
            GTEST_SKIP() << "no CUPS test server (scripts/test.sh starts one)";                              \
        }                                                                                                    \
    } while (0)

// The pages a ZPL label printer gets from the CUPS driver: each page a
// graphic downloaded with ~DG as hexadecimal rows, compressed with ZPL's
// repeat counts ("G".."Y" 1..19, "g".."z" 20..400), "," (rest of the row
// white), "!" (rest black) and ":" (the row before again). Black is 0 in
// the images (Format_Grayscale8), as on the paper.
inline std::vector<QImage> decodeZpl(const QByteArray &data)
{
    std::vector<QImage> pages;
    const QByteArray head = "~DGR:CUPS.GRF,";
    for (qsizetype at = data.indexOf(head); at >= 0; at = data.indexOf(head, at + 1)) {
        qsizetype p = at + head.size();
        const qsizetype c1 = data.indexOf(',', p);
        const qsizetype c2 = data.indexOf(',', c1 + 1);
        if (c1 < 0 || c2 < 0)
            break;
        const int total = data.mid(p, c1 - p).toInt();
        const int perRow = data.mid(c1 + 1, c2 - c1 - 1).toInt();
        if (perRow <= 0 || total <= 0)
            break;
        const int rows = total / perRow;
        QImage image(perRow * 8, rows, QImage::Format_Grayscale8);
        image.fill(255);
        QByteArray row, previous;
        int y = 0, repeat = 0;
        const auto endRow = [&] {
            const QByteArray bytes = QByteArray::fromHex(row);
            uchar *line = image.scanLine(y);
            for (int x = 0; x < perRow * 8; ++x)
                line[x] = (static_cast<uchar>(bytes.at(x / 8)) >> (7 - x % 8)) & 1 ? 0 : 255;
            previous = row;
            row.clear();
            ++y;
        };
        for (p = c2 + 1; p < data.size() && y < rows; ++p) {
            const char ch = data.at(p);
            if (ch >= 'G' && ch <= 'Y') {
                repeat += ch - 'G' + 1;
            } else if (ch >= 'g' && ch <= 'z') {
                repeat += (ch - 'g' + 1) * 20;
            } else if (ch == ',' || ch == '!') {
                row += QByteArray(2 * perRow - row.size(), ch == ',' ? '0' : 'F');
                repeat = 0;
            } else if (ch == ':') {
                row = previous;
                repeat = 0;
            } else if (std::isxdigit(static_cast<unsigned char>(ch))) {
                row += QByteArray(std::max(1, repeat), ch);
                repeat = 0;
            } else {
                continue; // line breaks
            }
            if (row.size() >= 2 * perRow) {
                row.truncate(2 * perRow);
                endRow();
            }
        }
        pages.push_back(image);
    }
    return pages;
}

inline std::vector<QImage> labelPages(int dpi)
{
    QFile f(Session::labelFile(dpi));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return decodeZpl(f.readAll());
}

// How many dots of the page are dark: cups-pdf turns the text into
// outlines without its letters, so a printed report is checked by its ink.
inline int inkDots(const QImage &page)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    int n = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            n += line[x] < 128;
    }
    return n;
}

// The widths of the alternating black and white runs of a row, from its
// first black dot to its last.
inline std::vector<int> runs(const QImage &image, int y)
{
    std::vector<int> out;
    const uchar *line = image.constScanLine(y);
    int x = 0;
    while (x < image.width() && line[x] != 0)
        ++x;
    int last = image.width() - 1;
    while (last >= x && line[last] != 0)
        --last;
    while (x <= last) {
        const uchar c = line[x];
        int n = 0;
        while (x <= last && line[x] == c) {
            ++x;
            ++n;
        }
        out.push_back(n);
    }
    return out;
}

} // namespace queues
