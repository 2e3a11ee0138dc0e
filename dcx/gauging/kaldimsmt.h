// The smart dimension: the kind of the dimension follows from the located element.
#pragma once

#include "kalgauging.h"

DECLARE_KAL_GAUGING_COMMAND(KalDimSmtCmd)
