/*
 * Converts between a view's device pixels and model units by asking the given interface for
 * IVexGraphicView. The conversions refuse a view without that interface, or a null output, with
 * E_POINTER. The locate tolerance chains two of the methods: the preference in pixels goes through
 * PixelsToModel.
 */
#include "vexviewmetrics.h"

#include "com/ref.h"
#include "drawcore/view_interfaces.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalplace.h"

namespace {

com::Ref<IVexGraphicView> GraphicView(IUnknown* view) { return COM_QUERY_AS(IVexGraphicView, view); }

}  // namespace

drawcore::View* VexViewMetrics::ViewOf(IUnknown* view) { return view ? drawcore::View::From(view) : nullptr; }

HRESULT VexViewMetrics::ToModel(IUnknown* view, const POINT& device, tagGPosition2d* model) {
  com::Ref<IVexGraphicView> graphic = GraphicView(view);
  if (!graphic || !model) return E_POINTER;
  tagGPosition position{};
  HRESULT hr = graphic->DCToModel(&device, &position);
  // Written on success alone, so a failed conversion leaves the caller's point as it was; z is
  // dropped.
  if (SUCCEEDED(hr)) *model = {position.x, position.y};
  return hr;
}

HRESULT VexViewMetrics::ToDevice(IUnknown* view, const tagGPosition2d& model, POINT* device) {
  com::Ref<IVexGraphicView> graphic = GraphicView(view);
  if (!graphic || !device) return E_POINTER;
  tagGPosition position{model.x, model.y, 0.0};
  return graphic->ModelToDC(&position, device);
}

HRESULT VexViewMetrics::PixelsToModel(IUnknown* view, double pixels, double* distance) {
  com::Ref<IVexGraphicView> graphic = GraphicView(view);
  if (!graphic || !distance) return E_POINTER;
  double scale = 0.0;
  HRESULT hr = graphic->GetScale(&scale);
  // The scale is in model units per pixel: at 0.5, a zone of 4 pixels gives 2.0.
  if (SUCCEEDED(hr)) *distance = pixels * scale;
  return hr;
}

int VexViewMetrics::ToleranceZonePixels() {
  int zone = kVexDefaultToleranceZone;
  // Set again on failure, so the result does not depend on what the failed call left in zone.
  if (FAILED(KalPrefsTessel().GetToleranceZone(&zone))) zone = kVexDefaultToleranceZone;
  return zone;
}

HRESULT VexViewMetrics::LocateTolerance(IUnknown* view, double* tolerance) {
  return PixelsToModel(view, ToleranceZonePixels(), tolerance);
}
