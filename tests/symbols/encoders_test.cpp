/*
 * Tests the encoders at the level of module strings. Each case encodes data, reads the bits back
 * with the independent decoder of decoder.h and compares the result with what a scanner should
 * read, along with the text shown to the user. Other tests pin the rounding of module widths to
 * whole pixels, the Code 39 inter-character gap, the POSTNET frame and gaps, the UPC/EAN guard
 * patterns, and the Code 128 table and check character. A last table fixes the message each
 * symbology's data check gives for the first rule the data breaks.
 */
#include "symboltest.h"

#include "label/symbols/code128.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The shown and decoded texts differ where a symbology draws a check digit it does not show, as
// MSI and POSTNET do, or where Code 39 drops delimiting asterisks and reads lowercase as
// uppercase.
struct CheckDigitCase {
    TppBarCodeType type;
    const char *data;
    bool calc;
    const char *shown;   // data as drawn and shown
    const char *decoded; // what a scanner reads back from the bars
};

// Lets gtest name a failing case by type and data instead of dumping the struct's bytes.
void PrintTo(const CheckDigitCase &c, std::ostream *os)
{
    *os << c.type << " \"" << c.data << "\"";
}


class CheckDigits : public ::testing::TestWithParam<CheckDigitCase> {};

TEST_P(CheckDigits, DataAsDrawnAndAsScanned)
{
    const CheckDigitCase &c = GetParam();
    const Encoding e = encodeWith(c.type, QString::fromUtf8(c.data), c.calc);
    ASSERT_FALSE(e.failed()) << e.error.toStdString();
    EXPECT_EQ(e.shownData, QString::fromUtf8(c.shown));
    // one pixel per narrow module; POSTNET gaps of 1.375 round to 1
    const Decoded d = decodeBits(c.type, e.bits, {1, 3, c.type == bcPostnet ? 1 : 2});
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.text, QString::fromUtf8(c.decoded));
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, CheckDigits,
    ::testing::Values(
        CheckDigitCase{bcUPC_A, "01234567890", true, "012345678905", "012345678905"},
        // a given 12th digit is replaced by the computed one
        CheckDigitCase{bcUPC_A, "012345678901", true, "012345678905", "012345678905"},
        CheckDigitCase{bcUPC_A, "036000291452", false, "036000291452", "036000291452"},
        CheckDigitCase{bcUPC_A, "03600029145", true, "036000291452", "036000291452"},
        CheckDigitCase{bcEAN_13, "590123412345", true, "5901234123457", "5901234123457"},
        CheckDigitCase{bcEAN_13, "4006381333930", true, "4006381333931", "4006381333931"},
        CheckDigitCase{bcEAN_13, "8690000000005", false, "8690000000005", "8690000000005"},
        CheckDigitCase{bcEAN_8, "9638507", true, "96385074", "96385074"},
        CheckDigitCase{bcEAN_8, "55123450", true, "55123457", "55123457"},
        // 123456 expands to 01234500006; its check digit 5 chooses the parity BAABBA
        CheckDigitCase{bcUPC_E, "123456", true, "1234565", "1234565"},
        CheckDigitCase{bcUPC_E, "1234569", true, "1234565", "1234565"},
        CheckDigitCase{bcUPC_E, "425261", true, "4252614", "4252614"},
        CheckDigitCase{bcUPC_E, "012340", true, "0123406", "0123406"},
        CheckDigitCase{bcUPC_E, "012343", true, "0123430", "0123430"},
        CheckDigitCase{bcUPC_E, "012344", true, "0123444", "0123444"},
        CheckDigitCase{bcInt2of5, "12345", true, "123457", "123457"},
        CheckDigitCase{bcInt2of5, "1234", true, "1234", "1234"},
        CheckDigitCase{bcInt2of5, "0123456789", false, "0123456789", "0123456789"},
        // MSI draws its check digit but shows the data as given
        CheckDigitCase{bcMSI, "1234", true, "1234", "12344"},
        CheckDigitCase{bcMSI, "0139725", true, "0139725", "01397256"},
        CheckDigitCase{bcMSI, "1234", false, "1234", "1234"},
        // POSTNET skips "-" and always draws its check digit
        CheckDigitCase{bcPostnet, "12345-6789", true, "12345-6789", "1234567895"},
        CheckDigitCase{bcPostnet, "012345678", false, "012345678", "0123456784"},
        CheckDigitCase{bcCode39, "abc", true, "abc", "ABC"},
        CheckDigitCase{bcCode39, "*ABC*", true, "*ABC*", "ABC"},
        CheckDigitCase{bcCode39, "*A-1", true, "*A-1", "A-1"},
        CheckDigitCase{bcCode39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", true,
                       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
                       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"}));

TEST(ModuleWidths, WholePixelsRoundedHalfToEven)
{
    // 0.01 inch: 6 and 18 pixels at 600 ppi, 0.96 and 2.88 at 96 ppi
    const Encoding at600 = encodeWith(bcCode39, "A", true, false, 0.01, 600);
    // At 600 ppi the gap is 12 pixels, two narrow modules; at 96 ppi 0.96 and 2.88 round to 1 and
    // 3.
    EXPECT_EQ(decodeBits(bcCode39, at600.bits, {6, 18, 12}).text, "A");
    const Encoding at96 = encodeWith(bcCode39, "A", true, false, 0.01, 96);
    EXPECT_EQ(decodeBits(bcCode39, at96.bits, {1, 3, 2}).text, "A");
    // 2.5 pixels round to 2, 3.5 to 4
    TppDataBits bits;
    // 0.025 inch × 100 ppi = 2.5 pixels, rounded to the even 2; the wide module is 2.5 × 1.4 =
    // 3.5, rounded to the even 4.
    ModuleWriter(bits, 0.025, 1.4, 100).narrow('1');
    EXPECT_EQ(bits, "11");
    bits.clear();
    ModuleWriter(bits, 0.035, 1, 100).narrow('1');
    EXPECT_EQ(bits, "1111");
    bits.clear();
    {
        ModuleWriter w(bits, 0.025, 1.4, 100);
        w.wide('1'); // 3.5 → 4
    }
    EXPECT_EQ(bits, "1111");
}

TEST(ModuleWidths, WideIsTheRatioOfTheExactWidthNotOfTheRoundedNarrow)
{
    // 0.254 mm at 203 dpi: narrow 2.03 → 2, wide 6.09 → 6; at 0.354 mm: 2.83 → 3 and 8.49 → 8
    TppDataBits bits;
    // Narrow is 0.354 / 25.4 × 203 = 2.83 → 3, and wide is 3 × 2.83 = 8.49 → 8 rather than 3 × 3 =
    // 9.
    ModuleWriter w(bits, 0.354 / 25.4, 3, 203);
    EXPECT_EQ(w.narrowPixels(), 3);
    EXPECT_EQ(w.widePixels(), 8);
    const Encoding e = encodeWith(bcInt2of5, "12", true, false, 0.354 / 25.4, 203);
    // Interleaved 2 of 5 has no inter-character gap, hence 0.
    EXPECT_EQ(decodeBits(bcInt2of5, e.bits, {3, 8, 0}).text, "12");
}

TEST(Code39, EveryCharacterClosingAsteriskIncludedIsFollowedByAGap)
{
    const Encoding e = encodeWith(bcCode39, "A", true, false, 0.01, 300);
    // *A*: three characters of 9 elements (3 wide of 9 px, 6 narrow of 3 px) and a 6 px gap
    EXPECT_EQ(e.bits.size(), 3u * (3 * 9 + 6 * 3 + 6));
    // The closing asterisk ends in a narrow bar, whose last pixel is followed by the full 6-pixel
    // gap.
    EXPECT_EQ(e.bits.substr(e.bits.size() - 7), "1000000");
}

TEST(Postnet, FrameBarsAndGapsCountPixels)
{
    // 0.02 inch at 300 ppi: bars of 6 pixels, gaps of 8.25 → 8
    const Encoding e = encodeWith(bcPostnet, "1", true, false, 0.02, 300);
    // The wide size is unused for POSTNET; "19" is the data 1 followed by its check digit 9.
    const Decoded d = decodeBits(bcPostnet, e.bits, {6, 0, 8});
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.text, "19");
    // frame, 2 × 5 bars, frame; no gap after the closing frame bar
    EXPECT_EQ(e.bits.size(), 12u * 6 + 11u * 8);
    // The last element is the closing frame bar, a full bar written as '2'.
    EXPECT_EQ(e.bits.back(), '2');
}

TEST(UpcEan, GuardsAndSetsOfTheStandard)
{
    // EAN-13 5901234123457: first digit 5 gives ABBAAB for digits 2 to 7
    const Encoding e = encodeWith(bcEAN_13, "590123412345");
    // 3 guard + 6 × 7 + 5 centre + 6 × 7 + 3 guard = 95 modules.
    ASSERT_EQ(e.bits.size(), 95u);
    EXPECT_EQ(e.bits.substr(0, 3 + 14), "101" "0001011" "0100111"); // 9 in A, 0 in B
    // The centre guard starts after 3 + 42 = 45 modules.
    EXPECT_EQ(e.bits.substr(45, 5), "01010");
    EXPECT_EQ(e.bits.substr(92), "101");
    const Encoding upce = encodeWith(bcUPC_E, "123456");
    // UPC-E is 3 + 6 × 7 + 6 = 51 modules, ending in its six-module guard.
    EXPECT_EQ(upce.bits.size(), 51u);
    EXPECT_EQ(upce.bits.substr(45), "010101");
    // EAN-8 is 3 + 4 × 7 + 5 + 4 × 7 + 3 = 67 modules.
    EXPECT_EQ(encodeWith(bcEAN_8, "9638507").bits.size(), 67u);
    EXPECT_EQ(encodeWith(bcUPC_A, "01234567890").bits.size(), 95u);
}

TEST(Code128Check, StartBThenAGivesCheckCharacter34)
{
    const Encoding e = encodeWith(bcCode128, c128("{SB}A"));
    ASSERT_FALSE(e.failed());
    // start, A, check, stop: 11 + 11 + 11 + 13 modules
    ASSERT_EQ(e.bits.size(), 46u);
    std::string check;
    // The check value is (104 for Start B + 1 × 33 for "A") mod 103 = 137 − 103 = 34.
    const std::string_view w = Code128::widths(34);
    for (size_t k = 0; k < w.size(); ++k)
        check.append(static_cast<size_t>(w[k] - '0'), k % 2 == 0 ? '1' : '0');
    EXPECT_EQ(e.bits.substr(22, 11), check);
    EXPECT_EQ(e.bits.substr(33), "1100011101011");
}

TEST(Code128Table, PatternsAreElevenModulesWithEvenBarsAndAllDifferent)
{
    std::set<std::string_view> seen;
    // Values 0 to 105; the 13-module stop pattern lies outside this range.
    for (int v = 0; v < 106; ++v) {
        const std::string_view w = Code128::widths(v);
        ASSERT_EQ(w.size(), 6u) << v;
        int sum = 0, bars = 0;
        for (size_t k = 0; k < 6; ++k) {
            sum += w[k] - '0';
            if (k % 2 == 0)
                bars += w[k] - '0';
        }
        EXPECT_EQ(sum, 11) << v;
        EXPECT_EQ(bars % 2, 0) << v;
        EXPECT_TRUE(seen.insert(w).second) << v;
    }
}

// A message of "" means the data is refused with an empty message, unlike nullptr.
struct CheckCase {
    TppBarCodeType type;
    const char *data;
    bool calc;
    const char *message; // nullptr: valid
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.type << " \"" << c.data << "\"" << (c.calc ? "" : " without check digit");
}


class DataChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DataChecks, FirstFailingRuleGivesItsMessage)
{
    const CheckCase &c = GetParam();
    const DataCheck r = symbologyFor(c.type)->check(QString::fromUtf8(c.data), c.calc);
    // Data is valid exactly when no message is expected, and a valid result must carry an empty
    // message.
    EXPECT_EQ(r.ok, c.message == nullptr);
    EXPECT_EQ(r.message, c.message ? QString::fromUtf8(c.message) : QString());
}

const char *const kCode39Message =
    "Code 39 barcodes can only contain \"A\"-\"Z\", \"0\"-\"9\", \"$\", \"%\", \"+\", \"-\", \".\", \"/\" or \" \"";

INSTANTIATE_TEST_SUITE_P(
    Rules, DataChecks,
    ::testing::Values(
        CheckCase{bcUPC_A, "01234567890", true, nullptr},
        CheckCase{bcUPC_A, "0123456789", true, "UPC-A barcodes must be 11 digits (12 with check digit)"},
        CheckCase{bcUPC_A, "01234567890", false, "UPC-A barcodes must be 12 digits including the check digit"},
        CheckCase{bcUPC_A, "0123456789O", true, "UPC-A barcodes must be numeric"},
        CheckCase{bcUPC_E, "12345", true, "UPC-E barcodes must be 6 digits (7 with check digit)"},
        CheckCase{bcUPC_E, "123456", false, "UPC-E barcodes must be 7 digits including the check digit"},
        CheckCase{bcUPC_E, "12 456", true, "UPC-E barcodes must be numeric"},
        CheckCase{bcEAN_13, "590123412345", true, nullptr},
        CheckCase{bcEAN_13, "590123412345", false, "EAN-13 barcodes must be 13 digits including the check digit"},
        CheckCase{bcEAN_13, "5901234123457X", true, "EAN-13 barcodes must be 12 digits (13 with check digit)"},
        CheckCase{bcEAN_13, " 590123412345", true, "EAN-13 barcodes must be numeric"},
        CheckCase{bcEAN_8, "963850", true, "EAN-8 barcodes must be 7 digits (8 with check digit)"},
        CheckCase{bcEAN_8, "9638507", false, "EAN-8 barcodes must be 8 digits including the check digit"},
        CheckCase{bcEAN_8, "963850٧", true, "EAN-8 barcodes must be numeric"},
        CheckCase{bcInt2of5, "12a4", true, "Interleaved 2 of 5 barcodes must be numeric"},
        CheckCase{bcInt2of5, "123", false, "Interleaved 2 of 5 must have an even number of digits"},
        CheckCase{bcInt2of5, "123", true, nullptr},
        CheckCase{bcCode128, "aşb", true, nullptr},
        CheckCase{bcCode39, "*ABC*", true, nullptr},
        CheckCase{bcCode39, "abc", true, nullptr},
        CheckCase{bcCode39, "A*B", true, kCode39Message},
        CheckCase{bcCode39, "ÇAY", true, kCode39Message},
        CheckCase{bcCode39, "ıI", true, kCode39Message},
        CheckCase{bcCode39, "*", true, kCode39Message},
        CheckCase{bcCode39, "**", true, kCode39Message},
        CheckCase{bcPostnet, "12345-6789", true, nullptr},
        CheckCase{bcPostnet, "12345 6789", true, "PostNet barcodes must be numeric"},
        CheckCase{bcMSI, "12.3", true, "MSI Barcodes must be numeric"},
        // empty data is refused without a word
        CheckCase{bcEAN_13, "", true, ""},
        CheckCase{bcCode128, "", true, ""}));

} // namespace
