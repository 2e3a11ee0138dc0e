// The boundary search's raw-geometry input: curves read from the engine's raw geometry records
// (planar/georecords.h) and regions of several loops read from raw region records.
#pragma once

#include "com/unknown.h"
#include "planar/records.h"

// The curve of one raw geometry record: *out must reference a zeroed 88-byte record, whose
// kind and contents are set (a B-spline's and a polyline's arrays point into the raw record,
// which must outlive the curve). E_POINTER for null, E_NOTIMPL for a record of another type
// or a malformed one; both reported.
HRESULT CurveFromGeometryRecord(const void* record, G2dCurveRef* out);

// A raw region record read: its loops as chains (outer first), the point and the byte after them.
struct GeometryRegion {
  G2dCurveList* chains = nullptr;  // count of them; curves and records in one scratch block
  int count = 0;
  tagGPosition2d point{};
  unsigned char tail = 0;
};

// S_OK; E_OUTOFMEMORY when no block is left; E_INVALIDARG (reported) for a record whose loops
// run past its size or hold a curve of no known kind. The chains' arrays point into the raw
// record as above. One block is kept for the module and lent to one region at a time; a
// region read while it is lent gets a block of its own.
HRESULT RegionFromGeometryRecord(const void* record, GeometryRegion* out);
// Gives the region's block back (the module's block stays for the next region); emptied.
void FreeGeometryRegion(GeometryRegion* region);
