#include "control/vexbutton.h"

#include "afx/modstate.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(VexButton, CButton)

namespace {

// The window procedure of the platform's buttons, read from a button made for the purpose
// (a control needs a parent window).
WNDPROC ButtonProcedure() {
  CWnd host;
  if (!host.CreateEx(0, nullptr, L"", 0, 0, 0, 0, 0, nullptr, nullptr)) return nullptr;
  HWND probe = CreateWindowEx(0, L"BUTTON", L"", WS_CHILD, 0, 0, 0, 0, host.m_hWnd, nullptr, nullptr, nullptr);
  auto procedure = probe ? reinterpret_cast<WNDPROC>(GetWindowLongPtr(probe, GWLP_WNDPROC)) : nullptr;
  host.DestroyWindow();
  return procedure;
}

}  // namespace

BOOL VexButton::RegisterControlClass() {
  static bool registered = false;
  if (registered) return TRUE;
  WNDPROC procedure = ButtonProcedure();
  if (!procedure) return FALSE;
  WNDCLASS buttonClass{};
  buttonClass.lpfnWndProc = procedure;
  buttonClass.lpszClassName = kClassName;
  registered = RegisterClass(&buttonClass) != 0;
  return registered ? TRUE : FALSE;
}

void VexButton::SetButtonStyle(UINT style, BOOL redraw) {
  SetState((style & kPressed) != 0);
  style &= ~kPressed;
  UINT kind = style == kCheck ? BS_AUTOCHECKBOX : style == kRadio ? BS_RADIOBUTTON : BS_PUSHBUTTON;
  CButton::SetButtonStyle(kind, redraw);
}

BOOL VexButton::IsPressed() const { return (GetState() & BST_PUSHED) != 0 ? TRUE : FALSE; }

VexButton::~VexButton() {
  if (m_bitmap) DeleteObject(m_bitmap);
}

void VexButton::SetPicture(HBITMAP bitmap, LPCWSTR name) {
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = bitmap;
  m_bitmapName = name;
  if (m_hWnd) Invalidate();
}

BOOL VexButton::LoadBitmap(HINSTANCE instance, LPCWSTR name) {
  HBITMAP bitmap = name ? ::LoadBitmap(instance, name) : nullptr;
  if (!bitmap) return FALSE;
  SetPicture(bitmap, name);
  return TRUE;
}

BOOL VexButton::FillMaskColor(COLORREF color, LPCWSTR bitmap) {
  if (!LoadBitmap(AfxGetResourceHandle(), bitmap)) return FALSE;
  m_maskColor = color;
  return TRUE;
}
