/*
 * Holds the behaviour shared by all symbologies, the lookup from barcode type to one instance of
 * each drawn symbology, the sample data offered per type and a digit test. check refuses empty
 * data itself before handing anything else to the symbology's checkFilled.
 */
#include "label/symbols/symbology.h"

#include "label/symbols/code128.h"
#include "label/symbols/code39.h"
#include "label/symbols/ean13.h"
#include "label/symbols/ean8.h"
#include "label/symbols/interleaved2of5.h"
#include "label/symbols/msi.h"
#include "label/symbols/postnet.h"
#include "label/symbols/upca.h"
#include "label/symbols/upce.h"

#include "label/symbols/textcache.h"

DataCheck Symbology::check(const QString &data, bool calcCheckDigit) const
{
    if (data.isEmpty())
        return {false, {}};
    return checkFilled(data, calcCheckDigit);
}

bool Symbology::fontFits(const QFont &font, const LayoutMetrics &m, const QString &shown) const
{
    // Every character is taken to be as wide as a zero: 12 characters with a 20-pixel zero fit a
    // width of 240.
    return textcache::width(font, QStringLiteral("0")) * shown.size() <= m.width;
}

const Symbology *symbologyFor(TppBarCodeType type)
{
    // Function-local statics are built on the first call and live until exit, so the returned
    // pointers can be kept.
    static const UpcA upcA;
    static const UpcE upcE;
    static const Ean13 ean13;
    static const Ean8 ean8;
    static const Interleaved2of5 i2of5;
    static const Code128 code128;
    static const Code39 code39;
    static const Postnet postnet;
    static const Msi msi;
    switch (type) {
    case bcUPC_A: return &upcA;
    case bcUPC_E: return &upcE;
    case bcEAN_13: return &ean13;
    case bcEAN_8: return &ean8;
    case bcInt2of5: return &i2of5;
    case bcCode128: return &code128;
    case bcCode39: return &code39;
    case bcPostnet: return &postnet;
    case bcMSI: return &msi;
    case bcIntelligentMail:
    case bcFIM:
    case bcCodabar: break;
    }
    return nullptr;
}

QString barCodeSampleData(TppBarCodeType type, bool calcCheckDigit, bool dataAware)
{
    switch (type) {
    // For UPC-A and UPC-E the calcCheckDigit sample is one digit shorter than the other.
    case bcUPC_A: return calcCheckDigit ? QStringLiteral("01234567890") : QStringLiteral("012345678905");
    case bcUPC_E: return calcCheckDigit ? QStringLiteral("012345") : QStringLiteral("0123456");
    case bcEAN_13: return QStringLiteral("0012345678905");
    case bcEAN_8: return QStringLiteral("20123451");
    // Both samples have an even number of digits, so the encoder adds no check digit to either.
    case bcInt2of5: return calcCheckDigit ? QStringLiteral("0123456789") : QStringLiteral("01234567");
    case bcCode128: return QStringLiteral("Ò1234Í abcd");
    case bcCode39: return dataAware ? QStringLiteral("DBBarCode") : QStringLiteral("BarCode");
    case bcPostnet: return QStringLiteral("012345678");
    case bcMSI: return QStringLiteral("0139725");
    case bcIntelligentMail:
    case bcFIM:
    case bcCodabar: break;
    }
    return {};
}

bool isDigits(const QString &s)
{
    // Empty strings are not digits, and only ASCII 0 to 9 count.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
