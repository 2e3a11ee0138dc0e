// The angle dimension: between two elements, or through three points.
#pragma once

#include "kalgauging.h"

DECLARE_KAL_GAUGING_COMMAND(KalDimAngCmd)
