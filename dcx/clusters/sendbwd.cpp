/*
 * Ties the send backward command to its class id and program id.
 */
#include "sendbwd.h"

#include "clustersids.h"

IMPLEMENT_VEX_COMMAND(SendBackwardCmd, VexMsgTarget, CLSID_SendBackwardCmd, kSendBackwardProgId)
