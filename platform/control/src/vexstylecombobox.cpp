/*
 * Offers a document's dash style names after a leading kNoDash row, and reads or selects them by
 * name.
 */
#include "control/vexstylecombobox.h"

#include <vector>

#include "style/style.h"

IMPLEMENT_DYNAMIC(VexStyleComboBox, CComboBox)

HRESULT VexStyleComboBox::Initialize(IUnknown* document) {
  ResetContent();
  AddString(kNoDash);
  std::vector<std::wstring> names;
  HRESULT hr = HGetDashStyleNames(document, &names);
  // On failure the kNoDash row is already in the list.
  if (FAILED(hr)) return hr;
  for (const std::wstring& name : names) AddString(name.c_str());
  return S_OK;
}

void VexStyleComboBox::SetDashName(LPCWSTR name) {
  const int found = name && *name ? FindStringExact(-1, name) : CB_ERR;
  // A null, empty or unknown name falls back to the first row.
  SetCurSel(found == CB_ERR ? 0 : found);
}

std::wstring VexStyleComboBox::GetDashName() const {
  const int selected = GetCurSel();
  if (selected == CB_ERR) return {};
  CString text;
  GetLBText(selected, text);
  return text.Str();
}
