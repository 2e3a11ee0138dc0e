/*
 * Creates a CStatic as a child window of the system's STATIC class.
 */
#include "afx/staticctl.h"

IMPLEMENT_DYNCREATE(CStatic, CWnd)

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"STATIC", text, style, rect, parent, id);
}
