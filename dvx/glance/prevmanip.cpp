// The preview object's mapping: the transform and placement interfaces and the view
// manipulations built on them. The manipulations reach both interfaces through the
// controlling unknown, so that an aggregating object may take them over.
#include <cmath>
#include <cstdlib>

#include "basekit/errors.h"
#include "com/ref.h"
#include "prevobj.h"

namespace {
constexpr double kPreviewFitMargin = 0.0125;

LONG PreviewRoundPixel(double value) { return static_cast<LONG>(std::lround(value)); }
}  // namespace

// The setters of the transform and placement interfaces end here. The mapping is recomputed first,
// because the engine matrix sent to the display list is read from it. When the list is missing or
// refuses, the new mapping stays in m_transform although the caller gets an error.
HRESULT PreviewObject::Recompute() {
  m_transform.Recompute();
  auto list = Controlling<IVexViewDisplayList>(IID_IVexViewDisplayList);
  if (!list) return HRerr(E_NOINTERFACE, nullptr, kSource, __LINE__);
  HRESULT hr = list->MatrixChanged();
  const tagGMatrix4 matrix = m_transform.EngineMatrix();
  if (SUCCEEDED(hr)) hr = list->SetViewMatrix(matrix.m, 1);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

// ---- IVexViewTransform ------------------------------------------------------------------

HRESULT PreviewObject::GetPixelScale(double* px, double* py) {
  // A null out pointer is skipped and is not an error, here and in the other transform and
  // placement getters.
  if (px) *px = m_transform.PixelsX();
  if (py) *py = m_transform.PixelsY();
  return S_OK;
}

HRESULT PreviewObject::GetStoredValue(double* value) {
  if (value) *value = m_transform.StoredValue();
  return S_OK;
}

HRESULT PreviewObject::SetStoredValue(double value) {
  m_transform.SetStoredValue(value);
  return Recompute();
}

HRESULT PreviewObject::GetOrigin(double* x, double* y, double* z) {
  if (x) *x = m_transform.OriginX();
  if (y) *y = m_transform.OriginY();
  if (z) *z = 0.0;
  return S_OK;
}

// The mapping is flat: the third coordinate is dropped here, and GetOrigin reports it as 0.
HRESULT PreviewObject::SetOrigin(double x, double y, double) {
  m_transform.SetOrigin(x, y);
  return Recompute();
}

HRESULT PreviewObject::GetZoom(double* zoom) {
  if (zoom) *zoom = m_transform.Zoom();
  return S_OK;
}

HRESULT PreviewObject::SetZoom(double zoom) {
  m_transform.SetZoom(zoom);
  return Recompute();
}

// ---- IVexViewPlacement ------------------------------------------------------------------

HRESULT PreviewObject::GetOffset(double* a, double* b) {
  if (a) *a = m_transform.OffsetA();
  if (b) *b = m_transform.OffsetB();
  return S_OK;
}

HRESULT PreviewObject::SetOffset(double a, double b) {
  m_transform.SetOffset(a, b);
  return Recompute();
}

HRESULT PreviewObject::GetScale(double* s) {
  if (s) *s = m_transform.PlacementScale();
  return S_OK;
}

HRESULT PreviewObject::SetScale(double s) {
  m_transform.SetPlacementScale(s);
  return Recompute();
}

// ---- IVexViewManip ----------------------------------------------------------------------

HRESULT PreviewObject::GetPlacementScale(double* a, double* b) {
  auto placement = Controlling<IVexViewPlacement>(IID_IVexViewPlacement);
  if (!placement) return HRerr(E_NOINTERFACE, nullptr, kSource, __LINE__);
  // The scale is read into a local first, so the caller's values stay untouched on failure.
  // Placement has one scale, hence both outputs get the same number.
  double scale = 0.0;
  if (HRESULT hr = placement->GetScale(&scale); FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  if (a) *a = scale;
  if (b) *b = scale;
  return S_OK;
}

// Only the first factor is used, since placement has a single scale for both directions.
HRESULT PreviewObject::SetPlacementScale(double a, double) {
  auto placement = Controlling<IVexViewPlacement>(IID_IVexViewPlacement);
  if (!placement) return HRerr(E_NOINTERFACE, nullptr, kSource, __LINE__);
  HRESULT hr = placement->SetScale(a);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

HRESULT PreviewObject::Pan(LONG dx, LONG dy) {
  auto transform = Controlling<IVexViewTransform>(IID_IVexViewTransform);
  if (!transform) return HRerr(E_NOINTERFACE, nullptr, kSource, __LINE__);
  double x = 0.0, y = 0.0, z = 0.0;
  HRESULT hr = transform->GetOrigin(&x, &y, &z);
  // Pixels are divided by pixels per unit to give view units. The sign moves the origin against
  // dx: at 4 pixels per unit, a dx of 20 lowers the origin's x by 5, so a point 20 pixels right of
  // a spot lands on it.
  if (SUCCEEDED(hr)) hr = transform->SetOrigin(x - dx / m_transform.PixelsX(), y - dy / m_transform.PixelsY(), z);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

// The view point under the pixel ends at the window's centre at the new zoom.
HRESULT PreviewObject::ZoomAbout(double factor, LONG x, LONG y) {
  auto transform = Controlling<IVexViewTransform>(IID_IVexViewTransform);
  if (!transform) return HRerr(E_NOINTERFACE, nullptr, kSource, __LINE__);
  // Must be read before SetZoom, which recomputes the mapping; afterwards the same pixel would
  // name another point.
  const tagGPosition2d under = m_transform.WindowToView(x, y);
  double zoom = 1.0, originX = 0.0, originY = 0.0, originZ = 0.0;
  HRESULT hr = transform->GetZoom(&zoom);
  if (SUCCEEDED(hr)) hr = transform->SetZoom(zoom * factor);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  // View() now holds the new zoom, so this is where the point has landed, in units before the
  // pixel scale.
  const tagGPosition2d moved = NumPoint2dTransformed(under, m_transform.View());
  // The halving is done in whole pixels, so a width of 401 gives 200, and the division then turns
  // pixels into view units.
  const double centreX = (ClientWidth() / 2) / m_transform.PixelsX();
  const double centreY = (ClientHeight() / 2) / m_transform.PixelsY();
  hr = transform->GetOrigin(&originX, &originY, &originZ);
  // The origin moves by the gap between centre and point. With 400 pixels at 4 per unit the centre
  // is 50; a point that landed at 30 raises the origin's x by 20.
  if (SUCCEEDED(hr)) hr = transform->SetOrigin(originX + centreX - moved.x, originY + centreY - moved.y, originZ);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

HRESULT PreviewObject::ZoomTo(LONG x1, LONG y1, LONG x2, LONG y2) {
  const double width = ClientWidth(), height = ClientHeight();
  // A side without extent counts as one pixel, which avoids a division by zero. The absolute
  // values let the corners come in any order.
  const double fx = x2 != x1 ? width / std::abs(x2 - x1) : width;
  const double fy = y2 != y1 ? height / std::abs(y2 - y1) : height;
  // The smaller factor keeps the whole box visible: a box of 200 by 100 pixels in a window of 400
  // by 300 gives 2 and 3, so 2 is used.
  return ZoomAbout(fx < fy ? fx : fy, (x1 + x2) / 2, (y1 + y2) / 2);
}

// Fits the elements' range, widened by 1.25 % of its width and height on each side, to the
// window; a range that maps to one pixel is only centred.
HRESULT PreviewObject::Fit() {
  tagGBox range{};
  if (HRESULT hr = RangeOfElements(&range); FAILED(hr)) return hr;
  const tagGPosition2d low = NumPositionTo2d(range.low), high = NumPositionTo2d(range.high);
  const double marginX = kPreviewFitMargin * (high.x - low.x), marginY = kPreviewFitMargin * (high.y - low.y);
  // A range from 0 to 80 in x gets a margin of 1 and becomes -1 to 81; a side without extent gets
  // no margin.
  const tagGBox2d widened{low.x - marginX, low.y - marginY, high.x + marginX, high.y + marginY};
  // The pixels are those of the current mapping, so the factor ZoomTo derives from them multiplies
  // the current zoom.
  const tagGBox2d pixels = NumBox2dTransformed(widened, m_transform.Full());
  const LONG x1 = PreviewRoundPixel(pixels.x1), y1 = PreviewRoundPixel(pixels.y1);
  const LONG x2 = PreviewRoundPixel(pixels.x2), y2 = PreviewRoundPixel(pixels.y2);
  // ZoomTo would take both sides as one pixel and multiply the zoom by the smaller window side,
  // 300 for a window of 400 by 300.
  if (x1 == x2 && y1 == y2) return Pan(x1 - ClientWidth() / 2, y1 - ClientHeight() / 2);
  return ZoomTo(x1, y1, x2, y2);
}

HRESULT PreviewObject::GetBackMatrix(void* matrix2d) {
  // Unlike the getters above, this one refuses null. The caller's storage must hold a
  // tagGMatrix2d, as the void pointer carries no type.
  if (!matrix2d) return E_INVALIDARG;
  *static_cast<tagGMatrix2d*>(matrix2d) = m_transform.Back();
  return S_OK;
}
