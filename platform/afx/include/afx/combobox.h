// Wrapper of a combo box control ("COMBOBOX"). Indexes are 0-based; CB_ERR (-1) answers
// "none".
#pragma once

#include "afx/wnd.h"

class CComboBox : public CWnd {
  DECLARE_DYNCREATE(CComboBox)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const { return Int(CB_GETCOUNT); }
  int GetCurSel() const { return Int(CB_GETCURSEL); }
  int SetCurSel(int index) { return Int(CB_SETCURSEL, static_cast<WPARAM>(index)); }
  int AddString(LPCWSTR text) { return Int(CB_ADDSTRING, 0, Text(text)); }
  int InsertString(int index, LPCWSTR text) { return Int(CB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)); }
  int DeleteString(UINT index) { return Int(CB_DELETESTRING, index); }
  void ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
  int GetLBTextLen(int index) const { return Int(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)); }
  int GetLBText(int index, LPWSTR buffer) const {
    return Int(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  }
  void GetLBText(int index, CString& text) const;
  // The first entry from after `startAfter` that begins with (FindString, SelectString) or
  // equals (FindStringExact) the text, case-insensitive; -1 searches from the start.
  int FindString(int startAfter, LPCWSTR text) const { return Int(CB_FINDSTRING, static_cast<WPARAM>(startAfter), Text(text)); }
  int FindStringExact(int startAfter, LPCWSTR text) const {
    return Int(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Text(text));
  }
  int SelectString(int startAfter, LPCWSTR text) { return Int(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), Text(text)); }
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
  }
  BOOL LimitText(int maxChars) { return Int(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show), 0); }
  BOOL GetDroppedState() const { return Int(CB_GETDROPPEDSTATE); }
  DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL, 0, 0)); }
  BOOL SetEditSel(int start, int end) { return Int(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }

 private:
  int Int(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return static_cast<int>(SendMessage(message, wParam, lParam));
  }
  static LPARAM Text(LPCWSTR text) { return reinterpret_cast<LPARAM>(text); }
};
