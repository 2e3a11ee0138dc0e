// An edit control that holds a value of a unit type: it shows the value in the display
// unit of the document's unit settings and reads what the user typed, a bare number in
// that unit or a number with a unit ("25 mm", "90 deg"). Return entered in it tells its
// parent: VexValueEntered (0x1026), wParam = the control id.
#pragma once

#include "afx/edit.h"
#include "basekit/units.h"

class VexUnitEdit : public CEdit {
  DECLARE_DYNAMIC(VexUnitEdit)

 public:
  static constexpr const wchar_t* kClassName = L"VexUnitEdit";

  explicit VexUnitEdit(int unitType);
  // Registers the window class kClassName (an edit) once; TRUE when it is registered.
  static BOOL RegisterControlClass();

  int UnitType() const { return m_unitType; }
  // Later values are shown and read as values of unitType (the text shown stays until the
  // next SetValue); E_INVALIDARG for a unit type the units library does not know.
  HRESULT SetUnitType(int unitType);
  // Shows value (database units / radians).
  HRESULT SetValue(double value);
  // The value the text stands for; E_INVALIDARG (value untouched) when the text is no
  // value of the unit type.
  HRESULT GetValue(double* value) const;
  // Local units: later values are shown and read (bare typed numbers included) in unit (a
  // unit of the control's type, such as a paper unit), and in format once one is set,
  // whatever the document's unit settings say; unit 0 goes back to the settings.
  // E_INVALIDARG for a foreign unit.
  HRESULT SetLocalUnits(int unit);
  HRESULT SetLocalFormat(const tagUomFormat& format);
  int LocalUnits() const { return m_localUnit; }
  // Reads text as a value of unitType without a control (a bare number in unitId, 0 the
  // display unit).
  static HRESULT ParseValue(int unitType, const wchar_t* text, double* value, int unitId = 0);

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  int m_unitType;
  int m_localUnit = 0;
  bool m_hasLocalFormat = false;
  tagUomFormat m_localFormat{};
};
