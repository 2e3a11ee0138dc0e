/*
 * Turns one curve record into a walk with a single running parameter and answers questions on it:
 * points, lengths, nearest foot, signed area and cut-out parts. Make fills one of two stores, the
 * vertices with their cumulative lengths for a polyline, or a list of evaluated pieces for the
 * other kinds, and the later methods branch on which store is filled. A lone kernel curve keeps
 * its own parameter, while a composite counts pieces, so PieceOf, LocalOf and GlobalOf translate
 * between the two scales. Lengths without a closed form come from adaptive quadrature of the
 * speed. Parts are built as new records, separate from the source curve.
 */
#include "along_curve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "conic_math.h"
#include "planar/bsplines.h"
#include "planar/memory.h"
#include "planar/polylines.h"

namespace planar {
namespace {

bool KernelKind(unsigned char kind) {
  switch (kind) {
    case G2D_KIND_LINE: case G2D_KIND_ELLIPSE: case G2D_KIND_CIRCLE: case G2D_KIND_ARC:
    case G2D_KIND_ELLIPTICAL_ARC: case G2D_KIND_BSPLINE:
      return true;
    default:
      return false;
  }
}

double Speed(const CurveEval& curve, double t) {
  P2 p{}, d1{}, d2{};
  curve.Evaluate(t, &p, &d1, &d2);
  return Len(d1);
}

// Seven-point Gauss-Legendre over [a, b].
double GaussSpeed(const CurveEval& curve, double a, double b) {
  // Nodes and weights pair up by index, the centre first and then each plus/minus pair. The
  // weights sum to 2, the width of [-1, 1], so the final factor half scales the sum to [a, b].
  static constexpr double kNodes[] = {0.0, 0.4058451513773972, -0.4058451513773972, 0.7415311855993945,
                                      -0.7415311855993945, 0.9491079123427585, -0.9491079123427585};
  static constexpr double kWeights[] = {0.4179591836734694, 0.3818300505051189, 0.3818300505051189,
                                        0.2797053914892767, 0.2797053914892767, 0.1294849661688697,
                                        0.1294849661688697};
  const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
  double sum = 0.0;
  for (int i = 0; i < 7; ++i) sum += kWeights[i] * Speed(curve, mid + half * kNodes[i]);
  return sum * half;
}

// Compares the estimate over the whole span with the sum over its two halves and recurses where
// they differ. Each half gets half the tolerance, so the accepted errors of all leaves together
// stay within the caller's budget.
double AdaptiveLength(const CurveEval& curve, double a, double b, double whole, double tolerance, int depth) {
  const double mid = 0.5 * (a + b);
  const double left = GaussSpeed(curve, a, mid), right = GaussSpeed(curve, mid, b);
  // The depth limit ends the recursion where the estimates never agree, for example near a cusp;
  // the finer estimate is then taken as it stands.
  if (depth >= 40 || std::fabs(left + right - whole) <= tolerance) return left + right;
  return AdaptiveLength(curve, a, mid, left, 0.5 * tolerance, depth + 1) +
         AdaptiveLength(curve, mid, b, right, 0.5 * tolerance, depth + 1);
}

// The largest of 65 evenly spaced samples, both ends included, so a narrow peak between samples
// can be higher than the result.
double MaxSpeed(const CurveEval& curve) {
  double most = 0.0;
  constexpr int kSamples = 64;
  for (int i = 0; i <= kSamples; ++i)
    most = std::max(most, Speed(curve, curve.Lo() + (curve.Hi() - curve.Lo()) * i / kSamples));
  return most;
}

// Both tests are relative to the size of the ellipse: the axes must agree in length, and their dot
// product is measured against the squared major axis, so scaling the curve does not change the
// answer.
bool RoundConic(const G2dEllipse& e) {
  return std::fabs(Len(e.major) - Len(e.minor)) <= 1e-12 * Len(e.major) && std::fabs(Dot(e.major, e.minor)) <= 1e-12 * Dot(e.major, e.major);
}

// Only the part of the offset along outward counts. With the end at (10, 0) and outward (1, 0), a
// point at (10, 5) gives 0 and is not past the end, however far to the side it lies.
bool PastEndOfWalk(P2 point, P2 end, P2 outward) { return Dot(point - end, outward) > DistTol(); }

// A vanishing derivative gives the zero vector instead of a division by zero, so callers cannot
// rely on unit length at such a point.
P2 UnitTangent(const CurveEval& curve, double t) {
  P2 p{}, d1{}, d2{};
  curve.Evaluate(t, &p, &d1, &d2);
  const double length = Len(d1);
  return length > 0.0 ? (1.0 / length) * d1 : P2{};
}

tagGCurve2d* NewPartRecord() {
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  if (record) std::memset(record, 0, sizeof(tagGCurve2d));
  return record;
}

// The part [from, to] of a kernel curve (its own parameters; an ellipse's may pass 2π) as a
// new record.
int KernelPart(const G2dCurveRef& source, const CurveEval& eval, double from, double to, G2dCurveRef* out) {
  // Taken before anything else is built; each break out of the switch reaches the G2dFree at the
  // bottom, while the successful cases hand the record to out.
  tagGCurve2d* record = NewPartRecord();
  if (!record) return G2D_NO_MEMORY;
  switch (eval.Kind()) {
    case G2D_KIND_LINE:
      record->line = eval.LineRecord();
      // Origin and direction stay as they are and only the range narrows, so a parameter names the
      // same point on the part as on the whole line.
      record->line.t0 = from;
      record->line.t1 = to;
      *out = {record, G2D_KIND_LINE};
      return G2D_OK;
    case G2D_KIND_ELLIPSE: case G2D_KIND_ARC: {
      record->arc.ellipse = eval.EllipseRecord();
      // Arcs store fractions of a turn. Only the start is wrapped, and the end is built from it,
      // so it may exceed 1: from 3π/2 to 5π/2 gives start 0.75 and end 1.25. The min caps the part
      // at one full turn.
      record->arc.start = Wrap1(from / kTwoPi);
      record->arc.end = record->arc.start + std::min(1.0, (to - from) / kTwoPi);
      *out = {record, G2D_KIND_ARC};
      return G2D_OK;
    }
    case G2D_KIND_BSPLINE: {
      const G2dBspline& whole = source.curve->bspline;
      G2dBspline piece{};
      int status = G2D_OK;
      // The splitting works on a copy, which leaves the caller's spline as it is. From here on
      // piece owns arrays that must be freed or handed over on every way out.
      G2dBsplineCopy(&whole, &piece, 1, &status);
      if (status != G2D_OK) break;
      const double lo = eval.Lo(), hi = eval.Hi();
      double end = to;
      if (from > lo) {
        G2dBspline first{}, second{};
        G2dBsplineSplit(&piece, from, &first, &second, &status);
        if (status == G2D_OK) {
          // The old piece and the unwanted first half are released before piece takes over the
          // arrays of second by plain assignment; freeing second as well would release them twice.
          G2dBsplineFreeArrays(&piece, nullptr);
          G2dBsplineFreeArrays(&first, nullptr);
          piece = second;
          // With hi 10, from 4 and to 7 the second cut moves to (7 - 4) / (10 - 4) = 0.5.
          end = (to - from) / (hi - from);  // the second part's knots run over [0, 1]
        } else if (status != G2D_DEGENERATE) {
          G2dBsplineFreeArrays(&piece, nullptr);
          break;
        } else {
          // A degenerate split leaves piece uncut, so its knots do not run over [0, 1]; to is
          // mapped linearly from [lo, hi] onto the knot range between knots[order - 1] and
          // knots[poleCount].
          end = (to - lo) / (hi - lo) * (piece.knots[piece.poleCount] - piece.knots[piece.order - 1]) +
                piece.knots[piece.order - 1];
        }
      }
      G2dBspline first{}, second{};
      G2dBsplineSplit(&piece, end, &first, &second, &status);
      if (status == G2D_OK) {
        G2dBsplineFreeArrays(&piece, nullptr);
        G2dBsplineFreeArrays(&second, nullptr);
        // The kept half replaces piece. If this split is degenerate instead, piece is used up to
        // its end as it is.
        piece = first;
      } else if (status != G2D_DEGENERATE) {
        G2dBsplineFreeArrays(&piece, nullptr);
        break;
      }
      record->bspline = piece;
      *out = {record, G2D_KIND_BSPLINE};
      return G2D_OK;
    }
    default:
      break;
  }
  G2dFree(record);
  return G2D_NO_MEMORY;
}

}  // namespace

// Lines and round conics are a constant speed times the parameter difference; for a conic that is
// radians times radius, so a quarter turn at radius 2 gives π. Everything else is integrated. An
// empty or backward range gives 0, so callers must order the ends first.
double KernelLength(const CurveEval& curve, double from, double to) {
  if (to <= from) return 0.0;
  if (curve.Kind() == G2D_KIND_LINE) return (to - from) * Len(curve.LineRecord().direction);
  const bool conic = curve.Kind() == G2D_KIND_ELLIPSE || curve.Kind() == G2D_KIND_ARC;
  if (conic && RoundConic(curve.EllipseRecord())) return (to - from) * Len(curve.EllipseRecord().major);
  double total = 0.0;
  // Starting from sixteen spans lowers the chance that a coarse and a halved estimate agree by
  // accident on an uneven curve. The tolerance scales with the curve's size, and the DistTol floor
  // keeps it above zero for a tiny one.
  constexpr int kStart = 16;
  const double size = std::max(curve.Size(), DistTol());
  for (int i = 0; i < kStart; ++i) {
    const double a = from + (to - from) * i / kStart, b = from + (to - from) * (i + 1) / kStart;
    total += AdaptiveLength(curve, a, b, GaussSpeed(curve, a, b), 1e-13 * size, 0);
  }
  return total;
}

// Builds into a local walk and moves it to out only on success, so a failure leaves out unchanged.
// The parameter range is the curve's own for a kernel curve, [0, segments] for a polyline and [0,
// pieces] for a composite.
int AlongCurve::Make(const G2dCurveRef& ref, AlongCurve* out) {
  if (!ref.curve || !out) return G2D_BAD_ARGUMENT;
  AlongCurve walk;
  walk.kind_ = NormalKind(ref.kind);
  if (KernelKind(ref.kind)) {
    Piece piece;
    if (int code = CurveEval::Make(ref, &piece.eval); code != G2D_OK) return code;
    walk.lo_ = piece.eval.Lo();
    walk.hi_ = piece.eval.Hi();
    walk.closed_ = piece.eval.Periodic() || Dist(piece.eval.Point(walk.lo_), piece.eval.Point(walk.hi_)) <= ZeroTol();
    walk.pieces_.push_back(std::move(piece));
    walk.sources_.push_back(ref);
  } else if (ref.kind == G2D_KIND_POLYLINE) {
    const G2dPolyline& polyline = ref.curve->polyline;
    int closed = 0, status = G2D_OK;
    G2dKindHIsClosed(&polyline, &closed, &status);
    if (status != G2D_OK) return status;
    walk.points_.assign(polyline.points, polyline.points + polyline.count);
    // A closed polyline has one more segment, from the last vertex back to the first, which Vertex
    // reaches by its modulo. A closed square of side 2 gets four segments and the cumulative
    // lengths 0, 2, 4, 6, 8.
    const int segments = polyline.closed ? polyline.count : polyline.count - 1;
    walk.cumulative_.assign(1, 0.0);
    for (int i = 0; i < segments; ++i)
      walk.cumulative_.push_back(walk.cumulative_.back() + Dist(walk.Vertex(i), walk.Vertex(i + 1)));
    walk.hi_ = segments;
    walk.closed_ = closed != 0;
  } else if (ref.kind == G2D_KIND_COMPOSITE) {
    const auto& list = *reinterpret_cast<const G2dCurveList*>(ref.curve);
    if (list.count < 1 || !list.curves) return G2D_BAD_ARGUMENT;
    for (int i = 0; i < list.count; ++i) {
      if (list.curves[i].kind == G2D_KIND_POLYLINE && list.curves[i].curve) {
        walk.AddPolylineSegments(list.curves[i].curve->polyline);
        continue;
      }
      Piece piece;
      // Nested composites end here as a bad argument, and so does a polyline member without a
      // record.
      if (!KernelKind(list.curves[i].kind)) return G2D_BAD_ARGUMENT;
      if (int code = CurveEval::Make(list.curves[i], &piece.eval); code != G2D_OK) return code;
      walk.pieces_.push_back(std::move(piece));
      walk.sources_.push_back(list.curves[i]);
    }
    if (walk.pieces_.empty()) return G2D_DEGENERATE;
    // Orientation comes before the closed test, because Point reads the reversed flags and the
    // test compares the two ends in travel order.
    walk.OrientPieces();
    walk.hi_ = static_cast<double>(walk.pieces_.size());
    walk.closed_ = Dist(walk.Point(walk.lo_), walk.Point(walk.hi_)) <= DistTol();
  } else {
    return G2D_BAD_ARGUMENT;
  }
  *out = std::move(walk);
  return G2D_OK;
}

// A polyline member of a composite walks as its segments, each a line piece of its own.
void AlongCurve::AddPolylineSegments(const G2dPolyline& polyline) {
  if (!polyline.points || polyline.count < 2) return;
  const int segments = polyline.closed ? polyline.count : polyline.count - 1;
  for (int i = 0; i < segments; ++i) {
    const P2 a = polyline.points[i], b = polyline.points[(i + 1) % polyline.count];
    const double length = Dist(a, b);
    // Skipped segments take no parameter range, so a composite's piece numbers count only the
    // segments kept. The skip also protects the division by length below.
    if (length <= DistTol()) continue;
    Piece piece;
    piece.eval = CurveEval::FromLine(G2dLine{a, (1.0 / length) * (b - a), 0.0, length});
    pieces_.push_back(std::move(piece));
    // The empty source keeps sources_ index for index with pieces_. KernelPart never reads it for
    // a line, as it takes the line from the evaluator.
    sources_.push_back(G2dCurveRef{nullptr, G2D_KIND_LINE});
  }
}

// Members may be stored in either direction. The first is reversed when its start lies nearer to
// the second piece than its end does: (1,0) to (0,0) followed by (1,0) to (1,1) is walked from
// (0,0). A tie keeps the stored direction.
void AlongCurve::OrientPieces() {
  auto start = [&](size_t i) { return pieces_[i].eval.Point(pieces_[i].eval.Lo()); };
  auto end = [&](size_t i) { return pieces_[i].eval.Point(pieces_[i].eval.Hi()); };
  if (pieces_.size() < 2) return;
  const P2 a1 = start(1), b1 = end(1);
  pieces_[0].reversed = std::min(Dist(start(0), a1), Dist(start(0), b1)) < std::min(Dist(end(0), a1), Dist(end(0), b1));
  // Ascending order matters, since each piece is matched to the travel end of the one before,
  // whose flag must already be set.
  for (size_t i = 1; i < pieces_.size(); ++i) {
    const P2 previous = pieces_[i - 1].reversed ? start(i - 1) : end(i - 1);
    pieces_[i].reversed = Dist(end(i), previous) < Dist(start(i), previous);
  }
}

bool AlongCurve::InRange(double t) const {
  const double slack = ZeroTol() * std::max(1.0, hi_ - lo_);
  return std::isfinite(t) && t >= lo_ - slack && t <= hi_ + slack;
}

int AlongCurve::PieceOf(double t, double* local) const {
  // A composite of a single piece does not take this path: its parameter is still a fraction from
  // 0 to 1.
  if (pieces_.size() == 1 && kind_ != G2D_KIND_COMPOSITE) {
    *local = t;
    return 0;
  }
  const int last = static_cast<int>(pieces_.size()) - 1;
  // A joint belongs to the piece that starts there, except the last end: with three pieces, t = 3
  // clamps to piece 2 at fraction 1.
  const int piece = std::clamp(static_cast<int>(std::floor(t - lo_)), 0, last);
  *local = LocalOf(piece, std::clamp(t - lo_ - piece, 0.0, 1.0));
  return piece;
}

double AlongCurve::LocalOf(int piece, double fraction) const {
  const CurveEval& eval = pieces_[static_cast<size_t>(piece)].eval;
  const double span = eval.Hi() - eval.Lo();
  return pieces_[static_cast<size_t>(piece)].reversed ? eval.Hi() - fraction * span : eval.Lo() + fraction * span;
}

// The inverse of LocalOf. Local 3 on a reversed piece 2 with range [0, 10] is fraction 0.3, turned
// to 0.7, and gives 2.7.
double AlongCurve::GlobalOf(int piece, double local) const {
  if (pieces_.size() == 1 && kind_ != G2D_KIND_COMPOSITE) return local;
  const CurveEval& eval = pieces_[static_cast<size_t>(piece)].eval;
  const double span = eval.Hi() - eval.Lo();
  double fraction = span > 0.0 ? (local - eval.Lo()) / span : 0.0;
  if (pieces_[static_cast<size_t>(piece)].reversed) fraction = 1.0 - fraction;
  return lo_ + piece + std::clamp(fraction, 0.0, 1.0);
}

P2 AlongCurve::Point(double t) const {
  if (!points_.empty()) {
    const int segments = static_cast<int>(cumulative_.size()) - 1;
    const int i = std::clamp(static_cast<int>(std::floor(t)), 0, segments - 1);
    return Lerp(Vertex(i), Vertex(i + 1), std::clamp(t - i, 0.0, 1.0));
  }
  double local = 0.0;
  const int piece = PieceOf(t, &local);
  return pieces_[static_cast<size_t>(piece)].eval.Point(local);
}

// Interpolates in the cumulative table, so no segments are summed again. On the closed square of
// side 2, from 0.5 to 2.25 is 4.5 - 1 = 3.5.
double AlongCurve::PolylineLength(double a, double b) const {
  auto at = [&](double t) {
    const int segments = static_cast<int>(cumulative_.size()) - 1;
    const int i = std::clamp(static_cast<int>(std::floor(t)), 0, segments - 1);
    const double fraction = std::clamp(t - i, 0.0, 1.0);
    return cumulative_[static_cast<size_t>(i)] + fraction * (cumulative_[static_cast<size_t>(i) + 1] - cumulative_[static_cast<size_t>(i)]);
  };
  return at(b) - at(a);
}

double AlongCurve::PieceLength(int piece, double from, double to) const {
  const double a = LocalOf(piece, from), b = LocalOf(piece, to);
  // On a reversed piece the larger fraction has the smaller local parameter; without the min and
  // max KernelLength would see a backward range and return 0.
  return KernelLength(pieces_[static_cast<size_t>(piece)].eval, std::min(a, b), std::max(a, b));
}

double AlongCurve::Length(double a, double b) const {
  if (b <= a) return 0.0;
  if (!points_.empty()) return PolylineLength(a, b);
  if (pieces_.size() == 1 && kind_ != G2D_KIND_COMPOSITE) return KernelLength(pieces_[0].eval, a, b);
  const int last = static_cast<int>(pieces_.size()) - 1;
  const int first = std::clamp(static_cast<int>(std::floor(a - lo_)), 0, last);
  const int final = std::clamp(static_cast<int>(std::floor(b - lo_)), 0, last);
  double total = 0.0;
  // From 0.5 to 2.25 this adds the second half of piece 0, all of piece 1 and the first quarter of
  // piece 2, with half and quarter measured in parameter, not in length.
  for (int i = first; i <= final; ++i) {
    const double from = i == first ? std::clamp(a - lo_ - i, 0.0, 1.0) : 0.0;
    const double to = i == final ? std::clamp(b - lo_ - i, 0.0, 1.0) : 1.0;
    total += PieceLength(i, from, to);
  }
  return total;
}

bool AlongCurve::OnIncreasingWalk(double a, double b, double t) const {
  if (!closed_ || a <= b) return t >= std::min(a, b) && t <= std::max(a, b);
  return t >= a || t <= b;
}

double AlongCurve::WalkLength(double a, double b, bool increasing) const {
  // A decreasing walk from a to b covers the same stretch as the increasing one from b to a, so
  // only the increasing case is left to measure.
  if (!increasing) std::swap(a, b);
  if (a <= b) return Length(a, b);
  return closed_ ? Length(a, hi_) + Length(lo_, b) : Length(b, a);
}

AlongCurve::Foot AlongCurve::Nearest(P2 point) const {
  Foot best;
  best.distance = HUGE_VAL;
  if (!points_.empty()) {
    const int segments = static_cast<int>(cumulative_.size()) - 1;
    for (int i = 0; i < segments; ++i) {
      const P2 a = Vertex(i), b = Vertex(i + 1), along = b - a;
      const double squared = Dot(along, along);
      // A segment of zero length uses its first vertex, which avoids dividing by zero.
      const double fraction = squared > 0.0 ? std::clamp(Dot(point - a, along) / squared, 0.0, 1.0) : 0.0;
      const P2 at = Lerp(a, b, fraction);
      if (const double distance = Dist(at, point); distance < best.distance) best = {at, i + fraction, distance, false};
    }
  } else {
    for (size_t i = 0; i < pieces_.size(); ++i) {
      const Projection foot = ProjectOnCurve(pieces_[i].eval, point);
      if (foot.distance < best.distance)
        best = {foot.point, GlobalOf(static_cast<int>(i), pieces_[i].eval.Fold(foot.t)), foot.distance, false};
    }
  }
  if (closed_) {
    // The seam has two parameters for one point; reporting the low one gives callers a single
    // value to compare. A closed curve never sets beyondEnd.
    if (best.t >= hi_ - ZeroTol() * std::max(1.0, hi_ - lo_)) best.t = lo_;
    return best;
  }
  const double slack = ZeroTol() * std::max(1.0, hi_ - lo_);
  // Direction points along the travel, so it is negated at the start to point out of the curve.
  if (best.t <= lo_ + slack) best.beyondEnd = PastEndOfWalk(point, best.point, -Direction(lo_));
  if (best.t >= hi_ - slack) best.beyondEnd = PastEndOfWalk(point, best.point, Direction(hi_));
  return best;
}

P2 AlongCurve::Direction(double t) const {
  if (!points_.empty()) {
    // A small secant stands in for the tangent. At a vertex it spans both neighbouring segments
    // and blends their directions; at the ends of the range it is one-sided.
    const double step = std::min(1e-6, 0.5 * (hi_ - lo_));
    const P2 a = Point(std::max(lo_, t - step)), b = Point(std::min(hi_, t + step));
    const double length = Dist(a, b);
    return length > 0.0 ? (1.0 / length) * (b - a) : P2{};
  }
  double local = 0.0;
  const int piece = PieceOf(t, &local);
  const P2 tangent = UnitTangent(pieces_[static_cast<size_t>(piece)].eval, local);
  return pieces_[static_cast<size_t>(piece)].reversed ? -tangent : tangent;
}

// The parameter step that moves the point by about DistTol where the curve runs fastest. For a
// polyline the speed is the segment length, so the longest segment decides.
double AlongCurve::ParamTolerance() const {
  if (!points_.empty()) {
    double longest = 0.0;
    for (size_t i = 1; i < cumulative_.size(); ++i) longest = std::max(longest, cumulative_[i] - cumulative_[i - 1]);
    return longest > 0.0 ? DistTol() / longest : DistTol();
  }
  double tolerance = HUGE_VAL;
  const bool own = pieces_.size() == 1 && kind_ != G2D_KIND_COMPOSITE;
  for (const Piece& piece : pieces_) {
    // A composite crosses a whole piece in one unit of parameter, so the piece's own speed is
    // multiplied by its span.
    const double speed = MaxSpeed(piece.eval) * (own ? 1.0 : piece.eval.Hi() - piece.eval.Lo());
    tolerance = std::min(tolerance, speed > 0.0 ? DistTol() / speed : DistTol());
  }
  return tolerance;
}

// The shoelace sum over a ring of points, where the modulo adds the closing chord. Polylines use
// their vertices directly; other curves are sampled with 256 steps per piece, so their area is an
// approximation.
double AlongCurve::SignedArea() const {
  std::vector<P2> ring;
  if (!points_.empty()) {
    ring = points_;
  } else {
    const int samples = 256 * static_cast<int>(pieces_.size());
    for (int i = 0; i <= samples; ++i) ring.push_back(Point(lo_ + (hi_ - lo_) * i / samples));
  }
  double twice = 0.0;
  for (size_t i = 0; i < ring.size(); ++i) twice += Cross(ring[i], ring[(i + 1) % ring.size()]);
  return 0.5 * twice;
}

// The appended records are new and pass to the caller. When a later piece fails, those already
// appended stay in the vector for the caller to free.
int AlongCurve::AppendPart(double a, double b, std::vector<G2dCurveRef>* pieces) const {
  if (!points_.empty()) return AppendPolylinePart(a, b, pieces);
  if (pieces_.size() == 1 && kind_ != G2D_KIND_COMPOSITE) {
    G2dCurveRef part{};
    if (int code = KernelPart(sources_[0], pieces_[0].eval, a, b, &part); code != G2D_OK) return code;
    pieces->push_back(part);
    return G2D_OK;
  }
  const int last = static_cast<int>(pieces_.size()) - 1;
  const int first = std::clamp(static_cast<int>(std::floor(a - lo_)), 0, last);
  const int final = std::clamp(static_cast<int>(std::floor(b - lo_)), 0, last);
  for (int i = first; i <= final; ++i) {
    const double from = LocalOf(i, i == first ? std::clamp(a - lo_ - i, 0.0, 1.0) : 0.0);
    const double to = LocalOf(i, i == final ? std::clamp(b - lo_ - i, 0.0, 1.0) : 1.0);
    // An end exactly on a joint selects the next piece with zero extent; skipping it avoids an
    // empty part.
    if (std::fabs(to - from) <= ZeroTol()) continue;
    G2dCurveRef part{};
    // The ends are put in ascending order, so a part keeps the stored direction of its piece even
    // where the walk runs against it.
    if (int code = KernelPart(sources_[static_cast<size_t>(i)], pieces_[static_cast<size_t>(i)].eval,
                              std::min(from, to), std::max(from, to), &part);
        code != G2D_OK)
      return code;
    pieces->push_back(part);
  }
  return G2D_OK;
}

// b may pass the end of a closed polyline's range: the walk goes on from its first vertex.
int AlongCurve::AppendPolylinePart(double a, double b, std::vector<G2dCurveRef>* pieces) const {
  const double span = hi_ - lo_;
  std::vector<P2> points{Point(a)};
  // On a closed polyline of four segments, a = 3.5 and b = 5.25 add vertices 0 and 1, and the last
  // point is taken at 1.25. The strict test leaves out a vertex exactly at b, which the last point
  // supplies.
  for (int i = static_cast<int>(std::floor(a)) + 1; i < b; ++i)
    if (static_cast<double>(i) > a) points.push_back(Vertex(i % static_cast<int>(span)));
  points.push_back(Point(b > hi_ ? b - span : b));
  tagGCurve2d* record = NewPartRecord();
  if (!record) return G2D_NO_MEMORY;
  int status = G2D_OK;
  G2dKindHAlloc(static_cast<int>(points.size()), &record->polyline, &status);
  if (status != G2D_OK) {
    G2dFree(record);
    return status;
  }
  std::copy(points.begin(), points.end(), record->polyline.points);
  pieces->push_back({record, G2D_KIND_POLYLINE});
  return G2D_OK;
}

}  // namespace planar
