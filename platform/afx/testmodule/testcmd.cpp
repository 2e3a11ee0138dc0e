/*
 * Offers the command class through a static factory and ties one module lock to each object: both
 * constructors take it through CmdInit, and the destructor gives it back.
 */
#include "testcmd.h"

#include "afx/olefact.h"
#include "testids.h"

IMPLEMENT_RUNTIMECLASS(CAfxTestCmd, CCmdTarget, 0xFFFF, CAfxTestCmd::CreateObject)

namespace {
COleObjectFactory factory(CLSID_AfxTestCmd, RUNTIME_CLASS(CAfxTestCmd), FALSE, kAfxTestProgId);
}

CObject* CAfxTestCmd::CreateObject() {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  return new (std::nothrow) CAfxTestCmd;
}

CAfxTestCmd::CAfxTestCmd() { CmdInit(); }

CAfxTestCmd::CAfxTestCmd(IUnknown* outer) : CCmdTarget(outer) { CmdInit(); }

CAfxTestCmd::~CAfxTestCmd() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  AfxOleUnlockApp();
}

void CAfxTestCmd::CmdInit() {
  EnableAutomation();
  // CreateObject runs under the application's state, so the module's own state is set before the
  // lock is counted.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  AfxOleLockApp();
}
