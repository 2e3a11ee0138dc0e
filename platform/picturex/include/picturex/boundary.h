// The region a boundary search hands out and the fill elements made from it.
//
// BoundaryResult: the region's chains (planar memory: the enclosing loop first, then one per
// island; each a run of curves end to end), their count and the pick point in model units.
// The receiver frees the chains with G2dRegionFree. BoundaryMember: one member of the
// region's boundary, the element it lies on (one reference for the receiver; null for a curve
// given without an element), the curve interface id of that element's kind and its flags.
#pragma once

#include "basekit/vexarray.h"
#include "com/unknown.h"
#include "planar/records.h"

struct BoundaryResult {
  G2dCurveList* region;
  int count;
  tagGPosition2d pick;
};

struct BoundaryMember {
  IUnknown* element;
  const void* geometry;  // the raw curve of a member found without an element, else null
  GUID curveIid;
  unsigned short flags;
};
constexpr unsigned short MemberFirst = 1;       // the first member of its loop
constexpr unsigned short MemberInner = 2;       // a member of an island
constexpr unsigned short MemberAlongCurve = 4;  // the loop runs along the curve's own direction
constexpr unsigned short MemberRegionLeft = 8;  // the region lies left of the walking direction

// A boundary fill element of the region (drawcore's BoundaryFill): its chains, pick point
// (key point 0, the seed) and members, filled in the fill colour of the document's active
// fill style. free as for the other PixCreate functions. E_POINTER for null pointers,
// E_INVALIDARG for a region without chains or with a curve kind a fill does not keep (lines,
// arcs, ellipses and rectangles are kept). Both take injected engine failures under their
// own names (drawcore::FailEngineCall).
HRESULT PixCreateBoundaryFill(IUnknown* container, const BoundaryResult* result, LONG reserved,
                              const VexArray<BoundaryMember>* members, IUnknown** element, LONG free);
// Gives an existing fill the region and members as its boundary, as one undoable change.
// A negative result changes nothing.
HRESULT PixReplaceFillBoundary(IUnknown* fill, const BoundaryResult* result, const VexArray<BoundaryMember>* members);
