/*
 * Adapts IntPref to signed int values and HRESULT results.
 */
#include "prefaccess.h"

namespace prefkeeper {

HRESULT ReadInt(const IntPref& pref, int* value) {
  if (!value) return E_POINTER;
  *value = static_cast<int>(pref.Read());
  return S_OK;
}

HRESULT WriteInt(const IntPref& pref, int value) {
  // The cast would turn -1 into 0xFFFFFFFF, which a preference with the full DWORD range accepts.
  if (value < 0) return E_INVALIDARG;
  return pref.Write(static_cast<DWORD>(value));
}

HRESULT WriteFlag(const IntPref& pref, int value) { return pref.Write(value ? 1 : 0); }

}  // namespace prefkeeper
