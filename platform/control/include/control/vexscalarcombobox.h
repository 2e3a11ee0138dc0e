// A combo box that holds a plain number (a factor, a step of factors): typed and shown without
// a unit. SetToDoubleControl makes it show doubles with a number of decimals and tells its
// parent (VexScalarFormatChanged), so that a ribbon field of the same id shows them alike.
//
// Its parent hears what the user types and enters: VexValueEntered (0x1026), wParam = the
// control id, as from an edit field.
//
//   VexScalarComboBox factor;
//   factor.SubclassDlgItem(1194, ribbon);
//   factor.SetToDoubleControl(2);      // "2.50"
#pragma once

#include "afx/combobox.h"

class VexScalarComboBox : public CComboBox {
  DECLARE_DYNAMIC(VexScalarComboBox)

 public:
  // Shows doubles with decimals decimals (0 to 12; others E_INVALIDARG, nothing changed).
  HRESULT SetToDoubleControl(int decimals);
  int Decimals() const { return m_decimals; }
  HRESULT SetValue(double value);
  // The number the shown text stands for; E_INVALIDARG (value untouched) when it is none.
  HRESULT GetValue(double* value) const;

  // ---- The user's side ---------------------------------------------------------------------
  // Types text and presses Enter: the parent hears VexValueEntered.
  void TypeAndEnter(const wchar_t* text);

 private:
  int m_decimals = 2;
};
