/*
 * Checks the B-spline curve element: its key points and nodes, node edits, length, exchange of
 * geometry and undo. Curves are mostly interpolated through given points by planar, which also
 * serves to measure the results. Nodes are numbered from 1 and key points from 0, so on a cubic,
 * node m is key point 3(m - 1). A test that holds an unplaced curve by raw pointer owns its only
 * reference, and checks at the end that Release returns 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/elements/bspline_curve.h"
#include "planar/bsplines.h"
#include "planar/curves.h"

namespace drawcore::testing {
namespace {

// A curve made by planar and owned by the test (its arrays freed at the end).
struct PlanarCurve {
  G2dBspline record{};
  ~PlanarCurve() {
    int status = 0;
    // Frees the arrays only, since the record itself is a member of this struct.
    G2dBsplineFreeArrays(&record, &status);
  }
};

class ElementsBspline : public CoreFixture {
 protected:
  // A free curve through points (cubic unless order says otherwise).
  BsplineCurve* Through(std::vector<tagGPosition2d> points, int order = 4) {
    // The order is the degree plus one: 4 gives a cubic, 2 gives straight pieces between the
    // points.
    PlanarCurve made;
    int status = 0;
    G2dBsplineFromPoints(points.data(), static_cast<int>(points.size()), order, &made.record, &status);
    EXPECT_EQ(status, 0);
    // planar's arrays are freed when made goes out of scope here, so the curve has to keep its own
    // copy.
    return BsplineCurve::Create(made.record);
  }
  static double DistanceTo(const BsplineCurve* curve, const tagGPosition2d& p) {
    G2dBspline view = curve->Geometry().View();
    // planar takes any curve through one pointer type; the kind beside it tells how to read the
    // record.
    G2dCurveRef ref{reinterpret_cast<tagGCurve2d*>(&view), G2D_KIND_BSPLINE};
    double t = 0, d = 0;
    tagGPosition2d nearest{};
    int status = 0;
    G2dCurveNearestPoint(&ref, &p, &t, &nearest, &d, &status);
    return d;
  }
  // Points along curve (at its own knot parameters).
  static std::vector<tagGPosition2d> Samples(const BsplineCurve* curve) {
    const BsplineCurve::Curve& c = curve->Geometry();
    G2dBspline view = c.View();
    // A B-spline of order k with n poles is defined from knot k - 1 to knot n, counted from 0.
    // With 7 poles and order 4 that is knots[3] to knots[7] of 11.
    double from = c.knots[c.order - 1], to = c.knots[c.poles.size()];
    std::vector<tagGPosition2d> points;
    for (int i = 0; i <= 40; ++i) {
      tagGPosition2d p{};
      int status = 0;
      G2dBsplinePointAtParam(&view, from + (to - from) * i / 40, &p, &status);
      points.push_back(p);
    }
    return points;
  }
  static tagGPosition2d Node(BsplineCurve* curve, LONG node) {
    // NaN fails every comparison, so a node that was not written cannot pass for a real position.
    tagGPosition2d p{NAN, NAN};
    EXPECT_EQ(curve->GetNode(node, &p.x, &p.y), S_OK);
    return p;
  }
};

TEST_F(ElementsBspline, KeyPointsAreThePiecewiseBezierPolesWithNodesEveryOrderLessOne) {
  std::vector<tagGPosition2d> points = {{0, 0}, {2, 3}, {5, 1}, {7, 4}, {9, 0}};
  BsplineCurve* curve = Through(points);
  ASSERT_NE(curve, nullptr);
  LONG poles = 0, keys = 0, nodes = 0;
  curve->GetPoleCount(&poles);
  curve->GetKeyPointCount(&keys);
  curve->GetNodeCount(&nodes);
  EXPECT_EQ(poles, 7);                       // the points and two end tangents, simple knots
  // Here 7 poles of order 4 make 4 spans, hence 4 * 3 + 1 = 13 key points, with the 5 nodes at 0,
  // 3, 6, 9 and 12.
  EXPECT_EQ(keys, (poles - 4 + 1) * 3 + 1);  // the last key point is (n - k + 1)(k - 1)
  ASSERT_EQ(nodes, 5);
  for (LONG m = 1; m <= nodes; ++m) {
    tagGPosition2d node = Node(curve, m);
    EXPECT_NEAR(node.x, points[m - 1].x, 1e-9);
    EXPECT_NEAR(node.y, points[m - 1].y, 1e-9);
    KeyPoint key;
    ASSERT_TRUE(curve->KeyPointAt((m - 1) * 3, key));
    EXPECT_EQ(key.x, node.x);
    // Type 1 marks the two ends of an open curve. Interior nodes have type 2, and so does the
    // tangent point checked below.
    EXPECT_EQ(key.type, m == 1 || m == nodes ? 1 : 2);
  }
  KeyPoint tangent;
  ASSERT_TRUE(curve->KeyPointAt(1, tangent));
  EXPECT_EQ(tangent.type, 2);
  EXPECT_EQ(curve->Release(), 0u);
}

TEST_F(ElementsBspline, InsertingANodeKeepsTheShapeAndFindsTheNewNode) {
  BsplineCurve* curve = Through({{0, 0}, {2, 3}, {5, 1}, {7, 4}});
  std::vector<tagGPosition2d> before = Samples(curve);
  LONG node = 0;
  // The new node falls between (2, 3) and (5, 1), so it becomes number 3 and the old nodes 3 and 4
  // move up to 4 and 5.
  ASSERT_EQ(curve->InsertNode(3.5, 2.8, &node), S_OK);
  EXPECT_EQ(node, 3);
  LONG nodes = 0;
  curve->GetNodeCount(&nodes);
  EXPECT_EQ(nodes, 5);
  // Shape is compared by distance and not by parameter, so the test holds even if the edit changes
  // the knots.
  for (const tagGPosition2d& p : before) EXPECT_LT(DistanceTo(curve, p), 1e-9);
  // The position is read back because the point given to InsertNode need not lie on the curve.
  tagGPosition2d inserted = Node(curve, node);
  LONG found = 0;
  EXPECT_EQ(curve->FindNode(inserted.x + 0.01, inserted.y - 0.01, &found), S_OK);
  EXPECT_EQ(found, node);
  EXPECT_EQ(curve->FindNode(100, 100, &found), S_FALSE);
  // 0 is never a node number, so it can stand for nothing found.
  EXPECT_EQ(found, 0);
  // On an existing node nothing is inserted: that node is answered.
  ASSERT_EQ(curve->InsertNode(2, 3, &node), S_FALSE);
  EXPECT_EQ(node, 2);
  curve->GetNodeCount(&nodes);
  EXPECT_EQ(nodes, 5);
  EXPECT_EQ(curve->Release(), 0u);
}

TEST_F(ElementsBspline, DeletingNodesMergesSpansOrDropsAnEnd) {
  BsplineCurve* curve = Through({{0, 0}, {2, 3}, {5, 1}, {7, 4}, {9, 0}});
  ASSERT_EQ(curve->DeleteNode(3), S_OK);  // the interior node at (5, 1)
  LONG nodes = 0;
  curve->GetNodeCount(&nodes);
  ASSERT_EQ(nodes, 4);
  // The old node 4 at (7, 4) has moved down to number 3, while both ends stay where they were.
  EXPECT_NEAR(Node(curve, 3).x, 7, 1e-9);
  EXPECT_NEAR(Node(curve, 1).x, 0, 1e-9);
  EXPECT_NEAR(Node(curve, 4).x, 9, 1e-9);
  ASSERT_EQ(curve->DeleteNode(1), S_OK);  // the start: the curve now starts at the next node
  EXPECT_NEAR(Node(curve, 1).x, 2, 1e-9);
  // The nodes left are at x = 2, 7 and 9, so number 3 is now the last one.
  ASSERT_EQ(curve->DeleteNode(3), S_OK);  // the end
  curve->GetNodeCount(&nodes);
  ASSERT_EQ(nodes, 2);
  EXPECT_NEAR(Node(curve, 2).x, 7, 1e-9);
  EXPECT_EQ(curve->DeleteNode(1), E_INVALIDARG);  // one span is the least
  EXPECT_EQ(curve->DeleteNode(9), E_INVALIDARG);
  EXPECT_EQ(curve->Release(), 0u);
}

TEST_F(ElementsBspline, AClosedCurveLeavesOutItsSeamAndStaysClosed) {
  BsplineCurve* curve = Through({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  LONG closed = 0, keys = 0, poles = 0, nodes = 0;
  curve->IsClosed(&closed);
  ASSERT_EQ(closed, 1);
  BsplineCurve::Curve bezier;
  ASSERT_TRUE(BsplineCurve::BezierForm(curve->Geometry(), &bezier));
  curve->GetKeyPointCount(&keys);
  // The last Bezier pole coincides with the first and is not counted again: 4 cubic spans have 13
  // poles but 12 key points.
  EXPECT_EQ(keys, static_cast<LONG>(bezier.poles.size()) - 1);
  curve->GetNodeCount(&nodes);
  EXPECT_EQ(nodes, 4);
  KeyPoint first;
  curve->KeyPointAt(0, first);
  EXPECT_EQ(first.type, 2);  // no ends on a closed curve
  // Key point 0 is the seam, so the first and last poles have to move together or the curve would
  // open.
  ASSERT_EQ(curve->SetKeyPoint(0, -1, -1, 0), S_OK);
  curve->IsClosed(&closed);
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(curve->DeleteNode(1), S_OK);  // the seam's node
  curve->IsClosed(&closed);
  EXPECT_EQ(closed, 1);
  curve->GetNodeCount(&nodes);
  EXPECT_EQ(nodes, 3);
  curve->GetPoleCount(&poles);
  // The 3 spans left are stored as separate Bezier pieces that share their end poles: 3 * 3 + 1 =
  // 10.
  EXPECT_EQ(poles, 10);
  EXPECT_EQ(curve->Release(), 0u);
}

TEST_F(ElementsBspline, ARationalCurveSplitsExactly) {
  // A quarter of the unit circle as a rational quadratic.
  tagGPosition2d poles[] = {{1, 0}, {1, 1}, {0, 1}};
  // With a middle weight of cos 45 degrees, the square root of 0.5, the quadratic follows the
  // circle exactly.
  double knots[] = {0, 0, 0, 1, 1, 1}, weights[] = {1, std::sqrt(0.5), 1};
  G2dBspline record{3, 3, 1, 3, poles, knots, weights, 0, 0};
  BsplineCurve* curve = BsplineCurve::Create(record);
  ASSERT_NE(curve, nullptr);
  LONG node = 0;
  // (1, 1) is the middle pole and lies off the curve, so the node lands on the arc. Radius 1 is
  // then checked along the whole curve, which would fail if the split ignored the weights.
  ASSERT_EQ(curve->InsertNode(1, 1, &node), S_OK);
  tagGPosition2d middle = Node(curve, node);
  EXPECT_NEAR(std::hypot(middle.x, middle.y), 1.0, 1e-12);
  for (const tagGPosition2d& p : Samples(curve)) EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
  EXPECT_EQ(curve->Release(), 0u);
}

TEST_F(ElementsBspline, MovingANodeTakesItsTangentsAlong) {
  BsplineCurve* curve = Through({{0, 0}, {2, 3}, {5, 1}, {7, 4}});
  KeyPoint in, out;
  // Node 2 is key point 3, so 2 and 4 are the tangent points on either side. The node moves from
  // (2, 3) to (3, 4), and both should shift by (1, 1).
  curve->KeyPointAt(2, in);
  curve->KeyPointAt(4, out);
  ASSERT_EQ(curve->SetNode(2, 3, 4), S_OK);
  KeyPoint movedIn, movedOut;
  curve->KeyPointAt(2, movedIn);
  curve->KeyPointAt(4, movedOut);
  EXPECT_NEAR(movedIn.x - in.x, 1, 1e-9);
  EXPECT_NEAR(movedOut.y - out.y, 1, 1e-9);
  EXPECT_EQ(curve->SetNode(7, 0, 0), E_INVALIDARG);
  EXPECT_EQ(curve->Release(), 0u);
}

TEST_F(ElementsBspline, TheGeometryGoesOutInPlanarMemoryAndComesBackExactly) {
  BsplineCurve* curve = Through({{0, 0}, {2, 3}, {5, 1}, {7, 4}});
  void* out = nullptr;
  ASSERT_EQ(curve->GetGeometry(&out), S_OK);
  auto* record = static_cast<G2dBspline*>(out);
  EXPECT_EQ(record->poleCount, 6);
  record->poles[2].y += 1.0;
  // A copy, not a reference, since SetGeometry is about to change the curve's own geometry.
  BsplineCurve::Curve before = curve->Geometry();
  ASSERT_EQ(curve->SetGeometry(record), S_OK);
  EXPECT_EQ(curve->Geometry().poles[2].y, before.poles[2].y + 1.0);
  EXPECT_EQ(curve->Geometry().knots, before.knots);
  int status = 0;
  // The record came from GetGeometry in planar's memory, so it is deleted as a whole, unlike
  // PlanarCurve, which frees only the arrays.
  G2dBsplineDelete(record, &status);
  EXPECT_EQ(status, 0);
  // A record without pole and knot arrays is refused.
  G2dBspline broken{4, 2, 0, 2, nullptr, nullptr, nullptr, 0, 0};
  EXPECT_EQ(curve->SetGeometry(&broken), E_INVALIDARG);
  EXPECT_EQ(curve->Release(), 0u);
}

TEST_F(ElementsBspline, EditsOfAPlacedCurveAreUndoneExactly) {
  BsplineCurve* curve = Through({{0, 0}, {2, 3}, {5, 1}, {7, 4}});
  ASSERT_EQ(document->AddMember(document->Root(), curve), S_OK);
  // Drops the step left by placing the curve, so the undo below takes back the edits and not the
  // placement.
  Undo().Clear();
  nlohmann::json before = Drawing();
  ASSERT_EQ(Undo().BeginGroup(12508, L""), S_OK);
  LONG node = 0;
  ASSERT_EQ(curve->InsertNode(3.5, 2.8, &node), S_OK);
  ASSERT_EQ(curve->SetEndCondition(1), S_OK);
  ASSERT_EQ(Undo().EndGroup(false), S_OK);
  EXPECT_NE(Drawing(), before);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(Drawing(), before);
  // condition starts at 1, the value set above, so the 0 expected below has to come from the
  // curve.
  LONG nodes = 0, condition = 1;
  curve->GetNodeCount(&nodes);
  curve->GetEndCondition(&condition);
  EXPECT_EQ(nodes, 4);
  EXPECT_EQ(condition, 0);
  curve->Release();
}

}  // namespace
}  // namespace drawcore::testing

namespace drawcore::testing {
namespace {

// The length along the curve: exact for straight pieces, and as long as a fine polyline
// along a bent curve (which approaches it from below).
TEST_F(ElementsBspline, TheLengthIsMeasuredAlongTheCurve) {
  // Order 2 gives two straight pieces of length 5 and 6, hence 11. Adopt takes over the reference
  // Through returns, so no Release is needed.
  com::Ref<BsplineCurve> straight = com::Ref<BsplineCurve>::Adopt(Through({{0, 0}, {3, 4}, {3, 10}}, 2));
  double length = 0;
  ASSERT_EQ(straight->GetLength(&length), S_OK);
  EXPECT_NEAR(length, 11.0, 1e-9);

  com::Ref<BsplineCurve> bent = com::Ref<BsplineCurve>::Adopt(Through({{0, 0}, {10, 5}, {20, -5}, {30, 0}, {40, 8}}));
  ASSERT_EQ(bent->GetLength(&length), S_OK);
  const BsplineCurve::Curve& c = bent->Geometry();
  G2dBspline view = c.View();
  double from = c.knots[c.order - 1], to = c.knots[c.poles.size()], polyline = 0;
  tagGPosition2d previous = c.poles.front();
  for (int i = 1; i <= 200000; ++i) {
    tagGPosition2d p{};
    int status = 0;
    G2dBsplinePointAtParam(&view, from + (to - from) * i / 200000, &p, &status);
    polyline += std::hypot(p.x - previous.x, p.y - previous.y);
    previous = p;
  }
  // Chords are never longer than the curve, so only rounding is allowed for here; the next check
  // bounds the gap from the other side.
  EXPECT_GE(length, polyline - 1e-9);
  EXPECT_NEAR(length, polyline, 1e-6);
  EXPECT_EQ(bent->GetLength(nullptr), E_POINTER);
}

}  // namespace
}  // namespace drawcore::testing
