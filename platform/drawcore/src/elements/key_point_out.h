// A key point handed out through the key-point interfaces: IVexKeypoints slot 8 (each out
// value optional) and IVexKeypointEdit's (the position required). find(point) looks the key
// point up, false when there is none (E_INVALIDARG).
#pragma once

#include "drawcore/element.h"
#include "numerics/numerics.h"

namespace drawcore {

template <class Find>
HRESULT PutKeyPoint(Find&& find, double* x, double* y, double* z, LONG* type) {
  KeyPoint point;
  if (!find(point)) return E_INVALIDARG;
  if (x) *x = point.x;
  if (y) *y = point.y;
  if (z) *z = point.z;
  if (type) *type = point.type;
  return S_OK;
}

template <class Find>
HRESULT PutKeyPoint(Find&& find, tagGPosition* position, LONG* type) {
  if (!position) return E_POINTER;
  return PutKeyPoint(find, &position->x, &position->y, &position->z, type);
}

}  // namespace drawcore
