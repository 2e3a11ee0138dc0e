/*
 * Keeps the offset settings: two flags, for chaining and for offsetting from the previous result,
 * and two lengths, the step and the distance. The lengths are text preferences, and both go
 * through the same pair of helpers for their checks.
 */
#include "prefkeeper/prefsoffset.h"

#include <cmath>

#include "prefaccess.h"
#include "textpref.h"

using prefkeeper::IntPref;
using prefkeeper::TextPref;

namespace {

// The store is not read when the output pointer is null.
HRESULT ReadOffsetLength(const TextPref& pref, double* value) {
  if (!value) return E_POINTER;
  *value = pref.ReadLength();
  return S_OK;
}

HRESULT WriteOffsetLength(const TextPref& pref, double value) {
  // NaN, infinity and negative lengths are refused, while zero is allowed. NaN needs the isfinite
  // test because it would pass the comparison.
  if (!std::isfinite(value) || value < 0) return E_INVALIDARG;
  return pref.WriteLength(value);
}

}  // namespace

HRESULT KalPrefsOffset::GetChainSetting(int* chain) const { return prefkeeper::ReadInt(IntPref::OffsetChain(), chain); }
HRESULT KalPrefsOffset::SetChainSetting(int chain) { return prefkeeper::WriteFlag(IntPref::OffsetChain(), chain); }
HRESULT KalPrefsOffset::GetFromPrevious(int* fromPrevious) const {
  return prefkeeper::ReadInt(IntPref::OffsetFromPrevious(), fromPrevious);
}
HRESULT KalPrefsOffset::SetFromPrevious(int fromPrevious) {
  return prefkeeper::WriteFlag(IntPref::OffsetFromPrevious(), fromPrevious);
}
HRESULT KalPrefsOffset::GetStepDistance(double* step) const { return ReadOffsetLength(TextPref::OffsetStep(), step); }
HRESULT KalPrefsOffset::SetStepDistance(double step) { return WriteOffsetLength(TextPref::OffsetStep(), step); }
HRESULT KalPrefsOffset::GetDistance(double* distance) const {
  return ReadOffsetLength(TextPref::OffsetDistance(), distance);
}
HRESULT KalPrefsOffset::SetDistance(double distance) { return WriteOffsetLength(TextPref::OffsetDistance(), distance); }
