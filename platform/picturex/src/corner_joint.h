// What the fillet and chamfer builders do to the relationships of the two curves whose
// corner they cut away.
#pragma once

#include "com/unknown.h"

namespace picturex {

// Deletes the connect relationships that join a key point of first to one of second (their
// corner, which the cut removes), recorded for undo.
HRESULT DropCornerConnections(IUnknown* first, IUnknown* second);

}  // namespace picturex
