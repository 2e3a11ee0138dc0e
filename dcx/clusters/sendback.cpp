/*
 * Ties the send to back command to its class id and program id.
 */
#include "sendback.h"

#include "clustersids.h"

IMPLEMENT_VEX_COMMAND(SendToBackCmd, VexMsgTarget, CLSID_SendToBackCmd, kSendToBackProgId)
