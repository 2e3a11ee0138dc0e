// The point command driven through the built module as a user drives it: pointer input
// to the view and coordinates typed into its ribbon.
#include <gtest/gtest.h>

#include <string>

#include "drawcore/views/view.h"
#include "planar/lines.h"
#include "shapeids.h"
#include "shapepenfixture.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace shapepen_testing {
namespace {

// The command asks for one thing only, so the same prompt shows before the first point and after
// each placement.
constexpr const wchar_t* kPointPrompt = L"Click to place a point, or type its x and y coordinates.";

// Takes the input and dump helpers from the line tests' session but starts the point command in
// place of the line command.
class shapepen_Point : public LineSession {
 protected:
  void SetUp() override {
    NewSession();
    StartPoint();
  }
  // Kept apart from SetUp because tests open further sessions, or place a line first, and then
  // need the command started again. The ASSERT returns only from this helper, so a test body that
  // calls it runs on after a failed start.
  void StartPoint() {
    std::string error;
    ASSERT_TRUE(session->Start("Point_Command", "", &error)) << error;
  }
  nlohmann::json Points() { return Elements("point"); }
  // The qualified name is needed: plain At would find this member again and recurse without end.
  static Point At(const nlohmann::json& point) { return shapepen_testing::At(point["geometry"]["at"]); }
  // The dynamics shown in the view: (kind, start, end) of each curve.
  struct Shown {
    int kind;
    Point start, end;
  };
  // Reads the curves from the view, not from the document, in the order the view holds them. Tests
  // rely on that order: the guide comes first, then the marker.
  std::vector<Shown> Dynamics() {
    std::vector<Shown> shown;
    for (const VexDisplayGType2d::Curve* c : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity())) {
      // Every curve is read as a line, the marker included; for a marker the tests use only the
      // start, which is where it sits.
      const G2dLine& line = c->record.line;
      tagGPosition2d start{}, end{};
      int status = 0;
      G2dLineEndPoints(&line, &start, &end, &status);
      shown.push_back({c->kind, {start.x, start.y}, {end.x, end.y}});
    }
    return shown;
  }
  void ExpectField(int field, double value, bool locked, const char* what) {
    // Begins as the opposite of the expected state, so the check fails if the field never reports
    // its lock.
    BOOL isLocked = !locked;
    EXPECT_NEAR(Field(field, &isLocked), value, 1e-9) << what;
    EXPECT_EQ(isLocked != FALSE, locked) << what;
  }
};

// For points that went through a typed value or a projection, where an exact comparison could fail
// on rounding.
void ExpectNear(Point actual, Point expected, const char* what) {
  EXPECT_NEAR(actual.first, expected.first, 1e-9) << what;
  EXPECT_NEAR(actual.second, expected.second, 1e-9) << what;
}

// The step count equals the number of clicks. The group already open for a third point is reported
// apart from the finished steps, so it does not add to them.
TEST_F(shapepen_Point, EachClickPlacesAPointAsOneNamedUndoStep) {
  EXPECT_EQ(Prompt(), kPointPrompt);
  Move(12, 34);
  EXPECT_TRUE(Points().empty()) << "moving places nothing";
  Click(12.5, 34.5);
  Click(60, 20);
  auto points = Points();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(At(points[0]), Point(12.5, 34.5));
  EXPECT_EQ(At(points[1]), Point(60, 20));
  auto undo = Dump()["undo"];
  ASSERT_EQ(undo.size(), 2u);
  for (const auto& step : undo) {
    EXPECT_EQ(step["textId"], 12507);
    EXPECT_EQ(step["name"], "Point");
  }
  EXPECT_EQ(Dump()["openUndoGroup"]["textId"], 12507) << "the next point's group is open";
  EXPECT_EQ(Prompt(), kPointPrompt);
  EXPECT_EQ(Dump()["elements"].size(), 2u) << "no temporary element is left in the drawing";
  EXPECT_EQ(Errors(), 0u);
}

// Coordinates are taken as typed: negative values and zero too. The second typed value
// places the point at once, in either order, and the ribbon is free again for the next.
TEST_F(shapepen_Point, TypingBothCoordinatesPlacesThePointWithoutAClick) {
  // The coordinate typed first is named; the other field receives the second text. The first two
  // rows give the same point in opposite orders, so a mix-up of the fields would show.
  struct Case {
    int first;
    const char* firstText;
    const char* secondText;
    Point expected;
  } cases[] = {
      {IDC_POINT_X, "12.5", "7", {12.5, 7}},
      {IDC_POINT_Y, "7", "12.5", {12.5, 7}},
      {IDC_POINT_X, "-3", "-4.25", {-3, -4.25}},
      {IDC_POINT_X, "0", "0", {0, 0}},
  };
  for (const Case& c : cases) {
    NewSession();
    StartPoint();
    // Taken before typing, because only beeps caused by the coordinates count. A length refuses
    // zero and drops a minus sign; a coordinate does neither.
    size_t beeps = Beeps();
    // Leaves the pointer at (40, 40), a position that must not find its way into the typed point.
    Move(40, 40);
    Type(c.first, c.firstText);
    EXPECT_TRUE(Points().empty()) << "one coordinate places nothing";
    Type(c.first == IDC_POINT_X ? IDC_POINT_Y : IDC_POINT_X, c.secondText);
    auto points = Points();
    ASSERT_EQ(points.size(), 1u) << c.firstText << " " << c.secondText;
    ExpectNear(At(points[0]), c.expected, c.firstText);
    EXPECT_EQ(Beeps(), beeps) << "no coordinate is refused";
    EXPECT_EQ(UndoSteps(), 1u);
    ExpectField(IDC_POINT_X, 0.0, false, "x is free for the next point");
    ExpectField(IDC_POINT_Y, 0.0, false, "y is free for the next point");
    EXPECT_TRUE(Dynamics().empty()) << "the dynamics are gone";
  }
}

// A locked coordinate keeps the point on a guide line across the whole view (800 x 600
// pixels, 0.1 units a pixel): the other coordinate follows the pointer and shows live.
TEST_F(shapepen_Point, ALockedCoordinateKeepsThePointOnAGuideAcrossTheView) {
  // At 80 by 60 units, a locked x of 20 gives a guide from (20, 0) to (20, 60). The ends are
  // compared in order, so the direction counts too: the guide for x runs upward and the one for y
  // runs from right to left.
  struct Case {
    int field;
    const char* text;
    Point guideStart, guideEnd;
    Point pointer, expected;
    int liveField;
    double live;
  } cases[] = {
      {IDC_POINT_X, "20", {20, 0}, {20, 60}, {50, 30}, {20, 30}, IDC_POINT_Y, 30},
      {IDC_POINT_Y, "15", {80, 15}, {0, 15}, {50, 30}, {50, 15}, IDC_POINT_X, 50},
  };
  for (const Case& c : cases) {
    NewSession();
    StartPoint();
    Type(c.field, c.text);
    Move(c.pointer.first, c.pointer.second);
    auto shown = Dynamics();
    ASSERT_EQ(shown.size(), 2u) << c.text;
    EXPECT_EQ(shown[0].kind, G2D_KIND_LINE);
    ExpectNear(shown[0].start, c.guideStart, "the guide runs from edge to edge");
    ExpectNear(shown[0].end, c.guideEnd, "the guide runs from edge to edge");
    EXPECT_EQ(shown[1].kind, VexDisplayGType2d::kPointMarker);
    ExpectNear(shown[1].start, c.expected, "the marker sits on the guide");
    ExpectField(c.liveField, c.live, false, "the free coordinate shows live");
    ExpectField(c.field, std::stod(c.text), true, "the typed coordinate stays");
    EXPECT_TRUE(Points().empty()) << "the point following the pointer is not in the drawing";

    // Clicks 5 further on in both directions, at (55, 35). Only the free coordinate may take this
    // up: with x locked the point lands on (20, 35), with y locked on (55, 15).
    Click(c.pointer.first + 5, c.pointer.second + 5);
    auto points = Points();
    ASSERT_EQ(points.size(), 1u);
    Point clicked = c.field == IDC_POINT_X ? Point(c.expected.first, c.pointer.second + 5)
                                  : Point(c.pointer.first + 5, c.expected.second);
    ExpectNear(At(points[0]), clicked, "the click moves the point along the guide only");
    EXPECT_TRUE(Dump()["relationships"].empty()) << "the guide held the point for the input only";
    ExpectField(c.field, 0.0, false, "the lock ends with the point");
  }
}

// Unlike the line's length, which takes up the live value at once when unlocked, a freed
// coordinate goes back to 0.
TEST_F(shapepen_Point, UnlockingACoordinateFreesThePointAndItsValueReadsZero) {
  Type(IDC_POINT_X, "20");
  Move(50, 30);
  Unlock(IDC_POINT_X);
  ExpectField(IDC_POINT_X, 0.0, false, "x reads 0 until the pointer moves");
  EXPECT_TRUE(Dynamics().empty()) << "no coordinate is locked: no guide";
  Click(50, 30);
  auto points = Points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(At(points[0]), Point(50, 30)) << "the point is free again";
}

TEST_F(shapepen_Point, APointGetsTheRelationshipsSensedAtTheClick) {
  // The point command from SetUp is already running at this point; it is started again below, once
  // the preferences are set and the line is placed.
  prefkeeper::SetPreference("ShowRelationship0", "1");  // sense points on two elements
  prefkeeper::SetPreference("ShowRelationship4", "1");  // and on one
  PlaceLine({10, 10}, {30, 10});
  StartPoint();
  // The end is about 0.22 away. It must win over the line itself, which is nearer, and so give a
  // connection and not a point-on relationship.
  Click(30.2, 10.1);  // within the locate tolerance of the line's end
  Click(20, 10.1);    // on the line, away from its key points
  auto points = Points();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(At(points[0]), Point(30, 10)) << "snapped onto the end";
  ExpectNear(At(points[1]), {20, 10}, "snapped onto the line");
  const nlohmann::json dump = Dump();
  int line = -1;
  for (const auto& e : dump["elements"])
    if (e["kind"] == "line") line = e["id"];
  nlohmann::json made = nlohmann::json::array();
  // Leaves out the relationship the level line got when it was placed, so that only those made by
  // the points remain.
  for (const auto& r : dump["relationships"])
    if (r["kind"] != "horizontal") made.push_back({r["kind"], r["elements"], r["keyPoints"]});
  // The point is named first, then the line. The end of the line is key point 1; -1 stands where
  // the point is on the line but at none of its key points. Each entry has three members, which
  // keeps nlohmann from reading the braces as an object, as it does with pairs that begin with a
  // string.
  nlohmann::json expected = {{"connect", {points[0]["id"], line}, {0, 1}},
                             {"pointOn", {points[1]["id"], line}, {0, -1}}};
  EXPECT_EQ(made, expected);
  EXPECT_EQ(UndoSteps(), 3u);
}

// Near the end of a line (30, 10): what is sensed holds only where it agrees with the
// typed coordinates; the point keeps them and the line stays where it is.
TEST_F(shapepen_Point, TypedCoordinatesWinOverWhatIsSensedOffTheirGuide) {
  // The line's end is at x = 30. A typed x of 30.1 puts the guide beside it, so the point stays at
  // (30.1, 10.1) unconnected. A typed x of 30 runs the guide through the end, and a click at
  // (30.3, 10.1) then lands on (30, 10) and connects.
  struct Case {
    const char* name;
    const char* x;
    const char* y;  // null: the point is clicked at the pointer
    Point pointer;
    Point expected;
    bool connected;
  } cases[] = {
      {"both typed", "30.1", "10.1", {30.1, 10.1}, {30.1, 10.1}, false},
      {"x typed, the end off the guide", "30.1", nullptr, {30.1, 10.1}, {30.1, 10.1}, false},
      {"x typed, the end on the guide", "30", nullptr, {30.3, 10.1}, {30, 10}, true},
  };
  for (const Case& c : cases) {
    NewSession();
    PlaceLine({10, 10}, {30, 10});
    StartPoint();
    Type(IDC_POINT_X, c.x);
    // The second typed value places the point by itself; a click after it would place another one.
    if (c.y) {
      Type(IDC_POINT_Y, c.y);
    } else {
      MoveAndClick(c.pointer.first, c.pointer.second);
    }
    auto points = Points();
    ASSERT_EQ(points.size(), 1u) << c.name;
    ExpectNear(At(points[0]), c.expected, c.name);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(End(lines[0]), Point(30, 10)) << c.name << ": the line stays";
    Pairs expected;
    if (c.connected) expected = {{{points[0]["id"], 0}, {lines[0]["id"], 1}}};
    EXPECT_EQ(Connections(), expected) << c.name;
  }
}

// There are three steps: the line, the point on its start and the loose point. The first undo
// removes a point without relationships, the second must take the connection along and leave the
// line's own relationship alone.
TEST_F(shapepen_Point, UndoTakesAwayOnePointWithItsRelationships) {
  PlaceLine({10, 10}, {30, 10});
  StartPoint();
  Click(10, 10);
  Click(50, 50);
  ASSERT_EQ(Points().size(), 2u);
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  ASSERT_EQ(Points().size(), 1u);
  EXPECT_EQ(At(Points()[0]), Point(10, 10));
  EXPECT_EQ(RelationshipKinds(), (Kinds{"horizontal", "connect"}));
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(RelationshipKinds(), Kinds{"horizontal"}) << "the point's connection went with it";
  ASSERT_TRUE(session->Redo(2, &error)) << error;
  EXPECT_EQ(Points().size(), 2u);
  EXPECT_EQ(RelationshipKinds(), (Kinds{"horizontal", "connect"}));
}

// The point command has no right-click handling of its own: a right click places nothing
// and a typed coordinate survives it.
TEST_F(shapepen_Point, ARightClickPlacesNothingAndKeepsATypedCoordinate) {
  Type(IDC_POINT_X, "20");
  RightClick(50, 30);
  EXPECT_TRUE(Points().empty());
  ExpectField(IDC_POINT_X, 20.0, true, "x stays locked");
  // Typing y completes the point at (20, 5), which proves that the lock on x was still in force
  // and not merely displayed.
  Type(IDC_POINT_Y, "5");
  auto points = Points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(At(points[0]), Point(20, 5));
}

TEST_F(shapepen_Point, StoppingTheCommandLeavesNothingBehind) {
  Type(IDC_POINT_Y, "15");
  Move(50, 30);
  // Makes sure there are dynamics to remove; otherwise the check for none after the stop would
  // prove nothing.
  ASSERT_FALSE(Dynamics().empty());
  session->StopActiveCommand();
  EXPECT_TRUE(Dump()["elements"].empty()) << "the temporary point is deleted";
  EXPECT_TRUE(Dynamics().empty());
  EXPECT_EQ(UndoSteps(), 0u) << "the open group closed without a step";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace shapepen_testing
