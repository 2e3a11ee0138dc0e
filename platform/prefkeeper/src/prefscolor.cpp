/*
 * Serves colours by index: the current value, the default, and a flag for using the system colour.
 * The index is checked before a preference is built from it, so a bad index is reported ahead of a
 * null pointer.
 */
#include "prefkeeper/prefscolor.h"

#include "prefaccess.h"

using prefkeeper::IntPref;

namespace {

// Valid indexes run from 0 to kColorCount - 1.
bool ValidIndex(int index) { return index >= 0 && index < KalPrefsColor::kColorCount; }

}  // namespace

HRESULT KalPrefsColor::GetColor(int index, COLORREF* color) const {
  if (!ValidIndex(index)) return E_INVALIDARG;
  if (!color) return E_POINTER;
  *color = IntPref::Color(index).Read();
  return S_OK;
}

HRESULT KalPrefsColor::SetColor(int index, COLORREF color) {
  if (!ValidIndex(index)) return E_INVALIDARG;
  return IntPref::Color(index).Write(color);
}

// Answers from the preference's definition and does not read the stored colour.
HRESULT KalPrefsColor::GetDefault(int index, COLORREF* color) const {
  if (!ValidIndex(index)) return E_INVALIDARG;
  if (!color) return E_POINTER;
  *color = IntPref::Color(index).Default();
  return S_OK;
}

HRESULT KalPrefsColor::GetUseSystemColor(int index, int* useSystem) const {
  if (!ValidIndex(index)) return E_INVALIDARG;
  return prefkeeper::ReadInt(IntPref::UseSystemColor(index), useSystem);
}

HRESULT KalPrefsColor::SetUseSystemColor(int index, int useSystem) {
  if (!ValidIndex(index)) return E_INVALIDARG;
  return prefkeeper::WriteFlag(IntPref::UseSystemColor(index), useSystem);
}
