#pragma once
#include "label/symbols/symbology.h"

#include <string_view>

// What UPC-A, UPC-E, EAN-13 and EAN-8 share: the digit sets, the GS1
// check digit, the quiet zone of nine modules, guard bars reaching into
// the text band and the fixed text layout.
class UpcEanSymbology : public Symbology
{
public:
    // Left-hand odd (A), left-hand even (B) and right-hand (C) sets.
    static std::string_view setA(int digit);
    static std::string_view setB(int digit);
    static std::string_view setC(int digit);
    // GS1 modulo 10, the rightmost digit weighing 3.
    static int checkDigit(QStringView digits);

    int quietZone(const LayoutMetrics &m) const override;
    BarStyle barStyle() const override { return BarStyle::Guarded; }
    int fontStartSize(int h) const override { return roundEven(0.2 * h); }
    bool fixedTextLayout() const override { return true; }

protected:
    // name as in the messages, digits without and with the check digit
    UpcEanSymbology(const char *name, int bareLength);
    DataCheck checkFilled(const QString &data, bool calcCheckDigit) const override;
    // The data as drawn: the check digit computed or taken as given.
    QString withCheckDigit(const QString &data, bool calcCheckDigit) const;
    int bareLength() const { return m_bare; }

private:
    const char *m_name;
    int m_bare;
};

inline int digitAt(const QString &s, qsizetype i)
{
    return s.at(i).unicode() - u'0';
}
