/*
 * Ties the coordinate dimension command to its class id, program id and placement mode.
 */
#include "kalcoordg.h"

#include "gaugingids.h"

IMPLEMENT_KAL_GAUGING_COMMAND(KalCoordGauging, CLSID_KalCoordGauging, kDimCoordProgId, kModeCoordinate)
