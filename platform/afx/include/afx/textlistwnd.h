// What a list box and a combo box share: a list of text entries, each with a number of its
// caller's, one of them selected, found by its text. Indexes are 0-based; -1 answers "none".
// The two controls answer the same requests under message numbers of their own, which the
// template's table names.
#pragma once

#include "afx/wnd.h"

struct TextListMessages {
  const wchar_t* kWindowClass;
  UINT kGetCount, kGetCurSel, kSetCurSel, kAddString, kInsertString, kDeleteString, kResetContent;
  UINT kGetTextLen, kGetText, kFindString, kFindStringExact, kSelectString, kGetItemData, kSetItemData;
};

template <TextListMessages Messages>
class CTextListWnd : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(Messages.kWindowClass, nullptr, style, rect, parent, id);
  }
  int GetCount() const { return Int(Messages.kGetCount); }
  int GetCurSel() const { return Int(Messages.kGetCurSel); }
  int SetCurSel(int index) { return Int(Messages.kSetCurSel, static_cast<WPARAM>(index)); }
  int AddString(LPCWSTR text) { return Int(Messages.kAddString, 0, Text(text)); }
  int InsertString(int index, LPCWSTR text) { return Int(Messages.kInsertString, static_cast<WPARAM>(index), Text(text)); }
  int DeleteString(UINT index) { return Int(Messages.kDeleteString, index); }
  void ResetContent() { SendMessage(Messages.kResetContent, 0, 0); }
  // The first entry from after `startAfter` that begins with (FindString, SelectString) or
  // equals (FindStringExact) the text, case-insensitive; -1 searches from the start.
  int FindString(int startAfter, LPCWSTR text) const {
    return Int(Messages.kFindString, static_cast<WPARAM>(startAfter), Text(text));
  }
  int FindStringExact(int startAfter, LPCWSTR text) const {
    return Int(Messages.kFindStringExact, static_cast<WPARAM>(startAfter), Text(text));
  }
  int SelectString(int startAfter, LPCWSTR text) {
    return Int(Messages.kSelectString, static_cast<WPARAM>(startAfter), Text(text));
  }
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(Messages.kGetItemData, static_cast<WPARAM>(index), 0));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(Messages.kSetItemData, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
  }

 protected:
  int Int(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return static_cast<int>(SendMessage(message, wParam, lParam));
  }
  static LPARAM Text(LPCWSTR text) { return reinterpret_cast<LPARAM>(text); }

  int EntryLength(int index) const { return Int(Messages.kGetTextLen, static_cast<WPARAM>(index)); }
  int EntryText(int index, LPWSTR buffer) const {
    return Int(Messages.kGetText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  }
  // The entry's text; empty when there is no such entry.
  void EntryText(int index, CString& text) const {
    const int length = EntryLength(index);
    if (length < 0) {
      text.Empty();
      return;
    }
    const int copied = EntryText(index, text.GetBufferSetLength(length + 1));
    text.ReleaseBuffer(copied < 0 ? 0 : copied);
  }
};
