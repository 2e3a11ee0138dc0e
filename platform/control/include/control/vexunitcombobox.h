// A combo box that holds a value of a unit type, with a list of ready values to choose
// from: a step angle, a reference length, a character size. It shows its value in the
// document's display unit or in up to three local units of its own (the first is the one
// shown and the one a bare typed number is read in).
//
// Its parent hears what the user does with it, with the control id in wParam: text typed
// and entered (Return) sends VexValueEntered (0x1026), as an edit field does; a choice from
// the list sends VexUnitComboChanged (0x1029).
//
//   VexUnitComboBox step(UOM_TYPE_ANGLE);
//   step.SubclassDlgItem(1187, ribbon);
//   step.ResetContent();
//   step.SetValue(angle); step.GetWindowText(text, 51); step.AddString(text);
#pragma once

#include "afx/combobox.h"

class VexUnitComboBox : public CComboBox {
  DECLARE_DYNAMIC(VexUnitComboBox)

 public:
  // How the value is shown (SetUnitMode): in the document's display units or in the local
  // units.
  static constexpr int kLocalUnits = 0;
  static constexpr int kDocumentUnits = 3;
  // The longest text the combo shows.
  static constexpr int kMaxText = 50;

  explicit VexUnitComboBox(int unitType = 1);

  int UnitType() const { return m_unitType; }
  void SetUnitType(int unitType) { m_unitType = unitType; }
  // Shows value (database units / radians); E_INVALIDARG for a value the unit can not show.
  HRESULT SetValue(double value);
  // The value the shown text stands for; E_INVALIDARG (value untouched) when it is none.
  HRESULT GetValue(double* value) const;

  // The local units (0 = none). Setting them switches the combo to show them (when the
  // first is a unit of its type; E_INVALIDARG otherwise, nothing changed).
  HRESULT SetLocalUnits(int first, int second = 0, int third = 0);
  HRESULT GetLocalUnits(int* first, int* second, int* third) const;

  // Slot 53: kLocalUnits or kDocumentUnits; the shown value is shown again in them.
  virtual HRESULT SetUnitMode(int mode);
  // Slot 54: 0 when the value is shown in the local units, 1 when in the document's.
  virtual int UsesDocumentUnits() const;

  // ---- The user's side ---------------------------------------------------------------------
  // Types text and presses Enter: the parent hears VexValueEntered.
  void TypeAndEnter(const wchar_t* text);
  // Chooses list entry index (from 0): it becomes the text, the parent hears
  // VexUnitComboChanged. E_INVALIDARG for no such entry.
  HRESULT ChooseEntry(int index);

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  int ShownUnit() const;
  void Notify(UINT message);
  void NotifyUnit();

  int m_unitType;
  int m_localUnits[3] = {0, 0, 0};
  int m_mode = kDocumentUnits;
};
