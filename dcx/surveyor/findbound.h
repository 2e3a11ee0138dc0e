// The boundary search from a view's point: the closed region of drawn curves around a clicked
// device point, with its islands, and the members it runs along.
//
// The search locates the 2D geometric elements in a window of 100 device units around the
// point (grown by one unit per pass), feeds them to a boundary graph and traces the region.
// A loop is accepted once it lies within the window, so that no element outside it can cut
// the loop. Otherwise the window grows: to the union of itself and the found loop's range,
// or of the graph's range when the pass brought new curves, else by 50 units per side up to
// the view's client rectangle. There it ends with S_FALSE. The cost follows the elements of
// the final window, never the drawing.
#pragma once

#include "basekit/vexarray.h"
#include "com/unknown.h"
#include "ffill/boundarygraph.h"

// S_OK: result (chains in planar memory, the pick point in model units) and, when members is
// given, the member records (one reference each) are written. S_FALSE: no region around the
// point in the whole view; nothing is written. A failure is reported and returned, nothing
// written.
HRESULT FindBoundaryFromPoint(IUnknown* view, int x, int y, BoundaryResult* result,
                              VexArray<BoundaryMember>* members);
// Frees the result's region and releases the members' elements; both emptied. S_OK.
HRESULT ReleaseBoundaryResult(BoundaryResult* result, VexArray<BoundaryMember>* members);
