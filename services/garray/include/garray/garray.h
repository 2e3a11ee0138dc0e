// Geometry records and curve reference arrays in planar memory (planar/memory.h), as the
// commands that read curves from elements (IVexGeometry2d::GetCurves) hold and free them.
// The helpers answer E_OUTOFMEMORY only and report nothing themselves.
#pragma once

#include <cstddef>

#include "com/unknown.h"
#include "planar/records.h"

// A block of size bytes into *record; E_OUTOFMEMORY (and null) when planar has none.
HRESULT AllocGeometryRecord(void** record, size_t size);
// The block resized to exactly size bytes; E_OUTOFMEMORY leaves the old block and *record
// as they were.
HRESULT ReallocGeometryRecord(void** record, size_t size);
HRESULT FreeGeometryRecord(void* record);
// Frees each curve and then the array. A kind-135 record (G2dArraySet, general heap) has its
// arrays and itself freed here and its reference emptied before the reference goes to
// G2dCurveRefFree. A reference planar cannot free stops the walk: the rest and the array
// stay as they are. A count of 0 or a null array: nothing is touched. Always S_OK.
HRESULT FreeCurveRefArray(unsigned long count, G2dCurveRef* curves);

// The curve kinds the trim commands work on: lines, rectangles, ellipses, arcs, B-splines and
// the kinds 'h', 'p' and 145 of other engines. An accepted source is copied into *out with
// status 0 and answers 1; any other answers 0 with out's kind 0 and status 2.
int AcceptCurveKind(const G2dCurveRef* source, G2dCurveRef* out, int* status);
