/*
 * Ties the previous view command to its class id and program id.
 */
#include "prevview.h"

#include "panzoomids.h"

IMPLEMENT_VEX_COMMAND(PrevView, VexMsgTarget, CLSID_PrevView, kPrevViewProgId)
