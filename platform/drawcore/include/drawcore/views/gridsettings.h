// The grid object of a view (IVexGridSettings, drawcore/view_navigation_interfaces.h). Its
// display flag, snap flag and spacing are the preferences "GridDisplay", "GridOn" (0 or 1)
// and "GridSpacing" (millionths of a model unit), which the preference library lets it read
// and write through the store it installs; without a store the object keeps them itself.
// The mode, second choice, count and settings E and F are kept by the object.
#pragma once

#include <functional>

#include "drawcore/view_navigation_interfaces.h"

namespace drawcore {

struct GridPreferenceStore {
  std::function<bool(const char* name, long* value)> read;   // false: not stored
  std::function<HRESULT(const char* name, long value)> write;
};
void SetGridPreferenceStore(GridPreferenceStore store);

class GridSettings final : public IVexGridSettings {
 public:
  // owner: the object whose life the grid object shares (not counted).
  explicit GridSettings(IUnknown* owner) : owner_(owner) {}

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }

  HRESULT GetMode(LONG* mode) override;
  HRESULT SetMode(LONG mode) override;
  HRESULT GetSecondChoice(LONG* choice) override;
  HRESULT SetSecondChoice(LONG choice) override;
  HRESULT GetSpacing(double* spacing) override;
  HRESULT SetSpacing(double spacing) override;
  HRESULT GetCount(LONG* count) override;
  HRESULT SetCount(LONG count) override;
  HRESULT GetSettingE(SHORT* on) override;
  HRESULT SetSettingE(SHORT on) override;
  HRESULT GetSettingF(SHORT* on) override;
  HRESULT SetSettingF(SHORT on) override;
  HRESULT GetDisplay(SHORT* on) override { return GetFlag(display_, on); }
  HRESULT SetDisplay(SHORT on) override { return SetFlag(display_, on); }
  HRESULT GetSnap(SHORT* on) override { return GetFlag(snap_, on); }
  HRESULT SetSnap(SHORT on) override { return SetFlag(snap_, on); }

  // The flags as they hold for the drawing (the stored preference wins).
  bool DisplayOn() const { return FlagOn(display_); }
  bool SnapOn() const { return FlagOn(snap_); }
  double Spacing() const;

 private:
  // A flag kept in a preference, with the value last set through this object.
  struct Flag {
    const char* preference;
    SHORT set;
  };
  bool FlagOn(const Flag& flag) const;
  HRESULT GetFlag(const Flag& flag, SHORT* on) const;
  HRESULT SetFlag(Flag& flag, SHORT on);

  IUnknown* owner_;
  Flag display_{"GridDisplay", 0};
  Flag snap_{"GridOn", 0};
  long spacingMillionths_ = 25400;
  LONG mode_ = 0;
  LONG secondChoice_ = 0;
  LONG count_ = 10;
  SHORT settingE_ = -1;
  SHORT settingF_ = -1;
};

}  // namespace drawcore
