// The circle command driven through the built module as a user drives it: pointer input
// to a view of 800 x 600 pixels at 0.1 model units per pixel, values typed into the ribbon.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/views/view.h"
#include "planar/ellipses.h"
#include "prefkeeper/preferences.h"
#include "shapepenfixture.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/placement.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexribbon.h"

namespace shapepen_testing {
namespace {

constexpr const wchar_t* kCentrePrompt = L"Click for the center of the circle, or type a radius or a diameter.";
constexpr const wchar_t* kRimPrompt = L"Click for a point on the circle, or type a radius or a diameter.";
constexpr const wchar_t* kCircleFirstPrompt = L"Click for the first point on the circle.";
constexpr const wchar_t* kSecondPrompt =
    L"Click for the second point on the circle, or type a radius or a diameter.";
constexpr const wchar_t* kThirdPrompt = L"Click for the third point on the circle.";

struct Circle {
  double x, y, r;
};

void ExpectCircle(const Circle& got, Circle expected, const std::string& what = "") {
  EXPECT_NEAR(got.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(got.r, expected.r, 1e-9) << what;
}

class shapepen_Circle : public LineSession {
 protected:
  void SetUp() override { NewSession(); }

  // A fresh session with preferences at their defaults; the command started with argument.
  void Start(const std::string& argument) {
    NewSession();
    StartCommand(argument);
  }
  void StartCommand(const std::string& argument) {
    std::string error;
    ASSERT_TRUE(session->Start("Circle_Command", argument, &error)) << error;
  }
  KalPlace* Command() {
    return dynamic_cast<KalPlace*>(VexMsgTarget::FromCommand(session->Commands()->ActiveCommand()));
  }
  std::vector<Circle> Circles() {
    std::vector<Circle> circles;
    const nlohmann::json dump = Dump();
    for (const auto& e : dump["elements"])
      if (e["kind"] == "circle")
        circles.push_back({e["geometry"]["center"][0], e["geometry"]["center"][1], e["geometry"]["radius"]});
    return circles;
  }
  size_t Count(const std::string& kind) { return Elements(kind).size(); }
  // The drawing's one circle, against the expected.
  void ExpectOnlyCircle(Circle expected, const std::string& what = "") {
    auto circles = Circles();
    ASSERT_EQ(circles.size(), 1u) << what;
    ExpectCircle(circles[0], expected, what);
  }
};

TEST_F(shapepen_Circle, ThreeClicksPlaceTheCircleThroughThemAsOneNamedUndoStep) {
  Start("3PT");
  EXPECT_EQ(Prompt(), kCircleFirstPrompt);
  Click(10, 20);
  EXPECT_EQ(Prompt(), kSecondPrompt);
  Click(30, 20);
  EXPECT_EQ(Prompt(), kThirdPrompt);
  ExpectLiveValue(20, 30, IDC_CIRCLE_RADIUS, 10.0, "the ribbon shows the live radius");
  EXPECT_NEAR(Field(IDC_CIRCLE_DIAMETER), 20.0, 1e-9) << "and the live diameter";
  EXPECT_TRUE(Circles().empty()) << "the circle following the pointer is not in the drawing";
  Click(20, 10);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({20, 20, 10}));
  ExpectOneUndoStep(12499, "Circle");
  EXPECT_EQ(Prompt(), kCircleFirstPrompt) << "the next circle starts afresh";
  EXPECT_EQ(Errors(), 0u);

  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_TRUE(Circles().empty());
}

TEST_F(shapepen_Circle, ACentreAndAPointOnTheCirclePlaceIt) {
  Start("CENTER");
  EXPECT_EQ(Prompt(), kCentrePrompt);
  Click(40, 30);
  EXPECT_EQ(Prompt(), kRimPrompt);
  ExpectLiveValue(40, 36, IDC_CIRCLE_RADIUS, 6.0);
  Click(43, 34);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({40, 30, 5}));
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_EQ(Prompt(), kCentrePrompt);
  EXPECT_EQ(Errors(), 0u);
}

// The dynamics: the circle following the pointer and, for point input, a marker of the
// locate tolerance (4 pixels: 0.4) about each point picked.
TEST_F(shapepen_Circle, TheDynamicsMarkThePointsPickedExceptAboutACentre) {
  struct Case {
    const char* argument;
    std::vector<Point> clicks;
    std::vector<Circle> shown;  // the circle first, then the markers
  } cases[] = {
      {"3PT", {{10, 20}, {30, 20}}, {{20, 20, 10}, {10, 20, 0.4}, {30, 20, 0.4}}},
      {"TANGENT", {{10, 20}, {30, 20}}, {{20, 20, 10}, {10, 20, 0.4}, {30, 20, 0.4}}},
      {"CENTER", {{20, 20}}, {{20, 20, 10}}},
  };
  for (const Case& c : cases) {
    Start(c.argument);
    for (Point p : c.clicks) Click(p.first, p.second);
    Move(20, 30);
    std::vector<Circle> shown;
    std::vector<int> weights;
    for (const auto* curve : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity())) {
      if (curve->kind != G2D_KIND_ELLIPSE || curve->colour == 0) continue;
      const G2dEllipse& e = curve->record.ellipse;
      shown.push_back({e.centre.x, e.centre.y, std::hypot(e.major.x, e.major.y)});
      weights.push_back(curve->weight);
    }
    ASSERT_EQ(shown.size(), c.shown.size()) << c.argument;
    for (size_t i = 0; i < shown.size(); ++i) {
      ExpectCircle(shown[i], c.shown[i], c.argument);
      EXPECT_EQ(weights[i], i == 0 ? 1 : 0) << c.argument << ": markers are construction curves";
    }
    EXPECT_TRUE(Circles().empty()) << c.argument;
  }
}

TEST_F(shapepen_Circle, APointOnAnEarlierOneBeepsAndIsNotTaken) {
  struct Case {
    const char* name;
    std::vector<Point> clicks;  // the last one falls on an earlier point
    const wchar_t* prompt;
  } cases[] = {
      {"second on first", {{10, 10}, {10, 10}}, kSecondPrompt},
      {"third on first", {{10, 10}, {30, 10}, {10, 10}}, kThirdPrompt},
      {"third on second", {{10, 10}, {30, 10}, {30, 10}}, kThirdPrompt},
  };
  for (const Case& c : cases) {
    Start("3PT");
    for (Point p : c.clicks) Click(p.first, p.second);
    EXPECT_EQ(Beeps(), 1u) << c.name;
    EXPECT_EQ(Prompt(), c.prompt) << c.name << ": the step does not advance";
    EXPECT_TRUE(Circles().empty()) << c.name;
  }
  // The refused point keeps moving: the next click elsewhere takes it.
  Click(20, 20);
  auto circles = Circles();
  ASSERT_EQ(circles.size(), 1u);
  ExpectCircle(circles[0], {20, 10, 10});
}

TEST_F(shapepen_Circle, ZeroIsRefusedANegativeSizeTurnsPositiveAndADiameterLocksHalfOfIt) {
  struct Case {
    int field;
    const char* typed;
    bool beep;
    double radius, diameter;
    BOOL locked;
  } cases[] = {
      {IDC_CIRCLE_RADIUS, "0", true, 0, 0, FALSE},  // nothing locked before
      {IDC_CIRCLE_RADIUS, "7", false, 7, 14, TRUE},
      {IDC_CIRCLE_RADIUS, "0", true, 7, 14, TRUE},  // the previous value and lock come back
      {IDC_CIRCLE_DIAMETER, "0", true, 7, 14, TRUE},
      {IDC_CIRCLE_RADIUS, "-5", false, 5, 10, TRUE},
      {IDC_CIRCLE_DIAMETER, "12", false, 6, 12, TRUE},
      {IDC_CIRCLE_DIAMETER, "-8", false, 4, 8, TRUE},
  };
  Start("3PT");
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.field) + " " + c.typed;
    size_t beeps = Beeps();
    Type(c.field, c.typed);
    EXPECT_EQ(Beeps(), beeps + (c.beep ? 1 : 0)) << what;
    BOOL locked = !c.locked;
    EXPECT_DOUBLE_EQ(Field(c.field, &locked), c.field == IDC_CIRCLE_RADIUS ? c.radius : c.diameter) << what;
    EXPECT_EQ(locked, c.locked) << what;
    EXPECT_DOUBLE_EQ(Field(c.field == IDC_CIRCLE_RADIUS ? IDC_CIRCLE_DIAMETER : IDC_CIRCLE_RADIUS),
                     c.field == IDC_CIRCLE_RADIUS ? c.diameter : c.radius)
        << what << ": the other field follows";
  }
  Click(10, 10);
  Click(16, 10);
  Click(13, 0);
  auto circles = Circles();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0].r, 4.0, 1e-9) << "the last locked radius";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_Circle, ALockedRadiusCentresTheCircleOnThePointerUntilARightClick) {
  Start("CENTER");
  Type(IDC_CIRCLE_RADIUS, "5");
  Move(30, 30);
  Move(50, 40);
  EXPECT_TRUE(Circles().empty());
  Click(50, 40);
  Click(20, 20);
  auto circles = Circles();
  ASSERT_EQ(circles.size(), 2u) << "one click a circle";
  ExpectCircle(circles[0], {50, 40, 5});
  ExpectCircle(circles[1], {20, 20, 5}, "the radius stays locked for the next circle");
  EXPECT_EQ(UndoSteps(), 2u);
  ExpectField(IDC_CIRCLE_RADIUS, 5.0, true);

  RightClick(0, 0);
  ExpectField(IDC_CIRCLE_RADIUS, 0.0, false, "a right click drops the locked radius");
  Click(70, 40);
  EXPECT_EQ(Prompt(), kRimPrompt) << "the centre alone places nothing now";
  EXPECT_EQ(Circles().size(), 2u);
  EXPECT_EQ(Errors(), 0u);
}

// Points 0 and 1 six apart, radius 5: the centres lie 4 off the chord, above or below; the
// circle is the one that passes nearest the third point.
TEST_F(shapepen_Circle, ALockedRadiusThroughTwoPointsTakesTheSideOfTheThirdPoint) {
  for (double side : {+1.0, -1.0}) {
    Start("3PT");
    Click(10, 10);
    Type(IDC_CIRCLE_RADIUS, "5");
    Move(20, 30);  // beyond the diameter: the second point is drawn in toward the pointer
    Click(16, 10);
    EXPECT_EQ(Prompt(), kThirdPrompt);
    Move(13, 10 + 9 * side);
    Click(13, 10 + 9 * side);  // on the circle of that side
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({13, 10 + 4 * side, 5}, side > 0 ? "above" : "below"));
    EXPECT_TRUE(RelationshipKinds().empty()) << "the radius was a temporary relationship";
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(shapepen_Circle, UnlockingAtTheThirdPointGoesBackToThreePoints) {
  Start("3PT");
  Click(10, 10);
  Click(30, 10);
  Type(IDC_CIRCLE_RADIUS, "20");
  Move(20, 20);
  Unlock(IDC_CIRCLE_RADIUS);
  BOOL locked = TRUE;
  Field(IDC_CIRCLE_RADIUS, &locked);
  EXPECT_FALSE(locked);
  Click(20, 20);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({20, 10, 10}, "through the three points again"));

  // Three points on one line admit no circle: the third click is refused.
  Click(10, 10);
  Click(30, 10);
  ExpectRefusedClick(40, 10);
  EXPECT_EQ(Circles().size(), 1u);
  EXPECT_EQ(Prompt(), kThirdPrompt);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_Circle, TangentModeAwayFromElementsWorksAsThreePoints) {
  Start("TANGENT");
  EXPECT_EQ(Prompt(), kCircleFirstPrompt);
  Click(10, 20);
  Click(30, 20);
  EXPECT_EQ(Prompt(), kThirdPrompt);
  Click(20, 30);
  auto circles = Circles();
  ASSERT_EQ(circles.size(), 1u);
  ExpectCircle(circles[0], {20, 20, 10});
}

// Started on a horizontal line and left along it, the circle touches the line at the
// first point and runs through the second.
TEST_F(shapepen_Circle, TangentModeStartedOnALineTouchesIt) {
  prefkeeper::SetPreference("ShowRelationship0", "1");  // sense points on two elements
  prefkeeper::SetPreference("ShowRelationship4", "1");  // and on one
  PlaceLine({0, 10}, {60, 10});
  StartCommand("TANGENT");
  Click(20, 10);
  Move(21, 10);
  Move(24, 11);  // out of the zone, close to the line's direction
  EXPECT_EQ(Prompt(), kSecondPrompt);
  Click(20, 30);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({20, 20, 10}));
  Kinds kinds = RelationshipKinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "tangent"), kinds.end()) << nlohmann::json(kinds).dump();
  EXPECT_EQ(UndoSteps(), 2u);
  EXPECT_EQ(Errors(), 0u);
}

// Started on a line's end with a locked radius, the circle keeps the radius, touches the
// line there and lies on the side of the line the second point is on.
TEST_F(shapepen_Circle, TangentModeWithALockedRadiusTakesTheSideOfTheSecondPoint) {
  for (double side : {+1.0, -1.0}) {
    NewSession();
    PlaceLine({0, 10}, {60, 10});
    StartCommand("TANGENT");
    Type(IDC_CIRCLE_RADIUS, "5");
    Click(60, 10);
    Move(61, 10);
    Move(64, 10 + side);
    MoveAndClick(64, 10 + 3 * side);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({60, 10 + 5 * side, 5}, side > 0 ? "above" : "below"));
    Kinds kinds = RelationshipKinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "tangent"), kinds.end()) << nlohmann::json(kinds).dump();
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(shapepen_Circle, ACentreSensedOnALinesEndIsConnectedToIt) {
  PlaceLine({10, 10}, {40, 10});
  StartCommand("CENTER");
  MoveAndClick(40.05, 10.05);
  Click(40, 15);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({40, 10, 5}, "the centre snapped onto the end"));
  const nlohmann::json dump = Dump();
  std::vector<nlohmann::json> connects;
  for (const auto& r : dump["relationships"])
    if (r["kind"] == "connect") connects.push_back(r["keyPoints"]);
  ASSERT_EQ(connects.size(), 1u) << dump["relationships"].dump();
  EXPECT_EQ(connects[0], nlohmann::json({0, 1})) << "the circle's centre on the line's end";
}

TEST_F(shapepen_Circle, ARightClickRestartsAndReopensTheUndoGroup) {
  Start("3PT");
  Click(10, 10);
  Click(30, 10);
  Move(20, 20);
  RightClick(20, 20);
  ExpectRestartedWithItsUndoGroupOpen(kCircleFirstPrompt, 12499);
  Click(20, 20);
  EXPECT_EQ(Prompt(), kSecondPrompt) << "the input starts again";
  EXPECT_TRUE(Circles().empty());
}

TEST_F(shapepen_Circle, OnlyTheThreeConstructionsStart) {
  for (const char* argument : {"", "3pt", "CENTRE", "Tangent"}) {
    std::string error;
    EXPECT_FALSE(session->Start("Circle_Command", argument, &error)) << argument;
  }
  for (const char* argument : {"3PT", "CENTER", "TANGENT"}) {
    std::string error;
    EXPECT_TRUE(session->Start("Circle_Command", argument, &error)) << argument << ": " << error;
  }
}

TEST_F(shapepen_Circle, ALockedRadiusBecomesADrivingDimensionWhenThePreferenceSaysSo) {
  for (bool driving : {false, true}) {
    NewSession();
    prefkeeper::SetPreference("DrivingDimensions", driving ? "1" : "0");
    StartCommand("CENTER");
    Type(IDC_CIRCLE_DIAMETER, "8");
    Click(30, 30);
    ASSERT_EQ(Circles().size(), 1u) << driving;
    EXPECT_EQ(Count("dimension"), driving ? 1u : 0u);
    EXPECT_EQ(UndoSteps(), 1u) << "the circle and its dimension are one step";
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(shapepen_Circle, ARecognisedStrokeIsPlacedAtOnce) {
  Start("3PT");
  ASSERT_NO_FATAL_FAILURE(DrawRecognisedStroke(kVexStrokeCircle, EllipseStroke({30, 30}, 20, 20), {40, 30}, {30, 40}));
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({30, 30, 10}));
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_EQ(Prompt(), kCircleFirstPrompt);
  EXPECT_EQ(Errors(), 0u);
}

// The solver reaches the point being input through the command's key-point interface,
// which the temporary circle hands on: the index is the input step, the type that of a
// command's moving point, and moving the point reshapes the circle.
TEST_F(shapepen_Circle, TheMovingPointIsTheCommandsKeyPointAtItsStep) {
  Start("CENTER");
  Click(20, 20);
  Move(26, 20);
  ASSERT_NE(Command(), nullptr);
  IVexKeypointEdit* keyPoints = Command()->GetKeyPointInterface();
  IUnknown* temporary = Command()->TemporaryElement();
  ASSERT_NE(temporary, nullptr);
  constexpr LONG kRimStep = 5;
  tagGPosition at{};
  LONG type = 0;
  ASSERT_EQ(keyPoints->GetKeyPoint(kRimStep, &at, &type, 0), S_OK);
  EXPECT_EQ(type, 0x8000);
  EXPECT_NEAR(at.x, 26, 1e-9);
  EXPECT_NEAR(at.y, 20, 1e-9);
  EXPECT_NE(keyPoints->GetKeyPoint(0, &at, &type, 0), S_OK) << "no other index answers";
  EXPECT_NE(keyPoints->SetKeyPoint(8, &at), S_OK);

  tagGPosition moved{20, 27, 0};
  ASSERT_EQ(keyPoints->SetKeyPoint(kRimStep, &moved), S_OK);
  auto geometry = COM_QUERY_AS(IVexCircleGeometry, temporary);
  ASSERT_TRUE(geometry);
  double radius = 0, x = 0, y = 0;
  geometry->GetRadius(&radius);
  geometry->GetCenter(&x, &y);
  EXPECT_NEAR(radius, 7.0, 1e-9);
  EXPECT_NEAR(x, 20.0, 1e-9) << "about the centre placed";
  EXPECT_NEAR(y, 20.0, 1e-9);
  EXPECT_EQ(Errors(), 0u);
}

// Points sensed on key points of the drawing tie the placed circle to them.
TEST_F(shapepen_Circle, PointsSensedOnKeyPointsTieTheCircleToThem) {
  PlaceLine({10, 10}, {30, 10});
  StartCommand("3PT");
  MoveAndClick(10.05, 10.05);
  MoveAndClick(30.05, 9.95);
  MoveAndClick(20, 20);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({20, 10, 10}, "through both ends of the line"));
  const nlohmann::json dump = Dump();
  nlohmann::json ties = nlohmann::json::array();
  for (const auto& r : dump["relationships"])
    if (r["kind"] != "horizontal") ties.push_back({r["kind"], r["keyPoints"], r["satisfied"]});
  EXPECT_EQ(ties, nlohmann::json::parse(R"([["pointOn", [0, -1], true], ["pointOn", [1, -1], true]])"))
      << "each end of the line lies on the circle";
  EXPECT_EQ(Errors(), 0u);
}

// A driving client hands the command its points through the placement interface.
TEST_F(shapepen_Circle, AClientsPointAtTheCurrentIndexRestartsTheInputWithIt) {
  Start("3PT");
  com::Ref<IVexPlacementCommand> placement = RunningPlacement(*session);
  ASSERT_TRUE(placement);
  tagGPosition2d p{10, 20};
  EXPECT_EQ(placement->SetPoint(1, &p), S_OK);
  EXPECT_EQ(Prompt(), kCircleFirstPrompt) << "not the point asked for: ignored";
  EXPECT_EQ(placement->SetPoint(0, &p), S_OK);
  EXPECT_EQ(Prompt(), kSecondPrompt);
  // Prompts of the client's own, in the order of the command's: centre, point on the
  // circle, first, second point; seven are more than the command has and are ignored.
  const UINT seven[7] = {12410, 12410, 12410, 12410, 12410, 12410, 12410};
  EXPECT_EQ(placement->SetInputPrompts(7, seven), S_OK);
  const UINT ids[4] = {12412, 12412, 12412, 12410};
  EXPECT_EQ(placement->SetInputPrompts(4, ids), S_OK);
  Move(25, 25);
  EXPECT_EQ(Prompt(), L"Click for the first point of the line.") << "the client's second-point prompt";
  placement.reset();
  Click(30, 20);
  EXPECT_EQ(Prompt(), kThirdPrompt) << "the seven ids were ignored";
  Click(20, 30);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyCircle({20, 20, 10}));
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace shapepen_testing
