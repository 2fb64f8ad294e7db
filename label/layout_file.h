#pragma once
#include <QString>
#include <QStringList>

// A label layout as the printing page holds it and a layout file stores it
// (section "AYARLAR", one key per value). Lengths are millimetres.
struct LabelLayout {
    int rColumnTraversal = 0; // 0 top to bottom, 1 left to right
    int MarginTopx = 6;
    int MarginBottomx = 6;
    int MarginLeftx = 6;
    int MarginRightx = 6;
    int orientationx = 0; // 0 portrait, 1 landscape
    int pgtp = 9;         // paper name of the roll printer (index)
    double aralik_boslugux = 5;
    double bilgilerxxx = 26; // label height
    double RzSpinEdit3 = 1;  // barcode's distance from the label's top
    double RzSpinEdit4 = 1;  // barcode's distance from the label's left edge
    double ColumnWidthx = 99; // label width
    double RzSpinEdit1 = 17;  // barcode height
    double RzSpinEdit2 = 95;  // barcode width
    double RzSpinEdit5 = 8;   // font size, points
    double SpinEdit1 = 4;     // description height (sheet) or top (roll)
    bool PrintHumanReadablex = true;
    bool aciklamax = false;
    int ComboBox1 = 0; // narrow module width (index)

    // The values of a file that holds none of the keys.
    static LabelLayout fileDefaults() { return {}; }
    // The page's values before any layout file is loaded.
    static LabelLayout initial();

    bool operator==(const LabelLayout &) const = default;
};

namespace layout_file {

inline const QString kSection = QStringLiteral("AYARLAR");
inline const QString kDefaultName = QStringLiteral("dudode_ayarlar.ini");

// "Sayfa Türü": the paper names of the roll printer.
inline const QStringList kPaperNames = {
    QStringLiteral("2 x 1"), QStringLiteral("2 x 4"), QStringLiteral("2.25 x 1.25"), QStringLiteral("2.50 x 0.50"),
    QStringLiteral("4 x 1"), QStringLiteral("4 x 3"), QStringLiteral("4 x 4"),       QStringLiteral("4 x 5"),
    QStringLiteral("4 x 6"), QStringLiteral("A4"),
};
constexpr int kPaperA4 = 9;

// "Bar genişliği": narrow module widths, written with the decimal comma.
inline const QStringList kModuleWidths = {
    QStringLiteral("0,254"), QStringLiteral("0,354"), QStringLiteral("0,454"),
    QStringLiteral("0,554"), QStringLiteral("0,654"), QStringLiteral("0,754"),
};

// The values the layout panel takes: margins 0..999, lengths and the font
// size 0..9999.
inline constexpr int kMaxMargin = 999;
inline constexpr double kMaxLength = 9999;

// Missing keys, texts that are not numbers of the key's kind and list
// indexes out of range read as the defaults; numbers outside the panel's
// ranges are brought to their nearest end; a missing file gives the defaults.
LabelLayout read(const QString &path);
// The captions of the values outside the panel's ranges (none for a layout
// the panel or read() gave).
QStringList outOfRange(const LabelLayout &layout);
// Writes every key, keeping whatever else the file holds; false when the
// file could not be written.
bool write(const QString &path, const LabelLayout &layout);
// Replaces the file by a layout file holding only this layout.
bool writeNew(const QString &path, const LabelLayout &layout);

// "ayarlar.ini", the settings file both programs share, is never a layout
// file; neither are the stock program's own settings files, which a saved
// layout would replace. Names compare without regard to case.
bool isSettingsFile(const QString &fileName);
bool isStockProgramFile(const QString &fileName);

// The preset of a report type, applied when the type is chosen.
void applyPreset(int reportType, LabelLayout &layout);

// "Varsayılan Ayarlar": everything but the traversal and the paper.
void applyDefaults(LabelLayout &layout);

// The module width of a "Bar genişliği" text, read with the decimal comma
// whatever the locale; 0.254 mm when it cannot be read.
double moduleWidthMm(const QString &text);

} // namespace layout_file
