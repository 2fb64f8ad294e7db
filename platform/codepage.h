#pragma once
#include <QByteArray>
#include <QString>

// Windows-1254 (Turkish ANSI), the code page of the fixed-size binary records
// and of the number-service bytes.
namespace cp1254 {
// Characters the code page cannot hold become "?".
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// Encodes and cuts to at most maxBytes bytes (one byte per character).
QByteArray encodeCut(const QString &text, int maxBytes);
// Text files written by either system, line by line: UTF-8 when the line is
// valid UTF-8, otherwise Windows-1254 (a leading BOM is dropped).
QString decodeTextFile(const QByteArray &bytes);
// Whether the code page holds every character of the text.
bool canEncode(const QString &text);
}
