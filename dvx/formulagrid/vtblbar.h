// The bar the variable table floats in: a dialog bar of the main frame from the engine's
// resource library ("engine.DRX", templates 202 tall and 203 wide), created floating and
// never docking. Its dynamic layout sizes the table window inside it.
#pragma once

#include "afx/dialogbar.h"

class MyCDialogBar : public CDialogBar {
 public:
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  CSize CalcDynamicLayout(int length, DWORD mode) override;

  int m_width = 0;
  int m_height = 0;

 private:
  void TakeWindowSize();
};

// The border around the bar's client area, measured when the most recently used width is
// asked for.
struct VtblBarBorder {
  int width = 0;
  int height = 0;
};
VtblBarBorder& VtblBorder();

// Creates the floating bar at rect (screen coordinates; a narrower than high rectangle takes
// the tall template), hidden unless visible, with caption when not empty; E_FAIL when it
// could not be created. The type word is not used.
HRESULT CreateVarTableBar(LONG type, const RECT& rect, int visible, const wchar_t* caption, HWND* window);
