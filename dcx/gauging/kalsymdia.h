// The symmetric diameter: twice the distance between two elements or key points.
#pragma once

#include "kalgauging.h"

DECLARE_KAL_GAUGING_COMMAND(KalSymDiamCmd)
