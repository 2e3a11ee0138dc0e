// The raw geometry records of an element's curves (IVexGeometry2d slot 4), shared by every
// curve element.
#pragma once

#include "drawcore/geometry_interfaces.h"

namespace drawcore {

// The records of what geometry->GetCurves gives, in one block of planar memory (*records,
// null for the count alone).
HRESULT GeometryRecordsOf(IVexGeometry2d* geometry, ULONG* count, void** records);

}  // namespace drawcore
