#pragma once
// Turkish upper case by the program's own table (i→İ, ı→I), never the
// locale's, the Turkish alphabetical order for lists shown to the user, and
// splitting a text at a delimiter.
#include <QString>
#include <QStringList>

QChar TurkishUpperChar(QChar c);
QString TurkishUpperCase(const QString &text);

// Whether `a` comes before `b` in the Turkish alphabet (C Ç ... I İ ... S Ş
// ... U Ü ... Z), whatever the desktop's language.
bool TurkishLess(const QString &a, const QString &b);
void SortTurkish(QStringList &list);

void SplitToList(const QString &text, const QString &delimiter, QStringList &list);
