// A real scanner's view: symbols drawn at printer resolutions and read back
// by zbarimg.
#include "render.h"
#include "scan.h"

#include "label/symbols/barcode.h"

#include <gtest/gtest.h>

namespace {

QString scan(const QImage &img)
{
    return scanImage(img);
}

struct ScanCase {
    TppBarCodeType type;
    std::string data;
    std::string scanned; // with the check digit the symbology adds
};

void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.type << " \"" << c.data << "\"";
}


class Scanner : public ::testing::TestWithParam<std::tuple<ScanCase, int>> {};

// Each symbology with its own defaults, as chosen in the symbology list.
TEST_P(Scanner, ReadsWhatWasDrawn)
{
    const auto &[c, dpi] = GetParam();
    TppBarCode bc;
    bc.setBarCodeType(c.type);
    bc.setData(QString::fromStdString(c.data));
    ASSERT_TRUE(bc.codeOK());
    TppDrawBarCode cmd = bc.propertiesToDrawCommand();
    QImage img = whiteImage(150, 60, dpi);
    const double mm = dpi / 25.4;
    const DrawResult r = drawInto(img, cmd, QRectF(10 * mm, 10 * mm, 130 * mm, 40 * mm));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    ASSERT_LE(r.symbolRect.right(), 140 * mm) << "symbol wider than the image";
    EXPECT_EQ(scan(img), QString::fromStdString(c.scanned)) << c.data << " at " << dpi << " dpi";
}

// Every symbol value of subset C, and the printable characters of subset B,
// in pieces short enough for the image.
std::string pairs(int from, int to)
{
    std::string s;
    for (int i = from; i < to; ++i)
        s += QString::asprintf("%02d", i).toStdString();
    return s;
}

std::string printable(char from, char to)
{
    std::string s;
    for (char c = from; c < to; ++c)
        s += c;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, Scanner,
    ::testing::Combine(
        ::testing::Values(
            ScanCase{bcEAN_13, "590123412345", "5901234123457"},
            ScanCase{bcEAN_13, "8691234567890", "8691234567890"},
            ScanCase{bcEAN_8, "9638507", "96385074"},
            ScanCase{bcUPC_A, "01234567890", "012345678905"},
            ScanCase{bcUPC_E, "123456", "01234565"},
            ScanCase{bcUPC_E, "425261", "04252614"},
            ScanCase{bcCode128, "Hello 1234 world", "Hello 1234 world"},
            ScanCase{bcCode128, pairs(0, 34), pairs(0, 34)},
            ScanCase{bcCode128, pairs(34, 67), pairs(34, 67)},
            ScanCase{bcCode128, pairs(67, 100), pairs(67, 100)},
            ScanCase{bcCode128, printable(32, 64), printable(32, 64)},
            ScanCase{bcCode128, printable(64, 96), printable(64, 96)},
            ScanCase{bcCode128, printable(96, 127), printable(96, 127)},
            ScanCase{bcCode128, "aşb", "ab"},
            ScanCase{bcCode128, "ŞEKER 1 KG çay", "EKER 1 KG ay"},
            ScanCase{bcCode128, "12345", "12345"},
            ScanCase{bcCode39, "ABC-123", "ABC-123"},
            ScanCase{bcCode39, "0123456789ABCDEF", "0123456789ABCDEF"},
            ScanCase{bcCode39, "GHIJKLMNOPQRSTUV", "GHIJKLMNOPQRSTUV"},
            ScanCase{bcCode39, "WXYZ-. $/+%", "WXYZ-. $/+%"},
            ScanCase{bcCode39, "*abc*", "ABC"},
            ScanCase{bcInt2of5, "0123456789", "0123456789"},
            ScanCase{bcInt2of5, "12345", "123457"}),
        ::testing::Values(300, 203)));

// The label program's own barcodes: Code 128, no automatic size, a box of
// the layout and the chosen module width, on a roll printer and a laser.
TEST(ScannerLabelLayout, RollAndSheetLabelsScan)
{
    for (const int dpi : {203, 300, 600}) {
        for (const double module : {0.254, 0.354, 0.454}) {
            TppBarCode bc;
            bc.setAlignBarCode(ahLeft);
            bc.setBarCodeType(bcCode128);
            bc.setAutoSize(false);
            bc.setTransparent(true);
            bc.setBarWidth(module);
            bc.setData(QStringLiteral("8690123456789"));
            TppDrawBarCode cmd = bc.propertiesToDrawCommand(QStringLiteral("STK-00042 Çay"));
            QImage img = whiteImage(120, 40, dpi);
            const double mm = dpi / 25.4;
            const DrawResult r = drawInto(img, cmd, QRectF(10 * mm, 10 * mm, 95 * mm, 17 * mm));
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(scan(img), QStringLiteral("STK-00042 ay")) << dpi << " dpi, " << module << " mm";
        }
    }
}

} // namespace
