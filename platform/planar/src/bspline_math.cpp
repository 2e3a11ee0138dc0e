// B-spline arithmetic: evaluation (de Boor basis), knot insertion and removal, interpolation.
#include "bspline_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace planar {

// Sums and scalings act on the whole homogeneous triple, so weights blend together with the
// coordinates and the division by w waits until a point is read out.
inline HPole operator+(HPole a, HPole b) { return {a.x + b.x, a.y + b.y, a.w + b.w}; }
inline HPole operator-(HPole a, HPole b) { return {a.x - b.x, a.y - b.y, a.w - b.w}; }
inline HPole operator*(double s, HPole a) { return {s * a.x, s * a.y, s * a.w}; }

namespace {

double HDist(HPole a, HPole b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.w - b.w) * (a.w - b.w)); }

// Knots are compared exactly, so a u that differs from a stored knot by one rounding step has
// multiplicity 0 and counts as a new knot.
int Multiplicity(const std::vector<double>& knots, double u) {
  return static_cast<int>(std::count(knots.begin(), knots.end(), u));
}

// Index k with knots[k] ≤ u < knots[k + 1] inside the domain (the last non-empty span at its end).
int FindSpan(const BsplineData& d, double u) {
  int n = d.PoleCount() - 1;
  const auto& U = d.knots;
  // At the domain end the search walks back over knots equal to it, so the span keeps a positive
  // length. For cubic knots 0,0,0,0,0.5,1,1,1,1 and u = 1, n is 4 and U[4] = 0.5, which gives span
  // 4.
  if (u >= U[n + 1]) {
    int k = n;
    while (k > d.degree && U[k] >= U[n + 1]) --k;
    return k;
  }
  // Start knots may repeat beyond index degree; moving on to the last of them avoids an empty
  // span.
  if (u <= U[d.degree]) {
    int k = d.degree;
    while (k < n && U[k + 1] <= U[d.degree]) ++k;
    return k;
  }
  // upper_bound steps past knots equal to u, so an interior knot belongs to the span on its right.
  // With knots 0,0,0,0,0.5,1,1,1,1 and u = 0.5 it stops at index 5 and the result is 4.
  auto it = std::upper_bound(U.begin() + d.degree, U.begin() + n + 1, u);
  return static_cast<int>(it - U.begin()) - 1;
}

// Basis functions and their derivatives up to nd at u in span (de Boor / Cox recursion).
void BasisDerivatives(const BsplineData& d, int span, double u, int nd, double ders[3][16]) {
  // Callers must pass span >= p and nd no larger than p or 2, since ders has three rows. The
  // 16-wide buffers hold the p + 1 functions of the degrees that UsableBspline admits, at most 14.
  int p = d.degree;
  const auto& U = d.knots;
  double ndu[16][16], left[16], right[16], a[2][16];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[span + 1 - j];
    right[j] = U[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      // ndu holds two tables: knot differences below the diagonal, basis values on and above it,
      // one column per degree. For p = 1 on the span [0, 1] at u = 0.25 the last column becomes
      // 0.75 and 0.25.
      ndu[j][r] = right[r + 1] + left[j - r];
      // A zero knot difference comes from repeated knots; its quotient counts as 0, the usual
      // convention for the recursion.
      double temp = ndu[j][r] != 0.0 ? ndu[r][j - 1] / ndu[j][r] : 0.0;
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  for (int r = 0; r <= p; ++r) {
    // Derivative k needs only the coefficients of derivative k - 1, so two rows of a suffice and
    // s1 and s2 swap roles after each order.
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= nd; ++k) {
      double dv = 0.0;
      int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = ndu[pk + 1][rk] != 0.0 ? a[s1][0] / ndu[pk + 1][rk] : 0.0;
        dv = a[s2][0] * ndu[rk][pk];
      }
      // j1 and j2 keep rk + j within 0..pk, the functions of degree pk that are nonzero on this
      // span.
      int j1 = rk >= -1 ? 1 : -rk;
      int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = ndu[pk + 1][rk + j] != 0.0 ? (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j] : 0.0;
        dv += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = ndu[pk + 1][r] != 0.0 ? -a[s1][k - 1] / ndu[pk + 1][r] : 0.0;
        dv += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = dv;
      std::swap(s1, s2);
    }
  }
  // The loops above leave out the constant p(p - 1)... of each derivative order; for a cubic the
  // first derivative is scaled by 3 and the second by 6.
  double factor = p;
  for (int k = 1; k <= nd; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= factor;
    factor *= (p - k);
  }
}

// Boehm insertion of u, r times (capped at the degree).
void InsertKnot(BsplineData* d, double u, int r) {
  int p = d->degree;
  int s = Multiplicity(d->knots, u);
  // A knot of multiplicity p already makes the curve pass through a pole, so more copies are not
  // added. With r reduced to zero or less the data stays untouched, which lets callers ask for
  // full multiplicity without checking first.
  r = std::min(r, p - s);
  if (r <= 0) return;
  int n = d->PoleCount() - 1;
  // The span that holds u, a knot of u's value counting as its start: at the end of an
  // unclamped domain that is the span beyond it, not the last one inside.
  int k = static_cast<int>(std::upper_bound(d->knots.begin(), d->knots.end(), u) - d->knots.begin()) - 1;
  const std::vector<double>& UP = d->knots;
  const std::vector<HPole>& Pw = d->poles;
  int mp = n + p + 1;
  std::vector<double> UQ(mp + r + 1);
  std::vector<HPole> Qw(n + r + 1);
  for (int i = 0; i <= k; ++i) UQ[i] = UP[i];
  for (int i = 1; i <= r; ++i) UQ[k + i] = u;
  for (int i = k + 1; i <= mp; ++i) UQ[i + r] = UP[i];
  // Poles up to k - p and from k - s onwards do not depend on the new knot; they are copied, the
  // latter shifted by r. Only the p - s + 1 poles between, gathered in Rw, are blended.
  for (int i = 0; i <= k - p; ++i) Qw[i] = Pw[i];
  for (int i = k - s; i <= n; ++i) Qw[i + r] = Pw[i];
  std::vector<HPole> Rw(p + 1);
  for (int i = 0; i <= p - s; ++i) Rw[i] = Pw[k - p + i];
  int L = 0;
  for (int j = 1; j <= r; ++j) {
    L = k - p + j;
    for (int i = 0; i <= p - j - s; ++i) {
      // The divisor is positive: L + i is at most k - s, whose knot lies below u, and knot i + k +
      // 1 lies above it. For a quadratic on 0,0,0,1,1,1 and u = 0.5 both alphas are 0.5, so the
      // two new poles are midpoints of the old legs.
      double alpha = (u - UP[L + i]) / (UP[i + k + 1] - UP[L + i]);
      Rw[i] = alpha * Rw[i + 1] + (1.0 - alpha) * Rw[i];
    }
    // Each pass shortens Rw by one and fixes its outermost values as final poles, one from the
    // left and one from the right; what remains after the last pass fills the gap between them.
    Qw[L] = Rw[0];
    Qw[k + r - j - s] = Rw[p - j - s];
  }
  for (int i = L + 1; i < k - s; ++i) Qw[i] = Rw[i - L];
  d->knots = std::move(UQ);
  d->poles = std::move(Qw);
}

// Makes the knot vector clamped at both domain ends (p + 1 equal end knots).
void ClampEnds(BsplineData* d) {
  int p = d->degree;
  double a = d->DomainStart();
  if (d->knots[0] != a) {
    // At multiplicity p the pole at index k - 1 lies on the curve at a, so the poles before it can
    // go and p + 1 copies of a replace the leading knots. Quadratic knots 0,1,2,3,4,5 become
    // 0,1,2,2,3,4,5 with k = 2, then 2,2,2,3,4,5 after one pole is dropped.
    InsertKnot(d, a, p);
    int k = static_cast<int>(std::find(d->knots.begin(), d->knots.end(), a) - d->knots.begin());
    std::vector<double> U(p + 1, a);
    U.insert(U.end(), d->knots.begin() + k + p, d->knots.end());
    d->poles.erase(d->poles.begin(), d->poles.begin() + (k - 1));
    d->knots = std::move(U);
  }
  double b = d->DomainEnd();
  if (d->knots.back() != b) {
    InsertKnot(d, b, p);
    // l is the last copy of b. Cutting behind it and adding one more copy leaves l + 2 knots, so l
    // - p + 1 poles keep the count at poles plus degree plus one.
    int l = static_cast<int>(std::find(d->knots.rbegin(), d->knots.rend(), b).base() - d->knots.begin()) - 1;
    d->knots.resize(l + 1);
    d->knots.push_back(b);
    d->poles.resize(l - p + 1);
  }
}

// One removal of the knot at index r (multiplicity s) if the curve moves by at most tol.
bool RemoveKnotOnce(BsplineData* d, int r, int s, double tol) {
  int p = d->degree, n = d->PoleCount() - 1, ord = p + 1;
  auto& U = d->knots;
  auto& Pw = d->poles;
  double u = U[r];
  // Poles first to last are the ones the knot influences; their outer neighbours off and last + 1
  // stay fixed and start the computation, so both must exist. For a cubic with r = 4 and s = 1 the
  // range is 1 to 3.
  int first = r - p, last = r - s, off = first - 1;
  if (first < 1 || last > n - 1 || off < 0) return false;
  std::vector<HPole> temp(last - off + 2);
  temp[0] = Pw[off];
  temp[last + 1 - off] = Pw[last + 1];
  int i = first, j = last, ii = 1, jj = last - off;
  // Undoes the insertion from both sides towards the middle: each step solves the blending formula
  // for the one unknown pole, using the neighbour found just before.
  while (j - i > 0) {
    double alfi = (u - U[i]) / (U[i + ord] - U[i]);
    double alfj = (u - U[j]) / (U[j + ord] - U[j]);
    temp[ii] = (1.0 / alfi) * (Pw[i] - (1.0 - alfi) * temp[ii - 1]);
    temp[jj] = (1.0 / (1.0 - alfj)) * (Pw[j] - alfj * temp[jj + 1]);
    ++i, ++ii, --j, --jj;
  }
  bool removable;
  // The two sides have met. With an even number of affected poles they give two values for the
  // same pole, which must agree; with an odd number the middle pole must lie on the blend of its
  // neighbours.
  if (j - i < 0) {
    removable = HDist(temp[ii - 1], temp[jj + 1]) <= tol;
  } else {
    double alfi = (u - U[i]) / (U[i + ord] - U[i]);
    removable = HDist(Pw[i], alfi * temp[ii + 1] + (1.0 - alfi) * temp[ii - 1]) <= tol;
  }
  if (!removable) return false;
  i = first, j = last;
  while (j - i > 0) {
    Pw[i] = temp[i - off];
    Pw[j] = temp[j - off];
    ++i, --j;
  }
  // Nothing in d has changed until the test passed. fout is the middle pole, made redundant by the
  // removal: for r = 4, s = 1, p = 3 it is (8 - 1 - 3) / 2 = 2.
  int fout = (2 * r - s - p) / 2;
  U.erase(U.begin() + r);
  Pw.erase(Pw.begin() + fout);
  return true;
}

bool FiniteKnots(const G2dBspline& b, int count) {
  for (int i = 0; i < count; ++i)
    if (!Finite(b.knots[i]) || (i > 0 && b.knots[i] < b.knots[i - 1])) return false;
  return true;
}

}  // namespace

bool UsableBspline(const G2dBspline& b) {
  // These bounds come first because the array reads below rely on them. Order 15 is the upper
  // limit that the fixed buffers of BasisDerivatives are used with.
  if (b.order < 2 || b.order > 15 || b.poleCount < b.order || !b.poles || !b.knots) return false;
  if (b.rational && !b.weights) return false;
  int count = b.poleCount + b.order;
  if (!FiniteKnots(b, count)) return false;
  int p = b.order - 1;
  if (!(b.knots[p] < b.knots[b.poleCount])) return false;
  for (int i = 0; i < b.poleCount; ++i) {
    if (!Finite(b.poles[i])) return false;
    if (b.rational && !(Finite(b.weights[i]) && b.weights[i] > 0.0)) return false;
  }
  // Interior knots (strictly inside the domain) of multiplicity above the degree break the curve.
  for (int i = p + 1; i + p < b.poleCount; ++i)
    if (b.knots[i] == b.knots[i + p] && b.knots[i] > b.knots[p] && b.knots[i] < b.knots[b.poleCount]) return false;
  return true;
}

bool CheckBspline(const G2dBspline* b, int* status) {
  if (!b) return Fail(status, G2D_BAD_ARGUMENT);
  // Too few poles for the order is reported as degenerate rather than as a bad argument, provided
  // the arrays are present; this has to be tested before UsableBspline, which rejects such a
  // record without telling why.
  if (b->order >= 2 && b->poleCount >= 0 && b->poleCount < b->order && b->poles && b->knots)
    return Fail(status, G2D_DEGENERATE);
  if (!UsableBspline(*b)) return Fail(status, G2D_BAD_ARGUMENT);
  return true;
}

// Expects a record that passed CheckBspline, as no pointer or count is tested here. The result
// owns copies of the arrays, so callers may write to the record afterwards. A pole (2, 3) of
// weight 0.5 is held as (1, 1.5, 0.5).
BsplineData LoadBspline(const G2dBspline& b) {
  BsplineData d;
  d.degree = b.order - 1;
  d.rational = b.rational != 0;
  d.poles.resize(b.poleCount);
  for (int i = 0; i < b.poleCount; ++i) {
    double w = d.rational ? b.weights[i] : 1.0;
    d.poles[i] = {w * b.poles[i].x, w * b.poles[i].y, w};
  }
  d.knots.assign(b.knots, b.knots + b.poleCount + b.order);
  return d;
}

int PoleCapacity(const G2dBspline& b) { return std::max(b.capacity, b.poleCount); }

int StoreBspline(const BsplineData& data, G2dBspline* b) {
  int n = data.PoleCount();
  // These tests precede the first write, so a refused record keeps its contents.
  if (!b->poles || !b->knots || n > PoleCapacity(*b) || (data.rational && !b->weights)) return G2D_BAD_ARGUMENT;
  for (int i = 0; i < n; ++i) {
    const HPole& h = data.poles[i];
    b->poles[i] = {h.x / h.w, h.y / h.w};
    // A weight array on a non-rational record is filled with ones, so no weights of an earlier
    // curve linger.
    if (b->weights) b->weights[i] = data.rational ? h.w : 1.0;
  }
  std::memcpy(b->knots, data.knots.data(), sizeof(double) * data.knots.size());
  b->capacity = PoleCapacity(*b);
  b->poleCount = n;
  b->order = data.degree + 1;
  b->rational = data.rational ? 1 : 0;
  return G2D_OK;
}

void EvaluateBspline(const BsplineData& d, double u, P2* point, P2* d1, P2* d2) {
  int p = d.degree;
  u = std::clamp(u, d.DomainStart(), d.DomainEnd());
  int span = FindSpan(d, u);
  int nd = std::min(2, p);
  double ders[3][16] = {};
  BasisDerivatives(d, span, u, nd, ders);
  HPole A[3] = {};
  // Only the p + 1 poles from span - p to span affect the curve here. For degree 1 the
  // second-derivative row stays zero.
  for (int k = 0; k <= nd; ++k)
    for (int j = 0; j <= p; ++j) A[k] = A[k] + ders[k][j] * d.poles[span - p + j];
  P2 c{A[0].x / A[0].w, A[0].y / A[0].w};
  // Quotient rule for x/w and y/w, each derivative built on the one before. Without weights A[0].w
  // is 1 and the weight derivatives vanish, so the formulas reduce to the plain sums.
  P2 c1{(A[1].x - A[1].w * c.x) / A[0].w, (A[1].y - A[1].w * c.y) / A[0].w};
  P2 c2{(A[2].x - 2.0 * A[1].w * c1.x - A[2].w * c.x) / A[0].w,
        (A[2].y - 2.0 * A[1].w * c1.y - A[2].w * c.y) / A[0].w};
  if (point) *point = c;
  if (d1) *d1 = c1;
  if (d2) *d2 = c2;
}

BsplineData ToBezierPieces(const BsplineData& data) {
  BsplineData d = data;
  ClampEnds(&d);
  std::vector<double> interior;
  for (int i = d.degree + 1; i < d.PoleCount(); ++i)
    if (d.knots[i] > d.DomainStart() && d.knots[i] < d.DomainEnd() &&
        (interior.empty() || interior.back() != d.knots[i]))
      interior.push_back(d.knots[i]);
  // The distinct values were collected beforehand because InsertKnot replaces the knot vector. One
  // interior knot in a cubic of 5 poles grows to multiplicity 3, giving 7 poles: two pieces that
  // share one.
  for (double u : interior) InsertKnot(&d, u, d.degree);
  return d;
}

namespace {

void NormaliseKnots(BsplineData* d) {
  const double a = d->knots.front(), length = d->knots.back() - a;
  for (double& k : d->knots) k = (k - a) / length;
  d->knots.front() = 0.0;
  d->knots.back() = 1.0;
}

}  // namespace

void SplitBspline(const BsplineData& data, double u, BsplineData* first, BsplineData* second) {
  BsplineData d = data;
  ClampEnds(&d);
  InsertKnot(&d, u, d.degree);  // full multiplicity: the pole before the cut is the point at u
  const int p = d.degree;
  // Pole a - 1 ends the first part and also begins the second. Cutting a cubic Bezier on [0, 1] at
  // 0.5 gives a = 4 and 7 poles: 0 to 3 go to first, 3 to 6 to second.
  const int a = static_cast<int>(std::find(d.knots.begin(), d.knots.end(), u) - d.knots.begin());
  first->degree = second->degree = p;
  first->rational = second->rational = d.rational;
  first->poles.assign(d.poles.begin(), d.poles.begin() + a);
  first->knots.assign(d.knots.begin(), d.knots.begin() + a);
  first->knots.insert(first->knots.end(), p + 1, u);
  second->poles.assign(d.poles.begin() + (a - 1), d.poles.end());
  second->knots.assign(p + 1, u);
  second->knots.insert(second->knots.end(), d.knots.begin() + a + p, d.knots.end());
  NormaliseKnots(first);
  NormaliseKnots(second);
}

void RemoveKnots(BsplineData* d, double tol) {
  std::vector<double> interior;
  for (int i = d->degree + 1; i < d->PoleCount(); ++i)
    if (interior.empty() || interior.back() != d->knots[i]) interior.push_back(d->knots[i]);
  double wmin = 1.0, pmax = 0.0;
  for (const HPole& h : d->poles) {
    wmin = std::min(wmin, h.w);
    pmax = std::max(pmax, std::hypot(h.x / h.w, h.y / h.w));
  }
  // The removal test measures homogeneous poles, so a tolerance on the plane curve is tightened by
  // the smallest weight and the largest pole distance from the origin. With tol 0.01, wmin 0.5 and
  // pmax 4 it becomes 0.001.
  double htol = d->rational ? tol * wmin / (1.0 + pmax) : tol;
  for (double u : interior) {
    while (true) {
      // Multiplicity and last index are looked up again on each turn, since a successful removal
      // shortens both arrays. The loop ends at the first refusal or when only degree + 1 poles
      // remain.
      int s = Multiplicity(d->knots, u);
      if (s == 0 || d->PoleCount() <= d->degree + 1) break;
      int r = static_cast<int>(std::find(d->knots.rbegin(), d->knots.rend(), u).base() - d->knots.begin()) - 1;
      if (!RemoveKnotOnce(d, r, s, htol)) break;
    }
  }
}

std::vector<double> NodeParams(const BsplineData& d) {
  std::vector<double> nodes(d.PoleCount());
  for (int i = 0; i < d.PoleCount(); ++i) {
    double sum = 0.0;
    // The first and last knots of a pole's support are left out of the mean. Cubic knots
    // 0,0,0,0,1,1,1,1 give the nodes 0, 1/3, 2/3 and 1.
    for (int j = 1; j <= d.degree; ++j) sum += d.knots[i + j];
    nodes[i] = sum / d.degree;
  }
  return nodes;
}

namespace {

// Solves A·X = B (n×n, two right-hand columns) by Gaussian elimination with partial pivoting.
bool SolveDense(std::vector<double>& A, std::vector<P2>& B, int n) {
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(A[r * n + col]) > std::fabs(A[pivot * n + col])) pivot = r;
    // Written as a negated comparison so that a NaN pivot is refused too. A is overwritten during
    // elimination and B ends up holding the solution.
    if (!(std::fabs(A[pivot * n + col]) > 1e-14)) return false;
    if (pivot != col) {
      for (int c = 0; c < n; ++c) std::swap(A[col * n + c], A[pivot * n + c]);
      std::swap(B[col], B[pivot]);
    }
    for (int r = col + 1; r < n; ++r) {
      double f = A[r * n + col] / A[col * n + col];
      if (f == 0.0) continue;
      for (int c = col; c < n; ++c) A[r * n + c] -= f * A[col * n + c];
      B[r] = B[r] - f * B[col];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    P2 v = B[r];
    for (int c = r + 1; c < n; ++c) v = v - A[r * n + c] * B[c];
    B[r] = (1.0 / A[r * n + r]) * v;
  }
  for (const P2& b : B)
    if (!Finite(b)) return false;
  return true;
}

// Derivative of the parabola through three points at the middle one (h1, h2 the parameter steps).
P2 MiddleSlope(P2 a, P2 b, P2 c, double h1, double h2) {
  // Each chord slope is weighted by the other step, so the shorter step counts more. Slopes 1 and
  // 4 over steps 1 and 2 give (2 * 1 + 1 * 4) / 3 = 2.
  P2 d1 = (1.0 / h1) * (b - a), d2 = (1.0 / h2) * (c - b);
  return (1.0 / (h1 + h2)) * (h2 * d1 + h1 * d2);
}

// Derivative at the first of three points of the parabola through them.
P2 EndSlope(P2 q0, P2 q1, P2 q2, double h1, double h2) {
  P2 d01 = (1.0 / h1) * (q1 - q0), d12 = (1.0 / h2) * (q2 - q1);
  P2 c = (1.0 / (h1 + h2)) * (d12 - d01);
  return d01 - h1 * c;
}

}  // namespace

int InterpolateWithDerivatives(const std::vector<P2>& points, const std::vector<double>& params,
                               const std::vector<double>& knots, int degree, P2 d0, P2 d1, BsplineData* out) {
  int count = static_cast<int>(points.size());
  int n = count + 2;
  BsplineData d;
  d.degree = degree;
  d.knots = knots;
  // FindSpan and the domain limits read the pole count, so the poles need their final number
  // before the first row is built; their values are placeholders until the system is solved.
  d.poles.assign(n, HPole{0, 0, 1});
  std::vector<double> A(static_cast<size_t>(n) * n, 0.0);
  std::vector<P2> B(n);
  auto row = [&](int r, double u, int derivative, P2 value) {
    int span = FindSpan(d, u);
    double ders[3][16] = {};
    BasisDerivatives(d, span, u, 1, ders);
    for (int j = 0; j <= degree; ++j) A[static_cast<size_t>(r) * n + span - degree + j] = ders[derivative][j];
    B[r] = value;
  };
  // count positions and two end derivatives make n = count + 2 equations, one per pole. Repeated
  // params would produce equal rows, which SolveDense rejects as singular.
  row(0, params[0], 0, points[0]);
  row(1, params[0], 1, d0);
  for (int i = 1; i < count - 1; ++i) row(i + 1, params[i], 0, points[i]);
  row(n - 2, params[count - 1], 1, d1);
  row(n - 1, params[count - 1], 0, points[count - 1]);
  if (!SolveDense(A, B, n)) return G2D_NO_SUCH_CURVE;
  for (int i = 0; i < n; ++i) d.poles[i] = {B[i].x, B[i].y, 1.0};
  *out = std::move(d);
  return G2D_OK;
}

int InterpolatePoints(const P2* points, int count, int order, BsplineData* out) {
  std::vector<P2> q;
  for (int i = 0; i < count; ++i) {
    if (!Finite(points[i])) return G2D_BAD_ARGUMENT;
    // Each point is compared with the last one kept, so neighbouring chords have positive length
    // and the divisions by parameter steps below are defined.
    if (q.empty() || Dist(q.back(), points[i]) >= ZeroTol()) q.push_back(points[i]);
  }
  int m = static_cast<int>(q.size());
  if (m < 2 || order < 2 || order > 15) return order < 2 || order > 15 ? G2D_BAD_ARGUMENT : G2D_DEGENERATE;
  std::vector<double> t(m, 0.0);
  // Parameters are the running chord length scaled to [0, 1]: points (0,0), (3,0), (3,1) get 0,
  // 0.75 and 1.
  for (int i = 1; i < m; ++i) t[i] = t[i - 1] + Dist(q[i - 1], q[i]);
  double total = t[m - 1];
  for (double& v : t) v /= total;
  t[m - 1] = 1.0;
  int p = order - 1;
  if (p == 1) {
    BsplineData d;
    d.degree = 1;
    d.knots.push_back(0.0);
    d.knots.insert(d.knots.end(), t.begin(), t.end());
    d.knots.push_back(1.0);
    for (const P2& v : q) d.poles.push_back({v.x, v.y, 1.0});
    *out = std::move(d);
    return G2D_OK;
  }
  int n = m + 2;
  if (n < order) return G2D_DEGENERATE;
  std::vector<double> knots(p + 1, 0.0);
  if (p == 3) {
    knots.insert(knots.end(), t.begin() + 1, t.end() - 1);
  } else {
    std::vector<double> s{t[0]};
    s.insert(s.end(), t.begin(), t.end());
    s.push_back(t[m - 1]);
    // Averages p neighbouring parameters for each interior knot. The end parameters are entered
    // twice in s to account for the two derivative conditions, which gives n values for n poles.
    for (int j = 1; j <= n - p - 1; ++j) {
      double sum = 0.0;
      for (int i = j; i < j + p; ++i) sum += s[i];
      knots.push_back(sum / p);
    }
  }
  knots.insert(knots.end(), p + 1, 1.0);
  P2 d0, d1;
  bool closed = m >= 4 && Dist(q[0], q[m - 1]) < ZeroTol();
  if (closed) {
    d0 = d1 = MiddleSlope(q[m - 2], q[0], q[1], t[m - 1] - t[m - 2], t[1]);
  } else if (m >= 3) {
    d0 = EndSlope(q[0], q[1], q[2], t[1], t[2] - t[1]);
    // The last three points are passed in reverse order, so the slope comes out against the
    // parameter direction and is negated.
    d1 = -EndSlope(q[m - 1], q[m - 2], q[m - 3], t[m - 1] - t[m - 2], t[m - 2] - t[m - 3]);
  } else {
    // Two points leave only the chord, and over a parameter range of length 1 it is itself the
    // derivative, giving a straight run at constant speed.
    d0 = d1 = q[1] - q[0];
  }
  return InterpolateWithDerivatives(q, t, knots, p, d0, d1, out);
}

}  // namespace planar
