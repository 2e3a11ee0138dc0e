#include "drawcore/elements/point.h"

#include <cmath>

#include "drawcore/elements/class_ids.h"
#include "geometry_json.h"
#include "out_values.h"
#include "svg_path.h"

namespace drawcore {

Point* Point::Create(const tagGPosition2d& at) {
  return std::isfinite(at.x) && std::isfinite(at.y) ? new Point(at) : nullptr;
}

const CLSID& Point::ClassId() const { return CLSID_Point2d; }

void* Point::ShapeInterface(REFIID iid) {
  if (iid == IID_IVexPointElement) return static_cast<IVexPointElement*>(this);
  if (iid == IID_IVexPointGeometry) return static_cast<IVexPointGeometry*>(this);
  if (iid == IID_IVexPoint2d) return static_cast<IVexPoint2d*>(this);
  return nullptr;
}

Extent2d Point::ComputeRange() const {
  Extent2d range;
  range.Add(at_.x, at_.y);
  return range;
}

HRESULT Point::TransformGeometry(const void* matrix3d) {
  tagGPosition2d to = NumPoint2dTransformed(at_, Matrix2dOf(matrix3d));
  return SetPoint(to.x, to.y);
}

void Point::WriteGeometry(JsonWriter& json) const { WritePoint(json.Key("at"), at_); }

std::string Point::SvgShape(const std::string& strokeAttributes) const {
  return SvgPath().MoveTo(at_).LineTo(at_).Element(strokeAttributes, true);
}

bool Point::KeyPointAt(LONG index, KeyPoint& point) const { return KeyPointWith(Parameters(), index, point); }

bool Point::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  if (values.size() != 2 || index != 0) return false;
  point = {values[0], values[1], 0.0, kKeyPointEnd};
  return true;
}

HRESULT Point::MoveKeyPoint(LONG index, double x, double y) { return SetPoint(x, y); }

HRESULT Point::SetX(double x) { return SetPoint(x, at_.y); }

HRESULT Point::GetX(double* x) { return PutValue(at_.x, x); }

HRESULT Point::SetY(double y) { return SetPoint(at_.x, y); }

HRESULT Point::GetY(double* y) { return PutValue(at_.y, y); }

HRESULT Point::GetPoint(double* x, double* y) { return PutPoint(at_, x, y); }

HRESULT Point::SetPoint(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  return Modify([&] {
    at_ = NumVector2dMake(x, y);
    return S_OK;
  });
}

// ---- IVexPoint2d ----------------------------------------------------------------------------

HRESULT Point::GetCurveKind(LONG* kind) { return PutValue(0, kind); }

HRESULT Point::GetRange2d(double* x0, double* y0, double* x1, double* y1) {
  return Element::GetRange2d(x0, y0, x1, y1);
}

HRESULT Point::GetCurve(void* record) {
  if (!record) return E_POINTER;
  *static_cast<tagGPosition2d*>(record) = at_;
  return S_OK;
}

HRESULT Point::SetCurve(const void* record) {
  if (!record) return E_POINTER;
  const auto* at = static_cast<const tagGPosition2d*>(record);
  return SetPoint(at->x, at->y);
}

}  // namespace drawcore
