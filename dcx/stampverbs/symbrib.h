// The symbol ribbon (dialog 102): besides the button commands a ribbon hands on, the
// notifications of its style list go to the ribbon command.
#pragma once

#include "verbframe/vexribbon.h"

class SymbolRibbon : public VexRibbon {
 public:
  SymbolRibbon(IUnknown* document, CCmdTarget* command, HINSTANCE resources, CWnd* bar);

 protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 private:
  CCmdTarget* m_pOwner;
};
