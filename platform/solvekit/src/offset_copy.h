// The geometry of the offset relationship: the source read as a planar chain, the offset
// planar makes of it (chains.h), and the copy written from that offset.
#pragma once

#include "planar/records.h"
#include "solvekit/solvekit.h"

namespace solvekit {

// The source's curves (a complex string's members, in string order) as a new planar list put
// into chain order; E_INVALIDARG when they are no usable chain or not curves planar reads.
HRESULT ReadOffsetSource(IUnknown* source, G2dCurveList* list);
// Whether the element can hold a curve of that planar kind.
bool KindFits(IUnknown* element, const G2dCurveRef& curve);
// Whether the offset of source by distance on side can be made and copy can hold it (one
// element of the fitting kind, or a complex string with one fitting member per piece).
HRESULT CheckOffsetPair(IUnknown* source, IUnknown* copy, double distance, LONG side);
// Where the offset relationship's handle is: the copy's point opposite the start of the
// source's chain (the start moved by the distance along the chain's normal there, to the side).
HRESULT OffsetHandlePoint(const RelationshipSpec& spec, tagGPosition2d* at);
// The distance of point from the source's chain (its size, whichever side it lies on).
HRESULT OffsetDistanceTo(IUnknown* source, const tagGPosition2d& point, double* distance);
// Writes the offset into the copy (recorded as changes of the copy). E_FAIL when planar
// cannot make it or its pieces no longer fit the copy.
HRESULT RebuildOffsetCopy(const RelationshipSpec& spec);

}  // namespace solvekit
