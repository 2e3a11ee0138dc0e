/*
 * Ties GridDisplayCmd to its class id and program id.
 */
#include "com/ref.h"
#include "gridtogl.h"
#include "panzoomids.h"

IMPLEMENT_VEX_COMMAND(GridDisplayCmd, VexMsgTarget, CLSID_GridDisplayCmd, kGridDisplayProgId)
