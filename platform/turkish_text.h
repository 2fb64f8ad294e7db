#pragma once
// Turkish upper case by the program's own table (i→İ, ı→I), never the
// locale's, and splitting a text at a delimiter.
#include <QString>
#include <QStringList>

QChar TurkishUpperChar(QChar c);
QString TurkishUpperCase(const QString &text);

void SplitToList(const QString &text, const QString &delimiter, QStringList &list);
