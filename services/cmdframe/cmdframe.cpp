/*
 * Holds the module's one resource handle and forwards lock and unlock to MFC's object count.
 */
#include "cmdframe/cmdframe.h"

namespace {
HINSTANCE g_resources = nullptr;  // the module's own (hidden, bound to the module)
}

int CmdFrameGetResourceHandle(HINSTANCE* out) {
  if (!out || !g_resources) return 0;
  *out = g_resources;
  return 1;
}

void CmdFrameSetResourceHandle(HINSTANCE resources) { g_resources = resources; }

void CmdFrameLockModule() {
  // Switched first, because AfxOleLockApp counts in whichever module state is current.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  AfxOleLockApp();
}

void CmdFrameUnlockModule() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  AfxOleUnlockApp();
}
