// Circle constructions: circumcentre, centres from a chord and radius, the arc nearest a point.
#include "circle_math.h"

#include <algorithm>
#include <cmath>

#include "planar/records.h"

namespace planar {

int Circumcentre(P2 p0, P2 p1, P2 p2, P2* centre) {
  double tol = ZeroTol();
  if (Dist(p0, p1) < tol || Dist(p1, p2) < tol || Dist(p0, p2) < tol) return G2D_DEGENERATE;
  P2 a = p1 - p0, b = p2 - p0;
  double longest = std::max({Len(a), Len(b), Dist(p1, p2)});
  double height = std::fabs(Cross(a, b)) / longest;  // distance of the third point from the longest side
  if (!(height >= tol)) return G2D_NO_SUCH_CURVE;
  double d = 2.0 * Cross(a, b);
  double aa = Dot(a, a), bb = Dot(b, b);
  P2 c = p0 + P2{(bb * a.y - aa * b.y) / -d, (aa * b.x - bb * a.x) / -d};
  if (!Finite(c) || Dist(c, p0) > 1e12) return G2D_NO_SUCH_CURVE;
  *centre = c;
  return G2D_OK;
}

int CentresFromChord(P2 p0, P2 p1, double r, P2 centres[2]) {
  if (!(r >= DistTol())) return G2D_DEGENERATE;
  P2 chord = p1 - p0;
  double c = Len(chord);
  if (c < ZeroTol()) return G2D_DEGENERATE;
  double half = 0.5 * c;
  double h2 = r * r - half * half;
  if (h2 < 0.0) {
    if (half - r > ZeroTol()) return G2D_NO_SUCH_CURVE;
    h2 = 0.0;
  }
  P2 mid = Lerp(p0, p1, 0.5);
  P2 n = (std::sqrt(h2) / c) * Perp(chord);
  centres[0] = mid + n;
  centres[1] = mid - n;
  return G2D_OK;
}

double TravelAngle(P2 a, P2 b, bool counterClockwise) {
  double angle = std::atan2(Cross(a, b), Dot(a, b));
  if (!counterClockwise) angle = -angle;
  return Wrap2Pi(angle);
}

namespace {

// Distance from point q to the arc about c from p0 to p1 in the given sense.
double DistanceToArc(P2 c, double r, P2 p0, P2 p1, bool ccw, P2 q) {
  double sweep = TravelAngle(p0 - c, p1 - c, ccw);
  if (Dist(q, c) > 0.0 && TravelAngle(p0 - c, q - c, ccw) <= sweep) return std::fabs(Dist(q, c) - r);
  return std::min(Dist(q, p0), Dist(q, p1));
}

}  // namespace

int ArcThroughNearest(P2 p0, P2 p1, double r, P2 reference, ChordArc* arc) {
  P2 centres[2];
  int code = CentresFromChord(p0, p1, r, centres);
  if (code != G2D_OK) return code;
  // Minor arcs first, so ties prefer them: counter-clockwise about the left centre, clockwise about the right.
  const ChordArc candidates[4] = {{centres[0], true}, {centres[1], false}, {centres[0], false}, {centres[1], true}};
  int best = 0;
  double bestDistance = 0.0;
  for (int i = 0; i < 4; ++i) {
    double d = DistanceToArc(candidates[i].centre, r, p0, p1, candidates[i].counterClockwise, reference);
    if (i == 0 || d < bestDistance - ZeroTol()) {
      best = i;
      bestDistance = d;
    }
  }
  *arc = candidates[best];
  return G2D_OK;
}

}  // namespace planar
