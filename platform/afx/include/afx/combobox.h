// Wrapper of a combo box control ("COMBOBOX"). Indexes are 0-based; CB_ERR (-1) answers
// "none".
#pragma once

#include "afx/textlistwnd.h"

// Feeds a table of combo box messages to the shared text-list wrapper as a template argument, so
// entry calls run through that base while edit-field and drop-down calls send their own messages.
inline constexpr wchar_t kComboBoxClass[] = L"COMBOBOX";
inline constexpr TextListMessages kComboBoxMessages{
    kComboBoxClass, CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL, CB_ADDSTRING,
    CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETLBTEXTLEN, CB_GETLBTEXT,
    CB_FINDSTRING, CB_FINDSTRINGEXACT, CB_SELECTSTRING, CB_GETITEMDATA, CB_SETITEMDATA};

class CComboBox : public CTextListWnd<kComboBoxMessages> {
  DECLARE_DYNCREATE(CComboBox)

 public:
  int GetLBTextLen(int index) const { return EntryLength(index); }
  // No size is passed, so buffer must have room for GetLBTextLen(index) + 1 characters, terminator
  // included.
  int GetLBText(int index, LPWSTR buffer) const { return EntryText(index, buffer); }
  void GetLBText(int index, CString& text) const { EntryText(index, text); }
  BOOL LimitText(int maxChars) { return Int(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show), 0); }
  BOOL GetDroppedState() const { return Int(CB_GETDROPPEDSTATE); }
  DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL, 0, 0)); }
  // Both positions are cut to 16 bits, start in the low word: 2 and 5 pack to 0x00050002.
  BOOL SetEditSel(int start, int end) { return Int(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
};
