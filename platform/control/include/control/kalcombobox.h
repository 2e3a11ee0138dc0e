// A combo box whose entries are resource strings, each carrying a value of its own: the
// pages list engine codes by name and read back the code of the chosen entry.
//
//   KalComboBox modes;
//   modes.SubclassDlgItem(1240, page);
//   modes.AddEntry(12710, 0);          // the text of string 12710, value 0
//   modes.SelectData(2);               // no selection when no entry holds 2
//   DWORD_PTR mode; if (modes.GetSelectedData(&mode)) ...
#pragma once

#include "afx/combobox.h"

class KalComboBox : public CComboBox {
  DECLARE_DYNAMIC(KalComboBox)

 public:
  // Adds the text of string stringId (of the current resource library) with data; answers
  // the new index, or CB_ERR when the string does not load.
  int AddEntry(UINT stringId, DWORD_PTR data);
  // The index of the entry holding data; CB_ERR when none does.
  int FindData(DWORD_PTR data) const;
  // Selects the entry holding data; with none, nothing is selected. FALSE then.
  BOOL SelectData(DWORD_PTR data);
  // The data of the selected entry; FALSE (data untouched) while nothing is selected.
  BOOL GetSelectedData(DWORD_PTR* data) const;
  // Removes the entry holding data; FALSE when none does.
  BOOL RemoveData(DWORD_PTR data);
};
