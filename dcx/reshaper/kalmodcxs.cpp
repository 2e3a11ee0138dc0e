#include "kalmodcxs.h"

#include "kalmodlnsids.h"

IMPLEMENT_VEX_COMMAND(KalModComplexStringCmd, KalModify, CLSID_KalModComplexStringCmd, kModifyComplexStringProgId)

BEGIN_MESSAGE_MAP(KalModComplexStringCmd, KalModify)
END_MESSAGE_MAP()

KalModComplexStringCmd::KalModComplexStringCmd() { CmdFrameLockModule(); }

KalModComplexStringCmd::KalModComplexStringCmd(IUnknown* outer) : KalModKeyPointCommand(outer) { CmdFrameLockModule(); }

KalModComplexStringCmd::~KalModComplexStringCmd() { CmdFrameUnlockModule(); }
