// A value the user typed into a placement command's value ribbon: the value, whether it is
// locked, and the temporary relationship that holds it for the solver (0 while none).
#pragma once

#include "win/types.h"

struct KalLockedValue {
  double value = 0.0;
  bool locked = false;
  ULONG relationshipId = 0;
};
