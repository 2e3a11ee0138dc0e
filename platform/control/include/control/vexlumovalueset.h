// The value set of the ribbons' drop-downs (flat buttons on the ribbon's face).
#pragma once

#include "control/vexvalueset.h"

class VexLumoValueSet : public VexValueSet {
  DECLARE_DYNAMIC(VexLumoValueSet)
};
