/*
 * Gives a bar its default layout, message routing and tooltip lookup.
 */
#include "afx/controlbar.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return m_sizeDefault; }

CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
  return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnWndMsg(message, wParam, lParam, &result)) return result;
  // The owner handles the commands and notifications of the bar's controls.
  if (message == WM_COMMAND || message == WM_NOTIFY) {
    // Controls notify the bar, their parent, so what its map leaves is forwarded; without an owner
    // it gets default handling.
    if (HWND owner = ::GetParent(m_hWnd)) return ::SendMessage(owner, message, wParam, lParam);
  }
  return DefWindowProc(message, wParam, lParam);
}

INT_PTR CControlBar::OnToolHitTest(CPoint, TOOLINFO*) const { return -1; }

std::wstring CControlBar::ToolTipAt(CPoint point) const {
  if (!(m_dwStyle & CBRS_TOOLTIPS)) return {};
  TOOLINFO info{};
  info.cbSize = sizeof info;
  // The callback marker is not a real string, so it must be neither read nor freed.
  if (OnToolHitTest(point, &info) == -1 || !info.lpszText || info.lpszText == LPSTR_TEXTCALLBACK) return {};
  std::wstring text = info.lpszText;
  // The hit test hands over a malloc'd string, released once copied.
  std::free(info.lpszText);
  return text;
}
