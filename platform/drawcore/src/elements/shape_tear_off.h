// IVexTrimmable, IVexExtendable and IVexKeypointEdit of a shape, answered by a small object made
// for the caller that holds the shape and calls its members (drawcore/elements/shape.h).
#pragma once

#include "com/unknown.h"

namespace drawcore {

class Shape;

// The interface iid (IVexTrimmable, IVexExtendable or IVexKeypointEdit) of shape on a new object, with one
// reference for the caller in *out.
HRESULT MakeShapeTearOff(Shape* shape, REFIID iid, void** out);

}  // namespace drawcore
