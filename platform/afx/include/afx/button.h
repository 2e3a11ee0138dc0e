// Wrapper of a button control ("BUTTON"): push buttons, check boxes, radio buttons, groups.
#pragma once

#include "afx/wnd.h"

class CButton : public CWnd {
  DECLARE_DYNCREATE(CButton)

 public:
  BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK, 0, 0)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE, 0, 0)); }
  void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight), 0); }
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) {
    SendMessage(BM_SETSTYLE, static_cast<WPARAM>(style), static_cast<LPARAM>(redraw));
  }
  // As a click by the user: the parent is told (BN_CLICKED).
  void Click() { SendMessage(BM_CLICK, 0, 0); }
};
