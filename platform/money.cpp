#include "platform/money.h"

#include <cmath>
#include <cstdlib>

Fixed toFixed(double value)
{
    // nearbyint follows the current rounding mode: ties to even by default.
    return static_cast<Fixed>(std::nearbyint(value * static_cast<double>(kFixedScale)));
}

double fromFixed(Fixed value)
{
    return static_cast<double>(value) / static_cast<double>(kFixedScale);
}

namespace {

// n / d rounded half to even, exact on 128-bit integers.
Fixed divRoundEven(__int128 n, __int128 d)
{
    if (d == 0)
        return 0;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        r = -r;
    }
    __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0))) {
        q += (n < 0) ? -1 : 1;
    }
    return static_cast<Fixed>(q);
}

} // namespace

Fixed fixedMul(Fixed a, Fixed b)
{
    return divRoundEven(static_cast<__int128>(a) * b, kFixedScale);
}

Fixed fixedDiv(Fixed a, Fixed b)
{
    return divRoundEven(static_cast<__int128>(a) * kFixedScale, b);
}

Fixed fixedPercent(Fixed a, Fixed percent)
{
    return divRoundEven(static_cast<__int128>(a) * percent, static_cast<__int128>(100) * kFixedScale);
}

Fixed fixedMulPercent(Fixed a, Fixed b, Fixed percent)
{
    // Three factors of 10000 each: |a·b·percent| fits 128 bits for any amounts a shop sees.
    return divRoundEven(static_cast<__int128>(a) * b * percent,
                        static_cast<__int128>(100) * kFixedScale * kFixedScale);
}
