// Wrapper of a list box control ("LISTBOX"). Indexes are 0-based; LB_ERR (-1) answers
// "none". An owner-drawn list box (LBS_OWNERDRAWFIXED) draws its entries in DrawItem, which
// its parent's WM_DRAWITEM reaches (reflected by CWnd); MeasureItem answers WM_MEASUREITEM.
#pragma once

#include "afx/textlistwnd.h"

inline constexpr wchar_t kListBoxClass[] = L"LISTBOX";
inline constexpr TextListMessages kListBoxMessages{
    kListBoxClass, LB_GETCOUNT, LB_GETCURSEL, LB_SETCURSEL, LB_ADDSTRING,
    LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETTEXTLEN, LB_GETTEXT,
    LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_SELECTSTRING, LB_GETITEMDATA, LB_SETITEMDATA};

class CListBox : public CTextListWnd<kListBoxMessages> {
  DECLARE_DYNCREATE(CListBox)

 public:
  int GetTextLen(int index) const { return EntryLength(index); }
  int GetText(int index, LPWSTR buffer) const { return EntryText(index, buffer); }
  void GetText(int index, CString& text) const { EntryText(index, text); }
  // Multiple-selection list boxes.
  int SetSel(int index, BOOL select = TRUE) { return Int(LB_SETSEL, static_cast<WPARAM>(select), index); }
  int GetSel(int index) const { return Int(LB_GETSEL, static_cast<WPARAM>(index)); }
  int GetSelCount() const { return Int(LB_GETSELCOUNT); }
  int GetSelItems(int maxItems, int* indexes) const {
    return Int(LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(indexes));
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
};
