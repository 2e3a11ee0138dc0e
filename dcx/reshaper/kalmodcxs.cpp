#include "kalmodcxs.h"

#include "kalmodlnsids.h"

IMPLEMENT_KAL_MODIFY_KEYPOINT_COMMAND(KalModComplexStringCmd, CLSID_KalModComplexStringCmd, kModifyComplexStringProgId)
