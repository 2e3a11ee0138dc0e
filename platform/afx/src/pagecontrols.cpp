/*
 * Walks a page's direct child windows and returns a snapshot of handle, id, text and class for
 * each one it keeps.
 */
#include "afx/pagecontrols.h"

#include "afx/cstring.h"
#include "win/api.h"

bool PageControl::Is(const wchar_t* className) const { return CString(windowClass.c_str()).CompareNoCase(className) == 0; }

std::vector<PageControl> PageControls(const CPropertyPage& page) {
  std::vector<PageControl> controls;
  if (!page.m_hWnd) return controls;
  for (HWND child = ::GetWindow(page.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const int id = ::GetDlgCtrlID(child);
    // 0xFFFF is -1 in 16 bits, the usual id of static labels.
    if (id <= 0 || id >= 0xFFFF) continue;
    wchar_t text[512] = {};
    ::GetWindowText(child, text, 512);
    wchar_t kind[16] = {};
    ::GetClassName(child, kind, 16);
    controls.push_back({child, id, text, kind});
  }
  return controls;
}
