// B-spline arithmetic on a working copy of a record: evaluation, Bezier extraction, knot removal,
// interpolation. Poles are kept homogeneous (w·x, w·y, w) so rational curves need no special path.
#pragma once

#include <vector>

#include "planar/records.h"
#include "vec.h"

namespace planar {

struct HPole {
  double x;
  double y;
  double w;
};

struct BsplineData {
  int degree = 0;  // order − 1
  bool rational = false;
  std::vector<HPole> poles;
  std::vector<double> knots;  // poles.size() + degree + 1 values

  int PoleCount() const { return static_cast<int>(poles.size()); }
  double DomainStart() const { return knots[degree]; }
  double DomainEnd() const { return knots[poles.size()]; }
};

// A record that can be evaluated: order ≥ 2, at least order poles, arrays present and finite, knots
// non-decreasing with a non-empty domain, no interior knot of multiplicity above the degree, weights
// positive when rational.
bool UsableBspline(const G2dBspline& b);
bool CheckBspline(const G2dBspline* b, int* status);
BsplineData LoadBspline(const G2dBspline& b);
int PoleCapacity(const G2dBspline& b);  // pole slots of the record's arrays
// Writes data into the record's arrays; G2D_BAD_ARGUMENT when they are too small or missing.
int StoreBspline(const BsplineData& data, G2dBspline* b);

// Point and first two derivatives at u (clamped into the domain); d1, d2 may be null.
void EvaluateBspline(const BsplineData& data, double u, P2* point, P2* d1, P2* d2);

// The curve as Bezier pieces over the distinct domain knots: same degree, knots of full multiplicity.
BsplineData ToBezierPieces(const BsplineData& data);
// The curve cut at u (strictly inside the domain): the part before u in first, the part after it in
// second, each clamped, with its knots mapped affinely onto [0, 1].
void SplitBspline(const BsplineData& data, double u, BsplineData* first, BsplineData* second);
// Removes every interior knot whose removal moves the curve by at most tol.
void RemoveKnots(BsplineData* data, double tol);

// Interpolation through points (consecutive duplicates dropped) with the given order: order 2 is the
// polyline; higher orders have two end-derivative conditions (n + 2 poles), the cubic one with its knots
// at the chord-length parameters of the points. Closed input gets a common tangent at the seam.
int InterpolatePoints(const P2* points, int count, int order, BsplineData* out);
// Interpolation with the data sites, knots and end derivatives given (order ≥ 3).
int InterpolateWithDerivatives(const std::vector<P2>& points, const std::vector<double>& params,
                               const std::vector<double>& knots, int degree, P2 d0, P2 d1, BsplineData* out);

// Greville abscissae: one node parameter per pole.
std::vector<double> NodeParams(const BsplineData& data);

}  // namespace planar
