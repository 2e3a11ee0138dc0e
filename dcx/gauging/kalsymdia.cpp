/*
 * Ties KalSymDiamCmd to its class id, ProgID and mode.
 */
#include "kalsymdia.h"

#include "gaugingids.h"

IMPLEMENT_KAL_GAUGING_COMMAND(KalSymDiamCmd, CLSID_KalSymDiamCmd, kDimSymDiamProgId, kModeSymDiameter)
