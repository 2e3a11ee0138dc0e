/*
 * Ties the bring forward command to its class and program ids.
 */
#include "brngfwd.h"

#include "clustersids.h"

IMPLEMENT_VEX_COMMAND(BringForwardCmd, VexMsgTarget, CLSID_BringForwardCmd, kBringForwardProgId)
