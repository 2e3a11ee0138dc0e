/*
 * Turns a measured length or angle into the text a dimension shows, driven by the unit, format and
 * precision codes of the style record. The two public functions choose a notation and hand the
 * number to one of the helpers. The helpers print narrow UTF-8 into a fixed buffer and widen it at
 * the end through Wide.
 */
#include "dimension_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "resfile/utf8.h"

namespace drawcore {
namespace {

constexpr double kMetresPerInch = 0.0254;
// DecimalsOf clamps to this, so codes 0 and 1 both give no decimals and any code from 9 up gives
// 8.
constexpr int kMaxDimensionDecimals = 8;
constexpr int kMaxFractionPower = 8;  // 1/256

std::wstring Wide(const char* text) { return resfile::Utf8ToWideLossy(text); }

// Precision code n of the record: n - 1 decimals.
int DecimalsOf(unsigned char code) { return std::clamp(static_cast<int>(code) - 1, 0, kMaxDimensionDecimals); }

std::wstring Decimal(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return Wide(text);
}

// A whole part and a reduced fraction of 1/2^power ("1 3/8", "3/4", "2").
std::wstring Fraction(double value, int power) {
  // At least halves, at most 1/256, whatever power the record holds.
  const long long denominator = 1LL << std::clamp(power, 1, kMaxFractionPower);
  const bool negative = value < 0;
  // Rounded to steps before the whole part is split off, so a carry reaches it: 1.99 in eighths is
  // 16 steps and prints "2", not "1 8/8".
  long long numerator = std::llround(std::abs(value) * static_cast<double>(denominator));
  const long long whole = numerator / denominator;
  numerator %= denominator;
  long long shown = denominator;
  // Halving is enough to reduce, as the denominator is a power of two: 1.375 in sixteenths is 22
  // steps, whole 1 and 6/16, shown as "1 3/8".
  while (numerator != 0 && numerator % 2 == 0) {
    numerator /= 2;
    shown /= 2;
  }
  char text[64];
  if (numerator == 0) std::snprintf(text, sizeof text, "%s%lld", negative ? "-" : "", whole);
  else if (whole == 0) std::snprintf(text, sizeof text, "%s%lld/%lld", negative ? "-" : "", numerator, shown);
  else std::snprintf(text, sizeof text, "%s%lld %lld/%lld", negative ? "-" : "", whole, numerator, shown);
  return Wide(text);
}

bool UsesFractions(unsigned char precisionMode) { return precisionMode == 2; }

std::wstring Magnitude(const DimensionStyleData& f, double value) {
  return UsesFractions(f.primaryPrecisionMode) ? Fraction(value, f.primaryAltPrecision)
                                               : Decimal(value, DecimalsOf(f.primaryDecimals));
}

std::wstring DegreesMinutesSeconds(double degrees, unsigned char precision) {
  // Precision 1 whole degrees, 2 with minutes, 3 (and more) with seconds.
  const int parts = std::clamp(static_cast<int>(precision), 1, 3);
  const double unit = parts == 1 ? 1.0 : parts == 2 ? 1.0 / 60.0 : 1.0 / 3600.0;
  // Counting in the smallest shown unit lets seconds and minutes carry: 12.5125 at precision 3 is
  // 45045 seconds, which splits into 12 degrees, 30 minutes and 45 seconds.
  long long steps = std::llround(std::abs(degrees) / unit);
  // Rounded because the reciprocal of 1/60 or 1/3600 need not be a whole number in floating point.
  const long long perDegree = std::llround(1.0 / unit);
  char text[64];
  const char* sign = degrees < 0 ? "-" : "";
  const long long whole = steps / perDegree;
  steps %= perDegree;
  if (parts == 1) std::snprintf(text, sizeof text, "%s%lld\xC2\xB0", sign, whole);
  else if (parts == 2) std::snprintf(text, sizeof text, "%s%lld\xC2\xB0%02lld'", sign, whole, steps);
  else std::snprintf(text, sizeof text, "%s%lld\xC2\xB0%02lld'%02lld\"", sign, whole, steps / 60, steps % 60);
  return Wide(text);
}

}  // namespace

std::wstring FormatDimensionLength(const DimensionStyleData& f, double length) {
  // Units 6 means fractions whatever the precision mode says; the other units ask Magnitude.
  if (f.primaryUnits == 6) return Fraction(length, f.primaryAltPrecision);
  if (f.primaryUnits == 5) {  // feet and inches
    const double inches = length / kMetresPerInch;
    // Whole feet are cut off, not rounded, and the rest goes to the inches: 0.762 m is 30 inches,
    // so 2 feet and 6 inches.
    const double feet = std::trunc(inches / 12.0);
    return Decimal(feet, 0) + L"' " + Magnitude(f, inches - feet * 12.0) + L"\"";
  }
  return Magnitude(f, length);
}

std::wstring FormatDimensionAngle(const DimensionStyleData& f, double angle) {
  const double degrees = angle * 180.0 / std::numbers::pi;
  switch (f.angleFormat) {
    // This format has its own precision field; the other three use angleDecimals. A right angle
    // reads 90 in degrees, 100 in grads.
    case 1: return DegreesMinutesSeconds(degrees, f.angleFormatPrecision);
    case 3: return Decimal(angle, DecimalsOf(f.angleDecimals)) + L" rad";
    case 4: return Decimal(angle * 200.0 / std::numbers::pi, DecimalsOf(f.angleDecimals)) + L"g";
    default: return Decimal(degrees, DecimalsOf(f.angleDecimals)) + L"\u00B0";
  }
}

}  // namespace drawcore
