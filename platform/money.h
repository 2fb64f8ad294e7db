#pragma once
#include <cstdint>

// Money and quantities: signed 64-bit counts of ten-thousandths.
using Fixed = std::int64_t;

constexpr Fixed kFixedScale = 10000;

// value × 10000, rounded to the nearest integer with ties to even.
Fixed toFixed(double value);
double fromFixed(Fixed value);

// Products and quotients of two fixed values, rounded half to even.
Fixed fixedMul(Fixed a, Fixed b);
Fixed fixedDiv(Fixed a, Fixed b); // 0 when b is 0
// a × percent / 100 (percent itself fixed), rounded half to even.
Fixed fixedPercent(Fixed a, Fixed percent);
// a × b × percent / 100, rounded once, half to even.
Fixed fixedMulPercent(Fixed a, Fixed b, Fixed percent);
