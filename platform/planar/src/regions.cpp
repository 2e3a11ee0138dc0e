#include "planar/regions.h"

#include <array>
#include <cmath>

#include "bspline_math.h"
#include "vec.h"

using namespace planar;

namespace {

// Gauss–Legendre nodes and weights on [-1, 1] for 4, 8 and 16 points (half of each, symmetric).
struct Rule {
  int half;
  std::array<double, 8> nodes;
  std::array<double, 8> weights;
};
constexpr std::array<Rule, 3> kRules{{
    {2, {0.3399810435848563, 0.8611363115940526}, {0.6521451548625461, 0.3478548451374538}},
    {4,
     {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363},
     {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763}},
    {8,
     {0.0950125098376374, 0.2816035507792589, 0.4580167776572274, 0.6178762444026438, 0.7554044083550030,
      0.8656312023878318, 0.9445750230732326, 0.9894009349916499},
     {0.1894506104550685, 0.1826034150449236, 0.1691565193950025, 0.1495959888165767, 0.1246289712555339,
      0.0951585116824928, 0.0622535239386479, 0.0271524594117541}},
}};

// The integral of (x dy - y dx) / 2 over [a, b] of the curve by one rule.
double SignedAreaBy(const BsplineData& data, double a, double b, const Rule& rule) {
  double mid = 0.5 * (a + b), half = 0.5 * (b - a), sum = 0.0;
  for (int i = 0; i < rule.half; ++i)
    for (double side : {-1.0, 1.0}) {
      P2 p, d;
      EvaluateBspline(data, mid + side * half * rule.nodes[i], &p, &d, nullptr);
      sum += rule.weights[i] * Cross(p, d);
    }
  return 0.5 * half * sum;
}

// The signed area term of one curve; false when no rule settles within tolerance.
bool CurveAreaTerm(const BsplineData& data, double tolerance, double* term) {
  *term = 0.0;
  for (int span = data.degree; span < data.PoleCount(); ++span) {
    double a = data.knots[span], b = data.knots[span + 1];
    if (b <= a) continue;
    double previous = SignedAreaBy(data, a, b, kRules[0]);
    bool settled = false;
    for (size_t r = 1; r < kRules.size() && !settled; ++r) {
      double next = SignedAreaBy(data, a, b, kRules[r]);
      settled = std::fabs(next - previous) <= tolerance;
      previous = next;
    }
    if (!settled) return false;
    *term += previous;
  }
  return true;
}

}  // namespace

void G2dRegionArea(const G2dCurveRef* curves, int count, double tolerance, double* area, int* status) {
  if (!curves || count < 1 || !area || !(tolerance > 0)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  double signedArea = 0.0;
  P2 start{}, previousEnd{};
  for (int i = 0; i < count; ++i) {
    const auto* record = reinterpret_cast<const G2dBspline*>(curves[i].curve);
    if (curves[i].kind != G2D_KIND_BSPLINE || !CheckBspline(record, status)) return (void)Fail(status, G2D_BAD_ARGUMENT);
    BsplineData data = LoadBspline(*record);
    P2 first, last;
    EvaluateBspline(data, data.DomainStart(), &first, nullptr, nullptr);
    EvaluateBspline(data, data.DomainEnd(), &last, nullptr, nullptr);
    if (i == 0) start = first;
    else if (Dist(first, previousEnd) > DistTol()) return (void)Fail(status, G2D_DEGENERATE);
    previousEnd = last;
    double term = 0.0;
    if (!CurveAreaTerm(data, tolerance / count, &term)) return (void)Fail(status, G2D_NOT_CONVERGED);
    signedArea += term;
  }
  if (Dist(start, previousEnd) > DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  *area = std::fabs(signedArea);
  Done(status);
}
