/*
 * Ties the bring to front command to its class and program ids.
 */
#include "brngfrnt.h"

#include "clustersids.h"

IMPLEMENT_VEX_COMMAND(BringToFrontCmd, VexMsgTarget, CLSID_BringToFrontCmd, kBringToFrontProgId)
