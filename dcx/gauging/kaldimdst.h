// The distance dimension: between two elements or key points.
#pragma once

#include "kalgauging.h"

DECLARE_KAL_GAUGING_COMMAND(KalDimDstCmd)
