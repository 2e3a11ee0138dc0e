// Edit links: the class library's links dialog over the links of the active document,
// worked through the document site's link container, with a hook of the command's own that
// keeps the buttons in step with the chosen link, re-points a link through a file dialog
// and a file moniker, refuses to break links the engine marks as unbreakable and enables
// open source only when the link's source file is there. The command records no undo step:
// each link change is the container's own step.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "copyids.h"
#include "verbframe/vexmsgtarget.h"

// The links dialog's hook (the dialog's request names it; it sees every message first).
UINT LinksHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

class EditLinkCmd : public KalOneShotCommand<EditLinkCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_CLASS(EditLinkCmd, VexMsgTarget, "dcx\\copy\\editlink")
  ~EditLinkCmd() override;

  HRESULT WakeUp(LONG flags) override;
  static constexpr bool kPropertiesFailureReported = false;
};
