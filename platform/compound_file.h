#pragma once
#include <QByteArray>
#include <QString>

// Reads one stream of an OLE compound file (the container of .xls
// workbooks), by name, ignoring case. Empty when the file or the stream
// cannot be read.
QByteArray readCompoundStream(const QString &path, const QString &streamName);
