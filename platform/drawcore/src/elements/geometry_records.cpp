/*
 * Turns a geometry's curves into one block of raw records and passes the block to the caller.
 */
#include "geometry_records.h"

#include "planar/georecords.h"
#include "planar/memory.h"

namespace drawcore {

HRESULT GeometryRecordsOf(IVexGeometry2d* geometry, ULONG* count, void** records) {
  if (!count) return E_POINTER;
  *count = 0;
  if (records) *records = nullptr;
  ULONG curveCount = 0;
  G2dCurveRef* curves = nullptr;
  HRESULT hr = geometry->GetCurves(4, 0, &curveCount, &curves);
  if (FAILED(hr)) return hr;
  void* block = nullptr;
  size_t size = 0;
  int written = 0, status = 0;
  G2dGeometryFromCurves(curves, static_cast<int>(curveCount), &block, &size, &written, &status);
  // The curves are released before the status is examined, so a failed conversion leaves none
  // behind.
  for (ULONG i = 0; i < curveCount; ++i) G2dCurveRefFree(&curves[i], nullptr);
  G2dFree(curves);
  if (status != G2D_OK) return status == G2D_NO_MEMORY ? E_OUTOFMEMORY : E_FAIL;
  *count = static_cast<ULONG>(written);
  // A caller asking only for the count never sees the block.
  if (records) *records = block;
  else G2dFree(block);
  return S_OK;
}

}  // namespace drawcore
