#include "label/symbols/code39.h"

namespace {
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
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

bool isCode39Char(QChar c)
{
    return c != u'*' && Code39::pattern(upperAscii(c)).has_value();
}

const QString kMessage = QStringLiteral(
    "Code 39 barcodes can only contain \"A\"-\"Z\", \"0\"-\"9\", \"$\", \"%\", \"+\", \"-\", \".\", \"/\" or \" \"");
} // namespace

std::optional<std::string_view> Code39::pattern(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return kDigits[u - u'0'];
    if (u >= u'A' && u <= u'Z')
        return kLetters[u - u'A'];
    switch (u) {
    case u'-': return "010000101";
    case u'.': return "110000100";
    case u' ': return "011000100";
    case u'$': return "010101000";
    case u'/': return "010100010";
    case u'+': return "010001010";
    case u'%': return "000101010";
    case u'*': return "010010100";
    default: return std::nullopt;
    }
}

DataCheck Code39::checkFilled(const QString &data, bool) const
{
    // Asterisks alone would draw a symbol that carries nothing.
    if (data == u"*" || data == u"**")
        return {false, kMessage};
    const qsizetype last = data.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = data[i];
        const bool end = i == 0 || i == last;
        if (!isCode39Char(c) && !(end && c == u'*'))
            return {false, kMessage};
    }
    return {};
}

void Code39::encode(Encoding &e, const EncodeInput &in) const
{
    e.shownData = e.data;
    QString text = e.data;
    if (!text.startsWith(u'*'))
        text.prepend(u'*');
    if (!text.endsWith(u'*'))
        text.append(u'*');

    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    const int gap = roundEven(2 * in.barWidthInches * in.ppi);
    for (QChar c : text) {
        const std::string_view p = *pattern(upperAscii(c));
        for (size_t k = 0; k < p.size(); ++k) {
            const char ink = k % 2 == 0 ? '1' : '0';
            p[k] == '1' ? w.wide(ink) : w.narrow(ink);
        }
        w.pixels('0', gap);
    }
}

int Code39::autoHeight(const LayoutMetrics &m) const
{
    return roundEven(0.25 * m.width);
}
