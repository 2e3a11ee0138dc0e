// The boundary graph and its loop tracing on small drawings of raw curves, and on elements
// that answer (or fail) the 2D geometry interface.
#include "ffill/boundarygraph.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawcore/geometry_interfaces.h"
#include "planar/chains.h"
#include "planar/georecords.h"
#include "planar/memory.h"

namespace {

// Checks how curves are cut into edges and rings, and which loops are then traced around a pick
// point. A small builder makes raw curve records and keeps them alive while a graph reads them; a
// fake COM element covers input through interfaces and its reference counting. Most checks feed a
// drawing, search for the enclosing loop, then for islands, and compare member counts and areas
// with values worked out by hand. The order matters, since islands are looked for inside the
// enclosing loop already found.
constexpr double kPi = 3.141592653589793;
using P = tagGPosition2d;

// A drawing of raw curves, owned for the graph's lifetime.
class Drawing {
 public:
  Drawing& Line(double x1, double y1, double x2, double y2) {
    tagGCurve2d& r = Add(G2D_KIND_LINE);
    double len = std::hypot(x2 - x1, y2 - y1);
    // The record holds an origin, a unit direction and the range 0 to len along it. The two ends
    // must differ, since the direction is divided by their distance.
    r.line = {{x1, y1}, {(x2 - x1) / len, (y2 - y1) / len}, 0.0, len};
    return *this;
  }
  Drawing& Rect(double x, double y, double w, double h) {
    Add(G2D_KIND_RECT).rect = {{x, y}, w, h, 0.0};
    return *this;
  }
  Drawing& Circle(double x, double y, double r) {
    Add(G2D_KIND_ELLIPSE).ellipse = {{x, y}, {r, 0}, {0, r}};
    return *this;
  }
  Drawing& Ellipse(double x, double y, double a, double b) {
    Add(G2D_KIND_ELLIPSE).ellipse = {{x, y}, {a, 0}, {0, b}};
    return *this;
  }
  // Counter-clockwise arc of a circle between two angles given as fractions of a turn.
  Drawing& Arc(double x, double y, double r, double start, double end) {
    // The angles stay fractions of a turn: 0.0 to 0.25 runs from (x + r, y) to (x, y + r).
    Add(G2D_KIND_ARC).arc = {{{x, y}, {r, 0}, {0, r}}, start, end};
    return *this;
  }
  Drawing& Polyline(std::vector<P> points, bool closed = false) {
    m_points.push_back(std::make_unique<std::vector<P>>(std::move(points)));
    tagGCurve2d& r = Add(G2D_KIND_POLYLINE);
    // The record only points at the coordinates, so the drawing keeps the vector itself in
    // m_points.
    r.polyline.points = m_points.back()->data();
    r.polyline.count = static_cast<int>(m_points.back()->size());
    r.polyline.closed = closed ? 1 : 0;
    return *this;
  }
  // A cubic Bezier (a B-spline of order 4 with clamped knots) over four poles.
  Drawing& Bezier(std::vector<P> poles) {
    m_points.push_back(std::make_unique<std::vector<P>>(std::move(poles)));
    // Eight knots are the order plus the number of poles. The domain runs from knot 3 to knot 4,
    // that is from 0 to 1, so the curve is a single polynomial span.
    m_knots.push_back(std::make_unique<std::vector<double>>(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    Add(G2D_KIND_BSPLINE).bspline = {4, 4, 0, 4, m_points.back()->data(), m_knots.back()->data(), nullptr, 0, 0};
    return *this;
  }
  void Feed(BoundaryGraph* graph) const {
    // A fatal assertion leaves only this helper, so the calling test goes on with the curves added
    // so far.
    for (const auto& ref : m_refs) ASSERT_EQ(graph->AddCurve(ref.get()), S_OK);
  }
  const G2dCurveRef* Ref(size_t i) const { return m_refs[i].get(); }

 private:
  tagGCurve2d& Add(unsigned char kind) {
    // Records and references are allocated one by one, so their addresses hold while the vectors
    // grow. The graph depends on that: it recognises a curve it already has by its address.
    m_records.push_back(std::make_unique<tagGCurve2d>());
    m_refs.push_back(std::make_unique<G2dCurveRef>(G2dCurveRef{m_records.back().get(), kind}));
    return *m_records.back();
  }
  std::vector<std::unique_ptr<tagGCurve2d>> m_records;
  std::vector<std::unique_ptr<G2dCurveRef>> m_refs;
  std::vector<std::unique_ptr<std::vector<P>>> m_points;
  std::vector<std::unique_ptr<std::vector<double>>> m_knots;
};

// The angle, in [0, 2π), at which an edge leaves its vertex. It aims at a point 1e-4 of the edge's
// range inside, not along the tangent, so that tangent curves of different curvature give slightly
// different angles.
double Angle(const EdgeEnd& end) {
  const GraphEdge& e = *end.edge;
  P from = end.end == 0 ? e.start : e.end;
  // A point a little inside the edge, from its own curve.
  double t = end.end == 0 ? e.t0 + 1e-4 * (e.t1 - e.t0) : e.t1 - 1e-4 * (e.t1 - e.t0);
  double f = t - std::floor(t);
  // On a closed curve t can pass the number of pieces, so the index wraps: on a rectangle, t = 5.2
  // is fraction 0.2 of piece 1.
  int i = static_cast<int>(std::floor(t)) % static_cast<int>(e.curve->pieces.size());
  P to = BoundPoint(e.curve->pieces[static_cast<size_t>(i)], f);
  double a = std::atan2(to.y - from.y, to.x - from.x);
  return a < 0 ? a + 2 * kPi : a;
}

// The ring at point, if any.
std::vector<EdgeEnd> RingAt(BoundaryGraph& graph, P point) {
  for (const auto& ring : graph.Rings()) {
    // All ends of a ring meet at its vertex, so the first one gives the position. No match gives
    // an empty ring, which the callers notice by its size.
    const GraphEdge& e = *ring.front().edge;
    P at = ring.front().end == 0 ? e.start : e.end;
    if (std::hypot(at.x - point.x, at.y - point.y) < 1e-6) return ring;
  }
  return {};
}

// A ring may start at any of its ends, so the comparison begins at the smallest angle: 90°, 200°,
// 10° is read as 10°, 90°, 200° and passes. Equal neighbours pass too, and so does an empty ring,
// so the ring's size has to be checked separately.
bool CounterClockwise(const std::vector<EdgeEnd>& ring) {
  // Rotated so that it starts at its smallest angle, the angles grow.
  size_t first = 0;
  for (size_t i = 1; i < ring.size(); ++i)
    if (Angle(ring[i]) < Angle(ring[first])) first = i;
  for (size_t k = 1; k < ring.size(); ++k)
    if (Angle(ring[(first + k) % ring.size()]) < Angle(ring[(first + k - 1) % ring.size()])) return false;
  return true;
}

struct GraphCase {
  const char* name;
  std::function<void(Drawing&)> draw;
  size_t edges;
  P vertex;          // a vertex to look at
  // Zero skips the check of the vertex, leaving only the edge count.
  size_t degree;     // its ends
};

TEST(ffill_BoundaryGraph, CurvesAreCutIntoEdgesMeetingInCounterClockwiseRings) {
  // The counts follow from the cuts. The self-crossing line string meets itself at t = 0.5 and
  // 2.5, giving three parts; the middle one closes on itself and is cut again at 1.5, which makes
  // four. The line overlapping from 5 to 15 cuts the older one at 5 and keeps only its own stretch
  // from 10 to 15, which makes three. Each ellipse starts as two edges, and four crossings add
  // four to both, which makes twelve.
  const GraphCase cases[] = {
      {"a circle is two edges joined at both ends", [](Drawing& d) { d.Circle(0, 0, 5); }, 2, {5, 0}, 2},
      {"so is a rectangle", [](Drawing& d) { d.Rect(0, 0, 4, 2); }, 2, {0, 0}, 2},
      {"a line ending on another splits it into three ends",
       [](Drawing& d) { d.Line(0, 0, 10, 0).Line(5, 0, 5, 5); }, 3, {5, 0}, 3},
      {"a line ending on a circle splits the circle",
       [](Drawing& d) { d.Circle(0, 0, 5).Line(0, 5, 0, 9); }, 4, {0, 5}, 3},
      {"of two equal lines the second is dropped", [](Drawing& d) { d.Line(0, 0, 10, 0).Line(10, 0, 0, 0); }, 1,
       {0, 0}, 1},
      {"a line along part of another keeps the shared stretch once",
       [](Drawing& d) { d.Line(0, 0, 10, 0).Line(5, 0, 15, 0); }, 3, {10, 0}, 2},
      {"a self-crossing line string is cut at its crossing",
       [](Drawing& d) { d.Polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}); }, 4, {5, 5}, 4},
      {"tangent circles meet in one vertex of four ends",
       [](Drawing& d) { d.Circle(-1, 0, 1).Circle(1, 0, 1); }, 4, {0, 0}, 4},
      {"circles tangent inside each other are ordered by their curvature",
       [](Drawing& d) { d.Circle(-2, 0, 2).Circle(-1, 0, 1).Line(0, -3, 0, 3); }, 6, {0, 0}, 6},
      {"an ellipse crossing a circle", [](Drawing& d) { d.Ellipse(0, 0, 6, 2).Circle(0, 0, 4); }, 12, {0, 0}, 0},
      {"an arc of a circle overlapping the circle", [](Drawing& d) { d.Circle(0, 0, 3).Arc(0, 0, 3, 0.0, 0.25); },
       3, {3, 0}, 2},
  };
  for (const GraphCase& c : cases) {
    Drawing drawing;
    c.draw(drawing);
    BoundaryGraph graph;
    drawing.Feed(&graph);
    EXPECT_EQ(graph.Edges().size(), c.edges) << c.name;
    if (c.degree == 0) continue;
    std::vector<EdgeEnd> ring = RingAt(graph, c.vertex);
    EXPECT_EQ(ring.size(), c.degree) << c.name;
    EXPECT_TRUE(CounterClockwise(ring)) << c.name;
  }
}

TEST(ffill_BoundaryGraph, TangentCirclesLeaveTheirVertexInCurvatureOrder) {
  // Both circles leave the origin upward; the small one bends left the most.
  Drawing drawing;
  drawing.Circle(-2, 0, 2).Circle(-1, 0, 1);
  BoundaryGraph graph;
  drawing.Feed(&graph);
  std::vector<EdgeEnd> ring = RingAt(graph, {0, 0});
  ASSERT_EQ(ring.size(), 4u);
  // Going up: the big circle, then the small one (more to the left); going down: the small
  // one (bending right of downward... i.e. toward -x) comes first clockwise.
  std::vector<double> radii;
  // The length of u is the circle's radius, which tells whose end this is.
  for (const EdgeEnd& end : ring) radii.push_back(std::hypot(end.edge->curve->pieces[0].u.x, end.edge->curve->pieces[0].u.y));
  // The angles grow from just past 90° to just short of 270°. The radius 1 circle turns away from
  // the vertical faster, so its two ends lie between those of the radius 2 circle. The comparison
  // also fixes which end the ring starts with.
  EXPECT_EQ(radii, (std::vector<double>{2, 1, 1, 2}));
}

// A COM element with a curve, or without 2D geometry.
class FakeElement : public IVexGeometry2d {
 public:
  FakeElement(const G2dCurveRef* curve, bool geometry) : m_curve(curve), m_geometry(geometry) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    // Without geometry only IUnknown is answered, which is how an element that is no 2D curve
    // looks to the graph.
    if (iid == IID_IUnknown || (m_geometry && iid == IID_IVexGeometry2d) ||
        (m_geometry && iid == IID_IVexLine2d && m_curve->kind == G2D_KIND_LINE)) {
      *out = static_cast<IVexGeometry2d*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  // The count never deletes the object: the fakes live on the stack, and the tests read m_refs to
  // see who still holds a reference. It starts at 1 for the test itself.
  ULONG Release() override { return --m_refs; }
  // Hands out a copy in planar memory, so the drawing's own record never changes hands.
  HRESULT GetCurves(LONG, LONG, ULONG* count, G2dCurveRef** curves) override {
    *curves = static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef)));
    (*curves)->kind = m_curve->kind;
    (*curves)->curve = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
    *(*curves)->curve = *m_curve->curve;
    *count = 1;
    return S_OK;
  }
  HRESULT GetGeometry(ULONG* count, void** records, LONG, LONG) override {
    void* block = nullptr;
    size_t size = 0;
    int written = 0, status = 0;
    // The curve is packed into a raw geometry record. A curve that cannot be packed makes the
    // whole call fail, and the graph is expected to pass that E_FAIL on.
    G2dGeometryFromCurves(m_curve, 1, &block, &size, &written, &status);
    if (status != 0) return E_FAIL;
    *count = static_cast<ULONG>(written);
    // A caller that passes no records pointer wants the count alone, so the block is freed here.
    if (records) *records = block;
    else G2dFree(block);
    return S_OK;
  }
  ULONG m_refs = 1;

 private:
  const G2dCurveRef* m_curve;
  bool m_geometry;
};

TEST(ffill_BoundaryGraph, AnElementIsAddedOnceAndOneWithoutUsableGeometryIsSkipped) {
  Drawing drawing;
  // The second line is 1e-10 long, below the 1e-8 within which two points count as one, so it has
  // no usable length.
  drawing.Line(0, 0, 10, 0).Line(3, 3, 3, 3 + 1e-10).Polyline({{0, 0}, {1, 1}});
  G2dBspline spline{};
  G2dCurveRef splineRef{reinterpret_cast<tagGCurve2d*>(&spline), G2D_KIND_BSPLINE};
  FakeElement line(drawing.Ref(0), true), shortLine(drawing.Ref(1), true), bare(drawing.Ref(0), false);
  FakeElement bspline(&splineRef, true);
  {
    // The inner scope ends the graph before the last checks, which need its references released.
    BoundaryGraph graph;
    EXPECT_EQ(graph.AddElement(&line), S_OK);
    EXPECT_EQ(graph.AddElement(&line), S_OK) << "the same element again";
    EXPECT_EQ(graph.AddElement(&bare), S_FALSE) << "no 2D geometry";
    EXPECT_EQ(graph.AddElement(&shortLine), S_FALSE) << "zero length";
    EXPECT_EQ(graph.AddCurve(drawing.Ref(2)), S_OK);
    EXPECT_EQ(graph.AddCurve(drawing.Ref(2)), S_OK) << "the same raw curve again";
    EXPECT_EQ(graph.AddCurve(&splineRef), S_FALSE) << "a B-spline that cannot be evaluated";
    EXPECT_EQ(graph.AddElement(&bspline), E_FAIL) << "an element that cannot give such a B-spline's geometry";
    EXPECT_EQ(bspline.m_refs, 1u) << "is not held";
    int count = 0;
    graph.GetCurveCount(&count);
    // One line element and one line string; the repeated and the refused ones add nothing.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(line.m_refs, 2u) << "the graph holds one reference";
  }
  EXPECT_EQ(line.m_refs, 1u) << "and gives it back";
  EXPECT_EQ(bare.m_refs, 1u);
  EXPECT_EQ(shortLine.m_refs, 1u);
}

// ---- tracing ----------------------------------------------------------------------------------

double RunArea(const std::vector<BoundSpan>& run) {
  double area = 0.0;
  for (const BoundSpan& piece : run) area += BoundSignedArea(piece);
  return std::fabs(area);
}

struct TraceCase {
  const char* name;
  std::function<void(Drawing&)> draw;
  P pick;
  // The enclosing loop's member count comes first, then one count for each island.
  std::vector<size_t> members;  // per loop; empty: no region
  double area;                  // of the region (enclosing less islands)
};

TEST(ffill_BoundaryGraph, TheRegionAroundAPointIsTheEnclosingLoopAndItsIslands) {
  // The areas come from plain formulas. The bridge case is 50 · 30 less two squares of 100, so
  // 1300. The lens of two circles of radius 2 with centres 2 apart is 8 · acos(0.5) − 2√3, about
  // 4.91. A circle touching the outer boundary is walked as part of the enclosing loop, so there
  // is one loop of four members and no island, though the area is still 100 less the disc.
  const TraceCase cases[] = {
      {"a square of four lines", [](Drawing& d) { d.Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 10).Line(0, 10, 0, 0); },
       {3, 4}, {4}, 100},
      {"an inner circle is an island of one full member",
       [](Drawing& d) { d.Rect(0, 0, 10, 10).Circle(5, 5, 2); }, {1, 1}, {1, 1}, 100 - 4 * kPi},
      {"a point inside the island is inside the circle alone",
       [](Drawing& d) { d.Rect(0, 0, 10, 10).Circle(5, 5, 2); }, {5, 5}, {1}, 4 * kPi},
      {"a point outside everything", [](Drawing& d) { d.Rect(0, 0, 10, 10).Circle(20, 5, 2); }, {30, 30}, {}, 0},
      {"a rectangle with a side on an earlier line is the rectangle",
       [](Drawing& d) { d.Line(-5, 0, 15, 0).Rect(0, 0, 10, 10); }, {5, 5}, {1}, 100},
      {"a circle cut by other curves merges back into one member",
       [](Drawing& d) { d.Circle(0, 0, 5).Line(0, 5, 0, 9).Line(-9, 0, -5, 0).Line(5, -5, 5, 5); }, {-1, 1}, {1},
       25 * kPi},
      {"a bridge between two squares is removed",
       [](Drawing& d) { d.Rect(-10, -10, 50, 30).Rect(0, 0, 10, 10).Rect(20, 0, 10, 10).Line(10, 5, 20, 5); },
       {-5, -5}, {1, 1, 1}, 1300},
      {"a square beside a bridge is itself",
       [](Drawing& d) { d.Rect(0, 0, 10, 10).Rect(20, 0, 10, 10).Line(10, 5, 20, 5); }, {5, 5}, {1}, 100},
      {"a dangling line string inside is pruned",
       [](Drawing& d) { d.Rect(0, 0, 10, 10).Polyline({{2, 2}, {4, 4}, {2, 6}}); }, {7, 7}, {1}, 100},
      {"an island touching the outer boundary belongs to it",
       [](Drawing& d) { d.Rect(0, 0, 10, 10).Circle(8, 5, 2); }, {2, 5}, {4}, 100 - 4 * kPi},
      {"an island in an island is not reported",
       [](Drawing& d) { d.Rect(0, 0, 20, 20).Circle(10, 10, 6).Circle(10, 10, 2); }, {1, 1}, {1, 1},
       400 - 36 * kPi},
      {"a half disc of an arc and its diameter",
       [](Drawing& d) { d.Arc(0, 0, 2, 0.0, 0.5).Line(-2, 0, 2, 0); }, {0, 1}, {2}, 2 * kPi},
      {"crossing circles give their lens",
       [](Drawing& d) { d.Circle(0, 0, 2).Circle(2, 0, 2); }, {1, 0},
       {2}, 2 * 4 * std::acos(0.5) - 2 * std::sqrt(4 - 1)},
      {"an ellipse cut by a line through its centre",
       [](Drawing& d) { d.Ellipse(0, 0, 6, 3).Line(-8, 0, 8, 0); }, {0, 1}, {2}, 9 * kPi},
      {"a point on a curve has no region", [](Drawing& d) { d.Rect(0, 0, 10, 10); }, {0, 5}, {}, 0},
  };
  for (const TraceCase& c : cases) {
    Drawing drawing;
    c.draw(drawing);
    BoundaryGraph graph;
    drawing.Feed(&graph);
    graph.PruneDanglingEdges();
    HRESULT found = graph.FindEnclosingLoop(&c.pick);
    ASSERT_EQ(found, c.members.empty() ? S_FALSE : S_OK) << c.name;
    if (found != S_OK) continue;
    // The result is not checked, since S_FALSE only says that there are no islands; the member
    // counts below show that as well.
    graph.FindIslands(&c.pick);
    std::vector<size_t> members;
    for (const GraphLoop& loop : graph.Loops()) members.push_back(loop.members.size());
    EXPECT_EQ(members, c.members) << c.name;
    // The enclosing loop is the first in the list, and the loops after it are islands whose areas
    // are taken off.
    double area = RunArea(graph.Loops()[0].run);
    for (size_t i = 1; i < graph.Loops().size(); ++i) area -= RunArea(graph.Loops()[i].run);
    EXPECT_NEAR(area, c.area, 1e-9 * c.area) << c.name;
  }
}

TEST(ffill_BoundaryGraph, ABsplineIsCutWhereItCrossesItselfAndClosesRegions) {
  {
    // A cubic whose ends cross over: a loop at the top, the crossing near (5, 3).
    Drawing drawing;
    // Here x = 60t − 150t² + 100t³ and y = 30t(1 − t). The curve is symmetric about x = 5 and
    // meets itself there where t(1 − t) = 0.1, at t of about 0.113 and 0.887, so y = 3. Its top is
    // at y = 7.5, which puts the pick point (5, 5) inside the loop.
    drawing.Bezier({{0, 0}, {20, 10}, {-10, 10}, {10, 0}});
    BoundaryGraph graph;
    drawing.Feed(&graph);
    size_t crossings = 0;
    // The crossing is the one place where four ends meet; the curve's two free ends and the cut in
    // the middle of its loop give smaller rings.
    for (const auto& ring : graph.Rings()) crossings += ring.size() == 4 ? 1 : 0;
    EXPECT_EQ(crossings, 1u) << "one vertex where the curve crosses itself";
    const P inside{5, 5};
    ASSERT_EQ(graph.FindEnclosingLoop(&inside), S_OK);
    ASSERT_EQ(graph.Loops().size(), 1u);
    EXPECT_EQ(graph.Loops()[0].members.size(), 1u) << "the loop is the curve between its crossing";
  }
  {
    // An arch over its chord: x = 30t² − 20t³, y = 18t(1 − t), the area under it 36.
    Drawing drawing;
    drawing.Bezier({{0, 0}, {0, 6}, {10, 6}, {10, 0}}).Line(0, 0, 10, 0).Line(4, -3, 4, 10);
    BoundaryGraph graph;
    drawing.Feed(&graph);
    const P pick{6, 1};
    ASSERT_EQ(graph.FindEnclosingLoop(&pick), S_OK);
    ASSERT_EQ(graph.Loops().size(), 1u);
    EXPECT_EQ(graph.Loops()[0].members.size(), 3u) << "the arch, the chord and the cutting line";
    // Right of x = 4: t(4) solves 30t² − 20t³ = 4; the area right of it is 36 less the left part.
    double t = 0.5;
    // Newton's method on 30t² − 20t³ − 4, whose derivative is 60t − 60t². From 0.5 the first step
    // goes to 0.4333, and it settles near 0.433.
    for (int i = 0; i < 60; ++i) t -= (30 * t * t - 20 * t * t * t - 4) / (60 * t - 60 * t * t);
    // The integral of y dx from 0 to t, which is 1080 times the integral of t²(1 − t)². It gives
    // about 13.5 here, leaving about 22.5 to the right of the line.
    const double left = 1080 * (std::pow(t, 3) / 3 - std::pow(t, 4) / 2 + std::pow(t, 5) / 5);
    // The arcs keep within 1e-7 of the diagonal of the poles' 10 by 6 box, about 1.2e-6, so the
    // area cannot be held to rounding as it is for lines and circles.
    EXPECT_NEAR(RunArea(graph.Loops()[0].run), 36 - left, 1e-5) << "within the arcs' tolerance";
  }
}

TEST(ffill_BoundaryGraph, AClosedMemberCoversItsCurvesWholeRangeAndTheRectangleItsOwn) {
  Drawing drawing;
  // The line is added first and so keeps the stretch it shares with the rectangle's bottom side.
  // The loop must still come out as the rectangle alone, over its four sides from 0 to 4.
  drawing.Line(-5, 0, 15, 0).Rect(0, 0, 10, 10).Circle(5, 5, 2);
  BoundaryGraph graph;
  drawing.Feed(&graph);
  P pick{1, 1};
  ASSERT_EQ(graph.FindEnclosingLoop(&pick), S_OK);
  ASSERT_EQ(graph.FindIslands(&pick), S_OK);
  const LoopMember& rect = graph.Loops()[0].members[0];
  EXPECT_EQ(rect.curve->kind, G2D_KIND_RECT);
  EXPECT_EQ(rect.t0, 0.0);
  EXPECT_EQ(rect.t1, 4.0);
  const LoopMember& circle = graph.Loops()[1].members[0];
  EXPECT_EQ(circle.curve->kind, G2D_KIND_ELLIPSE);
  // A circle is one piece, so a full turn is a range of 1. Only the width is compared, not where
  // the range starts.
  EXPECT_EQ(circle.t1 - circle.t0, 1.0);
  EXPECT_FALSE(circle.reversed);
}

TEST(ffill_BoundaryGraph, TheLoopsComeOutAsChainsAndMemberRecords) {
  Drawing drawing;
  drawing.Rect(0, 0, 10, 10).Circle(5, 5, 2);
  BoundaryGraph graph;
  drawing.Feed(&graph);
  P pick{1, 1};
  ASSERT_EQ(graph.FindEnclosingLoop(&pick), S_OK);
  graph.FindIslands(&pick);
  BoundaryResult result{};
  ASSERT_EQ(graph.GetLoops(&result), S_OK);
  ASSERT_EQ(result.count, 2);
  EXPECT_EQ(result.region[0].count, 4) << "the rectangle's sides";
  EXPECT_EQ(result.region[1].count, 1) << "the circle";
  EXPECT_EQ(result.region[1].curves[0].kind, G2D_KIND_ARC);
  // Each chain is freed before the array that holds them.
  for (int i = 0; i < result.count; ++i) G2dChainFree(&result.region[i], nullptr);
  G2dFree(result.region);
  VexArray<BoundaryMember> members;
  ASSERT_EQ(graph.GetMembers(&members), S_OK);
  ASSERT_EQ(members.GetSize(), 2);
  // The first member's flags are compared whole, the island's only for the two bits that mark it
  // as the first of an inner loop.
  EXPECT_EQ(members[0].flags, MemberFirst | MemberAlongCurve | MemberRegionLeft);
  EXPECT_EQ(members[1].flags & (MemberFirst | MemberInner), MemberFirst | MemberInner);
  // A curve added without an element is identified by the address of the reference it was added
  // through.
  EXPECT_EQ(members[0].geometry, drawing.Ref(0));
}

TEST(ffill_BoundaryGraph, DanglingEdgesReachingOutOfTheWindowStay) {
  Drawing drawing;
  drawing.Rect(0, 0, 10, 10).Line(5, 10, 5, 30);
  BoundaryGraph graph;
  drawing.Feed(&graph);
  // The window ends at y = 20 and the line at y = 30, so its free end may still be joined by a
  // curve not yet added.
  tagGBox2d window{-1, -1, 11, 20};
  graph.SetWindow(&window);
  graph.PruneDanglingEdges();
  EXPECT_EQ(graph.Edges().size(), 4u) << "the line reaches out of the window";
  tagGBox2d wide{-1, -1, 11, 40};
  graph.SetWindow(&wide);
  graph.PruneDanglingEdges();
  // The line is gone once the window reaches y = 40. The rectangle keeps the cut the line made at
  // (5, 10), so its two edges stay three.
  EXPECT_EQ(graph.Edges().size(), 3u);
  P pick{5, 5};
  EXPECT_EQ(graph.FindEnclosingLoop(&pick), S_OK);
}

}  // namespace
