// The side of a rectangle that a point lies nearest: a rectangle is located whole, but a
// dimension measures, and a point is tied to, one of its sides, a line of its own.
#pragma once

#include "com/unknown.h"
#include "numerics/numerics.h"

// *side (referenced) is the side of the rectangle element ("l0".."l3") nearest to position;
// S_FALSE and null when the element is no rectangle.
HRESULT RectangleSideAt(IUnknown* element, const tagGPosition2d& position, IUnknown** side);
