#pragma once
// Turkish upper case by the program's own table (i→İ, ı→I), never the
// locale's, the Turkish alphabetical order for lists shown to the user,
// splitting a text at a delimiter, and the cuts every stored text goes
// through.
#include <QString>
#include <QStringList>

QChar TurkishUpperChar(QChar c);
QString TurkishUpperCase(const QString &text);
// The form both sides of a search compare in: TurkishUpperCase, with the
// circumflexed â î û upper-cased too (kâğıt and KÂĞIT are one word). The
// database's fold of a column (SqlDialect::foldCase) is the same.
QString TurkishSearchFold(const QString &text);

// The Turkish alphabet's order, one and the same in the program, in SQLite
// and in PostgreSQL: texts compare by their sort key (TurkishSortKey) code
// point by code point. The key is the text's letters folded to one case and
// mapped so that plain code point order keeps the alphabet (C Ç ... G Ğ H I
// İ ... O Ö ... S Ş ... U Ü ... Z; I and ı are the dotless letter, i and İ
// the dotted one; â, î, û count as a, i, u), then U+0001, then the text
// itself, which orders texts that differ only there (upper case first). Digits
// and the signs but { | } ~ come before the letters, other letters after Z. Each database
// computes the key with its built-in functions (SqlDialect::turkishKey), so
// an index of it needs nothing a stock sqlite3 lacks.
QString TurkishSortKey(const QString &text);
// <0, 0, >0 as `a` comes before, with or after `b` in that order.
int TurkishCompare(const QString &a, const QString &b);
// The same over UTF-8 bytes (SQLite's collation of texts as stored).
int TurkishCompareUtf8(const char *a, qsizetype aSize, const char *b, qsizetype bSize);
bool TurkishLess(const QString &a, const QString &b);
void SortTurkish(QStringList &list);

void SplitToList(const QString &text, const QString &delimiter, QStringList &list);

// The first `size` UTF-16 units of a text, one fewer when the last one would
// be the first half of a pair: a cut never leaves half a character, which
// the database drivers would pair with whatever follows.
QString CutText(const QString &text, qsizetype size);
// The text without NUL and without lone surrogates, and with U+FFFD in place
// of the non-characters U+FFFE and U+FFFF, as a value from a file, the
// clipboard or a cut edit may hold them: such a value is stored alike on
// every database and read back as it was written (PostgreSQL ends a bound
// text at a NUL; SQLite reads the two non-characters back as U+FFFD).
QString CleanText(const QString &text);
// CleanText, then CutText.
QString FitText(const QString &text, qsizetype size);
