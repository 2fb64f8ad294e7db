/*
 * Draws barcode commands into images and PDF pages and checks the resulting device pixels against
 * the module strings the same commands produce. Most tests build a TppDrawBarCode from
 * per-symbology properties and render it with drawInto into a white image at a chosen resolution.
 * They then read rows or columns back as '1'/'0' strings. The DrawResult's symbolRect is the frame
 * from which every expected pixel position is computed. Layout, quiet zones, orientation, device
 * scaling and colour choice are covered this way. The last group renders each symbol with and
 * without a clip and requires the two images to agree within a small tolerance.
 */
#include "render.h"

#include "label/symbols/barcode.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool dark(const QImage &img, int x, int y)
{
    // A pixel counts as a bar below mid grey (qGray 128), so light coloured backgrounds such as
    // the yellow used below still read as '0'.
    return qGray(img.pixel(x, y)) < 128;
}

// Dark pixels of a row (or column) as "1", light as "0".
std::string row(const QImage &img, int y, int x0, int x1)
{
    // The range is half-open, which is why callers pass right() + 1 or bottom() + 1:
    // QRect::right() and bottom() name the last pixel inside the rectangle.
    std::string s;
    for (int x = x0; x < x1; ++x)
        s += dark(img, x, y) ? '1' : '0';
    return s;
}

std::string column(const QImage &img, int x, int y0, int y1)
{
    std::string s;
    for (int y = y0; y < y1; ++y)
        s += dark(img, x, y) ? '1' : '0';
    return s;
}

// Used to read the right-to-left and bottom-to-top orientations back in the order of the module
// sequence.
std::string reversed(std::string s)
{
    return {s.rbegin(), s.rend()};
}

// Empty data falls back to the symbology's sample data, and the validity flag passed to the
// command is exactly what the symbology's check says for that data under the properties'
// calcCheckDigit setting.
TppDrawBarCode commandFor(TppBarCodeType type, const QString &data = {})
{
    const BarCodeProperties p = propertiesFor(type);
    const QString d = data.isEmpty() ? barCodeSampleData(type, true, false) : data;
    return TppDrawBarCode(p, d, symbologyFor(type)->check(d, p.calcCheckDigit).ok);
}

// Parameterised by symbology and by printer resolution in pixels per inch.
class PixelRows : public ::testing::TestWithParam<std::tuple<TppBarCodeType, int>> {};

// Every bar and space is exactly as many device pixels as the module string.
TEST_P(PixelRows, MatchTheModuleString)
{
    const auto [type, dpi] = GetParam();
    TppDrawBarCode cmd = commandFor(type);
    QImage img = whiteImage(150, 50, dpi);
    const DrawResult r = drawInto(img, cmd, QRectF(37, 41, 1500, 400));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const TppDataBits bits = cmd.createDataBits(dpi);
    // Whatever the frame holds beyond the module string is taken as equal quiet zones on both
    // sides; for Code 128, which has none, this is 0.
    const int quiet = (r.symbolRect.width() - static_cast<int>(bits.size())) / 2;
    EXPECT_EQ(r.symbolRect.left(), 37);
    EXPECT_EQ(r.symbolRect.top(), 41);

    std::string top = std::string(static_cast<size_t>(quiet), '0');
    std::string bottom = top;
    for (char c : bits) {
        // For POSTNET a '1' is a half bar, which stands on the baseline and does not reach the top
        // row, so only its full bars are expected dark there; in every other symbology any non-'0'
        // element is dark on the top row.
        top += c == '1' && type == bcPostnet ? '0' : c == '0' ? '0' : '1';
        // On the bottom row every bar, half or full, is dark.
        bottom += c == '0' ? '0' : '1';
    }
    top.append(static_cast<size_t>(quiet), '0');
    bottom.append(static_cast<size_t>(quiet), '0');
    EXPECT_EQ(row(img, r.symbolRect.top(), r.symbolRect.left(), r.symbolRect.right() + 1), top);
    if (type == bcPostnet) { // half bars stand on the baseline with the full ones
        EXPECT_EQ(row(img, r.symbolRect.bottom(), r.symbolRect.left(), r.symbolRect.right() + 1), bottom);
    }
}

// Nine symbologies at 203 and 300 ppi, eighteen cases in all.
INSTANTIATE_TEST_SUITE_P(Symbologies, PixelRows,
                         ::testing::Combine(::testing::Values(bcUPC_A, bcUPC_E, bcEAN_13, bcEAN_8, bcInt2of5,
                                                              bcCode128, bcCode39, bcPostnet, bcMSI),
                                            ::testing::Values(203, 300)));

TEST(Layout, Ean13At600DpiIs678PixelsWide)
{
    BarCodeProperties p = propertiesFor(bcEAN_13);
    p.mmBarWidth = 254;
    TppDrawBarCode cmd(p, QStringLiteral("5901234123457"), true);
    // 95 modules of 6 pixels and two quiet zones of 9 × 6
    EXPECT_EQ(cmd.calcBarCodeSize(600).width(), 678);
}

TEST(Layout, Code128HasNoQuietZone)
{
    TppDrawBarCode cmd = commandFor(bcCode128);
    QImage img = whiteImage(60, 30, 300);
    const DrawResult r = drawInto(img, cmd, QRectF(50, 50, 500, 200));
    ASSERT_TRUE(r.ok());
    // Row 51 is just inside the top of the drawing rectangle; the first bar starts on its left
    // edge at x = 50 while x = 49 stays white.
    EXPECT_TRUE(dark(img, 50, 51));
    EXPECT_FALSE(dark(img, 49, 51));
}

TEST(Layout, AlignBarCodePlacesTheSymbolInItsBox)
{
    for (const TppAlignHorizontalType align : {ahLeft, ahCenter, ahRight}) {
        BarCodeProperties p = propertiesFor(bcCode39);
        p.alignBarCode = align;
        TppDrawBarCode cmd(p, QStringLiteral("AB"), true);
        const int w = cmd.calcBarCodeSize(300).width();
        QImage img = whiteImage(100, 30, 300);
        const DrawResult r = drawInto(img, cmd, QRectF(100, 20, 1000, 200));
        // Left puts the symbol on the box's left edge at 100; centre uses the box centre 100 + 500
        // minus half the width, with integer division; right ends it at the box's right edge,
        // 1100.
        const int expected = align == ahLeft ? 100 : align == ahCenter ? 100 + 500 - w / 2 : 1100 - w;
        EXPECT_EQ(r.symbolRect.left(), expected) << align;
    }
}

// Without AutoSize the box gives the height: the bars end one text line
// above its bottom and the frame is a quarter line taller than the box.
TEST(Layout, FixedBoxKeepsTheTextInside)
{
    BarCodeProperties p = propertiesFor(bcCode128);
    p.autoSize = false;
    p.autoSizeFont = false;
    const double dpi = 300;
    // 17 / 25.4 × 300 = 200.8, so the box is 201 pixels high.
    const int box = qRound(17 / 25.4 * dpi); // 17 mm
    // Height of the 8-point font at this resolution: the bars stop this many pixels above the box
    // bottom, and the frame grows by a quarter of it with integer division.
    const int t = QFontMetrics(pixelFont(p.font, 8, dpi)).height();
    TppDrawBarCode cmd(p, QStringLiteral("1980"), true);
    QImage img = whiteImage(60, 40, dpi);
    const DrawResult r = drawInto(img, cmd, QRectF(20, 20, 600, box));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.symbolRect.height(), box + t / 4);
    // the first bar runs from the top of the box to one text line above its bottom
    EXPECT_EQ(column(img, 20, 20, 20 + box), std::string(box - t, '1') + std::string(t, '0'));
}

TEST(Layout, BoxTooSmallForTheBarsDrawsNothing)
{
    BarCodeProperties p = propertiesFor(bcCode128);
    p.autoSize = false;
    p.autoSizeFont = false; // a tiny box would otherwise get a tiny font
    p.transparent = false;
    p.color = Qt::yellow;
    TppDrawBarCode cmd(p, QStringLiteral("1980"), true);
    QImage img = whiteImage(40, 20, 300);
    const QImage before = img;
    const DrawResult r = drawInto(img, cmd, QRectF(20, 20, 300, 10));
    EXPECT_EQ(r.status, DrawResult::TooSmall);
    // Unlike invalid data, a box too small for the bars leaves even the opaque yellow background
    // unpainted.
    EXPECT_EQ(img, before);
}

TEST(Layout, InvalidDataShowsOnlyTheBackground)
{
    BarCodeProperties p = propertiesFor(bcEAN_13);
    p.color = Qt::yellow;
    // The third argument marks the data as failing its check, here because 5 digits are far from
    // 12.
    TppDrawBarCode opaque(p, QStringLiteral("12345"), false);
    QImage img = whiteImage(40, 20, 300);
    const DrawResult r = drawInto(img, opaque, QRectF(10, 10, 200, 100));
    EXPECT_EQ(r.status, DrawResult::InvalidData);
    EXPECT_EQ(r.message, "EAN-13 barcodes must be 12 digits (13 with check digit)");
    // The opaque background fills exactly the 200 × 100 box from (10, 10): (209, 109) is its last
    // pixel and (210, 110), just outside, stays white.
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(img.pixel(209, 109)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(img.pixel(210, 110)), QColor(Qt::white));

    // With a transparent background invalid data paints nothing at all.
    p.transparent = true;
    TppDrawBarCode clear(p, QStringLiteral("12345"), false);
    QImage blank = whiteImage(40, 20, 300);
    const QImage before = blank;
    EXPECT_EQ(drawInto(blank, clear, QRectF(10, 10, 200, 100)).status, DrawResult::InvalidData);
    EXPECT_EQ(blank, before);
}

TEST(Layout, BlankDataDrawsNoSymbol)
{
    // Data made only of spaces is refused even though the command is told it is valid.
    TppDrawBarCode cmd(propertiesFor(bcCode128), QStringLiteral("   "), true);
    QImage img = whiteImage(40, 20, 300);
    EXPECT_EQ(drawInto(img, cmd, QRectF(10, 10, 200, 100)).status, DrawResult::InvalidData);
}

TEST(Layout, PostnetHalfBarsAreFortyPercentOnTheSameBaseline)
{
    TppDrawBarCode cmd = commandFor(bcPostnet, QStringLiteral("1"));
    QImage img = whiteImage(40, 20, 300);
    const DrawResult r = drawInto(img, cmd, QRectF(10, 10, 400, 200));
    ASSERT_TRUE(r.ok());
    const int full = r.symbolRect.height(); // no text: the frame is the bar height
    // 0.125 × 300 = 37.5, which rounds to 38.
    EXPECT_EQ(full, 38);                    // 0.125 inch at 300 ppi
    // digit 1 is half, half, half, full, full: the first bar after the frame is half
    const int x = r.symbolRect.left() + 6 + 8;
    const std::string col = column(img, x, r.symbolRect.top(), r.symbolRect.bottom() + 1);
    EXPECT_EQ(col, std::string(full - 15, '0') + std::string(15, '1')); // 0.4 × 38 = 15.2
}

TEST(Layout, UpcEanGuardBarsReachFurtherThanTheDigits)
{
    TppDrawBarCode cmd = commandFor(bcEAN_13, QStringLiteral("5901234123457"));
    QImage img = whiteImage(60, 40, 300);
    const DrawResult r = drawInto(img, cmd, QRectF(20, 20, 600, 300));
    ASSERT_TRUE(r.ok());
    // A quiet zone of 36 pixels is 9 modules of 4 pixels.
    const int n = 4, q = 36; // 0.013 inch at 300 ppi
    const auto barLength = [&](int x) {
        const std::string c = column(img, x, r.symbolRect.top(), r.symbolRect.bottom() + 1);
        // Length of the dark run that starts at the top of the frame.
        return static_cast<int>(c.find('0'));
    };
    const int guard = barLength(r.symbolRect.left() + q);           // left guard
    // Skips the quiet zone, the three guard modules and the three light modules that open the
    // digit 9, landing on that digit's first bar.
    const int digit = barLength(r.symbolRect.left() + q + 3 * n + 3 * n); // "0001011" of 9: bar at module 3
    EXPECT_GT(guard, digit);
}

TEST(Layout, BearerBarsFrameInterleaved2of5)
{
    BarCodeProperties p = propertiesFor(bcInt2of5);
    p.bearerBars = true;
    p.printHumanReadable = false;
    TppDrawBarCode cmd(p, QStringLiteral("1234"), true);
    QImage img = whiteImage(60, 40, 300);
    const DrawResult r = drawInto(img, cmd, QRectF(20, 20, 600, 300));
    ASSERT_TRUE(r.ok());
    // the bands run over the quiet zones too
    EXPECT_TRUE(dark(img, r.symbolRect.left(), r.symbolRect.top()));
    EXPECT_TRUE(dark(img, r.symbolRect.right(), r.symbolRect.bottom()));
    // Just below the top band at the left edge lies quiet zone, so it is light.
    EXPECT_FALSE(dark(img, r.symbolRect.left(), r.symbolRect.top() + 3 * 5 + 2));
}

// The four orientations occupy the same area turned; the bars read the same
// from the top of the bars, in the direction of the sequence.
TEST(Orientation, FourTurnsOfOneSymbol)
{
    const double dpi = 300;
    BarCodeProperties p = propertiesFor(bcCode39);
    TppDrawBarCode probe(p, QStringLiteral("AB1"), true);
    // The module string is copied into a std::string so it compares directly with what row and
    // column return.
    const TppDataBits bits = probe.createDataBits(dpi);
    std::string bars;
    for (char c : bits)
        bars += c;
    QSize upright;
    for (const TppBarCodeOrientation o : {orLeftToRight, orRightToLeft, orTopToBottom, orBottomToTop}) {
        p.orientation = o;
        TppDrawBarCode cmd(p, QStringLiteral("AB1"), true);
        QImage img = whiteImage(80, 80, dpi);
        const DrawResult r = drawInto(img, cmd, QRectF(30, 30, 800, 800));
        ASSERT_TRUE(r.ok());
        const QRect s = r.symbolRect;
        // The left-to-right frame size is the reference for the turned ones; it is set first
        // because that orientation comes first in the loop.
        if (o == orLeftToRight)
            upright = s.size();
        switch (o) {
        case orLeftToRight: EXPECT_EQ(row(img, s.top(), s.left(), s.right() + 1), bars); break;
        case orRightToLeft:
            EXPECT_EQ(s.size(), upright);
            // Turned half a circle, the tops of the bars lie on the bottom row and the sequence
            // runs from right to left.
            EXPECT_EQ(reversed(row(img, s.bottom(), s.left(), s.right() + 1)), bars);
            break;
        case orTopToBottom:
            EXPECT_EQ(s.size(), upright.transposed());
            // A quarter turn puts the bar tops on the right column, read downwards.
            EXPECT_EQ(column(img, s.right(), s.top(), s.bottom() + 1), bars);
            break;
        case orBottomToTop:
            EXPECT_EQ(s.size(), upright.transposed());
            // The opposite quarter turn puts them on the left column, read upwards.
            EXPECT_EQ(reversed(column(img, s.left(), s.top(), s.bottom() + 1)), bars);
            break;
        }
        // Every orientation keeps the frame's top-left at the drawing rectangle's corner.
        EXPECT_EQ(s.topLeft(), QPoint(30, 30)) << o;
    }
}

// A painter set up in millimetres still gets whole device pixels.
TEST(Devices, PainterInMillimetresKeepsExactModules)
{
    const double dpi = 203;
    TppDrawBarCode cmd = commandFor(bcCode128, QStringLiteral("STK-0042"));
    QImage img = whiteImage(80, 30, dpi);
    QPainter p(&img);
    // One painter unit becomes one millimetre: 5 mm × 203 / 25.4 = 39.96, so the frame must start
    // on the whole pixel 40.
    p.scale(dpi / 25.4, dpi / 25.4);
    const DrawResult r = cmd.draw(p, QRectF(5, 5, 60, 15));
    p.end();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.symbolRect.topLeft(), QPoint(40, 40));
    const TppDataBits bits = cmd.createDataBits(dpi);
    // Row 41 is one pixel inside the frame; the bars must match the module string pixel for pixel
    // despite the fractional scale.
    EXPECT_EQ(row(img, 41, 40, 40 + static_cast<int>(bits.size())), std::string(bits));
}

// A preview on a coarser device shows the printer's layout scaled.
TEST(Devices, ReferenceResolutionScalesThePrinterLayout)
{
    TppDrawBarCode cmd = commandFor(bcCode39, QStringLiteral("AB"));
    const int at600 = cmd.calcBarCodeSize(600).width();
    QImage img = whiteImage(80, 40, 150);
    DrawOptions o;
    o.referencePpi = 600;
    const DrawResult r = drawInto(img, cmd, QRectF(10, 10, 400, 200), o);
    ASSERT_TRUE(r.ok());
    // 600 / 150 = 4, so the preview is the 600 ppi layout at a quarter of its width.
    EXPECT_EQ(r.symbolRect.width(), at600 / 4);
}

class WhiteWindowText : public ::testing::Test
{
protected:
    // The application palette is replaced with white WindowText and restored in TearDown so later
    // tests keep the desktop colours.
    void SetUp() override
    {
        m_saved = QGuiApplication::palette();
        QPalette dark = m_saved;
        dark.setColor(QPalette::WindowText, Qt::white);
        QGuiApplication::setPalette(dark);
    }
    void TearDown() override { QGuiApplication::setPalette(m_saved); }

    static TppDrawBarCode windowTextCommand()
    {
        BarCodeProperties p = propertiesFor(bcCode128);
        p.barColorIsWindowText = true;
        p.transparent = true;
        return TppDrawBarCode(p, QStringLiteral("1980"), true);
    }

private:
    QPalette m_saved;
};

TEST_F(WhiteWindowText, ScreenUsesTheDesktopColourPrintingUsesBlack)
{
    TppDrawBarCode cmd = windowTextCommand();
    QImage screen = whiteImage(40, 20, 96);
    ASSERT_TRUE(drawInto(screen, cmd, QRectF(5, 5, 100, 50)).ok());
    // On screen the bars take the white window text and so vanish on the white image.
    EXPECT_FALSE(dark(screen, 5, 6));

    QImage print = whiteImage(40, 20, 300);
    DrawOptions o;
    o.printing = true;
    ASSERT_TRUE(drawInto(print, cmd, QRectF(5, 5, 300, 150), o).ok());
    // With printing set, the same command draws black bars.
    EXPECT_TRUE(dark(print, 5, 6));
}

TEST_F(WhiteWindowText, PdfIsPrintedInBlack)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        TppDrawBarCode cmd = windowTextCommand();
        ASSERT_TRUE(cmd.draw(p, QRectF(300, 300, 900, 300)).ok());
    }
    QProcess ppm;
    // Rasterises the page at the writer's 300 ppi so PDF coordinates map one to one onto PNG
    // pixels; the external pdftoppm tool must be on the path, and the wait allows it 30 seconds.
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(ppm.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // START C begins with a bar of two modules of 3 pixels
    EXPECT_EQ(row(page, 310, 299, 307), "01111110");
}

} // namespace

namespace {

// Largest difference of any channel between two images of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // Both images are brought to RGB32 so that grayscale and premultiplied formats compare channel
    // by channel; b must be at least as large as a.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Image format × symbology × transparent background.
class FastPaths : public ::testing::TestWithParam<std::tuple<QImage::Format, TppBarCodeType, bool>> {};

// Images are written straight where QPainter would only be slower; a clip
// makes the painter do it all itself, and the two must agree.
TEST_P(FastPaths, PaintWhatThePainterPaints)
{
    // Plain variables: clang 14 does not capture structured bindings.
    const QImage::Format format = std::get<0>(GetParam());
    const TppBarCodeType type = std::get<1>(GetParam());
    BarCodeProperties p = propertiesFor(type);
    p.transparent = std::get<2>(GetParam());
    // A light background colour that differs from the blue-grey fill, so both opaque and
    // transparent backgrounds show in the comparison.
    p.color = QColor(250, 240, 200);
    // Bearer bars are turned on for Interleaved 2 of 5 only, so they are painted in that case.
    p.bearerBars = type == bcInt2of5;
    TppDrawBarCode cmd(p, barCodeSampleData(type, true, false), true);
    auto render = [&](bool clip) {
        QImage img(900, 420, format);
        // 11811 dots per metre × 0.0254 = 299.99, about 300 ppi.
        img.setDotsPerMeterX(11811);
        img.setDotsPerMeterY(11811);
        img.fill(QColor(200, 220, 255));
        QPainter painter(&img);
        // A clip covering the whole image changes nothing visible but, as the comment above says,
        // makes the painter draw everything itself.
        if (clip)
            painter.setClipRect(img.rect());
        EXPECT_TRUE(cmd.draw(painter, QRectF(30, 25, 840, 380)).ok());
        return img;
    };
    // Up to 2 levels per channel are allowed between the two paths.
    EXPECT_LE(largestDifference(render(false), render(true)), 2);
}

INSTANTIATE_TEST_SUITE_P(Images, FastPaths,
                         ::testing::Combine(::testing::Values(QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                                              QImage::Format_Grayscale8),
                                            ::testing::Values(bcEAN_13, bcCode128, bcInt2of5, bcPostnet),
                                            ::testing::Bool()));

} // namespace
