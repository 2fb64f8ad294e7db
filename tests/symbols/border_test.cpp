// The component's border: drawn inside its box, the symbol moved clear of
// its left and top lines by the border's width in the device's pixels.
#include "render.h"

#include "label/symbols/barcode.h"

#include <gtest/gtest.h>

namespace {

struct BorderCase {
    bool visible;
    double weight; // points
    int sides;
    int dpi;
    int width; // the lines' width in pixels: weight × dpi ÷ 72, halves to even
};

void PrintTo(const BorderCase &c, std::ostream *os)
{
    *os << c.weight << " pt, sides " << c.sides << ", " << c.dpi << " dpi" << (c.visible ? "" : ", hidden");
}

constexpr int kAll = bpLeft | bpTop | bpRight | bpBottom;

class Border : public ::testing::TestWithParam<BorderCase> {};

TEST_P(Border, MovesTheSymbolAndIsDrawnOnItsSides)
{
    const BorderCase c = GetParam();
    BarCodeProperties p = propertiesFor(bcCode128); // no quiet zone: bars from the box's edge
    p.border = TppBorder{c.visible, c.weight, c.sides, Qt::black};
    TppDrawBarCode cmd(p, QStringLiteral("1980"), true);
    QImage img = whiteImage(1100 * 25.4 / c.dpi, 700 * 25.4 / c.dpi, c.dpi);
    const QRect box(40, 30, 1000, 600);
    const DrawResult r = drawInto(img, cmd, box);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const int dx = c.visible && (c.sides & bpLeft) ? c.width : 0;
    const int dy = c.visible && (c.sides & bpTop) ? c.width : 0;
    EXPECT_EQ(r.symbolRect.topLeft(), box.topLeft() + QPoint(dx, dy));
    ASSERT_LT(r.symbolRect.right(), box.left() + 3 * box.width() / 4);
    ASSERT_LT(r.symbolRect.bottom(), box.top() + 3 * box.height() / 4);

    // Away from the symbol: each side's line, exactly as wide as the border
    // (at least a pixel), only on the chosen sides.
    const auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    const int w = std::max(1, c.width);
    const int x = box.left() + 3 * box.width() / 4, y = box.top() + 3 * box.height() / 4;
    const struct {
        int side;
        QPoint on, past; // the line's outer pixel, the first pixel after it
    } sides[] = {
        {bpLeft, {box.left(), y}, {box.left() + w, y}},
        {bpTop, {x, box.top()}, {x, box.top() + w}},
        {bpRight, {box.right(), y}, {box.right() - w, y}},
        {bpBottom, {x, box.bottom()}, {x, box.bottom() - w}},
    };
    for (const auto &s : sides) {
        const bool drawn = c.visible && (c.sides & s.side);
        EXPECT_EQ(dark(s.on.x(), s.on.y()), drawn) << "side " << s.side;
        EXPECT_FALSE(dark(s.past.x(), s.past.y())) << "side " << s.side;
    }
    // Nothing outside the box.
    EXPECT_FALSE(dark(box.left() - 1, y));
    EXPECT_FALSE(dark(x, box.bottom() + 1));

    if (!qEnvironmentVariableIsEmpty("BORDER_SHOT") && c.sides == kAll && c.dpi == 300)
        img.save(qEnvironmentVariable("BORDER_SHOT"));
}

INSTANTIATE_TEST_SUITE_P(Borders, Border,
                         ::testing::Values(BorderCase{true, 1, kAll, 300, 4},        // 4.17
                                           BorderCase{true, 1, bpLeft, 203, 3},      // 2.82
                                           BorderCase{true, 0.75, bpTop, 96, 1},     // 1.0
                                           BorderCase{true, 0.75, bpLeft | bpTop, 240, 2}, // 2.5: halves to even
                                           BorderCase{true, 2.25, bpLeft | bpTop, 112, 4}, // 3.5
                                           BorderCase{true, 3, bpRight | bpBottom, 600, 25},
                                           BorderCase{true, 0.25, kAll, 144, 0},      // 0.5: no offset, a hairline
                                           BorderCase{false, 3, kAll, 600, 25}));

// The border is the component's, whatever the data: a box whose data is
// invalid still shows it.
TEST(BorderOfInvalidData, IsDrawnAroundTheEmptyBox)
{
    BarCodeProperties p = propertiesFor(bcEAN_13);
    p.transparent = true;
    p.border = TppBorder{true, 1, kAll, Qt::black};
    TppDrawBarCode cmd(p, QStringLiteral("12"), false);
    QImage img = whiteImage(50, 30, 300);
    const DrawResult r = drawInto(img, cmd, QRectF(20, 20, 400, 200));
    EXPECT_EQ(r.status, DrawResult::InvalidData);
    EXPECT_LT(qGray(img.pixel(20, 100)), 128);
    EXPECT_GT(qGray(img.pixel(200, 100)), 128);
}

} // namespace
