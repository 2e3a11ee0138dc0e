/*
 * Adds an owned picture with a mask colour to a push button, and a style setter that carries the
 * pressed state as an extra bit.
 */
#include "control/vexbutton.h"

#include "afx/modstate.h"
#include "classalias.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(VexButton, CButton)

BOOL VexButton::RegisterControlClass() { return CtlRegisterClassAlias(kClassName, L"BUTTON"); }

void VexButton::SetButtonStyle(UINT style, BOOL redraw) {
  SetState((style & kPressed) != 0);
  // The pressed bit has to go before the comparisons below, which match the whole remaining value.
  style &= ~kPressed;
  UINT kind = style == kCheck ? BS_AUTOCHECKBOX : style == kRadio ? BS_RADIOBUTTON : BS_PUSHBUTTON;
  CButton::SetButtonStyle(kind, redraw);
}

BOOL VexButton::IsPressed() const { return (GetState() & BST_PUSHED) != 0 ? TRUE : FALSE; }

VexButton::~VexButton() {
  if (m_bitmap) DeleteObject(m_bitmap);
}

// Takes ownership of the bitmap, which is deleted on replacement or with the button.
void VexButton::SetPicture(HBITMAP bitmap, LPCWSTR name) {
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = bitmap;
  m_bitmapName = name;
  if (m_hWnd) Invalidate();
}

BOOL VexButton::LoadBitmap(HINSTANCE instance, LPCWSTR name) {
  HBITMAP bitmap = name ? ::LoadBitmap(instance, name) : nullptr;
  // A failed load returns before SetPicture, so the old picture stays.
  if (!bitmap) return FALSE;
  SetPicture(bitmap, name);
  return TRUE;
}

BOOL VexButton::FillMaskColor(COLORREF color, LPCWSTR bitmap) {
  if (!LoadBitmap(AfxGetResourceHandle(), bitmap)) return FALSE;
  m_maskColor = color;
  return TRUE;
}
