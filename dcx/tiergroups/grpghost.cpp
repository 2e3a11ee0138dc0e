#include "grpghost.h"

#include "cellsheet/gridmsgs.h"
#include "lgrpdlg.h"

BOOL GroupsGhostWnd::Create(LayerGroupsDlg* dialog, const RECT& rect, UINT id) {
  dialog_ = dialog;
  return CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, rect, dialog, id);
}

LRESULT GroupsGhostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  for (size_t index : {kVexGridSelectRecord, kVexGridUpdateCell, kVexGridDeleteRecords})
    if (dialog_ && VexIsGridMessage(message, index)) return dialog_->OnGroupsGridMessage(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}
