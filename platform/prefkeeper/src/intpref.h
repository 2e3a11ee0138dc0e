// One integer preference of the registry: its set, its value name, its default and the
// range of values it accepts. Every preference class reads and writes through these, and
// the preferences by name find them here, so each default is stated once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace prefkeeper {

class IntPref {
 public:
  IntPref(std::wstring set, std::wstring name, DWORD fallback, DWORD minimum, DWORD maximum);

  // The stored value, or the default when it is unset or out of range.
  DWORD Read() const;
  // The stored value when it is set (in range or not).
  std::optional<DWORD> Stored() const;
  // E_INVALIDARG (nothing written) for a value out of range.
  HRESULT Write(DWORD value) const;
  bool InRange(DWORD value) const { return value >= minimum_ && value <= maximum_; }
  DWORD Default() const { return fallback_; }

  // The preferences of the library (see prefkeeper/preferences.h).
  static constexpr int kRelationshipKinds = 20;
  static constexpr int kColors = 6;
  static IntPref ShowRelationship(int kind);
  static IntPref RememberRelationship(int kind);
  static IntPref ToleranceZone();
  static IntPref IntentZone();
  static IntPref ShowRelationshipOnPause();
  static IntPref ConstraintDisplay();
  static IntPref DrivingDimensions();
  static IntPref LastActivePage();
  // The display control sheet's last page (set "DisplayControl").
  static IntPref DisplayControlPage();
  static IntPref LocateTopDown();
  static IntPref FenceInside();
  static IntPref CopySetting();
  static IntPref DraftingMachineShown();
  // The drafting machine: shown at its own start, installed, X and Y locks in force, and
  // whether a placement starts by asking for the origin.
  static IntPref DraftingMachineStarted();
  static IntPref DraftingMachineInstalled();
  static IntPref DraftingMachineXLocked();
  static IntPref DraftingMachineYLocked();
  static IntPref InitializeOriginAtCommandStart();
  static IntPref GridOn();
  static IntPref GridSpacing();  // millionths of a model unit
  static IntPref GridDisplay();  // the views draw their grid's points
  static IntPref PaperUnits();
  static IntPref PaperUnitsPrecision();
  // The offset commands' chain setting and from-previous flag (set "Offset").
  static IntPref OffsetChain();
  static IntPref OffsetFromPrevious();
  // The text property sheet's last active page (set "Text").
  static IntPref TextParameterPropertyPage();
  // The text box's whole-number defaults by their value name ("Border", "BorderType", ...).
  static IntPref TextBox(std::wstring_view name);
  // The dimension placement defaults by value name ("Driving", "Axis", ...) and the
  // dimension behaviour switch ("DisableGroupCreation").
  static IntPref Dimension(std::wstring_view name);
  static IntPref DisableGroupCreation();
  static IntPref Color(int index);
  static IntPref UseSystemColor(int index);
  // By the public name ("ShowRelationship8", "Color1", ...); nullopt when unknown.
  static std::optional<IntPref> Named(std::string_view name);

  bool IsColor() const {
    return (set_ == L"Color" && name_.starts_with(L"Color")) || (set_ == L"TextBox" && name_.ends_with(L"Color"));
  }

 private:
  std::wstring set_;
  std::wstring name_;
  DWORD fallback_;
  DWORD minimum_;
  DWORD maximum_;
};

}  // namespace prefkeeper
