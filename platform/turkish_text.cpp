#include "platform/turkish_text.h"

#include <QCollator>

#include <algorithm>

QChar TurkishUpperChar(QChar c)
{
    switch (c.unicode()) {
    case u'i': return QChar(0x0130);      // İ
    case 0x0131: return QChar(u'I');      // ı
    case 0x011F: return QChar(0x011E);    // ğ
    case 0x00FC: return QChar(0x00DC);    // ü
    case 0x015F: return QChar(0x015E);    // ş
    case 0x00F6: return QChar(0x00D6);    // ö
    case 0x00E7: return QChar(0x00C7);    // ç
    default: break;
    }
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - 32);
    return c;
}

QString TurkishUpperCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = TurkishUpperChar(c);
    return out;
}

QString TurkishSearchFold(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x00E2: c = QChar(0x00C2); break; // â
        case 0x00EE: c = QChar(0x00CE); break; // î
        case 0x00FB: c = QChar(0x00DB); break; // û
        default: c = TurkishUpperChar(c);
        }
    }
    return out;
}

bool TurkishLess(const QString &a, const QString &b)
{
    thread_local const QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    return collator.compare(a, b) < 0;
}

void SortTurkish(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), TurkishLess);
}

void SplitToList(const QString &text, const QString &delimiter, QStringList &list)
{
    if (text.isEmpty())
        return;
    if (delimiter.isEmpty() || !text.contains(delimiter)) {
        list << text;
        return;
    }
    QString rest = text;
    int at;
    while ((at = rest.indexOf(delimiter)) >= 0) {
        const QString part = rest.left(at);
        if (!part.isEmpty())
            list << part;
        rest.remove(0, at + delimiter.size());
    }
    list << rest;
}

QString CutText(const QString &text, qsizetype size)
{
    if (size <= 0)
        return QStringLiteral("");
    if (text.size() <= size)
        return text;
    if (text.at(size - 1).isHighSurrogate())
        --size;
    return text.left(size);
}

namespace {
// U+FFFE and U+FFFF: SQLite stores them but reads them back as U+FFFD, so a
// row looked up by what was read would never be found again.
bool isNonCharacter(QChar c)
{
    return c.unicode() >= 0xFFFE;
}
} // namespace

QString CleanText(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Most texts are clean: no copy then.
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isNull() || (c.isHighSurrogate() && !(i + 1 < n && text.at(i + 1).isLowSurrogate())) ||
            c.isLowSurrogate() || isNonCharacter(c))
            break;
        if (c.isHighSurrogate())
            ++i;
    }
    if (i == n)
        return text;
    QString out = text.left(i);
    out.reserve(n);
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (isNonCharacter(c)) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (!c.isNull() && !c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

QString FitText(const QString &text, qsizetype size)
{
    return CutText(CleanText(text), size);
}
