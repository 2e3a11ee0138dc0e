// A value ribbon with one combo box whose notifications (selection, typing, focus,
// drop-down) go to the command, besides the button commands every ribbon hands on.
#pragma once

#include "verbframe/vexribbon.h"

class VexComboRibbon : public VexRibbon {
 public:
  // comboId: the control of template dialogId whose notifications the command hears.
  VexComboRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, UINT comboId, HINSTANCE resources,
                 CWnd* hostBar);

 protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 private:
  CCmdTarget* m_pOwner;
  UINT m_nComboId;
};
