// Loop tracing in the boundary graph: the enclosing loop of a point, its islands, and the
// loops handed out as chains and member records (see ffill/boundarygraph.h).
#include <algorithm>
#include <cmath>

#include "basekit/errors.h"
#include "drawcore/geometry_interfaces.h"
#include "ffill/boundarygraph.h"
#include "planar/chains.h"
#include "planar/memory.h"

namespace {

constexpr char kLoopsSource[] = "services\\ffill\\boundaryloops";
using Pt = tagGPosition2d;

double Gap(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The pieces a stretch [t0, t1] of a curve covers, in the direction walked.
std::vector<BoundSpan> CurveRun(const GraphCurve& curve, double t0, double t1, bool forward) {
  // Parameters count pieces: the whole part of t picks the piece and the rest is the fraction
  // along it. On a closed curve t1 may run past the period. With four pieces, [3.5, 4.25] gives
  // piece 3 from 0.5 to 1, then piece 0 from 0 to 0.25.
  std::vector<BoundSpan> run;
  const double n = curve.Period();
  // Each step ends at the next whole parameter or at t1; a remainder of 1e-15 or less is dropped
  // rather than made into an empty piece.
  for (double t = t0; t < t1 - 1e-15;) {
    double next = std::min(std::floor(t) + 1.0, t1);
    double wrapped = curve.closed ? std::fmod(t, n) : t;
    int i = std::clamp(static_cast<int>(std::floor(wrapped)), 0, static_cast<int>(n) - 1);
    double f0 = wrapped - i, f1 = std::min(f0 + (next - t), 1.0);
    run.push_back(BoundRestrict(curve.pieces[static_cast<size_t>(i)], f0, f1));
    t = next;
  }
  if (!forward) {
    // Walking backwards needs both changes: the order of the pieces and the direction of each one.
    std::reverse(run.begin(), run.end());
    for (BoundSpan& piece : run) piece = BoundReverse(piece);
  }
  return run;
}

std::vector<BoundSpan> EdgeRun(const GraphEdge& edge, bool forward) {
  return CurveRun(*edge.curve, edge.t0, edge.t1, forward);
}

// Always measures along increasing t, so direction is the edge's own and StartHalfEdge can take
// sides from it. On a tie the earlier piece stays; nearest and direction may be null.
double EdgeDistance(const GraphEdge& edge, const Pt& point, Pt* nearest, Pt* direction) {
  double best = 1e300;
  for (const BoundSpan& piece : EdgeRun(edge, true)) {
    double f;
    double d = BoundDistance(piece, point, &f);
    if (d < best) {
      best = d;
      if (nearest) *nearest = BoundPoint(piece, f);
      if (direction) *direction = BoundDirection(piece, f);
    }
  }
  return best;
}

bool IsFullRange(const GraphCurve& curve, double t0, double t1) {
  return curve.closed && t1 - t0 >= curve.Period() - 1e-9;
}

}  // namespace

// Fills the distances NearestFreeEdge compares, so it has to run for the current point before any
// edge is picked.
void BoundaryGraph::MeasureDistances(const tagGPosition2d& point) {
  for (GraphEdge& edge : m_edges) edge.distance = EdgeDistance(edge, point, nullptr, nullptr);
}

// Returns null once no edge is both unused and nearer than 1e30, which is what ends the search
// loops of FindEnclosingLoop and FindIslands.
GraphEdge* BoundaryGraph::NearestFreeEdge() const {
  const GraphEdge* best = nullptr;
  double bestDistance = 1e30;
  for (const GraphEdge& edge : m_edges)
    if (!(edge.flags & EdgeUsed) && edge.distance < bestDistance) best = &edge, bestDistance = edge.distance;
  return const_cast<GraphEdge*>(best);
}

// Chooses the walk that has the point's face on its left. For an edge heading (1, 0) with the
// point offset by (0, 2), the cross product is 2 and the walk goes forward; with the offset (0,
// -2) it goes in reverse.
BoundaryGraph::HalfEdge BoundaryGraph::StartHalfEdge(GraphEdge* edge, const tagGPosition2d& point) {
  Pt nearest{}, direction{};
  EdgeDistance(*edge, point, &nearest, &direction);
  Pt toPoint{point.x - nearest.x, point.y - nearest.y};
  bool atStart = Gap(nearest, edge->start) < BoundTolerance(), atEnd = Gap(nearest, edge->end) < BoundTolerance();
  if (!atStart && !atEnd) {
    // The face on the point's side: left of the edge's direction, or right (the reverse walk).
    return {edge, direction.x * toPoint.y - direction.y * toPoint.x >= 0.0};
  }
  // The point's nearest point is a vertex: the face of the wedge the point's direction lies in
  // is left of the end just clockwise of that direction.
  Rings();
  const auto& ring = m_rings[static_cast<size_t>(edge->vertex[atStart ? 0 : 1])];
  double angle = std::atan2(toPoint.y, toPoint.x);
  if (angle < 0) angle += 6.283185307179586;
  // Starting from the last end covers the wrap past zero. With ends at 30, 120 and 250 degrees, a
  // point at 200 picks 120, while a point at 10 matches none and keeps 250. This relies on the
  // ring being sorted by rising angle.
  const EdgeEnd* chosen = &ring.back();
  for (const EdgeEnd& end : ring) {
    // The run is taken so that it leaves the vertex, making its first direction the outward one
    // for either end of the edge.
    Pt d = BoundDirection(EdgeRun(*end.edge, end.end == 0).front(), 0.0);
    double a = std::atan2(d.y, d.x);
    if (a < 0) a += 6.283185307179586;
    if (a <= angle) chosen = &end;
  }
  return {chosen->edge, chosen->end == 0};
}

// Arrives at a vertex and leaves by the ring entry just before the arriving end, which keeps the
// same face on the left. At a vertex with a single end this returns the same edge the other way,
// so a dead end is walked twice. The slots must be current, hence the Rings call in TraceLoop.
BoundaryGraph::HalfEdge BoundaryGraph::Next(HalfEdge h) const {
  int end = h.forward ? 1 : 0;
  const auto& ring = m_rings[static_cast<size_t>(h.edge->vertex[end])];
  size_t size = ring.size(), slot = static_cast<size_t>(h.edge->slot[end]);
  // Adding size before subtracting keeps the unsigned index from going below zero: slot 0 of 3
  // gives entry 2.
  const EdgeEnd& out = ring[(slot + size - 1) % size];
  return {out.edge, out.end == 0};
}

// S_OK means the loop is filled. S_FALSE means the walk used some edge in both directions and the
// loop is left untouched; restart then tells whether edges were removed, so that the caller must
// look again.
HRESULT BoundaryGraph::TraceLoop(HalfEdge start, GraphLoop* loop, bool* restart) {
  *restart = false;
  Rings();
  std::vector<HalfEdge> walk;
  HalfEdge h = start;
  // Each edge offers two half-edges, so a walk that closes needs no more than twice the edge
  // count; the bound stops one that doesn't come back to its start.
  const size_t limit = 2 * m_edges.size() + 2;
  do {
    walk.push_back(h);
    h = Next(h);
  } while ((h.edge != start.edge || h.forward != start.forward) && walk.size() <= limit);
  tagGBox2d box = NumBox2dNull();
  std::vector<const GraphEdge*> twice;
  for (const HalfEdge& step : walk) {
    NumBox2dExtend(&box, step.edge->range);
    // Only the forward step records an edge walked both ways, so it isn't listed a second time by
    // its reverse step.
    for (const HalfEdge& other : walk)
      if (other.edge == step.edge && other.forward != step.forward && step.forward) twice.push_back(step.edge);
  }
  // Marks the whole walk so that NearestFreeEdge won't offer this face again through another of
  // its edges.
  for (const HalfEdge& step : walk) step.edge->flags |= EdgeUsed;
  if (!twice.empty()) {
    // Bridges and dangling branches: both sides of the edge are this face.
    bool inside = !m_hasWindow || NumBox2dContains(box, m_window);
    if (inside) {
      // What is left of the walk may bound faces of its own.
      RemoveEdges(twice);
      // Edges walked one way are released for a new trace; those in twice keep their flag.
      for (const HalfEdge& step : walk)
        if (std::find(twice.begin(), twice.end(), step.edge) == twice.end()) step.edge->flags &= ~EdgeUsed;
      *restart = true;
    }
    return S_FALSE;
  }
  loop->members.clear();
  loop->run.clear();
  loop->edges.clear();
  loop->box = box;
  for (const HalfEdge& step : walk) {
    loop->edges.push_back(step.edge);
    loop->members.push_back({step.edge->curve, step.edge->t0, step.edge->t1, !step.forward});
    for (const BoundSpan& piece : EdgeRun(*step.edge, step.forward)) loop->run.push_back(piece);
  }
  // Merging comes first because RecognizeRectangle skips a loop already down to one member. Both
  // steps change only the members; run and edges keep the detail of the walk.
  MergeMembers(loop);
  RecognizeRectangle(loop);
  return S_OK;
}

// Tries faces from the nearest edge outwards until one holds the point. S_FALSE means that none
// does, and m_loops is then empty.
HRESULT BoundaryGraph::FindEnclosingLoop(const tagGPosition2d* point) {
  if (!point) return HRerr(E_POINTER, nullptr, kLoopsSource, __LINE__);
  m_loops.clear();
  for (GraphEdge& edge : m_edges) edge.flags &= ~EdgeUsed;
  MeasureDistances(*point);
  for (GraphEdge* edge = NearestFreeEdge(); edge; edge = NearestFreeEdge()) {
    GraphLoop loop;
    bool restart = false;
    HRESULT hr = TraceLoop(StartHalfEdge(edge, *point), &loop, &restart);
    if (restart) {
      PruneDanglingEdges();
      // Removing edges can join faces, so edges of faces already rejected become candidates again.
      for (GraphEdge& e : m_edges) e.flags &= ~EdgeUsed;
      continue;
    }
    edge->flags |= EdgeUsed;  // the walk may have left from a neighbour at a vertex
    // Only code 1, strictly inside, is accepted; a point on the loop or one that can't be decided
    // gives 2 and the search goes on.
    if (hr != S_OK || BoundPointInRun(loop.run, *point) != 1) continue;
    // The enclosing loop's edges alone stay set aside.
    for (GraphEdge& e : m_edges) e.flags &= ~EdgeUsed;
    for (GraphEdge* e : loop.edges) e->flags |= EdgeUsed;
    m_loops.push_back(std::move(loop));
    return S_OK;
  }
  return S_FALSE;
}

// A candidate counts when it lies inside the first loop, the enclosing one, and inside none of the
// islands found so far. m_loops must not be empty, which FindIslands ensures.
bool BoundaryGraph::IsIsland(const GraphLoop& loop) const {
  // A point of the candidate clear of the other loop tells inside from outside.
  auto inside = [&](const GraphLoop& container) {
    for (const BoundSpan& piece : loop.run) {
      int code = BoundPointInRun(container.run, BoundPoint(piece, 0.5));
      // Code 2 means the midpoint lies on the container, so the next piece is asked; if every
      // midpoint does, the candidate isn't inside.
      if (code != 2) return code == 1;
    }
    return false;
  };
  if (!inside(m_loops.front())) return false;
  for (size_t i = 1; i < m_loops.size(); ++i)
    if (inside(m_loops[i])) return false;
  return true;
}

// Works from the state FindEnclosingLoop leaves: one loop, its edges flagged and the distances
// measured. S_FALSE means there was no such single loop or no island was found.
HRESULT BoundaryGraph::FindIslands(const tagGPosition2d* point) {
  if (!point) return HRerr(E_POINTER, nullptr, kLoopsSource, __LINE__);
  if (m_loops.size() != 1) return S_FALSE;
  for (GraphEdge* edge = NearestFreeEdge(); edge; edge = NearestFreeEdge()) {
    GraphLoop loop;
    bool restart = false;
    HRESULT hr = TraceLoop(StartHalfEdge(edge, *point), &loop, &restart);
    // The walk may have started from a neighbour at a vertex, so the picked edge is flagged here
    // as well; otherwise it could be picked again without end.
    if (!restart) edge->flags |= EdgeUsed;
    if (hr != S_OK) {
      // TraceLoop has removed edges, so the distances are taken afresh before the next pick.
      if (restart) MeasureDistances(*point);
      continue;
    }
    if (IsIsland(loop)) m_loops.push_back(std::move(loop));
  }
  return m_loops.size() > 1 ? S_OK : S_FALSE;
}

// ---- members ----------------------------------------------------------------------------------

void BoundaryGraph::MergeMembers(GraphLoop* loop) const {
  auto& members = loop->members;
  // On a closed curve, parameters one period apart are the same place: with period 4, a 4 and a 0
  // differ by 4, and the distance to the period is 0.
  auto same = [](const GraphCurve& curve, double a, double b) {
    double n = curve.Period(), d = std::fabs(a - b);
    if (curve.closed) d = std::min(d, std::fabs(d - n));
    return d < 1e-9;
  };
  auto allOn = [&](const GraphCurve* curve) {
    return std::all_of(members.begin(), members.end(), [&](const LoopMember& m) { return m.curve == curve; });
  };
  for (size_t i = 0; members.size() > 1 && i < members.size();) {
    // The index wraps so that the last member can join the first; where the walk happened to start
    // then leaves no split.
    size_t j = (i + 1) % members.size();
    LoopMember& a = members[i];
    LoopMember& b = members[j];
    bool continues = a.curve == b.curve && a.reversed == b.reversed &&
                     (a.reversed ? same(*a.curve, a.t0, b.t1) : same(*a.curve, a.t1, b.t0));
    if (continues) {
      double length = (a.t1 - a.t0) + (b.t1 - b.t0);
      // A join that would go right round a closed curve is made only if every member lies on that
      // curve.
      bool allRound = a.curve->closed && length >= a.curve->Period() - 1e-9;
      if (!allRound || allOn(a.curve)) {
        // The joined stretch may end past the period, which CurveRun wraps. With period 4, forward
        // [3, 4] and [0, 1.5] become [3, 5.5]; reversed [0, 1] followed by [3, 4] becomes [3, 5].
        if (a.reversed) b.t1 = b.t0 + length;
        else b.t0 = a.t0, b.t1 = a.t0 + length;
        if (a.reversed) b.t0 = b.t1 - length;
        // b already holds the joined stretch, so a can go. The index stays put to test the result
        // against its own follower, and returns to 0 when the last member was the one erased.
        members.erase(members.begin() + static_cast<long>(i));
        if (i >= members.size()) i = 0;
        continue;
      }
    }
    ++i;
  }
  if (members.size() == 1 && IsFullRange(*members[0].curve, members[0].t0, members[0].t1)) {
    // A curve walked all round has no meaningful start, so [1.5, 5.5] with period 4 is stored as
    // [0, 4] along the curve.
    members[0].t0 = 0.0;
    members[0].t1 = members[0].curve->Period();
    members[0].reversed = false;
  }
}

// When a loop made of several members has exactly the corners of a rectangle among them, the
// members are replaced by that whole rectangle. Only the first rectangle met is tried, and any
// mismatch leaves the members as they are.
void BoundaryGraph::RecognizeRectangle(GraphLoop* loop) const {
  if (loop->members.size() < 2) return;
  const GraphCurve* rect = nullptr;
  for (const LoopMember& member : loop->members)
    if (member.curve->kind == G2D_KIND_RECT) {
      rect = member.curve;
      break;
    }
  if (!rect) return;
  // The loop's corners: where its straight run turns.
  std::vector<Pt> corners;
  const size_t n = loop->run.size();
  for (size_t i = 0; i < n; ++i) {
    if (loop->run[i].arc) return;
    // Splits along a straight side must not count as corners: (1, 0) into (1, 0) has cross product
    // 0 and a positive dot product, while (1, 0) into (0, 1) has cross product 1 and counts. The
    // dot product catches a run that doubles back.
    Pt din = BoundDirection(loop->run[(i + n - 1) % n], 1.0), dout = BoundDirection(loop->run[i], 0.0);
    if (std::fabs(din.x * dout.y - din.y * dout.x) > 1e-9 || din.x * dout.x + din.y * dout.y < 0)
      corners.push_back(BoundPoint(loop->run[i], 0.0));
  }
  if (corners.size() != 4) return;
  for (const BoundSpan& side : rect->pieces) {
    Pt corner = BoundPoint(side, 0.0);
    if (std::none_of(corners.begin(), corners.end(), [&](Pt c) { return Gap(c, corner) < BoundTolerance(); }))
      return;
  }
  loop->members.assign(1, LoopMember{const_cast<GraphCurve*>(rect), 0.0, rect->Period(), false});
}

namespace {

// Finds which interface the element answers to by asking in order; the first success wins. Without
// an element it succeeds and leaves iid as the caller set it.
HRESULT CurveInterfaceId(IUnknown* element, unsigned char kind, GUID* iid) {
  if (!element) return S_OK;
  std::vector<GUID> asked;
  switch (kind) {
    case G2D_KIND_LINE: asked = {IID_IVexLine2d}; break;
    case G2D_KIND_ARC: asked = {IID_IVexArcCurve2d, IID_IVexEllipticalArc2d}; break;
    case G2D_KIND_ELLIPSE: asked = {IID_IVexCircle2d, IID_IVexEllipse2d}; break;
    case G2D_KIND_POLYLINE: asked = {IID_IVexLineString2d}; break;
    case G2D_KIND_RECT: asked = {IID_IVexRectangle2d}; break;
    case G2D_KIND_BSPLINE: asked = {IID_IVexBspline2d}; break;
    default: return HRerr(E_NOINTERFACE, nullptr, kLoopsSource, __LINE__);
  }
  for (const GUID& id : asked) {
    com::Ref<IUnknown> answer;
    if (SUCCEEDED(element->QueryInterface(id, reinterpret_cast<void**>(answer.put())))) {
      *iid = id;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

}  // namespace

HRESULT BoundaryGraph::GetLoops(BoundaryResult* result) const {
  if (!result) return HRerr(E_POINTER, nullptr, kLoopsSource, __LINE__);
  // At least one slot is requested, so having no loops gives a count of 0 and not a zero-size
  // allocation.
  auto* chains = static_cast<G2dCurveList*>(G2dAlloc(sizeof(G2dCurveList) * std::max<size_t>(m_loops.size(), 1)));
  if (!chains) return HRerr(E_OUTOFMEMORY, nullptr, kLoopsSource, __LINE__);
  int made = 0;
  for (const GraphLoop& loop : m_loops) {
    // The chain follows the members: a closed curve walked all round is its one piece.
    std::vector<BoundSpan> run;
    for (const LoopMember& m : loop.members)
      for (const BoundSpan& piece : CurveRun(*m.curve, m.t0, m.t1, !m.reversed)) run.push_back(piece);
    G2dCurveList& chain = chains[made];
    // The count starts at 0 and rises with each converted curve, so a chain given up halfway
    // reports only the curves that were filled.
    chain = {static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef) * run.size())), 0, static_cast<int>(run.size())};
    bool ok = chain.curves != nullptr;
    for (size_t i = 0; ok && i < run.size(); ++i)
      if ((ok = BoundSpanToCurve(run[i], &chain.curves[i]))) ++chain.count;
    // Counted before the check so that the cleanup below also covers the chain that failed; one
    // whose array was never allocated is skipped.
    ++made;
    if (!ok) {
      for (int k = 0; k < made; ++k)
        if (chains[k].curves) G2dChainFree(&chains[k], nullptr);
      G2dFree(chains);
      return HRerr(E_OUTOFMEMORY, nullptr, kLoopsSource, __LINE__);
    }
  }
  // The result is written only on success, and the allocated chains pass to the caller with it.
  result->region = chains;
  result->count = made;
  return S_OK;
}

HRESULT BoundaryGraph::GetMembers(VexArray<BoundaryMember>* members) const {
  if (!members) return HRerr(E_POINTER, nullptr, kLoopsSource, __LINE__);
  size_t total = 0;
  for (const GraphLoop& loop : m_loops) total += loop.members.size();
  members->SetSize(static_cast<int>(total));
  int at = 0;
  for (size_t l = 0; l < m_loops.size(); ++l)
    for (size_t m = 0; m < m_loops[l].members.size(); ++m) {
      const LoopMember& member = m_loops[l].members[m];
      BoundaryMember record{};
      record.element = member.curve->element.get();
      record.geometry = member.curve->geometry;
      HRESULT hr = CurveInterfaceId(record.element, member.curve->kind, &record.curveIid);
      if (FAILED(hr)) {
        // Cuts the array to the finished records, which keep the references they hold; the failing
        // one has not taken its reference yet.
        members->SetSize(at);
        return HRerr(hr, nullptr, kLoopsSource, __LINE__);
      }
      if (record.element) record.element->AddRef();
      // The enclosing loop is at index 0, so each later loop is marked inner, and the first member
      // of every loop marks where that loop begins.
      record.flags = static_cast<unsigned short>((m == 0 ? MemberFirst : 0) | (l > 0 ? MemberInner : 0) |
                                                 (member.reversed ? 0 : MemberAlongCurve) | MemberRegionLeft);
      (*members)[at++] = record;
    }
  return S_OK;
}
