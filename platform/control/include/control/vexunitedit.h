// An edit control that holds a value of a unit type: it shows the value in the display
// unit of the document's unit settings and reads what the user typed, a bare number in
// that unit or a number with a unit ("25 mm", "90 deg"). Return entered in it tells its
// parent: VexValueEntered (0x1026), wParam = the control id.
#pragma once

#include "afx/edit.h"

class VexUnitEdit : public CEdit {
  DECLARE_DYNAMIC(VexUnitEdit)

 public:
  explicit VexUnitEdit(int unitType);

  int UnitType() const { return m_unitType; }
  // Later values are shown and read as values of unitType (the text shown stays until the
  // next SetValue); E_INVALIDARG for a unit type the units library does not know.
  HRESULT SetUnitType(int unitType);
  // Shows value (database units / radians).
  HRESULT SetValue(double value);
  // The value the text stands for; E_INVALIDARG (value untouched) when the text is no
  // value of the unit type.
  HRESULT GetValue(double* value) const;
  // Reads text as a value of unitType without a control (a bare number in unitId, 0 the
  // display unit).
  static HRESULT ParseValue(int unitType, const wchar_t* text, double* value, int unitId = 0);
  // Later values are shown, and bare typed numbers read, in unitId of the unit type (a paper
  // unit); 0 goes back to the display unit. E_INVALIDARG for a unit of another type.
  HRESULT SetShownUnit(int unitId);
  int ShownUnit() const { return m_shownUnit; }

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  int m_unitType;
  int m_shownUnit = 0;
};
