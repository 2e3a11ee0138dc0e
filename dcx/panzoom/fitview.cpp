/*
 * Ties FitView to its class id and program id.
 */
#include "fitview.h"

#include "panzoomids.h"

IMPLEMENT_VEX_COMMAND(FitView, VexMsgTarget, CLSID_FitView, kFitViewProgId)
