/*
 * Tests the curve helper on real engine elements: telling nodes from tangent poles, classing
 * nodes, stepping between them, opening and closing curves, keeping a working copy and listing
 * handles. Curves from the fixture are in Bezier form, so nodes are the poles at multiples of
 * order − 1, and a closed curve repeats its first pole as its last. The helper counts poles from
 * zero, while the engine interface and FindNode number nodes from one. The current node also lives
 * in the shared KalCurveEditState, which the fixture restores before each test.
 */
#include <cmath>
#include <string>

#include "geomspt_fixture.h"
#include "numerics/numerics.h"
#include "planar/bsplines.h"
#include "solvekit/solvekit.h"

namespace geomspt::testing {
namespace {

class geomspt_NodeSupport : public CurveFixture {};

// ---- node lists ----

struct NodeCase {
  std::string name;
  int order;
  int poles;
  bool closed;
  int pole;
  // isNode is a 0 or 1 answer; the other three are pole indexes, not node numbers.
  int isNode, nearest, next, previous;
};

// Nodes lie order − 1 poles apart: 3 for a cubic, 2 for a quadratic, 1 for a polyline. From a
// tangent pole both steps lead to its own node, so pole 4 of a cubic gives 3 twice. Quadratic pole
// 1 is midway between nodes 0 and 2 and goes to the higher. At the ends an open curve stays put,
// while a closed one treats 0 and 9 as one node: next from 9 is 3, previous from 0 is 6.
TEST_F(geomspt_NodeSupport, NodeListsOfOpenAndClosedCurvesOfOrderTwoToFour) {
  const NodeCase cases[] = {
      {"cubic tangent pole leads into node", 4, 7, false, 2, 0, 3, 3, 3},
      {"cubic tangent pole leaves node", 4, 7, false, 4, 0, 3, 3, 3},
      {"cubic pole before the last node", 4, 7, false, 5, 0, 6, 6, 6},
      {"cubic interior node", 4, 10, false, 3, 1, 3, 6, 0},
      {"open cubic stays at its last node", 4, 10, false, 9, 1, 9, 9, 6},
      {"open cubic stays at its first node", 4, 10, false, 0, 1, 0, 3, 0},
      {"closed cubic steps over the seam forward", 4, 10, true, 9, 1, 9, 3, 6},
      {"closed cubic steps over the seam back", 4, 10, true, 0, 1, 0, 3, 6},
      {"quadratic tangent pole", 3, 5, false, 1, 0, 2, 2, 2},
      {"open quadratic end", 3, 5, false, 4, 1, 4, 4, 2},
      {"closed quadratic over the seam", 3, 5, true, 0, 1, 0, 2, 2},
      {"polyline pole is a node", 2, 5, false, 2, 1, 2, 3, 1},
      {"open polyline end", 2, 5, false, 4, 1, 4, 4, 3},
      {"closed polyline over the seam", 2, 5, true, 4, 1, 4, 1, 3},
  };
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    helper.Release();
    Attach(MakeCurve(c.order, c.poles, c.closed));
    // The seam expectations below hold only if the helper knows the curve is closed, so a wrong
    // flag ends the test here.
    ASSERT_EQ(helper.Closed(), c.closed ? 1 : 0);
    EXPECT_EQ(helper.IsNode(c.pole), c.isNode);
    EXPECT_EQ(helper.NearestNode(c.pole), c.nearest);
    EXPECT_EQ(helper.NextNode(c.pole), c.next);
    EXPECT_EQ(helper.PreviousNode(c.pole), c.previous);
  }
}

// Pole 3 is a node but not at an end, and pole 8 is beside the end but no node; neither counts.
TEST_F(geomspt_NodeSupport, EndNodesAreTheFirstAndLastPoleOnly) {
  Attach(MakeCurve(4, 10, false));
  EXPECT_EQ(helper.IsEndNode(0), 1);
  EXPECT_EQ(helper.IsEndNode(9), 1);
  EXPECT_EQ(helper.IsEndNode(3), 0);
  EXPECT_EQ(helper.IsEndNode(8), 0);
}

// A helper without a curve answers S_OK and falls back to a step of 3, so pole 3 is a node and
// pole 4 goes to it. Outputs differ: the pole count stays as the caller left it, the class becomes
// smooth and the node number becomes 0. A null output pointer is still refused.
TEST_F(geomspt_NodeSupport, WithoutACurveQueriesUseOrderFourAndNoPoles) {
  int n = 42;
  EXPECT_EQ(helper.GetPoleCount(&n), S_OK);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(helper.GetPoleCount(nullptr), E_INVALIDARG);
  EXPECT_EQ(helper.IsNode(3), 1);
  EXPECT_EQ(helper.NearestNode(4), 3);
  EXPECT_EQ(helper.NextNode(3), 3);  // beyond the (missing) last pole of an open curve
  int nodeClass = -1;
  EXPECT_EQ(helper.ClassifyNode(3, &nodeClass, 0.5), S_OK);
  EXPECT_EQ(nodeClass, KalNodeSmooth);
  tagGPosition2d point{1.0, 2.0};
  // Armed first, so that the missing curve, and not a missing arm, is what makes the move below do
  // nothing.
  helper.ArmNodeEdit();
  EXPECT_EQ(helper.MoveNode(3, &point), S_OK);
  EXPECT_EQ(point.x, 1.0);
  EXPECT_EQ(helper.RefitThroughNodes(), S_OK);
  EXPECT_EQ(helper.IsClosed(), 0);
  // Starts at 7 to show that FindNode writes its 0; node numbers begin at one, so 0 means no node.
  LONG node = 7;
  EXPECT_EQ(helper.FindNode(nullptr, 0.0, 0.0, &node), S_OK);
  EXPECT_EQ(node, 0);
}

// ---- node classes ----

// A cubic with node 3 at the origin, its in-tangent pole at (−1, 0) and its out-tangent pole
// turned by turnDegrees at the given length.
BezierCurve TurnedNode(double turnDegrees, double outLength) {
  const double a = turnDegrees * 0.017453292519943295;
  // The in-tangent runs from (−1, 0) to the origin, along +x with length 1. The out pole's angle
  // is therefore the turn itself, and outLength compares directly with 1. A turn of 180 degrees at
  // length 1 puts the out pole back on the in pole.
  return BezierCurve(4, {{-6, 1}, {-4, 1}, {-1, 0}, {0, 0}, {outLength * std::cos(a), outLength * std::sin(a)},
                         {5, 3}, {7, 3}});
}

TEST_F(geomspt_NodeSupport, NodesAreClassedByTheirTangentsTurnAndLengths) {
  struct Case {
    std::string name;
    double turn;
    double length;
    int expected;
  };
  // Direction is judged before length: five degrees still counts as straight, and then equal
  // lengths give symmetric, unequal ones smooth. At ten degrees equal lengths no longer help. An
  // out tangent of length 0 has no direction and makes a corner.
  const Case cases[] = {
      {"straight, equal", 0.0, 1.0, KalNodeSymmetric},
      {"five degrees, equal", 5.0, 1.0, KalNodeSymmetric},
      {"five degrees, lengths 1 and 2", 5.0, 2.0, KalNodeSmooth},
      {"ten degrees", 10.0, 1.0, KalNodeCorner},
      {"turned back", 180.0, 1.0, KalNodeCorner},
      {"out tangent pole on the node", 0.0, 0.0, KalNodeCorner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    helper.Release();
    Attach(TurnedNode(c.turn, c.length));
    // Tangent poles 2 and 4 must answer with the class of their node 3.
    for (int pole : {2, 3, 4}) {
      int nodeClass = -1;
      EXPECT_EQ(helper.ClassifyNode(pole, &nodeClass, 0.5), S_OK);
      EXPECT_EQ(nodeClass, c.expected) << "pole " << pole;
    }
  }
}

TEST_F(geomspt_NodeSupport, EndNodesAreReadAcrossTheSeamUnlessTheEndConditionSaysSmooth) {
  // Closed square-cornered curve: the seam turns by 90 degrees.
  Attach(BezierCurve(4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {0, 2}, {0, 1}, {0, 0}}));
  // At the seam the curve arrives from (0, 1) heading down and leaves toward (1, 0). Asking for
  // pole 0 must therefore read pole 8 as its in-tangent.
  int nodeClass = -1;
  EXPECT_EQ(helper.ClassifyNode(0, &nodeClass, 0.5), S_OK);
  EXPECT_EQ(nodeClass, KalNodeCorner);
  // With the end condition at 1, the same query on the same node answers smooth in place of the
  // corner just read.
  ASSERT_EQ(helper.Curve()->SetEndCondition(1), S_OK);
  EXPECT_EQ(helper.ClassifyNode(0, &nodeClass, 0.5), S_OK);
  EXPECT_EQ(nodeClass, KalNodeSmooth);
}

TEST_F(geomspt_NodeSupport, TheCopyCarriesEveryPoleWithTheClassOfItsNode) {
  BezierCurve curve = TurnedNode(30.0, 1.0);  // node 3 a corner
  curve.poles[6] = {7, 5};                    // last node turned against its tangent
  Attach(curve);
  G2dBspline record = curve.Record();
  ASSERT_EQ(helper.SetGeometryCopy(record), S_OK);
  // The end classes are asked from ClassifyNode and not written out, so the test checks that the
  // stored classes agree with it at the open ends too.
  int atEnd = -1;
  ASSERT_EQ(helper.ClassifyNode(6, &atEnd, 0.5), S_OK);
  int atStart = -1;
  ASSERT_EQ(helper.ClassifyNode(0, &atStart, 0.5), S_OK);
  ASSERT_EQ(helper.NodeClassCount(), 7);
  // Poles 0 and 1 belong to node 0, poles 2 to 4 to node 3, and poles 5 and 6 to node 6.
  const int expected[7] = {atStart, atStart, KalNodeCorner, KalNodeCorner, KalNodeCorner, atEnd, atEnd};
  for (int pole = 0; pole < 7; ++pole) EXPECT_EQ(helper.NodeClass(pole), expected[pole]) << "pole " << pole;

  // Classes are kept for the same curve and recomputed after a reload.
  helper.SetNodeClass(3, KalNodeSymmetric);
  // Symmetric contradicts the 30 degree turn on purpose: had this call recomputed the classes,
  // pole 3 would read corner again.
  ASSERT_EQ(helper.UpdateNodeClasses(), S_OK);
  EXPECT_EQ(helper.NodeClass(3), KalNodeSymmetric);
  ASSERT_EQ(helper.ReloadGeometry(), S_OK);
  EXPECT_EQ(helper.NodeClass(3), KalNodeCorner);
}

// A class given around a pole reaches the poles shaped with it: a node's tangent poles, or a
// tangent pole's node and that node's other tangent pole (when the caller does not take that
// one, the pole across a closed curve's seam), a closed curve's end nodes across the seam.
TEST_F(geomspt_NodeSupport, AClassGivenAroundAPoleReachesThePolesShapedWithIt) {
  struct Case {
    std::string name;
    bool closed;
    int pole;
    // These say whether the far tangent pole, after or before the node, is taken. Without it, pole
    // 2 of the closed curve reaches 1 in place of 4, and pole 4 reaches 8 in place of 2; the open
    // curve has no seam, so pole 8 reaches just itself and 9. From an end node the other tangent
    // pole across the seam is reached, but not the twin end: pole 0 gives 1 and 8, not 9.
    bool farAfter, farBefore;
    std::vector<int> reached;
  };
  const Case cases[] = {
      {"first node of a closed curve", true, 0, true, true, {0, 1, 8}},
      {"last node of a closed curve", true, 9, true, true, {1, 8, 9}},
      {"interior node", true, 3, false, false, {2, 3, 4}},
      {"tangent pole before its node", true, 2, true, false, {2, 3, 4}},
      {"tangent pole before its node, the far one not taken", true, 2, false, true, {1, 2, 3}},
      {"tangent pole after its node", true, 4, false, true, {2, 3, 4}},
      {"tangent pole after its node, the far one not taken", true, 4, true, false, {3, 4, 8}},
      {"open curve, the far one not taken", false, 8, false, false, {8, 9}},
      {"no pole", true, -1, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    helper.Release();
    Attach(MakeCurve(4, 10, c.closed));
    ASSERT_EQ(helper.UpdateNodeClasses(), S_OK);
    ASSERT_EQ(helper.NodeClassCount(), 10);
    // Overwrites the classes computed from the shape, so that a corner found afterwards can come
    // only from the call under test.
    for (int pole = 0; pole < 10; ++pole) helper.SetNodeClass(pole, KalNodeSymmetric);
    helper.SetNodeClassAround(c.pole, KalNodeCorner, 10, c.farAfter, c.farBefore);
    std::vector<int> reached;
    // Collects in ascending order, so the expected lists must be ascending too.
    for (int pole = 0; pole < 10; ++pole) {
      if (helper.NodeClass(pole) == KalNodeCorner) reached.push_back(pole);
    }
    EXPECT_EQ(reached, c.reached);
  }
}

// ---- current node ----

TEST_F(geomspt_NodeSupport, TheCurrentNodeAndItsStepsAreSharedThroughTheEditState) {
  struct Case {
    std::string name;
    bool closed;
    int pole;
    // Here previous and next are 0 or 1, whether a step is possible, and not poles as in NodeCase.
    int node, previous, next;
  };
  const Case cases[] = {
      {"first node of an open curve", false, 0, 0, 0, 1},
      {"tangent pole picks its node", false, 4, 3, 1, 1},
      {"last node of an open curve", false, 9, 9, 1, 0},
      {"first node of a closed curve", true, 0, 0, 1, 1},
      {"last node of a closed curve", true, 9, 9, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    helper.Release();
    Attach(MakeCurve(4, 10, c.closed));
    helper.SetCurrentNode(c.pole);
    EXPECT_EQ(helper.CurrentNode(), c.node);
    // The picked pole is kept beside the node: for pole 4 the current node is 3 while the active
    // pole stays 4.
    EXPECT_EQ(helper.ActivePole(), c.pole);
    EXPECT_EQ(KalCurveEditState::GetCurrentNode(), c.node);
    EXPECT_EQ(KalCurveEditState::CanGoPrevious(), c.previous);
    EXPECT_EQ(KalCurveEditState::CanGoNext(), c.next);
    EXPECT_EQ(KalCurveEditState::GetClosed(), c.closed ? 1 : 0);
  }
}

TEST_F(geomspt_NodeSupport, WithoutACurrentNodeNoStepIsPossible) {
  // The fixture's Restore has left the current node at -1, so these flags are set while no node is
  // current, and the queries below drop them.
  KalCurveEditState::SetCanGoPrevious(1);
  KalCurveEditState::SetCanGoNext(1);
  EXPECT_EQ(KalCurveEditState::CanGoPrevious(), 0);
  EXPECT_EQ(KalCurveEditState::CanGoNext(), 0);
  KalCurveEditState::SetCurrentNode(6);
  EXPECT_EQ(KalCurveEditState::CanGoNext(), 0);  // the flag was cleared, not just hidden

  // A second helper with no curve of its own picks up node 6, which shows that the number travels
  // through the shared state and not through a helper.
  KalBspCurveHelper other;
  EXPECT_EQ(other.LoadCurrentNode(), 6);
  EXPECT_EQ(other.CurrentNode(), 6);
  other.Reset();
  EXPECT_EQ(other.CurrentNode(), -1);
  EXPECT_EQ(other.NodeType(), KalNodeSmooth);
}

// ---- edits ----

// A node moved on an armed closed curve opens the curve there: the nodes after it follow in
// order and the moved node ends it. The seam node (pole 0 or its twin 9) opens it at its start.
TEST_F(geomspt_NodeSupport, MovingANodeOfAnArmedClosedCurveOpensItThere) {
  struct Case {
    int node;
    tagGPosition2d moved;
    int first;  // the pole of the closed curve that the opened curve starts at
  };
  BezierCurve curve = MakeCurve(4, 10, true);
  // Moving node 3 gives nodes at poles 3, 6 and 9 and then the moved point; pole 9 lies on pole 0,
  // so the path runs on over the seam. Moving 0 or 9 gives 0, 3, 6 and the moved point.
  for (Case c : {Case{3, {20.0, 5.0}, 3}, Case{0, {15.0, -4.0}, 0}, Case{9, {15.0, -4.0}, 0}}) {
    SCOPED_TRACE(c.node);
    helper.Release();
    Attach(curve);
    helper.ArmNodeEdit();
    ASSERT_EQ(helper.MoveNode(c.node, &c.moved), S_OK);
    // One successful move uses up the arm; another opening needs ArmNodeEdit again.
    EXPECT_EQ(helper.NodeEditArmed(), 0);
    EXPECT_EQ(helper.IsClosed(), 0);
    const std::vector<tagGPosition2d> nodes = Nodes();
    // The closed curve has three distinct nodes. Opening adds one, since the moved node keeps its
    // old place at the start and takes its new one at the end.
    ASSERT_EQ(nodes.size(), 4u);
    for (int i = 0; i < 3; ++i) ExpectNear(nodes[i], curve.poles[c.first + 3 * i]);
    ExpectNear(nodes[3], c.moved);
  }
}

// Each move lacks one condition: the first is on a node but unarmed, the second is armed but on
// tangent pole 4. Both answer S_OK, and the second leaves the arm set for a later node.
TEST_F(geomspt_NodeSupport, MovingANodeUnarmedOrATangentPoleKeepsTheCurve) {
  BezierCurve curve = MakeCurve(4, 10, true);
  Attach(curve);
  tagGPosition2d moved{20.0, 5.0};
  ASSERT_EQ(helper.MoveNode(3, &moved), S_OK);
  helper.ArmNodeEdit();
  ASSERT_EQ(helper.MoveNode(4, &moved), S_OK);
  EXPECT_EQ(helper.NodeEditArmed(), 1);
  ASSERT_EQ(PoleCount(), 10);
  for (int pole = 0; pole < 10; ++pole) ExpectNear(Pole(pole), curve.poles[pole]);
}

TEST_F(geomspt_NodeSupport, ANodeMovedOntoItsOwnPlaceLandsTwiceTheToleranceAway) {
  BezierCurve curve = MakeCurve(4, 10, false);
  Attach(curve);
  const double t = NumZeroTolerance();
  // MoveNode changes the caller's point when it is within tolerance of the node, adding 2t to both
  // x and y. The shift counts from the point given, not from the pole: a point 0.5t to the right
  // ends 2.5t to the right. Nothing is armed, so pole 3 is still in place for the second round.
  for (tagGPosition2d point : {curve.poles[3], tagGPosition2d{curve.poles[3].x + 0.5 * t, curve.poles[3].y}}) {
    const tagGPosition2d before = point;
    ASSERT_EQ(helper.MoveNode(3, &point), S_OK);
    EXPECT_DOUBLE_EQ(point.x, before.x + 2 * t);
    EXPECT_DOUBLE_EQ(point.y, before.y + 2 * t);
  }
  // A point one unit off is beyond the tolerance and comes back unchanged.
  tagGPosition2d away{curve.poles[3].x + 1.0, curve.poles[3].y};
  ASSERT_EQ(helper.MoveNode(3, &away), S_OK);
  EXPECT_EQ(away.x, curve.poles[3].x + 1.0);
}

TEST_F(geomspt_NodeSupport, ClosingATwoNodeCurveFitsThroughItsMiddle) {
  BezierCurve curve(4, {{0, 0}, {1, 2}, {3, 2}, {4, 0}});
  Attach(curve);
  ASSERT_EQ(helper.RefitThroughNodes(), S_OK);
  EXPECT_EQ(helper.IsClosed(), 1);
  const std::vector<tagGPosition2d> nodes = Nodes();
  // Fitted through the last pole, node 0, the middle and node 1 (the last pole again, the seam
  // node, which a closed curve lists once).
  ASSERT_EQ(nodes.size(), 3u);
  ExpectNear(nodes[0], {4, 0});
  ExpectNear(nodes[1], {0, 0});
  // At the middle the poles weigh 1, 3, 3 and 1 eighths: x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0 +
  // 6 + 6 + 0) / 8 = 1.5.
  ExpectNear(nodes[2], {2, 1.5});  // the cubic's point at the middle of its domain
}

TEST_F(geomspt_NodeSupport, ClosingAnOpenCurveKeepsItsNodes) {
  BezierCurve curve = MakeCurve(4, 10, false);
  Attach(curve);
  ASSERT_EQ(helper.RefitThroughNodes(), S_OK);
  EXPECT_EQ(helper.IsClosed(), 1);
  const std::vector<tagGPosition2d> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 4u);  // the seam node once
  // The closed curve starts at the old last node, pole 9, and its first span is the new one that
  // joins it to pole 0; the others follow in their old order.
  const int order[] = {9, 0, 3, 6};
  for (int i = 0; i < 4; ++i) ExpectNear(nodes[i], curve.poles[order[i]]);
}

TEST_F(geomspt_NodeSupport, InsertedAndDeletedNodesAreFoundAndKeepTheOtherNodes) {
  BezierCurve curve = MakeCurve(4, 10, false);
  Attach(curve);
  const std::vector<tagGPosition2d> before = Nodes();
  // a new node in the middle of the second span
  G2dBspline record = curve.Record();
  tagGPosition2d onCurve{};
  int status = 0;
  // Inner knots of this curve are the whole numbers 1 and 2, so 1.5 is halfway between the nodes
  // at poles 3 and 6.
  G2dBsplinePointAtParam(&record, 1.5, &onCurve, &status);
  ASSERT_EQ(status, 0);
  LONG inserted = 0;
  ASSERT_EQ(helper.Curve()->InsertNode(onCurve.x, onCurve.y, &inserted), S_OK);
  LONG found = 0;
  ASSERT_EQ(helper.FindNode(helper.Curve(), onCurve.x, onCurve.y, &found), S_OK);
  ASSERT_EQ(found, 3);
  // Turns a node number into a pole: number 3 of a cubic is pole (3 − 1) * 3 = 6.
  helper.SetCurrentNode((found - 1) * 3);
  EXPECT_EQ(helper.CurrentNode(), 6);

  std::vector<tagGPosition2d> after = Nodes();
  ASSERT_EQ(after.size(), 5u);
  ExpectNear(after[0], before[0]);
  ExpectNear(after[1], before[1]);
  ExpectNear(after[2], onCurve);
  ExpectNear(after[3], before[2]);
  ExpectNear(after[4], before[3]);

  // DeleteNode takes the number counted from one, as FindNode gave it, not the pole index.
  ASSERT_EQ(helper.Curve()->DeleteNode(found), S_OK);
  after = Nodes();
  ASSERT_EQ(after.size(), before.size());
  // Compares nodes alone; the tangent poles are not checked after the insertion and deletion.
  for (size_t i = 0; i < before.size(); ++i) ExpectNear(after[i], before[i]);
}

// ---- working copy ----

TEST_F(geomspt_NodeSupport, TheCopyIsBezierFormAndWritesBackInEitherForm) {
  // A uniform cubic of 5 poles: two spans, seven poles in Bezier form.
  tagGPosition2d poles[5] = {{0, 0}, {1, 3}, {4, 3}, {6, 0}, {8, 2}};
  // Five poles of order 4 need 5 + 4 = 9 knots. The inner knot 0.5 occurs once; Bezier form needs
  // it three times, which adds two poles and makes 2 * 3 + 1 = 7.
  double knots[9] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  G2dBspline record{4, 5, 0, 5, poles, knots, nullptr, 0, 0};
  IUnknown* element = nullptr;
  ASSERT_EQ(PixCreateBsplineCurve(nullptr, &record, 0, &element, 1), S_OK);
  elements.push_back(element);
  ASSERT_EQ(helper.SetCurve(element), S_OK);

  ASSERT_EQ(helper.ReloadGeometry(), S_OK);
  ASSERT_TRUE(helper.HasGeometryCopy());
  G2dBspline copy{};
  helper.GetGeometry(&copy);
  EXPECT_EQ(copy.poleCount, 7);
  tagGPosition2d atKnot{};
  int status = 0;
  G2dBsplinePointAtParam(&record, 0.5, &atKnot, &status);
  ExpectNear(copy.poles[3], atKnot);  // the node at the inner knot
  EXPECT_EQ(helper.NodeClassCount(), 5);     // classes follow the element's poles

  // With 1 the element gets its own five-pole form back; with 0, further down, it takes the seven
  // Bezier poles. Either call gives up the copy, so the geometry has to be reloaded in between.
  ASSERT_EQ(helper.WriteBack(1), S_OK);
  EXPECT_FALSE(helper.HasGeometryCopy());
  EXPECT_EQ(PoleCount(), 5);
  for (int pole = 0; pole < 5; ++pole) ExpectNear(Pole(pole), poles[pole]);

  ASSERT_EQ(helper.ReloadGeometry(), S_OK);
  ASSERT_EQ(helper.WriteBack(0), S_OK);
  EXPECT_EQ(PoleCount(), 7);
  G2dBspline* held = nullptr;
  helper.GetGeometryPtr(&held);
  EXPECT_EQ(held, nullptr);  // nothing held any more
}

TEST_F(geomspt_NodeSupport, RefusedInputLeavesNoCopyAndNoCurve) {
  tagGPosition2d poles[2] = {{0, 0}, {1, 1}};
  double knots[6] = {0, 0, 0, 1, 1, 1};
  // Order 4 needs at least four poles, and this record has two.
  const G2dBspline tooShort{4, 2, 0, 2, poles, knots, nullptr, 0, 0};
  EXPECT_EQ(helper.SetGeometryCopy(tooShort), E_FAIL);
  EXPECT_FALSE(helper.HasGeometryCopy());

  // Null is accepted and leaves the helper without a curve, whereas an element of another kind is
  // refused with E_NOINTERFACE; in both cases Curve() is null.
  EXPECT_EQ(helper.SetCurve(nullptr), S_OK);
  EXPECT_EQ(helper.Curve(), nullptr);
  const G2dLine line{{0, 0}, {1, 0}, 0, 2};
  IUnknown* notACurve = nullptr;
  ASSERT_EQ(PixCreateLine(nullptr, &line, 0, &notACurve, 1), S_OK);
  elements.push_back(notACurve);
  EXPECT_EQ(helper.SetCurve(notACurve), E_NOINTERFACE);
  EXPECT_EQ(helper.Curve(), nullptr);
}

}  // namespace
}  // namespace geomspt::testing

namespace geomspt::testing {
namespace {

class geomspt_NodeHandles : public CurveFixture {};

TEST_F(geomspt_NodeHandles, HandlesShowTheCurrentNodeAndItsTangentPoles) {
  BezierCurve curve = MakeCurve(4, 10, false);
  IUnknown* element = Attach(curve);
  helper.SetCurrentNode(3);
  KalCurveHandle handles[10] = {};
  int written = 0;
  ASSERT_EQ(helper.GetHandles(element, handles, 10, &written), S_OK);
  ASSERT_EQ(written, 10);
  // Style 2 marks a node, 0 a tangent pole, and 1 the current node with its tangent poles. Node 3
  // is current, so poles 2 to 4 show 1, and for node 3 this takes the place of its 2.
  const int styles[10] = {2, 0, 1, 1, 1, 0, 2, 0, 0, 2};
  // Only the two highlighted tangent poles name an owner, node 3; the node itself has -1 like the
  // rest.
  const int owners[10] = {-1, -1, 3, -1, 3, -1, -1, -1, -1, -1};
  for (int j = 0; j < 10; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(handles[j].style, styles[j]);
    EXPECT_EQ(handles[j].owningNode, owners[j]);
    EXPECT_EQ(handles[j].reserved, owners[j] == -1 ? 0 : -1);
    EXPECT_EQ(handles[j].shown, 1);
    ExpectNear({handles[j].position.x, handles[j].position.y}, curve.poles[j]);
  }
}

// The curve's end pole gets a handle of its own although it lies on the first. An array that is
// too small is no error: the call fills its 4 places and answers S_OK.
TEST_F(geomspt_NodeHandles, AClosedCurveShowsItsSeamTwiceAndNoMoreThanTheArrayHolds) {
  BezierCurve curve = MakeCurve(4, 10, true);
  IUnknown* element = Attach(curve);
  KalCurveHandle handles[10] = {};
  int written = 0;
  ASSERT_EQ(helper.GetHandles(element, handles, 10, &written), S_OK);
  ASSERT_EQ(written, 10);
  ExpectNear({handles[9].position.x, handles[9].position.y}, curve.poles[0]);
  ASSERT_EQ(helper.GetHandles(element, handles, 4, &written), S_OK);
  EXPECT_EQ(written, 4);
  helper.Release();
  // The element passed in is still alive, but the attached curve decides: after Release the count
  // is set back from 4 to 0.
  ASSERT_EQ(helper.GetHandles(element, handles, 10, &written), S_OK);
  EXPECT_EQ(written, 0);  // no curve attached
  EXPECT_EQ(helper.GetHandles(element, handles, 10, nullptr), E_INVALIDARG);
}

TEST_F(geomspt_NodeHandles, ARelatedKeyPointShowsAsANode) {
  drawcore::Document* document = drawcore::Application::Get().NewDocument(L"Draft1");
  // Both elements are created under the sheet's root, unlike the free ones the fixture makes, and
  // are then related to each other.
  IUnknown* root = document->RootSheet()->Identity();
  BezierCurve curve = MakeCurve(4, 10, false);
  G2dBspline record = curve.Record();
  IUnknown* element = nullptr;
  ASSERT_EQ(PixCreateBsplineCurve(root, &record, 0, &element, 0), S_OK);
  elements.push_back(element);
  // Starts from pole 5, so the two points being connected already coincide.
  const G2dLine line{curve.poles[5], {1, 0}, 0, 3};
  IUnknown* other = nullptr;
  ASSERT_EQ(PixCreateLine(root, &line, 0, &other, 0), S_OK);
  elements.push_back(other);
  ASSERT_EQ(RelAddConnectPoints(element, 5, other, 0, nullptr, nullptr, 0), S_OK);

  ASSERT_EQ(helper.SetCurve(element), S_OK);
  KalCurveHandle handles[10] = {};
  int written = 0;
  ASSERT_EQ(helper.GetHandles(element, handles, 10, &written), S_OK);
  ASSERT_EQ(written, 10);
  // Poles 4 and 5 are both tangent poles and no node is current, so the relation alone accounts
  // for the different styles.
  EXPECT_EQ(handles[4].style, 0);
  EXPECT_EQ(handles[5].style, 2);  // a tangent pole, but related
}

}  // namespace
}  // namespace geomspt::testing
