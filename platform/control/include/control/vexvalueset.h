// A value set: a grid of picture buttons (bitmaps of a resource library, by name) of which
// one is the current one. A pick (a click, or VexChooseEntry) makes the picked button
// current and tells the parent WM_COMMAND (control id, CBN_SELCHANGE); a value set that
// lives in a drop-down closes it.
//
// Its window answers the list box questions LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT (an
// entry's text: its bitmap name), LB_FINDSTRINGEXACT (ignoring case), LB_GETCURSEL and
// LB_SETCURSEL (no notification), so that scripts name entries by their text.
//
//   VexLumoValueSet set;
//   set.Create(WS_CHILD, CRect(), ribbon, 33333);
//   set.SetSpacing(0, 0);
//   set.SetButtons(names, 3, 1, resources);
//   set.EnableTracking(TRUE);
//   set.SizeToContent();
#pragma once

#include <string>
#include <vector>

#include "afx/wnd.h"

class VexValueSetDropdown;

class VexValueSet : public CWnd {
  DECLARE_DYNAMIC(VexValueSet)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetSpacing(int x, int y);
  // The buttons: count bitmaps of instance by name, laid out in rows of columns.
  // E_INVALIDARG (nothing changed) when a bitmap is missing or columns is below 1.
  HRESULT SetButtons(const wchar_t* const* names, int count, int columns, HINSTANCE instance);
  // Tracking: the button under the pointer is shown highlighted.
  void EnableTracking(BOOL enable) { m_tracking = enable != FALSE; }
  BOOL IsTracking() const { return m_tracking ? TRUE : FALSE; }
  // Makes the window as large as its buttons with their spacing.
  void SizeToContent();
  int GetCount() const { return static_cast<int>(m_names.size()); }
  std::wstring GetEntryText(int index) const;
  int GetCurSel() const { return m_current; }
  // -1 for none; E_INVALIDARG for no such entry.
  HRESULT SetCurSel(int index);
  // The user picks entry index: see above. E_INVALIDARG for no such entry.
  virtual HRESULT Choose(int index);
  void SetDropdown(VexValueSetDropdown* dropdown) { m_dropdown = dropdown; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual SIZE ButtonSize() const;  // the largest bitmap's size (16 x 16 without any)
  int FindEntry(const wchar_t* text) const;

  std::vector<std::wstring> m_names;
  std::vector<HBITMAP> m_bitmaps;

 private:
  int m_columns = 1;
  SIZE m_spacing{0, 0};
  bool m_tracking = false;
  int m_current = -1;
  VexValueSetDropdown* m_dropdown = nullptr;
};
