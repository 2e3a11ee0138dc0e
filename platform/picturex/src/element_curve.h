// The planar curve of an element, read through whichever curve interface it answers.
#pragma once

#include "com/unknown.h"
#include "planar/records.h"

namespace picturex {

// The element's curve as a planar reference into buffer (kind 0 and no curve when it has
// none). A B-spline record comes in planar memory: *allocated is set and the caller frees it
// with G2dBsplineDelete.
G2dCurveRef ElementCurveOf(IUnknown* element, tagGCurve2d* buffer, G2dBspline** allocated);

}  // namespace picturex
