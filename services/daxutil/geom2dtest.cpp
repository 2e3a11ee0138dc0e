/*
 * Tests whether an element supports IVexGeometry2d: 1 if so, 0 otherwise or for null.
 */
#include "daxutil/geom2dtest.h"

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"

int IsGeometry2d(IUnknown* element) {
  if (!element) return 0;
  com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element);
  return geometry ? 1 : 0;
}
