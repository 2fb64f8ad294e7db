#include "label/label_report.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

TppBarCodeType symbologyOfChoice(int index)
{
    static const TppBarCodeType kTypes[] = {bcCode128, bcCode39, bcEAN_13, bcEAN_8, bcInt2of5,
                                            bcMSI,     bcPostnet, bcUPC_A, bcUPC_E};
    return index >= 0 && index < 9 ? kTypes[index] : bcCode128;
}

bool suitsSymbology(int index, const QString &number)
{
    const qsizetype n = number.size();
    switch (symbologyOfChoice(index)) {
    case bcEAN_13: if (n < 12 || n > 13) return false; break;
    case bcEAN_8: if (n < 7 || n > 8) return false; break;
    case bcUPC_A: if (n < 11 || n > 12) return false; break;
    case bcUPC_E: if (n < 6 || n > 7) return false; break;
    default: break;
    }
    if (index < 2)
        return true;
    return n > 0 && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int LabelReport::bandsPerColumn() const
{
    const double height = paper.height() - margins.top() - margins.bottom();
    return std::max(1, static_cast<int>(std::floor(height / bandHeight + 1e-9)));
}

QPointF LabelReport::bandOrigin(qint64 index) const
{
    const int rows = bandsPerColumn();
    const int slot = static_cast<int>(index % labelsPerPage());
    const int column = leftToRight ? slot % columns : slot / rows;
    const int row = leftToRight ? slot / columns : slot % rows;
    const double width =
        columnWidth > 0 ? columnWidth : (paper.width() - margins.left() - margins.right()) / columns;
    return {margins.left() + column * width, margins.top() + row * bandHeight};
}

namespace {

// A barcode as the label program's window holds it, then shaped for this run.
std::unique_ptr<TppBarCode> makeBarcode(TppBarCodeType type, double moduleMm, const QRectF &box)
{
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
    f.setPointSize(std::max(1, points));
    f.setBold(bold);
    return f;
}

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
    const double textTop = gy + bh + (l.PrintHumanReadablex ? 2 : 1);
    const int points = static_cast<int>(std::lround(l.RzSpinEdit5));
    double bottom = l.bilgilerxxx;
    for (int k = 0; k < labelsInBand; ++k) {
        const QString suffix = k == 0 ? QString() : QString::number(k + 1);
        const double left = k * W + gx;
        const QRectF box(left, gy, bw, bh);
        auto bc = makeBarcode(symbologyOfChoice(s.symbology), s.moduleMm, box);
        bc->setPrintHumanReadable(l.PrintHumanReadablex);
        bc->setBarColor(s.barColor);
        r.barcodes.push_back({QStringLiteral("barkodx") + suffix, std::move(bc), box, LabelField::NM});
        bottom = std::max(bottom, box.bottom());
        if (l.aciklamax) {
            const QRectF text(left, textTop, std::max(0.0, bw - 1), dt);
            r.texts.push_back(
                {QStringLiteral("aciklama") + suffix, text, textFont(points, true), s.textColor, true, LabelField::TN});
            bottom = std::max(bottom, text.bottom());
        }
    }
    // The detail band grows to hold what it shows.
    r.bandHeight = std::max(bottom, 1.0);
}

QRectF toDevice(const QRectF &mm, const QPointF &origin, double pxPerMmX, double pxPerMmY)
{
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
    const QPageSize size = r.roll ? QPageSize(QSizeF(std::max(1.0, l.ColumnWidthx), std::max(1.0, l.bilgilerxxx)),
                                              QPageSize::Millimeter, s.paperName, QPageSize::ExactMatch)
                                  : QPageSize(QPageSize::A4);
    r.page = QPageLayout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
    r.page.setMode(QPageLayout::FullPageMode);
    r.page.setMargins(r.margins);
    r.paper = r.page.fullRect(QPageLayout::Millimeter).size();
    if (r.roll)
        setUpRoll(r, s);
    else
        setUpSheet(r, s);
    return r;
}

bool paintLabelReport(QPagedPaintDevice &device, const LabelReport &report, const std::vector<LabelRecord> &labels,
                      const std::function<void(qint64 done)> &progress)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    const double x = device.logicalDpiX() / 25.4;
    const double y = device.logicalDpiY() / 25.4;
    const int perPage = report.labelsPerPage();
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i > 0 && i % static_cast<size_t>(perPage) == 0) {
            if (progress)
                progress(static_cast<qint64>(i));
            if (!device.newPage())
                return false;
        }
        const LabelRecord &label = labels[i];
        const QPointF origin = report.bandOrigin(static_cast<qint64>(i));
        for (const BandBarcode &b : report.barcodes) {
            const QString &data = b.field == LabelField::NM ? label.NM : label.TN;
            if (data.isEmpty())
                continue; // empty data draws nothing
            TppDrawBarCode cmd = b.component->propertiesToDrawCommand(data);
            cmd.draw(p, toDevice(b.box, origin, x, y));
        }
        for (const BandText &t : report.texts) {
            const QString &text = t.field == LabelField::NM ? label.NM : label.TN;
            if (text.isEmpty())
                continue;
            p.setFont(t.font);
            p.setPen(t.color);
            const QRectF box = toDevice(t.box, origin, x, y);
            if (t.wordWrap) {
                p.save();
                p.setClipRect(box);
                p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
                p.restore();
            } else {
                p.drawText(QRectF(box.topLeft(), QSizeF(0, 0)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                           text);
            }
        }
    }
    if (progress)
        progress(static_cast<qint64>(labels.size()));
    return p.end();
}
