/*
 * Instantiates the shared gauging command for angle dimensions, starting from kModeAngle.
 */
#include "kaldimang.h"

#include "gaugingids.h"

IMPLEMENT_KAL_GAUGING_COMMAND(KalDimAngCmd, CLSID_KalDimAngCmd, kDimAngleProgId, kModeAngle)
