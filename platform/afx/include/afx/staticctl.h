// Wrapper of a static control ("STATIC"): a label whose text the dialog may change.
#pragma once

#include "afx/wnd.h"

class CStatic : public CWnd {
  DECLARE_DYNCREATE(CStatic)

 public:
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};
