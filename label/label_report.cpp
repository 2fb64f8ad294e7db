/*
 * Turns the print settings into a LabelReport (page, columns, band pitch and the barcodes and
 * texts of one band), checks that report and the label numbers before printing, and paints the
 * labels page by page. makeLabelReport picks the paper (an exact roll size or A4) and hands the
 * band to the roll or the sheet setup. layoutProblems, firstUndrawableNumber and code128Losses
 * only read a finished report. paintLabelPage places label i at bandOrigin(i) and draws its
 * barcodes, then its texts, inside a band clip when clipBands is set; paintLabelReport runs it
 * over every page of one device.
 */
#include "label/label_report.h"

#include "label/symbols/code128.h"
#include "platform/numberformat.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

// An index outside 0..8 falls back to Code 128: index 2 gives EAN-13, while 9 or -1 give Code 128.
TppBarCodeType symbologyOfChoice(int index)
{
    static const TppBarCodeType kTypes[] = {bcCode128, bcCode39, bcEAN_13, bcEAN_8, bcInt2of5,
                                            bcMSI,     bcPostnet, bcUPC_A, bcUPC_E};
    return index >= 0 && index < 9 ? kTypes[index] : bcCode128;
}

bool suitsSymbology(int index, const QString &number)
{
    // The length ranges accept a number with or without its check digit: EAN-13 takes 12 or 13
    // characters, UPC-E 6 or 7.
    const qsizetype n = number.size();
    switch (symbologyOfChoice(index)) {
    case bcEAN_13: if (n < 12 || n > 13) return false; break;
    case bcEAN_8: if (n < 7 || n > 8) return false; break;
    case bcUPC_A: if (n < 11 || n > 12) return false; break;
    case bcUPC_E: if (n < 6 || n > 7) return false; break;
    default: break;
    }
    // Only indexes 0 and 1 skip the digit test. An out-of-range index such as 9 maps to Code 128
    // above, yet still needs digits here. An empty number fails every index from 2 up.
    if (index < 2)
        return true;
    return n > 0 && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int LabelReport::bandsPerColumn() const
{
    // A layout that cannot be printed is refused before printing; here it
    // only must not divide by zero.
    const double height = paper.height() - margins.top() - margins.bottom();
    if (bandHeight <= 0 || height <= 0)
        return 1;
    // The 1e-9 keeps an exact fit from being lost to rounding. With 277 mm printable and a 27.7 mm
    // band, the quotient may come out as 9.99999…, and the floor would then give 9 rows instead of
    // 10. The result is clamped to 1..10000.
    return static_cast<int>(std::clamp(std::floor(height / bandHeight + 1e-9), 1.0, 10000.0));
}

int LabelReport::pageCount(qint64 labels) const
{
    const qint64 perPage = labelsPerPage();
    // Ceiling division: 25 labels at 10 per page gives (25 + 9) / 10 = 3 pages. Zero or negative
    // counts give 0 pages.
    return labels <= 0 ? 0 : static_cast<int>((labels + perPage - 1) / perPage);
}

QPointF LabelReport::bandOrigin(qint64 index) const
{
    const int rows = bandsPerColumn();
    const int slot = static_cast<int>(index % labelsPerPage());
    // When leftToRight is false, columns fill top to bottom. With 10 rows and 2 columns, slot 13
    // lands in column 1, row 3. With leftToRight set, it lands in column 1, row 6.
    const int column = leftToRight ? slot % columns : slot / rows;
    const int row = leftToRight ? slot / columns : slot % rows;
    const double width =
        columnWidth > 0 ? columnWidth : (paper.width() - margins.left() - margins.right()) / columns;
    return {margins.left() + column * width, margins.top() + row * bandHeight};
}

namespace {

// POSTNET keeps its own height (an eighth of an inch and its text), whatever the box.
constexpr double kPostnetHeightMm = 4;

// A barcode as the label program's window holds it, then shaped for this run.
std::unique_ptr<TppBarCode> makeBarcode(TppBarCodeType type, double moduleMm, const QRectF &box)
{
    // The defaults are set between setLoading(true) and setLoading(false). The run's own type,
    // module width and box are applied only after loading ends.
    auto bc = std::make_unique<TppBarCode>();
    bc->setPrinting(true); // never a message from a label
    bc->setLoading(true);
    bc->setBarCodeType(bcCode128);
    bc->setAlignBarCode(ahLeft);
    bc->setAutoEncode(true);
    bc->setAutoSize(false);
    bc->setTransparent(true);
    bc->setFont(defaultBarCodeFont());
    bc->setMmBarWidth(254);
    bc->setMmWideBarRatio(76200);
    bc->setData(QStringLiteral("1980"));
    bc->setLoading(false);
    bc->setBarCodeType(type);
    bc->setBarWidth(moduleMm);
    bc->setBox(box);
    return bc;
}

QFont textFont(int points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // A zero or negative size from the layout still yields a 1-point font.
    f.setPointSize(std::max(1, points));
    f.setBold(bold);
    return f;
}

// Type 6 puts two barcode sets side by side in one band, the second suffixed "x" and shifted by
// one barcode width. Type 7 uses two columns one barcode width apart instead, each barcode 0.5 mm
// narrower. Every other roll type has one set in one column.
void setUpRoll(LabelReport &r, const PrintSettings &s)
{
    const LabelLayout &l = s.layout;
    const double gx = l.RzSpinEdit4, gy = l.RzSpinEdit3, bh = l.RzSpinEdit1, bw = l.RzSpinEdit2;
    const int type = s.reportType;
    r.columns = type == 7 ? 2 : 1;
    r.columnWidth = type == 7 ? bw : 0;
    r.leftToRight = false;
    const int sets = type == 6 ? 2 : 1;
    const int points = static_cast<int>(std::lround(l.RzSpinEdit5));
    for (int k = 0; k < sets; ++k) {
        const QString suffix = k == 0 ? QString() : QStringLiteral("x");
        const double left = gx + k * bw;
        const double width = type == 7 ? bw - 0.5 : bw;
        auto bc = makeBarcode(bcCode128, s.moduleMm, QRectF(left, gy, width, bh));
        bc->setBarColorToWindowText();
        bc->setPrintHumanReadable(false);
        r.barcodes.push_back({QStringLiteral("argox_1") + suffix, std::move(bc), QRectF(left, gy, width, bh),
                              LabelField::NM});
        // The data texts size themselves to their content.
        if (l.aciklamax)
            r.texts.push_back({QStringLiteral("argox_2") + suffix, QRectF(left, l.SpinEdit1, 0, 0),
                               textFont(points, false), Qt::black, false, LabelField::TN});
        if (l.PrintHumanReadablex)
            r.texts.push_back({QStringLiteral("argox_3") + suffix, QRectF(left, gy + bh + 0.8, 0, 0),
                               textFont(points, false), Qt::black, false, LabelField::NM});
    }
    // One band per page and column.
    r.bandHeight = std::max(0.1, r.paper.height() - r.margins.top() - r.margins.bottom());
}

// Types 0, 2 and 8 put 2, 3 or 4 labels into one band, one column width apart. Types 1, 3 and 9
// use 2, 3 or 4 report columns of that width. Other types keep one label and one column.
void setUpSheet(LabelReport &r, const PrintSettings &s)
{
    const LabelLayout &l = s.layout;
    const double W = l.ColumnWidthx, gx = l.RzSpinEdit4, gy = l.RzSpinEdit3, bh = l.RzSpinEdit1,
                 bw = l.RzSpinEdit2, dt = l.SpinEdit1;
    const int type = s.reportType;
    r.leftToRight = l.rColumnTraversal == 1;
    int labelsInBand = 1;
    switch (type) {
    case 0: labelsInBand = 2; break;
    case 2: labelsInBand = 3; break;
    case 8: labelsInBand = 4; break;
    case 1: r.columns = 2; break;
    case 3: r.columns = 3; break;
    case 9: r.columns = 4; break;
    default: break;
    }
    r.columnWidth = r.columns > 1 ? W : 0;
    // The description starts 2 mm below the bars when the number's line is printed, and 1 mm below
    // otherwise.
    const double textTop = gy + bh + (l.PrintHumanReadablex ? 2 : 1);
    const int points = static_cast<int>(std::lround(l.RzSpinEdit5));
    double bottom = 0;
    for (int k = 0; k < labelsInBand; ++k) {
        // Band members are named with no suffix for the first label, then "2", "3" and "4".
        const QString suffix = k == 0 ? QString() : QString::number(k + 1);
        const double left = k * W + gx;
        const QRectF box(left, gy, bw, bh);
        auto bc = makeBarcode(symbologyOfChoice(s.symbology), s.moduleMm, box);
        bc->setPrintHumanReadable(l.PrintHumanReadablex);
        bc->setBarColor(s.barColor);
        r.barcodes.push_back({QStringLiteral("barkodx") + suffix, std::move(bc), box, LabelField::NM});
        // The number's line may hang a little below the box.
        bottom = std::max(bottom, box.bottom() + 0.25 * std::max(bh, kPostnetHeightMm));
        if (l.aciklamax) {
            const QRectF text(left, textTop, std::max(0.0, bw - 1), dt);
            r.texts.push_back(
                {QStringLiteral("aciklama") + suffix, text, textFont(points, true), s.textColor, true, LabelField::TN});
            bottom = std::max(bottom, text.bottom());
        }
    }
    // Rows stand exactly one label height apart, as on a sheet of cut
    // labels; whatever reaches further is cut at the band's edge.
    r.bandHeight = l.bilgilerxxx;
    // Clipping is switched on only when something reaches past the label height. Otherwise bands
    // paint without the extra save/clip/restore.
    r.clipBands = bottom > r.bandHeight + 1e-9;
}

QRectF toDevice(const QRectF &mm, const QPointF &origin, double pxPerMmX, double pxPerMmY)
{
    // The box is shifted by the band origin, then scaled to device pixels: at 300 dpi one
    // millimetre is about 11.81 pixels.
    const QRectF at = mm.translated(origin);
    return {at.x() * pxPerMmX, at.y() * pxPerMmY, at.width() * pxPerMmX, at.height() * pxPerMmY};
}

} // namespace

LabelReport makeLabelReport(const PrintSettings &s)
{
    LabelReport r;
    const LabelLayout &l = s.layout;
    r.roll = report_type::isRoll(s.reportType);
    r.margins = QMarginsF(l.MarginLeftx, l.MarginTopx, l.MarginRightx, l.MarginBottomx);
    const auto orientation = l.orientationx == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Roll paper gets a custom size of column width by label height, at least 1 mm each, named
    // after the chosen paper. Sheets are always A4.
    const QPageSize size = r.roll ? QPageSize(QSizeF(std::max(1.0, l.ColumnWidthx), std::max(1.0, l.bilgilerxxx)),
                                              QPageSize::Millimeter, s.paperName, QPageSize::ExactMatch)
                                  : QPageSize(QPageSize::A4);
    r.page = QPageLayout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
    r.page.setMode(QPageLayout::FullPageMode);
    r.page.setMargins(r.margins);
    // Taken after orientation is applied, so a landscape A4 measures 297 × 210 mm.
    r.paper = r.page.fullRect(QPageLayout::Millimeter).size();
    if (r.roll)
        setUpRoll(r, s);
    else
        setUpSheet(r, s);
    return r;
}

// ---------------------------------------------------------------- checks

namespace {

QString mm(double v)
{
    // Formats a length for the messages below, with its unit appended.
    return formatGeneral(v) + QStringLiteral(" mm");
}

bool exceeds(double need, double room)
{
    // The tolerance keeps a layout that fits exactly from failing on rounding: 10 + 277 + 10
    // against 297 passes.
    return need > room + 1e-6;
}

// How many labels stand side by side in a row, and how far apart.
struct Row {
    int labels = 1;
    double pitch = 0;
};

// The row used by the width check. Multi-label sheet types step by the column width; roll types 6
// and 7 step by the barcode width. Types 4 and 5 have a single label.
Row rowOf(const PrintSettings &s)
{
    const LabelLayout &l = s.layout;
    switch (s.reportType) {
    case 0: case 1: return {2, l.ColumnWidthx};
    case 2: case 3: return {3, l.ColumnWidthx};
    case 8: case 9: return {4, l.ColumnWidthx};
    case 6: case 7: return {2, l.RzSpinEdit2};
    default: return {1, 0};
    }
}

void checkHeight(const PrintSettings &s, const LabelReport &r, QStringList &out)
{
    const LabelLayout &l = s.layout;
    const double top = r.margins.top(), bottom = r.margins.bottom();
    if (l.bilgilerxxx <= 0) {
        out << QStringLiteral("\"Etiket Yüksekliği\" %1: etiket çizilemez.").arg(mm(l.bilgilerxxx));
    } else if (r.roll) {
        if (r.paper.height() - top - bottom <= 0)
            out << QStringLiteral("\"Etiket Yüksekliği\" %1; üst ve alt boşluk (%2 + %3) etikete yer bırakmıyor.")
                       .arg(mm(r.paper.height()), formatGeneral(top), mm(bottom));
    } else if (exceeds(top + l.bilgilerxxx + bottom, r.paper.height())) {
        out << QStringLiteral("\"Etiket Yüksekliği\" %1, üst ve alt boşlukla (%2 + %3) %4 tutuyor; sayfa yüksekliği %5.")
                   .arg(mm(l.bilgilerxxx), formatGeneral(top), mm(bottom), mm(top + l.bilgilerxxx + bottom),
                        mm(r.paper.height()));
    }
}

void checkWidth(const PrintSettings &s, const LabelReport &r, QStringList &out)
{
    const LabelLayout &l = s.layout;
    if (r.roll && l.ColumnWidthx <= 0) {
        out << QStringLiteral("\"Etiken Genişliği\" %1: etiket çizilemez.").arg(mm(l.ColumnWidthx));
        // With no label width there is nothing more to check.
        return;
    }
    const Row row = rowOf(s);
    // A single label per row has no pitch to check.
    if (row.labels < 2)
        return;
    const QString pitchName = r.roll ? QStringLiteral("Vovada Genişliği") : QStringLiteral("Etiken Genişliği");
    if (row.pitch <= 0) {
        out << QStringLiteral("\"%1\" %2: yan yana etiketler üst üste basılır.").arg(pitchName, mm(row.pitch));
        return;
    }
    const double left = r.margins.left(), right = r.margins.right();
    const double need = left + row.labels * row.pitch + right;
    // For example, 3 labels of 70 mm with 5 mm margins each side need 220 mm, more than A4
    // portrait's 210 mm.
    if (exceeds(need, r.paper.width()))
        out << QStringLiteral("%1 etiket × %2 (\"%3\"), sol ve sağ boşlukla (%4 + %5) %6 tutuyor; %7 genişliği %8.")
                   .arg(row.labels)
                   .arg(mm(row.pitch), pitchName, formatGeneral(left), mm(right), mm(need),
                        r.roll ? QStringLiteral("etiketin") : QStringLiteral("sayfanın"), mm(r.paper.width()));
}

void checkBarcode(const PrintSettings &s, const LabelReport &r, QStringList &out)
{
    const LabelLayout &l = s.layout;
    // Measured as a printer would draw it, on the symbology's own sample:
    // the number's line must leave room for bars.
    constexpr double kPrinterPpi = 1200;
    bool fits = l.RzSpinEdit1 > 0;
    if (fits && !r.barcodes.empty()) {
        // Only the first barcode is measured. Both setups give every barcode of a report the same
        // type and module width.
        const TppBarCode &bc = *r.barcodes.front().component;
        TppDrawBarCode cmd =
            bc.propertiesToDrawCommand(barCodeSampleData(bc.barCodeType(), bc.calcCheckDigit(), false));
        // The bar height is converted to printer pixels: 10 mm is 10 / 25.4 × 1200 ≈ 472.4 pixels
        // before roundEven.
        fits = cmd.barsFit(kPrinterPpi, roundEven(l.RzSpinEdit1 / 25.4 * kPrinterPpi));
    }
    if (!fits)
        out << QStringLiteral("\"Vovada Yüksekliği\" %1: çubuklara yer kalmıyor.").arg(mm(l.RzSpinEdit1));
    if (l.RzSpinEdit2 <= 0)
        out << QStringLiteral("\"Vovada Genişliği\" %1: barkod çizilemez.").arg(mm(l.RzSpinEdit2));
}

void checkTexts(const PrintSettings &s, const LabelReport &r, QStringList &out)
{
    const LabelLayout &l = s.layout;
    // The description height is checked only on sheets; roll texts size themselves.
    if (!r.roll && l.aciklamax) {
        if (l.SpinEdit1 <= 0)
            out << QStringLiteral("\"Açıklama Yüks.\" %1: açıklama basılamaz.").arg(mm(l.SpinEdit1));
        // The description box is 1 mm narrower than the barcode, so a width in (0, 1] mm leaves it
        // none. A width of 0 or less is already reported by checkBarcode.
        if (l.RzSpinEdit2 > 0 && l.RzSpinEdit2 - 1 <= 0)
            out << QStringLiteral("\"Vovada Genişliği\" %1: açıklamaya yer kalmıyor (açıklama barkoddan 1 mm dardır).")
                       .arg(mm(l.RzSpinEdit2));
    }
    const bool sized = l.aciklamax || (r.roll && l.PrintHumanReadablex);
    // The font size counts only when some text is printed. It is rounded as textFont rounds it, so
    // 0.4 becomes 0 and is reported.
    if (sized && std::lround(l.RzSpinEdit5) < 1)
        out << QStringLiteral("\"Yazı Boyutu\" %1: yazılar basılamaz.").arg(formatGeneral(l.RzSpinEdit5));
}

bool numberBarcode(const LabelReport &r)
{
    return std::any_of(r.barcodes.begin(), r.barcodes.end(),
                       [](const BandBarcode &b) { return b.field == LabelField::NM; });
}

bool isCode128(const LabelReport &r)
{
    // The type is read from the front barcode only.
    return numberBarcode(r) && r.barcodes.front().component->barCodeType() == bcCode128;
}

} // namespace

QStringList layoutProblems(const PrintSettings &s, const LabelReport &r)
{
    // A value no control can hold (a layout from elsewhere) makes no page.
    QStringList out;
    // Out-of-range values are reported alone. The later checks would otherwise build messages from
    // values no control can hold.
    for (const QString &value : layout_file::outOfRange(s.layout))
        out << QStringLiteral("Geçersiz değer: ") + value;
    if (!out.isEmpty())
        return out;
    checkHeight(s, r, out);
    checkWidth(s, r, out);
    checkBarcode(s, r, out);
    checkTexts(s, r, out);
    return out;
}

qint64 firstUndrawableNumber(const LabelReport &r, const std::vector<LabelRecord> &labels)
{
    if (!numberBarcode(r))
        return -1;
    const bool code128 = isCode128(r);
    for (size_t i = 0; i < labels.size(); ++i) {
        const QString &nm = labels[i].NM;
        // An empty number is a label without a barcode, as it always was.
        if (nm.isEmpty())
            continue;
        // Under Code 128, a number none of whose characters Code128::keeps accepts leaves nothing
        // to encode. Any symbology rejects a number isBlank accepts.
        if (isBlank(nm) || (code128 && std::none_of(nm.begin(), nm.end(), Code128::keeps)))
            return static_cast<qint64>(i);
    }
    return -1;
}

CharacterLoss code128Losses(const LabelReport &r, const std::vector<LabelRecord> &labels)
{
    CharacterLoss loss;
    if (!isCode128(r))
        return loss;
    for (const LabelRecord &label : labels) {
        // An empty number passes all_of and counts as no loss.
        if (std::all_of(label.NM.begin(), label.NM.end(), Code128::keeps))
            continue;
        // The post-increment counts every losing label, but only the first one fills the example
        // and its printed form.
        if (loss.labels++ == 0) {
            loss.example = label.NM;
            const Symbology &code128 = *symbologyFor(bcCode128);
            loss.printedAs = code128.humanReadable(Code128::autoEncode(label.NM));
        }
    }
    return loss;
}

// ---------------------------------------------------------------- painting

namespace {

// A text without line breaks that fits its box on one line needs neither the
// word wrap's layout nor a clip: a third of the printing time otherwise.
bool fitsOnOneLine(const QString &text, const QFontMetricsF &metrics, const QRectF &box)
{
    // A line taller than the box cannot fit.
    if (metrics.height() > box.height())
        return false;
    // Line breaks, tabs and other control characters force the word-wrapped path.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 32; }))
        return false;
    return metrics.horizontalAdvance(text) <= box.width();
}

void paintTexts(QPainter &p, const LabelReport &report, const std::vector<QFontMetricsF> &metrics,
                const LabelRecord &label, const QPointF &origin, double x, double y)
{
    // metrics[k] belongs to texts[k]; paintLabelPage builds them in the same order.
    for (size_t k = 0; k < report.texts.size(); ++k) {
        const BandText &t = report.texts[k];
        const QString &text = t.field == LabelField::NM ? label.NM : label.TN;
        if (text.isEmpty())
            continue;
        p.setFont(t.font);
        p.setPen(t.color);
        const QRectF box = toDevice(t.box, origin, x, y);
        if (!t.wordWrap) {
            // A zero-sized rectangle with TextDontClip draws the whole line from the box corner.
            // Only a band clip, when one is active, can cut it.
            p.drawText(QRectF(box.topLeft(), QSizeF(0, 0)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        } else if (fitsOnOneLine(text, metrics[k], box)) {
            // drawText at a point takes the baseline, so the top of the box moves down by the
            // ascent.
            p.drawText(box.topLeft() + QPointF(0, metrics[k].ascent()), text);
        } else {
            p.save();
            // Whole device pixels: a clip edge inside a pixel row takes the
            // accents off capitals on a screen.
            p.setClipRect(box.toAlignedRect(), report.clipBands ? Qt::IntersectClip : Qt::ReplaceClip);
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            p.restore();
        }
    }
}

} // namespace

void paintLabelPage(QPainter &p, const LabelReport &report, const std::vector<LabelRecord> &labels, int page,
                    std::optional<double> layoutPpi)
{
    // Converts millimetres to device pixels per axis: 600 dpi gives about 23.62 px/mm.
    const double x = p.device()->logicalDpiX() / 25.4;
    const double y = p.device()->logicalDpiY() / 25.4;
    DrawOptions options;
    options.referencePpi = layoutPpi;
    std::vector<QFontMetricsF> metrics;
    metrics.reserve(report.texts.size());
    // Font metrics are measured once per page on this device and shared by every label on it.
    for (const BandText &t : report.texts)
        metrics.emplace_back(t.font, p.device());
    const qint64 perPage = report.labelsPerPage();
    const qint64 first = page * perPage;
    // With 20 labels per page, page 2 covers labels 40 to 59, cut short at the end of the list.
    const qint64 end = std::min(static_cast<qint64>(labels.size()), first + perPage);
    for (qint64 i = first; i < end; ++i) {
        const LabelRecord &label = labels[static_cast<size_t>(i)];
        const QPointF origin = report.bandOrigin(i);
        if (report.clipBands) {
            p.save();
            // The band clip spans the full paper width at the band's height. It cuts only what
            // reaches into the next row.
            p.setClipRect(toDevice(QRectF(0, 0, report.paper.width(), report.bandHeight), QPointF(0, origin.y()), x, y)
                              .toAlignedRect());
        }
        for (const BandBarcode &b : report.barcodes) {
            const QString &data = b.field == LabelField::NM ? label.NM : label.TN;
            // An empty field draws no barcode, and the rest of the band is still painted.
            if (data.isEmpty())
                continue; // empty data draws nothing
            TppDrawBarCode cmd = b.component->propertiesToDrawCommand(data);
            cmd.draw(p, toDevice(b.box, origin, x, y), options);
        }
        paintTexts(p, report, metrics, label, origin, x, y);
        if (report.clipBands)
            p.restore();
    }
}

bool paintLabelReport(QPagedPaintDevice &device, const LabelReport &report, const std::vector<LabelRecord> &labels,
                      const std::function<void(qint64 done)> &progress)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    // With no labels there are no pages; the painter still begins and ends, and progress gets 0.
    const int pages = report.pageCount(static_cast<qint64>(labels.size()));
    const qint64 perPage = report.labelsPerPage();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            // Before each new page, progress hears how many labels the earlier pages held.
            if (progress)
                progress(page * perPage);
            // A failed page break stops the run and returns false.
            if (!device.newPage())
                return false;
        }
        paintLabelPage(p, report, labels, page);
    }
    // The final call always reports the full count, even when the last page is only partly filled.
    if (progress)
        progress(static_cast<qint64>(labels.size()));
    return p.end();
}
