/*
 * Ties a DWORD_PTR value to each row it adds, so callers can find, select, read and remove rows by
 * value instead of by position. FindData is the shared lookup and returns the first row that
 * matches.
 */
#include "control/kalcombobox.h"

#include "afx/cstring.h"

IMPLEMENT_DYNAMIC(KalComboBox, CComboBox)

int KalComboBox::AddEntry(UINT stringId, DWORD_PTR data) {
  CString text;
  if (!text.LoadString(stringId)) return CB_ERR;
  const int index = AddString(text);
  if (index >= 0) SetItemData(index, data);
  return index;
}

int KalComboBox::FindData(DWORD_PTR data) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemData(i) == data) return i;
  return CB_ERR;
}

BOOL KalComboBox::SelectData(DWORD_PTR data) {
  const int index = FindData(data);
  // With no match the index is CB_ERR (-1), so this clears the selection rather than keeping the
  // old one.
  SetCurSel(index);
  return index != CB_ERR;
}

BOOL KalComboBox::GetSelectedData(DWORD_PTR* data) const {
  const int selected = GetCurSel();
  if (selected == CB_ERR || !data) return FALSE;
  *data = GetItemData(selected);
  return TRUE;
}

BOOL KalComboBox::RemoveData(DWORD_PTR data) {
  const int index = FindData(data);
  if (index == CB_ERR) return FALSE;
  DeleteString(static_cast<UINT>(index));
  return TRUE;
}
