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
