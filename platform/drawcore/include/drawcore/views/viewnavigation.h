// The navigation side of a 2D view: IVexViewManip2 (zoom about a pixel, pan, zoom to a
// pixel rectangle, fit, the remembered views), IVexViewTransform in the preview's terms,
// and IVexViewSettings with the view's grid object. Part of its view: it shares the view's
// reference count and works on the view's transform.
#pragma once

#include <deque>

#include "drawcore/extent.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "drawcore/views/gridsettings.h"
#include "drawcore/views/viewtransform.h"

namespace drawcore {

class View;

class ViewNavigation final : public IVexViewManip2, public IVexViewTransform, public IVexViewSettings {
 public:
  explicit ViewNavigation(View& view);

  // The interface of iid that this side answers (no reference), or null.
  void* Find(REFIID iid);
  GridSettings& Grid() { return grid_; }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // ---- IVexViewManip2 ---------------------------------------------------------------------
  HRESULT GetScale(double* modelPerPixel) override;
  HRESULT Pan(LONG dx, LONG dy) override;
  HRESULT SetScaleAbout(double modelPerPixel, LONG x, LONG y) override;
  HRESULT ZoomToRect(LONG x1, LONG y1, LONG x2, LONG y2) override;
  HRESULT Fit() override;
  HRESULT RememberView() override;
  HRESULT PreviousView() override;
  LONG RememberedViews() override { return static_cast<LONG>(remembered_.size()); }
  // ---- IVexViewTransform ------------------------------------------------------------------
  HRESULT GetPixelScale(double* px, double* py) override;
  HRESULT GetStoredValue(double* value) override;
  HRESULT SetStoredValue(double value) override;
  HRESULT GetOrigin(double* x, double* y, double* z) override;
  HRESULT SetOrigin(double x, double y, double z) override;
  HRESULT GetZoom(double* zoom) override;
  HRESULT SetZoom(double zoom) override;
  // ---- IVexViewSettings -------------------------------------------------------------------
  HRESULT GetGridSettings(REFIID iid, void** out) override;

 private:
  struct Remembered {
    double scale, originX, originY;
  };
  ViewTransform& Transform();
  // The scale about the device point (x, y), within the view's limits.
  HRESULT ScaleAbout(double scale, double x, double y);

  View& view_;
  GridSettings grid_;
  std::deque<Remembered> remembered_;
  double storedValue_ = 0.0;
};

// Whether a scale (model units per pixel) lies within the view's limits.
bool ViewScaleAllowed(double modelPerPixel);

}  // namespace drawcore
