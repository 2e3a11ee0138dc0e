/*
 * An edit control for measured values, formatted and parsed by unit type, with an optional local
 * unit and local format. The value lives only in the text; the setters for type, unit and format
 * affect later SetValue and GetValue calls and do not rewrite what is shown.
 */
#include "control/vexunitedit.h"

#include "basekit/units.h"
#include "classalias.h"
#include "control/messages.h"

IMPLEMENT_DYNAMIC(VexUnitEdit, CEdit)

BOOL VexUnitEdit::RegisterControlClass() { return CtlRegisterClassAlias(kClassName, L"EDIT"); }

BEGIN_MESSAGE_MAP(VexUnitEdit, CEdit)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

VexUnitEdit::VexUnitEdit(int unitType) : m_unitType(unitType) {}

HRESULT VexUnitEdit::SetUnitType(int unitType) {
  GUserText probe;
  // Formatting zero is a probe: an unknown type fails here, before anything is stored.
  if (!FormatUnit(unitType, 0.0, probe)) return E_INVALIDARG;
  m_unitType = unitType;
  return S_OK;
}

HRESULT VexUnitEdit::SetLocalUnits(int unit) {
  GUserText probe;
  // Zero removes the local unit and needs no check; another unit must suit the current type.
  if (unit != 0 && !FormatUnit(m_unitType, 0.0, probe, nullptr, unit)) return E_INVALIDARG;
  m_localUnit = unit;
  return S_OK;
}

HRESULT VexUnitEdit::SetLocalFormat(const tagUomFormat& format) {
  m_localFormat = format;
  m_hasLocalFormat = true;
  return S_OK;
}

HRESULT VexUnitEdit::SetValue(double value) {
  GUserText text;
  if (!FormatUnit(m_unitType, value, text, m_hasLocalFormat ? &m_localFormat : nullptr, m_localUnit))
    return E_INVALIDARG;
  SetWindowText(text.c_str());
  return S_OK;
}

HRESULT VexUnitEdit::GetValue(double* value) const {
  CString text;
  GetWindowText(text);
  return ParseValue(m_unitType, text, value, m_localUnit);
}

HRESULT VexUnitEdit::ParseValue(int unitType, const wchar_t* text, double* value, int unitId) {
  if (!text || !value) return E_POINTER;
  // Parsing into a local keeps the caller's value unchanged when the text is refused.
  double parsed = 0.0;
  if (!ParseUnit(unitType, unitId, text, &parsed)) return E_INVALIDARG;
  *value = parsed;
  return S_OK;
}

void VexUnitEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Return goes to the parent as an entered value; other keys get normal editing.
  if (key != VK_RETURN) return CEdit::OnKeyDown(key, repeat, flags);
  if (CWnd* parent = GetParent()) parent->SendMessage(VexValueEntered, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}
