// Supplements of 2 and 5 digits: the modules against libzint's, the width
// they add, the component's rule for them, and a scan of the drawn symbol.
#include "render.h"
#include "scan.h"

#include "label/symbols/addon.h"
#include "label/symbols/barcode.h"

#include "platform/messages.h"

#include <zint.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// libzint's first row as one character per module.
std::string zintRow(int symbology, const std::string &data, int addOnGap = 0)
{
    // The deleter frees the zint symbol on every return, including the early error return.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> sym(ZBarcode_Create(), ZBarcode_Delete);
    sym->symbology = symbology;
    // The gap is set only when positive, so without one zint keeps its own default gap.
    if (addOnGap > 0)
        sym->option_2 = addOnGap;
    const int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char *>(data.data()),
                                   static_cast<int>(data.size()));
    // Any result at or above ZINT_ERROR gives a text that no row of '0' and '1' can equal, so the
    // comparison fails and shows zint's message.
    if (rc >= ZINT_ERROR)
        return "zint: " + std::string(sym->errtxt);
    std::string row;
    // zint packs eight modules per byte, lowest bit first: module 10 is bit 2 (10 & 7) of byte 1
    // (10 >> 3).
    for (int x = 0; x < sym->width; ++x)
        row += (sym->encoded_data[0][x >> 3] >> (x & 7)) & 1 ? '1' : '0';
    return row;
}

// One pixel per module: 0.01 inch at 100 pixels per inch.
TppDataBits addOnModules(const char *code)
{
    // At one pixel per module the returned bits line up one to one with zint's modules.
    return addon::CreateAddOnDatabits(QString::fromLatin1(code), 0.01, 100);
}

// Every parity of both sizes: the two-digit values 0 to 3 modulo 4, and
// five-digit values whose checksums run through 0 to 9.
class AddOnRows : public ::testing::TestWithParam<const char *> {};

TEST_P(AddOnRows, MatchLibzint)
{
    // zint gets only the two or five supplement digits, under BARCODE_EANX, and the two rows must
    // match character for character.
    EXPECT_EQ(addOnModules(GetParam()), zintRow(BARCODE_EANX, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Supplements, AddOnRows,
                         ::testing::Values("00", "01", "02", "03", "12", "99", "00000", "00001", "00002", "00003",
                                           "00004", "00005", "00006", "00007", "00008", "00009", "12345", "52495",
                                           "90000"));

// The whole row: main symbol, the gap of nine modules, the supplement.
struct Combined {
    TppBarCodeType type;
    int zintSymbology;
    // The main data comes without its check digit (12 digits for EAN-13, 7 for EAN-8, 11 for
    // UPC-A, 6 for UPC-E), so each encoder adds its own.
    const char *data;
    const char *addOn;
};

class CombinedRows : public ::testing::TestWithParam<Combined> {};

TEST_P(CombinedRows, MatchLibzintWithANineModuleGap)
{
    const Combined &c = GetParam();
    BarCodeProperties p = propertiesFor(c.type);
    // 254 here is a module of 0.254 mm, which is 0.01 inch, so at the 100 dpi used below each
    // module is one pixel.
    p.mmBarWidth = 254;
    p.addOnCode = QString::fromLatin1(c.addOn);
    TppDrawBarCode cmd(p, QString::fromLatin1(c.data), true);
    const TppDataBits symbol = cmd.createDataBits(100);
    // The nine '0' characters stand for the gap that zint is asked for below, so the whole row can
    // be compared at once.
    const TppDataBits ours = symbol + std::string(9, '0') + cmd.createAddOnDataBits(100);
    // zint takes the main data and the supplement in one text, split by "+".
    EXPECT_EQ(ours, zintRow(c.zintSymbology, std::string(c.data) + "+" + c.addOn, 9));
}

INSTANTIATE_TEST_SUITE_P(Symbologies, CombinedRows,
                         ::testing::Values(Combined{bcEAN_13, BARCODE_EANX, "590123412345", "12345"},
                                           Combined{bcEAN_13, BARCODE_EANX, "978020137962", "05"},
                                           Combined{bcEAN_8, BARCODE_EANX, "9638507", "12"},
                                           Combined{bcUPC_A, BARCODE_UPCA, "01234567890", "52495"},
                                           Combined{bcUPC_E, BARCODE_UPCE, "123456", "07"}));

TEST(AddOnLayout, WidthGrowsByTheSupplementAndItsGap)
{
    struct Case {
        const char *addOn;
        // The main width is (95 + 2 * 9) * 6 = 678. A supplement of 2 adds 9 + 20 = 29 modules,
        // one of 5 adds 9 + 47 = 56. Codes of other lengths, or with letters, add nothing.
        int width; // at 600 dpi, 0.254 mm modules of 6 pixels
    };
    // EAN-13: 95 modules and two quiet zones of 9, then 9 + 20 or 9 + 47 modules.
    for (const Case c : {Case{"", 678}, Case{"12", 678 + 29 * 6}, Case{"12345", 678 + 56 * 6},
                         Case{"1234", 678}, Case{"12a", 678}, Case{"1a", 678}}) {
        BarCodeProperties p = propertiesFor(bcEAN_13);
        p.mmBarWidth = 254;
        p.addOnCode = QString::fromLatin1(c.addOn);
        TppDrawBarCode cmd(p, QStringLiteral("5901234123457"), true);
        EXPECT_EQ(cmd.calcBarCodeSize(600).width(), c.width) << c.addOn;
    }
    // Other symbologies draw no supplement, also when one was stored.
    BarCodeProperties p = propertiesFor(bcCode128);
    p.addOnCode = QStringLiteral("12");
    TppDrawBarCode cmd(p, QStringLiteral("12"), true);
    // A stored supplement is ignored for Code 128, so its bits come back empty.
    EXPECT_TRUE(cmd.createAddOnDataBits(600).empty());
}

TEST(AddOnLayout, UpcCheckDigitStaysBesideTheMainSymbol)
{
    BarCodeProperties p = propertiesFor(bcUPC_A);
    p.addOnCode = QStringLiteral("12345");
    TppDrawBarCode cmd(p, QStringLiteral("01234567890"), true);
    QImage with = whiteImage(80, 40, 300);
    ASSERT_TRUE(drawInto(with, cmd, QRectF(30, 30, 900, 400)).ok());
    p.addOnCode.clear();
    TppDrawBarCode plain(p, QStringLiteral("01234567890"), true);
    QImage without = whiteImage(80, 40, 300);
    // Only the plain drawing's symbolRect crops both images. Equal crops mean the supplement moves
    // nothing in the main symbol or its text.
    const DrawResult r = drawInto(without, plain, QRectF(30, 30, 900, 400));
    ASSERT_TRUE(r.ok());
    // The main symbol with its text, the small check digit included, is the
    // same pixel for pixel.
    EXPECT_EQ(with.copy(r.symbolRect), without.copy(r.symbolRect));
}

struct SetterCase {
    TppBarCodeType type;
    const char *code;
    bool taken;
};

TEST(AddOnCode, TakenForUpcAndEanInTwoOrFiveCharacters)
{
    const SetterCase cases[] = {
        {bcEAN_13, "12", true},    {bcEAN_13, "12345", true}, {bcUPC_A, "05", true},
        {bcUPC_E, "12345", true},  {bcEAN_8, "99", true},     {bcEAN_13, "1", false},
        {bcEAN_13, "123", false},  {bcEAN_13, "1234", false}, {bcEAN_13, "123456", false},
        {bcCode128, "12", false},  {bcCode39, "12345", false}, {bcInt2of5, "12", false},
    };
    for (const SetterCase &c : cases) {
        TppBarCode bc;
        bc.setBarCodeType(c.type);
        // The recorder is made before the setter so it catches what the setter reports. A refused
        // code leaves the supplement empty and records exactly one message.
        msg::Recorder rec;
        bc.setAddOnCode(QString::fromLatin1(c.code));
        EXPECT_EQ(bc.addOnCode(), c.taken ? QString::fromLatin1(c.code) : QString()) << c.type << " " << c.code;
        EXPECT_EQ(rec.count(), c.taken ? 0 : 1) << c.type << " " << c.code;
        // The guard keeps rec.last() from being read when no message was recorded.
        if (!c.taken && rec.count() == 1) {
            EXPECT_EQ(rec.last().icon, msg::Icon::Information);
        }
    }
}

TEST(AddOnCode, EmptyIsAlwaysTakenAndLoadingTakesAnything)
{
    // The recorder exists from the start, so no step here may report anything, including the
    // change of type.
    msg::Recorder rec;
    TppBarCode bc;
    bc.setBarCodeType(bcEAN_13);
    bc.setAddOnCode(QStringLiteral("12"));
    bc.setBarCodeType(bcCode128);
    // After the change to Code 128, an empty supplement is still taken without a message.
    bc.setAddOnCode(QString());
    EXPECT_EQ(bc.addOnCode(), QString());
    // While loading, the setter keeps "123" even though its length is refused otherwise.
    bc.setLoading(true);
    bc.setAddOnCode(QStringLiteral("123"));
    bc.setLoading(false);
    EXPECT_EQ(bc.addOnCode(), QStringLiteral("123"));
    EXPECT_EQ(rec.count(), 0);
}

TEST(AddOnCode, AutoSizeTakesTheSupplementsWidth)
{
    TppBarCode bc;
    bc.setBarCodeType(bcEAN_13);
    bc.setMeasurePpi(600);
    // The width difference is in millimetres: 56 modules of 8 pixels at 600 ppi give 56 * 8 * 25.4
    // / 600 ≈ 18.965 mm.
    const double plain = bc.box().width();
    bc.setAddOnCode(QStringLiteral("12345"));
    // 56 more modules of 0.013 inch
    EXPECT_NEAR(bc.box().width() - plain, 56 * 8 * 25.4 / 600, 1e-9);
}

struct ScanCase {
    TppBarCodeType type;
    const char *data;
    const char *addOn;
    const char *scanned; // the main symbol as read, with its check digit
};

// Each scan case runs at each resolution: four cases times two dpi values make eight tests.
class AddOnScan : public ::testing::TestWithParam<std::tuple<ScanCase, int>> {};

TEST_P(AddOnScan, ScannerReadsTheSymbolWithItsSupplement)
{
    const auto &[c, dpi] = GetParam();
    TppBarCode bc;
    bc.setBarCodeType(c.type);
    bc.setData(QString::fromLatin1(c.data));
    bc.setAddOnCode(QString::fromLatin1(c.addOn));
    // Unlike the tests above, this builds the draw command from the barcode's own properties.
    TppDrawBarCode cmd = bc.propertiesToDrawCommand();
    QImage img = whiteImage(100, 50, dpi);
    // This is pixels per millimetre, for example about 11.81 at 300 dpi.
    const double mm = dpi / 25.4;
    const DrawResult r = drawInto(img, cmd, QRectF(10 * mm, 10 * mm, 80 * mm, 30 * mm));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // The scanner reports the supplement as a symbol of its own.
    QStringList read = scanImage(img, {QStringLiteral("-Sean2.enable=1"), QStringLiteral("-Sean5.enable=1")})
                           .split(u'\n');
    // Both lists are sorted because the order in which the two symbols are reported does not
    // matter to the test.
    read.sort();
    QStringList expected{QString::fromLatin1(c.addOn), QString::fromLatin1(c.scanned)};
    expected.sort();
    EXPECT_EQ(read, expected);
    // When ADDON_SHOT is set, each image is saved under that prefix with the type and dpi, so a
    // failing case can be looked at.
    if (!qEnvironmentVariableIsEmpty("ADDON_SHOT"))
        img.save(qEnvironmentVariable("ADDON_SHOT") + QStringLiteral("-%1-%2.png").arg(c.type).arg(dpi));
}

// The scanned value is the main data with its check digit, as the scanner reports it, next to the
// supplement digits.
INSTANTIATE_TEST_SUITE_P(
    Supplements, AddOnScan,
    ::testing::Combine(::testing::Values(ScanCase{bcEAN_13, "590123412345", "12345", "5901234123457"},
                                         ScanCase{bcEAN_13, "978020137962", "05", "9780201379624"},
                                         ScanCase{bcUPC_A, "01234567890", "52495", "012345678905"},
                                         ScanCase{bcEAN_8, "9638507", "12", "96385074"}),
                       ::testing::Values(203, 300)));

} // namespace
