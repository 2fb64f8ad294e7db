/*
 * Saves the image as a PNG in a temporary directory and runs zbarimg on it with UPC-A and UPC-E
 * enabled. It returns zbarimg's raw output, or a marker string if saving or scanning fails.
 * Without ZBARIMG_PATH, the calling test is failed instead.
 */
#include "scan.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

QString scanImage(const QImage &img, const QStringList &options)
{
#ifndef ZBARIMG_PATH
    Q_UNUSED(img);
    Q_UNUSED(options);
    ADD_FAILURE() << "zbarimg was not found when the build was configured (zbar-tools)";
    return {};
#else
    // The directory and its file are removed when dir leaves scope, which is after zbarimg has
    // finished.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    if (!img.save(file))
        return QStringLiteral("<not saved>");
    QProcess zbar;
    zbar.start(QStringLiteral(ZBARIMG_PATH), QStringList{QStringLiteral("--raw"), QStringLiteral("-q"),
                                                         QStringLiteral("-Supca.enable=1"),
                                                         QStringLiteral("-Supce.enable=1")}
                                                 + options + QStringList{file});
    // Waits at most 30 seconds, so a hung scanner yields a marker that cannot match expected data.
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not finish>");
    QString out = QString::fromUtf8(zbar.readAllStandardOutput());
    if (out.endsWith(u'\n'))
        out.chop(1); // data may begin or end with a blank
    return out;
#endif
}
