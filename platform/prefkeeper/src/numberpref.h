// One preference kept as a decimal number in the registry (REG_SZ, so that no precision is
// lost): the drafting machine's lengths, rotation and points. Like IntPref, each default
// and each range is stated once, here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace prefkeeper {

class NumberPref {
 public:
  enum class Range { Any, NotNegative, Positive };
  NumberPref(std::wstring name, double fallback, Range range);

  // The stored number, or the default when it is unset, no number or out of range.
  double Read() const;
  // E_INVALIDARG (nothing written) for a number out of range or not finite.
  HRESULT Write(double value) const;
  // Text as the script's `pref` gives it; E_INVALIDARG for text that is no number.
  HRESULT WriteText(std::string_view text) const;
  bool InRange(double value) const;

  // The drafting machine's numbers (set "Precision").
  static NumberPref Rotation();
  static NumberPref Step();
  static NumberPref XLock();
  static NumberPref YLock();
  static NumberPref Coordinate(std::wstring_view name);  // "OriginX", "TargetY", "EvaluatedX", ...
  // By the public name ("DraftingMachineStep", "DraftingMachineOriginX", ...).
  static std::optional<NumberPref> Named(std::string_view name);

 private:
  std::wstring name_;
  double fallback_;
  Range range_;
};

}  // namespace prefkeeper
