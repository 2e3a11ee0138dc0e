// PixRecomputeFillet: the arc of a fillet rebuilt tangent to both of its neighbours.
//
// The centre c and radius r solve dist(c, A) = r and dist(c, B) = r (and |c - P| = r when the
// arc must pass through P), the distances measured to the neighbours' carriers: lines
// unbounded, arcs as their full circles or ellipses, other curves as they are. Newton's
// method from the arc as it is (or from the given point) finds the solution nearest to where
// it starts; each row's derivative is the unit vector from the foot on the carrier to c.
#include <cmath>
#include <cstdlib>

#include "corner_joint.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "element_curve.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/bsplines.h"
#include "planar/curves.h"
#include "planar/lines.h"
#include "solvekit/solvekit.h"

namespace {

constexpr int kFilletIterations = 60;
constexpr double kFilletResidual = 1e-10;

// A neighbour's curve read from its element, freed with the neighbour.
struct FilletNeighbour {
  tagGCurve2d buffer{};
  G2dBspline* allocated = nullptr;
  G2dCurveRef curve{nullptr, 0};

  bool Read(IUnknown* element) {
    curve = picturex::ElementCurveOf(element, &buffer, &allocated);
    if (curve.kind == G2D_KIND_ARC) curve.kind = G2D_KIND_ELLIPSE;  // the arc's full curve
    return curve.curve && curve.kind != G2D_KIND_RECT;
  }
  ~FilletNeighbour() {
    int status = 0;
    if (allocated) G2dBsplineDelete(allocated, &status);
  }

  // Distance from p to the carrier and the unit vector from the foot toward p.
  bool Distance(const tagGPosition2d& p, double* distance, tagGPosition2d* gradient) const {
    tagGPosition2d foot{};
    if (!Foot(p, &foot)) return false;
    *distance = NumDistance2d(p, foot);
    if (*distance < NumZeroTolerance()) return false;
    *gradient = NumVector2dMake((p.x - foot.x) / *distance, (p.y - foot.y) / *distance);
    return true;
  }
  bool Foot(const tagGPosition2d& p, tagGPosition2d* foot) const {
    int status = 0;
    if (curve.kind == G2D_KIND_LINE) {
      double t = 0.0;
      G2dPointProjectOnLine(&p, &curve.curve->line, 1, &t, foot, &status);
    } else {
      double param = 0.0, distance = 0.0;
      G2dCurveNearestPoint(&curve, &p, &param, foot, &distance, &status);
    }
    return status == G2D_OK;
  }
};

bool SolveFilletOfRadius(const FilletNeighbour& a, const FilletNeighbour& b, double radius, tagGPosition2d* centre) {
  for (int i = 0; i < kFilletIterations; ++i) {
    double da = 0.0, db = 0.0;
    tagGPosition2d ga{}, gb{};
    if (!a.Distance(*centre, &da, &ga) || !b.Distance(*centre, &db, &gb)) return false;
    const double fa = da - radius, fb = db - radius;
    if (std::abs(fa) + std::abs(fb) < kFilletResidual * (1.0 + radius)) return true;
    const double det = ga.x * gb.y - ga.y * gb.x;
    if (std::abs(det) < NumZeroTolerance()) return false;
    centre->x -= (fa * gb.y - fb * ga.y) / det;
    centre->y -= (ga.x * fb - gb.x * fa) / det;
  }
  return false;
}

double Det3(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool SolveFilletThrough(const FilletNeighbour& a, const FilletNeighbour& b, const tagGPosition2d& point,
                        tagGPosition2d* centre, double* radius) {
  for (int i = 0; i < kFilletIterations; ++i) {
    double d[3]{};
    tagGPosition2d g[3]{};
    if (!a.Distance(*centre, &d[0], &g[0]) || !b.Distance(*centre, &d[1], &g[1])) return false;
    d[2] = NumDistance2d(*centre, point);
    if (d[2] < NumZeroTolerance()) return false;
    g[2] = NumVector2dMake((centre->x - point.x) / d[2], (centre->y - point.y) / d[2]);
    const double f[3]{d[0] - *radius, d[1] - *radius, d[2] - *radius};
    if (std::abs(f[0]) + std::abs(f[1]) + std::abs(f[2]) < kFilletResidual * (1.0 + std::abs(*radius))) return true;
    double jacobian[3][3];
    for (int row = 0; row < 3; ++row) {
      jacobian[row][0] = g[row].x;
      jacobian[row][1] = g[row].y;
      jacobian[row][2] = -1.0;
    }
    const double det = Det3(jacobian);
    if (std::abs(det) < NumZeroTolerance()) return false;
    double step[3];
    for (int column = 0; column < 3; ++column) {  // Cramer's rule
      double replaced[3][3];
      for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k) replaced[row][k] = k == column ? f[row] : jacobian[row][k];
      step[column] = Det3(replaced) / det;
    }
    centre->x -= step[0];
    centre->y -= step[1];
    *radius -= step[2];
  }
  return false;
}

// The arc about centre between its feet on a and b, starting on the neighbour the old arc
// started at and running in the old arc's sense.
bool FilletArc(const FilletNeighbour& a, const FilletNeighbour& b, const tagGPosition2d& centre, const G2dArc& old,
               G2dArc* arc) {
  tagGPosition2d footA{}, footB{}, oldStart{}, oldEnd{};
  int status = 0;
  char sense = 1;
  if (!a.Foot(centre, &footA) || !b.Foot(centre, &footB)) return false;
  G2dArcEndPoints(&old, &oldStart, &oldEnd, &status);
  if (status == G2D_OK) G2dArcGetSense(&old, &sense, &status);
  if (status != G2D_OK) return false;
  tagGPosition2d startOnA{}, startOnB{};
  if (!a.Foot(oldStart, &startOnA) || !b.Foot(oldStart, &startOnB)) return false;
  const bool startsOnA = NumDistance2d(oldStart, startOnA) <= NumDistance2d(oldStart, startOnB);
  const tagGPosition2d& start = startsOnA ? footA : footB;
  const tagGPosition2d& end = startsOnA ? footB : footA;
  G2dArcFromCenterStartEnd(&centre, &start, &end, arc, &status);
  if (status == G2D_OK && sense == 0) G2dArcSetSense(arc, 0, &status);
  return status == G2D_OK;
}

}  // namespace

HRESULT PixRecomputeFillet(LONG mode, IUnknown* arcElement, double radius, const tagGPosition2d* point, LONG, LONG,
                           LONG, LONG, LONG, LONG, LONG, LONG, LONG) {
  if (!arcElement || !point) return E_POINTER;
  if (mode != 2) return E_INVALIDARG;
  IVexArcGeometry* geometry = nullptr;
  if (FAILED(arcElement->QueryInterface(IID_IVexArcGeometry, reinterpret_cast<void**>(&geometry))))
    return E_INVALIDARG;
  LONG isFillet = 0;
  IUnknown* elementA = nullptr;
  IUnknown* elementB = nullptr;
  FilletNeighbour a, b;
  G2dArc old{};
  HRESULT hr = RelGetFilletInfo(arcElement, &isFillet, nullptr, &elementA, &elementB);
  if (SUCCEEDED(hr) && (!isFillet || !a.Read(elementA) || !b.Read(elementB))) hr = E_INVALIDARG;
  if (elementA) elementA->Release();
  if (elementB) elementB->Release();
  if (SUCCEEDED(hr)) hr = geometry->GetArc(&old);
  if (SUCCEEDED(hr)) {
    tagGPosition2d centre = *point;
    double size = radius;
    int status = 0;
    bool made = false;
    if (radius == -1.0) {
      G2dArcCenter(&old, &centre, &status);
      size = NumVector2dLength(old.ellipse.major);
      made = status == G2D_OK && SolveFilletThrough(a, b, *point, &centre, &size);
    } else {
      made = SolveFilletOfRadius(a, b, radius, &centre);
    }
    G2dArc arc{};
    made = made && size >= NumDistanceTolerance() && FilletArc(a, b, centre, old, &arc);
    if (!made) hr = S_FALSE;
    else if (SUCCEEDED(hr = EngNotifyModify(arcElement, IID_IVexArcGeometry))) hr = geometry->SetArc(&arc);
  }
  geometry->Release();
  return hr;
}

// ---- The fillet builders ----------------------------------------------------------------------

namespace {

// The fillet arc about centre between the feet on a and b, the short way round.
bool ShortFilletArc(const FilletNeighbour& a, const FilletNeighbour& b, const tagGPosition2d& centre, G2dArc* arc,
                    tagGPosition2d* footA, tagGPosition2d* footB) {
  if (!a.Foot(centre, footA) || !b.Foot(centre, footB)) return false;
  int status = 0;
  double sweep = 0.0;
  G2dArcFromCenterStartEnd(&centre, footA, footB, arc, &status);
  if (status == G2D_OK) G2dArcSweepAngle(arc, &sweep, &status);
  if (status == G2D_OK && sweep > 3.14159265358979323846) G2dArcFromCenterStartEnd(&centre, footB, footA, arc, &status);
  return status == G2D_OK;
}

struct BuiltFillet {
  G2dArc arc{};
  tagGPosition2d onFirst{};
  tagGPosition2d onSecond{};
};

HRESULT BuildFilletArc(IUnknown* first, IUnknown* second, const tagGPosition2d& steer, double radius,
                       BuiltFillet* built) {
  FilletNeighbour a, b;
  if (!first || !second || !a.Read(first) || !b.Read(second)) return E_INVALIDARG;
  double size = radius;
  if (radius == -1.0) {
    double da = 0.0, db = 0.0;
    tagGPosition2d ga{}, gb{};
    if (!a.Distance(steer, &da, &ga) || !b.Distance(steer, &db, &gb)) return E_FAIL;
    size = 0.5 * (da + db);
  }
  if (!(size > NumDistanceTolerance())) return E_FAIL;
  tagGPosition2d centre = steer;
  if (!SolveFilletOfRadius(a, b, size, &centre)) return E_FAIL;
  return ShortFilletArc(a, b, centre, &built->arc, &built->onFirst, &built->onSecond) ? S_OK : E_FAIL;
}

// Whether the fillet leaves the curve's tangent point (at param) running in the curve's own
// direction: then the piece after the tangent point is the corner's, else the piece before it.
bool CornerLiesAhead(const G2dCurveRef& curve, double param, const tagGPosition2d& tangent,
                     const tagGPosition2d& other, bool* ahead) {
  tagGPosition2d direction{};
  int status = 0;
  G2dCurveTangentAtParam(&curve, param, &direction, &status);
  *ahead = (other.x - tangent.x) * direction.x + (other.y - tangent.y) * direction.y > 0.0;
  return status == G2D_OK;
}

// An elliptical arc's end on the corner's side moved onto the tangent point, which may lie on
// the arc's ellipse beyond that end (the arc is then extended).
HRESULT TrimEllipticalArcToFillet(IUnknown* element, IVexEllipticalArcGeometry* geometry, const tagGPosition2d& tangent,
                                  const tagGPosition2d& other) {
  G2dArc record{};
  HRESULT hr = geometry->GetEllipticalArc(&record);
  if (FAILED(hr)) return hr;
  tagGCurve2d full{};
  full.ellipse = record.ellipse;
  const G2dCurveRef carrier{&full, G2D_KIND_ELLIPSE};
  tagGPosition2d start{}, end{}, foot{};
  double param = 0.0, distance = 0.0;
  bool ahead = false;
  int status = 0;
  G2dCurveNearestPoint(&carrier, &tangent, &param, &foot, &distance, &status);
  if (status != G2D_OK || !CornerLiesAhead(carrier, param, tangent, other, &ahead)) return E_FAIL;
  G2dArcEndPoints(&record, &start, &end, &status);
  if (status == G2D_OK) G2dArcSetEndPoints(&record, ahead ? &start : &tangent, ahead ? &tangent : &end, &status);
  if (status != G2D_OK) return E_FAIL;
  if (FAILED(hr = EngNotifyModify(element, IID_IVexEllipticalArcGeometry))) return hr;
  return geometry->SetEllipticalArc(&record);
}

// A B-spline cut at the tangent point, the piece on the corner's side dropped. A tangent point
// at an end of the curve leaves nothing to cut.
HRESULT TrimBsplineToFillet(IUnknown* element, IVexBsplineCurveGeometry* geometry, const tagGPosition2d& tangent,
                            const tagGPosition2d& other) {
  void* read = nullptr;
  HRESULT hr = geometry->GetGeometry(&read);
  if (FAILED(hr)) return hr;
  auto* record = static_cast<G2dBspline*>(read);
  tagGCurve2d buffer{};
  buffer.bspline = *record;
  const G2dCurveRef curve{&buffer, G2D_KIND_BSPLINE};
  G2dBspline before{}, after{};
  tagGPosition2d foot{};
  double param = 0.0, distance = 0.0;
  bool ahead = false;
  int status = 0;
  G2dCurveNearestPoint(&curve, &tangent, &param, &foot, &distance, &status);
  if (status != G2D_OK || !CornerLiesAhead(curve, param, tangent, other, &ahead)) hr = E_FAIL;
  if (SUCCEEDED(hr)) G2dBsplineSplit(record, param, &before, &after, &status);
  if (SUCCEEDED(hr) && status == G2D_OK && SUCCEEDED(hr = EngNotifyModify(element, IID_IVexBsplineCurveGeometry)))
    hr = geometry->SetGeometry(ahead ? &before : &after);
  else if (SUCCEEDED(hr) && status != G2D_DEGENERATE)
    hr = E_FAIL;
  G2dBsplineFreeArrays(&before, &status);
  G2dBsplineFreeArrays(&after, &status);
  G2dBsplineDelete(record, &status);
  return hr;
}

// Moves the end of a line or circular arc that lies on the corner's side of its tangent point
// (toward the fillet's other tangent point) onto the tangent point; an elliptical arc or a
// B-spline loses the piece on the corner's side of its tangent point.
HRESULT TrimToFillet(IUnknown* element, const tagGPosition2d& tangent, const tagGPosition2d& other) {
  IVexLineGeometry* line = nullptr;
  IVexArcGeometry* arcGeometry = nullptr;
  IVexEllipticalArcGeometry* ellipticalArc = nullptr;
  IVexBsplineCurveGeometry* bspline = nullptr;
  HRESULT hr = S_OK;
  if (SUCCEEDED(element->QueryInterface(IID_IVexLineGeometry, reinterpret_cast<void**>(&line)))) {
    G2dLine record{};
    if (SUCCEEDED(hr = line->GetLine(&record)) && SUCCEEDED(hr = EngNotifyModify(element, IID_IVexLineGeometry))) {
      const double towardCorner =
          (other.x - tangent.x) * record.direction.x + (other.y - tangent.y) * record.direction.y;
      hr = towardCorner < 0.0 ? line->SetStartPoint(tangent.x, tangent.y) : line->SetEndPoint(tangent.x, tangent.y);
    }
    line->Release();
  } else if (SUCCEEDED(element->QueryInterface(IID_IVexArcGeometry, reinterpret_cast<void**>(&arcGeometry)))) {
    G2dArc record{};
    tagGPosition2d start{}, end{};
    int status = 0;
    if (SUCCEEDED(hr = arcGeometry->GetArc(&record))) {
      G2dArcEndPoints(&record, &start, &end, &status);
      const bool startNearer = NumDistance2d(start, other) < NumDistance2d(end, other);
      if (status == G2D_OK) G2dArcSetEndPoints(&record, startNearer ? &tangent : &start, startNearer ? &end : &tangent,
                                               &status);
      if (status != G2D_OK) hr = E_FAIL;
      else if (SUCCEEDED(hr = EngNotifyModify(element, IID_IVexArcGeometry))) hr = arcGeometry->SetArc(&record);
    }
    arcGeometry->Release();
  } else if (SUCCEEDED(element->QueryInterface(IID_IVexEllipticalArcGeometry,
                                               reinterpret_cast<void**>(&ellipticalArc)))) {
    hr = TrimEllipticalArcToFillet(element, ellipticalArc, tangent, other);
    ellipticalArc->Release();
  } else if (SUCCEEDED(element->QueryInterface(IID_IVexBsplineCurveGeometry, reinterpret_cast<void**>(&bspline)))) {
    hr = TrimBsplineToFillet(element, bspline, tangent, other);
    bspline->Release();
  }
  return hr;
}

HRESULT WriteFilletArc(IUnknown* element, const G2dArc& arc) {
  IVexArcGeometry* geometry = nullptr;
  HRESULT hr = element->QueryInterface(IID_IVexArcGeometry, reinterpret_cast<void**>(&geometry));
  if (FAILED(hr)) return E_INVALIDARG;
  hr = EngNotifyModify(element, IID_IVexArcGeometry);
  if (SUCCEEDED(hr)) hr = geometry->SetArc(&arc);
  geometry->Release();
  return hr;
}

HRESULT PlaceFillet(IUnknown* element, IUnknown* first, IUnknown* second, const BuiltFillet& built, LONG trim) {
  HRESULT hr = EngRegisterNewObject(element);
  if (SUCCEEDED(hr) && trim == 1) hr = picturex::DropCornerConnections(first, second);
  if (SUCCEEDED(hr) && trim == 1) hr = TrimToFillet(first, built.onFirst, built.onSecond);
  if (SUCCEEDED(hr) && trim == 1) hr = TrimToFillet(second, built.onSecond, built.onFirst);
  if (FAILED(hr)) return hr;
  solvekit::RelationshipSpec spec;
  spec.kind = solvekit::RelKind::Fillet;
  spec.members = {{element, -1}, {first, -1}, {second, -1}};
  return solvekit::CreateRelationship(spec, nullptr);
}

}  // namespace

HRESULT PixCreateFillet(IUnknown* container, IUnknown* second, IUnknown* first, double x, double y, double radius,
                        LONG, IUnknown** element, LONG, LONG) {
  if (!element) return E_POINTER;
  *element = nullptr;
  BuiltFillet built;
  const HRESULT hr = BuildFilletArc(first, second, NumVector2dMake(x, y), radius, &built);
  if (FAILED(hr)) return hr;
  return PixCreateArc(container, &built.arc, 0, element, 1);
}

HRESULT PixUpdateFillet(IUnknown*, IUnknown* first, IUnknown* second, double x, double y, double radius, LONG,
                        IUnknown** element, LONG mode, LONG trim) {
  if (!element || !*element) return E_POINTER;
  if (mode != 0 && mode != 1) return E_INVALIDARG;
  BuiltFillet built;
  HRESULT hr = BuildFilletArc(first, second, NumVector2dMake(x, y), radius, &built);
  if (SUCCEEDED(hr)) hr = WriteFilletArc(*element, built.arc);
  if (SUCCEEDED(hr) && mode == 1) hr = PlaceFillet(*element, first, second, built, trim);
  return hr;
}
