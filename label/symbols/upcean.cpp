/*
 * Holds the digit patterns and the check digit shared by the UPC and EAN symbologies, along with
 * the nine-module quiet zone and the length and digit checks. withCheckDigit builds the shown data
 * that the subclasses' encode methods read once checkFilled has accepted it.
 */
#include "label/symbols/upcean.h"

#include <algorithm>

namespace {
constexpr std::string_view kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                        "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr std::string_view kSetB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                        "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr std::string_view kSetC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                        "1001110", "1010000", "1000100", "1001000", "1110100"};
} // namespace

// digit must be 0 to 9, because each table has ten rows.
std::string_view UpcEanSymbology::setA(int digit) { return kSetA[digit]; }
std::string_view UpcEanSymbology::setB(int digit) { return kSetB[digit]; }
std::string_view UpcEanSymbology::setC(int digit) { return kSetC[digit]; }

int UpcEanSymbology::checkDigit(QStringView digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - u'0') * weight;
        // Weights alternate 3,1,3 from the right: "03600029145" sums to 58, giving (10 − 8) % 10 =
        // 2. The outer modulo turns 10 into 0.
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

UpcEanSymbology::UpcEanSymbology(const char *name, int bareLength) : m_name(name), m_bare(bareLength) {}

int UpcEanSymbology::quietZone(const LayoutMetrics &m) const
{
    return roundEven(9 * m.barWidthInches * m.ppi);
}

DataCheck UpcEanSymbology::checkFilled(const QString &data, bool calcCheckDigit) const
{
    const QString name = QString::fromLatin1(m_name);
    // The checks run in order: an 11-digit UPC-A with calcCheckDigit off passes the length test
    // and then fails on the missing check digit.
    if (data.size() != m_bare && data.size() != m_bare + 1)
        return {false, QStringLiteral("%1 barcodes must be %2 digits (%3 with check digit)")
                           .arg(name).arg(m_bare).arg(m_bare + 1)};
    if (data.size() == m_bare && !calcCheckDigit)
        return {false, QStringLiteral("%1 barcodes must be %2 digits including the check digit")
                           .arg(name).arg(m_bare + 1)};
    if (!isDigits(data))
        return {false, QStringLiteral("%1 barcodes must be numeric").arg(name)};
    return {};
}

QString UpcEanSymbology::withCheckDigit(const QString &data, bool calcCheckDigit) const
{
    if (!calcCheckDigit)
        return data;
    // One allocation: the bare digits and the computed check digit.
    QString d(m_bare + 1, Qt::Uninitialized);
    // Only the first bareLength characters are copied, so a check digit given with the data is
    // replaced; data must hold at least that many characters.
    std::copy_n(data.constData(), m_bare, d.data());
    d[m_bare] = QChar(u'0' + checkDigit(QStringView(data).left(m_bare)));
    return d;
}
