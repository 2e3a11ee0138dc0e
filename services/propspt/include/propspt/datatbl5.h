// The wrapper of the grid control that attribute pages host: the control's members by
// dispatch id, reached through the control site of the window it is bound to (DDX_Control)
// or creates (Create). The rows, columns, cells and edit objects it hands out are driven with
// COleDispatchDriver; their members are listed in cellsheet's grid header.
#pragma once

#include "afx/afx.h"

class CDatatbl5 : public CWnd {
  DECLARE_DYNCREATE(CDatatbl5)

 public:
  static const CLSID& GetClsid();

  // Creates the control in a window of its own (className is not used).
  BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* context = nullptr) override;

  // The grid font (an IFontDisp; the caller owns the reference it gets).
  LPDISPATCH GetFont();
  void SetFont(LPDISPATCH font);
  // Member 4, a 32-bit setting of the grid as a whole.
  long GetGridSetting();
  void SetGridSetting(long setting);
  // The edit, rows, columns and cells objects; the caller owns the reference it gets. Null
  // when the window holds no grid.
  LPDISPATCH GetEditObject();
  LPDISPATCH GetRows();
  LPDISPATCH GetColumns();
  LPDISPATCH GetCells();

 private:
  LPDISPATCH GetObjectMember(DISPID member);
};
