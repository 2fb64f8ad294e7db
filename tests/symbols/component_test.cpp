/*
 * Tests the property rules of the barcode component as seen through its public setters and
 * getters. These include the defaults of a new barcode, what choosing a symbology resets, the
 * limits on bar width and wide ratio, and which changes are refused with a message. Messages are
 * counted with a msg::Recorder, created just before the steps whose messages a test means to
 * count. Later tests check that loading and printing suppress every rule message, that draw
 * commands report bad data in their result rather than as a message, how auto size and the update
 * bracket recompute the box, and how the data-aware variant reads its text from a pipeline field.
 */
#include "render.h"

#include "label/symbols/barcode.h"

#include "platform/messages.h"

#include <QDate>
#include <QFontInfo>


#include <gtest/gtest.h>

namespace {

TEST(Component, DefaultsOfANewBarcode)
{
    TppBarCode bc;
    EXPECT_EQ(bc.barCodeType(), bcCode39);
    EXPECT_EQ(bc.data(), "Barcode");
    EXPECT_TRUE(bc.codeOK());
    EXPECT_EQ(bc.alignBarCode(), ahLeft);
    EXPECT_EQ(bc.alignment(), TextAlignment::Left);
    EXPECT_FALSE(bc.autoEncode());
    EXPECT_TRUE(bc.autoSize());
    EXPECT_TRUE(bc.autoSizeFont());
    EXPECT_EQ(bc.barColor(), QColor(Qt::black));
    // Bar widths are held in thousandths of a millimetre: 254 is 0.254 mm, one hundredth of an
    // inch.
    EXPECT_EQ(bc.mmBarWidth(), 254);
    EXPECT_FALSE(bc.bearerBars());
    EXPECT_TRUE(bc.calcCheckDigit());
    EXPECT_EQ(bc.color(), QColor(Qt::white));
    EXPECT_EQ(bc.font().families().value(0), "Courier New");
    EXPECT_EQ(bc.orientation(), orLeftToRight);
    EXPECT_TRUE(bc.printHumanReadable());
    EXPECT_FALSE(bc.transparent());
    // The wide ratio is stored multiplied by 25400, so a ratio of 3 reads back as 76200.
    EXPECT_EQ(bc.mmWideBarRatio(), 76200);
    EXPECT_DOUBLE_EQ(bc.wideBarRatio(), 3);
    // The default box is 1.53 by 0.5083 inches, compared in millimetres.
    EXPECT_NEAR(bc.box().width(), 1.53 * 25.4, 1e-9);
    EXPECT_NEAR(bc.box().height(), 0.5083 * 25.4, 1e-9);
}

TEST(Component, CourierNewIsServedByAMetricCompatibleFont)
{
    const QFontInfo info(defaultBarCodeFont());
    // Either font is accepted, so the test passes on systems that lack Courier New but have the
    // metric-compatible substitute.
    EXPECT_TRUE(info.family() == "Courier New" || info.family() == "Liberation Mono") << info.family().toStdString();
    EXPECT_TRUE(info.fixedPitch());
}

TEST(Component, ChoosingASymbologyTakesItsSampleDataAndModuleWidth)
{
    msg::Recorder rec;
    TppBarCode bc;
    bc.setBarWidth(0.254);
    // The width set just above is replaced by the symbology's own module width.
    bc.setBarCodeType(bcEAN_13);
    EXPECT_EQ(bc.mmBarWidth(), 330); // 0.013 inch
    EXPECT_EQ(bc.data(), "0012345678905");
    EXPECT_TRUE(bc.codeOK());
    // the same type again changes nothing
    bc.setBarWidth(0.5);
    // Choosing the type already in use keeps the 500 set before it, so the sample data and width
    // are taken only on an actual change.
    bc.setBarCodeType(bcEAN_13);
    EXPECT_EQ(bc.mmBarWidth(), 500);

    // Each entry is the symbology, its module width in thousandths of a millimetre and its sample
    // data. For example, 381 is 0.015 inch and 508 is 0.02 inch.
    const std::tuple<TppBarCodeType, int, const char *> table[] = {
        {bcUPC_A, 330, "01234567890"}, {bcUPC_E, 330, "012345"},     {bcEAN_8, 330, "20123451"},
        {bcInt2of5, 381, "0123456789"}, {bcCode128, 254, "Ò1234Í abcd"}, {bcCode39, 254, "BarCode"},
        {bcPostnet, 508, "012345678"},  {bcMSI, 254, "0139725"}};
    for (const auto &[type, width, sample] : table) {
        bc.setBarCodeType(type);
        EXPECT_EQ(bc.mmBarWidth(), width) << type;
        EXPECT_EQ(bc.data(), QString::fromUtf8(sample)) << type;
        EXPECT_TRUE(bc.codeOK()) << type;
    }
    // None of these switches shows a message.
    EXPECT_EQ(rec.count(), 0);
}

TEST(Component, SymbologiesThatAreNeverDrawnAreRefused)
{
    msg::Recorder rec;
    TppBarCode bc;
    bc.setBarCodeType(bcCodabar);
    // The refused type leaves the previous one, Code 39, in place and shows exactly one message.
    EXPECT_EQ(bc.barCodeType(), bcCode39);
    EXPECT_EQ(rec.count(), 1);
}

TEST(Component, SampleDataWithoutCheckDigitCalculation)
{
    TppBarCode bc;
    bc.setCalcCheckDigit(false);
    bc.setBarCodeType(bcUPC_A);
    // Without check digit calculation, the sample data carries its check digit, so UPC-A has 12
    // digits instead of 11. Interleaved 2 of 5 gets 8 digits here against 10 with calculation.
    EXPECT_EQ(bc.data(), "012345678905");
    bc.setBarCodeType(bcInt2of5);
    EXPECT_EQ(bc.data(), "01234567");
}

TEST(Component, PostnetSizesItselfOnlyWhileItIsChosen)
{
    msg::Recorder rec;
    TppBarCode bc;
    bc.setAutoSize(false);
    bc.setBarCodeType(bcPostnet);
    // POSTNET forces auto size on and the human-readable text off, even though auto size was
    // switched off beforehand.
    EXPECT_TRUE(bc.autoSize());
    EXPECT_FALSE(bc.printHumanReadable());
    bc.setAutoSize(false);
    EXPECT_TRUE(bc.autoSize());
    // Both refusals together show a single message, since the count is 1 after both steps.
    EXPECT_EQ(rec.count(), 1); // refused with a message
    // the next symbology is sized as the layout says, not as POSTNET was
    bc.setBarCodeType(bcCode128);
    // Leaving POSTNET restores the auto-size setting that was in force before POSTNET was chosen.
    EXPECT_FALSE(bc.autoSize());
    EXPECT_FALSE(bc.propertiesToDrawCommand().properties().autoSize);
}

TEST(Component, SymbologyDefaultsForFontAndEncoding)
{
    msg::Recorder rec;
    TppBarCode bc;
    bc.setAutoSizeFont(false);
    EXPECT_FALSE(bc.autoSizeFont());
    bc.setBarCodeType(bcEAN_8);
    // UPC/EAN types force font auto sizing back on.
    EXPECT_TRUE(bc.autoSizeFont());
    bc.setAutoSizeFont(false); // refused for UPC/EAN
    EXPECT_TRUE(bc.autoSizeFont());
    EXPECT_EQ(rec.count(), 1);

    bc.setAutoEncode(true); // ignored silently outside Code 128
    EXPECT_FALSE(bc.autoEncode());
    bc.setBarCodeType(bcCode128);
    // Choosing Code 128 switches automatic encoding on by itself.
    EXPECT_TRUE(bc.autoEncode());
    bc.setAutoEncode(false);
    EXPECT_FALSE(bc.autoEncode());
    EXPECT_EQ(rec.count(), 1);
}

TEST(Component, BarWidthLimits)
{
    msg::Recorder rec;
    TppBarCode bc;
    // 0.003 inch is about 76 thousandths of a millimetre. It is below the limit, so the width
    // stays 254 and one message is shown.
    bc.setBarWidth(0.003 * 25.4);
    EXPECT_EQ(bc.mmBarWidth(), 254);
    EXPECT_EQ(rec.count(), 1);
    bc.setBarWidth(0.004 * 25.4);
    // 0.004 inch is 101.6 thousandths, which is stored rounded to 102.
    EXPECT_EQ(bc.mmBarWidth(), 102);
    bc.setBarWidth(0.1 * 25.4);
    EXPECT_EQ(bc.mmBarWidth(), 2540);
    bc.setBarWidth(0.101 * 25.4);
    // 0.101 inch is above the upper limit and leaves 2540, which is 0.1 inch, with a second
    // message.
    EXPECT_EQ(bc.mmBarWidth(), 2540);
    EXPECT_EQ(rec.count(), 2);
    // the label program's module widths, "0,254" to "0,754"
    bc.setBarWidth(0.454);
    EXPECT_EQ(bc.mmBarWidth(), 454);
}

TEST(Component, BearerBarsAndWideRatio)
{
    msg::Recorder rec;
    TppBarCode bc;
    // Bearer bars are refused while the default Code 39 is chosen, but accepted for Interleaved 2
    // of 5.
    bc.setBearerBars(true);
    EXPECT_FALSE(bc.bearerBars());
    EXPECT_EQ(rec.count(), 1);
    bc.setBarCodeType(bcInt2of5);
    bc.setBearerBars(true);
    EXPECT_TRUE(bc.bearerBars());

    // A ratio of 0 leaves the stored value unchanged without a message, since the count is still 1
    // afterwards.
    bc.setWideBarRatio(0);
    EXPECT_EQ(bc.mmWideBarRatio(), 76200);
    bc.setWideBarRatio(2.5);
    // 2.5 × 25400 = 63500.
    EXPECT_EQ(bc.mmWideBarRatio(), 63500);
    EXPECT_EQ(rec.count(), 1);
}

struct DataCase {
    TppBarCodeType type;
    bool calc;
    const char *data;
    bool ok;
    const char *message; // shown when the check fails; empty: none
};

void PrintTo(const DataCase &c, std::ostream *os)
{
    *os << c.type << " \"" << c.data << "\"";
}


class DataSetter : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataSetter, ChecksTheDataAndShowsTheFailingRule)
{
    const DataCase &c = GetParam();
    TppBarCode bc;
    bc.setBarCodeType(c.type);
    bc.setCalcCheckDigit(c.calc);
    // The recorder is created after the type and check digit setting are chosen, so only messages
    // from setData are counted.
    msg::Recorder rec;
    bc.setData(QString::fromUtf8(c.data));
    EXPECT_EQ(bc.codeOK(), c.ok);
    // An empty message means no message may be shown at all, even when the data is refused.
    if (*c.message) {
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(rec.last().icon, msg::Icon::Information);
        EXPECT_EQ(rec.last().buttons, msg::Ok);
    } else {
        EXPECT_EQ(rec.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DataSetter,
    ::testing::Values(
        DataCase{bcEAN_13, true, "590123412345", true, ""},
        DataCase{bcEAN_13, false, "590123412345", false,
                 "EAN-13 barcodes must be 13 digits including the check digit"},
        DataCase{bcEAN_13, true, "5901234123457X", false, "EAN-13 barcodes must be 12 digits (13 with check digit)"},
        DataCase{bcCode39, true, "*ABC*", true, ""},
        DataCase{bcCode39, true, "abc", true, ""},
        DataCase{bcCode39, true, "ÇAY", false,
                 "Code 39 barcodes can only contain \"A\"-\"Z\", \"0\"-\"9\", \"$\", \"%\", \"+\", \"-\", \".\", \"/\" or \" \""},
        DataCase{bcCode128, true, "", false, ""}, // empty data: refused without a word
        DataCase{bcMSI, true, "12a", false, "MSI Barcodes must be numeric"}));

TEST(Component, CheckDigitSettingRechecksTheData)
{
    TppBarCode bc;
    bc.setBarCodeType(bcUPC_A);
    bc.setData(QStringLiteral("01234567890"));
    msg::Recorder rec;
    // Changing the check digit setting rechecks the data already held. The 11 digits become
    // invalid once the check digit must be typed in, and valid again once it is calculated.
    bc.setCalcCheckDigit(false);
    EXPECT_FALSE(bc.codeOK());
    EXPECT_EQ(rec.last().text, "UPC-A barcodes must be 12 digits including the check digit");
    bc.setCalcCheckDigit(true);
    EXPECT_TRUE(bc.codeOK());
}

TEST(Component, NoMessagesWhileLoadingOrPrinting)
{
    msg::Recorder rec;
    TppBarCode bc;
    // While loading, setters store values as given: a bar width of 10 below the limit and
    // automatic encoding on a non-Code 128 type both stay as set.
    bc.setLoading(true);
    // values arrive in any order: no rule applies
    bc.setAutoEncode(true);
    bc.setMmBarWidth(10);
    bc.setBarCodeType(bcEAN_13);
    bc.setData(QStringLiteral("12"));
    EXPECT_TRUE(bc.autoEncode());
    EXPECT_EQ(bc.mmBarWidth(), 10);
    EXPECT_EQ(bc.data(), "12");
    bc.setLoading(false);
    // The data check runs again when loading ends, but still shows no message.
    EXPECT_FALSE(bc.codeOK());

    bc.setPrinting(true);
    bc.setData(QStringLiteral("123"));
    // Printing also suppresses the refusal messages, for invalid data as well as for bearer bars
    // on Code 39.
    bc.setBearerBars(true);
    EXPECT_FALSE(bc.codeOK());
    bc.setPrinting(false);
    EXPECT_EQ(rec.count(), 0);
}

TEST(Component, DrawCommandsNeverShowMessages)
{
    msg::Recorder rec;
    TppBarCode bc;
    bc.setBarCodeType(bcCode128);
    bc.setAutoEncode(false);
    // without automatic encoding the encoder refuses data without a start character
    TppDrawBarCode cmd = bc.propertiesToDrawCommand(QStringLiteral("abc"));
    QImage img = whiteImage(40, 20, 300);
    const DrawResult r = drawInto(img, cmd, QRectF(10, 10, 300, 100));
    EXPECT_EQ(r.status, DrawResult::InvalidData);
    // The encoder's complaint travels in the draw result's message, not through the message
    // system.
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(rec.count(), 0);
    // the component itself tells when the data is typed in
    bc.setData(QStringLiteral("abc"));
    EXPECT_EQ(rec.count(), 1);
}

TEST(Component, AutoSizeTakesTheMeasuredSizeKeepingThePosition)
{
    TppBarCode bc;
    bc.setBox(QRectF(5, 7, 10, 10));
    bc.setMeasurePpi(300);
    bc.setPrintHumanReadable(false);
    // Each data change recomputes the box while auto size is on.
    bc.setData(QStringLiteral("AB"));
    // *AB*: 4 characters of 51 pixels at 0.01 inch and 300 ppi; height a quarter of the width
    EXPECT_EQ(bc.box().topLeft(), QPointF(5, 7));
    EXPECT_NEAR(bc.box().width(), 204 * 25.4 / 300, 1e-9);
    EXPECT_NEAR(bc.box().height(), 51 * 25.4 / 300, 1e-9);

    // Turning the symbol swaps the measured width and height.
    bc.setOrientation(orTopToBottom);
    EXPECT_NEAR(bc.box().width(), 51 * 25.4 / 300, 1e-9);
    EXPECT_NEAR(bc.box().height(), 204 * 25.4 / 300, 1e-9);

    // invalid data keeps the box
    msg::Recorder rec;
    const QRectF before = bc.box();
    // Code 39 refuses "a*b", so no new size is measured.
    bc.setData(QStringLiteral("a*b"));
    EXPECT_EQ(bc.box(), before);
}

TEST(Component, UpdateBracketRecomputesOnce)
{
    TppBarCode bc;
    int changes = 0;
    // Counts every emission of the changed signal.
    QObject::connect(&bc, &TppCustomBarCode::changed, [&] { ++changes; });
    bc.beginUpdate();
    bc.setData(QStringLiteral("AB"));
    bc.setOrientation(orBottomToTop);
    bc.setPrintHumanReadable(false);
    // Inside the bracket, no change is announced.
    EXPECT_EQ(changes, 0);
    bc.endUpdate();
    // Ending the bracket recomputes and announces once for all three changes.
    EXPECT_EQ(changes, 1);
}

TEST(Component, DrawCommandsCompareByEverythingTheyDraw)
{
    TppBarCode a, b;
    EXPECT_EQ(a.propertiesToDrawCommand(), b.propertiesToDrawCommand());
    b.setColor(Qt::red);
    // Equality looks at the colours and the data as well as the other drawn properties.
    EXPECT_FALSE(a.propertiesToDrawCommand() == b.propertiesToDrawCommand());
    EXPECT_FALSE(a.propertiesToDrawCommand(QStringLiteral("A")) == a.propertiesToDrawCommand(QStringLiteral("B")));
}

// A pipeline stub that answers only for the field "NM" and gives an invalid QVariant for any other
// field.
class Fields : public TppDataPipeline
{
public:
    QVariant value;
    QVariant fieldValue(const QString &field) const override { return field == "NM" ? value : QVariant(); }
};

TEST(DataAware, ReadsTheFieldOfTheCurrentRecord)
{
    TppDBBarCode bc;
    // no pipeline: sample data at design time, nothing while printing
    EXPECT_EQ(bc.data(), "DBBarCode");
    bc.setPrinting(true);
    EXPECT_EQ(bc.data(), "");
    bc.setPrinting(false);

    Fields fields;
    fields.value = QStringLiteral("1980");
    bc.setBarCodeType(bcCode128);
    bc.setDataPipeline(&fields);
    bc.setDataField(QStringLiteral("NM"));
    EXPECT_EQ(bc.data(), "1980");
    fields.value = 12.5;
    // The field's value is turned into text, as the expected "12,5" and "09.03.2024" show.
    EXPECT_EQ(bc.data(), "12,5");
    fields.value = QDate(2024, 3, 9);
    EXPECT_EQ(bc.data(), "09.03.2024");

    // a NULL field prints nothing
    fields.value = QVariant(QMetaType::fromType<QString>());
    // The data is refreshed explicitly after the field changes.
    bc.refreshData();
    EXPECT_FALSE(bc.codeOK());
    TppDrawBarCode cmd = bc.propertiesToDrawCommand();
    EXPECT_FALSE(cmd.codeOK());
    QImage img = whiteImage(40, 20, 300);
    bc.setTransparent(true);
    cmd = bc.propertiesToDrawCommand();
    const QImage before = img;
    EXPECT_EQ(drawInto(img, cmd, QRectF(10, 10, 300, 100)).status, DrawResult::InvalidData);
    // A transparent box with invalid data leaves every pixel unchanged.
    EXPECT_EQ(img, before);
}

TEST(DataAware, WindowTextBarsForTheRollPrinter)
{
    TppDBBarCode bc;
    bc.setBarColorToWindowText();
    EXPECT_TRUE(bc.barColorIsWindowText());
    // The window-text flag is carried into the draw command's properties.
    EXPECT_TRUE(bc.propertiesToDrawCommand().properties().barColorIsWindowText);
    bc.setBarColor(Qt::blue);
    // Setting an explicit colour clears the window-text flag.
    EXPECT_FALSE(bc.barColorIsWindowText());
    EXPECT_EQ(bc.barColor(), QColor(Qt::blue));
}

} // namespace
