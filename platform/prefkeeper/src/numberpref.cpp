/*
 * Keeps floating-point preferences as text in the set "Precision". Write checks the range and
 * formats the number, Read parses and checks it again, and Named maps public names to the
 * factories that state default and range.
 */
#include "numberpref.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "prefstore.h"

namespace prefkeeper {

namespace {

constexpr wchar_t kPrecisionSet[] = L"Precision";
constexpr std::string_view kPublicStem = "DraftingMachine";
constexpr double kOneInch = 0.0254;

// The whole text must be one finite number: "1.5x", an empty text and "inf" all give nothing. The
// copy supplies the terminating null that wcstod needs and a view does not promise.
std::optional<double> ParseNumber(std::wstring_view text) {
  const std::wstring copy(text);
  wchar_t* end = nullptr;
  const double value = std::wcstod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

NumberPref::NumberPref(std::wstring name, double fallback, Range range)
    : name_(std::move(name)), fallback_(fallback), range_(range) {}

bool NumberPref::InRange(double value) const {
  // Comes first because Range::Any accepts whatever passes this test.
  if (!std::isfinite(value)) return false;
  switch (range_) {
    case Range::NotNegative: return value >= 0;
    case Range::Positive: return value > 0;
    case Range::Any: break;
  }
  return true;
}

double NumberPref::Read() const {
  std::optional<std::wstring> text = PrefStore::ReadString(kPrecisionSet, name_);
  std::optional<double> value = text ? ParseNumber(*text) : std::nullopt;
  return value && InRange(*value) ? *value : fallback_;
}

HRESULT NumberPref::Write(double value) const {
  if (!InRange(value)) return E_INVALIDARG;
  wchar_t text[40] = {};
  // Seventeen significant digits bring back exactly the same double. The longest such text has 24
  // characters, so 40 are enough.
  std::swprintf(text, 40, L"%.17g", value);
  return PrefStore::WriteString(kPrecisionSet, name_, text);
}

HRESULT NumberPref::WriteText(std::string_view text) const {
  std::optional<double> value = ParseNumber(std::wstring(text.begin(), text.end()));
  // Text can parse and still be refused by Write: "-1" for XLock is a number, but out of range.
  return value ? Write(*value) : E_INVALIDARG;
}

NumberPref NumberPref::Rotation() { return NumberPref(L"Rotation", 0.0, Range::Any); }
NumberPref NumberPref::Step() { return NumberPref(L"Step", kOneInch, Range::Positive); }
NumberPref NumberPref::XLock() { return NumberPref(L"XLock", 0.0, Range::NotNegative); }
NumberPref NumberPref::YLock() { return NumberPref(L"YLock", 0.0, Range::NotNegative); }
// Takes any name unchecked; Named lets only the four origin and target names through.
NumberPref NumberPref::Coordinate(std::wstring_view name) { return NumberPref(std::wstring(name), 0.0, Range::Any); }

std::optional<NumberPref> NumberPref::Named(std::string_view name) {
  if (!name.starts_with(kPublicStem)) return std::nullopt;
  // What remains, such as "Step", is also the value name in the registry.
  name.remove_prefix(kPublicStem.size());
  if (name == "Rotation") return Rotation();
  if (name == "Step") return Step();
  if (name == "XLock") return XLock();
  if (name == "YLock") return YLock();
  for (std::string_view point : {"OriginX", "OriginY", "TargetX", "TargetY"})
    if (name == point) return Coordinate(std::wstring(name.begin(), name.end()));
  return std::nullopt;
}

}  // namespace prefkeeper
