// planar: planar memory and the curve references that own records in it.
//
// Planar memory is the C heap (std::malloc / std::free): every array and record that planar
// hands out (B-spline arrays, curve objects, curve reference arrays) is freed with G2dFree
// or the free function of its kind, never with delete. A block from G2dAlloc or G2dRealloc
// is freed by G2dFree.
//
// Tests make allocations fail on purpose: G2dFailAllocationsAfter(n) lets the next n
// allocations through and makes every one after them answer null, until it is called with
// a negative count (the default: none fails). Only G2dAlloc and G2dRealloc are governed.
#pragma once

#include <cstddef>

#include "planar/records.h"

// A block of size bytes (at least one byte is allocated for size 0); null when none is left.
void* G2dAlloc(size_t size);
// The block resized to size bytes, its content kept up to the smaller size; null block: a
// new one. Null when none is left: the old block then stays valid and untouched.
void* G2dRealloc(void* block, size_t size);
// Frees a block of planar memory; null is ignored.
void G2dFree(void* block);
// Frees the curve record the reference owns (for a B-spline or polyline its arrays first, for a
// composite 'p' its list with every member) and sets the
// reference's curve null; a null curve is left alone. A kind planar does not read (see
// curves.h) is not freed: status 2, the reference untouched.
void G2dCurveRefFree(G2dCurveRef* reference, int* status);

// Test hook (see above): successes before allocations fail; negative: none fails.
void G2dFailAllocationsAfter(int successes);
