// The bar a command control is hosted in: a dialog bar that docks in the main frame in the
// place of the engine's ribbon bar. It hands keys to the running command, the middle button
// and the wheel to the active view, and opens the macro's help.
#pragma once

#include "afx/dialogbar.h"

class VexCommandSite;

class CMacroBar : public CDialogBar {
 public:
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  int m_preferredHeight = 0;
  int m_preferredWidth = 0;
  VexCommandSite* m_site = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
