#include "kalmodcxs.h"

#include "kalmodlnsids.h"

IMPLEMENT_KAL_COMMAND(KalModComplexStringCmd, KalModify, CLSID_KalModComplexStringCmd, kModifyComplexStringProgId)

BEGIN_MESSAGE_MAP(KalModComplexStringCmd, KalModify)
END_MESSAGE_MAP()

KalModComplexStringCmd::~KalModComplexStringCmd() = default;
