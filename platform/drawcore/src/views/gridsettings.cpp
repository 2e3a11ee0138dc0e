#include "drawcore/views/gridsettings.h"

#include <cmath>

#include "../elements/out_values.h"

namespace drawcore {
namespace {

GridPreferenceStore& Store() {
  static GridPreferenceStore store;
  return store;
}

bool ReadPreference(const char* name, long* value) { return Store().read && Store().read(name, value); }

}  // namespace

void SetGridPreferenceStore(GridPreferenceStore store) { Store() = std::move(store); }

HRESULT GridSettings::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IVexGridSettings) return E_NOINTERFACE;
  *out = static_cast<IVexGridSettings*>(this);
  AddRef();
  return S_OK;
}

bool GridSettings::FlagOn(const Flag& flag) const {
  long stored = 0;
  return ReadPreference(flag.preference, &stored) ? stored != 0 : flag.set != 0;
}

// The value set through the object while the preference still agrees with it; else the
// preference as -1 or 0.
HRESULT GridSettings::GetFlag(const Flag& flag, SHORT* on) const {
  if (!on) return E_POINTER;
  const bool shown = FlagOn(flag);
  *on = (flag.set != 0) == shown ? flag.set : static_cast<SHORT>(shown ? -1 : 0);
  return S_OK;
}

HRESULT GridSettings::SetFlag(Flag& flag, SHORT on) {
  if (Store().write) {
    HRESULT hr = Store().write(flag.preference, on != 0 ? 1 : 0);
    if (FAILED(hr)) return hr;
  }
  flag.set = on;
  return S_OK;
}

double GridSettings::Spacing() const {
  long stored = 0;
  return (ReadPreference("GridSpacing", &stored) ? stored : spacingMillionths_) * 1e-6;
}

HRESULT GridSettings::GetSpacing(double* spacing) {
  if (!spacing) return E_POINTER;
  *spacing = Spacing();
  return S_OK;
}

HRESULT GridSettings::SetSpacing(double spacing) {
  const double millionths = std::round(spacing * 1e6);
  if (!std::isfinite(spacing) || millionths < 1 || millionths > 1e9) return E_INVALIDARG;
  if (Store().write) {
    HRESULT hr = Store().write("GridSpacing", static_cast<long>(millionths));
    if (FAILED(hr)) return hr;
  }
  spacingMillionths_ = static_cast<long>(millionths);
  return S_OK;
}

HRESULT GridSettings::GetMode(LONG* mode) { return GiveValue(mode_, mode); }
HRESULT GridSettings::SetMode(LONG mode) { return StoreValue(mode, mode_); }
HRESULT GridSettings::GetSecondChoice(LONG* choice) { return GiveValue(secondChoice_, choice); }
HRESULT GridSettings::SetSecondChoice(LONG choice) { return StoreValue(choice, secondChoice_); }
HRESULT GridSettings::GetCount(LONG* count) { return GiveValue(count_, count); }
HRESULT GridSettings::SetCount(LONG count) { return StoreValue(count, count_); }
HRESULT GridSettings::GetSettingE(SHORT* on) { return GiveValue(settingE_, on); }
HRESULT GridSettings::SetSettingE(SHORT on) { return StoreValue(on, settingE_); }
HRESULT GridSettings::GetSettingF(SHORT* on) { return GiveValue(settingF_, on); }
HRESULT GridSettings::SetSettingF(SHORT on) { return StoreValue(on, settingF_); }

}  // namespace drawcore
