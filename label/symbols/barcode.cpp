/*
 * Implements the barcode component. Each setter checks its value against the chosen symbology's
 * rules and stores it in the shared property set. Some setters then only emit changed(); others go
 * through recompute(), which first measures the automatic size. Loading skips the rules and
 * messages, and beginUpdate/endUpdate gather several changes into one recompute. The two concrete
 * components differ only in where their data comes from: their own text, or a field of a data
 * pipeline's current record turned into text by fieldValueText. Both measuring and drawing use a
 * draw command built from a copy of the properties.
 */
#include "label/symbols/barcode.h"

#include "platform/messages.h"
#include "platform/numberformat.h"

#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QPalette>

namespace {
// The limits of the narrow module width, 0.004 and 0.1 inch, in micrometres: 101.6 and 2540.
constexpr double kMinBarWidthMicrons = 0.004 * 25400;
constexpr double kMaxBarWidthMicrons = 0.1 * 25400;

int inchesToMicrons(double inches)
{
    // An inch is 25400 µm. Example: 0.013 inch is 330.2 µm, which rounds to 330.
    return roundEven(inches * 25400);
}

// The module width each symbology starts with.
int defaultBarWidth(TppBarCodeType t)
{
    // Code128, Code39, MSI and Codabar break out of the switch to the 0.01-inch default, 254 µm.
    switch (t) {
    case bcInt2of5: return inchesToMicrons(0.015);
    case bcPostnet:
    case bcIntelligentMail: return inchesToMicrons(0.02);
    case bcFIM: return inchesToMicrons(0.031);
    case bcUPC_A:
    case bcUPC_E:
    case bcEAN_13:
    case bcEAN_8: return inchesToMicrons(0.013);
    case bcCode128:
    case bcCode39:
    case bcMSI:
    case bcCodabar: break;
    }
    return inchesToMicrons(0.01);
}
} // namespace

TppCustomBarCode::TppCustomBarCode(QObject *parent)
    : QObject(parent), m_box(0, 0, 1.53 * 25.4, 0.5083 * 25.4)
{
}

void TppCustomBarCode::showBarCodeMessage(const QString &text) const
{
    // Nothing is shown while loading or printing, and an empty text means there is nothing to
    // report.
    if (m_loading || m_printing || text.isEmpty())
        return;
    msg::dialog(msg::Kind::Information, text);
}

bool TppCustomBarCode::validateBarCodeData(const QString &data) const
{
    const Symbology *sym = symbologyFor(m_props.barCodeType);
    // A symbology with no implementation fails the check.
    return sym && sym->check(data, m_props.calcCheckDigit).ok;
}

bool TppCustomBarCode::checkAndReport(const QString &data) const
{
    const Symbology *sym = symbologyFor(m_props.barCodeType);
    if (!sym)
        return false;
    const DataCheck c = sym->check(data, m_props.calcCheckDigit);
    if (!c.ok)
        showBarCodeMessage(c.message);
    return c.ok;
}

void TppCustomBarCode::beginUpdate()
{
    ++m_updating;
}

void TppCustomBarCode::endUpdate()
{
    // Calls nest: only the endUpdate that brings the count back to zero recomputes, and an
    // endUpdate with no matching beginUpdate does nothing.
    if (m_updating > 0 && --m_updating == 0)
        recompute();
}

void TppCustomBarCode::setLoading(bool on)
{
    if (m_loading == on)
        return;
    m_loading = on;
    // Setters neither check nor recompute while loading, so leaving that state checks the data
    // once, without a message, and recomputes.
    if (!on) {
        m_codeOK = validateBarCodeData(data());
        recompute();
    }
}

void TppCustomBarCode::recompute()
{
    // This is deferred while loading or inside an update; setLoading(false) and the last endUpdate
    // call it again.
    if (m_loading || m_updating > 0)
        return;
    if (autoSize())
        calcSize();
    emit changed();
}

void TppCustomBarCode::calcSize()
{
    TppDrawBarCode cmd = propertiesToDrawCommand();
    // A measuring resolution of 0 means none has been set, and the screen's resolution is used
    // instead.
    const double ppi = m_measurePpi > 0 ? m_measurePpi : screenPpi();
    // The current box size is passed in. An empty result leaves the box unchanged.
    const QSizeF size = cmd.calcDrawCommandSize(ppi, ppi, m_box.size());
    // An encoding error found while measuring is reported from here, because the draw command
    // shows no message of its own.
    showBarCodeMessage(cmd.encodeError());
    if (!size.isEmpty())
        m_box.setSize(size);
}

TppDrawBarCode TppCustomBarCode::propertiesToDrawCommand(const QString &data) const
{
    // The copy carries the POSTNET override of autoSize without changing the stored choice.
    BarCodeProperties props = m_props;
    props.autoSize = autoSize();
    const bool ok = validateBarCodeData(data);
    return TppDrawBarCode(std::move(props), data, ok);
}

void TppCustomBarCode::setBarCodeType(TppBarCodeType type)
{
    if (type == m_props.barCodeType)
        return;
    // While loading, only the type is stored: no sample data, no defaults and no width, since the
    // layout's own values may follow in any order.
    if (m_loading) {
        m_props.barCodeType = type;
        return;
    }
    if (!symbologyFor(type)) {
        showBarCodeMessage(QStringLiteral("This symbology is not supported"));
        return;
    }
    // The batch replaces the data with the type's sample data. It then applies the type's
    // defaults: POSTNET without human-readable text, UPC/EAN with the font sized automatically,
    // Code128 with automatic encoding, and the default bar width for every type. All of this ends
    // in a single recompute.
    beginUpdate();
    m_props.barCodeType = type;
    useSampleData();
    m_codeOK = true;
    if (type == bcPostnet)
        m_props.printHumanReadable = false;
    if (isUpcEan(type))
        m_props.autoSizeFont = true;
    if (type == bcCode128)
        m_props.autoEncode = true;
    m_props.mmBarWidth = defaultBarWidth(type);
    endUpdate();
}

void TppCustomBarCode::setAddOnCode(const QString &code)
{
    if (code == m_props.addOnCode)
        return;
    if (!m_loading) {
        // Outside loading, a supplement is refused for any type other than UPC/EAN and for any
        // length other than 0, 2 or 5. Whether it holds only digits is not checked here.
        if (!code.isEmpty() && !isUpcEan(m_props.barCodeType)) {
            showBarCodeMessage(QStringLiteral("Add-on codes are drawn for UPC-A, UPC-E, EAN-13 and EAN-8 barcodes only"));
            return;
        }
        if (code.size() != 0 && code.size() != 2 && code.size() != 5) {
            showBarCodeMessage(QStringLiteral("Add-on codes must be 2 or 5 digits"));
            return;
        }
    }
    m_props.addOnCode = code;
    recompute();
}

void TppCustomBarCode::setAlignBarCode(TppAlignHorizontalType a)
{
    if (a == m_props.alignBarCode)
        return;
    m_props.alignBarCode = a;
    recompute();
}

void TppCustomBarCode::setAlignment(TextAlignment a)
{
    if (a == m_props.alignment)
        return;
    m_props.alignment = a;
    // Only a redraw is needed here, with no new measurement; the same holds for the border, the
    // colours and transparency.
    emit changed();
}

void TppCustomBarCode::setAutoEncode(bool on)
{
    if (on == m_props.autoEncode)
        return;
    // Turning automatic encoding on is refused without a message for any type but Code128. Turning
    // it off is always allowed.
    if (on && !m_loading && m_props.barCodeType != bcCode128)
        return;
    m_props.autoEncode = on;
    recompute();
}

void TppCustomBarCode::setAutoSize(bool on)
{
    // This comes before the equality test, so a POSTNET refusal is reported even when the stored
    // choice is already off.
    if (!on && !m_loading && m_props.barCodeType == bcPostnet) {
        showBarCodeMessage(QStringLiteral("POSTNET barcodes always take their own size"));
        return;
    }
    if (on == m_props.autoSize)
        return;
    m_props.autoSize = on;
    recompute();
}

void TppCustomBarCode::setAutoSizeFont(bool on)
{
    if (on == m_props.autoSizeFont)
        return;
    if (!on && !m_loading && isUpcEan(m_props.barCodeType)) {
        showBarCodeMessage(QStringLiteral("UPC and EAN barcodes always size their font to the symbol"));
        return;
    }
    m_props.autoSizeFont = on;
    recompute();
}

QColor TppCustomBarCode::barColor() const
{
    // The palette is read at each call, so the colour follows changes to the desktop palette.
    if (m_props.barColorIsWindowText)
        return QGuiApplication::palette().color(QPalette::WindowText);
    return m_props.barColor;
}

void TppCustomBarCode::setBarColor(const QColor &c)
{
    // A colour equal to the stored one still takes effect while the window-text choice is on, and
    // it turns that choice off.
    if (c == m_props.barColor && !m_props.barColorIsWindowText)
        return;
    m_props.barColor = c;
    m_props.barColorIsWindowText = false;
    emit changed();
}

void TppCustomBarCode::setBarColorToWindowText()
{
    if (m_props.barColorIsWindowText)
        return;
    m_props.barColorIsWindowText = true;
    emit changed();
}

void TppCustomBarCode::setBarWidth(double mm)
{
    // Example: 0.33 mm becomes 330 µm.
    setMmBarWidth(roundEven(mm * 1000));
}

void TppCustomBarCode::setMmBarWidth(int microns)
{
    if (microns == m_props.mmBarWidth)
        return;
    if (!m_loading) {
        // Example: 0.1 mm is 100 µm, which is below the 101.6 minimum, so it is refused and the
        // message states the limit in millimetres.
        if (microns < kMinBarWidthMicrons) {
            showBarCodeMessage(QStringLiteral("The bar width must be at least %1 mm")
                                   .arg(formatGeneral(kMinBarWidthMicrons / 1000)));
            return;
        }
        if (microns > kMaxBarWidthMicrons) {
            showBarCodeMessage(QStringLiteral("The bar width must be at most %1 mm")
                                   .arg(formatGeneral(kMaxBarWidthMicrons / 1000)));
            return;
        }
    }
    m_props.mmBarWidth = microns;
    recompute();
}

void TppCustomBarCode::setBorder(const TppBorder &border)
{
    if (border == m_props.border)
        return;
    m_props.border = border;
    emit changed();
}

void TppCustomBarCode::setBearerBars(bool on)
{
    if (on == m_props.bearerBars)
        return;
    // Bearer bars can be turned on only for Interleaved 2 of 5 outside loading. Turning them off
    // is always allowed.
    if (on && !m_loading && m_props.barCodeType != bcInt2of5) {
        showBarCodeMessage(QStringLiteral("Bearer bars are drawn for Interleaved 2 of 5 barcodes only"));
        return;
    }
    m_props.bearerBars = on;
    recompute();
}

void TppCustomBarCode::setCalcCheckDigit(bool on)
{
    if (on == m_props.calcCheckDigit)
        return;
    m_props.calcCheckDigit = on;
    // Unlike setLoading, this check shows the failing rule's message.
    if (m_loading)
        return;
    m_codeOK = checkAndReport(data());
    recompute();
}

void TppCustomBarCode::setColor(const QColor &c)
{
    if (c == m_props.color)
        return;
    m_props.color = c;
    emit changed();
}

void TppCustomBarCode::setFont(const QFont &f)
{
    if (f == m_props.font)
        return;
    m_props.font = f;
    recompute();
}

void TppCustomBarCode::setOrientation(TppBarCodeOrientation o)
{
    if (o == m_props.orientation)
        return;
    m_props.orientation = o;
    recompute();
}

void TppCustomBarCode::setPrintHumanReadable(bool on)
{
    if (on == m_props.printHumanReadable)
        return;
    m_props.printHumanReadable = on;
    recompute();
}

void TppCustomBarCode::setTransparent(bool on)
{
    if (on == m_props.transparent)
        return;
    m_props.transparent = on;
    emit changed();
}

void TppCustomBarCode::setWideBarRatio(double ratio)
{
    // The ratio is stored multiplied by 25400: a ratio of 2.5 is kept as 63500.
    setMmWideBarRatio(roundEven(ratio * 25400));
}

void TppCustomBarCode::setMmWideBarRatio(int value)
{
    // Zero and negative values are ignored without a message.
    if (value <= 0 || value == m_props.mmWideBarRatio)
        return;
    m_props.mmWideBarRatio = value;
    recompute();
}

void TppCustomBarCode::setBox(const QRectF &mm)
{
    if (mm == m_box)
        return;
    m_box = mm;
    recompute();
}

void TppCustomBarCode::setMeasurePpi(double ppi)
{
    if (ppi == m_measurePpi)
        return;
    m_measurePpi = ppi;
    recompute();
}

TppBarCode::TppBarCode(QObject *parent) : TppCustomBarCode(parent)
{
}

void TppBarCode::setData(const QString &data)
{
    if (data == m_data)
        return;
    m_data = data;
    // While loading, the text is stored with no check, no message and no dataChanged signal;
    // setLoading(false) checks it later.
    if (isLoading())
        return;
    setCodeOK(checkAndReport(data));
    recompute();
    emit dataChanged();
}

void TppBarCode::useSampleData()
{
    // The data is assigned directly, not through setData, so no message or signal goes out; the
    // batch in setBarCodeType recomputes afterwards.
    m_data = barCodeSampleData(barCodeType(), calcCheckDigit(), false);
}

TppDBBarCode::TppDBBarCode(QObject *parent) : TppCustomBarCode(parent)
{
}

void TppDBBarCode::setDataPipeline(TppDataPipeline *pipeline)
{
    if (pipeline == m_pipeline)
        return;
    m_pipeline = pipeline;
    // A change of pipeline or field reads the data again through data().
    refreshData();
}

void TppDBBarCode::setDataField(const QString &field)
{
    if (field == m_field)
        return;
    m_field = field;
    refreshData();
}

void TppDBBarCode::refreshData()
{
    if (isLoading())
        return;
    // This check is silent, unlike TppBarCode::setData, which reports the failing rule.
    setCodeOK(validateBarCodeData(data()));
    recompute();
}

QString TppDBBarCode::data() const
{
    // Without a pipeline, the component shows sample data while editing and has empty data while
    // printing.
    if (!m_pipeline)
        return isPrinting() ? QString() : barCodeSampleData(barCodeType(), calcCheckDigit(), true);
    return fieldValueText(m_pipeline->fieldValue(m_field));
}

QString fieldValueText(const QVariant &v)
{
    // A missing or null field value gives empty data.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: return formatGeneral(v.toDouble());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    // Any other type gives its QVariant text when it can convert to a string; otherwise the data
    // is empty.
    default: return v.canConvert<QString>() ? v.toString() : QString();
    }
}
