/*
 * Implements a point element whose whole geometry is one position. Setters, key point moves and
 * transforms all end in SetPoint, which hands the new position to Assign.
 */
#include "drawcore/elements/point.h"

#include <cmath>

#include "com/interface_among.h"
#include "drawcore/elements/class_ids.h"
#include "geometry_json.h"
#include "out_values.h"
#include "svg_path.h"
#include "kind_layer_tear_off.h"

namespace drawcore {

// Refuses NaN and infinite coordinates.
bool Point::IsValid(const tagGPosition2d& at) { return std::isfinite(at.x) && std::isfinite(at.y); }

const ShapeFacts Point::kFacts{"point", CLSID_Point2d, {"point"}, {"x", "y"}, false, false};

void* Point::ShapeInterface(REFIID iid) {
  return com::InterfaceAmong<IVexPointGeometry, IVexPoint2d>(
      this, iid, {IID_IVexPointGeometry, IID_IVexPoint2d});
}

HRESULT Point::KindElementTearOff(REFIID iid, void** out) {
  return AnswerKindLayer<IVexPointElement>(this, IID_IVexPointElement, iid, out);
}

Extent2d Point::ComputeRange() const {
  Extent2d range;
  range.Add(At().x, At().y);
  return range;
}

HRESULT Point::TransformGeometry(const void* matrix3d) {
  tagGPosition2d to = NumPoint2dTransformed(At(), Matrix2dOf(matrix3d));
  return SetPoint(to.x, to.y);
}

void Point::WriteGeometry(JsonWriter& json) const { WritePoint(json.Key("at"), At()); }

// The path runs from the position to itself. SVG paints such a line of no length only with round
// or square caps.
std::string Point::SvgShape(const std::string& strokeAttributes) const {
  return SvgPath().MoveTo(At()).LineTo(At()).Element(strokeAttributes, true);
}

// The position is the only key point, at index 0. The function takes the position as an argument,
// so KeyPointWith can ask about values the point doesn't hold.
bool Point::KeyPointOf(const tagGPosition2d& at, LONG index, KeyPoint& point) {
  if (index != 0) return false;
  point = {at.x, at.y, 0.0, kKeyPointEnd};
  return true;
}

bool Point::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  return values.size() == 2 && KeyPointOf(NumVector2dMake(values[0], values[1]), index, point);
}

// With a single key point there is nothing to choose, so the index isn't looked at.
HRESULT Point::MoveKeyPoint(LONG index, double x, double y) { return SetPoint(x, y); }

// The other coordinate is passed along unchanged.
HRESULT Point::SetX(double x) { return SetPoint(x, At().y); }

HRESULT Point::GetX(double* x) { return GiveValue(At().x, x); }

HRESULT Point::SetY(double y) { return SetPoint(At().x, y); }

HRESULT Point::GetY(double* y) { return GiveValue(At().y, y); }

HRESULT Point::GetPoint(double* x, double* y) { return PutPoint(At(), x, y); }

HRESULT Point::SetPoint(double x, double y) { return Assign(NumVector2dMake(x, y)); }

}  // namespace drawcore
