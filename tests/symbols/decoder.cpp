/*
 * Independent decoders read an encoder's module string back to its text for each supported
 * symbology, so tests can check that what was drawn scans back. Each decoder first splits the bits
 * into runs of equal characters. It then either divides every run by the narrow width into whole
 * modules (UPC/EAN, MSI, Code 128) or classifies each run as narrow, wide or gap (Interleaved 2 of
 * 5, Code 39, POSTNET), before matching guards, character patterns and check values. Each returns
 * a Decoded with an ok flag, the text and an error message. decodeBits picks the decoder by type
 * and refuses empty input.
 */
#include "decoder.h"

#include "label/symbols/code128.h"
#include "label/symbols/code39.h"

#include <map>
#include <vector>

namespace {
// One maximal stretch of the same module character, with its length in pixels.
struct Run {
    char c;
    int len;
};

std::vector<Run> runsOf(const TppDataBits &bits)
{
    // For example, "1110001" becomes runs of '1'×3, '0'×3 and '1'×1.
    std::vector<Run> runs;
    for (char c : bits) {
        if (!runs.empty() && runs.back().c == c)
            ++runs.back().len;
        else
            runs.push_back({c, 1});
    }
    return runs;
}

Decoded fail(const QString &why)
{
    // A failed result carries no text, only the reason.
    return {false, {}, why};
}

// Module string with one character per narrow module.
bool toModules(const TppDataBits &bits, int narrow, std::string &out)
{
    // Any run that is not a whole multiple of the narrow width fails. For example, with a narrow
    // width of 3, a run of 7 fails and a run of 6 becomes 2 modules.
    for (const Run &r : runsOf(bits)) {
        if (r.len % narrow != 0)
            return false;
        out.append(static_cast<size_t>(r.len / narrow), r.c);
    }
    return true;
}

// UPC/EAN left-hand odd set as widths of space, bar, space, bar: an
// independent description of the tables the encoder holds as bits.
const char *const kOddWidths[10] = {"3211", "2221", "2122", "1411", "1132",
                                    "1231", "1114", "1312", "1213", "3112"};

// Expands width digits into modules, alternating from first. For example, "3211" from '0' gives
// "0001101".
std::string widthsToBits(const char *w, char first)
{
    std::string s;
    char c = first;
    for (const char *p = w; *p; ++p) {
        s.append(static_cast<size_t>(*p - '0'), c);
        c = c == '0' ? '1' : '0';
    }
    return s;
}

// Swaps bars and spaces, '0' for '1' and back.
std::string invert(std::string s)
{
    for (char &c : s)
        c = c == '0' ? '1' : '0';
    return s;
}

// A digit of 7 modules: its value and set ('A', 'B' or 'C'), or -1.
std::pair<int, char> upcDigit(const std::string &m)
{
    // Set A is the odd-width pattern starting with a space, C is its inverse and B is C reversed.
    // For digit 0 these are "0001101", "1110010" and "0100111".
    for (int d = 0; d < 10; ++d) {
        const std::string a = widthsToBits(kOddWidths[d], '0');
        const std::string c = invert(a);
        const std::string b(c.rbegin(), c.rend());
        if (m == a)
            return {d, 'A'};
        if (m == b)
            return {d, 'B'};
        if (m == c)
            return {d, 'C'};
    }
    return {-1, '?'};
}

int gs1Check(const QString &digits)
{
    int sum = 0, w = 3;
    // Weights alternate 3 and 1 from the rightmost digit, and 4 - w flips between them. For
    // "1234": 4·3 + 3·1 + 2·3 + 1·1 = 22, so the check digit is (10 - 2) % 10 = 8.
    for (qsizetype i = digits.size() - 1; i >= 0; --i, w = 4 - w)
        sum += (digits[i].unicode() - '0') * w;
    return (10 - sum % 10) % 10;
}

// Reads count digits of 7 modules from pos, expecting sets from allowed.
bool readDigits(const std::string &m, size_t &pos, int count, QString &digits, std::string &sets)
{
    for (int i = 0; i < count; ++i, pos += 7) {
        // Fails when fewer than 7 modules remain for the next digit.
        if (pos + 7 > m.size())
            return false;
        const auto [d, set] = upcDigit(m.substr(pos, 7));
        if (d < 0)
            return false;
        digits += QChar('0' + d);
        sets += set;
    }
    return true;
}

bool expect(const std::string &m, size_t &pos, const char *guard)
{
    const std::string g(guard);
    // compare also fails when the string ends before the whole guard.
    if (m.compare(pos, g.size(), g) != 0)
        return false;
    pos += g.size();
    return true;
}

Decoded decodeUpcEan(TppBarCodeType type, const TppDataBits &bits, int narrow)
{
    std::string m;
    if (!toModules(bits, narrow, m))
        return fail("module widths are not whole narrow modules");
    size_t pos = 0;
    QString digits;
    std::string sets;
    if (!expect(m, pos, "101"))
        return fail("no start guard");
    // UPC-A is read as 6 + 6 digits, and EAN-8 as 4 + 4.
    const int left = type == bcEAN_8 ? 4 : 6;
    if (!readDigits(m, pos, left, digits, sets))
        return fail("bad left digit");
    // UPC-E has only the six left digits and its own end guard. The digit its parity pattern
    // stands for is appended, and no check digit is computed here.
    if (type == bcUPC_E) {
        if (!expect(m, pos, "010101") || pos != m.size())
            return fail("bad UPC-E end guard");
        static const char *const parity[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                               "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
        for (int c = 0; c < 10; ++c)
            if (sets == parity[c])
                return {true, digits + QChar('0' + c), {}};
        return fail("unknown UPC-E parity");
    }
    if (!expect(m, pos, "01010"))
        return fail("no centre guard");
    if (!readDigits(m, pos, left, digits, sets))
        return fail("bad right digit");
    if (!expect(m, pos, "101") || pos != m.size())
        return fail("no end guard");
    // The right half must use set C only.
    if (sets.substr(left) != std::string(left, 'C'))
        return fail("right half not in set C");
    if (type == bcEAN_13) {
        static const char *const first[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                              "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
        int f = -1;
        for (int d = 0; d < 10; ++d)
            if (sets.substr(0, 6) == first[d])
                f = d;
        if (f < 0)
            return fail("unknown EAN-13 parity");
        // EAN-13's leading digit is never drawn as bars, only implied by the left half's parity,
        // so it is put in front.
        digits.prepend(QChar('0' + f));
    } else if (sets.substr(0, left) != std::string(left, 'A')) {
        return fail("left half not in set A");
    }
    // The check covers every digit but the last, including EAN-13's implied leading one.
    if (gs1Check(digits.left(digits.size() - 1)) != digits.back().unicode() - '0')
        return fail("wrong check digit " + digits);
    return {true, digits, {}};
}

// Narrow or wide elements, alternating from a bar.
bool toElements(const std::vector<Run> &runs, const ModuleSizes &s, std::string &out)
{
    for (const Run &r : runs) {
        // Widths must match exactly, with no tolerance for other sizes.
        if (r.len == s.narrow)
            out += 'n';
        else if (r.len == s.wide)
            out += 'w';
        else
            return false;
    }
    return true;
}

// Interleaved 2 of 5 and POSTNET digits are sums of position weights.
int weightedDigit(const std::string &wideMarks, const int (&weights)[5])
{
    // Exactly two of the five elements must be marked. With Interleaved 2 of 5 weights, marks at
    // positions 0 and 1 give 1 + 2 = 3. The sum 11 stands for 0: 4 + 7 in Interleaved 2 of 5 and 7
    // + 4 in POSTNET.
    int v = 0, marks = 0;
    for (int k = 0; k < 5; ++k)
        if (wideMarks[k] == '1') {
            v += weights[k];
            ++marks;
        }
    if (marks != 2)
        return -1;
    return v == 11 ? 0 : v <= 9 ? v : -1;
}

Decoded decodeI2of5(const TppDataBits &bits, const ModuleSizes &s)
{
    std::string e;
    if (!toElements(runsOf(bits), s, e))
        return fail("element widths are neither narrow nor wide");
    // The start is four narrow elements and the stop is wide, narrow, narrow, so at least 7
    // elements are needed.
    if (e.size() < 7 || e.substr(0, 4) != "nnnn" || e.substr(e.size() - 3) != "wnn")
        return fail("no start or stop");
    const std::string body = e.substr(4, e.size() - 7);
    if (body.size() % 10 != 0)
        return fail("broken pair");
    static const int weights[5] = {1, 2, 4, 7, 0};
    QString digits;
    // Each pair of digits spans 10 elements. Even positions are the first digit's bars and odd
    // positions are the second digit's spaces.
    for (size_t p = 0; p < body.size(); p += 10) {
        std::string bars, spaces;
        for (int k = 0; k < 5; ++k) {
            bars += body[p + 2 * k] == 'w' ? '1' : '0';
            spaces += body[p + 2 * k + 1] == 'w' ? '1' : '0';
        }
        const int a = weightedDigit(bars, weights), b = weightedDigit(spaces, weights);
        if (a < 0 || b < 0)
            return fail("bad digit pattern");
        digits += QChar('0' + a);
        digits += QChar('0' + b);
    }
    return {true, digits, {}};
}

Decoded decodePostnet(const TppDataBits &bits, const ModuleSizes &s)
{
    const std::vector<Run> runs = runsOf(bits);
    std::string bars;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run &r = runs[i];
        // '0' runs are gaps and must be exactly the gap width. Every bar must be one narrow width
        // wide, and '2' marks a tall bar that counts as 1.
        if (r.c == '0') {
            if (r.len != s.gap)
                return fail("wrong gap");
        } else {
            if (r.len != s.narrow)
                return fail("wrong bar width");
            bars += r.c == '2' ? '1' : '0';
        }
    }
    // Tall frame bars must open and close the code, with whole groups of 5 bars between them.
    if (bars.size() < 7 || (bars.size() - 2) % 5 != 0 || bars.front() != '1' || bars.back() != '1')
        return fail("no frame bars");
    static const int weights[5] = {7, 4, 2, 1, 0};
    QString digits;
    int sum = 0;
    for (size_t p = 1; p + 1 < bars.size(); p += 5) {
        const int d = weightedDigit(bars.substr(p, 5), weights);
        if (d < 0)
            return fail("bad digit");
        digits += QChar('0' + d);
        sum += d;
    }
    // The digit sum, check digit included, must be a multiple of ten. The check digit stays in the
    // returned text.
    if (sum % 10 != 0)
        return fail("wrong check digit");
    return {true, digits, {}};
}

Decoded decodeMsi(const TppDataBits &bits, int narrow)
{
    std::string m;
    if (!toModules(bits, narrow, m))
        return fail("module widths are not whole narrow modules");
    // The start is "110" and the stop is "100100". Each data bit is three modules: "110" is 1 and
    // "100" is 0.
    if (m.size() < 9 || m.substr(0, 3) != "110" || m.substr(m.size() - 6) != "100100")
        return fail("no start or stop");
    const std::string body = m.substr(3, m.size() - 9);
    if (body.size() % 12 != 0)
        return fail("broken digit");
    QString digits;
    for (size_t p = 0; p < body.size(); p += 12) {
        int v = 0;
        // Four bits make a digit, most significant first. For example, "100110100110" gives 0101,
        // which is 5.
        for (size_t b = 0; b < 12; b += 3) {
            const std::string bit = body.substr(p + b, 3);
            if (bit != "110" && bit != "100")
                return fail("bad bit");
            v = v * 2 + (bit == "110");
        }
        if (v > 9)
            return fail("digit above 9");
        digits += QChar('0' + v);
    }
    // No check digit is verified, and any check digit is returned as part of the text.
    return {true, digits, {}};
}

Decoded decodeCode39(const TppDataBits &bits, const ModuleSizes &s)
{
    // The pattern table comes from the encoder's own Code39::pattern, so this checks framing and
    // widths against the encoder's patterns.
    std::map<std::string, QChar> table;
    for (QChar c : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*"))
        table[std::string(*Code39::pattern(c))] = c;
    const std::vector<Run> runs = runsOf(bits);
    QString text;
    size_t i = 0;
    while (i < runs.size()) {
        // Every character, the last one included, must be followed by its gap run, so 10 runs are
        // needed each time.
        if (i + 10 > runs.size())
            return fail("truncated character");
        std::string p;
        for (size_t k = 0; k < 9; ++k) {
            const Run &r = runs[i + k];
            if (r.c != (k % 2 == 0 ? '1' : '0'))
                return fail("bars and spaces out of turn");
            if (r.len != s.narrow && r.len != s.wide)
                return fail("element neither narrow nor wide");
            // A wide element becomes '1' in the nine-element pattern.
            p += r.len == s.wide ? '1' : '0';
        }
        if (runs[i + 9].c != '0' || runs[i + 9].len != s.gap)
            return fail("wrong gap after a character");
        const auto it = table.find(p);
        if (it == table.end())
            return fail("unknown character");
        text += it->second;
        i += 10;
    }
    if (text.size() < 2 || !text.startsWith(u'*') || !text.endsWith(u'*'))
        return fail("no start or stop asterisk");
    // The framing asterisks are stripped from the result.
    return {true, text.mid(1, text.size() - 2), {}};
}

Decoded decodeCode128(const TppDataBits &bits, int narrow)
{
    std::string m;
    if (!toModules(bits, narrow, m))
        return fail("module widths are not whole narrow modules");
    std::map<std::string, int> table;
    // Widths alternate bar and space, starting with a bar. Value 106 is the stop, 13 modules long,
    // while every other character is 11.
    for (int v = 0; v <= 106; ++v) {
        const std::string_view w = Code128::widths(v);
        std::string s;
        for (size_t k = 0; k < w.size(); ++k)
            s.append(static_cast<size_t>(w[k] - '0'), k % 2 == 0 ? '1' : '0');
        table[s] = v;
    }
    // The minimum is a start, one data character and a check, plus the stop.
    if (m.size() < 11 * 3 + 13 || (m.size() - 13) % 11 != 0)
        return fail("not a whole number of symbol characters");
    if (table[m.substr(m.size() - 13)] != 106)
        return fail("no stop");
    std::vector<int> values;
    for (size_t p = 0; p + 13 < m.size(); p += 11) {
        const auto it = table.find(m.substr(p, 11));
        if (it == table.end() || it->second == 106)
            return fail("unknown symbol character");
        values.push_back(it->second);
    }
    // The start counts once, and each following value is weighted by its position. For "{SC}12":
    // (105 + 12) % 103 = 14 must be the check character.
    int sum = values[0];
    for (size_t k = 1; k + 1 < values.size(); ++k)
        sum += values[k] * static_cast<int>(k);
    if (sum % 103 != values.back())
        return fail("wrong check character");
    if (values[0] < 103)
        return fail("no start character");

    // 103, 104 and 105 start subsets A, B and C.
    enum { A, B, C } set = values[0] == 103 ? A : values[0] == 104 ? B : C;
    QString text;
    bool shift = false;
    for (size_t k = 1; k + 1 < values.size(); ++k) {
        const int v = values[k];
        // A shift turns A into B or B into A for one character only, then the subset reverts.
        const auto cur = shift ? (set == A ? B : A) : set;
        shift = false;
        if (v >= 103)
            return fail("start character inside the data");
        if (cur == C && v < 100) {
            // Subset C values below 100 are digit pairs, zero-padded, so 5 becomes "05".
            text += QString::asprintf("%02d", v);
            continue;
        }
        // Values 0 to 63 map to codes 32 to 95 in A and B. B extends to 95, which maps to code
        // 127.
        if (v < 64 || (cur == B && v < 96)) {
            text += QChar(v + 32);
            continue;
        }
        // A's values 64 to 95 are control characters, counted from Code128::Nul.
        if (cur == A && v < 96) {
            text += QChar(v - 64 + Code128::Nul);
            continue;
        }
        switch (v) {
        case 96: text += QChar(Code128::Fnc3); break;
        case 97: text += QChar(Code128::Fnc2); break;
        case 98:
            if (cur == C)
                return fail("shift in subset C");
            shift = true;
            break;
        case 99: set = C; break;
        // FNC4 appears in the text as '¤'. In the other subsets the same value switches to the
        // subset it names.
        case 100: if (cur == B) text += QChar(u'¤'); else set = B; break; // FNC4
        case 101: if (cur == A) text += QChar(u'¤'); else set = A; break;
        case 102: text += QChar(Code128::Fnc1); break;
        }
    }
    return {true, text, {}};
}
} // namespace

Decoded decodeBits(TppBarCodeType type, const TppDataBits &bits, const ModuleSizes &sizes)
{
    // Every decoder first rejects an empty module string here.
    if (bits.empty())
        return fail("empty module string");
    switch (type) {
    case bcUPC_A:
    case bcUPC_E:
    case bcEAN_13:
    case bcEAN_8: return decodeUpcEan(type, bits, sizes.narrow);
    case bcInt2of5: return decodeI2of5(bits, sizes);
    case bcCode128: return decodeCode128(bits, sizes.narrow);
    case bcCode39: return decodeCode39(bits, sizes);
    case bcPostnet: return decodePostnet(bits, sizes);
    case bcMSI: return decodeMsi(bits, sizes.narrow);
    // Any other type has no decoder and always fails.
    default: return fail("no decoder");
    }
}
