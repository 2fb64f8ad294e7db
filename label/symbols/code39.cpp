/*
 * Encodes Code 39. A compile-time table indexed by ASCII code holds each character's nine-element
 * pattern. checkFilled accepts only characters that have a pattern, with asterisks allowed at the
 * ends. encode adds any missing asterisks and writes each pattern with a fixed gap after it.
 */
#include "label/symbols/code39.h"

namespace {
// Three of the nine elements are wide ('1'); bars sit at even positions.
constexpr std::string_view kDigits[10] = {"000110100", "100100001", "001100001", "101100000",
                                          "000110001", "100110000", "001110000", "000100101",
                                          "100100100", "001100100"};
constexpr std::string_view kLetters[26] = {
    "100001001", "001001001", "101001000", "000011001", "100011000", "001011000", "000001101",
    "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001",
    "011000001", "111000000", "010010001", "110010000", "011010000"};

QChar upperAscii(QChar c)
{
    // Only a–z are raised; other letters then find no pattern.
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

bool isCode39Char(QChar c)
{
    // The asterisk has a pattern but does not count as data.
    return c != u'*' && Code39::pattern(upperAscii(c)).has_value();
}

const QString kMessage = QStringLiteral(
    "Code 39 barcodes can only contain \"A\"-\"Z\", \"0\"-\"9\", \"$\", \"%\", \"+\", \"-\", \".\", \"/\" or \" \"");
} // namespace

namespace {
// The patterns by ASCII code, looked up once per character.
struct PatternTable {
    // An empty view marks a character with no pattern.
    std::string_view byCode[128] = {};
    constexpr void set(char c, std::string_view p) { byCode[static_cast<unsigned char>(c)] = p; }
    constexpr PatternTable()
    {
        for (int d = 0; d < 10; ++d)
            byCode['0' + d] = kDigits[d];
        for (int l = 0; l < 26; ++l)
            byCode['A' + l] = kLetters[l];
        set('-', "010000101");
        set('.', "110000100");
        set(' ', "011000100");
        set('$', "010101000");
        set('/', "010100010");
        set('+', "010001010");
        set('%', "000101010");
        set('*', "010010100");
    }
};
constexpr PatternTable kTable;
} // namespace

std::optional<std::string_view> Code39::pattern(QChar c)
{
    const char16_t u = c.unicode();
    // Lower-case letters have no entry, so callers raise them first.
    if (u >= 128 || kTable.byCode[u].empty())
        return std::nullopt;
    return kTable.byCode[u];
}

DataCheck Code39::checkFilled(const QString &data, bool) const
{
    // Asterisks alone would draw a symbol that carries nothing.
    if (data == u"*" || data == u"**")
        return {false, kMessage};
    // Empty data passes, because last is -1 and the loop never runs.
    const qsizetype last = data.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = data[i];
        // "*AB*" passes; "A*B" fails.
        const bool end = i == 0 || i == last;
        if (!isCode39Char(c) && !(end && c == u'*'))
            return {false, kMessage};
    }
    return {};
}

void Code39::encode(Encoding &e, const EncodeInput &in) const
{
    e.shownData = e.data;
    const QString &d = e.data;
    // "*AB" gets only a closing asterisk.
    const bool openStar = !d.startsWith(u'*');
    const bool closeStar = !d.endsWith(u'*');

    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    // The gap is rounded from two narrow widths directly: at 96 ppi and 0.01 in, narrow is 1 pixel
    // but the gap is roundEven(1.92) = 2.
    const int gap = roundEven(2 * in.barWidthInches * in.ppi);
    const qsizetype characters = d.size() + openStar + closeStar;
    // Every character has three wide elements of nine; the last one may
    // ask for room as if all nine were wide.
    const int perCharacter = 6 * w.narrowPixels() + 3 * w.widePixels() + std::max(0, gap);
    // elements() checks room for nine elements at the widest, hence the extra 9 × the larger
    // width.
    w.reservePixels(static_cast<size_t>(characters) * static_cast<size_t>(perCharacter) +
                    9 * static_cast<size_t>(std::max(w.narrowPixels(), w.widePixels())));
    // The dereference needs a pattern for every raised character, which checkFilled requires of
    // valid data.
    auto put = [&](QChar c) { w.elements(*pattern(upperAscii(c)), gap); };
    if (openStar)
        put(u'*');
    for (QChar c : d)
        put(c);
    if (closeStar)
        put(u'*');
}

int Code39::autoHeight(const LayoutMetrics &m) const
{
    // A quarter of m.width.
    return roundEven(0.25 * m.width);
}
