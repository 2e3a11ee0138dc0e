/*
 * Drives the B-spline curve command through a test session with clicks, pointer moves, strokes and
 * ribbon presses, then compares what it drew with the points put in. The fixture starts a fresh
 * session with the command running and set to open; free functions read nodes, closure and order
 * from either a placed curve or the temporary one following the pointer. Input flows from clicks
 * to the temporary curve, and a right click, a recognised stroke or the end of the command turns
 * it into a placed element. Tests that need a line drawn beforehand open a new session and start
 * the command again after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "shapeids.h"
#include "shapepenfixture.h"
#include "solvekit/solvekit.h"
#include "planar/bsplines.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"

namespace shapepen_testing {
namespace {

using Points = std::vector<Point>;

// Expected both before the first click and after it, so a match says that curve input is running,
// not how many points have been taken.
constexpr const wchar_t* kCurvePrompt = L"Click for the next point of the curve; right-click to place it.";

// The nodes of a curve element: the points it was built through.
Points Nodes(IUnknown* element) {
  // An element without the B-spline interface gives an empty list, which then fails the comparison
  // with the expected points.
  Points nodes;
  auto curve = COM_QUERY_AS(IVexBsplineCurveGeometry, element);
  if (!curve) return nodes;
  LONG count = 0;
  curve->GetNodeCount(&count);
  // Nodes are numbered from 1, so the loop includes count itself.
  for (LONG node = 1; node <= count; ++node) {
    double x = 0, y = 0;
    curve->GetNode(node, &x, &y);
    // Rounding to six decimals lets the lists be compared with ==: a solved 29.9999999998 becomes
    // 30 and equals the point clicked.
    nodes.push_back({std::round(x * 1e6) / 1e6, std::round(y * 1e6) / 1e6});
  }
  return nodes;
}

// False also stands for an element that is no B-spline curve, so a false result alone does not
// prove an open curve.
bool Closed(IUnknown* element) {
  auto curve = COM_QUERY_AS(IVexBsplineCurveGeometry, element);
  if (!curve) return false;
  LONG closed = 0;
  curve->IsClosed(&closed);
  return closed != 0;
}

// The order is the degree plus one: 2 for a straight segment, 4 for a cubic. 0 means the element
// is no B-spline curve.
LONG Order(IUnknown* element) {
  auto curve = COM_QUERY_AS(IVexBsplineCurveGeometry, element);
  if (!curve) return 0;
  LONG order = 0;
  curve->GetOrder(&order);
  return order;
}

// SetUp leaves the command running on an empty drawing. NewSession replaces that session, so a
// test calling it has to call StartCurve again before it clicks.
class shapepen_Curve : public LineSession {
 protected:
  void SetUp() override {
    NewSession();
    StartCurve();
  }
  // A failed ASSERT in here returns from this function only; the calling test goes on.
  void StartCurve() {
    std::string error;
    ASSERT_TRUE(session->Start("BspCurve_Command", "", &error)) << error;
    Press(IDC_CURVE_OPEN);  // the choice outlives the command: every test starts open
  }
  void Press(int button) {
    std::string error;
    ASSERT_TRUE(session->PressRibbonButton(button, &error)) << error;
  }
  // A missing ribbon or button reads as unchecked. The tests therefore pair each expected false
  // with an expected true on the other button, which shows that the ribbon was really there.
  bool Checked(int button) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(button));
    CWnd* control = ribbon ? ribbon->GetDlgItem(button) : nullptr;
    return control && control->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  void ClickAll(const Points& points) {
    for (auto [x, y] : points) Click(x, y);
  }
  // The placed curves, backmost first.
  std::vector<drawcore::Element*> Curves() {
    // The pointers are raw and come from the document, so the list is fetched again after a step
    // that places or removes a curve.
    std::vector<drawcore::Element*> curves;
    for (drawcore::Element* e : session->Document()->Elements())
      if (std::string(e->KindName()) == "bspline") curves.push_back(e);
    return curves;
  }
  // The curve following the pointer.
  IUnknown* Temporary() {
    // Null means either that no placement command is active or that the active one has no curve to
    // show.
    auto* command = dynamic_cast<KalPlace*>(VexMsgTarget::FromCommand(session->Commands()->ActiveCommand()));
    return command ? command->TemporaryElement() : nullptr;
  }
};

TEST_F(shapepen_Curve, ClicksAndARightClickPlaceACubicThroughThePointsAsOneNamedUndoStep) {
  EXPECT_EQ(Prompt(), kCurvePrompt);
  ClickAll({{10, 10}, {20, 30}, {40, 20}});
  // The pointer counts as a fourth node while the curve is temporary. The right click at the same
  // place below must leave it out, giving three nodes.
  Move(50, 40);
  EXPECT_TRUE(Curves().empty()) << "the curve following the pointer is not in the drawing";
  EXPECT_EQ(Nodes(Temporary()), (Points{{10, 10}, {20, 30}, {40, 20}, {50, 40}})) << "the pointer is its last point";
  RightClick(50, 40);
  auto curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(Order(curves[0]->Identity()), 4);
  EXPECT_EQ(Nodes(curves[0]->Identity()), (Points{{10, 10}, {20, 30}, {40, 20}})) << "the right click adds no point";
  ExpectOneUndoStep(12500, "Curve");
  EXPECT_EQ(Temporary(), nullptr);
  EXPECT_EQ(Errors(), 0u);

  // The command is not started again: after placing a curve it goes straight on to the next one.
  ClickAll({{60, 10}, {70, 20}, {80, 10}, {90, 20}});
  RightClick(90, 20);
  curves = Curves();
  ASSERT_EQ(curves.size(), 2u) << "the next curve starts at its first point";
  EXPECT_EQ(Nodes(curves[1]->Identity()), (Points{{60, 10}, {70, 20}, {80, 10}, {90, 20}}));
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_EQ(Curves().size(), 1u) << "one undo step per curve";
}

TEST_F(shapepen_Curve, ASegmentFollowsTheFirstPointAndACubicFollowsTwo) {
  Click(10, 10);
  Move(30, 10);
  EXPECT_EQ(Order(Temporary()), 2) << "one point and the pointer: a straight segment";
  EXPECT_EQ(Nodes(Temporary()), (Points{{10, 10}, {30, 10}}));
  Click(30, 10);
  Move(40, 30);
  EXPECT_EQ(Order(Temporary()), 4);
  EXPECT_EQ(Nodes(Temporary()), (Points{{10, 10}, {30, 10}, {40, 30}}));

  // The pointer back on the last placed point: nothing is rebuilt.
  IUnknown* shown = Temporary();
  // Taking this position would put two equal nodes next to each other. The same element pointer
  // and the old last node (40, 30) show that the move left the curve as it was.
  Move(30, 10);
  EXPECT_EQ(Temporary(), shown);
  EXPECT_EQ(Nodes(Temporary()), (Points{{10, 10}, {30, 10}, {40, 30}}));
}

TEST_F(shapepen_Curve, ARightClickWithTooFewPointsPlacesNothingAndRestarts) {
  // None, one and two clicks: all the counts below the three points a curve needs. The pointer at
  // (50, 50) must not make up the third.
  for (const Points& clicks : {Points{}, Points{{10, 10}}, Points{{10, 10}, {30, 20}}}) {
    NewSession();
    StartCurve();
    ClickAll(clicks);
    Move(50, 50);
    RightClick(50, 50);
    EXPECT_TRUE(Curves().empty()) << clicks.size();
    EXPECT_EQ(UndoSteps(), 0u);
    ExpectItsUndoGroupOpenAgain(12500);
    EXPECT_EQ(Temporary(), nullptr);
    // Had a click from before the restart survived, it would come ahead of (0, 0) in the nodes.
    ClickAll({{0, 0}, {10, 20}, {20, 0}});
    RightClick(20, 0);
    auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(Nodes(curves[0]->Identity()), (Points{{0, 0}, {10, 20}, {20, 0}})) << "the dropped points are gone";
    EXPECT_EQ(Errors(), 0u);
  }
}

// Checks the first point and a later one, since each is the last point at its time. The nodes at
// the end show that the repeated clicks left no duplicates.
TEST_F(shapepen_Curve, AClickOnTheLastPointIsNotTakenAndBeeps) {
  Click(10, 10);
  size_t beeps = Beeps();
  Click(10, 10);
  EXPECT_EQ(Beeps(), beeps + 1);
  Click(20, 20);
  Click(20, 20);
  EXPECT_EQ(Beeps(), beeps + 2);
  Click(30, 10);
  RightClick(30, 10);
  auto curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(Nodes(curves[0]->Identity()), (Points{{10, 10}, {20, 20}, {30, 10}}));
}

TEST_F(shapepen_Curve, ManyPointsAreAllKept) {
  Points clicks;
  // Zigzags from (5, 10) over (8, 20) up to (71, 10), so neighbouring points differ and none is
  // refused as a repeat.
  for (int i = 0; i < 23; ++i) clicks.push_back({5.0 + 3 * i, i % 2 ? 20.0 : 10.0});
  ClickAll(clicks);
  RightClick(0, 50);
  auto curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(Nodes(curves[0]->Identity()), clicks);
}

TEST_F(shapepen_Curve, AClosedCurveRunsBackToItsFirstPoint) {
  Press(IDC_CURVE_CLOSED);
  EXPECT_TRUE(Checked(IDC_CURVE_CLOSED));
  EXPECT_FALSE(Checked(IDC_CURVE_OPEN));
  Click(10, 10);
  Move(30, 10);
  EXPECT_EQ(Nodes(Temporary()), (Points{{10, 10}, {30, 10}})) << "two points: an open segment";
  EXPECT_FALSE(Closed(Temporary()));
  Click(30, 10);
  Click(30, 30);
  // With three points placed, returning to the first one adds no fourth node; the closure itself
  // already leads back there.
  Move(10, 10);
  EXPECT_TRUE(Closed(Temporary()));
  EXPECT_EQ(Nodes(Temporary()), (Points{{10, 10}, {30, 10}, {30, 30}}))
      << "the pointer on the first point closes the curve without an extra point";
  Move(10, 30);
  EXPECT_TRUE(Closed(Temporary()));
  EXPECT_EQ(Nodes(Temporary()), (Points{{10, 10}, {30, 10}, {30, 30}, {10, 30}}));
  RightClick(10, 30);
  auto curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_TRUE(Dump()["elements"][0]["geometry"]["closed"]);
  EXPECT_TRUE(Closed(curves[0]->Identity()));
  // The pointer's (10, 30) is dropped on placing, and the curve closes through the three clicked
  // points alone.
  EXPECT_EQ(Nodes(curves[0]->Identity()), (Points{{10, 10}, {30, 10}, {30, 30}}));
  // Closing is part of the curve's geometry, not a connect relationship between its two ends.
  EXPECT_TRUE(Dump()["relationships"].empty());
}

TEST_F(shapepen_Curve, TheOpenOrClosedChoiceOutlivesTheCommand) {
  Press(IDC_CURVE_CLOSED);
  session->StopActiveCommand();
  std::string error;
  // Started directly and not through StartCurve, which presses the open button and would overwrite
  // the remembered choice.
  ASSERT_TRUE(session->Start("BspCurve_Command", "", &error)) << error;
  EXPECT_TRUE(Checked(IDC_CURVE_CLOSED)) << "remembered for the next curve command";
  EXPECT_FALSE(Checked(IDC_CURVE_OPEN));
  Press(IDC_CURVE_CLOSED);
  EXPECT_TRUE(Checked(IDC_CURVE_CLOSED)) << "the current choice pressed again changes nothing";
  Press(IDC_CURVE_OPEN);
  EXPECT_TRUE(Checked(IDC_CURVE_OPEN));
  EXPECT_FALSE(Checked(IDC_CURVE_CLOSED));
  ClickAll({{10, 10}, {30, 10}, {30, 30}});
  RightClick(30, 30);
  ASSERT_EQ(Curves().size(), 1u);
  EXPECT_FALSE(Dump()["elements"][0]["geometry"]["closed"]);
}

// The ends of an open curve picked on key points are connected to them; switching to a
// closed curve drops what was sensed so far.
TEST_F(shapepen_Curve, AnOpenCurveIsConnectedWhereItsEndsWerePicked) {
  struct Case {
    const char* name;
    bool switchBackAndForth;
  } cases[] = {{"open", false}, {"closed and open again", true}};
  for (const Case& c : cases) {
    NewSession();
    PlaceLine({10, 10}, {50, 10});
    StartCurve();
    Click(10, 10);
    Click(20, 30);
    // The switch comes after the start was picked on the line and before the end is. Switching
    // back to open does not bring the start's connection back, while the end, picked later, is
    // still connected.
    if (c.switchBackAndForth) {
      Press(IDC_CURVE_CLOSED);
      Press(IDC_CURVE_OPEN);
    }
    Click(40, 30);
    Click(50, 10);
    RightClick(50, 10);
    auto elements = session->Document()->Elements();
    ASSERT_EQ(elements.size(), 2u) << c.name;
    auto dump = Dump();
    int line = dump["elements"][0]["id"], curve = dump["elements"][1]["id"];
    // Key points count from 0, so the curve's start is 0 and its end is the last index.
    int end = static_cast<int>(elements[1]->KeyPointCount()) - 1;
    Pairs expected{{{curve, end}, {line, 1}}};
    // Each connection is two pairs of element id and key point. The start's connection goes in
    // front because the lists are compared in order.
    if (!c.switchBackAndForth) expected.insert(expected.begin(), {{curve, 0}, {line, 0}});
    EXPECT_EQ(Connections(), expected) << c.name;
    // One step for the line and one for the curve together with its connections, so a single undo
    // below removes the curve and its ties.
    EXPECT_EQ(UndoSteps(), 2u) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
    std::string error;
    ASSERT_TRUE(session->Undo(1, &error)) << error;
    EXPECT_TRUE(Curves().empty()) << c.name;
    EXPECT_TRUE(Connections().empty()) << c.name << ": the curve's relationships go with it";
    ASSERT_TRUE(session->Redo(1, &error)) << error;
    EXPECT_EQ(Connections(), expected) << c.name;
  }
}

TEST_F(shapepen_Curve, TheFinalSleepPlacesACurveWithEnoughPoints) {
  for (size_t count : {2u, 3u}) {
    NewSession();
    StartCurve();
    Points all{{10, 10}, {20, 30}, {40, 20}};
    // Takes the first count points: for 2 these are (10, 10) and (20, 30), one short of a curve,
    // so stopping the command places nothing. The pointer at (60, 60) is not counted in either
    // case.
    ClickAll(Points(all.begin(), all.begin() + static_cast<long>(count)));
    Move(60, 60);
    session->StopActiveCommand();
    auto curves = Curves();
    ASSERT_EQ(curves.size(), count == 3 ? 1u : 0u) << count;
    EXPECT_EQ(UndoSteps(), count == 3 ? 1u : 0u);
    if (count == 3) {
      EXPECT_EQ(Nodes(curves[0]->Identity()), (Points{{10, 10}, {20, 30}, {40, 20}}));
    }
    EXPECT_EQ(Errors(), 0u);
  }
}

// A first point picked on a line's end primes the tangent zone: the way the pointer leaves
// it decides whether the curve goes on along the line or square to it. Until the second
// click a cubic from the first point to the pointer is shown; the press of that click
// fixes its inner points, the release adds the click.
TEST_F(shapepen_Curve, AFirstPointOnALineEndLeavesItAlongOrSquareToTheLine) {
  struct Case {
    const char* name;
    Point leave;
    Point second;
    Point direction;  // of the curve at its start
    const char* kept;  // the relationship that keeps the start's direction
  } cases[] = {
      {"square", {30.1, 10.6}, {34, 20}, {0, 1}, "perpendicular"},
      {"along", {30.6, 10.1}, {40, 14}, {1, 0}, "tangent"},
  };
  for (const Case& c : cases) {
    NewSession();
    PlaceLine({0, 10}, {30, 10});
    StartCurve();
    Click(30, 10);
    Move(30.1, 10.1);
    // Measured from the line's end (30, 10), the pointer leaves by (0.1, 0.6) in the square case,
    // mostly across the line, and by (0.6, 0.1) in the other, mostly along it. The larger part
    // decides the direction.
    Move(c.leave.first, c.leave.second);
    EXPECT_EQ(Order(Temporary()), 4) << c.name << ": the start is drawn as a cubic";
    MoveAndClick(c.second.first, c.second.second);
    Click(60, 30);
    RightClick(60, 30);
    auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u) << c.name;
    Points nodes = Nodes(curves[0]->Identity());
    ASSERT_EQ(nodes.size(), 5u) << c.name << ": the first point, two inner points, the two clicks";
    EXPECT_EQ(nodes.front(), Point(30, 10));
    EXPECT_EQ(nodes[3], c.second);
    EXPECT_EQ(nodes[4], Point(60, 30));
    auto poles = Dump()["elements"][1]["geometry"]["poles"];
    auto [x0, y0] = At(poles[0]);
    auto [x1, y1] = At(poles[1]);
    // A curve of this kind leaves its first pole toward its second, so that leg gives the start
    // direction. Dividing by its length leaves only the direction to compare.
    double length = std::hypot(x1 - x0, y1 - y0);
    ASSERT_GT(length, 0.0) << c.name;
    EXPECT_NEAR((x1 - x0) / length, c.direction.first, 1e-6) << c.name;
    EXPECT_NEAR((y1 - y0) / length, c.direction.second, 1e-6) << c.name;
    // The line's own relationship, the curve's start on the line's end and the start's
    // direction kept to the line.
    EXPECT_EQ(RelationshipKinds(), (std::vector<std::string>{"horizontal", "connect", c.kept})) << c.name;
    EXPECT_EQ(UndoSteps(), 2u);
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

// The directed start is a relationship of the placed curve: turned, the line takes the
// curve's start direction with it.
TEST_F(shapepen_Curve, ACurveFromADirectedStartStaysTangentToTheLineWhenTheLineTurns) {
  struct Case {
    const char* name;
    Point leave;
    Point second;
    bool square;
  } cases[] = {{"along", {30.6, 10.1}, {40, 14}, false}, {"square", {30.1, 10.6}, {34, 20}, true}};
  for (const Case& c : cases) {
    NewSession();
    drawcore::Line* line = AddLine(0, 10, 30, 10);
    StartCurve();
    Click(30, 10);
    Move(30.1, 10.1);
    Move(c.leave.first, c.leave.second);
    MoveAndClick(c.second.first, c.second.second);
    Click(60, 30);
    RightClick(60, 30);
    auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u) << c.name;
    // The start goes to (0, -20), so the line now runs by (30, 30) to its unmoved end.
    line->MoveKeyPoint(0, 0, -20);  // the line turns about its end at (30, 10)
    // With the line fixed, the recompute cannot satisfy the relationship by turning the line back;
    // the curve has to follow.
    ASSERT_EQ(RelAddFix(line->Identity(), -1, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(EngRecompute(), S_OK) << c.name;
    auto poles = Dump()["elements"][1]["geometry"]["poles"];
    auto [x0, y0] = At(poles[0]);
    auto [x1, y1] = At(poles[1]);
    EXPECT_NEAR(x0, 30, 1e-6) << c.name << ": the start stays on the line's end";
    EXPECT_NEAR(y0, 10, 1e-6) << c.name;
    const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    ASSERT_GT(length, 0.0) << c.name;
    // The turned line's unit direction: 30 / 42.43, about 0.707, in both x and y.
    const double lx = 30.0 / std::hypot(30.0, 30.0), ly = 30.0 / std::hypot(30.0, 30.0);
    if (c.square) {
      // The dot product of two unit directions is 0 when they are square to each other.
      EXPECT_NEAR((dx * lx + dy * ly) / length, 0.0, 1e-6) << c.name;
    } else {
      // The cross product is 0 when the directions are parallel, whichever way each of them
      // points.
      EXPECT_NEAR((dx * ly - dy * lx) / length, 0.0, 1e-6) << c.name;
    }
  }
}

TEST_F(shapepen_Curve, AStrokeStartedAtTheFirstPointThatIsNotRecognisedIsAClick) {
  Move(10, 10);
  // Press, move and release are sent separately so that the prompt can be checked while the button
  // is down. No stroke is scripted, and the point taken is the release at (15, 20), not the press
  // at (10, 10).
  session->Press(10, 10);
  EXPECT_EQ(Prompt(), L"Draw the shape free-hand; release the button to place it.") << "a free-hand stroke runs";
  session->Move(12, 14);
  session->Release(15, 20);
  EXPECT_EQ(Prompt(), kCurvePrompt);
  ClickAll({{30, 10}, {40, 30}});
  RightClick(40, 30);
  auto curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(Nodes(curves[0]->Identity()), (Points{{15, 20}, {30, 10}, {40, 30}})) << "the release placed the point";
}

TEST_F(shapepen_Curve, EveryRightClickRestartsTheInputAndTellsTheClient) {
  com::Ref<IVexPlacementCommand> placement = RunningPlacement(*session);
  ASSERT_TRUE(placement);
  RecordingClient client;
  ASSERT_EQ(placement->SetClient(&client), S_OK);
  struct Step {
    Points clicks;
    int placed;
  } steps[] = {{{}, 0}, {{{10, 10}}, 0}, {{{10, 10}, {20, 20}, {30, 10}}, 1}};
  int restarts = 0;
  for (const Step& step : steps) {
    ClickAll(step.clicks);
    RightClick(50, 50);
    EXPECT_EQ(client.restarts, ++restarts) << step.clicks.size();
    EXPECT_EQ(client.placed, step.placed) << step.clicks.size();
    EXPECT_EQ(Temporary(), nullptr);
  }
  // The client is a local object, so the command must let go of it before it is destroyed at the
  // end of the test.
  placement->SetClient(nullptr);
}

// A free-hand stroke the recogniser takes as a B-spline curve: an open curve is placed as
// recognised; a closed one is rebuilt through the recognised poles and back to the first.
class shapepen_CurveStroke : public shapepen_Curve {
 protected:
  void TearDown() override {
    int status = 0;
    // Releases the arrays G2dBsplineFromPoints allocated. It also runs after a test that never
    // filled the record, which then is still zeroed.
    G2dBsplineFreeArrays(&recognised, &status);
    shapepen_Curve::TearDown();
  }
  // The cubic through (10, 10), (20, 30), (40, 20), (50, 10) recognised from a stroke drawn
  // from its first point to its last.
  void DrawCurveStroke() {
    const tagGPosition2d through[] = {{10, 10}, {20, 30}, {40, 20}, {50, 10}};
    int status = 0;
    G2dBsplineFromPoints(through, 4, 4, &recognised, &status);
    ASSERT_EQ(status, 0);
    // The result has to be scripted before the drag, whose release asks for it. The drag names
    // only the two ends, so inner nodes such as (20, 30) can come only from the scripted curve.
    ASSERT_EQ(KalFFHelper::ScriptBsplineStroke(recognised), S_OK);
    session->Drag(10, 10, 50, 10, 5);
  }
  // Rounded like Nodes so that the two lists can be compared with ==.
  Points Poles() const {
    Points poles;
    for (int i = 0; i < recognised.poleCount; ++i)
      poles.push_back({std::round(recognised.poles[i].x * 1e6) / 1e6, std::round(recognised.poles[i].y * 1e6) / 1e6});
    return poles;
  }
  G2dBspline recognised{};
};

TEST_F(shapepen_CurveStroke, AnOpenRecognisedCurveIsPlacedAsRecognisedInOneStep) {
  ASSERT_NO_FATAL_FAILURE(DrawCurveStroke());
  auto curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_FALSE(Closed(curves[0]->Identity()));
  // These are the points the curve was built through, not its poles, so the recognised curve was
  // taken over unchanged.
  EXPECT_EQ(Nodes(curves[0]->Identity()), (Points{{10, 10}, {20, 30}, {40, 20}, {50, 10}}));
  ExpectOneUndoStep(12500, "Curve");
  EXPECT_EQ(Prompt(), kCurvePrompt);
  EXPECT_EQ(Temporary(), nullptr);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_CurveStroke, AClosedRecognisedCurveIsRebuiltThroughItsPolesBackToTheFirst) {
  // Pressed before the stroke, because the curve is placed as soon as the stroke ends and the
  // choice decides how.
  Press(IDC_CURVE_CLOSED);
  ASSERT_NO_FATAL_FAILURE(DrawCurveStroke());
  auto curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_TRUE(Closed(curves[0]->Identity()));
  EXPECT_EQ(Nodes(curves[0]->Identity()), Poles()) << "through the recognised poles, the seam back at the first";
  EXPECT_EQ(Order(curves[0]->Identity()), 4);
  ExpectOneUndoStep(12500, "Curve");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_CurveStroke, ACurveWithoutPolesCannotBeScripted) {
  // A zeroed record has a pole count of 0. It is refused and the count of scripted strokes stays
  // 0, so no later stroke can pick up an empty curve.
  EXPECT_EQ(KalFFHelper::ScriptBsplineStroke(G2dBspline{}), E_INVALIDARG);
  EXPECT_EQ(KalFFHelper::ScriptedStrokes(), 0u);
}

}  // namespace
}  // namespace shapepen_testing
