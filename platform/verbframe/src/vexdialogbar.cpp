#include "verbframe/vexdialogbar.h"

#include "win/api.h"

IMPLEMENT_DYNAMIC(VexDialogBar, CDialogBar)

VexDialogBar::~VexDialogBar() { VexDialogBar::DestroyWindow(); }

BOOL VexDialogBar::Create(CWnd* frame, UINT templateId, UINT style, UINT id, UINT flags, LPCWSTR name,
                          HINSTANCE resources) {
  if (!CDialogBar::Create(resources, frame, templateId, style, id)) return FALSE;
  m_flags = flags;
  ShowWindow(SW_HIDE);
  if (name) SetWindowText(name);
  return TRUE;
}

BOOL VexDialogBar::Float() {
  if (!m_hWnd || !(m_flags & kFloatable)) return FALSE;
  if (!m_floatFrame.m_hWnd && !m_floatFrame.CreateEx(0, nullptr, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 60, nullptr, nullptr))
    return FALSE;
  ::SetParent(m_hWnd, m_floatFrame.m_hWnd);
  m_dwStyle |= CBRS_FLOATING;
  return TRUE;
}

CWnd* VexDialogBar::GetParentFrame() const {
  return (m_dwStyle & CBRS_FLOATING) && m_floatFrame.m_hWnd ? const_cast<CWnd*>(&m_floatFrame) : GetParent();
}

void VexDialogBar::ShowBar(BOOL show) {
  if (!m_hWnd) return;
  if ((m_dwStyle & CBRS_FLOATING) && m_floatFrame.m_hWnd) m_floatFrame.ShowWindow(show ? SW_SHOW : SW_HIDE);
  ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void VexDialogBar::RecalcFloatingLayout(BOOL) {
  if (!(m_dwStyle & CBRS_FLOATING) || !m_floatFrame.m_hWnd) return;
  RECT bar{};
  GetWindowRect(&bar);
  m_floatFrame.SetWindowPos(nullptr, 0, 0, bar.right - bar.left, bar.bottom - bar.top, SWP_NOMOVE | SWP_NOZORDER);
  ++m_floatLayouts;
}

BOOL VexDialogBar::IsBarShown() const { return m_hWnd && (GetStyle() & WS_VISIBLE) != 0 ? TRUE : FALSE; }

BOOL VexDialogBar::DestroyWindow() {
  BOOL destroyed = m_hWnd ? CDialogBar::DestroyWindow() : FALSE;
  if (m_floatFrame.m_hWnd) m_floatFrame.DestroyWindow();
  return destroyed;
}
