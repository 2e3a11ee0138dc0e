// Coordinate dimensions, each measured from one origin dimension.
#pragma once

#include "kalgauging.h"

DECLARE_KAL_GAUGING_COMMAND(KalCoordGauging)
