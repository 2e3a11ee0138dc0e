/*
 * Maps between pixels, whose y runs down from the top, and model units, whose y runs up from an
 * origin at the lower left corner. Zooming, panning and fitting change only the scale and the
 * origin. SetScale and ZoomAbout refuse a scale that is not finite and positive, since
 * ModelToDevice divides by it.
 */
#include "drawcore/views/viewtransform.h"

#include <algorithm>
#include <cmath>

namespace drawcore {
namespace {

// This limit and its negative both fit a LONG, so a clamped value can be rounded and cast.
constexpr double kDeviceLimit = 1 << 30;

bool UsableScale(double scale) { return std::isfinite(scale) && scale > 0.0; }

LONG ToDevice(double value) {
  // NaN compares false and so gives the negative limit.
  if (!std::isfinite(value)) return value > 0 ? static_cast<LONG>(kDeviceLimit) : -static_cast<LONG>(kDeviceLimit);
  return static_cast<LONG>(std::lround(std::clamp(value, -kDeviceLimit, kDeviceLimit)));
}

}  // namespace

ViewTransform::ViewTransform(int width, int height, double scale, double originX, double originY)
    : originX_(originX), originY_(originY) {
  SetSize(width, height);
  SetScale(scale);
}

void ViewTransform::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

bool ViewTransform::SetScale(double scale) {
  if (!UsableScale(scale)) return false;
  scale_ = scale;
  return true;
}

void ViewTransform::SetOrigin(double x, double y) {
  originX_ = x;
  originY_ = y;
}

void ViewTransform::DeviceToModel(double px, double py, double* x, double* y) const {
  *x = originX_ + px * scale_;
  *y = originY_ + (height_ - py) * scale_;
}

POINT ViewTransform::ModelToDevice(double x, double y) const {
  return POINT{ToDevice((x - originX_) / scale_), ToDevice(height_ - (y - originY_) / scale_)};
}

bool ViewTransform::ZoomAbout(double factor, double px, double py) {
  // Both tests come before any change, so a refused zoom leaves the transform whole.
  if (!UsableScale(factor) || !UsableScale(scale_ / factor)) return false;
  double x = 0.0, y = 0.0;
  // Takes the model point under the pixel at the old scale; the origin is then solved to put it
  // back there.
  DeviceToModel(px, py, &x, &y);
  scale_ /= factor;
  originX_ = x - px * scale_;
  originY_ = y - (height_ - py) * scale_;
  return true;
}

void ViewTransform::PanBy(double dx, double dy) {
  originX_ -= dx * scale_;
  originY_ += dy * scale_;
}

bool ViewTransform::Fit(double x0, double y0, double x1, double y1) {
  // Written as negations so that NaN bounds are refused too.
  if (!(x1 >= x0) || !(y1 >= y0) || width_ == 0 || height_ == 0) return false;
  const double scale = std::max((x1 - x0) / width_, (y1 - y0) / height_);
  // A range that is a single point gives scale 0; the current scale is kept and the point centred.
  if (!SetScale(scale > 0.0 ? scale : scale_)) return false;
  originX_ = (x0 + x1) / 2 - width_ * scale_ / 2;
  originY_ = (y0 + y1) / 2 - height_ * scale_ / 2;
  return true;
}

}  // namespace drawcore
