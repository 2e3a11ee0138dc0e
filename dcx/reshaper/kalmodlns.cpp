#include "kalmodlns.h"

#include "kalmodlnsids.h"

IMPLEMENT_VEX_COMMAND(KalModLineStringCmd, KalModify, CLSID_KalModLineStringCmd, kModifyLineStringProgId)

BEGIN_MESSAGE_MAP(KalModLineStringCmd, KalModify)
END_MESSAGE_MAP()

KalModLineStringCmd::KalModLineStringCmd() { CmdFrameLockModule(); }

KalModLineStringCmd::KalModLineStringCmd(IUnknown* outer) : KalModKeyPointCommand(outer) { CmdFrameLockModule(); }

KalModLineStringCmd::~KalModLineStringCmd() { CmdFrameUnlockModule(); }
