/*
 * Encodes a 2- or 5-digit UPC/EAN supplement as a module string. The digits' value picks a parity
 * pattern. After the start guard, each digit is written from set A or set B as its place in that
 * pattern says, with a separator between digits.
 */
#include "label/symbols/addon.h"

#include "label/symbols/upcean.h"

namespace addon {
namespace {
// Parity of the five digits by their checksum (A odd, B even).
constexpr std::string_view kFiveParity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                              "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
// Parity of the two digits by their value modulo 4.
constexpr std::string_view kTwoParity[4] = {"AA", "AB", "BA", "BB"};

std::string_view parityOf(const QString &d)
{
    if (d.size() == 2)
        return kTwoParity[(10 * digitAt(d, 0) + digitAt(d, 1)) % 4];
    // Example: "51234" gives 3·(5+2+4) + 9·(1+3) = 33 + 36 = 69, and 69 % 10 = 9 picks "AABAB".
    const int sum = 3 * (digitAt(d, 0) + digitAt(d, 2) + digitAt(d, 4)) + 9 * (digitAt(d, 1) + digitAt(d, 3));
    return kFiveParity[sum % 10];
}
} // namespace

bool isDrawable(const QString &addOn)
{
    return (addOn.size() == 2 || addOn.size() == 5) && isDigits(addOn);
}

TppDataBits CreateAddOnDatabits(const QString &addOn, double barWidthInches, double ppi)
{
    TppDataBits bits;
    if (!isDrawable(addOn))
        return bits;
    const std::string_view parity = parityOf(addOn);
    ModuleWriter w(bits, barWidthInches, 1, ppi);
    // Five digits take 4 start modules + 5·7 digit modules + 4·2 separator modules = 47; two
    // digits take 4 + 14 + 2 = 20.
    w.reserveModules(47);
    w.pattern("1011");
    for (qsizetype i = 0; i < addOn.size(); ++i) {
        if (i > 0)
            w.pattern("01");
        const int digit = digitAt(addOn, i);
        w.pattern(parity[static_cast<size_t>(i)] == 'A' ? UpcEanSymbology::setA(digit)
                                                          : UpcEanSymbology::setB(digit));
    }
    return bits;
}

} // namespace addon
