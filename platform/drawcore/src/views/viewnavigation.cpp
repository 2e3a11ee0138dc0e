/*
 * Pans, zooms and fits a 2D view through three interfaces that all work on the view's one
 * ViewTransform. References and queries go to the view, so the interfaces share its lifetime and
 * identity. The scale is in model units per pixel: a larger one shows more of the model. The
 * zooming methods test a new scale with ViewScaleAllowed before they change the transform. Where a
 * method begins with InjectedEngineFailure, a failure set for its name returns before arguments
 * are looked at or state changes.
 */
#include "drawcore/views/viewnavigation.h"

#include <algorithm>
#include <cmath>

#include "drawcore/eng.h"
#include "drawcore/views/view.h"
#include "../elements/out_values.h"

namespace drawcore {

bool ViewScaleAllowed(double modelPerPixel) {
  return std::isfinite(modelPerPixel) && modelPerPixel >= kVexViewScaleMin && modelPerPixel <= kVexViewScaleMax;
}

ViewNavigation::ViewNavigation(View& view) : view_(view), grid_(view.Identity()) {}

// Gives the pointer without adding a reference, or null for another id. Each cast names its base
// because the bases lie at different addresses and void* would lose the difference.
void* ViewNavigation::Find(REFIID iid) {
  if (iid == IID_IVexViewManip2) return static_cast<IVexViewManip2*>(this);
  if (iid == IID_IVexViewTransform) return static_cast<IVexViewTransform*>(this);
  if (iid == IID_IVexViewSettings) return static_cast<IVexViewSettings*>(this);
  return nullptr;
}

HRESULT ViewNavigation::QueryInterface(REFIID iid, void** out) { return view_.QueryInterface(iid, out); }
ULONG ViewNavigation::AddRef() { return view_.AddRef(); }
ULONG ViewNavigation::Release() { return view_.Release(); }

ViewTransform& ViewNavigation::Transform() { return view_.Transform(); }

// ---- IVexViewManip2 -------------------------------------------------------------------------

HRESULT ViewNavigation::GetScale(double* modelPerPixel) {
  if (HRESULT injected = InjectedEngineFailure("IVexViewManip2::GetScale"); FAILED(injected)) return injected;
  if (!modelPerPixel) return E_POINTER;
  *modelPerPixel = Transform().Scale();
  return S_OK;
}

HRESULT ViewNavigation::Pan(LONG dx, LONG dy) {
  if (HRESULT injected = InjectedEngineFailure("IVexViewManip2::Pan"); FAILED(injected)) return injected;
  Transform().PanBy(dx, dy);
  return S_OK;
}

HRESULT ViewNavigation::ScaleAbout(double scale, double x, double y) {
  if (!ViewScaleAllowed(scale)) return E_INVALIDARG;
  // ZoomAbout takes a factor, not a scale: going from 0.5 to 0.25 gives 0.5 / 0.25 = 2, and it
  // divides 0.5 by 2 again. The pixel x, y keeps its model point.
  return Transform().ZoomAbout(Transform().Scale() / scale, x, y) ? S_OK : E_INVALIDARG;
}

HRESULT ViewNavigation::SetScaleAbout(double modelPerPixel, LONG x, LONG y) {
  if (HRESULT injected = InjectedEngineFailure("IVexViewManip2::SetScaleAbout"); FAILED(injected)) return injected;
  return ScaleAbout(modelPerPixel, x, y);
}

HRESULT ViewNavigation::ZoomToRect(LONG x1, LONG y1, LONG x2, LONG y2) {
  if (HRESULT injected = InjectedEngineFailure("IVexViewManip2::ZoomToRect"); FAILED(injected)) return injected;
  ViewTransform& t = Transform();
  // Widened to double before subtracting, so that far corners cannot overflow a LONG; the corners
  // may come in either order.
  const double w = std::abs(static_cast<double>(x2) - x1), h = std::abs(static_cast<double>(y2) - y1);
  if (w == 0 && h == 0) return S_FALSE;
  // The smaller ratio keeps the whole rectangle in view. In a view of 800 by 600, a rectangle of
  // 200 by 100 gives 4 and 6, so scale 1 becomes 0.25. A side of zero length is left out, which
  // avoids dividing by it.
  double ratio = w == 0 ? t.Height() / h : h == 0 ? t.Width() / w : std::min(t.Width() / w, t.Height() / h);
  const double scale = t.Scale() / ratio;
  if (!ViewScaleAllowed(scale)) return E_INVALIDARG;
  double cx = 0, cy = 0;
  // The centre must be read at the old scale, before SetScale; the origin is then set half a view
  // left of and below it.
  t.DeviceToModel((x1 + x2) / 2.0, (y1 + y2) / 2.0, &cx, &cy);
  t.SetScale(scale);
  t.SetOrigin(cx - t.Width() * scale / 2, cy - t.Height() * scale / 2);
  return S_OK;
}

// The range is gathered member by member: the cost grows with the container.
HRESULT ViewNavigation::Fit() {
  if (HRESULT injected = InjectedEngineFailure("IVexViewManip2::Fit"); FAILED(injected)) return injected;
  Extent2d range = view_.ShownRange();
  if (range.Empty()) return S_FALSE;
  // A margin of 1.25 percent on each side: a range 100 wide is fitted as 102.5.
  const double mx = (range.maxX - range.minX) * 0.0125, my = (range.maxY - range.minY) * 0.0125;
  // Worked out on a copy, so a refused fit leaves the view as it was.
  ViewTransform fitted = Transform();
  if (!fitted.Fit(range.minX - mx, range.minY - my, range.maxX + mx, range.maxY + my)) return S_FALSE;
  if (!ViewScaleAllowed(fitted.Scale())) return E_INVALIDARG;
  Transform() = fitted;
  return S_OK;
}

HRESULT ViewNavigation::RememberView() {
  if (HRESULT injected = InjectedEngineFailure("IVexViewManip2::RememberView"); FAILED(injected)) return injected;
  // At the limit the oldest view is dropped, so the newest ones can still be returned to.
  if (remembered_.size() == kVexRememberedViews) remembered_.pop_front();
  remembered_.push_back({Transform().Scale(), Transform().OriginX(), Transform().OriginY()});
  return S_OK;
}

// Takes back the view remembered last. The current one is not stored, so there is no step forward
// again.
HRESULT ViewNavigation::PreviousView() {
  if (HRESULT injected = InjectedEngineFailure("IVexViewManip2::PreviousView"); FAILED(injected)) return injected;
  if (remembered_.empty()) return S_FALSE;
  const Remembered view = remembered_.back();
  remembered_.pop_back();
  Transform().SetScale(view.scale);
  Transform().SetOrigin(view.originX, view.originY);
  return S_OK;
}

// ---- IVexViewTransform ------------------------------------------------------------------------

HRESULT ViewNavigation::GetPixelScale(double* px, double* py) {
  if (HRESULT injected = InjectedEngineFailure("IVexViewTransform::GetPixelScale"); FAILED(injected)) return injected;
  // The inverse of GetScale: 0.25 units per pixel gives 4 pixels per unit. Either pointer may be
  // null.
  if (px) *px = 1.0 / Transform().Scale();
  if (py) *py = 1.0 / Transform().Scale();
  return S_OK;
}

HRESULT ViewNavigation::GetStoredValue(double* value) { return GiveValue(storedValue_, value); }

HRESULT ViewNavigation::SetStoredValue(double value) {
  storedValue_ = value;
  return S_OK;
}

// Gives the model point at the view's top left corner with x negated. With origin (10, 20), height
// 600 and scale 0.5 the result is (-10, 320, 0).
HRESULT ViewNavigation::GetOrigin(double* x, double* y, double* z) {
  if (HRESULT injected = InjectedEngineFailure("IVexViewTransform::GetOrigin"); FAILED(injected)) return injected;
  if (!x || !y || !z) return E_POINTER;
  const ViewTransform& t = Transform();
  *x = -t.OriginX();
  *y = t.OriginY() + t.Height() * t.Scale();
  *z = 0.0;
  return S_OK;
}

HRESULT ViewNavigation::SetOrigin(double x, double y, double z) {
  if (HRESULT injected = InjectedEngineFailure("IVexViewTransform::SetOrigin"); FAILED(injected)) return injected;
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  ViewTransform& t = Transform();
  // Undoes GetOrigin: (-10, 320) leads back to (10, 20) at the same height and scale. z is
  // ignored.
  t.SetOrigin(-x, y - t.Height() * t.Scale());
  return S_OK;
}

HRESULT ViewNavigation::GetZoom(double* zoom) { return GiveValue(1.0, zoom); }

// The view's zoom is its scale: the transform's zoom stays 1.
HRESULT ViewNavigation::SetZoom(double zoom) { return zoom == 1.0 ? S_OK : E_INVALIDARG; }

// ---- IVexViewSettings -------------------------------------------------------------------------

HRESULT ViewNavigation::GetGridSettings(REFIID iid, void** out) {
  if (HRESULT injected = InjectedEngineFailure("IVexViewSettings::GetGridSettings"); FAILED(injected)) return injected;
  return grid_.QueryInterface(iid, out);
}

}  // namespace drawcore
