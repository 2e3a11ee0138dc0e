/*
 * Passes three of the groups grid's notifications to the dialog and gives back the row references
 * when the window is destroyed.
 */
#include "grpghost.h"

#include "cellsheet/gridmsgs.h"
#include "cellsheet/gridwindow.h"
#include "lgrpdlg.h"

BOOL GroupsGhostWnd::Create(LayerGroupsDlg* dialog, VexGridWindow* grid, const RECT& rect, UINT id) {
  dialog_ = dialog;
  grid_ = grid;
  return CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, rect, dialog, id);
}

LRESULT GroupsGhostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_DESTROY reaches a window before its children, so a grid inside it can still be read.
  if (message == WM_DESTROY && grid_) ReleaseGridRows(*grid_);
  for (size_t index : {kVexGridSelectRecord, kVexGridUpdateCell, kVexGridDeleteRecords})
    if (dialog_ && VexIsGridMessage(message, index)) return dialog_->OnGroupsGridMessage(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

void ReleaseGridRows(VexGridWindow& grid) {
  for (LONG row = 0; row < grid.GetRecordCount(); ++row) {
    if (auto* object = static_cast<IUnknown*>(grid.GetRecordData(row))) object->Release();
    // Cleared data makes a second pass over the grid release nothing.
    grid.SetRecordData(row, nullptr);
  }
}
