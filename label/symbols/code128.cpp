#include "label/symbols/code128.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {
// Widths of bar, space, bar … of the 106 symbol values and the stop.
constexpr std::string_view kWidths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
// The stop is the only seven-element entry (2+3+3+1+1+1+2 = 13 modules); every other entry sums to
// 11.
constexpr int kStop = 106;

// Order matters: encode takes the subset as d[0] - StartA and the start value as 103 + subset.
enum Subset { A, B, C };

bool takesA(char16_t c)
{
    return (c >= 32 && c <= 95) || c == Code128::Fnc2 || c == Code128::CodeA || c == Code128::Fnc1
           || (c >= Code128::StartC && c <= Code128::Us);
}

bool takesB(char16_t c)
{
    // Space to DEL (32–127), so small letters force B, plus FNC3, FNC2, CODE B and FNC1.
    return (c >= 32 && c <= 127) || c == Code128::Fnc3 || c == Code128::Fnc2 || c == Code128::CodeB
           || c == Code128::Fnc1;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool removedBeforeEncoding(char16_t c)
{
    // FNC1, FNC2 and FNC3 survive; autoEncode places shift, switch and start characters itself.
    return (c >= Code128::Shift && c <= Code128::CodeA) || (c >= Code128::StartA && c <= Code128::StartC);
}

// Positions with their subset marks, on the stack for a label's short data.
// Only digits pair for subset C; a function character inside a pair would
// leave a lone digit behind.
struct Marks {
    QVarLengthArray<char16_t, 64> c;
    // pairFirst marks the first digit of a pair that subset C takes as one codeword; paired marks
    // both digits.
    QVarLengthArray<bool, 64> pairFirst, paired;

    explicit Marks(const QString &d)
    {
        for (QChar ch : d)
            if (Code128::keeps(ch))
                c.push_back(ch.unicode());
        const qsizetype n = c.size();
        pairFirst.resize(n);
        paired.resize(n);
        std::fill(pairFirst.begin(), pairFirst.end(), false);
        std::fill(paired.begin(), paired.end(), false);
        // Pairs are taken greedily from the left: in "12345", 0–1 and 2–3 pair and the final 5
        // stays unpaired.
        for (qsizetype i = 0; i + 1 < n; ++i) {
            if (!paired[i] && isDigit(c[i]) && isDigit(c[i + 1]))
                pairFirst[i] = paired[i] = paired[i + 1] = true;
        }
    }
    size_t size() const { return static_cast<size_t>(c.size()); }
    bool takes(size_t i, Subset s) const
    {
        return s == A ? takesA(c[i]) : s == B ? takesB(c[i]) : paired[i];
    }
};

// Walks from s until one subset is left that can take everything so far.
Subset chooseSubset(const Marks &m, size_t s)
{
    // Each position removes the subsets that cannot take it.
    bool cand[3] = {true, true, true};
    for (size_t i = s; i < m.size(); ++i) {
        for (Subset k : {A, B, C})
            cand[k] = cand[k] && m.takes(i, k);
        const int left = cand[A] + cand[B] + cand[C];
        // A digit pair at s chooses C at once.
        if (left == 1 || (i == s && cand[C]))
            break;
        // Still undecided at the end: fall back to what position s alone takes, so the choice at
        // least fits the first character.
        if (i + 1 == m.size()) {
            for (Subset k : {A, B, C})
                cand[k] = m.takes(s, k);
        }
    }
    // C is preferred over A over B. For "AB", A and B both take everything, so A wins.
    return cand[C] ? C : cand[A] ? A : B;
}
} // namespace

bool Code128::carries(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c == u'Ö' || c == u'Ü' || c == u'ç')
        return false;
    // Latin-1 128 to 200 is not carried.
    return (c >= 32 && c <= 127) || (c >= Fnc3 && c <= Us);
}

bool Code128::keeps(QChar c)
{
    return carries(c) && !removedBeforeEncoding(c.unicode());
}

std::string_view Code128::widths(int value)
{
    return kWidths[value];
}

namespace {
// Every symbol value is 11 narrow modules, the stop 13.
void writeModules(ModuleWriter &w, const QVarLengthArray<uchar, 96> &values)
{
    // Eleven modules per value, plus two for the stop's 13.
    w.reserveModules(static_cast<size_t>(values.size()) * 11 + 2);
    for (uchar v : values) {
        const std::string_view widths = kWidths[v];
        for (size_t k = 0; k < widths.size(); ++k) {
            // Even positions are bars; a narrow width of 3 pixels turns "212222" into 6,3,6,6,6,6
            // pixels.
            w.pixels(k % 2 == 0 ? '1' : '0', (widths[k] - '0') * w.narrowPixels());
        }
    }
}
} // namespace

QString Code128::autoEncode(const QString &data)
{
    const Marks m(data);
    const size_t n = m.size();

    QString out;
    out.reserve(static_cast<qsizetype>(n) + 8);
    // Empty input yields only START B, which encode rejects as holding no data.
    Subset cur = n ? chooseSubset(m, 0) : B;
    out += QChar(cur == A ? StartA : cur == B ? StartB : StartC);
    for (size_t i = 0; i < n;) {
        const char16_t c = m.c[i];
        if (m.pairFirst[i]) {
            // A pair switches to C only if it ends the data or another pair follows. "A12345"
            // becomes START A, A, CODE C, 12, 34, CODE A, 5.
            if (cur != C && (i + 2 == n || m.pairFirst[i + 2])) {
                out += QChar(CodeC);
                cur = C;
            }
            out += QChar(c);
            out += QChar(m.c[i + 1]);
            i += 2;
            continue;
        }
        // The position here is never a pair's first digit, so chooseSubset returns A or B.
        if (cur == C) {
            cur = chooseSubset(m, i);
            out += QChar(cur == A ? CodeA : CodeB);
        }
        // If the next character fits the other subset (or none follows), switch for good;
        // otherwise SHIFT covers this character only.
        if (cur == A && !takesA(c)) {
            if (i + 1 == n || takesB(m.c[i + 1])) {
                out += QChar(CodeB);
                cur = B;
            } else {
                out += QChar(Shift);
            }
        } else if (cur == B && !takesB(c)) {
            if (i + 1 == n || takesA(m.c[i + 1])) {
                out += QChar(CodeA);
                cur = A;
            } else {
                out += QChar(Shift);
            }
        }
        out += QChar(c);
        ++i;
    }
    return out;
}

void Code128::encode(Encoding &e, const EncodeInput &in) const
{
    QString d;
    if (in.autoEncode) {
        d = autoEncode(e.data);
    } else {
        d.reserve(e.data.size());
        for (QChar c : e.data)
            if (carries(c))
                d += c;
    }
    e.shownData = in.autoEncode ? d : e.data;

    auto fail = [&](const QString &why) {
        e.error = why;
        // A failure leaves no partial symbol.
        e.bits.clear();
    };
    if (d.isEmpty() || d[0] < QChar(StartA) || d[0] > QChar(StartC))
        return fail(QStringLiteral("Code 128 data must begin with a start character"));

    // Symbol values first; the modules are written once their count is known.
    QVarLengthArray<uchar, 96> values;
    auto put = [&](int value) { values.push_back(static_cast<uchar>(value)); };

    // START A/B/C give subset 0/1/2 and start value 103/104/105, which opens the checksum
    // unweighted.
    Subset cur = Subset(d[0].unicode() - StartA);
    int sum = 103 + cur;
    int weight = 1;
    put(sum);
    bool shifted = false;
    Subset beforeShift = cur;
    for (qsizetype i = 1; i < d.size(); ++i) {
        const char16_t c = d[i].unicode();
        int value = -1;
        bool isShift = false;
        if (c >= StartA && c <= StartC)
            return fail(QStringLiteral("Code 128 data may hold a start character only at its beginning"));
        if (cur != C && c >= 32 && c <= 95) {
            value = c - 32;
        } else if (c >= 96 && c <= 127) {
            if (cur != B)
                return fail(QStringLiteral("Code 128 character \"%1\" is valid in subset B only").arg(d[i]));
            value = c - 32;
        } else if (c >= Nul && c <= Us) {
            if (cur != A)
                return fail(QStringLiteral("Code 128 control character %1 is valid in subset A only")
                                .arg(c - Nul));
            // Nul (211) gives value 64 and Us (242) gives 95.
            value = c - 147;
        } else if (cur == C && (c < Fnc3 || c > Fnc1)) {
            // In C, "47" gives value 47 and the loop skips the second digit.
            if (i + 1 >= d.size())
                return fail(QStringLiteral("Code 128 subset C needs an even number of digits"));
            const char16_t c2 = d[i + 1].unicode();
            if (!isDigit(c) || !isDigit(c2))
                return fail(QStringLiteral("Code 128 subset C takes digits only"));
            value = (c - u'0') * 10 + (c2 - u'0');
            ++i;
        } else if (c >= Fnc3 && c <= Fnc1) {
            // Subset C admits only CODE A, CODE B and FNC1.
            if (cur == C && c <= CodeC)
                return fail(QStringLiteral("Code 128 function character %1 is not valid in subset C")
                                .arg(QChar(c)));
            switch (c) {
            case Fnc3: value = 96; break;
            case Fnc2: value = 97; break;
            case Fnc1: value = 102; break;
            case Shift:
                if (shifted)
                    return fail(QStringLiteral("Code 128 data holds two shift characters in a row"));
                value = 98;
                isShift = true;
                break;
            case CodeC: value = 99; cur = C; break;
            case CodeB: value = 100; cur = B; break; // FNC4 when already in B
            case CodeA: value = 101; cur = A; break; // FNC4 when already in A
            }
        }
        if (value < 0)
            continue; // no codeword for this character
        put(value);
        // START B then "A": sum = 104 + 33·1 = 137, so the check value is 137 % 103 = 34.
        sum += value * weight;
        ++weight;
        // The shift lasts one codeword; then the earlier subset returns.
        if (isShift) {
            shifted = true;
            beforeShift = cur;
            cur = cur == A ? B : A;
        } else if (shifted) {
            shifted = false;
            cur = beforeShift;
        }
    }
    if (weight == 1)
        return fail(QStringLiteral("Code 128 data holds no character that Code 128 can carry"));
    put(sum % 103);
    put(kStop);
    // Modules are written only after every value passed; the writer trims the string when it goes
    // out of scope.
    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    writeModules(w, values);
}

int Code128::autoHeight(const LayoutMetrics &m) const
{
    // At 300 ppi and m.width 600, the height is max(75, 90) = 90.
    return std::max(roundEven(0.25 * m.ppi), roundEven(0.15 * m.width));
}

QString Code128::humanReadable(const QString &shown) const
{
    QString t;
    t.reserve(shown.size());
    for (QChar c : shown)
        if (c.unicode() >= 32 && c.unicode() <= 126)
            t += c;
    return t;
}
