#include "platform/turkish_text.h"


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

namespace {

// Follows the base letter of ç, ğ, ı, ö, ş and ü, so each sorts after every
// text that goes on with its base letter: nothing a text holds is greater.
constexpr char32_t kAfterBase = 0x10FFFF;
// Ends the folded letters of a key; below every character of a text.
constexpr char32_t kKeySeparator = 0x0001;

// The folded form of one code point: one or two code points.
int foldedForOrder(char32_t c, char32_t out[2])
{
    char32_t base = 0;
    switch (c) {
    case U'I':
    case 0x0131: base = U'h'; break;  // I ı: after h, before i
    case 0x00E7:
    case 0x00C7: base = U'c'; break;  // ç Ç
    case 0x011F:
    case 0x011E: base = U'g'; break;  // ğ Ğ
    case 0x00F6:
    case 0x00D6: base = U'o'; break;  // ö Ö
    case 0x015F:
    case 0x015E: base = U's'; break;  // ş Ş
    case 0x00FC:
    case 0x00DC: base = U'u'; break;  // ü Ü
    case 0x0130:
    case 0x00EE:
    case 0x00CE: out[0] = U'i'; return 1; // İ î Î
    case 0x00E2:
    case 0x00C2: out[0] = U'a'; return 1; // â Â
    case 0x00FB:
    case 0x00DB: out[0] = U'u'; return 1; // û Û
    default:
        out[0] = c >= U'A' && c <= U'Z' ? c + 32 : c;
        return 1;
    }
    out[0] = base;
    out[1] = kAfterBase;
    return 2;
}

class Utf16Source
{
public:
    explicit Utf16Source(const QString &text) : m_text(text) {}
    void restart() { m_at = 0; }
    bool next(char32_t &c)
    {
        if (m_at >= m_text.size())
            return false;
        const QChar u = m_text.at(m_at++);
        if (u.isHighSurrogate() && m_at < m_text.size() && m_text.at(m_at).isLowSurrogate())
            c = QChar::surrogateToUcs4(u, m_text.at(m_at++));
        else
            c = u.unicode();
        return true;
    }

private:
    const QString &m_text;
    qsizetype m_at = 0;
};

// Bytes that are no UTF-8 stand for themselves above every code point.
class Utf8Source
{
public:
    Utf8Source(const char *bytes, qsizetype size) : m_bytes(reinterpret_cast<const unsigned char *>(bytes)), m_size(size)
    {
    }
    void restart() { m_at = 0; }
    bool next(char32_t &c)
    {
        if (m_at >= m_size)
            return false;
        const unsigned char b = m_bytes[m_at];
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t v = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        bool ok = extra >= 0 && m_at + extra < m_size;
        for (int i = 1; ok && i <= extra; ++i) {
            const unsigned char t = m_bytes[m_at + i];
            ok = (t & 0xC0) == 0x80;
            v = (v << 6) | (t & 0x3F);
        }
        if (!ok) {
            c = 0x110000 + b;
            ++m_at;
            return true;
        }
        c = v;
        m_at += extra + 1;
        return true;
    }

private:
    const unsigned char *m_bytes;
    qsizetype m_size;
    qsizetype m_at = 0;
};

// The code points of a text's sort key, one at a time, without building it.
template <typename Source>
class SortKeyCursor
{
public:
    explicit SortKeyCursor(Source source) : m_source(source) {}

    bool next(char32_t &c)
    {
        if (m_pending < m_held) {
            c = m_folded[m_pending++];
            return true;
        }
        if (m_raw)
            return m_source.next(c);
        char32_t original = 0;
        if (m_source.next(original)) {
            m_held = foldedForOrder(original, m_folded);
            m_pending = 1;
            c = m_folded[0];
            return true;
        }
        m_raw = true;
        m_source.restart();
        c = kKeySeparator;
        return true;
    }

private:
    Source m_source;
    char32_t m_folded[2] = {};
    int m_held = 0;
    int m_pending = 0;
    bool m_raw = false;
};

template <typename Source>
int compareKeys(Source a, Source b)
{
    SortKeyCursor<Source> x(a), y(b);
    for (;;) {
        char32_t cx = 0, cy = 0;
        const bool hx = x.next(cx), hy = y.next(cy);
        if (!hx || !hy)
            return hx ? 1 : hy ? -1 : 0;
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
}

void appendCodePoint(QString &out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

} // namespace

QString TurkishSortKey(const QString &text)
{
    QString key;
    key.reserve(text.size() * 2 + 1);
    SortKeyCursor<Utf16Source> cursor{Utf16Source(text)};
    char32_t c = 0;
    while (cursor.next(c))
        appendCodePoint(key, c);
    return key;
}

int TurkishCompare(const QString &a, const QString &b)
{
    return compareKeys(Utf16Source(a), Utf16Source(b));
}

int TurkishCompareUtf8(const char *a, qsizetype aSize, const char *b, qsizetype bSize)
{
    return compareKeys(Utf8Source(a, aSize), Utf8Source(b, bSize));
}

bool TurkishLess(const QString &a, const QString &b)
{
    return TurkishCompare(a, b) < 0;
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
