/*
 * Registers CButton's runtime class and creates its windows from the BUTTON class.
 */
#include "afx/button.h"

IMPLEMENT_DYNCREATE(CButton, CWnd)

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"BUTTON", caption, style, rect, parent, id);
}
