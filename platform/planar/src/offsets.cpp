// planar: the offset of a chain of curves (rules in chains.h). Each piece is offset on its
// own into a work piece over its parameter range; the joins then cut pieces back at inner
// corners and add arcs at outer ones; last, every work piece is written as a record.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "bspline_math.h"
#include "chain_walk.h"
#include "circle_math.h"
#include "conic_math.h"
#include "curve_kernel.h"
#include "planar/arcs.h"
#include "planar/bsplines.h"
#include "planar/chains.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "planar/polylines.h"

namespace planar {
namespace {

// Builds the offset of a chain in three stages. PlanOffset turns each source curve into a
// WorkPiece, a shifted curve with a parameter range lo to hi, and JoinPieces then narrows those
// ranges or supplies corner arcs. WritePlan finally converts the pieces into allocated curve
// records. Lines, circles, rectangles and polylines are offset exactly, while other curves are
// kept as source plus shift and approximated by a cubic when written. The joins need both
// neighbours in shifted form and work on source corners, so the stages cannot be reordered.
constexpr int kFewestFitSpans = 32;
// WriteFitted doubles its span count from the lower limit up to this one, then gives up with
// G2D_NOT_CONVERGED.
constexpr int kMostFitSpans = 16384;
// Number of chords used to find a first crossing on curved pieces; it sets how small a feature the
// search can notice, not the accuracy of the result.
constexpr int kTraceSpans = 256;

// One piece of the result while it is built. Parameters: a line's t, a circle's θ, a
// polyline's vertex index (with fraction), a fitted curve's source parameter.
struct WorkPiece {
  unsigned char kind = 0;  // 'g', 't', 's', 'i', 'h', or 127 for a fitted curve
  int source = -1;
  bool reversed = false;   // runs against the walk
  bool closed = false;     // a closed curve alone: never cut
  double lo = 0.0;
  double hi = 0.0;
  G2dLine line{};
  G2dEllipse circle{};     // of a circular arc or circle
  G2dRect rect{};
  std::vector<P2> vertices;
  bool closedFlag = false;  // polyline: its closed flag
  std::shared_ptr<const CurveEval> curve;  // fitted: the source
  double shift = 0.0;       // fitted: signed distance to the source's left

  // The parameter where the walk leaves the piece; Head is where it enters. For a reversed piece
  // the walk runs from hi down to lo.
  double Tail() const { return reversed ? lo : hi; }
  double Head() const { return reversed ? hi : lo; }

  P2 At(double t) const {
    switch (kind) {
      case G2D_KIND_LINE: return line.base + t * line.direction;
      case G2D_KIND_ARC:
      case G2D_KIND_ELLIPSE: return EllipsePoint(circle, t);
      case G2D_KIND_POLYLINE: {
        const int last = static_cast<int>(vertices.size()) - 1;
        // The segment index stops at the last segment, so the end parameter still has a segment to
        // interpolate on: with 4 vertices, t = 3 gives i = 2 and fraction 1. Values slightly
        // outside the range extend the first or last segment.
        const int i = std::clamp(static_cast<int>(std::floor(t)), 0, std::max(last - 1, 0));
        return Lerp(vertices[i], vertices[std::min(i + 1, last)], t - i);
      }
      default: {
        P2 p, d1;
        curve->Evaluate(t, &p, &d1, nullptr);
        // The source point moved along its unit normal by the signed shift; this needs a non-zero
        // derivative, which FittedPieceHolds checks before writing.
        return p + (shift / Len(d1)) * Perp(d1);
      }
    }
  }
  // Direction of travel along the walk at t.
  P2 WalkTangent(double t) const {
    // The step is clamped to the range, so at an end the difference becomes one-sided and does not
    // look past it.
    const double h = 1e-7 * std::max(1.0, hi - lo);
    const double t0 = std::max(lo, t - h), t1 = std::min(hi, t + h);
    P2 d = At(t1) - At(t0);
    if (kind == G2D_KIND_POLYLINE) {  // the segment the end lies on
      // A difference near a vertex could mix two segments, so the segment is picked by index. At
      // the far end half a step back is taken: t = hi = 3 gives floor(2.5) = 2, the last segment.
      const int i = std::clamp(static_cast<int>(std::floor(t == hi ? t - 0.5 : t)), 0,
                               static_cast<int>(vertices.size()) - 2);
      d = vertices[i + 1] - vertices[i];
    }
    const double len = Len(d);
    d = len > 0.0 ? (1.0 / len) * d : d;
    return reversed ? -d : d;
  }
  // Length of the piece over its range (exact for lines, circles and polylines).
  double Length() const {
    if (kind == G2D_KIND_LINE) return (hi - lo) * Len(line.direction);
    // For a circle the parameter is an angle in radians, so length is angle times radius.
    if (kind == G2D_KIND_ARC) return (hi - lo) * Len(circle.major);
    double length = 0.0;
    const int spans = kind == G2D_KIND_POLYLINE ? 1 : 64;
    P2 previous = At(lo);
    for (double t = lo; t < hi;) {
      // Polylines step from vertex to vertex, so a range from 0.5 to 2 visits 1 and 2. Other kinds
      // add up 64 chords, enough for the minimum-length test in CutPiece.
      t = kind == G2D_KIND_POLYLINE ? std::min(std::floor(t) + 1.0, hi) : std::min(t + (hi - lo) / spans, hi);
      const P2 p = At(t);
      length += Dist(previous, p);
      previous = p;
      if (kind != G2D_KIND_POLYLINE && t >= hi) break;
    }
    return length;
  }
};

// ---------------------------------------------------------------- single pieces

int LinePiece(const G2dLine& source, double side, double d, WorkPiece* piece) {
  int status = G2D_OK;
  // G2dLineOffset takes the side as a sign; d is positive here, so it does not flip the side
  // again.
  G2dLineOffset(&source, side > 0 ? 1 : -1, d, &piece->line, &status);
  piece->kind = G2D_KIND_LINE;
  // The source may store its range descending, while the other functions rely on lo ≤ hi.
  piece->lo = std::min(piece->line.t0, piece->line.t1);
  piece->hi = std::max(piece->line.t0, piece->line.t1);
  return status;
}

// A circle or circular arc: the same centre, the radius moved by the distance.
int CircularPiece(const G2dEllipse& source, double side, double d, WorkPiece* piece) {
  const double r = Len(source.major);
  // Left of a counter-clockwise circle is its inside, so radius 5 with d = 2 and side +1 gives 3;
  // the same circle run clockwise gives 7.
  const double moved = CounterClockwise(source) ? r - side * d : r + side * d;
  // A radius that shrinks to nothing or turns negative has no offset curve. Without this test a
  // negative value would flip the axes and give a circle on the wrong side.
  if (moved < DistTol()) return G2D_NO_SUCH_CURVE;
  // Each axis is scaled by its own length so that both end up with exactly the moved radius. Kind
  // and range are left to the caller.
  piece->circle = {source.centre, (moved / r) * source.major, (moved / Len(source.minor)) * source.minor};
  return G2D_OK;
}

int RectPiece(const G2dRect& source, double side, double d, WorkPiece* piece) {
  // Width and height may be negative, which mirrors the rectangle about its origin; the signs are
  // split off so that sizes can be compared and are put back at the end.
  const double sw = source.width < 0 ? -1.0 : 1.0, sh = source.height < 0 ? -1.0 : 1.0;
  // With width -4, height 2, side +1 and d = 1 the sign product is -1, so inward is -1 and the
  // sizes grow to 6 and 4.
  const double inward = side * sw * sh * d;  // travel is counter-clockwise (left is inside) when sw·sh > 0
  // Both opposite edges move, hence twice the distance.
  const double width = std::fabs(source.width) - 2.0 * inward, height = std::fabs(source.height) - 2.0 * inward;
  if (width < DistTol() || height < DistTol()) return G2D_NO_SUCH_CURVE;
  const P2 u{std::cos(source.angle), std::sin(source.angle)};
  piece->rect = source;
  // The origin corner moves along both edges at once, toward the inside as the signs define it.
  // The corners stay sharp: a rectangle gets no corner arcs.
  piece->rect.origin = source.origin + inward * (sw * u + sh * Perp(u));
  piece->rect.width = sw * width;
  piece->rect.height = sh * height;
  piece->kind = G2D_KIND_RECT;
  piece->closed = true;
  return G2D_OK;
}

// The polyline's segments moved, the vertices where the moved segments meet.
int PolylinePiece(const G2dPolyline& source, double side, double d, WorkPiece* piece) {
  int status = G2D_OK, closed = 0;
  G2dKindHIsClosed(&source, &closed, &status);
  if (status != G2D_OK) return status;
  // Vertices closer than the distance tolerance to the one before are dropped, since a segment
  // without length has no direction to normalise.
  std::vector<P2> points;
  for (int i = 0; i < source.count; ++i)
    if (points.empty() || Dist(points.back(), source.points[i]) >= DistTol()) points.push_back(source.points[i]);
  // A polyline can be closed by repeating its first vertex instead of by its flag. The repeat is
  // taken off so that the corner is computed once, with both neighbours, and is added again after
  // the move.
  const bool repeatsFirst = closed && !source.closed && points.size() > 2 && Dist(points.front(), points.back()) < DistTol();
  if (repeatsFirst) points.pop_back();
  const int m = static_cast<int>(points.size());
  if (m < 2) return G2D_DEGENERATE;
  // A closed polyline has one more segment, from the last vertex back to the first, reached
  // through the index modulo m.
  const int segments = closed ? m : m - 1;
  std::vector<P2> shiftOf(segments), dirOf(segments);
  for (int k = 0; k < segments; ++k) {
    dirOf[k] = points[(k + 1) % m] - points[k];
    dirOf[k] = (1.0 / Len(dirOf[k])) * dirOf[k];
    shiftOf[k] = (side * d) * Perp(dirOf[k]);
  }
  std::vector<P2> moved(m);
  for (int i = 0; i < m; ++i) {
    // The segments on either side of vertex i. Just the two ends of an open polyline lack one,
    // marked by -1, and they move straight along the normal of the segment they have.
    const int before = i == 0 ? (closed ? segments - 1 : -1) : i - 1;
    const int after = i < segments ? i : -1;
    if (before < 0 || after < 0) {
      moved[i] = points[i] + shiftOf[before < 0 ? after : before];
      continue;
    }
    const double sine = Cross(dirOf[before], dirOf[after]);
    // For almost parallel neighbours the crossing below would divide by nearly zero, so the vertex
    // moves along the normal instead.
    if (std::fabs(sine) < ZeroTol()) {
      moved[i] = points[i] + shiftOf[after];
      continue;
    }
    // Where the two moved segments' carriers cross.
    const P2 a = points[i] + shiftOf[before];
    // For the path (0, 0), (1, 0), (1, 1) moved left by 0.25, a is (1, 0.25) and t is -0.25, so
    // the corner lands on (0.75, 0.25).
    const double t = Cross(points[i] + shiftOf[after] - a, dirOf[after]) / Cross(dirOf[before], dirOf[after]);
    moved[i] = a + t * dirOf[before];
  }
  for (int k = 0; k < segments; ++k) {
    const P2 now = moved[(k + 1) % m] - moved[k];
    // A segment that shrank to nothing or now runs backward means the distance is too large for
    // it; the piece is refused rather than given a loop.
    if (Len(now) < DistTol() || Dot(now, dirOf[k]) <= 0.0) return G2D_NO_SUCH_CURVE;
  }
  if (repeatsFirst) moved.push_back(moved.front());
  piece->kind = G2D_KIND_POLYLINE;
  piece->vertices = std::move(moved);
  piece->closedFlag = source.closed != 0;
  piece->closed = closed != 0;
  piece->lo = 0.0;
  piece->hi = static_cast<double>(piece->vertices.size() - 1);
  return G2D_OK;
}

int FittedPiece(const G2dCurveRef& source, double side, double d, WorkPiece* piece) {
  // Shared ownership lets work pieces be copied or moved while they keep the evaluator that At
  // needs later.
  auto curve = std::make_shared<CurveEval>();
  if (int status = CurveEval::Make(source, curve.get()); status != G2D_OK) return status;
  piece->curve = curve;
  piece->kind = G2D_KIND_BSPLINE;
  // The sign holds the side, positive to the left of the source direction; WriteFitted uses the
  // size alone as the target distance.
  piece->shift = side * d;
  piece->lo = curve->Lo();
  piece->hi = curve->Hi();
  // A closed source matters at writing time, when the last sample is set equal to the first.
  if (source.kind == G2D_KIND_ELLIPSE) piece->closed = true;
  if (source.kind == G2D_KIND_ARC) piece->closed = ArcIsFull(source.curve->arc);
  if (source.kind == G2D_KIND_BSPLINE) {
    int closed = 0, status = G2D_OK;
    G2dBsplineIsClosed(&source.curve->bspline, &closed, &status);
    piece->closed = closed != 0;
  }
  return G2D_OK;
}

// The offset of one piece on the given side of its own direction (+1 left, -1 right).
int MakeWorkPiece(const G2dCurveRef& given, double side, double d, WorkPiece* piece) {
  const G2dCurveRef source{given.curve, NormalKind(given.kind)};
  const tagGCurve2d& r = *source.curve;
  int circular = 0, status = G2D_OK;
  switch (source.kind) {
    case G2D_KIND_LINE: return LinePiece(r.line, side, d, piece);
    case G2D_KIND_RECT: return RectPiece(r.rect, side, d, piece);
    case G2D_KIND_POLYLINE: return PolylinePiece(r.polyline, side, d, piece);
    case G2D_KIND_ARC:
      G2dArcIsCircular(&r.arc, &circular, &status);
      if (status != G2D_OK) return status;
      // The offset of a true ellipse is in general not an ellipse, so just circular arcs keep an
      // exact form.
      if (!circular) return FittedPiece(source, side, d, piece);
      piece->kind = G2D_KIND_ARC;
      piece->lo = ArcThetaStart(r.arc);
      // The end of a full arc is set one whole turn after the start, so that it cannot collapse to
      // an empty range.
      piece->hi = ArcIsFull(r.arc) ? piece->lo + kTwoPi : ArcThetaEnd(r.arc);
      piece->closed = ArcIsFull(r.arc);
      return CircularPiece(r.arc.ellipse, side, d, piece);
    case G2D_KIND_ELLIPSE:
      G2dEllipseIsCircle(&r.ellipse, &circular, &status);
      if (status != G2D_OK) return status;
      if (!circular) return FittedPiece(source, side, d, piece);
      piece->kind = G2D_KIND_ELLIPSE;
      piece->closed = true;
      piece->hi = kTwoPi;
      return CircularPiece(r.ellipse, side, d, piece);
    case G2D_KIND_BSPLINE: return FittedPiece(source, side, d, piece);
    default: return G2D_BAD_ARGUMENT;
  }
}

// ---------------------------------------------------------------- joins

// The arc about the source corner from the end of one offset to the start of the next, the
// short way round.
WorkPiece CornerArc(P2 corner, P2 from, P2 to) {
  WorkPiece arc;
  arc.kind = G2D_KIND_ARC;
  // The sign of the cross product picks the direction with the smaller angle. Exactly opposite
  // points give zero and go counter-clockwise.
  const bool counterClockwise = Cross(from - corner, to - corner) >= 0.0;
  const G2dEllipse circle = CircleThrough(corner, from);
  arc.circle = counterClockwise ? circle : FlipSense(circle);
  // Parameter 0 lies at from, and hi is the angle travelled to reach to. The arc runs along the
  // walk, so reversed stays false.
  arc.lo = 0.0;
  arc.hi = TravelAngle(from - corner, to - corner, counterClockwise);
  return arc;
}

struct TracePoint {
  double t;
  P2 p;
};

// The piece as a sequence of points along its own direction.
std::vector<TracePoint> Trace(const WorkPiece& piece) {
  std::vector<TracePoint> trace;
  // Two points describe a line exactly, so more samples would not improve the search.
  if (piece.kind == G2D_KIND_LINE) return {{piece.lo, piece.At(piece.lo)}, {piece.hi, piece.At(piece.hi)}};
  if (piece.kind == G2D_KIND_POLYLINE) {
    trace.push_back({piece.lo, piece.At(piece.lo)});
    // Adds the whole vertices strictly between the ends, which may be fractional after a cut: a
    // range from 0.5 to 3 gives 0.5, 1, 2 and 3.
    for (double v = std::floor(piece.lo) + 1.0; v < piece.hi; v += 1.0) trace.push_back({v, piece.At(v)});
    trace.push_back({piece.hi, piece.At(piece.hi)});
    return trace;
  }
  for (int i = 0; i <= kTraceSpans; ++i) {
    const double t = piece.lo + (piece.hi - piece.lo) * i / kTraceSpans;
    trace.push_back({t, piece.At(t)});
  }
  return trace;
}

bool SegmentsCross(P2 a0, P2 a1, P2 b0, P2 b1, double* fa, double* fb) {
  const P2 da = a1 - a0, db = b1 - b0;
  const double denominator = Cross(da, db);
  // Parallel segments count as not crossing, even when they overlap.
  if (std::fabs(denominator) <= 1e-300) return false;
  *fa = Cross(b0 - a0, db) / denominator;
  *fb = Cross(b0 - a0, da) / denominator;
  // The slack keeps a crossing that falls on a shared sample point from being missed by both
  // neighbouring chords through rounding.
  const double slack = 1e-9;
  return *fa >= -slack && *fa <= 1.0 + slack && *fb >= -slack && *fb <= 1.0 + slack;
}

// Newton on A(ta) = B(tb) from a close start; false when it does not settle.
bool RefineCrossing(const WorkPiece& a, const WorkPiece& b, double* ta, double* tb) {
  for (int iteration = 0; iteration < 30; ++iteration) {
    const P2 gap = a.At(*ta) - b.At(*tb);
    // The limit grows with the size of the coordinates, since far from the origin an absolute
    // 1e-12 could not be reached.
    if (Len(gap) < 1e-12 * std::max(1.0, Len(a.At(*ta)))) return true;
    const double ha = 1e-7 * std::max(1.0, a.hi - a.lo), hb = 1e-7 * std::max(1.0, b.hi - b.lo);
    // Central differences serve all kinds alike. They may look slightly past lo or hi, so At has
    // to accept such parameters.
    const P2 da = (1.0 / (2 * ha)) * (a.At(*ta + ha) - a.At(*ta - ha));
    const P2 db = (1.0 / (2 * hb)) * (b.At(*tb + hb) - b.At(*tb - hb));
    // The step solves da·x - db·y = gap by Cramer's rule; a vanishing determinant means the curves
    // run parallel here and the step is undefined.
    const double det = Cross(da, -db);
    if (std::fabs(det) < 1e-300) return false;
    *ta -= Cross(gap, -db) / det;
    *tb -= Cross(da, gap) / det;
  }
  // When the iterations run out, a gap well below the distance tolerance is still accepted.
  return Len(a.At(*ta) - b.At(*tb)) < DistTol() * 1e-3;
}

bool Straight(const WorkPiece& piece) { return piece.kind == G2D_KIND_LINE || piece.kind == G2D_KIND_POLYLINE; }

// Where the tail of a crosses the head of b, nearest the corner along both.
bool FindCrossing(const WorkPiece& a, const WorkPiece& b, double* ta, double* tb) {
  std::vector<TracePoint> ta0 = Trace(a), tb0 = Trace(b);
  // With both traces along the walk, the end of the first and the start of the second are the ones
  // at the corner.
  if (a.reversed) std::reverse(ta0.begin(), ta0.end());  // now running along the walk
  if (b.reversed) std::reverse(tb0.begin(), tb0.end());
  // Searches a from its tail backward and b from its head forward, so the first hit removes as
  // little as possible, counted along a first.
  for (size_t i = ta0.size() - 1; i > 0; --i) {
    for (size_t j = 0; j + 1 < tb0.size(); ++j) {
      double fa = 0, fb = 0;
      if (!SegmentsCross(ta0[i - 1].p, ta0[i].p, tb0[j].p, tb0[j + 1].p, &fa, &fb)) continue;
      *ta = ta0[i - 1].t + fa * (ta0[i].t - ta0[i - 1].t);
      *tb = tb0[j].t + fb * (tb0[j + 1].t - tb0[j].t);
      // Traces of straight pieces are exact and so is their crossing. Curved ones were met on
      // chords and need refining; if that fails the search ends without trying a later crossing.
      return (Straight(a) && Straight(b)) || RefineCrossing(a, b, ta, tb);
    }
  }
  return false;
}

// Cuts the piece's tail (or head) back to t; false when that leaves no piece.
bool CutPiece(WorkPiece* piece, bool tail, double t) {
  const double span = piece->hi - piece->lo, slack = 1e-9 * std::max(1.0, std::fabs(span));
  // A cut outside the range would lengthen the piece, so just rounding error is forgiven and then
  // clamped away.
  if (t < piece->lo - slack || t > piece->hi + slack) return false;
  t = std::clamp(t, piece->lo, piece->hi);
  // The tail of a forward piece and the head of a reversed one both lie at hi; the other two cases
  // lie at lo.
  if (tail != piece->reversed) piece->hi = t;
  else piece->lo = t;
  // What remains must still be longer than the distance tolerance, otherwise the neighbours would
  // have to be joined to each other.
  return piece->hi > piece->lo && piece->Length() >= DistTol();
}

// Joins a to the next piece b around the source corner; a corner arc, when one is needed,
// goes to corner.
int JoinPieces(WorkPiece* a, WorkPiece* b, P2 corner, double chainSide, WorkPiece* cornerArc, bool* hasCorner) {
  *hasCorner = false;
  const P2 end = a->At(a->Tail()), start = b->At(b->Head());
  // Smooth joins need no work, as both offsets already end at the same place.
  if (Dist(end, start) <= DistTol()) return G2D_OK;
  const P2 ta = a->WalkTangent(a->Tail()), tb = b->WalkTangent(b->Head());
  const double turn = Cross(ta, tb);
  // A turn away from the offset side opens a gap: offset to the left, a right turn is outer and a
  // left turn is inner. A full reversal has no usable sine, so the dot product recognises it and
  // it gets a half circle.
  const bool outer = chainSide * turn < 0.0 || (std::fabs(turn) < ZeroTol() && Dot(ta, tb) < 0.0);
  if (outer) {
    *cornerArc = CornerArc(corner, end, start);
    *hasCorner = true;
    return G2D_OK;
  }
  double tA = 0, tB = 0;
  // At an inner corner the two offsets overlap. If they do not cross, the distance is too large
  // for these pieces and the whole offset fails.
  if (!FindCrossing(*a, *b, &tA, &tB)) return G2D_NO_SUCH_CURVE;
  if (!CutPiece(a, true, tA) || !CutPiece(b, false, tB)) return G2D_NO_SUCH_CURVE;
  return G2D_OK;
}

// ---------------------------------------------------------------- records

tagGCurve2d* NewRecord() {
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  // G2dAlloc leaves memory undefined, and the writers fill just the fields of their own kind.
  if (record) std::memset(record, 0, sizeof(tagGCurve2d));
  return record;
}

int WritePolyline(const WorkPiece& piece, tagGCurve2d* record) {
  // The ends are evaluated because a cut may lie inside a segment; the vertices between them are
  // taken as they are.
  std::vector<P2> points{piece.At(piece.lo)};
  for (double v = std::floor(piece.lo) + 1.0; v < piece.hi; v += 1.0) points.push_back(piece.vertices[static_cast<int>(v)]);
  points.push_back(piece.At(piece.hi));
  if (piece.closedFlag) points.pop_back();  // the flag closes it
  int status = G2D_OK;
  G2dKindHAlloc(static_cast<int>(points.size()), &record->polyline, &status);
  if (status != G2D_OK) return status;
  std::copy(points.begin(), points.end(), record->polyline.points);
  record->polyline.closed = piece.closedFlag ? 1 : 0;
  return G2D_OK;
}

// The source point nearest x, searched from parameter t within [t0, t1]: its distance.
double LocalSourceDistance(const CurveEval& curve, P2 x, double t, double t0, double t1) {
  for (int iteration = 0; iteration < 12; ++iteration) {
    P2 p, d1, d2;
    curve.Evaluate(t, &p, &d1, &d2);
    const P2 gap = p - x;
    // Derivative of gap·d1, which is zero where the gap is perpendicular to the curve; each step
    // is one Newton step toward that point.
    const double slope = Dot(d1, d1) + Dot(gap, d2);
    if (!(std::fabs(slope) > 1e-300)) break;
    const double step = Dot(gap, d1) / slope;
    // Clamping to one sample interval keeps the search from sliding to another branch of the curve
    // that happens to be near.
    t = std::clamp(t - step, t0, t1);
    if (std::fabs(step) < 1e-15 * std::max(1.0, std::fabs(t))) break;
  }
  return Dist(curve.Point(t), x);
}

// No point of the range lies farther inside a bend than its radius of curvature.
bool FittedPieceHolds(const WorkPiece& piece, int spans) {
  for (int i = 0; i <= spans; ++i) {
    P2 p, d1, d2;
    piece.curve->Evaluate(piece.lo + (piece.hi - piece.lo) * i / spans, &p, &d1, &d2);
    const double speed = Len(d1);
    if (!(speed > 0.0)) return false;
    // Signed curvature, positive for a left bend, so its sign matches that of shift.
    const double curvature = Cross(d1, d2) / (speed * speed * speed);
    // For a left bend of radius 2 the curvature is 0.5: shift 1 gives 0.5 and passes, shift 2
    // gives 1, where the offset shrinks to a cusp. Shifts to the outside give a negative product
    // and pass.
    if (piece.shift * curvature >= 1.0 - 1e-9) return false;
  }
  return true;
}

// A cubic through samples of the true offset, with more samples until it lies within the
// length tolerance of it.
int WriteFitted(const WorkPiece& piece, tagGCurve2d* record) {
  // Half the length tolerance is used because the error is measured just once per span, which
  // leaves room for a larger one between.
  const double d = std::fabs(piece.shift), tolerance = 0.5 * NumLengthTolerance();
  for (int spans = kFewestFitSpans; spans <= kMostFitSpans; spans *= 2) {
    // Repeated for each span count, since a denser sampling can reveal a tight bend that the
    // coarser one stepped over.
    if (!FittedPieceHolds(piece, spans)) return G2D_NO_SUCH_CURVE;
    std::vector<double> params(spans + 1);
    std::vector<P2> points(spans + 1);
    for (int i = 0; i <= spans; ++i) {
      params[i] = piece.lo + (piece.hi - piece.lo) * i / spans;
      points[i] = piece.At(params[i]);
    }
    // Makes both ends identical, so rounding in the evaluation does not leave a gap in a closed
    // result.
    if (piece.closed) points[spans] = points[0];
    BsplineData fit;
    if (int code = InterpolatePoints(points.data(), spans + 1, 4, &fit); code != G2D_OK) return code;
    // Interpolating spans + 1 points with a cubic gives spans + 3 poles and so spans + 7 knots, 39
    // for 32 spans. Another count would break the pairing of knot spans and samples below.
    if (static_cast<int>(fit.knots.size()) != spans + 7) return G2D_NO_SUCH_CURVE;  // samples ran together
    double worst = 0.0;
    for (int i = 0; i < spans && worst <= tolerance; ++i) {
      P2 x;
      // The first span of the cubic starts at knot 3, so this is the middle of span i, halfway
      // between two samples, where the fit is not tied to the offset.
      EvaluateBspline(fit, 0.5 * (fit.knots[3 + i] + fit.knots[4 + i]), &x, nullptr, nullptr);
      // The source parameter halfway between the samples is just the starting guess; the distance
      // to the source is compared, not the parameter.
      const double t = 0.5 * (params[i] + params[i + 1]);
      worst = std::max(worst, std::fabs(LocalSourceDistance(*piece.curve, x, t, params[i], params[i + 1]) - d));
    }
    if (worst > tolerance) continue;
    G2dBspline made{};
    if (int code = G2D_OK; (G2dBsplineAlloc(fit.PoleCount(), 4, 0, &made, &code), code != G2D_OK)) return code;
    StoreBspline(fit, &made);
    record->bspline = made;
    return G2D_OK;
  }
  return G2D_NOT_CONVERGED;
}

int WriteRecord(const WorkPiece& piece, G2dCurveRef* out) {
  tagGCurve2d* record = NewRecord();
  if (!record) return G2D_NO_MEMORY;
  int status = G2D_OK;
  unsigned char kind = piece.kind;
  switch (piece.kind) {
    case G2D_KIND_LINE: {
      // The line is rebuilt from its cut ends, so the result has a unit direction and a range from
      // 0 to its length, whatever the source's parameters were.
      const P2 from = piece.At(piece.lo), to = piece.At(piece.hi);
      G2dLineFromPoints(&record->line, &from, &to, &status);
      break;
    }
    case G2D_KIND_ARC:
      record->arc.ellipse = piece.circle;
      record->arc.start = Wrap1(piece.lo / kTwoPi);
      // The end is start plus sweep and may pass 1: angles 3π/2 to 5π/2 give 0.75 and 1.25. A full
      // arc gets exactly one turn, free of rounding.
      record->arc.end = piece.closed ? record->arc.start + 1.0 : record->arc.start + (piece.hi - piece.lo) / kTwoPi;
      break;
    case G2D_KIND_ELLIPSE: record->ellipse = piece.circle; break;
    case G2D_KIND_RECT: record->rect = piece.rect; break;
    case G2D_KIND_POLYLINE: status = WritePolyline(piece, record); break;
    default: status = WriteFitted(piece, record); break;
  }
  // The writers allocate their arrays as the last step that can fail, so on an error the record
  // itself is all there is to free.
  if (status != G2D_OK) {
    G2dFree(record);
    return status;
  }
  *out = {record, kind};
  return G2D_OK;
}

// The result pieces in chain order, each followed by the corner arc that joins it to the next.
struct OffsetPlan {
  std::vector<WorkPiece> pieces;
  std::vector<WorkPiece> corners;
  std::vector<int> cornerAfter;  // per piece: its corner's index in corners, -1 none
};

int PlanOffset(const G2dCurveList& list, const ChainWalk& walk, double chainSide, double d, OffsetPlan* plan) {
  const int n = static_cast<int>(walk.order.size());
  plan->pieces.resize(n);
  plan->cornerAfter.assign(n, -1);
  for (int k = 0; k < n; ++k) {
    WorkPiece& piece = plan->pieces[k];
    piece.source = walk.order[k];
    piece.reversed = walk.reversed[k] != 0;
    // A reversed piece runs against the walk, so the walk's left is its right and the side changes
    // sign.
    const double side = piece.reversed ? -chainSide : chainSide;
    if (int code = MakeWorkPiece(list.curves[piece.source], side, d, &piece); code != G2D_OK) return code;
  }
  // A closed walk also joins the last piece to the first: 4 pieces have 4 joins when closed and 3
  // when open. A single closed curve is not joined to itself.
  const int joins = walk.closed && n > 1 ? n : n - 1;
  plan->corners.reserve(static_cast<size_t>(std::max(joins, 0)));
  for (int k = 0; k < joins; ++k) {
    PieceEnds ends;
    EndsOfPiece(list.curves[walk.order[k]], &ends);
    // The corner comes from the source curves, because it is the centre of a corner arc and lies
    // at the offset distance from both piece ends.
    const P2 corner = walk.reversed[k] ? ends.start : ends.end;
    bool hasCorner = false;
    WorkPiece arc;
    // Joins cut the pieces in place. Each join touches one tail and the next head, so a piece with
    // two neighbours is cut once at each end.
    int code = JoinPieces(&plan->pieces[k], &plan->pieces[(k + 1) % n], corner, chainSide, &arc, &hasCorner);
    if (code != G2D_OK) return code;
    if (!hasCorner) continue;
    plan->cornerAfter[k] = static_cast<int>(plan->corners.size());
    plan->corners.push_back(std::move(arc));
  }
  return G2D_OK;
}

int WritePlan(const OffsetPlan& plan, G2dCurveList* result, int* sourceIndex) {
  const int n = static_cast<int>(plan.pieces.size());
  // Each piece can bring one corner arc, so 2n entries are enough; the extra one is spare
  // capacity. The caller's sourceIndex is not checked and must have room for as many entries as
  // are written.
  auto* refs = static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef) * (2 * n + 1)));
  if (!refs) return G2D_NO_MEMORY;
  int count = 0;
  auto add = [&](const WorkPiece& piece, int source) {
    int code = WriteRecord(piece, &refs[count]);
    // The count rises after a success alone, so on failure it says exactly how many records have
    // to be freed.
    if (code == G2D_OK) sourceIndex[count++] = source;
    return code;
  };
  int code = G2D_OK;
  for (int k = 0; k < n && code == G2D_OK; ++k) {
    code = add(plan.pieces[k], plan.pieces[k].source);
    // Corner arcs come from no single source curve and are marked with -1.
    if (code == G2D_OK && plan.cornerAfter[k] >= 0) code = add(plan.corners[plan.cornerAfter[k]], -1);
  }
  if (code != G2D_OK) {
    for (int i = 0; i < count; ++i) FreePiece(&refs[i]);
    G2dFree(refs);
    return code;
  }
  *result = {refs, count, 2 * n + 1};
  return G2D_OK;
}

}  // namespace
}  // namespace planar

using namespace planar;

void G2dOffsetCurveList(const G2dCurveList* list, const tagGPosition2d* sidePoint, const double* distance, int* closed,
                        G2dCurveList* result, int* sourceIndex, int* status) {
  if (!list || !distance || !closed || !result || !sourceIndex || !PointOk(sidePoint) || !Finite(*distance))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The sign of the distance is dropped, since sidePoint decides the side.
  const double d = std::fabs(*distance);
  if (d <= ZeroTol()) return (void)Fail(status, G2D_DEGENERATE);
  ChainWalk walk;
  if (int code = WalkChain(list->curves, list->count, &walk); code != G2D_OK) return (void)Fail(status, code);
  if (!walk.usable || list->count > list->capacity) return (void)Fail(status, G2D_BAD_ARGUMENT);
  P2 foot, normal;
  double signedDistance = 0.0;
  // Finds where the side point lies relative to the walk; the sign of its distance selects the
  // side for the whole chain.
  int code = FootOnWalk(*list, walk, *sidePoint, &foot, &normal, &signedDistance);
  if (code != G2D_OK) return (void)Fail(status, code);
  OffsetPlan plan;
  // A point exactly on the chain has distance 0 and counts as left.
  if ((code = PlanOffset(*list, walk, signedDistance < 0.0 ? -1.0 : 1.0, d, &plan)) != G2D_OK)
    return (void)Fail(status, code);
  G2dCurveList made{};
  // Result and closed are set on success alone, but sourceIndex is filled while records are
  // written and may hold partial data after a failure.
  if ((code = WritePlan(plan, &made, sourceIndex)) != G2D_OK) return (void)Fail(status, code);
  *result = made;
  *closed = walk.closed ? 1 : 0;
  Done(status);
}
