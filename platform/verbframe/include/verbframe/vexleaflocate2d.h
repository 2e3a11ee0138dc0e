// The leaf locator: lists the elements hit that hold no member hit themselves (plain
// elements at the top level and the innermost members of composites). See
// VexLevelLocate2d for the locate, the levels and the walks.
#pragma once

#include "verbframe/vexlevellocate2d.h"

class VexLeafLocate2d : public VexLevelLocate2d {
 protected:
  bool Listed(size_t index) const override;
};
