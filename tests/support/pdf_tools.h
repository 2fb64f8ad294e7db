#pragma once
// Reading printed PDF files back the way a user checks a print: the text on
// each page (pdftotext), the page as pixels (pdftoppm) and the barcodes a
// scanner reads off it (zbarimg).
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace pdf {

// A folder of its own for a tool's output, not named after the program: a
// program that starts meanwhile (another test) removes an empty folder named
// as its own work folders are, before the tool has written into it.
inline QString scratchTemplate()
{
    return QDir::tempPath() + QStringLiteral("/pdf-tools-XXXXXX");
}

inline QString run(const QString &tool, const QStringList &args, bool *ok = nullptr)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is missing (poppler-utils, zbar-tools)";
        return {};
    }
    QProcess p;
    p.start(exe, args);
    const bool done = p.waitForFinished(60000);
    if (ok)
        *ok = done && p.exitStatus() == QProcess::NormalExit;
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pageCount(const QString &file)
{
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of every page, in reading order with the page's layout kept.
inline QStringList pageTexts(const QString &file)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                            .split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline int occurrences(const QString &text, const QString &word)
{
    return static_cast<int>(
        text.count(QRegularExpression(QStringLiteral("(?<![0-9A-Za-z])") + QRegularExpression::escape(word) +
                                      QStringLiteral("(?![0-9A-Za-z])"))));
}

// One page (counted from 1) as pixels.
inline QImage render(const QString &file, int page, int dpi = 300)
{
    QTemporaryDir dir(scratchTemplate());
    const QString base = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
         QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"), file, base});
    return QImage(base + QStringLiteral(".png"));
}

// Every barcode zbarimg reads on the page, sorted.
inline QStringList scan(const QImage &page)
{
    QTemporaryDir dir(scratchTemplate());
    const QString png = dir.filePath(QStringLiteral("scan.png"));
    if (!page.save(png))
        return {QStringLiteral("<not saved>")};
    QStringList found = run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                        QStringLiteral("-Supca.enable=1"),
                                                        QStringLiteral("-Supce.enable=1"), png})
                            .split(u'\n', Qt::SkipEmptyParts);
    std::sort(found.begin(), found.end());
    return found;
}

inline QStringList scan(const QString &file, int page)
{
    return scan(render(file, page));
}

} // namespace pdf
