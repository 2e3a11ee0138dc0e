// The branch locator: lists the top-level elements hit (a composite as a whole). See
// VexLevelLocate2d for the locate, the levels and the walks.
#pragma once

#include "verbframe/vexlevellocate2d.h"

class VexBranchLocate2d : public VexLevelLocate2d {
 protected:
  bool Listed(size_t index) const override;
};
