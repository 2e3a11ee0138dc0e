// PixRecomputeFillet: the arc of a fillet rebuilt tangent to both of its neighbours.
//
// The centre c and radius r solve dist(c, A) = r and dist(c, B) = r (and |c - P| = r when the
// arc must pass through P), the distances measured to the neighbours' carriers: lines
// unbounded, arcs as their full circles or ellipses, other curves as they are. Newton's
// method from the arc as it is (or from the given point) finds the solution nearest to where
// it starts; each row's derivative is the unit vector from the foot on the carrier to c.
#include <cmath>
#include <cstdlib>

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
