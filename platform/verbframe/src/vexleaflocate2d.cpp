/*
 * Lists only the results that have no children, the leaves of the located tree.
 */
#include "verbframe/vexleaflocate2d.h"

bool VexLeafLocate2d::Listed(size_t index) const { return !HasChildren(index); }
