#include "prefkeeper/prefschange.h"

#include "prefaccess.h"

using prefkeeper::IntPref;

HRESULT KalPrefsChange::GetCopySetting(int* copy) const { return prefkeeper::ReadInt(IntPref::CopySetting(), copy); }
HRESULT KalPrefsChange::SetCopySetting(int copy) { return prefkeeper::WriteFlag(IntPref::CopySetting(), copy); }

HRESULT KalPrefsPrecision::GetShowState(int* shown) const {
  return prefkeeper::ReadInt(IntPref::DraftingMachineShown(), shown);
}
HRESULT KalPrefsPrecision::GetGrid(int* on, double* spacing) const {
  if (!on || !spacing) return E_POINTER;
  *on = IntPref::GridOn().Read() != 0;
  *spacing = IntPref::GridSpacing().Read() * 1e-6;
  return S_OK;
}
HRESULT KalPrefsPrecision::SetShowState(int shown) {
  return prefkeeper::WriteFlag(IntPref::DraftingMachineShown(), shown);
}
