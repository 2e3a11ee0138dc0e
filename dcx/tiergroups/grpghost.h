// The hidden window that hosts the groups grid of the layer groups dialog and hands the
// grid's notifications to the dialog. When it goes, the groups its grid's rows hold (one
// reference each) are released.
#pragma once

#include "afx/wnd.h"

class LayerGroupsDlg;
class VexGridWindow;

class GroupsGhostWnd : public CWnd {
 public:
  BOOL Create(LayerGroupsDlg* dialog, VexGridWindow* grid, const RECT& rect, UINT id);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  LayerGroupsDlg* dialog_ = nullptr;
  VexGridWindow* grid_ = nullptr;  // the dialog's groups grid
};

// Releases the object each row of a grid of the dialog holds, and clears the row's data.
void ReleaseGridRows(VexGridWindow& grid);
