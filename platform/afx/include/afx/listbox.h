// Wrapper of a list box control ("LISTBOX"). Indexes are 0-based; LB_ERR (-1) answers
// "none". An owner-drawn list box (LBS_OWNERDRAWFIXED) draws its entries in DrawItem, which
// its parent's WM_DRAWITEM reaches (reflected by CWnd); MeasureItem answers WM_MEASUREITEM.
#pragma once

#include "afx/wnd.h"

class CListBox : public CWnd {
  DECLARE_DYNCREATE(CListBox)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const { return Int(LB_GETCOUNT); }
  int GetCurSel() const { return Int(LB_GETCURSEL); }
  int SetCurSel(int index) { return Int(LB_SETCURSEL, static_cast<WPARAM>(index)); }
  int AddString(LPCWSTR text) { return Int(LB_ADDSTRING, 0, Text(text)); }
  int InsertString(int index, LPCWSTR text) { return Int(LB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)); }
  int DeleteString(UINT index) { return Int(LB_DELETESTRING, index); }
  void ResetContent() { SendMessage(LB_RESETCONTENT, 0, 0); }
  int GetTextLen(int index) const { return Int(LB_GETTEXTLEN, static_cast<WPARAM>(index)); }
  int GetText(int index, LPWSTR buffer) const {
    return Int(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  }
  void GetText(int index, CString& text) const;
  int FindString(int startAfter, LPCWSTR text) const { return Int(LB_FINDSTRING, static_cast<WPARAM>(startAfter), Text(text)); }
  int FindStringExact(int startAfter, LPCWSTR text) const {
    return Int(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Text(text));
  }
  int SelectString(int startAfter, LPCWSTR text) { return Int(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), Text(text)); }
  // Multiple-selection list boxes.
  int SetSel(int index, BOOL select = TRUE) { return Int(LB_SETSEL, static_cast<WPARAM>(select), index); }
  int GetSel(int index) const { return Int(LB_GETSEL, static_cast<WPARAM>(index)); }
  int GetSelCount() const { return Int(LB_GETSELCOUNT); }
  int GetSelItems(int maxItems, int* indexes) const {
    return Int(LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(indexes));
  }
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
  }
  int GetTopIndex() const { return Int(LB_GETTOPINDEX); }
  int SetTopIndex(int index) { return Int(LB_SETTOPINDEX, static_cast<WPARAM>(index)); }
  int GetItemHeight(int index) const { return Int(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)); }
  int SetItemHeight(int index, UINT height) {
    return Int(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0));
  }
  int GetItemRect(int index, LPRECT rect) const {
    return Int(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
  }

  // Owner drawing: an entry drawn into the context and rectangle given; the height asked of
  // an entry. Neither does anything here.
  virtual void DrawItem(LPDRAWITEMSTRUCT draw);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  int Int(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return static_cast<int>(SendMessage(message, wParam, lParam));
  }
  static LPARAM Text(LPCWSTR text) { return reinterpret_cast<LPARAM>(text); }
};
