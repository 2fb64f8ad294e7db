#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// What zbarimg reads from the image (UPC-A and UPC-E switched on), with
// further decoder options; the data of every symbol found, one per line.
QString scanImage(const QImage &img, const QStringList &options = {});
