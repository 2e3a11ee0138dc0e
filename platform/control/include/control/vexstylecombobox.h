// A combo box of the dash styles a document offers: entry 0 "none", then the styles by name.
//
//   VexStyleComboBox dashes;
//   dashes.SubclassDlgItem(1582, page);
//   dashes.Initialize(document);
//   dashes.SetDashName(L"Dash");        // entry 0 for a name the list lacks
//   std::wstring name = dashes.GetDashName();
#pragma once

#include <string>

#include "afx/combobox.h"

class VexStyleComboBox : public CComboBox {
  DECLARE_DYNAMIC(VexStyleComboBox)

 public:
  static constexpr wchar_t kNoDash[] = L"none";

  // Fills the list (a null document: the dash styles every document offers); the failure of
  // asking the document for its styles is answered (the list then holds entry 0 only).
  HRESULT Initialize(IUnknown* document);
  // Selects the style of that whole name (case ignored), entry 0 when none is listed.
  void SetDashName(LPCWSTR name);
  // The selected entry's name; empty when nothing is selected.
  std::wstring GetDashName() const;
};
