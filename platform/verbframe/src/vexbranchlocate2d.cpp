/*
 * Lists only located results whose depth is the top level.
 */
#include "verbframe/vexbranchlocate2d.h"

bool VexBranchLocate2d::Listed(size_t index) const { return results_[index].depth == kVexLocateTopLevel; }
