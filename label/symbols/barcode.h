#pragma once
#include "label/symbols/barcodeproperties.h"
#include "label/symbols/drawbarcode.h"

#include <QObject>
#include <QRectF>
#include <QVariant>

// The barcode component of the label layouts: its properties and their
// rules, the data check and the automatic size. Drawing goes through the
// draw command it hands out (propertiesToDrawCommand), one per label.
//
// Messages (refused values, failed data checks) appear only while the
// component is edited: never while it is loading, or printing, and never
// from a draw command.
class TppCustomBarCode : public QObject
{
    Q_OBJECT
public:
    explicit TppCustomBarCode(QObject *parent = nullptr);

    TppBarCodeType barCodeType() const { return m_props.barCodeType; }
    void setBarCodeType(TppBarCodeType type);

    // The supplement of a UPC or EAN symbol: empty, 2 or 5 characters.
    QString addOnCode() const { return m_props.addOnCode; }
    void setAddOnCode(const QString &code);

    TppAlignHorizontalType alignBarCode() const { return m_props.alignBarCode; }
    void setAlignBarCode(TppAlignHorizontalType a);
    TextAlignment alignment() const { return m_props.alignment; }
    void setAlignment(TextAlignment a);
    bool autoEncode() const { return m_props.autoEncode; }
    void setAutoEncode(bool on);
    // POSTNET always sizes itself; the stored choice returns with the next
    // symbology.
    bool autoSize() const { return m_props.autoSize || m_props.barCodeType == bcPostnet; }
    void setAutoSize(bool on);
    bool autoSizeFont() const { return m_props.autoSizeFont; }
    void setAutoSizeFont(bool on);

    QColor barColor() const;
    void setBarColor(const QColor &c);
    // Bars in the desktop's window text colour on screen, black when printed.
    void setBarColorToWindowText();
    bool barColorIsWindowText() const { return m_props.barColorIsWindowText; }

    // Narrow module width in millimetres, the report's units.
    double barWidth() const { return m_props.mmBarWidth / 1000.0; }
    void setBarWidth(double mm);
    // The same in thousandths of a millimetre, as layouts store it.
    int mmBarWidth() const { return m_props.mmBarWidth; }
    void setMmBarWidth(int micrometres);

    // The frame around the component's box; the symbol keeps clear of its
    // left and top lines.
    const TppBorder &border() const { return m_props.border; }
    void setBorder(const TppBorder &border);

    bool bearerBars() const { return m_props.bearerBars; }
    void setBearerBars(bool on);
    bool calcCheckDigit() const { return m_props.calcCheckDigit; }
    void setCalcCheckDigit(bool on);
    bool codeOK() const { return m_codeOK; }
    QColor color() const { return m_props.color; }
    void setColor(const QColor &c);
    QFont font() const { return m_props.font; }
    void setFont(const QFont &f);
    TppBarCodeOrientation orientation() const { return m_props.orientation; }
    void setOrientation(TppBarCodeOrientation o);
    bool printHumanReadable() const { return m_props.printHumanReadable; }
    void setPrintHumanReadable(bool on);
    bool transparent() const { return m_props.transparent; }
    void setTransparent(bool on);
    double wideBarRatio() const { return m_props.wideBarRatio(); }
    void setWideBarRatio(double ratio);
    int mmWideBarRatio() const { return m_props.mmWideBarRatio; }
    void setMmWideBarRatio(int value);

    virtual QString data() const = 0;

    // The component's box in millimetres; AutoSize replaces its size.
    QRectF box() const { return m_box; }
    void setBox(const QRectF &mm);
    // Resolution of the device the automatic size is measured for (the
    // printer's; the screen's by default).
    void setMeasurePpi(double ppi);

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updating > 0; }
    // While loading, values arrive in any order: no rule, check or message.
    void setLoading(bool on);
    bool isLoading() const { return m_loading; }
    // While printing, messages are suppressed.
    void setPrinting(bool on) { m_printing = on; }
    bool isPrinting() const { return m_printing; }

    // A draw command for the current data, or for one label's data; its
    // check result is the data check of that data (without a message).
    TppDrawBarCode propertiesToDrawCommand() const { return propertiesToDrawCommand(data()); }
    TppDrawBarCode propertiesToDrawCommand(const QString &data) const;

    // The data check of the chosen symbology.
    bool validateBarCodeData(const QString &data) const;

signals:
    void changed();     // the look changed: redraw
    void dataChanged(); // the data changed

protected:
    virtual void useSampleData() {}
    void showBarCodeMessage(const QString &text) const;
    // Checks the data and shows the failing rule's message.
    bool checkAndReport(const QString &data) const;
    void recompute();
    void setCodeOK(bool ok) { m_codeOK = ok; }

private:
    void calcSize();

    BarCodeProperties m_props;
    bool m_codeOK = true;
    QRectF m_box;
    double m_measurePpi = 0;
    int m_updating = 0;
    bool m_loading = false;
    bool m_printing = false;
};

// The data is the component's own text.
class TppBarCode : public TppCustomBarCode
{
    Q_OBJECT
public:
    explicit TppBarCode(QObject *parent = nullptr);

    QString data() const override { return m_data; }
    void setData(const QString &data);
    // The generic caption of the component is its data.
    QString caption() const { return m_data; }
    void setCaption(const QString &text) { setData(text); }

protected:
    void useSampleData() override;

private:
    QString m_data = QStringLiteral("Barcode");
};

// Where a data-aware barcode reads its values: the current record's fields.
class TppDataPipeline
{
public:
    virtual ~TppDataPipeline() = default;
    // An invalid or null value when the field is missing or has no value.
    virtual QVariant fieldValue(const QString &field) const = 0;
};

// The data is a field of the current record of a data pipeline.
class TppDBBarCode : public TppCustomBarCode
{
    Q_OBJECT
public:
    explicit TppDBBarCode(QObject *parent = nullptr);

    TppDataPipeline *dataPipeline() const { return m_pipeline; }
    void setDataPipeline(TppDataPipeline *pipeline);
    QString dataField() const { return m_field; }
    void setDataField(const QString &field);
    // The pipeline was opened or moved to another record.
    void refreshData();

    QString data() const override;

private:
    TppDataPipeline *m_pipeline = nullptr;
    QString m_field;
};

// A field value as text by its type; empty for null and for values that
// have no text form.
QString fieldValueText(const QVariant &v);
