/*
 * Binds the complex string command's class and program ids to its class.
 */
#include "kalmodcxs.h"

#include "reshapeids.h"

IMPLEMENT_KAL_MODIFY_KEYPOINT_COMMAND(KalModComplexStringCmd, CLSID_KalModComplexStringCmd, kModifyComplexStringProgId)
