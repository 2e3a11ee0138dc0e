/*
 * Instantiates the shared gauging command for smart dimensions, starting from kModeSmart.
 */
#include "kaldimsmt.h"

#include "gaugingids.h"

IMPLEMENT_KAL_GAUGING_COMMAND(KalDimSmtCmd, CLSID_KalDimSmtCmd, kDimSmartProgId, kModeSmart)
