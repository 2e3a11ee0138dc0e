// A field of a placement command's value ribbon as the command holds it: the control id it
// shows under (its own, or the one a client gave) and whether the ribbon shows it (set by
// KalPlace as the ribbon is built).
#pragma once

#include "win/types.h"

struct KalRibbonField {
  UINT id = 0;
  int present = 0;
};
