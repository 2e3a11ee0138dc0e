#include "vexviewmetrics.h"

#include "drawcore/view_interfaces.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalplace.h"

namespace {

// The view's IVexGraphicView (one reference) or null.
IVexGraphicView* GraphicView(IUnknown* view) {
  IVexGraphicView* graphic = nullptr;
  if (!view || FAILED(view->QueryInterface(IID_IVexGraphicView, reinterpret_cast<void**>(&graphic)))) return nullptr;
  return graphic;
}

}  // namespace

drawcore::View* VexViewMetrics::ViewOf(IUnknown* view) { return view ? drawcore::View::From(view) : nullptr; }

HRESULT VexViewMetrics::ToModel(IUnknown* view, const POINT& device, tagGPosition2d* model) {
  IVexGraphicView* graphic = GraphicView(view);
  if (!graphic || !model) {
    if (graphic) graphic->Release();
    return E_POINTER;
  }
  tagGPosition position{};
  HRESULT hr = graphic->DCToModel(&device, &position);
  graphic->Release();
  if (SUCCEEDED(hr)) *model = {position.x, position.y};
  return hr;
}

HRESULT VexViewMetrics::ToDevice(IUnknown* view, const tagGPosition2d& model, POINT* device) {
  IVexGraphicView* graphic = GraphicView(view);
  if (!graphic || !device) {
    if (graphic) graphic->Release();
    return E_POINTER;
  }
  tagGPosition position{model.x, model.y, 0.0};
  HRESULT hr = graphic->ModelToDC(&position, device);
  graphic->Release();
  return hr;
}

HRESULT VexViewMetrics::PixelsToModel(IUnknown* view, double pixels, double* distance) {
  IVexGraphicView* graphic = GraphicView(view);
  if (!graphic || !distance) {
    if (graphic) graphic->Release();
    return E_POINTER;
  }
  double scale = 0.0;
  HRESULT hr = graphic->GetScale(&scale);
  graphic->Release();
  if (SUCCEEDED(hr)) *distance = pixels * scale;
  return hr;
}

int VexViewMetrics::ToleranceZonePixels() {
  int zone = kVexDefaultToleranceZone;
  if (FAILED(KalPrefsTessel().GetToleranceZone(&zone))) zone = kVexDefaultToleranceZone;
  return zone;
}

HRESULT VexViewMetrics::LocateTolerance(IUnknown* view, double* tolerance) {
  return PixelsToModel(view, ToleranceZonePixels(), tolerance);
}
