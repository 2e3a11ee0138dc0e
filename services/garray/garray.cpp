/*
 * Holds geometry records and arrays of curve references in planar memory, and filters references
 * by curve kind. FreeCurveRefArray is where two heaps meet: FreeArraySet returns an array set's
 * parts to std::free before planar gets the emptied reference.
 */
#include "garray/garray.h"

#include <cstdlib>

#include "planar/memory.h"

HRESULT AllocGeometryRecord(void** record, size_t size) {
  *record = G2dAlloc(size);
  return *record ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReallocGeometryRecord(void** record, size_t size) {
  // The result goes through a local first: assigned straight to *record, a failed call would lose
  // the only pointer to the old block.
  void* resized = G2dRealloc(*record, size);
  if (!resized) return E_OUTOFMEMORY;
  *record = resized;
  return S_OK;
}

HRESULT FreeGeometryRecord(void* record) {
  G2dFree(record);
  return S_OK;
}

namespace {

void FreeArraySet(G2dCurveRef& reference) {
  auto* record = reinterpret_cast<G2dArraySet*>(reference.curve);
  for (void* array : record->arrays) std::free(array);
  std::free(record);
  reference.curve = nullptr;
}

}  // namespace

HRESULT FreeCurveRefArray(unsigned long count, G2dCurveRef* curves) {
  if (count == 0 || !curves) return S_OK;
  for (unsigned long i = 0; i < count; ++i) {
    if (!curves[i].curve) continue;
    if (curves[i].kind == G2D_KIND_ARRAY_SET) FreeArraySet(curves[i]);
    int status = 0;
    G2dCurveRefFree(&curves[i], &status);
    if (status != 0) return S_OK;
  }
  G2dFree(curves);
  return S_OK;
}

int AcceptCurveKind(const G2dCurveRef* source, G2dCurveRef* out, int* status) {
  out->kind = 0;
  *status = 2;
  switch (source->kind) {
    case 'g': case 'h': case 'i': case 'p': case 's': case 't': case 127: case 145:
      *out = *source;
      *status = 0;
      return 1;
    default:
      return 0;
  }
}
