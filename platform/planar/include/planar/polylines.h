// planar: polylines (kind 'h', 104), the curve of a line string. The point array is planar
// memory; whoever holds a record frees it once with G2dKindHFreeArrays (a second call finds it
// null), or frees the arrays and a planar-memory record together with G2dKindHFree.
#pragma once

#include "planar/records.h"

// Fills out with a new array of count points at the origin (capacity count, open). Fewer than
// 2 points: status 1. The previous content of out is overwritten, not freed.
void G2dKindHAlloc(int count, G2dPolyline* out, int* status);
// Copies the source's points and closed flag into target's array (allocated with G2dKindHAlloc);
// a target with fewer slots than the source has points: status 2, target untouched.
void G2dKindHCopy(const G2dPolyline* source, G2dPolyline* target, int* status);
// Frees the point array (pointer null, count and capacity 0); a record without one is left as it is.
void G2dKindHFreeArrays(G2dPolyline* polyline, int* status);
// Frees the point array still referenced and the record itself, which must be planar memory.
void G2dKindHFree(G2dPolyline* polyline, int* status);
// closed 1 when the polyline runs back to its first point: its closed flag is set, or its first
// and last points (of three or more) coincide within NumZeroTolerance.
void G2dKindHIsClosed(const G2dPolyline* polyline, int* closed, int* status);
// The first and the last point; for a polyline whose closed flag is set both are its first point.
void G2dKindHEndPoints(const G2dPolyline* polyline, tagGPosition2d* start, tagGPosition2d* end, int* status);
