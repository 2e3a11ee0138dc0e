// The display side of a 2D view: device-rectangle redraws, device-to-model points and the
// viewport that maps model to device.
#include <algorithm>

#include "drawcore/views/view.h"
#include "numerics/numerics.h"
#include "win/windows.h"

namespace drawcore {

// The view is its own viewport, so the caller gets this same object with a reference added for it.
HRESULT View::GetContext(LONG kind, IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (kind != kVexContextViewport) return E_INVALIDARG;
  *out = static_cast<IVexViewport*>(this);
  AddRef();
  return S_OK;
}

HRESULT View::Redraw(const RECT* rect, LONG) {
  if (!rect) return Redraw(nullptr, 0);
  ++redrawCount_;
  lastRedrawRect_ = *rect;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Device y runs downward, so the left bottom corner gives the smallest model x and y.
  transform_.DeviceToModel(rect->left, rect->bottom, &x0, &y0);
  transform_.DeviceToModel(rect->right, rect->top, &x1, &y1);
  Extent2d extent;
  extent.Add(x0, y0);
  extent.Add(x1, y1);
  lastRedraw_ = extent;
  if (window_) InvalidateRect(window_, rect, FALSE);
  return S_OK;
}

HRESULT View::DeviceToModel(LONG count, const POINT* device, tagGPosition* model) {
  if (count < 0) return E_INVALIDARG;
  // A count of zero succeeds even with null arrays.
  if (count > 0 && (!device || !model)) return E_POINTER;
  for (LONG i = 0; i < count; ++i) {
    transform_.DeviceToModel(device[i].x, device[i].y, &model[i].x, &model[i].y);
    model[i].z = 0.0;
  }
  return S_OK;
}

// Device x = (x - origin x) / scale, device y = height - (y - origin y) / scale.
HRESULT View::GetMatrix(LONG kind, LONG, double matrix[16]) {
  if (!matrix) return E_POINTER;
  if (kind != kVexModelToDevice) return E_INVALIDARG;
  const double perPixel = transform_.Scale();
  std::fill(matrix, matrix + 16, 0.0);
  matrix[0] = 1.0 / perPixel;
  matrix[5] = -1.0 / perPixel;
  matrix[10] = 1.0;
  matrix[12] = -transform_.OriginX() / perPixel;
  // The offsets sit in elements 12 and 13. With scale 0.5, height 100 and origin y 10, element 5
  // is -2 and this one is 120, so model y 20 lands on 120 - 40 = 80, as the formula above gives:
  // 100 - (20 - 10) / 0.5.
  matrix[13] = transform_.Height() + transform_.OriginY() / perPixel;
  matrix[15] = 1.0;
  return S_OK;
}

// The first two factors are pixels per model unit: a scale of 0.5 model units per pixel gives 2.
HRESULT View::GetToleranceFactors(double* f1, double* f2, double* f3) {
  if (!f1 || !f2 || !f3) return E_POINTER;
  *f1 = *f2 = 1.0 / transform_.Scale();
  *f3 = 1.0;
  return S_OK;
}

}  // namespace drawcore
