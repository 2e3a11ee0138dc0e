#include "kalmodlns.h"

#include "kalmodlnsids.h"

IMPLEMENT_KAL_COMMAND(KalModLineStringCmd, KalModify, CLSID_KalModLineStringCmd, kModifyLineStringProgId)

BEGIN_MESSAGE_MAP(KalModLineStringCmd, KalModify)
END_MESSAGE_MAP()

KalModLineStringCmd::~KalModLineStringCmd() = default;
