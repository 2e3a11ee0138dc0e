// Device/model conversions of a view given as any of its interfaces, and the view's locate
// tolerance: the tolerance zone preference in pixels (4 when it cannot be read) in model
// units.
#pragma once

#include "drawcore/views/view.h"
#include "numerics/numerics.h"

class VexViewMetrics {
 public:
  // The view's own object; null for anything that is not a view. No reference.
  static drawcore::View* ViewOf(IUnknown* view);
  static HRESULT ToModel(IUnknown* view, const POINT& device, tagGPosition2d* model);
  static HRESULT ToDevice(IUnknown* view, const tagGPosition2d& model, POINT* device);
  static HRESULT PixelsToModel(IUnknown* view, double pixels, double* distance);
  static int ToleranceZonePixels();
  static HRESULT LocateTolerance(IUnknown* view, double* tolerance);
};
