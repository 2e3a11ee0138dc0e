/*
 * Instantiates the shared gauging command for distance dimensions, starting from kModeDistance.
 */
#include "kaldimdst.h"

#include "gaugingids.h"

IMPLEMENT_KAL_GAUGING_COMMAND(KalDimDstCmd, CLSID_KalDimDstCmd, kDimDistanceProgId, kModeDistance)
