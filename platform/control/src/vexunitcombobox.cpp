/*
 * Shows and reads a measured value in either the document's unit or a local one, inside an
 * editable combo box. The text is the only store of the value: GetValue parses it and SetValue
 * formats it, both using ShownUnit. Changing units therefore means reading, switching and writing
 * again, after which the parent is told.
 */
#include "control/vexunitcombobox.h"

#include <string>

#include "basekit/units.h"
#include "control/messages.h"

IMPLEMENT_DYNAMIC(VexUnitComboBox, CComboBox)

BEGIN_MESSAGE_MAP(VexUnitComboBox, CComboBox)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void VexUnitComboBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Return is reported to the parent and not passed on to the combo box.
  if (key == VK_RETURN) return Notify(VexValueEntered);
  CComboBox::OnKeyDown(key, repeat, flags);
}

VexUnitComboBox::VexUnitComboBox(int unitType) : m_unitType(unitType) {}

// Zero tells the formatting and parsing calls that no local unit applies.
int VexUnitComboBox::ShownUnit() const { return m_mode == kLocalUnits ? m_localUnits[0] : 0; }

HRESULT VexUnitComboBox::SetValue(double value) {
  GUserText text;
  if (!FormatUnit(m_unitType, value, text, nullptr, ShownUnit())) return E_INVALIDARG;
  std::wstring shown = text.c_str();
  SetWindowText(shown.substr(0, kMaxText).c_str());
  return S_OK;
}

HRESULT VexUnitComboBox::GetValue(double* value) const {
  if (!value) return E_POINTER;
  CString text;
  GetWindowText(text);
  double parsed = 0.0;
  if (!ParseUnit(m_unitType, ShownUnit(), text, &parsed)) return E_INVALIDARG;
  *value = parsed;
  return S_OK;
}

HRESULT VexUnitComboBox::SetLocalUnits(int first, int second, int third) {
  double probe = 0.0;
  // Converting 1.0 is a probe that the unit fits this control's type. Zero is refused because it
  // marks an unset unit.
  if (!ConvertDbuToUnit(m_unitType, 1.0, &probe, first) || first == 0) return E_INVALIDARG;
  double shown = 0.0;
  // Read before the unit changes, since the text is parsed in the current unit: "0.0250 m" reads
  // as 0.025 and reappears as "25.0000 mm". Text that does not parse is left as typed.
  const bool hadValue = SUCCEEDED(GetValue(&shown));
  m_localUnits[0] = first, m_localUnits[1] = second, m_localUnits[2] = third;
  m_mode = kLocalUnits;
  if (hadValue) SetValue(shown);
  NotifyUnit();
  return S_OK;
}

HRESULT VexUnitComboBox::GetLocalUnits(int* first, int* second, int* third) const {
  if (!first || !second || !third) return E_POINTER;
  *first = m_localUnits[0], *second = m_localUnits[1], *third = m_localUnits[2];
  return S_OK;
}

HRESULT VexUnitComboBox::SetUnitMode(int mode) {
  if (mode != kLocalUnits && mode != kDocumentUnits) return E_INVALIDARG;
  // Local mode needs a first unit, or ShownUnit would return 0.
  if (mode == kLocalUnits && !m_localUnits[0]) return E_INVALIDARG;
  double shown = 0.0;
  const bool hadValue = SUCCEEDED(GetValue(&shown));
  m_mode = mode;
  if (hadValue) SetValue(shown);
  NotifyUnit();
  return S_OK;
}

int VexUnitComboBox::UsesDocumentUnits() const { return m_mode == kDocumentUnits ? 1 : 0; }

void VexUnitComboBox::Notify(UINT message) {
  if (CWnd* parent = GetParent()) parent->SendMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void VexUnitComboBox::NotifyUnit() {
  if (CWnd* parent = GetParent())
    parent->SendMessage(VexUnitComboUnitChanged, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(ShownUnit()));
}

void VexUnitComboBox::TypeAndEnter(const wchar_t* text) {
  SetWindowText(text ? text : L"");
  Notify(VexValueEntered);
}

HRESULT VexUnitComboBox::ChooseEntry(int index) {
  if (index < 0 || index >= GetCount()) return E_INVALIDARG;
  SetCurSel(index);
  CString text;
  GetLBText(index, text);
  // The row's text goes into the edit part, so GetValue reads the chosen entry.
  SetWindowText(text);
  Notify(VexUnitComboChanged);
  return S_OK;
}
