// The chamfer builders and readers: a line cutting the corner of two lines, found from the
// corner C, the unit directions u1 and u2 from C along each line toward the steering point's
// side, and the corner's opening angle phi between them. With setbacks a and b the ends are
// C + a·u1 and C + b·u2; in the triangle C, end A, end B the angle at end A is the chamfer
// angle t, so b = a·sin t / sin(pi - phi - t).
#include <algorithm>
#include <cmath>

#include "corner_joint.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "picturex/picturex.h"
#include "planar/lines.h"
#include "solvekit/solvekit.h"

namespace {

// The corner both builders and readers work from, usable only once ReadChamferCorner has
// succeeded. u1 and u2 have length 1, so a setback multiplied by one of them is a true distance
// from the corner; phi is in radians, between 0 and pi.
struct ChamferCorner {
  G2dLine first{};
  G2dLine second{};
  tagGPosition2d corner{};
  tagGPosition2d u1{};
  tagGPosition2d u2{};
  double phi = 0.0;
};

// False for a null element or one without the line interface, which the callers report as
// E_INVALIDARG. The interface reference is given back on either result.
bool ReadChamferLine(IUnknown* element, G2dLine* line) {
  IVexLineGeometry* geometry = nullptr;
  if (!element || FAILED(element->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(&geometry))))
    return false;
  const bool read = SUCCEEDED(geometry->GetLine(line));
  geometry->Release();
  return read;
}

// v must not be the zero vector, since its length is the divisor.
tagGPosition2d ChamferUnit(const tagGPosition2d& v) {
  const double length = NumVector2dLength(v);
  return NumVector2dMake(v.x / length, v.y / length);
}

// The corner of the two lines with the directions toward the steering point's side; when the
// steering point lies on a line's carrier, toward the side where that line's segment lies.
HRESULT ReadChamferCorner(IUnknown* first, IUnknown* second, const tagGPosition2d& steer, ChamferCorner* c) {
  if (!ReadChamferLine(first, &c->first) || !ReadChamferLine(second, &c->second)) return E_INVALIDARG;
  int count = 0, coincident = 0, status = 0;
  double ta = 0.0, tb = 0.0;
  // ta and tb receive the corner's parameters on the two lines. Parallel or coincident lines leave
  // here, which keeps det below from being zero.
  G2dLineLineIntersect(&c->first, &c->second, 1, &count, &c->corner, &ta, &tb, &coincident, &status);
  if (status != G2D_OK || count != 1 || coincident) return E_FAIL;
  const tagGPosition2d d1 = ChamferUnit(c->first.direction), d2 = ChamferUnit(c->second.direction);
  const double det = d1.x * d2.y - d1.y * d2.x;
  const tagGPosition2d p{steer.x - c->corner.x, steer.y - c->corner.y};
  // Solves p = alpha·d1 + beta·d2, so these are coordinates along the two lines and not
  // perpendicular projections. With d1 = (1, 0), d2 = (0, 1) and p = (3, -2), alpha is 3 and beta
  // is -2: u1 stays d1 and u2 becomes (0, -1).
  double alpha = (p.x * d2.y - p.y * d2.x) / det;
  double beta = (d1.x * p.y - d1.y * p.x) / det;
  const double tolerance = NumDistanceTolerance();
  // An alpha near zero puts the steering point on the second line's carrier, where it says nothing
  // about the side along the first. The middle of the first segment, measured from the corner's
  // parameter, decides instead: t0 = 0, t1 = 10 and ta = 0 give 5, the forward side. Only the sign
  // is used afterwards, so it does not matter that this is a parameter and not a length.
  if (std::abs(alpha) <= tolerance) alpha = 0.5 * (c->first.t0 + c->first.t1) - ta;
  if (std::abs(beta) <= tolerance) beta = 0.5 * (c->second.t0 + c->second.t1) - tb;
  c->u1 = alpha >= 0.0 ? d1 : NumVector2dMake(-d1.x, -d1.y);
  c->u2 = beta >= 0.0 ? d2 : NumVector2dMake(-d2.x, -d2.y);
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN; hence the clamp.
  c->phi = std::acos(std::max(-1.0, std::min(1.0, c->u1.x * c->u2.x + c->u1.y * c->u2.y)));
  return S_OK;
}

// The steering point's coordinates in the corner's directions.
void ChamferSteerCoordinates(const ChamferCorner& c, const tagGPosition2d& steer, double* along1, double* along2) {
  // The same solve as in ReadChamferCorner, now against u1 and u2. As those already point to the
  // steering point's side, neither coordinate is negative by more than the distance tolerance.
  const tagGPosition2d p{steer.x - c.corner.x, steer.y - c.corner.y};
  const double det = c.u1.x * c.u2.y - c.u1.y * c.u2.x;
  *along1 = (p.x * c.u2.y - p.y * c.u2.x) / det;
  *along2 = (c.u1.x * p.y - c.u1.y * p.x) / det;
}

// b over a for the chamfer angle; 0 when no triangle has that angle.
double ChamferRatio(const ChamferCorner& c, double angle) {
  // The angle left over at the chamfer's end on the second line; the law of sines then gives b /
  // a. For phi = 90 and angle = 30 degrees, third is 60 and the ratio sin 30 / sin 60 = 0.577, so
  // a = 10 goes with b = 5.77.
  const double third = 3.14159265358979323846 - c.phi - angle;
  // Written as negated comparisons so that a NaN angle is turned away too.
  if (!(angle > 0.0) || !(third > 0.0)) return 0.0;
  return std::sin(angle) / std::sin(third);
}

// The form decides what v1 and v2 mean: both setbacks for AB, the angle and then a setback for
// AngleA and AngleB, and a single value in v1 for Angle, A and B, whose v2 is not read.
enum class ChamferForm { AB, AngleA, AngleB, Angle, A, B };

// The setbacks of the form's chamfer; false when none exists.
bool ChamferSetbacks(const ChamferCorner& c, ChamferForm form, const tagGPosition2d& steer, double v1, double v2,
                     double* a, double* b) {
  // Angle, A and B use these. They rest on one equation: the chamfer passes through the steering
  // point when along1 / a + along2 / b = 1.
  double along1 = 0.0, along2 = 0.0;
  ChamferSteerCoordinates(c, steer, &along1, &along2);
  switch (form) {
    case ChamferForm::AB: *a = v1, *b = v2; break;
    // A ratio of 0 makes b zero, and the test at the end then refuses the form.
    case ChamferForm::AngleA: *a = v2, *b = v2 * ChamferRatio(c, v1); break;
    case ChamferForm::AngleB: {
      // Here b is given and a follows as b / k, so an impossible angle has to be caught before the
      // division.
      const double k = ChamferRatio(c, v1);
      *b = v2, *a = k > 0.0 ? v2 / k : 0.0;
      break;
    }
    case ChamferForm::Angle: {
      // Putting b = a·k into the equation gives a = along1 + along2 / k. With k = 1 and the
      // steering point at 3 and 4, both setbacks are 7, and 3/7 + 4/7 = 1.
      const double k = ChamferRatio(c, v1);
      *a = k > 0.0 ? along1 + along2 / k : 0.0, *b = *a * k;
      break;
    }
    // The equation solved for b. With a = 10 and the steering point at 4 and 3, b = 10·3 / (10 -
    // 4) = 5, and 4/10 + 3/5 = 1. When a does not exceed along1, no line through the steering
    // point reaches the second side, so b is set to 0.
    case ChamferForm::A: *a = v1, *b = v1 > along1 ? v1 * along2 / (v1 - along1) : 0.0; break;
    case ChamferForm::B: *b = v1, *a = v1 > along2 ? v1 * along1 / (v1 - along2) : 0.0; break;
  }
  // All forms are judged here: the zeros set above for impossible cases fail together with
  // setbacks too short to tell from the corner.
  const double tolerance = NumDistanceTolerance();
  return std::isfinite(*a) && std::isfinite(*b) && *a > tolerance && *b > tolerance;
}

// A finished chamfer before any element is touched. It carries the corner it was built from, so
// PlaceChamfer trims with the same directions and end points.
struct BuiltChamfer {
  ChamferCorner corner;
  tagGPosition2d onFirst{};
  tagGPosition2d onSecond{};
  G2dLine line{};
};

HRESULT BuildChamfer(IUnknown* first, IUnknown* second, const tagGPosition2d& steer, ChamferForm form, double v1,
                     double v2, BuiltChamfer* built) {
  HRESULT hr = ReadChamferCorner(first, second, steer, &built->corner);
  if (FAILED(hr)) return hr;
  double a = 0.0, b = 0.0;
  // Signs are dropped here once for every form, so ChamferSetbacks sees no negative value.
  if (!ChamferSetbacks(built->corner, form, steer, std::abs(v1), std::abs(v2), &a, &b)) return E_FAIL;
  const ChamferCorner& c = built->corner;
  built->onFirst = NumPointPlusVector(c.corner, NumVector2dScale(c.u1, a));
  built->onSecond = NumPointPlusVector(c.corner, NumVector2dScale(c.u2, b));
  int status = 0;
  // The point order fixes the chamfer's sense: it starts on the first line and ends on the second.
  G2dLineFromPoints(&built->line, &built->onFirst, &built->onSecond, &status);
  return status == G2D_OK ? S_OK : E_FAIL;
}

// Moves the end of the line on the corner's side onto the chamfer's end.
HRESULT TrimToChamfer(IUnknown* element, const ChamferCorner& c, const tagGPosition2d& u, const tagGPosition2d& end) {
  IVexLineGeometry* geometry = nullptr;
  HRESULT hr = element->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(&geometry));
  if (FAILED(hr)) return hr;
  double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;
  geometry->GetStartPoint(&sx, &sy);
  geometry->GetEndPoint(&ex, &ey);
  // Signed distances of the line's two ends from the corner, along u. The smaller one belongs to
  // the end on the corner's side, even when the line overshoots: with ends at -2 and 50 and a
  // setback of 5, the end at -2 moves to 5. Equal values move the start.
  const double startAlong = (sx - c.corner.x) * u.x + (sy - c.corner.y) * u.y;
  const double endAlong = (ex - c.corner.x) * u.x + (ey - c.corner.y) * u.y;
  // The change is announced before it is made, so that undo can record the old state; if the
  // announcement fails, the line keeps its ends.
  if (SUCCEEDED(hr = EngNotifyModify(element, IID_IVexLineGeometry)))
    hr = startAlong <= endAlong ? geometry->SetStartPoint(end.x, end.y) : geometry->SetEndPoint(end.x, end.y);
  geometry->Release();
  return hr;
}

HRESULT PlaceChamfer(IUnknown* element, IUnknown* first, IUnknown* second, const BuiltChamfer& built) {
  // The order matters. The chamfer is registered before a relationship names it, and the corner's
  // connections go before the trims pull the joined ends apart. The first failure ends the
  // sequence and is returned.
  HRESULT hr = EngRegisterNewObject(element);
  if (SUCCEEDED(hr)) hr = picturex::DropCornerConnections(first, second);
  if (SUCCEEDED(hr)) hr = TrimToChamfer(first, built.corner, built.corner.u1, built.onFirst);
  if (SUCCEEDED(hr)) hr = TrimToChamfer(second, built.corner, built.corner.u2, built.onSecond);
  if (FAILED(hr)) return hr;
  solvekit::RelationshipSpec spec;
  spec.kind = solvekit::RelKind::Chamfer;
  // Member order carries meaning: the chamfer, then the line with setback A, then the line with
  // setback B, which is how RelGetChamferInfo tells the two lines apart.
  spec.members = {{element, -1}, {first, -1}, {second, -1}};
  return solvekit::CreateRelationship(spec, nullptr);
}

HRESULT CreateChamfer(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y, ChamferForm form,
                      double v1, double v2, IUnknown** element) {
  // The out pointer is cleared before the geometry is worked out, so a corner that gives no
  // chamfer leaves null there.
  if (!element) return E_POINTER;
  *element = nullptr;
  BuiltChamfer built;
  const HRESULT hr = BuildChamfer(first, second, NumVector2dMake(x, y), form, v1, v2, &built);
  // The last argument makes the line a free element, and neither of the two lines is changed.
  // Placing and trimming belong to UpdateChamfer with mode 1.
  return FAILED(hr) ? hr : PixCreateLine(container, &built.line, 0, element, 1);
}

HRESULT UpdateChamfer(IUnknown* first, IUnknown* second, double x, double y, ChamferForm form, double v1, double v2,
                      IUnknown** element, LONG mode) {
  // element is read as well as checked: it must already hold the line to rebuild.
  if (!element || !*element) return E_POINTER;
  if (mode != 0 && mode != 1) return E_INVALIDARG;
  BuiltChamfer built;
  // Built completely first, so a form without a solution leaves the chamfer as it was.
  HRESULT hr = BuildChamfer(first, second, NumVector2dMake(x, y), form, v1, v2, &built);
  if (FAILED(hr)) return hr;
  IVexLineGeometry* geometry = nullptr;
  if (FAILED((*element)->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(&geometry))))
    return E_INVALIDARG;
  hr = EngNotifyModify(*element, IID_IVexLineGeometry);
  if (SUCCEEDED(hr)) hr = geometry->SetLine(&built.line);
  geometry->Release();
  // Trimming comes after the chamfer has its new line and uses the corner read before any change.
  if (SUCCEEDED(hr) && mode == 1) hr = PlaceChamfer(*element, first, second, built);
  return hr;
}

// The chamfer's ends against its lines: the end nearer the first line's carrier first.
HRESULT ReadChamferEnds(IUnknown* chamfer, IUnknown* first, IUnknown* second, ChamferCorner* c,
                        tagGPosition2d* onFirst, tagGPosition2d* onSecond) {
  G2dLine line{};
  if (!ReadChamferLine(chamfer, &line)) return E_INVALIDARG;
  tagGPosition2d start{}, end{};
  int status = 0;
  G2dLineEndPoint(&line, 0, &start, &status);
  G2dLineEndPoint(&line, 1, &end, &status);
  // The chamfer's own midpoint serves as the steering point. It lies between the two sides, so the
  // directions come out toward the chamfer's ends: setbacks of 4 and 6 put it at 2 and 3 along
  // them.
  HRESULT hr = ReadChamferCorner(first, second, NumPointBetween(0.5, start, end), c);
  if (FAILED(hr)) return hr;
  double ds = 0.0, de = 0.0;
  tagGPosition2d foot{};
  // Which end belongs to the first line is found by distance to its carrier, so a chamfer drawn in
  // the opposite sense reads the same. A tie takes the start.
  G2dLinePointDistance(&c->first, &start, &foot, &ds, &status);
  if (status == G2D_OK) G2dLinePointDistance(&c->first, &end, &foot, &de, &status);
  if (status != G2D_OK) return E_FAIL;
  *onFirst = ds <= de ? start : end;
  *onSecond = ds <= de ? end : start;
  return S_OK;
}

// A plain distance, so it is never negative and does not tell on which side of the corner the end
// lies.
double ChamferSetback(const ChamferCorner& c, const tagGPosition2d& end) { return NumDistance2d(c.corner, end); }

// The angle at the first end between the way to the corner and the chamfer.
double ChamferAngle(const ChamferCorner& c, const tagGPosition2d& onFirst, const tagGPosition2d& onSecond) {
  // Both directions start at the end on the first line. With the corner at (0, 0) and ends at (5,
  // 0) and (0, 5), they are (-1, 0) and (-0.707, 0.707), whose dot product 0.707 gives 45 degrees.
  const tagGPosition2d toCorner = ChamferUnit({c.corner.x - onFirst.x, c.corner.y - onFirst.y});
  const tagGPosition2d along = ChamferUnit({onSecond.x - onFirst.x, onSecond.y - onFirst.y});
  return std::acos(std::max(-1.0, std::min(1.0, toCorner.x * along.x + toCorner.y * along.y)));
}

// A reader's answer from the chamfer's ends against its lines (out checked first).
template <class Out, class Read>
HRESULT ReadFromChamferEnds(IUnknown* chamfer, IUnknown* first, IUnknown* second, Out* out, Read read) {
  // *out is written only after the ends have been read, so a failed call leaves the caller's value
  // as it was.
  if (!out) return E_POINTER;
  ChamferCorner c;
  tagGPosition2d onFirst{}, onSecond{};
  HRESULT hr = ReadChamferEnds(chamfer, first, second, &c, &onFirst, &onSecond);
  if (FAILED(hr)) return hr;
  *out = read(c, onFirst, onSecond);
  return S_OK;
}

// Whether the point lies on the line's carrier within the segment or its stretch to the corner.
bool ChamferEndOnReach(const G2dLine& line, const tagGPosition2d& corner, const tagGPosition2d& point) {
  double t = 0.0, tc = 0.0, distance = 0.0;
  int status = 0;
  tagGPosition2d foot{};
  G2dLinePointDistance(&line, &point, &foot, &distance, &status);
  if (status == G2D_OK) G2dLineParamOfPoint(&line, &point, &t, &status);
  if (status == G2D_OK) G2dLineParamOfPoint(&line, &corner, &tc, &status);
  if (status != G2D_OK) return false;
  // Parameters count in lengths of the direction vector, so the tolerance is converted: with a
  // direction of length 2, a distance d is d / 2 in t.
  const double slack = NumDistanceTolerance() / NumVector2dLength(line.direction);
  // The corner's parameter widens the range because a trimmed line stops short of the corner. A
  // segment from t = 5 to 50 with its corner at 0 accepts 0 to 50, so an end at 3 fits and one at
  // 60 does not. Taking min and max also covers a corner beyond t1.
  const double low = std::min({line.t0, line.t1, tc}) - slack, high = std::max({line.t0, line.t1, tc}) + slack;
  return distance <= NumDistanceTolerance() && t >= low && t <= high;
}

// 0 when both ends lie on their lines' reach from the corner, else 1.
LONG ChamferDoesNotFit(const ChamferCorner& c, const tagGPosition2d& onFirst, const tagGPosition2d& onSecond) {
  // An end whose geometry cannot be evaluated counts as not fitting.
  return ChamferEndOnReach(c.first, c.corner, onFirst) && ChamferEndOnReach(c.second, c.corner, onSecond) ? 0 : 1;
}

}  // namespace

HRESULT PixCreateChamferAB(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y, double a,
                           double b, LONG, IUnknown** element) {
  return CreateChamfer(container, first, second, x, y, ChamferForm::AB, a, b, element);
}
HRESULT PixCreateChamferAngleA(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                               double angle, double a, LONG, IUnknown** element) {
  return CreateChamfer(container, first, second, x, y, ChamferForm::AngleA, angle, a, element);
}
// The angle is still the one at the first line's end, although the setback is measured on the
// second.
HRESULT PixCreateChamferAngleB(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                               double angle, double b, LONG, IUnknown** element) {
  return CreateChamfer(container, first, second, x, y, ChamferForm::AngleB, angle, b, element);
}
// No setback is given; the steering point fixes the size as well as the side.
HRESULT PixCreateChamferAngle(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                              double angle, LONG, IUnknown** element) {
  return CreateChamfer(container, first, second, x, y, ChamferForm::Angle, angle, 0.0, element);
}
// The container argument is not used by the update forms: mode 1 registers the element without
// naming a container.
HRESULT PixUpdateChamferAB(IUnknown*, IUnknown* first, IUnknown* second, double x, double y, double a, double b,
                           LONG, IUnknown** element, LONG mode) {
  return UpdateChamfer(first, second, x, y, ChamferForm::AB, a, b, element, mode);
}
HRESULT PixUpdateChamferAngleA(IUnknown*, IUnknown* first, IUnknown* second, double x, double y, double angle,
                               double a, LONG, IUnknown** element, LONG mode) {
  return UpdateChamfer(first, second, x, y, ChamferForm::AngleA, angle, a, element, mode);
}
HRESULT PixUpdateChamferAngleB(IUnknown*, IUnknown* first, IUnknown* second, double x, double y, double angle,
                               double b, LONG, IUnknown** element, LONG mode) {
  return UpdateChamfer(first, second, x, y, ChamferForm::AngleB, angle, b, element, mode);
}
HRESULT PixUpdateChamferAngle(IUnknown*, IUnknown* first, IUnknown* second, double x, double y, double angle, LONG,
                              IUnknown** element, LONG mode) {
  return UpdateChamfer(first, second, x, y, ChamferForm::Angle, angle, 0.0, element, mode);
}
// The steering point must lie nearer the corner along the first line than the setback a, or the
// call gives E_FAIL.
HRESULT PixUpdateChamferA(IUnknown*, IUnknown* first, IUnknown* second, double x, double y, double a, LONG,
                          IUnknown** element, LONG mode) {
  return UpdateChamfer(first, second, x, y, ChamferForm::A, a, 0.0, element, mode);
}
HRESULT PixUpdateChamferB(IUnknown*, IUnknown* first, IUnknown* second, double x, double y, double b, LONG,
                          IUnknown** element, LONG mode) {
  return UpdateChamfer(first, second, x, y, ChamferForm::B, b, 0.0, element, mode);
}

// The result is in radians, from 0 to pi.
HRESULT PixGetChamferAngle(IUnknown* chamfer, IUnknown* first, IUnknown* second, double* angle) {
  return ReadFromChamferEnds(chamfer, first, second, angle, ChamferAngle);
}

HRESULT PixGetChamferSetbackA(IUnknown* chamfer, IUnknown* first, IUnknown* second, double* setback) {
  return ReadFromChamferEnds(chamfer, first, second, setback,
                             [](const ChamferCorner& c, const tagGPosition2d& onFirst, const tagGPosition2d&) {
                               return ChamferSetback(c, onFirst);
                             });
}

HRESULT PixGetChamferSetbackB(IUnknown* chamfer, IUnknown* first, IUnknown* second, double* setback) {
  return ReadFromChamferEnds(chamfer, first, second, setback,
                             [](const ChamferCorner& c, const tagGPosition2d&, const tagGPosition2d& onSecond) {
                               return ChamferSetback(c, onSecond);
                             });
}

// A chamfer that does not fit is still S_OK with *doesNotFit 1; failure codes mean that the ends
// could not be read against the lines.
HRESULT PixCheckChamfer(IUnknown* chamfer, IUnknown* first, IUnknown* second, LONG* doesNotFit) {
  return ReadFromChamferEnds(chamfer, first, second, doesNotFit, ChamferDoesNotFit);
}
