// The layer bar's ribbon: besides the button commands a ribbon hands on, the notifications
// of its combo box (selection, typing, focus, drop-down) go to the bar command.
#pragma once

#include "verbframe/vexribbon.h"

class LayerRibbon : public VexRibbon {
 public:
  LayerRibbon(IUnknown* document, CCmdTarget* command, HINSTANCE resources, CWnd* bar);

 protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 private:
  CCmdTarget* m_pOwner;
};
