// A rectangle is four side lines ("l0".."l3") to whatever takes lines: a locate that asks
// for curves or lines answers the side under the point (VexLocateFilter::TakesRectangleSides),
// and sensing finds the corners and the middles of the sides as the side lines' key points.
#pragma once

#include "com/unknown.h"
#include "numerics/numerics.h"

// *side (one reference) is the side nearest to position of the rectangle element is, or of
// the rectangle whose side element is; S_FALSE and null for any other element.
HRESULT VexRectangleSideAt(IUnknown* element, const tagGPosition2d& position, IUnknown** side);

// The side line and its key point that key point keyPoint of a rectangle is: a corner is the
// end of the two sides that meet there nearer to position, a side's middle that side's key
// point 2. False (and nothing given) for an element that is no rectangle. No reference.
bool VexRectangleSideKeyPoint(IUnknown* rectangle, LONG keyPoint, const tagGPosition2d& position, IUnknown** side,
                              LONG* sideKeyPoint);
