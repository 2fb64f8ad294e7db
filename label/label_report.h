#pragma once
#include "label/label_group.h"
#include "label/layout_file.h"
#include "label/symbols/barcode.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The report types of "Rapor Türü", by index.
namespace report_type {
constexpr int kCount = 10;
// Types 5 to 7 print on a roll-fed label printer, the others on sheets.
inline bool isRoll(int type) { return type >= 5 && type <= 7; }
} // namespace report_type

// The symbologies of "Baskı Türü :", by index.
TppBarCodeType symbologyOfChoice(int index);
// The check made before a sheet is printed: true when the number suits the
// chosen symbology (Code 128 and Code 39 take anything).
bool suitsSymbology(int index, const QString &number);

// Everything a print run takes from the window.
struct PrintSettings {
    LabelLayout layout;
    int reportType = 1;
    int symbology = 0;   // index of "Baskı Türü :"
    QColor barColor = Qt::black;  // "Vovada Rengi"
    QColor textColor = Qt::black; // "Açıklama Rengi"
    QString paperName;   // "Sayfa Türü", the roll printer's paper
    double moduleMm = 0.254;
};

// One label's field: the number or the description.
enum class LabelField { NM, TN };

// A barcode of the detail band: a component holding every property, and
// the field that gives each label its data.
struct BandBarcode {
    QString name;
    std::unique_ptr<TppBarCode> component;
    QRectF box; // millimetres from the column's top-left corner
    LabelField field = LabelField::NM;
};

// A text of the detail band. Word-wrapped texts stay inside their box;
// the others are one line as wide as their text.
struct BandText {
    QString name;
    QRectF box;
    QFont font;
    QColor color;
    bool wordWrap = false;
    LabelField field = LabelField::TN;
};

// The report a print run draws: the page, the columns of detail bands and
// the visible parts of one band. Lengths are millimetres. The page is
// painted from the paper's corner (full page), so the margins stay exactly
// as set whatever a printer's own minimum margins are.
struct LabelReport {
    bool roll = false;
    QPageLayout page;  // paper, orientation and margins for the printer
    QSizeF paper;      // as it lies in the chosen orientation
    QMarginsF margins;
    double bandHeight = 0; // the row pitch: exactly the label height on sheets
    int columns = 1;
    double columnWidth = 0; // 0: the columns share the printable width
    bool leftToRight = false;
    // What a band shows may reach below the band; it is cut at the band's
    // edge then, so that it never runs into the next row.
    bool clipBands = false;
    std::vector<BandBarcode> barcodes;
    std::vector<BandText> texts;

    // Labels per page and the top-left corner of label i on its page (in
    // millimetres from the paper's corner).
    int bandsPerColumn() const;
    int labelsPerPage() const { return bandsPerColumn() * columns; }
    QPointF bandOrigin(qint64 index) const;
    int pageCount(qint64 labels) const;
};

// Sets the report up for one run, from nothing but the settings: a run
// never depends on an earlier one.
LabelReport makeLabelReport(const PrintSettings &settings);

// What keeps the layout from printing whole on its paper, one line for the
// user each (the numbers included); empty when it prints.
QStringList layoutProblems(const PrintSettings &settings, const LabelReport &report);

// The first label whose number draws no barcode at all: blanks only, or
// (Code 128) nothing the symbology can carry. -1 when every one draws.
qint64 firstUndrawableNumber(const LabelReport &report, const std::vector<LabelRecord> &labels);

// Code 128 leaves out what it cannot carry: how many labels lose
// characters so, and the first of them as typed and as its barcode holds it.
struct CharacterLoss {
    qint64 labels = 0;
    QString example;
    QString printedAs;
};
CharacterLoss code128Losses(const LabelReport &report, const std::vector<LabelRecord> &labels);

// Paints page `page` (from 0) of the labels on the painter's device; the
// painter may be translated (a part of the page). Symbols are laid out at
// `layoutPpi` when given (a preview shows the printer's module widths).
void paintLabelPage(QPainter &p, const LabelReport &report, const std::vector<LabelRecord> &labels, int page,
                    std::optional<double> layoutPpi = {});

// Draws the labels on the device, page by page, telling `progress` how many
// are done after each page; false when the device could not be painted on.
bool paintLabelReport(QPagedPaintDevice &device, const LabelReport &report, const std::vector<LabelRecord> &labels,
                      const std::function<void(qint64 done)> &progress = {});
