/*
 * Shows and reads plain numbers with a settable count of decimals, telling the parent about format
 * changes and entered text.
 */
#include "control/vexscalarcombobox.h"

#include "basekit/units.h"
#include "control/messages.h"

IMPLEMENT_DYNAMIC(VexScalarComboBox, CComboBox)

namespace {

constexpr int kScalarMaxDecimals = 12;

}  // namespace

HRESULT VexScalarComboBox::SetToDoubleControl(int decimals) {
  if (decimals < 0 || decimals > kScalarMaxDecimals) return E_INVALIDARG;
  // The text already shown is not reformatted here; the new count takes effect at the next
  // SetValue.
  m_decimals = decimals;
  if (CWnd* parent = GetParent())
    parent->SendMessage(VexScalarFormatChanged, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(decimals));
  return S_OK;
}

HRESULT VexScalarComboBox::SetValue(double value) {
  GUserText shown;
  if (!FormatNumber(value, m_decimals, shown)) return E_INVALIDARG;
  SetWindowText(shown.c_str());
  return S_OK;
}

HRESULT VexScalarComboBox::GetValue(double* value) const {
  if (!value) return E_POINTER;
  CString text;
  GetWindowText(text);
  return ParseNumber(static_cast<const wchar_t*>(text), value) ? S_OK : E_INVALIDARG;
}

void VexScalarComboBox::TypeAndEnter(const wchar_t* text) {
  SetWindowText(text ? text : L"");
  // The parent is told whatever the text is; a bad number only surfaces when GetValue parses it.
  if (CWnd* parent = GetParent()) parent->SendMessage(VexValueEntered, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}
