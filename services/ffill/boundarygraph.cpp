// The boundary graph's building: curves read as pieces, cut into edges at every crossing,
// overlaps dropped, and the vertex rings (see ffill/boundarygraph.h).
#include "ffill/boundarygraph.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "basekit/errors.h"
#include "drawcore/geometry_interfaces.h"
#include "ffill/splinespans.h"
#include "planar/georecords.h"
#include "planar/memory.h"

#define VEX_SOURCE_PATH "services\\ffill\\boundarygraph"

namespace {

constexpr double kFullTurn = 6.283185307179586;
using P = tagGPosition2d;

double Distance(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Strictly nearer than the tolerance. The relation does not chain: a can match b and b match c
// while a and c are too far apart, which BuildRings settles by union.
bool SamePoint(P a, P b) { return Distance(a, b) < BoundTolerance(); }
bool BoxesMeet(const tagGBox2d& a, const tagGBox2d& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}
tagGBox2d Grown(tagGBox2d box, double by) { return {box.x1 - by, box.y1 - by, box.x2 + by, box.y2 + by}; }
bool Within(const tagGBox2d& box, const tagGBox2d& container) {
  double slack = BoundTolerance();
  return box.x1 >= container.x1 - slack && box.y1 >= container.y1 - slack && box.x2 <= container.x2 + slack &&
         box.y2 <= container.y2 + slack;
}

// Joins each point to the next; on a closed run the modulo joins the last back to the first, so 4
// points give 4 sides closed and 3 open. Sides shorter than the tolerance are left out, so fewer
// pieces than sides may come back.
void AddSegments(const P* points, int count, bool closed, std::vector<BoundSpan>* pieces) {
  for (int i = 0; i + 1 < count + (closed ? 1 : 0); ++i) {
    P a = points[i], b = points[(i + 1) % count];
    if (!SamePoint(a, b)) pieces->push_back(BoundSegment(a, b));
  }
}

// The curve's piece and the fraction on it of a parameter (wrapped on a closed curve).
int PieceAt(const GraphCurve& curve, double t, double* fraction) {
  // The whole part of t picks the piece and the rest is the fraction on it. On a closed curve the
  // double fmod also brings negatives into range: with n 4, -0.5 becomes 3.5, and 4 itself wraps
  // to 0.
  double n = curve.Period();
  if (curve.closed) t = std::fmod(std::fmod(t, n) + n, n);
  // The clamp serves the end of an open curve: with n 4, parameter 4 is piece 3 at fraction 1, not
  // a piece past the last.
  int i = std::clamp(static_cast<int>(std::floor(t)), 0, static_cast<int>(n) - 1);
  *fraction = std::clamp(t - i, 0.0, 1.0);
  return i;
}

P CurvePoint(const GraphCurve& curve, double t) {
  double f;
  int i = PieceAt(curve, t, &f);
  return BoundPoint(curve.pieces[static_cast<size_t>(i)], f);
}

}  // namespace

// ---- curves as pieces -------------------------------------------------------------------------

bool BoundSpansOfCurve(const G2dCurveRef& curve, std::vector<BoundSpan>* pieces, bool* closed) {
  // The outputs count only when the function returns true, since some refusals come after pieces
  // were added.
  pieces->clear();
  *closed = false;
  if (!curve.curve) return false;
  const tagGCurve2d& record = *curve.curve;
  switch (curve.kind) {
    case G2D_KIND_LINE: {
      const G2dLine& line = record.line;
      P a{line.base.x + line.t0 * line.direction.x, line.base.y + line.t0 * line.direction.y};
      P b{line.base.x + line.t1 * line.direction.x, line.base.y + line.t1 * line.direction.y};
      if (!SamePoint(a, b)) pieces->push_back(BoundSegment(a, b));
      break;
    }
    case G2D_KIND_RECT: {
      const G2dRect& rect = record.rect;
      P u{std::cos(rect.angle), std::sin(rect.angle)}, v{-u.y, u.x};
      P o = rect.origin, w{u.x * rect.width, u.y * rect.width}, h{v.x * rect.height, v.y * rect.height};
      P corners[4] = {o, {o.x + w.x, o.y + w.y}, {o.x + w.x + h.x, o.y + w.y + h.y}, {o.x + h.x, o.y + h.y}};
      AddSegments(corners, 4, true, pieces);
      // A side shorter than the tolerance was left out, so the rectangle has collapsed; emptying
      // the list gets it refused below.
      if (pieces->size() != 4) pieces->clear();
      *closed = true;
      break;
    }
    case G2D_KIND_POLYLINE: {
      const G2dPolyline& line = record.polyline;
      if (!line.points || line.count < 2) return false;
      AddSegments(line.points, line.count, line.closed != 0, pieces);
      break;
    }
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_CIRCLE: {
      const G2dEllipse& e = record.ellipse;
      pieces->push_back(BoundArc(e.centre, e.major, e.minor, 0.0, kFullTurn));
      *closed = true;
      break;
    }
    case G2D_KIND_ARC:
    case G2D_KIND_ELLIPTICAL_ARC: {
      const G2dArc& arc = record.arc;
      const G2dEllipse& e = arc.ellipse;
      // Written as a negation, the test refuses NaN parameters too.
      if (!(arc.end > arc.start)) return false;
      // The record's start and end are fractions of a full turn, and the sweep is capped at one
      // turn: 0.25 to 1.5 is read as 0.25 to 1.25.
      pieces->push_back(BoundArc(e.centre, e.major, e.minor, kFullTurn * arc.start, kFullTurn * std::min(arc.end, arc.start + 1.0)));
      break;
    }
    case G2D_KIND_BSPLINE:
      if (!BoundSpansOfBspline(record.bspline, pieces)) return false;
      break;
    default:
      return false;
  }
  // On success there is at least one piece and none is shorter than the tolerance; AddPieces
  // relies on this when it takes front() and back().
  if (pieces->empty()) return false;
  for (const BoundSpan& piece : *pieces)
    if (BoundLength(piece) < BoundTolerance()) return false;
  // A polyline not marked closed, or an arc or spline, still counts as closed when its ends
  // coincide.
  if (!*closed) *closed = SamePoint(BoundPoint(pieces->front(), 0.0), BoundPoint(pieces->back(), 1.0));
  return true;
}

// The record comes from G2dAlloc and passes to the caller through curve; when the allocation
// fails, curve is left untouched. A straight piece must have some length, because its direction is
// divided by it.
bool BoundSpanToCurve(const BoundSpan& piece, G2dCurveRef* curve) {
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  if (!record) return false;
  *record = tagGCurve2d{};
  if (!piece.arc) {
    double length = std::hypot(piece.b.x - piece.a.x, piece.b.y - piece.a.y);
    record->line = {piece.a, {(piece.b.x - piece.a.x) / length, (piece.b.y - piece.a.y) / length}, 0.0, length};
    *curve = {record, G2D_KIND_LINE};
    return true;
  }
  double start = piece.th0 / kFullTurn, sweep = (piece.th1 - piece.th0) / kFullTurn;
  // Brings the start into [0, 1): -0.25 becomes 0.75. A tiny negative start can round up to
  // exactly 1 here, which the next line turns into 0.
  start -= std::floor(start);
  if (start >= 1.0) start = 0.0;
  record->arc = {{piece.c, piece.u, piece.v}, start, start + std::min(sweep, 1.0)};
  *curve = {record, G2D_KIND_ARC};
  return true;
}

bool SpansOfRecord(const void* record, std::vector<BoundSpan>* pieces, unsigned char* kind) {
  tagGCurve2d curve{};
  int status = 0;
  G2dCurveFromGeometry(record, &curve, kind, &status);
  bool closed = false;
  return status == G2D_OK && BoundSpansOfCurve(G2dCurveRef{&curve, *kind}, pieces, &closed);
}

// ---- the graph --------------------------------------------------------------------------------

HRESULT BoundaryGraph::AddElement(IUnknown* element) {
  if (!element) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  // COM gives one IUnknown pointer per object, so an element handed in through another interface
  // is still recognised and not added twice.
  com::Ref<IUnknown> identity;
  HRESULT hr = element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put()));
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  for (const auto& curve : m_curves)
    if (curve->element.get() == identity.get()) return S_OK;
  com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element);
  // A fill is an area, never a boundary of another.
  if (!geometry || COM_QUERY_AS(IVexBoundaryFill, element)) return S_FALSE;
  ULONG count = 0;
  void* records = nullptr;
  // The first call passes no buffer and is used for the count alone; an element that does not have
  // exactly one record is passed over with S_FALSE before any is fetched.
  if (FAILED(hr = geometry->GetGeometry(&count, nullptr, 1, 0))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (count != 1) return S_FALSE;
  if (FAILED(hr = geometry->GetGeometry(&count, &records, 1, 0))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  std::vector<BoundSpan> pieces;
  unsigned char kind = 0;
  const bool usable = count == 1 && SpansOfRecord(records, &pieces, &kind);
  // Released before the outcome is tested, so a refused element gives its buffer back as well.
  G2dFree(records);
  if (!usable) return S_FALSE;
  return AddPieces(identity.get(), nullptr, kind, std::move(pieces));
}

// When element is given, geometry is ignored. Bare geometry is known by its address alone: the
// same address again adds nothing, while an equal record at another address is read anew.
HRESULT BoundaryGraph::AddElement(IUnknown* element, const void* geometry) {
  if (element) return AddElement(element);
  if (!geometry) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  for (const auto& known : m_curves)
    if (known->geometry == geometry) return S_OK;
  std::vector<BoundSpan> pieces;
  unsigned char kind = 0;
  if (!SpansOfRecord(geometry, &pieces, &kind)) return S_FALSE;
  return AddPieces(nullptr, geometry, kind, std::move(pieces));
}

// The curve is remembered by the address of the G2dCurveRef itself, not of the record it points
// to. Each curve therefore needs its own G2dCurveRef while the graph holds it; a reused one
// returns S_OK and adds nothing.
HRESULT BoundaryGraph::AddCurve(const G2dCurveRef* curve) {
  if (!curve) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  for (const auto& known : m_curves)
    if (known->geometry == curve) return S_OK;
  std::vector<BoundSpan> pieces;
  bool closed = false;
  if (!BoundSpansOfCurve(*curve, &pieces, &closed)) return S_FALSE;
  return AddPieces(nullptr, curve, curve->kind, std::move(pieces));
}

// The common end of the ways to add a curve; pieces must not be empty. Circles are filed as
// ellipses and elliptical arcs as arcs, so the stored kind is never one of those two special
// cases.
HRESULT BoundaryGraph::AddPieces(IUnknown* element, const void* geometry, unsigned char kind,
                                 std::vector<BoundSpan> pieces) {
  auto curve = std::make_unique<GraphCurve>();
  curve->element = com::Ref<IUnknown>(element);
  curve->geometry = geometry;
  curve->kind = kind == G2D_KIND_CIRCLE ? static_cast<unsigned char>(G2D_KIND_ELLIPSE)
                : kind == G2D_KIND_ELLIPTICAL_ARC ? static_cast<unsigned char>(G2D_KIND_ARC) : kind;
  curve->pieces = std::move(pieces);
  curve->closed = SamePoint(BoundPoint(curve->pieces.front(), 0.0), BoundPoint(curve->pieces.back(), 1.0));
  curve->range = BoundBox(curve->pieces.front());
  for (const BoundSpan& piece : curve->pieces) NumBox2dExtend(&curve->range, BoundBox(piece));
  m_range = m_hasRange ? NumBox2dUnion(m_range, curve->range) : curve->range;
  m_hasRange = true;
  // The curve is stored before it is cut because its edges keep a raw pointer to it; the
  // unique_ptr holds that address steady while the vector grows.
  m_curves.push_back(std::move(curve));
  AddCurveEdges(m_curves.back().get());
  return S_OK;
}

HRESULT BoundaryGraph::GetCurveCount(int* count) const {
  *count = static_cast<int>(m_curves.size());
  return S_OK;
}

// Without curves the answer is a box of zeros, still with S_OK.
HRESULT BoundaryGraph::GetRange(tagGBox2d* box) const {
  *box = m_hasRange ? m_range : NumBox2dMake(0, 0, 0, 0);
  return S_OK;
}

// The box is copied. Once it is set, PruneDanglingEdges spares edges that reach beyond it, and
// RemoveAll leaves it in force.
HRESULT BoundaryGraph::SetWindow(const tagGBox2d* box) {
  if (!box) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  m_window = *box;
  m_hasWindow = true;
  return S_OK;
}

// The edges go before the curves they point to, and the grid lists that hold edge pointers are
// emptied with them. With the cell size back at 0, the next edge inserted chooses it anew.
HRESULT BoundaryGraph::RemoveAll() {
  m_loops.clear();
  m_edges.clear();
  m_cells.clear();
  m_wide.clear();
  m_cellSize = 0.0;
  m_rings.clear();
  m_ringsValid = false;
  m_curves.clear();
  m_hasRange = false;
  return S_OK;
}

// ---- edges ------------------------------------------------------------------------------------

GraphEdge BoundaryGraph::MakeEdge(GraphCurve* curve, double t0, double t1) const {
  GraphEdge edge;
  edge.curve = curve;
  double n = curve->Period();
  // An edge starting at or past the period moves back one period, so with n 4 the run 4.5 to 5.25
  // becomes 0.5 to 1.25.
  if (curve->closed && t0 >= n) t0 -= n, t1 -= n;
  edge.t0 = t0;
  edge.t1 = t1;
  edge.start = CurvePoint(*curve, t0);
  edge.end = CurvePoint(*curve, t1);
  edge.range = NumBox2dNull();
  // The box of each piece the edge covers.
  for (double t = t0; t < t1 - 1e-15;) {
    // Steps from one whole parameter to the next: the run 0.5 to 2.25 covers the second half of
    // piece 0, all of piece 1 and the first quarter of piece 2.
    double next = std::min(std::floor(t) + 1.0, t1), f0, f1;
    int i = PieceAt(*curve, t, &f0);
    f1 = f0 + (next - t);
    NumBox2dExtend(&edge.range, BoundBox(BoundRestrict(curve->pieces[static_cast<size_t>(i)], f0, std::min(f1, 1.0))));
    t = next;
  }
  // The margin lets edges that merely touch, or miss each other by less than the tolerance, still
  // meet in the box tests of EdgesNear.
  edge.range = Grown(edge.range, 2 * BoundTolerance());
  return edge;
}

// Each crossing of two pieces gives two parameters, one on either piece: pieces 1 and 4 meeting at
// fractions 0.5 and 0.25 give 1.5 and 4.25. A piece is not tested against itself.
std::vector<double> BoundaryGraph::SelfCuts(const GraphCurve& curve) const {
  std::vector<double> cuts;
  const size_t n = curve.pieces.size();
  std::vector<BoundHit> hits;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (!BoxesMeet(Grown(BoundBox(curve.pieces[i]), BoundTolerance()), BoundBox(curve.pieces[j]))) continue;
      BoundIntersect(curve.pieces[i], curve.pieces[j], &hits);
      P joinA = BoundPoint(curve.pieces[i], 1.0), joinB = BoundPoint(curve.pieces[j], 0.0);
      bool adjacent = j == i + 1 || (curve.closed && i == 0 && j == n - 1);
      for (const BoundHit& hit : hits) {
        // Neighbouring pieces meet at their common point; that is no crossing.
        if (adjacent && (SamePoint(hit.point, j == i + 1 ? joinA : joinB))) continue;
        cuts.push_back(static_cast<double>(i) + hit.fa);
        cuts.push_back(static_cast<double>(j) + hit.fb);
      }
    }
  return cuts;
}

// Cuts the curve at its own crossings first, then hands each part to InsertEdge, which cuts it
// against the edges already in the graph.
void BoundaryGraph::AddCurveEdges(GraphCurve* curve) {
  const double n = curve->Period();
  std::vector<double> cuts = SelfCuts(*curve);
  cuts.push_back(0.0);
  cuts.push_back(n);
  std::sort(cuts.begin(), cuts.end());
  std::vector<double> kept;
  for (double t : cuts)
    if (kept.empty() || t - kept.back() > 1e-9) kept.push_back(t);
  // Makes the last parameter exactly n, so that a cut a hair before the end cannot leave the final
  // edge short.
  if (n - kept.back() <= 1e-9) kept.back() = n;
  else kept.push_back(n);
  for (size_t k = 0; k + 1 < kept.size(); ++k) {
    double t0 = kept[k], t1 = kept[k + 1];
    if (t1 - t0 <= 0.0) continue;
    if (SamePoint(CurvePoint(*curve, t0), CurvePoint(*curve, t1))) {
      // No edge closes on itself: a closed part is two edges.
      double middle = 0.5 * (t0 + t1);
      // An uncut circle, one piece running from 0 to 1, becomes the edges 0 to 0.5 and 0.5 to 1.
      InsertEdge(MakeEdge(curve, t0, middle));
      InsertEdge(MakeEdge(curve, middle, t1));
    } else {
      InsertEdge(MakeEdge(curve, t0, t1));
    }
  }
}

// Finds where two edges meet, as a parameter on each curve plus the point. Only the stretches the
// edges cover are compared, so crossings elsewhere on their curves do not show up.
std::vector<BoundaryGraph::EdgeHit> BoundaryGraph::IntersectEdges(const GraphEdge& a, const GraphEdge& b) const {
  // Each edge as its covered pieces, with the parameters they run over.
  struct Span {
    BoundSpan piece;
    double t0, t1;
  };
  auto spans = [](const GraphEdge& edge) {
    std::vector<Span> out;
    for (double t = edge.t0; t < edge.t1 - 1e-15;) {
      double next = std::min(std::floor(t) + 1.0, edge.t1), f0;
      int i = PieceAt(*edge.curve, t, &f0);
      double f1 = std::min(f0 + (next - t), 1.0);
      out.push_back({BoundRestrict(edge.curve->pieces[static_cast<size_t>(i)], f0, f1), t, next});
      t = next;
    }
    return out;
  };
  std::vector<EdgeHit> out;
  std::vector<BoundHit> hits;
  const std::vector<Span> spansB = spans(b);
  for (const Span& sa : spans(a)) {
    tagGBox2d boxA = Grown(BoundBox(sa.piece), 2 * BoundTolerance());
    for (const Span& sb : spansB) {
      if (!BoxesMeet(boxA, BoundBox(sb.piece))) continue;
      BoundIntersect(sa.piece, sb.piece, &hits);
      // A fraction on the restricted piece is turned back into a curve parameter: on a span from
      // 2.5 to 3, fraction 0.5 is 2.75.
      for (const BoundHit& hit : hits)
        out.push_back({sa.t0 + hit.fa * (sa.t1 - sa.t0), sb.t0 + hit.fb * (sb.t1 - sb.t0), hit.point});
    }
  }
  return out;
}

// Cuts may come unsorted and repeated: an edge from 0 to 1 with cuts 0.7, 0.3 and 0.3 gives 0 to
// 0.3, 0.3 to 0.7 and 0.7 to 1.
std::vector<GraphEdge> BoundaryGraph::SplitAt(const GraphEdge& edge, std::vector<double> cuts) const {
  std::sort(cuts.begin(), cuts.end());
  std::vector<GraphEdge> parts;
  double from = edge.t0;
  P fromPoint = edge.start;
  for (double t : cuts) {
    P point = CurvePoint(*edge.curve, t);
    // A cut at or outside the ends, or whose point coincides with the last cut kept or with the
    // edge's end, is dropped. Otherwise a part could shrink to nothing or close on itself.
    if (t <= from || t >= edge.t1 || SamePoint(point, fromPoint) || SamePoint(point, edge.end)) continue;
    parts.push_back(MakeEdge(edge.curve, from, t));
    from = t;
    fromPoint = point;
  }
  // With no usable cut the edge comes back unchanged as the only part, which InsertEdge recognises
  // by the size of 1.
  if (parts.empty()) return {edge};
  GraphEdge last = MakeEdge(edge.curve, from, edge.t1);
  parts.push_back(last);
  // The parts keep the edge's own ends exactly.
  parts.front().start = edge.start;
  parts.back().end = edge.end;
  for (GraphEdge& part : parts) part.flags = edge.flags;
  return parts;
}

// Tells whether an edge already in the graph covers piece. It compares whole edges, so both sides
// must have been cut at their common points first, as InsertEdge does.
bool BoundaryGraph::RunsAlongOldEdge(const GraphEdge& piece) {
  P middle = CurvePoint(*piece.curve, 0.5 * (piece.t0 + piece.t1));
  for (const GraphEdge* candidate : EdgesNear(piece.range)) {
    const GraphEdge& old = *candidate;
    bool ends = (SamePoint(old.start, piece.start) && SamePoint(old.end, piece.end)) ||
                (SamePoint(old.start, piece.end) && SamePoint(old.end, piece.start));
    // Equal ends are not enough, since an arc and its chord share both; the middle of the piece
    // must also lie on the old edge.
    if (!ends) continue;
    for (double t = old.t0; t < old.t1 - 1e-15;) {
      double next = std::min(std::floor(t) + 1.0, old.t1), fa;
      int i = PieceAt(*old.curve, t, &fa);
      BoundSpan part = BoundRestrict(old.curve->pieces[static_cast<size_t>(i)], fa, std::min(fa + (next - t), 1.0));
      if (BoundDistance(part, middle, nullptr) < BoundTolerance()) return true;
      t = next;
    }
  }
  return false;
}

// Cuts the new edge and the old edges near it at their common points, then adds those parts of the
// new one that do not repeat an old edge. Afterwards no old edge is left uncut at a crossing found
// here.
void BoundaryGraph::InsertEdge(GraphEdge edge) {
  std::vector<double> cutsA;
  // EdgesNear returns its own list of pointers, so the grid and m_edges may change inside the
  // loop; edges added by a split are not visited again.
  for (GraphEdge* old : EdgesNear(edge.range)) {
    std::vector<double> cutsB;
    for (const EdgeHit& hit : IntersectEdges(edge, *old)) {
      cutsA.push_back(hit.ta);
      cutsB.push_back(hit.tb);
    }
    std::vector<GraphEdge> parts = SplitAt(*old, std::move(cutsB));
    if (parts.size() == 1) continue;
    // The old edge becomes its first part; the others join the old edges.
    Unindex(old);
    *old = parts.front();
    // The grid finds an edge's cells from its range, so the edge left the grid under its old box
    // before being overwritten and returns under the new one. Another order would leave stale
    // pointers in cells the shorter edge no longer touches.
    Index(old);
    for (size_t k = 1; k < parts.size(); ++k) {
      m_edges.push_back(parts[k]);
      Index(&m_edges.back());
    }
  }
  // Runs after the loop, when the cuts from every old edge are collected and those edges are
  // split, so that overlapping stretches can be matched end to end.
  for (GraphEdge& part : SplitAt(edge, std::move(cutsA)))
    if (!RunsAlongOldEdge(part)) {
      m_edges.push_back(part);
      Index(&m_edges.back());
    }
  m_ringsValid = false;
}

// An empty list returns early and so keeps the rings valid.
void BoundaryGraph::RemoveEdges(const std::vector<const GraphEdge*>& doomed) {
  if (doomed.empty()) return;
  // The grid holds raw pointers, so the edges must leave it while they still exist and their
  // ranges can be read.
  for (const GraphEdge* edge : doomed) Unindex(const_cast<GraphEdge*>(edge));
  m_edges.remove_if([&](const GraphEdge& edge) {
    return std::find(doomed.begin(), doomed.end(), &edge) != doomed.end();
  });
  m_ringsValid = false;
}

// ---- the grid ---------------------------------------------------------------------------------

bool BoundaryGraph::CellsOf(const tagGBox2d& box, int64_t* x0, int64_t* y0, int64_t* x1, int64_t* y1) const {
  // Rounds down, also below zero: with cell size 2, -0.5 falls in cell -1. The cell size must
  // already be set, since it divides.
  auto cell = [&](double v) { return static_cast<int64_t>(std::floor(v / m_cellSize)); };
  *x0 = cell(box.x1), *y0 = cell(box.y1), *x1 = cell(box.x2), *y1 = cell(box.y2);
  // False means the box covers too many cells to list: columns 3 to 5 and rows 0 to 1 make 3 * 2 =
  // 6.
  return (*x1 - *x0 + 1) * (*y1 - *y0 + 1) <= kMaxCells;
}

namespace {
// Column in the upper 32 bits, row in the lower. Cells 2^32 apart share a key, which costs only
// extra candidates because EdgesNear checks the boxes as well.
uint64_t CellKey(int64_t x, int64_t y) { return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y); }
}  // namespace

// The cell size then stays fixed until RemoveAll. Unindex works out the cells again from it, so a
// change in between would make it look in the wrong ones.
void BoundaryGraph::Index(GraphEdge* edge) {
  // The first edge sets the cell size: about its own size.
  if (m_cellSize == 0.0)
    m_cellSize = std::max({edge->range.x2 - edge->range.x1, edge->range.y2 - edge->range.y1, 1e-6});
  int64_t x0, y0, x1, y1;
  // An edge too large for the grid goes on a separate list, which EdgesNear looks through on every
  // query.
  if (!CellsOf(edge->range, &x0, &y0, &x1, &y1)) {
    m_wide.push_back(edge);
    return;
  }
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y) m_cells[CellKey(x, y)].push_back(edge);
}

// Must see the same range the edge was indexed with, since that decides between the wide list and
// the cells and says which cells.
void BoundaryGraph::Unindex(GraphEdge* edge) {
  int64_t x0, y0, x1, y1;
  if (!CellsOf(edge->range, &x0, &y0, &x1, &y1)) {
    m_wide.erase(std::remove(m_wide.begin(), m_wide.end(), edge), m_wide.end());
    return;
  }
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y) {
      auto& list = m_cells[CellKey(x, y)];
      list.erase(std::remove(list.begin(), list.end(), edge), list.end());
    }
}

std::vector<GraphEdge*> BoundaryGraph::EdgesNear(const tagGBox2d& box) {
  std::vector<GraphEdge*> near;
  if (m_cellSize == 0.0) return near;
  // Each query has a new number, stamped on the edges it takes, so an edge listed in several cells
  // is returned once.
  ++m_visit;
  auto take = [&](GraphEdge* edge) {
    if (edge->visit == m_visit || !BoxesMeet(edge->range, box)) return;
    edge->visit = m_visit;
    near.push_back(edge);
  };
  for (GraphEdge* edge : m_wide) take(edge);
  int64_t x0, y0, x1, y1;
  // A box over too many cells is answered by going through all edges instead of the cells.
  if (!CellsOf(box, &x0, &y0, &x1, &y1)) {
    for (GraphEdge& edge : m_edges) take(&edge);
    return near;
  }
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y)
      if (auto found = m_cells.find(CellKey(x, y)); found != m_cells.end())
        for (GraphEdge* edge : found->second) take(edge);
  return near;
}

// ---- vertices ---------------------------------------------------------------------------------

namespace {

// The direction an edge leaves its end in (angle in [0, 2π)) and its curvature that way.
struct Leaving {
  double angle;
  double curvature;
};

// At end 0 the edge is left along its own direction, at end 1 against it. Turning round also flips
// the sign of the curvature, as a bend to one side becomes a bend to the other.
Leaving LeavingOf(const GraphEdge& edge, int end) {
  const GraphCurve& curve = *edge.curve;
  double t = end == 0 ? edge.t0 : edge.t1, f;
  // The piece the edge runs on next to that end.
  int i = PieceAt(curve, end == 0 ? t : t - 1e-12, &f);
  if (end == 1 && f == 0.0 && t > edge.t0) f = 1.0;
  const BoundSpan& piece = curve.pieces[static_cast<size_t>(i)];
  P d = BoundDirection(piece, f);
  double k = BoundCurvature(piece, f);
  if (end == 1) d = {-d.x, -d.y}, k = -k;
  double angle = std::atan2(d.y, d.x);
  if (angle < 0) angle += kFullTurn;
  // A hair below a full turn counts as 0; otherwise rounding could put two edges leaving in the
  // same direction at opposite ends of the ring.
  if (angle > kFullTurn - 1e-9) angle = 0.0;
  return {angle, k};
}

}  // namespace

// Gathers the edge ends into vertices and sorts the ends round each by leaving direction, so that
// neighbours in a ring are neighbours in angle.
void BoundaryGraph::BuildRings() {
  struct EndAt {
    EdgeEnd end;
    P point;
  };
  std::vector<EndAt> ends;
  for (GraphEdge& edge : m_edges) {
    ends.push_back({{&edge, 0}, edge.start});
    ends.push_back({{&edge, 1}, edge.end});
  }
  std::sort(ends.begin(), ends.end(), [](const EndAt& a, const EndAt& b) { return a.point.x < b.point.x; });
  // Ends closer than the tolerance are one vertex (union by a sweep along x).
  std::vector<size_t> parent(ends.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Follows parents up to the group's representative, shortening the path on the way so later
  // lookups are quicker.
  auto root = [&](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  // With the ends sorted by x, the inner loop can stop once the x difference alone reaches the
  // tolerance. Union chains: ends each within tolerance of the next form one vertex even if the
  // outermost are further apart.
  for (size_t i = 0; i < ends.size(); ++i)
    for (size_t j = i + 1; j < ends.size() && ends[j].point.x - ends[i].point.x < BoundTolerance(); ++j)
      if (SamePoint(ends[i].point, ends[j].point)) parent[root(j)] = root(i);
  std::vector<int> vertexOf(ends.size(), -1);
  m_rings.clear();
  for (size_t i = 0; i < ends.size(); ++i) {
    size_t r = root(i);
    if (vertexOf[r] < 0) {
      vertexOf[r] = static_cast<int>(m_rings.size());
      m_rings.emplace_back();
    }
    m_rings[static_cast<size_t>(vertexOf[r])].push_back(ends[i].end);
  }
  for (size_t v = 0; v < m_rings.size(); ++v) {
    auto& ring = m_rings[v];
    std::vector<std::pair<Leaving, EdgeEnd>> keyed;
    for (const EdgeEnd& end : ring) keyed.push_back({LeavingOf(*end.edge, end.end), end});
    // Edges leaving in the same direction, such as a line and an arc tangent to it, are told apart
    // by curvature, the smaller first.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      if (std::fabs(a.first.angle - b.first.angle) > 1e-9) return a.first.angle < b.first.angle;
      return a.first.curvature < b.first.curvature;
    });
    for (size_t s = 0; s < keyed.size(); ++s) {
      ring[s] = keyed[s].second;
      // Each edge learns its vertex and its slot there for both ends, so its place in a ring is
      // found without a search. These numbers hold until the rings are rebuilt.
      ring[s].edge->vertex[ring[s].end] = static_cast<int>(v);
      ring[s].edge->slot[ring[s].end] = static_cast<int>(s);
    }
  }
  m_ringsValid = true;
}

// Rebuilds only after the edges have changed. The reference is to m_rings itself, so its contents
// are replaced by the next rebuild.
const std::vector<std::vector<EdgeEnd>>& BoundaryGraph::Rings() {
  if (!m_ringsValid) BuildRings();
  return m_rings;
}

// Works in rounds, because removing an edge can free the end of its neighbour: a tail of three
// edges hanging from a loop goes one edge per round, and a fourth round finds nothing and stops.
HRESULT BoundaryGraph::PruneDanglingEdges() {
  for (bool removed = true; removed;) {
    // Needed in every round, since RemoveEdges makes the rings and the vertex numbers read below
    // out of date.
    Rings();
    std::vector<const GraphEdge*> doomed;
    for (const GraphEdge& edge : m_edges) {
      bool free = m_rings[static_cast<size_t>(edge.vertex[0])].size() == 1 ||
                  m_rings[static_cast<size_t>(edge.vertex[1])].size() == 1;
      // A ring of one means nothing else meets the edge there. Edges are collected first and
      // removed after the loop, so the list being walked and its rings stay whole.
      if (free && (!m_hasWindow || Within(edge.range, m_window))) doomed.push_back(&edge);
    }
    removed = !doomed.empty();
    RemoveEdges(doomed);
  }
  return S_OK;
}
