#pragma once
#include "label/symbols/barcodetypes.h"
#include "label/symbols/databits.h"

#include <QString>

#include <vector>

class QFont;

// Result of checking data against a symbology. An empty message with
// ok false is the silent refusal of empty data.
struct DataCheck {
    bool ok = true;
    QString message;
};

struct EncodeInput {
    double barWidthInches = 0.01;
    double wideBarRatio = 3;
    double ppi = 300;
    bool calcCheckDigit = true;
    bool autoEncode = false;
};

// One encoding: data in, module string out. The encoders that add a check
// digit, or (Code 128) start and switch characters, leave the extended text
// in shownData; the human-readable text is made from it.
struct Encoding {
    QString data;
    QString shownData;
    TppDataBits bits;
    QString error; // the symbol turned out invalid while encoding
    bool failed() const { return !error.isEmpty(); }
};

// Values of one layout pass, in device pixels.
struct LayoutMetrics {
    double ppi = 300;
    double barWidthInches = 0.01;
    int n = 3;       // narrow module
    int count = 0;   // length of the module string
    int quiet = 0;   // quiet zone on each side
    int width = 0;   // symbol width, a supplement included
    int addOnCount = 0; // the supplement's module string, 0 without one
    int addOnGap = 0;   // between the main symbol and the supplement

    // The main symbol with its quiet zones, without a supplement.
    int mainWidth() const { return addOnCount > 0 ? width - addOnCount - addOnGap : width; }
    // Where the supplement's module string starts.
    int addOnLeft() const { return quiet + count + addOnGap; }
};

// How the bars stand in the text band.
enum class BarStyle {
    Plain,       // from the top to the bar bottom
    Guarded,     // UPC/EAN: half-way into the text band; boxes cover all but the guards
    HeightCoded, // POSTNET: "2" full bar, "1" half bar on the same baseline
};

// A piece of the fixed UPC/EAN text layout, in frame coordinates.
struct TextPiece {
    enum Place { InBox, AtLeft, AtRight };
    QString text;
    Place place = InBox;
    int left = 0;  // box left edge (InBox), text left (AtLeft)
    int right = 0; // box right edge (InBox), text right end (AtRight)
    bool smaller = false; // two points smaller and half a line lower
};

// One symbology: its data check, its encoder and the few layout facts that
// differ between symbologies. The drawing itself lives in the symbol painter.
class Symbology
{
public:
    virtual ~Symbology() = default;
    virtual TppBarCodeType type() const = 0;

    DataCheck check(const QString &data, bool calcCheckDigit) const;
    virtual void encode(Encoding &e, const EncodeInput &in) const = 0;

    virtual int quietZone(const LayoutMetrics &) const { return 0; }
    virtual int symbolWidth(const LayoutMetrics &m) const { return m.count + 2 * m.quiet; }
    virtual int autoHeight(const LayoutMetrics &m) const = 0;
    virtual BarStyle barStyle() const { return BarStyle::Plain; }

    // Automatic font size: start at factor × height in screen pixels, then
    // lower one point at a time while the text does not fit.
    // h is the symbol height in screen pixels; sizes are points.
    virtual int fontStartSize(int h) const { return roundEven(0.25 * h); }
    virtual bool fitsFont() const { return true; }
    virtual bool fontFits(const QFont &font, const LayoutMetrics &m, const QString &shown) const;

    // Free text on one line, placed by the alignment; empty for the fixed
    // UPC/EAN layouts, which give their pieces instead.
    virtual QString humanReadable(const QString &shown) const { return shown; }
    virtual bool fixedTextLayout() const { return false; }
    virtual std::vector<TextPiece> textPieces(const QString &, const LayoutMetrics &) const { return {}; }

protected:
    virtual DataCheck checkFilled(const QString &data, bool calcCheckDigit) const = 0;
};

// The encoder of a symbology, or nullptr for the three that are never drawn.
const Symbology *symbologyFor(TppBarCodeType type);

// Data used when the symbology changes and when a data-aware barcode has
// no data at design time.
QString barCodeSampleData(TppBarCodeType type, bool calcCheckDigit, bool dataAware);

bool isDigits(const QString &s);
