#include "symboltest.h"

#include "label/symbols/code128.h"

#include <gtest/gtest.h>

#include <random>

QString c128(const QString &spelled)
{
    static const std::pair<const char *, char16_t> names[] = {
        {"{SA}", Code128::StartA}, {"{SB}", Code128::StartB}, {"{SC}", Code128::StartC},
        {"{CA}", Code128::CodeA},  {"{CB}", Code128::CodeB},  {"{CC}", Code128::CodeC},
        {"{SH}", Code128::Shift},  {"{F1}", Code128::Fnc1},   {"{F2}", Code128::Fnc2},
        {"{F3}", Code128::Fnc3},   {"{NUL}", Code128::Nul},   {"{US}", Code128::Us}};
    QString s = spelled;
    for (const auto &[name, code] : names)
        s.replace(QLatin1String(name), QString(QChar(code)));
    return s;
}

namespace {

struct AutoCase {
    const char *data;
    const char *encoded;
};

void PrintTo(const AutoCase &c, std::ostream *os)
{
    *os << "\"" << c.data << "\"";
}


class AutoEncoding : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoEncoding, ChoosesSubsetsAndScansBack)
{
    const AutoCase &c = GetParam();
    const QString data = c128(QString::fromUtf8(c.data));
    EXPECT_EQ(Code128::autoEncode(data), c128(QString::fromUtf8(c.encoded)));

    const Encoding e = encodeWith(bcCode128, data, true, true);
    ASSERT_FALSE(e.failed()) << e.error.toStdString();
    EXPECT_EQ(e.shownData, c128(QString::fromUtf8(c.encoded)));
    const Decoded d = decodeBits(bcCode128, e.bits, {});
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    QString carried;
    for (QChar ch : data)
        if (Code128::carries(ch) && !(ch.unicode() >= Code128::Shift && ch.unicode() <= Code128::CodeA)
            && !(ch.unicode() >= Code128::StartA && ch.unicode() <= Code128::StartC))
            carried += ch;
    EXPECT_EQ(d.text, carried);
}

INSTANTIATE_TEST_SUITE_P(
    Code128, AutoEncoding,
    ::testing::Values(
        // one digit pair followed by a lone digit stays in subset A
        AutoCase{"ABC123", "{SA}ABC123"},
        AutoCase{"1234", "{SC}1234"},
        AutoCase{"12345", "{SC}1234{CA}5"},
        // a pair that ends the data switches to C
        AutoCase{"AB12", "{SA}AB{CC}12"},
        AutoCase{"AB1234x", "{SB}AB{CC}1234{CB}x"},
        AutoCase{"abc", "{SB}abc"},
        AutoCase{"aB", "{SB}aB"},
        // b is the first character that one subset (A) cannot take
        AutoCase{"Ab", "{SB}Ab"},
        AutoCase{"A{NUL}b", "{SA}A{NUL}{CB}b"},
        // the character after the control character does not take A: shift
        AutoCase{"a{NUL}b", "{SB}a{SH}{NUL}b"},
        AutoCase{"a{NUL}B", "{SB}a{CA}{NUL}B"},
        AutoCase{"{NUL}a{US}", "{SA}{NUL}{SH}a{US}"},
        // start and switch characters in the data are chosen afresh
        AutoCase{"Ò1234Í abcd", "{SC}1234{CB} abcd"},
        // characters Code 128 cannot carry go before the subset choice
        AutoCase{"aşb", "{SB}ab"},
        AutoCase{"ÇAY ÖZÜ", "{SA}AY Z"},
        AutoCase{"şğ12", "{SC}12"},
        AutoCase{"İı1ŞĞçöü2", "{SC}12"},
        AutoCase{"12\tab", "{SC}12{CB}ab"},
        // FNC1 never pairs with a digit for subset C
        AutoCase{"1{F1}2", "{SA}1{F1}2"},
        AutoCase{"{F1}0112", "{SA}{F1}{CC}0112"},
        AutoCase{"12{F1}34", "{SC}12{CA}{F1}{CC}34"},
        AutoCase{"{F3}x{F2}", "{SB}{F3}x{F2}"}));

TEST(Code128Random, PrintableAsciiScansBackThroughEverySubsetPath)
{
    std::mt19937 rng(20240515);
    // Digit runs of every length next to letters of both cases, so that
    // each start, switch and shift path gets its turn.
    const QString pool = QStringLiteral("0123456789012345678901234567890123456789"
                                        " !\"#$%&'()*+,-./:;<=>?@ABCXYZ[\\]^_`abcxyz{|}~");
    std::uniform_int_distribution<int> len(1, 40), pick(0, static_cast<int>(pool.size()) - 1),
        any(32, 126), mode(0, 2);
    for (int i = 0; i < 5000; ++i) {
        QString data;
        const int n = len(rng);
        const int m = mode(rng);
        for (int k = 0; k < n; ++k)
            data += m == 0 ? QChar(any(rng)) : pool[pick(rng)];
        const Encoding e = encodeWith(bcCode128, data, true, true, 0.01, 300);
        ASSERT_FALSE(e.failed()) << data.toStdString() << ": " << e.error.toStdString();
        const Decoded d = decodeBits(bcCode128, e.bits, {3, 9, 6});
        ASSERT_TRUE(d.ok) << data.toStdString() << ": " << d.error.toStdString();
        ASSERT_EQ(d.text, data);
    }
}

TEST(Code128Random, ControlAndFunctionCharactersScanBack)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> len(1, 30), kind(0, 5), ascii(32, 127), ctl(Code128::Nul, Code128::Us),
        digit('0', '9');
    const char16_t functions[] = {Code128::Fnc1, Code128::Fnc2, Code128::Fnc3};
    for (int i = 0; i < 3000; ++i) {
        QString data;
        const int n = len(rng);
        for (int k = 0; k < n; ++k) {
            switch (kind(rng)) {
            case 0: data += QChar(ctl(rng)); break;
            case 1: data += QChar(functions[rng() % 3]); break;
            case 2:
            case 3: data += QChar(digit(rng)); break;
            default: data += QChar(ascii(rng)); break;
            }
        }
        // the Turkish letters on control code points are dropped
        QString carried;
        for (QChar c : data)
            if (Code128::carries(c))
                carried += c;
        const Encoding e = encodeWith(bcCode128, data, true, true);
        if (carried.isEmpty()) {
            EXPECT_TRUE(e.failed());
            continue;
        }
        ASSERT_FALSE(e.failed()) << e.error.toStdString();
        const Decoded d = decodeBits(bcCode128, e.bits, {});
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        ASSERT_EQ(d.text, carried);
    }
}

TEST(Code128Manual, SampleDataEncodesAsWritten)
{
    const Encoding e = encodeWith(bcCode128, QStringLiteral("Ò1234Í abcd"), true, false);
    ASSERT_FALSE(e.failed());
    EXPECT_EQ(e.shownData, QStringLiteral("Ò1234Í abcd"));
    EXPECT_EQ(decodeBits(bcCode128, e.bits, {}).text, "1234 abcd");
    // START C, 12, 34, CODE B, blank, a, b, c, d, check, stop
    EXPECT_EQ(e.bits.size(), 10u * 11 + 13);
    EXPECT_EQ(symbologyFor(bcCode128)->humanReadable(e.shownData), "1234 abcd");
}

struct ManualError {
    const char *data;
};

void PrintTo(const ManualError &c, std::ostream *os)
{
    *os << "\"" << c.data << "\"";
}


class Code128Refusals : public ::testing::TestWithParam<ManualError> {};

TEST_P(Code128Refusals, InvalidSymbolWithAReason)
{
    const Encoding e = encodeWith(bcCode128, c128(QString::fromUtf8(GetParam().data)), true, false);
    EXPECT_TRUE(e.failed());
    EXPECT_TRUE(e.bits.empty());
}

INSTANTIATE_TEST_SUITE_P(Code128, Code128Refusals,
                         ::testing::Values(ManualError{"ABC"},          // no start character
                                           ManualError{"{SB}ab{SA}c"},  // start inside the data
                                           ManualError{"{SC}123"},      // odd number of digits
                                           ManualError{"{SC}1a"},       // subset C takes digits only
                                           ManualError{"{SA}a"},        // small letters only in B
                                           ManualError{"{SB}{NUL}"},    // control characters only in A
                                           ManualError{"{SC}{CC}12"},   // CODE C in subset C
                                           ManualError{"{SA}{SH}{SH}a"}, // two shifts
                                           ManualError{"{SB}şğ"}));     // nothing left to carry

TEST(Code128Manual, ShiftTurnsTheSubsetForOneCharacter)
{
    const Encoding e = encodeWith(bcCode128, c128("{SA}A{SH}bC"), true, false);
    ASSERT_FALSE(e.failed()) << e.error.toStdString();
    EXPECT_EQ(decodeBits(bcCode128, e.bits, {}).text, "AbC");
    // after the shifted character subset A is back: a small letter is refused
    EXPECT_TRUE(encodeWith(bcCode128, c128("{SA}A{SH}bc"), true, false).failed());
}

TEST(Code128Text, ShowsPrintableCharactersOnly)
{
    EXPECT_EQ(symbologyFor(bcCode128)->humanReadable(Code128::autoEncode(QStringLiteral("a\u00d3b ~x"))), "ab ~x");
}

} // namespace
