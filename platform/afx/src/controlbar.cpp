#include "afx/controlbar.h"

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
    if (HWND owner = ::GetParent(m_hWnd)) return ::SendMessage(owner, message, wParam, lParam);
  }
  return DefWindowProc(message, wParam, lParam);
}
