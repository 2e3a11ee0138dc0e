// The hidden window that hosts the groups grid of the layer groups dialog and hands the
// grid's notifications to the dialog.
#pragma once

#include "afx/wnd.h"

class LayerGroupsDlg;

class GroupsGhostWnd : public CWnd {
 public:
  BOOL Create(LayerGroupsDlg* dialog, const RECT& rect, UINT id);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  LayerGroupsDlg* dialog_ = nullptr;
};
