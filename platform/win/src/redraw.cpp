/*
 * Invalidates before updating, so that an immediate paint covers the new area; a region widens to
 * the whole client area.
 */
#include "win/redraw.h"

#include "win/api.h"

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  if (!IsWindow(hwnd)) return FALSE;
  if ((flags & RDW_INVALIDATE) && !InvalidateRect(hwnd, region ? nullptr : rect, (flags & RDW_ERASE) != 0)) return FALSE;
  return (flags & RDW_UPDATENOW) ? UpdateWindow(hwnd) : TRUE;
}
