/*
 * Binds the vertex-dragging command to its class and program ids; its behaviour comes from the key
 * point base template.
 */
#include "kalmodlns.h"

#include "reshapeids.h"

IMPLEMENT_KAL_MODIFY_KEYPOINT_COMMAND(KalModLineStringCmd, CLSID_KalModLineStringCmd, kModifyLineStringProgId)
