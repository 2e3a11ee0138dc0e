// The grid notifications the display control pages hear, by the numbers registered for their
// names when the module loads.
#pragma once

#include "win/types.h"

extern UINT g_nDCUpdateCell;
extern UINT g_nDCSelectRecord;
extern UINT g_nDCSelectCell;
extern UINT g_nDCExpandTree;
