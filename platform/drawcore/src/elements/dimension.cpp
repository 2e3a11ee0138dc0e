/*
 * Measures lengths, angles, radii and coordinates off other drawing elements and turns them into a
 * drawn, annotated dimension. Anchors name the elements and the spots on them; measuring reads
 * these through geometry interfaces, and a dimension that does not drive is measured afresh when
 * its value is asked for. Placement finds the two points the picture hangs on, which the dimension
 * line, hit tests, drags and extent all share. User settings live in one state struct, edited
 * inside Modify. Loading takes two steps: content first, with empty anchors, then the links that
 * fill in and hold the elements.
 */
#include "drawcore/elements/dimension.h"
#include "element_links.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>

#include "com/bstr.h"
#include "com/interface_among.h"
#include "com/ref.h"
#include "com/unknown_enum.h"
#include "drawcore/document.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"
#include "drawcore/geometry_interfaces.h"
#include "geometry_json.h"
#include "out_values.h"
#include "resfile/utf8.h"
#include "planar/bsplines.h"
#include "planar/curves.h"
#include "planar/memory.h"
#include "dimension_style_read.h"
#include "dimension_text.h"
#include "svg_path.h"

namespace drawcore {

namespace {

// Asks object for interface I and calls read on it; false when it does not answer.
template <class I, class Read>
bool ReadThrough(IUnknown* object, REFIID iid, Read read) {
  // The interface is released before returning, so read must copy out what it needs and not keep
  // the pointer. The result is read's own, so false means a missing interface, a null object or a
  // failed read alike.
  I* part = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&part)))) return false;
  bool done = read(part);
  part->Release();
  return done;
}

// Indexes are zero-based. The z coordinate and the point's type are fetched because the call
// returns them, then dropped.
bool KeyPointOf(IUnknown* object, LONG index, tagGPosition2d* p) {
  return ReadThrough<IVexKeypoints>(object, IID_IVexKeypoints, [&](IVexKeypoints* points) {
    double z = 0.0;
    LONG type = 0;
    return SUCCEEDED(points->GetKeyPoint(index, &p->x, &p->y, &z, &type, nullptr));
  });
}

// Answering the line interface is the whole test, so a rectangle side that answers it counts as a
// line as well as a line element does.
bool IsLine(IUnknown* object) {
  return ReadThrough<IVexLineGeometry>(object, IID_IVexLineGeometry, [](IVexLineGeometry*) { return true; });
}

// The carrier of a line, or of an ellipse's major axis (the direction an ellipse has).
bool DirectionLineOf(IUnknown* object, tagGPosition2d* from, tagGPosition2d* to) {
  // A line whose end points cannot be read falls through to the ellipse query instead of failing
  // at once.
  if (ReadThrough<IVexLineGeometry>(object, IID_IVexLineGeometry, [&](IVexLineGeometry* line) {
        return SUCCEEDED(line->GetStartPoint(&from->x, &from->y)) && SUCCEEDED(line->GetEndPoint(&to->x, &to->y));
      }))
    return true;
  return ReadThrough<IVexEllipseGeometry>(object, IID_IVexEllipseGeometry, [&](IVexEllipseGeometry* e) {
    double major = 0.0, minor = 0.0, angle = 0.0;
    // Half axes equal within the tolerance make a circle, which has no major direction, so it is
    // refused along with failed reads. On success the second point lies one unit from the centre:
    // centre (2, 3) at angle 0 gives (3, 3). It fixes a direction, not the ellipse's extent.
    if (FAILED(e->GetCenter(&from->x, &from->y)) || FAILED(e->GetMajorRadius(&major)) ||
        FAILED(e->GetMinorRadius(&minor)) || FAILED(e->GetAngle(&angle)) ||
        std::abs(major - minor) < NumDistanceTolerance())
      return false;
    *to = NumPointPlusVector(*from, NumVector2dMake(std::cos(angle), std::sin(angle)));
    return true;
  });
}

// Arcs, circles and ellipses qualify. AnchorAt relies on this to fall back on key point 0, the
// centre.
bool HasCentre(IUnknown* object) {
  return ReadThrough<IVexArcGeometry>(object, IID_IVexArcGeometry, [](IVexArcGeometry*) { return true; }) ||
         ReadThrough<IVexCircleGeometry>(object, IID_IVexCircleGeometry, [](IVexCircleGeometry*) { return true; }) ||
         ReadThrough<IVexEllipseGeometry>(object, IID_IVexEllipseGeometry, [](IVexEllipseGeometry*) { return true; });
}

// Distance to the unlimited line through a and b, not to the stretch between them. For a (0, 0), b
// (4, 0) and p (9, 3) the component along the normal is 3 in size, though p lies beyond b.
double DistanceToCarrier(const tagGPosition2d& p, const tagGPosition2d& a, const tagGPosition2d& b) {
  tagGPosition2d along = NumVector2dUnit(NumVector2dBetween(a, b));
  return std::abs(NumVector2dDot(NumVector2dNormal(along), NumVector2dBetween(a, p)));
}

// Where the carriers of ab and cd cross; false when they are parallel.
bool CarriersCross(const tagGPosition2d& a, const tagGPosition2d& b, const tagGPosition2d& c,
                   const tagGPosition2d& d, tagGPosition2d* at) {
  tagGPosition2d u = NumVector2dBetween(a, b), v = NumVector2dBetween(c, d);
  double cross = u.x * v.y - u.y * v.x;
  // Scaling the tolerance by both lengths makes this a test on the sine of the angle between the
  // lines, so long and short lines count as parallel at the same angle.
  if (std::abs(cross) < NumZeroTolerance() * NumVector2dLength(u) * NumVector2dLength(v)) return false;
  tagGPosition2d w = NumVector2dBetween(a, c);
  // The parameter runs along ab and may leave 0..1, since carriers are unlimited. For a (0, 0), b
  // (2, 0), c (1, -1), d (1, 1): cross is 4, w is (1, -1), t is 2 / 4 = 0.5, and the point is (1,
  // 0).
  double t = (w.x * v.y - w.y * v.x) / cross;
  *at = NumPointBetween(t, a, b);
  return true;
}

// The curve of an element as a planar reference (freed with G2dCurveRefFree).
bool PlanarCurveOf(IUnknown* object, G2dCurveRef* curve) {
  return ReadThrough<IVexGeometry2d>(object, IID_IVexGeometry2d, [&](IVexGeometry2d* geometry) {
    ULONG count = 0;
    G2dCurveRef* curves = nullptr;
    if (FAILED(geometry->GetCurves(4, 0, &count, &curves)) || !curves) return false;
    int status = 0;
    // Only the first curve is handed on, and the caller then owns it. The others are freed one by
    // one, and the array holding them afterwards, so the first must be copied out before that.
    for (ULONG i = 1; i < count; ++i) G2dCurveRefFree(&curves[i], &status);
    const bool found = count > 0;
    if (found) *curve = curves[0];
    G2dFree(curves);
    return found;
  });
}

// Of the points where the curves a and b meet (bounded 1: within their own stretches, 0: their
// continuations too), the one nearest to near.
bool NearestMeeting(const G2dCurveRef& a, const G2dCurveRef& b, int bounded, const tagGPosition2d& near,
                    tagGPosition2d* at) {
  int count = 0, status = 0;
  // The intersection call fills these arrays, sized for the most points it can return. The
  // parameters ta and tb are required by the call but not used here.
  tagGPosition2d points[G2D_MAX_INTERSECTIONS];
  double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
  G2dCurveCurveIntersect(&a, &b, bounded, &count, points, ta, tb, &status);
  if (status != 0 || count <= 0) return false;
  *at = *std::min_element(points, points + count, [&](const tagGPosition2d& p, const tagGPosition2d& q) {
    // Of equally near points the first one reported wins, as min_element keeps the earliest.
    return NumDistance2d(p, near) < NumDistance2d(q, near);
  });
  return true;
}

// Where two elements meet nearest to near: their own stretches first, else their
// continuations; lines without a planar curve (rectangle sides) by their carriers.
bool MeetingPointOf(IUnknown* a, IUnknown* b, const tagGPosition2d& near, tagGPosition2d* at) {
  G2dCurveRef curveA{}, curveB{};
  // Each curve obtained here must be freed below whether or not a meeting is found, which is why
  // the two successes are kept apart.
  const bool hasA = PlanarCurveOf(a, &curveA), hasB = PlanarCurveOf(b, &curveB);
  bool found = false;
  if (hasA && hasB)
    found = NearestMeeting(curveA, curveB, 1, near, at) || NearestMeeting(curveA, curveB, 0, near, at);
  int status = 0;
  if (hasA) G2dCurveRefFree(&curveA, &status);
  if (hasB) G2dCurveRefFree(&curveB, &status);
  // Two planar curves that do not meet end the search here. The carrier route is left for pairs
  // where at least one element gave no curve.
  if (found || (hasA && hasB)) return found;
  tagGPosition2d a0{}, a1{}, b0{}, b1{};
  return IsLine(a) && IsLine(b) && DirectionLineOf(a, &a0, &a1) && DirectionLineOf(b, &b0, &b1) &&
         CarriersCross(a0, a1, b0, b1, at);
}

// The direction of a carrier from where it crosses toward side (its far end when side is
// the crossing itself).
tagGPosition2d RayToward(const tagGPosition2d& cross, const tagGPosition2d& a, const tagGPosition2d& b,
                         const tagGPosition2d& side) {
  tagGPosition2d unit = NumVector2dUnit(NumVector2dBetween(a, b));
  tagGPosition2d toSide = NumVector2dBetween(cross, side);
  // A side point on the crossing gives no direction, so the end farther from the crossing decides.
  // With the crossing at (1, 0) and ends (0, 0) and (4, 0), that is (4, 0).
  if (NumVector2dLength(toSide) < NumDistanceTolerance())
    toSide = NumVector2dBetween(cross, NumDistance2d(cross, a) > NumDistance2d(cross, b) ? a : b);
  // Only the sign of the projection matters, so side may lie off the line. Along the x axis with
  // the crossing at (1, 0), a side of (-2, 3) projects to -3 and the ray becomes (-1, 0).
  return NumVector2dDot(unit, toSide) < 0.0 ? NumVector2dScale(unit, -1.0) : unit;
}

// The length along a B-spline curve, summed over chords of its parameter range.
bool CurveLengthOf(IUnknown* measured, double* length) {
  auto* curve = dynamic_cast<BsplineCurve*>(Element::From(measured));
  if (!curve) return false;
  const BsplineCurve::Curve& numbers = curve->Geometry();
  const size_t poles = numbers.poles.size();
  // The curve's parameter range is read from knots[order - 1] to knots[poles], so there must be
  // poles + order knots. Order 4 with 6 poles needs 10 knots and runs from knots[3] to knots[6].
  if (numbers.order < 2 || numbers.knots.size() < poles + numbers.order) return false;
  const double t0 = numbers.knots[numbers.order - 1], t1 = numbers.knots[poles];
  G2dBspline view = numbers.View();
  // The chords take equal parameter steps, not equal lengths. Their sum approaches the true length
  // from below, so the result is an approximation.
  constexpr int kChords = 512;
  tagGPosition2d last{};
  int status = 0;
  G2dBsplinePointAtParam(&view, t0, &last, &status);
  *length = 0.0;
  // A failed evaluation, including that of the first point above, stops the loop through status
  // and makes the whole measurement fail.
  for (int i = 1; i <= kChords && status == 0; ++i) {
    tagGPosition2d next{};
    G2dBsplinePointAtParam(&view, t0 + (t1 - t0) * i / kChords, &next, &status);
    *length += NumDistance2d(last, next);
    last = next;
  }
  return status == 0;
}

// A line anchored as a whole (a distance to it is taken square to it).
bool IsWholeLine(const Dimension::Anchor& anchor) {
  // Key point -1 alone is not enough: a meeting anchor also has -1, and so may an anchor on an
  // element without key points.
  return anchor.keyPoint < 0 && !anchor.meeting && IsLine(anchor.element);
}

// The element must not be null; the meeting element may be. Each call is balanced by the releases
// in the destructor.
void HoldAnchor(const Dimension::Anchor& anchor) {
  anchor.element->AddRef();
  if (anchor.meeting) anchor.meeting->AddRef();
}

// The length comes from the BSTR itself, so characters after an embedded null are kept. A null
// BSTR gives an empty string.
std::wstring FromBstr(BSTR text) { return text ? std::wstring(text, text + SysStringLen(text)) : std::wstring(); }

}  // namespace

// The anchors arrive as plain pointers, and the dimension takes its own reference on each element.
// Every anchor passed in must therefore have an element, which is why Create checks first.
Dimension::Dimension(Type type, std::vector<Anchor> anchors, LONG axis, IUnknown* axisElement, double value)
    : type_(type), anchors_(std::move(anchors)), axis_(axis), axisElement_(axisElement) {
  for (Anchor& anchor : anchors_) HoldAnchor(anchor);
  if (axisElement_) axisElement_->AddRef();
  state_.value = value;
}

// A copy measures the same elements as its source, not copies of them, and holds references of its
// own so either may be destroyed first.
Dimension::Dimension(const Dimension* source)
    : Element(source),
      type_(source->type_),
      anchors_(source->anchors_),
      axis_(source->axis_),
      axisElement_(source->axisElement_),
      state_(source->state_) {
  for (Anchor& anchor : anchors_) HoldAnchor(anchor);
  if (axisElement_) axisElement_->AddRef();
}

Dimension::~Dimension() {
  // Elements can still be null here: ReadContent builds anchors without them, and ReadLinks may
  // stop before reaching them all.
  for (Anchor& anchor : anchors_) {
    if (anchor.element) anchor.element->Release();
    if (anchor.meeting) anchor.meeting->Release();
  }
  if (axisElement_) axisElement_->Release();
}

// For the types that measure one element. MeasureOf refuses the others, such as Distance or Angle,
// so these give null here, as does an element of the wrong kind.
Dimension* Dimension::Create(Type type, IUnknown* measured) {
  double value = 0.0;
  if (!measured || !MeasureOf(type, measured, &value)) return nullptr;
  return new Dimension(type, {Anchor{measured, -1, {}}}, 1, nullptr, value);
}

// For anchored types. The dimension is built first and then measured, so a wrong number of
// anchors, parallel lines for an angle or crossing lines for a distance show up as a failed
// measurement and give null.
Dimension* Dimension::Create(Type type, const std::vector<Anchor>& anchors, LONG axis, IUnknown* axisElement) {
  if (anchors.empty()) return nullptr;
  std::vector<Anchor> kept = anchors;
  for (Anchor& anchor : kept) {
    if (!anchor.element) return nullptr;
    // Interface pointers to one element can differ, so each is replaced by the element's identity.
    // EnumReferences later finds duplicates by comparing these pointers.
    if (Element* element = Element::From(anchor.element)) anchor.element = element->Identity();  // any of its interfaces
    if (Element* meeting = Element::From(anchor.meeting)) anchor.meeting = meeting->Identity();
    // A meeting replaces the key point. With -1 here CanDrive refuses to let such a distance
    // drive.
    if (anchor.meeting) anchor.keyPoint = -1;
  }
  // Axis mode 3 measures along an axis element, which must be a line. Without one the mode falls
  // back to 1, the true distance, as do modes outside 1 to 3 below.
  if (axis == 3 && !IsLine(axisElement)) axis = 1;
  auto* made = new Dimension(type, std::move(kept), axis < 1 || axis > 3 ? 1 : axis, axis == 3 ? axisElement : nullptr, 0.0);
  // Releasing the failed dimension also gives back the references its constructor took on the
  // anchors.
  if (!made->Measure(&made->state_.value)) {
    made->Release();
    return nullptr;
  }
  // An anchored dimension starts out following its elements. SetDriving can change that where
  // CanDrive allows it.
  made->state_.driving = false;
  return made;
}

// Chooses how a picked point holds on to an element: to a key point under it, else to a line as a
// whole, else to a centre, else to the nearest key point. The picked point is kept in each case,
// and no reference is taken on the element here.
Dimension::Anchor Dimension::AnchorAt(IUnknown* element, const tagGPosition2d& point) {
  Anchor anchor{element, -1, point};
  LONG count = 0, nearest = -1;
  double best = INFINITY;
  ReadThrough<IVexKeypoints>(element, IID_IVexKeypoints, [&](IVexKeypoints* points) { return SUCCEEDED(points->GetKeyPointCount(&count)); });
  for (LONG i = 0; i < count; ++i) {
    tagGPosition2d at{};
    if (!KeyPointOf(element, i, &at)) continue;
    double d = NumDistance2d(at, point);
    // The strict comparison keeps the lowest index among equally near key points, and nearest
    // stays -1 if none can be read.
    if (d < best) best = d, nearest = i;
  }
  // The tolerance grows with the coordinates, where rounding is coarser: at (300, 200) it is 501
  // times the base tolerance.
  const double near = NumDistanceTolerance() * (1.0 + std::abs(point.x) + std::abs(point.y));
  if (nearest >= 0 && best <= near)
    anchor.keyPoint = nearest;
  else if (IsLine(element))
    anchor.keyPoint = -1;
  else if (HasCentre(element))
    anchor.keyPoint = 0;
  else
    anchor.keyPoint = nearest;
  return anchor;
}

// These names are written to the JSON dump as the type, so renaming one changes the dump. A value
// outside the enumeration gives an empty name.
const char* Dimension::TypeName(Type type) {
  switch (type) {
    case Type::LineLength: return "lineLength";
    case Type::LineAngle: return "lineAngle";
    case Type::Radius: return "radius";
    case Type::Sweep: return "sweep";
    case Type::Diameter: return "diameter";
    case Type::MajorAxis: return "majorAxis";
    case Type::MinorAxis: return "minorAxis";
    case Type::ArcDiameter: return "arcDiameter";
    case Type::ArcLength: return "arcLength";
    case Type::CurveLength: return "curveLength";
    case Type::Distance: return "distance";
    case Type::Angle: return "angle";
    case Type::Angular: return "angular";
    case Type::SymmetricDiameter: return "symmetricDiameter";
    case Type::CoordinateOrigin: return "coordinateOrigin";
    case Type::Coordinate: return "coordinate";
  }
  return "";
}

// Groups the types into the kind numbers callers see through GetDimensionType. JogPossible,
// MarkText, Describe and DrawnLine decide by these numbers, so a new type or a moved one changes
// its mark, its jog, its record and where its line lies.
LONG Dimension::KindOf(Type type) {
  switch (type) {
    case Type::LineLength:
    case Type::Distance: return 1;
    case Type::Radius:
    case Type::MajorAxis:
    case Type::MinorAxis: return 2;
    case Type::LineAngle:
    case Type::Angle:
    case Type::Angular: return 3;
    case Type::ArcDiameter: return 4;
    case Type::Diameter: return 5;
    case Type::ArcLength:
    case Type::CurveLength: return 6;
    case Type::Sweep: return 7;
    case Type::CoordinateOrigin:
    case Type::Coordinate: return 8;
    case Type::SymmetricDiameter: return 9;
  }
  return 0;
}

const CLSID& Dimension::ClassId() const { return CLSID_Dimension; }

void* Dimension::KindInterface(REFIID iid) {
  // The format interface belongs to the member format_, not to the dimension object, so it needs a
  // cast of its own before the list of directly implemented interfaces is tried.
  if (iid == IID_IVexDimensionFormat) return static_cast<IVexDimensionFormat*>(&format_);
  return com::InterfaceAmong<IVexDimension, IVexDimensionDescriptor, IVexDimensionReferences>(
      this, iid, {IID_IVexDimension, IID_IVexDimensionDescriptor, IID_IVexDimensionReferences});
}

// The one way in for edits of format fields: change works on the state's own format while Modify
// is in progress, so several fields can be set as a single modification.
HRESULT Dimension::ChangeFormat(const std::function<void(DimensionStyleData&)>& change) {
  return Modify([&] {
    change(state_.format);
    return S_OK;
  });
}

HRESULT Dimension::TakeStyle(const wchar_t* name) {
  return AdoptDimensionStyle(*this, OwnerDocument(), name, state_.format, state_.styleName, state_.styleKey);
}

HRESULT Dimension::GetStyleKey(LONG* key) { return GiveValue(state_.styleKey, key); }

// Types that can only follow their elements answer false. A distance may drive only between two
// key points in axis mode 1; whole lines and meetings have key point -1 and are turned down.
bool Dimension::CanDrive() const {
  switch (type_) {
    case Type::CurveLength:
    case Type::ArcLength:
    case Type::Angle:
    case Type::Angular:
    case Type::SymmetricDiameter:
    case Type::CoordinateOrigin:
    case Type::Coordinate: return false;
    case Type::Distance:  // two points at their true distance
      return axis_ == 1 && anchors_.size() == 2 && anchors_[0].keyPoint >= 0 && anchors_[1].keyPoint >= 0;
    default: return true;
  }
}

// Radii and axes, diameters and coordinates can take a jog; lengths, angles, arc lengths and
// symmetric diameters cannot.
bool Dimension::JogPossible() const {
  const LONG kind = Kind();
  return kind == 2 || kind == 4 || kind == 5 || kind == 8;
}

bool Dimension::AnchorPoint(const Anchor& anchor, tagGPosition2d* point) {
  // The meeting must be tested before the key point, since a meeting anchor also has key point -1.
  // Its stored point picks the nearest of several meetings.
  if (anchor.meeting) return MeetingPointOf(anchor.element, anchor.meeting, anchor.point, point);
  if (anchor.keyPoint < 0) {
    *point = anchor.point;
    return true;
  }
  // A key point is read from the element on each call, so it follows the element; the stored point
  // used above stays where it was picked.
  return KeyPointOf(anchor.element, anchor.keyPoint, point);
}

// Anchored types are worked out from the anchors' points and lines, the rest from the first
// anchor's element through MeasureOf. The result is not stored unless the caller passes the
// state's own field.
bool Dimension::Measure(double* value) const {
  switch (type_) {
    case Type::Distance:
    case Type::Coordinate:
    case Type::SymmetricDiameter:
      if (!MeasureDistance(value)) return false;
      // With halfFull set the distance from the symmetry line counts twice: 12 becomes 24.
      if (type_ == Type::SymmetricDiameter && state_.halfFull) *value *= 2.0;
      return true;
    case Type::CoordinateOrigin:
      *value = 0.0;
      return true;
    case Type::Angle:
    case Type::Angular:
      return MeasureAngle(value);
    default:
      return MeasureOf(type_, anchors_[0].element, value);
  }
}

// Two points by the axis mode; a point and a whole line (or two parallel lines) square to
// the line.
bool Dimension::MeasureDistance(double* value) const {
  // Exactly two anchors are needed. A whole line whose direction cannot be read is treated below
  // as the point it was picked at.
  if (anchors_.size() != 2) return false;
  const Anchor& a = anchors_[0];
  const Anchor& b = anchors_[1];
  tagGPosition2d a0{}, a1{}, b0{}, b1{}, pa{}, pb{};
  const bool lineA = IsWholeLine(a) && DirectionLineOf(a.element, &a0, &a1);
  const bool lineB = IsWholeLine(b) && DirectionLineOf(b.element, &b0, &b1);
  if (lineA && lineB) {
    tagGPosition2d cross{};
    // Lines that cross have no single distance. Parallel ones are equally far apart everywhere, so
    // one end of the first line is enough to measure from.
    if (CarriersCross(a0, a1, b0, b1, &cross)) return false;
    *value = DistanceToCarrier(a0, b0, b1);
    return true;
  }
  if (lineA || lineB) {
    if (!AnchorPoint(lineA ? b : a, &pa)) return false;
    *value = lineA ? DistanceToCarrier(pa, a0, a1) : DistanceToCarrier(pa, b0, b1);
    return true;
  }
  if (!AnchorPoint(a, &pa) || !AnchorPoint(b, &pb)) return false;
  tagGPosition2d d = NumVector2dBetween(pa, pb);
  // For points (1, 2) and (4, 6) the difference is (3, 4): mode 2 gives 3, or 4 when vertical is
  // set, mode 3 gives the part along the axis element, and the default gives 5.
  switch (axis_) {
    case 2: *value = std::abs(state_.vertical ? d.y : d.x); return true;
    case 3: {
      tagGPosition2d x0{}, x1{};
      if (!DirectionLineOf(axisElement_, &x0, &x1)) return false;
      *value = std::abs(NumVector2dDot(d, NumVector2dUnit(NumVector2dBetween(x0, x1))));
      return true;
    }
    default: *value = NumVector2dLength(d); return true;
  }
}

// Between two lines on the sides their anchors were taken on, or at a vertex between two
// points; the reflex flag takes the angle the other way round.
bool Dimension::MeasureAngle(double* value) const {
  tagGPosition2d apex{}, u{}, v{};
  if (!AngleRays(&apex, &u, &v)) return false;
  // The size of the turn is taken, so the order of the two rays does not matter. With reflex set,
  // pi / 3 becomes 5 pi / 3.
  double angle = std::abs(NumVector2dAngle(u, v));
  *value = state_.reflex ? 2.0 * std::numbers::pi - angle : angle;
  return true;
}

// Finds the vertex and the two rays of an angular dimension; types without an angle return false.
// The rays keep the lengths of their measured stretches, except for Angle, where they are unit
// vectors and RayReach supplies the length.
bool Dimension::AngleRays(tagGPosition2d* apex, tagGPosition2d* u, tagGPosition2d* v) const {
  if (type_ == Type::Angular) {
    tagGPosition2d p{}, q{};
    // The first anchor is the vertex and the other two are the ends, so the anchor order matters.
    // A ray shorter than the distance tolerance has no direction and is refused below.
    if (anchors_.size() != 3 || !AnchorPoint(anchors_[0], apex) || !AnchorPoint(anchors_[1], &p) ||
        !AnchorPoint(anchors_[2], &q))
      return false;
    *u = NumVector2dBetween(*apex, p);
    *v = NumVector2dBetween(*apex, q);
    return NumVector2dLength(*u) >= NumDistanceTolerance() && NumVector2dLength(*v) >= NumDistanceTolerance();
  }
  if (type_ == Type::Angle) {
    tagGPosition2d a0{}, a1{}, b0{}, b1{}, pa{}, pb{};
    if (anchors_.size() != 2 || !DirectionLineOf(anchors_[0].element, &a0, &a1) ||
        !DirectionLineOf(anchors_[1].element, &b0, &b1) || !CarriersCross(a0, a1, b0, b1, apex))
      return false;
    // The anchors' points say which side of the crossing each line was picked on. Two crossing
    // lines form four angles, and these points select one of them.
    AnchorPoint(anchors_[0], &pa);
    AnchorPoint(anchors_[1], &pb);
    *u = RayToward(*apex, a0, a1, pa);
    *v = RayToward(*apex, b0, b1, pb);
    return true;
  }
  tagGPosition2d from{}, to{};
  if (type_ == Type::Sweep) {  // from the centre to the arc's ends
    if (!KeyPointOf(Measured(), 0, apex) || !Placement(&from, &to)) return false;
    *u = NumVector2dBetween(*apex, from);
    *v = NumVector2dBetween(*apex, to);
    return true;
  }
  // The horizontal ray gets the length of the line: from (1, 1) to (4, 5) the line's ray is (3, 4)
  // and the horizontal one is (5, 0).
  if (type_ == Type::LineAngle) {  // from the horizontal through the line's start
    if (!Placement(&from, &to)) return false;
    *apex = from;
    *v = NumVector2dBetween(from, to);
    *u = {NumVector2dLength(*v), 0.0};
    return true;
  }
  return false;
}

// How far the measured geometry extends from the vertex along a ray. For Angle it is the farther
// line end: with the vertex at (0, 0), direction (1, 0) and ends (2, 0) and (6, 0), the result is
// 6. It is negative when both ends lie behind the vertex.
double Dimension::RayReach(size_t ray, const tagGPosition2d& apex, const tagGPosition2d& u) const {
  const tagGPosition2d unit = NumVector2dUnit(u);
  tagGPosition2d a{}, b{};
  if (type_ == Type::Angle && ray < anchors_.size() && DirectionLineOf(anchors_[ray].element, &a, &b))
    return std::max(NumVector2dDot(unit, NumVector2dBetween(apex, a)), NumVector2dDot(unit, NumVector2dBetween(apex, b)));
  return NumVector2dLength(u);  // a ray to a measured point, or to an arc's end
}

double Dimension::Shown() const {
  // An override value wins over everything. Otherwise a driving dimension, or one whose elements
  // have all left the document, shows its stored value, and the rest are measured now.
  if (state_.hasOverrideValue) return state_.overrideValue;
  double value = state_.value;
  if (!state_.driving && !MeasuresNothing()) Measure(&value);
  return value;
}

// Needs no dimension, so Create can test an element before building one. It knows only the types
// that measure a single element; the others end in the default and give false.
bool Dimension::MeasureOf(Type type, IUnknown* measured, double* value) {
  switch (type) {
    case Type::LineLength:
      return ReadThrough<IVexLineGeometry>(measured, IID_IVexLineGeometry,
                                           [&](IVexLineGeometry* line) { return SUCCEEDED(line->GetLength(value)); });
    case Type::LineAngle:
      return ReadThrough<IVexLineGeometry>(measured, IID_IVexLineGeometry,
                                           [&](IVexLineGeometry* line) { return SUCCEEDED(line->GetAngle(value)); });
    case Type::Radius:
      // The arc is asked first and the circle only when that fails.
      return ReadThrough<IVexArcGeometry>(measured, IID_IVexArcGeometry,
                                          [&](IVexArcGeometry* arc) { return SUCCEEDED(arc->GetRadius(value)); }) ||
             ReadThrough<IVexCircleGeometry>(measured, IID_IVexCircleGeometry,
                                             [&](IVexCircleGeometry* c) { return SUCCEEDED(c->GetRadius(value)); });
    case Type::ArcDiameter:
      return ReadThrough<IVexArcGeometry>(measured, IID_IVexArcGeometry, [&](IVexArcGeometry* arc) {
        if (FAILED(arc->GetRadius(value))) return false;
        *value *= 2.0;
        return true;
      });
    case Type::ArcLength:
      return ReadThrough<IVexArcGeometry>(measured, IID_IVexArcGeometry,
                                          [&](IVexArcGeometry* arc) { return SUCCEEDED(arc->GetLength(value)); });
    case Type::CurveLength:
      // Two conditions apply: the object answers the B-spline interface, and CurveLengthOf finds a
      // BsplineCurve behind it.
      return ReadThrough<IVexBsplineCurveGeometry>(measured, IID_IVexBsplineCurveGeometry,
                                                   [&](IVexBsplineCurveGeometry*) { return CurveLengthOf(measured, value); });
    case Type::Sweep:
      return ReadThrough<IVexArcGeometry>(measured, IID_IVexArcGeometry, [&](IVexArcGeometry* arc) {
        if (FAILED(arc->GetSweepAngle(value))) return false;
        *value = std::abs(*value);
        return true;
      });
    case Type::Diameter:
      return ReadThrough<IVexCircleGeometry>(measured, IID_IVexCircleGeometry,
                                             [&](IVexCircleGeometry* c) { return SUCCEEDED(c->GetDiameter(value)); });
    case Type::MajorAxis:
    case Type::MinorAxis:  // the full axis, end to end; an elliptical arc's is its ellipse's
      return ReadThrough<IVexEllipseGeometry>(measured, IID_IVexEllipseGeometry,
                                              [&](IVexEllipseGeometry* e) {
                                                HRESULT hr = type == Type::MajorAxis ? e->GetMajorRadius(value)
                                                                                     : e->GetMinorRadius(value);
                                                *value *= 2.0;
                                                return SUCCEEDED(hr);
                                              }) ||
             ReadThrough<IVexEllipticalArc2d>(measured, IID_IVexEllipticalArc2d, [&](IVexEllipticalArc2d* arc) {
               G2dArc record{};
               if (FAILED(arc->GetCurve(&record))) return false;
               // The larger half axis counts as the major one whichever vector holds it. Vectors
               // (3, 4) and (0, 2) have lengths 5 and 2, so MajorAxis gives 10 and MinorAxis gives
               // 4.
               const double a = std::hypot(record.ellipse.major.x, record.ellipse.major.y);
               const double b = std::hypot(record.ellipse.minor.x, record.ellipse.minor.y);
               *value = 2.0 * (type == Type::MajorAxis ? std::max(a, b) : std::min(a, b));
               return true;
             });
    default:
      return false;
  }
}

// A rectangle side is not an element of its own, so its rectangle stands for it.
Element* Dimension::MeasuredElement() const {
  if (RectangleSide* side = RectangleSide::From(Measured())) return side->Owner();
  return Element::From(Measured());
}

// Finds the two points the dimension line runs between. DrawnLine, PartAt, DragPart, PlaceAt and
// ComputeRange all build on them, and AngleRays takes them for sweeps and line angles, so a change
// here moves the picture and the hit tests together.
bool Dimension::Placement(tagGPosition2d* from, tagGPosition2d* to) const {
  IUnknown* measured = Measured();
  switch (type_) {
    case Type::LineLength:
    case Type::LineAngle:
      return ReadThrough<IVexLineGeometry>(measured, IID_IVexLineGeometry, [&](IVexLineGeometry* line) {
        return SUCCEEDED(line->GetStartPoint(&from->x, &from->y)) && SUCCEEDED(line->GetEndPoint(&to->x, &to->y));
      });
    case Type::Radius:
      // Key point 0 is the centre. The rim point is key point 3 where the element has one, else
      // key point 1.
      return KeyPointOf(measured, 0, from) && (KeyPointOf(measured, 3, to) || KeyPointOf(measured, 1, to));
    case Type::Diameter:
    case Type::ArcDiameter:
      // The line must run across the whole circle, so the centre is replaced by the point opposite
      // the rim point: centre (0, 0) and rim (5, 0) give (-5, 0).
      if (!KeyPointOf(measured, 0, from) || !(KeyPointOf(measured, 3, to) || KeyPointOf(measured, 1, to))) return false;
      *from = NumPointBetween(-1.0, *from, *to);  // the rim point opposite
      return true;
    case Type::Sweep:
    case Type::ArcLength:
      return KeyPointOf(measured, 1, from) && KeyPointOf(measured, 2, to);
    case Type::CurveLength: {
      LONG count = 0;
      ReadThrough<IVexKeypoints>(measured, IID_IVexKeypoints, [&](IVexKeypoints* p) { return SUCCEEDED(p->GetKeyPointCount(&count)); });
      // The curve's ends are its first and last key points, so fewer than two cannot place it.
      return count > 1 && KeyPointOf(measured, 0, from) && KeyPointOf(measured, count - 1, to);
    }
    case Type::MajorAxis:
      // Key points 1 and 3 are the opposite ends of the major axis, and 2 and 4 those of the minor
      // one.
      return KeyPointOf(measured, 3, from) && KeyPointOf(measured, 1, to);
    case Type::MinorAxis:
      return KeyPointOf(measured, 4, from) && KeyPointOf(measured, 2, to);
    case Type::CoordinateOrigin:
      // An origin has one anchor, so both points coincide. Code that divides by the distance
      // between them has to allow for zero.
      if (!AnchorPoint(anchors_[0], from)) return false;
      *to = *from;
      return true;
    default: {
      // Between the anchors' points (a whole line stands for the foot of the other point).
      const Anchor& a = anchors_[anchors_.size() == 3 ? 1 : 0];
      // With three anchors the first is the vertex of the angle, so the line runs between the
      // second and the last.
      const Anchor& b = anchors_.back();
      if (!AnchorPoint(a, from) || !AnchorPoint(b, to)) return false;
      tagGPosition2d l0{}, l1{};
      // Drops a point square onto the line through l0 and l1, which must be filled before the
      // call. With (0, 0) and (10, 0), the point (3, 4) lands on (3, 0).
      auto foot = [&](const tagGPosition2d& p) {
        tagGPosition2d u = NumVector2dUnit(NumVector2dBetween(l0, l1));
        return NumPointPlusVector(l0, NumVector2dScale(u, NumVector2dDot(u, NumVector2dBetween(l0, p))));
      };
      // Only one end is moved. For two whole lines the second keeps its picked point and the first
      // takes the foot of it, so the dimension line stands square to both.
      if (IsWholeLine(a) && DirectionLineOf(a.element, &l0, &l1)) *from = foot(*to);
      else if (IsWholeLine(b) && DirectionLineOf(b.element, &l0, &l1)) *to = foot(*from);
      return true;
    }
  }
}

std::wstring Dimension::ValueText() const {
  // An override text replaces the number entirely, including an override value. When it is empty
  // the shown value is formatted as an angle or a length.
  if (!state_.texts[kOverride].empty()) return state_.texts[kOverride];
  return IsAngular() ? FormatDimensionAngle(state_.format, Shown()) : FormatDimensionLength(state_.format, Shown());
}

// Radii and axes get R, diameters get the diameter sign; other kinds carry no mark.
std::wstring Dimension::MarkText() const {
  const LONG kind = Kind();
  if (kind == 2) return L"R";
  if (kind == 4 || kind == 5 || kind == 9) return L"\u2300";
  return L"";
}

std::wstring Dimension::DisplayText() const {
  const std::wstring* texts = state_.texts;
  std::wstring line = texts[kPrefix] + MarkText() + ValueText() + texts[kSuffix];
  // With a base line of R5, upper 0.1, lower 0.2 and class H7, type 2 gives "R5 +0.1 -0.2", type 3
  // "R5 H7" and type 6 "(R5)". Type 4 discards the base line and gives "0.1 / 0.2". Types 1, 5 and
  // 7 leave it plain.
  switch (state_.displayType) {
    case 2: line += L" +" + texts[kUpper] + L" -" + texts[kLower]; break;
    case 3: line += L" " + texts[kClass]; break;
    case 4: line = texts[kUpper] + L" / " + texts[kLower]; break;
    case 6: line = L"(" + line + L")"; break;
    default: break;
  }
  return line;
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Dimension::ComputeRange() const {
  // Covers the measured points and the positions put down by the user. It stays empty when the
  // elements give no points and nothing has been placed.
  Extent2d range;
  tagGPosition2d from{}, to{};
  if (Placement(&from, &to)) {
    range.Add(from.x, from.y);
    range.Add(to.x, to.y);
  }
  if (state_.placed) range.Add(state_.at.x, state_.at.y);
  if (state_.jogPlaced) range.Add(state_.jogPoint.x, state_.jogPoint.y);
  return range;
}

void Dimension::WriteGeometry(JsonWriter& json) const {
  static const char* const kTextNames[kTextCount] = {"prefix", "suffix", "subfix", "superfix",
                                                     "overrideText", "upperTolerance", "lowerTolerance", "toleranceClass"};
  // The dump writes keys in order.
  std::map<std::string, std::function<void()>> fields;
  // Fields are collected in a map and written at the end, so the order of these statements does
  // not affect the output. The lambdas refer to locals, which must live until the final loop has
  // run.
  fields["axis"] = [&] { json.Value(axis_); };
  fields["displayType"] = [&] { json.Value(state_.displayType); };
  fields["driving"] = [&] { json.Value(state_.driving); };
  Element* measured = MeasuredElement();
  fields["element"] = [&] { json.Value(measured ? measured->Id() : 0); };
  if (type_ == Type::SymmetricDiameter) fields["halfFull"] = [&] { json.Value(state_.halfFull); };
  fields["inspection"] = [&] { json.Value(state_.inspection != 0); };
  if (JogPossible()) fields["jog"] = [&] { json.Value(state_.jog); };
  fields["kind"] = [&] { json.Value(Kind()); };
  fields["measured"] = [&] {
    json.BeginArray();
    for (const Anchor& anchor : anchors_) {
      RectangleSide* side = RectangleSide::From(anchor.element);
      Element* element = side ? side->Owner() : Element::From(anchor.element);
      json.Value(element ? element->Id() : 0);
    }
    json.EndArray();
  };
  RectangleSide* side = RectangleSide::From(Measured());
  if (side) fields["member"] = [&] { json.Value(resfile::WideToUtf8Lossy(side->Name())); };
  fields["style"] = [&] { json.Value(resfile::WideToUtf8Lossy(state_.styleName)); };
  fields["text"] = [&] { json.Value(resfile::WideToUtf8Lossy(DisplayText())); };
  // Written only when the value is hidden, so a missing key means it is shown.
  if (!valueShown_) fields["valueShown"] = [&] { json.Value(false); };
  // The index is captured by value because the writer runs after this loop has ended; a reference
  // would no longer name the right text.
  for (int i = 0; i < kTextCount; ++i)
    if (!state_.texts[i].empty()) fields[kTextNames[i]] = [&, i] { json.Value(resfile::WideToUtf8Lossy(state_.texts[i])); };
  fields["type"] = [&] { json.Value(TypeName(type_)); };
  fields["value"] = [&] { json.Value(Shown()); };
  for (const auto& [key, write] : fields) {
    json.Key(key);
    write();
  }
}

// ---- IVexDimension ------------------------------------------------------------------------

HRESULT Dimension::GetDimensionType(LONG* kind) { return GiveValue(Kind(), kind); }

HRESULT Dimension::GetValue(double* value) {
  if (!value) return E_POINTER;
  // A driving dimension reports its stored value, any other what it measures now. Unlike Shown,
  // this ignores an override value and reports a failed measurement as an error.
  if (state_.driving) {
    *value = state_.value;
    return S_OK;
  }
  return Measure(value) ? S_OK : E_UNEXPECTED;
}

HRESULT Dimension::SetValue(double value) {
  if (!std::isfinite(value)) return E_INVALIDARG;
  // Lengths must be greater than zero, while angles may be zero or negative. Setting a value also
  // drops an override value, which would otherwise hide it.
  if (!IsAngular() && !(value > 0.0)) return E_INVALIDARG;
  return Modify([&] {
    state_.value = value;
    state_.hasOverrideValue = false;
    return S_OK;
  });
}

HRESULT Dimension::GetDriving(VARIANT_BOOL* driving) {
  return GiveValue<VARIANT_BOOL>(state_.driving ? VARIANT_TRUE : VARIANT_FALSE, driving);
}

HRESULT Dimension::SetDriving(VARIANT_BOOL driving) {
  // A type that cannot drive is left unchanged and reported with S_FALSE, which still counts as
  // success to callers that test only for failure.
  if (driving && !CanDrive()) return S_FALSE;
  return Modify([&] {
    // A dimension that starts to drive keeps what it measures now.
    if (driving && !state_.driving) Measure(&state_.value);
    // The flag is set after the comparison above, which needs the old value to notice that driving
    // is being switched on.
    state_.driving = driving != 0;
    return S_OK;
  });
}

// A dimension whose elements no longer give its value keeps a written value as its own.
HRESULT Dimension::GetDirectWrite(short* flag) {
  return GiveValue<short>(MeasuresNothing() ? VARIANT_TRUE : VARIANT_FALSE, flag);
}

namespace {

// Whether what an anchor measures (a side: its rectangle) is still in a document.
bool DimensionAnchorPresent(IUnknown* measured) {
  // A side is judged by its rectangle. A null or unknown object, or an element that is free of any
  // document, counts as absent.
  RectangleSide* side = RectangleSide::From(measured);
  const Element* element = side ? side->Owner() : Element::From(measured);
  return element && !element->IsFree();
}

}  // namespace

bool Dimension::MeasuresNothing() const {
  // One anchor still present is enough to count as measuring, even if the others are gone.
  for (const Anchor& anchor : anchors_)
    if (DimensionAnchorPresent(anchor.element)) return false;
  return true;
}

HRESULT Dimension::SetJog(short jog) {
  // Kinds without a jog accept the call and do nothing. Switching a jog off also forgets its
  // point, so switching it on again asks for a new one.
  if (!JogPossible()) return S_OK;
  return Modify([&] {
    state_.jog = jog != 0;
    if (!state_.jog) state_.jogPlaced = false;
    return S_OK;
  });
}

HRESULT Dimension::GetJog(short* jog) { return GiveValue<short>(state_.jog ? VARIANT_TRUE : VARIANT_FALSE, jog); }

HRESULT Dimension::GetJogPointNeeded(short* needed) {
  // True between switching the jog on and placing its point with PlaceJog.
  return GiveValue<short>(state_.jog && !state_.jogPlaced ? VARIANT_TRUE : VARIANT_FALSE, needed);
}

HRESULT Dimension::SetMeasureSide(LONG side) {
  return Modify([&] {
    state_.side = side;
    return S_OK;
  });
}

// The fraction runs from 0 at the first measured point to 1 at the second. Values outside that
// range are accepted and put the text beyond the ends.
HRESULT Dimension::SetTextPosition(double fraction) {
  if (!std::isfinite(fraction)) return E_INVALIDARG;
  return Modify([&] {
    state_.textPosition = fraction;
    return S_OK;
  });
}

// The record keeps the length as lineRatio, a multiple of its text height.
HRESULT Dimension::SetLineLength(double length) {
  // The length is divided by the text height, which must therefore be positive. A length of 10 at
  // height 2.5 is kept as ratio 4, so a later change of text height scales the line too.
  if (!std::isfinite(length) || length < 0.0 || !(state_.format.textHeight > 0.0)) return E_INVALIDARG;
  return Modify([&] {
    state_.format.lineRatio = length / state_.format.textHeight;
    return S_OK;
  });
}

HRESULT Dimension::GetLineLength(double* length) {
  return GiveValue(state_.format.lineRatio * state_.format.textHeight, length);
}

HRESULT Dimension::SetOverrideText(BSTR text) {
  return Modify([&] {
    // An empty or null text brings the formatted value back, since ValueText uses the override
    // only when it is not empty.
    state_.texts[kOverride] = FromBstr(text);
    state_.hasOverrideValue = false;
    return S_OK;
  });
}

HRESULT Dimension::SetText(Text which, BSTR text) {
  return Modify([&] {
    state_.texts[which] = FromBstr(text);
    return S_OK;
  });
}

HRESULT Dimension::GetText(Text which, BSTR* text) {
  // The string is a new BSTR that the caller must free.
  if (!text) return E_POINTER;
  *text = SysAllocString(state_.texts[which].c_str());
  return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT Dimension::SetDisplayType(LONG type) {
  if (type < 1 || type > 7) return E_INVALIDARG;
  return Modify([&] {
    state_.displayType = type;
    return S_OK;
  });
}

HRESULT Dimension::GetDisplayType(LONG* type) { return GiveValue(state_.displayType, type); }

// Only the picture changes: the views redraw the dimension, undo keeps nothing.
HRESULT Dimension::SetDisplayFlag(short on) {
  // Setting the flag to what it already is returns early, so the views are not asked to redraw for
  // nothing.
  if ((on != 0) == valueShown_) return S_OK;
  valueShown_ = on != 0;
  // A dimension outside a document has no views to tell. The flag is kept outside the state, so
  // WriteContent does not store it.
  if (OwnerDocument() && !IsFree()) OwnerDocument()->AnnounceChanged(this, Range());
  return S_OK;
}

HRESULT Dimension::GetDisplayFlag(short* on) { return GiveValue<short>(valueShown_ ? VARIANT_TRUE : VARIANT_FALSE, on); }

HRESULT Dimension::SetReflex(short flag) {
  return Modify([&] {
    state_.reflex = flag != 0;
    return S_OK;
  });
}

HRESULT Dimension::GetReflex(short* flag) { return GiveValue<short>(state_.reflex ? VARIANT_TRUE : VARIANT_FALSE, flag); }

HRESULT Dimension::SetHalfFull(short full) {
  // The flag has meaning only for symmetric diameters, where Measure doubles the distance; other
  // types accept the call and ignore it.
  if (type_ != Type::SymmetricDiameter) return S_OK;
  return Modify([&] {
    state_.halfFull = full != 0;
    return S_OK;
  });
}

HRESULT Dimension::GetHalfFull(short* full) {
  return GiveValue<short>(state_.halfFull ? VARIANT_TRUE : VARIANT_FALSE, full);
}

HRESULT Dimension::SetInspection(LONG flag) {
  return Modify([&] {
    state_.inspection = flag != 0;
    return S_OK;
  });
}

HRESULT Dimension::GetInspection(LONG* flag) { return GiveValue(state_.inspection, flag); }

HRESULT Dimension::PlaceAt(IUnknown*, double x, double y, LONG, LONG, LONG flag) {
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  tagGPosition2d from{}, to{};
  // The measured points are taken before the modification starts. If they cannot be found, the
  // position is still kept but the measuring direction stays as it was.
  const bool known = Placement(&from, &to);
  return Modify([&] {
    state_.placed = true;
    state_.at = {x, y};
    // An implicit axis measures square to the side the dimension line was put on: beside
    // the points (left or right of both) measures vertically.
    if (axis_ == 2 && known && flag != 1) {
      // With points (0, 0) and (10, 5), a spot at (12, 3) is beside and within their heights, so
      // the dimension measures vertically. At (12, 9) or (5, 8) it measures horizontally. Flag 1
      // skips this choice.
      const bool beside = x < std::min(from.x, to.x) || x > std::max(from.x, to.x);
      const bool within = y >= std::min(from.y, to.y) && y <= std::max(from.y, to.y);
      state_.vertical = beside && within;
    }
    return S_OK;
  });
}

HRESULT Dimension::PlaceBeforeJog(IUnknown* view, double x, double y) { return PlaceAt(view, x, y, 0, 0, 0); }

HRESULT Dimension::PlaceJog(IUnknown*, double x, double y, LONG, LONG, LONG) {
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  // A point without a jog is ignored, so SetJog has to come first.
  if (!state_.jog) return S_OK;
  return Modify([&] {
    state_.jogPlaced = true;
    state_.jogPoint = {x, y};
    return S_OK;
  });
}

HRESULT Dimension::PartAt(IUnknown*, double x, double y, LONG, LONG, LONG* part) {
  if (!part) return E_POINTER;
  *part = 0;
  tagGPosition2d from{}, to{}, p{x, y};
  if (!Placement(&from, &to)) return S_OK;
  // The catch radius is a twentieth of the distance between the measured points, 5 for points 100
  // apart, and never falls below the distance tolerance.
  const double reach = std::max(0.05 * NumDistance2d(from, to), NumDistanceTolerance());
  // Where the spots overlap, the jog point (3) wins over the text (2) and the text over the placed
  // position (1). DragPart expects the same numbers; 0 means nothing was hit.
  if (state_.jogPlaced && NumDistance2d(p, state_.jogPoint) <= reach) *part = 3;
  else if (NumDistance2d(p, NumPointBetween(state_.textPosition, from, to)) <= reach) *part = 2;
  else if (state_.placed && NumDistance2d(p, state_.at) <= reach) *part = 1;
  return S_OK;
}

HRESULT Dimension::DragPart(IUnknown* view, double x, double y, LONG, LONG, LONG part, LONG mode) {
  switch (part) {
    case 1: return PlaceAt(view, x, y, 0, 0, mode);
    case 3: return PlaceJog(view, x, y, 0, 0, mode);
    case 2: {
      tagGPosition2d from{}, to{};
      if (!Placement(&from, &to)) return S_OK;
      tagGPosition2d along = NumVector2dBetween(from, to);
      double length2 = NumVector2dDot(along, along);
      // Coinciding points, as for a coordinate origin, give no line to slide the text along, so
      // the drag is ignored rather than divided by zero.
      if (length2 <= 0.0) return S_OK;
      // The drag point is projected onto the line as a fraction. From (0, 0) to (10, 0), a drag to
      // (4, 7) gives 40 / 100 = 0.4.
      return SetTextPosition(NumVector2dDot(along, NumVector2dBetween(from, {x, y})) / length2);
    }
    default: return S_OK;
  }
}

// A dimension reports itself as having no members: the count is zero and any index is refused,
// with the output pointer cleared first.
HRESULT Dimension::HasMembers(short* has) { return GiveValue<short>(0, has); }
HRESULT Dimension::GetMemberCount(LONG* count) { return GiveValue<LONG>(0, count); }
HRESULT Dimension::GetMember(LONG, IUnknown** member) {
  if (member) *member = nullptr;
  return member ? E_INVALIDARG : E_POINTER;
}

HRESULT Dimension::GetMeasuredCount(LONG* count) { return GiveValue(static_cast<LONG>(anchors_.size()), count); }

HRESULT Dimension::GetMeasured(LONG index, IUnknown** object, LONG* keyPoint) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The index starts at 1. The caller receives a reference it must release, and may pass null for
  // the key point.
  if (index < 1 || index > static_cast<LONG>(anchors_.size())) return E_INVALIDARG;
  const Anchor& anchor = anchors_[index - 1];
  anchor.element->AddRef();
  *object = anchor.element;
  if (keyPoint) *keyPoint = anchor.keyPoint;
  return S_OK;
}

HRESULT Dimension::SetOverrideValue(double value) {
  if (!std::isfinite(value)) return E_INVALIDARG;
  return Modify([&] {
    // The override is shown in place of the measured or stored value without changing either.
    // SetValue and SetOverrideText switch it off.
    state_.hasOverrideValue = true;
    state_.overrideValue = value;
    return S_OK;
  });
}

// ---- IVexDimensionDescriptor, IVexDimensionReferences -------------------------------------

HRESULT Dimension::Describe(BYTE* record) {
  if (!record) return E_POINTER;
  // The caller's buffer must hold at least kRecordSize bytes. Bytes not set below stay zero.
  std::fill(record, record + kRecordSize, BYTE{0});
  DWORD flags = 0;
  BYTE type = kTypeOneElement;
  switch (Kind()) {
    case 1:
      type = kTypeLength;
      // The axis flags apply to lengths and distances only. Axis mode 1, the true distance, sets
      // neither.
      if (axis_ == 2) flags = kFlagImplicitAxis;
      if (axis_ == 3 && axisElement_) flags = kFlagExplicitAxis;
      break;
    case 3:
    case 7: type = kTypeAngle; break;
    case 8: type = kTypeCoordinate; break;
    case 9: type = kTypeSymmetric; break;
    default: break;
  }
  record[0] = type;
  // The flags go to bytes 4 to 7, copied bytewise because a byte buffer need not be aligned for a
  // DWORD.
  std::memcpy(record + 4, &flags, sizeof flags);
  return S_OK;
}

HRESULT Dimension::EnumReferences(IEnumUnknown** references) {
  if (!references) return E_POINTER;
  std::vector<IUnknown*> elements;
  for (const Anchor& anchor : anchors_)
    if (DimensionAnchorPresent(anchor.element) &&
        std::find(elements.begin(), elements.end(), anchor.element) == elements.end())
      elements.push_back(anchor.element);
  *references = com::UnknownEnum::Create(elements);
  return S_OK;
}

HRESULT Dimension::GetAxisElement(IUnknown** axis) {
  if (!axis) return E_POINTER;
  *axis = axisElement_;
  // Having no axis element is not an error: the output is null and the result S_FALSE.
  if (!axisElement_) return S_FALSE;
  axisElement_->AddRef();
  return S_OK;
}

HRESULT Dimension::GetOverrideValue(double* value) {
  return GiveValue(state_.hasOverrideValue ? state_.overrideValue : 0.0, value);
}

namespace {

double DimensionSegmentDistance(const tagGPosition2d& p, const tagGPosition2d& a, const tagGPosition2d& b) {
  const tagGPosition2d ab = NumVector2dBetween(a, b);
  const double length2 = NumVector2dDot(ab, ab);
  // Clamping keeps the nearest point on the segment. For p (5, 3), a (0, 0) and b (4, 0), t is
  // 1.25 and becomes 1, so the distance is taken to b. A segment of zero length counts as the
  // point a.
  const double t = length2 > 0.0 ? std::clamp(NumVector2dDot(ab, NumVector2dBetween(a, p)) / length2, 0.0, 1.0) : 0.0;
  return NumDistance2d(p, NumPointBetween(t, a, b));
}

}  // namespace

// The dimension line as the drawing places it: at its offset beside the measured points (a
// radius or diameter lies on its element).
bool Dimension::DrawnLine(tagGPosition2d* from, tagGPosition2d* to, tagGPosition2d* a, tagGPosition2d* b) const {
  if (!Placement(from, to)) return false;
  const tagGPosition2d along = NumVector2dBetween(*from, *to);
  // Dividing by at least the tolerance keeps coinciding points from causing a division by zero;
  // the normal is then zero and the line stays on the points.
  const tagGPosition2d normal =
      NumVector2dNormal(NumVector2dScale(along, 1.0 / std::max(NumVector2dLength(along), NumDistanceTolerance())));
  const LONG kind = Kind();
  const bool onElement = kind == 2 || kind == 4 || kind == 5;
  // Until it is placed, the line stands three text heights off the measured points, on the side
  // chosen by SetMeasureSide.
  double offset = onElement ? 0.0 : (state_.side == 1 ? -3.0 : 3.0) * DrawnTextHeight();
  // The signed distance of the placed position replaces the default. From (0, 0) to (10, 0),
  // placing at (4, 7) puts the line at height 7 whichever way the normal points, since offset and
  // normal change sign together.
  if (state_.placed && !onElement) offset = NumVector2dDot(normal, NumVector2dBetween(*from, state_.at));
  *a = NumPointPlusVector(*from, NumVector2dScale(normal, offset));
  *b = NumPointPlusVector(*to, NumVector2dScale(normal, offset));
  return true;
}

// The dimension line and the two extension lines from the measured points to it.
bool Dimension::DistanceTo(const tagGPosition2d& point, double* distance) const {
  tagGPosition2d from{}, to{}, a{}, b{};
  // Without measured points there is no line to hit, and distance is left untouched.
  if (!distance || !DrawnLine(&from, &to, &a, &b)) return false;
  *distance = std::min({DimensionSegmentDistance(point, a, b), DimensionSegmentDistance(point, from, a),
                        DimensionSegmentDistance(point, to, b)});
  return true;
}

}  // namespace drawcore

namespace drawcore {

// Order and types must match ReadContent field for field, as nothing in the stream names them.
// Elements are not written here but by WriteLinks.
bool Dimension::WriteContent(ContentWriter& out) const {
  out.I32(static_cast<LONG>(type_));
  out.I32(axis_);
  out.U32(static_cast<std::uint32_t>(anchors_.size()));
  for (const Anchor& anchor : anchors_) {
    out.I32(anchor.keyPoint);
    out.Point(anchor.point);
  }
  const State& s = state_;
  out.F64(s.value);
  out.Bool(s.driving);
  out.I32(s.side);
  out.F64(s.textPosition);
  for (const std::wstring& text : s.texts) out.Text(text);
  out.I32(s.displayType);
  out.I32(s.inspection);
  out.Bool(s.reflex);
  out.Bool(s.halfFull);
  out.Bool(s.jog);
  out.Bool(s.jogPlaced);
  out.Point(s.jogPoint);
  out.Bool(s.placed);
  out.Point(s.at);
  out.Bool(s.vertical);
  out.Bool(s.hasOverrideValue);
  out.F64(s.overrideValue);
  out.Record(s.format);
  out.Text(s.styleName);
  out.I32(s.styleKey);
  return true;
}

Dimension* Dimension::ReadContent(ContentReader& in) {
  LONG type = in.I32();
  LONG axis = in.I32();
  // Twenty matches one anchor as written above: a 4-byte key point and two 8-byte coordinates.
  std::vector<Anchor> anchors(in.Count(20));
  for (Anchor& anchor : anchors) {
    anchor.keyPoint = in.I32();
    anchor.point = in.Point();
  }
  State s;
  s.value = in.F64();
  s.driving = in.Bool();
  s.side = in.I32();
  s.textPosition = in.F64();
  for (std::wstring& text : s.texts) text = in.Text();
  s.displayType = in.I32();
  s.inspection = in.I32();
  s.reflex = in.Bool();
  s.halfFull = in.Bool();
  s.jog = in.Bool();
  s.jogPlaced = in.Bool();
  s.jogPoint = in.Point();
  s.placed = in.Bool();
  s.at = in.Point();
  s.vertical = in.Bool();
  s.hasOverrideValue = in.Bool();
  s.overrideValue = in.F64();
  s.format = in.Record<DimensionStyleData>();
  s.styleName = in.Text();
  s.styleKey = in.I32();
  // Values are checked before use: the type must lie within the enumeration before it is cast, and
  // at least one anchor must exist because Measure and Placement read the first without checking.
  if (in.Failed() || type < static_cast<LONG>(Type::LineLength) || type > static_cast<LONG>(Type::Coordinate) ||
      anchors.empty() || anchors.size() > 3 || axis < 1 || axis > 3 || s.styleKey < 0) {
    in.Fail();
    return nullptr;
  }
  // Built with no anchors because the constructor takes a reference on each element, and these are
  // still null. They are moved in afterwards, and ReadLinks takes the references.
  auto* dimension = new Dimension(static_cast<Type>(type), {}, axis, nullptr, s.value);
  dimension->anchors_ = std::move(anchors);  // their elements come with the links
  dimension->state_ = std::move(s);
  return dimension;
}

void Dimension::WriteLinks(ContentWriter& out) const {
  // Two links per anchor, then the axis element, in the order ReadLinks reads them. A meeting or
  // axis that is not set still takes its place in the sequence.
  for (const Anchor& anchor : anchors_) {
    WriteObjectLink(out, anchor.element);
    WriteObjectLink(out, anchor.meeting);
  }
  WriteObjectLink(out, axisElement_);
}

void Dimension::ReadLinks(ContentReader& in, const ElementLookup& find) {
  // Relies on the anchors ReadContent made, whose number says how many links to read.
  for (Anchor& anchor : anchors_) {
    IUnknown* element = ReadObjectLink(in, find, false);
    IUnknown* meeting = ReadObjectLink(in, find, true);
    // Stopping before the pointers are stored leaves the remaining anchors null, so the destructor
    // releases exactly the references that were taken.
    if (in.Failed()) return;
    anchor.element = element;
    anchor.meeting = meeting;
    HoldAnchor(anchor);
  }
  axisElement_ = ReadObjectLink(in, find, true);
  // Balances the release in the destructor, as HoldAnchor does for the anchors.
  if (axisElement_) axisElement_->AddRef();
}

}  // namespace drawcore
