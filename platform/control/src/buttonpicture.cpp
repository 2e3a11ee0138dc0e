/*
 * Builds a picture's resource name from the current button look, and puts a named bitmap and its
 * text on a button.
 */
#include "control/buttonpicture.h"

#include "afx/modstate.h"
#include "control/ctl.h"
#include "control/vexbutton.h"
#include "win/redraw.h"

std::wstring CtlButtonBitmapName(std::wstring_view stem) {
  std::wstring name(stem);
  name += CtlUseLargeButtons() ? L"_L" : L"_S";
  name += CtlUseColorButtons() ? L"C" : L"M";
  return name;
}

BOOL CtlShowButtonPicture(VexButton& button, HINSTANCE instance, const std::wstring& bitmap, const std::wstring& text) {
  if (!button.GetSafeHwnd()) return FALSE;
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(instance);
  BOOL loaded = button.LoadBitmap(instance, bitmap.c_str());
  // Restored before the result is checked, so that a failed load also leaves the previous handle
  // in place.
  AfxSetResourceHandle(previous);
  if (!loaded) return FALSE;
  button.SetWindowText(text.c_str());
  return RedrawWindow(button.GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}
