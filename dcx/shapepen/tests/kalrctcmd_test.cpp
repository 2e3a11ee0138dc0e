// The rectangle command driven through a session as a user drives it: clicks, moves and
// keys in the view, values typed into its ribbon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "planar/rects.h"
#include "prefkeeper/preferences.h"
#include "shapeids.h"
#include "shapepenfixture.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/placement.h"
#include "win/api.h"

namespace shapepen_testing {
namespace {

// The prompts follow the index of the point being asked for: 0, 1 and 2. The tests read them to
// tell how far the input has come.
constexpr const wchar_t* kCornerPrompt =
    L"Click for the first corner of the rectangle, or type a width, a height and an angle.";
constexpr const wchar_t* kSidePrompt = L"Click for the end of the first side; it sets the width and the angle.";
constexpr const wchar_t* kOppositePrompt = L"Click on the opposite side to set the height.";

// A placed rectangle as the dump gives it.
struct Rect {
  // x and y are the first corner, width runs along the first side and angle is that side's
  // direction in radians. Height carries a sign: positive when the rectangle lies to the left of
  // the first side, negative when it lies to the right.
  double x, y, width, height, angle;
};

void ExpectRect(const nlohmann::json& element, const Rect& expected, const std::string& what = "") {
  const auto& g = element["geometry"];
  EXPECT_NEAR(g["origin"][0].get<double>(), expected.x, 1e-9) << what;
  EXPECT_NEAR(g["origin"][1].get<double>(), expected.y, 1e-9) << what;
  EXPECT_NEAR(g["width"].get<double>(), expected.width, 1e-9) << what;
  EXPECT_NEAR(g["height"].get<double>(), expected.height, 1e-9) << what;
  EXPECT_NEAR(g["angle"].get<double>(), expected.angle, 1e-9) << what;
}

// The line tests' session with the rectangle command running instead.
class shapepen_Rect : public LineSession {
 protected:
  void SetUp() override {
    NewSession();
    StartRect();
  }
  // Called again after each NewSession in the tests that loop over cases, since a new session has
  // no rectangle command running.
  void StartRect() {
    std::string error;
    ASSERT_TRUE(session->Start("Rectangle_Command", "", &error)) << error;
  }
  // The Shift key goes down (or up) and stays so until told otherwise.
  void Shift(bool down) {
    // The key message is posted, not sent, so it takes effect only once the queue is pumped. As
    // Win32 does for a key going up, the last argument has its two top bits set; the 1 is the
    // repeat count.
    PostMessage(session->ViewWindow(), down ? WM_KEYDOWN : WM_KEYUP, VK_SHIFT, down ? 1 : 0xC0000001u);
    session->Pump();
  }
  nlohmann::json Rectangles() { return Elements("rectangle"); }
  // The drawing's one rectangle, against the expected.
  void ExpectOnlyRect(const Rect& expected, const std::string& what = "") {
    auto rects = Rectangles();
    // Stops before rects[0] is read from an empty list. The ASSERT leaves only this helper, which
    // is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(rects.size(), 1u) << what;
    ExpectRect(rects[0], expected, what);
  }
  // The driving dimensions as (side measured, drawn on the other side).
  std::vector<std::pair<std::string, LONG>> Dimensions() {
    std::vector<std::pair<std::string, LONG>> found;
    for (const auto& d : Elements("dimension")) {
      // The dump names the side measured, but the side it is drawn on is asked of the element
      // itself, found by its id. The cast relies on the list holding dimensions only. An id that
      // is not found is skipped and shows up as a missing entry in the comparison.
      auto* dimension = static_cast<drawcore::Dimension*>(session->Document()->FindElement(d["id"].get<LONG>()));
      if (dimension) found.push_back({d["geometry"].value("member", std::string()), dimension->MeasureSide()});
    }
    return found;
  }
};

TEST_F(shapepen_Rect, ThreeClicksPlaceARectangleWithLiveValuesAsOneNamedUndoStep) {
  EXPECT_EQ(Prompt(), kCornerPrompt);
  Click(10, 10);
  EXPECT_EQ(Prompt(), kSidePrompt);
  ExpectLiveValue(40, 10, IDC_RECT_WIDTH, 30.0, "the first side's live width");
  ExpectLiveValue(10, 40, IDC_RECT_ANGLE, M_PI / 2, "and its live angle");
  Click(40, 10);
  EXPECT_EQ(Prompt(), kOppositePrompt);
  // The first side lies along y = 10, so a pointer at y = 30 gives 20. Its x of 45, past the end
  // of the side, plays no part.
  ExpectLiveValue(45, 30, IDC_RECT_HEIGHT, 20.0, "the live height, measured across the first side");
  EXPECT_TRUE(Rectangles().empty()) << "the rectangle following the pointer is not in the drawing";
  Click(45, 30);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyRect({10, 10, 30, 20, 0}));
  EXPECT_TRUE(Dump()["relationships"].empty()) << "sensing only snapped the points";
  ExpectOneUndoStep(12501, "Rectangle");
  EXPECT_EQ(Prompt(), kCornerPrompt) << "the next rectangle starts afresh";
  EXPECT_EQ(Errors(), 0u);
}

// The third point sets the height by its distance across the first side and the side the
// rectangle lies on by where it is: counter-clockwise of the first side is positive.
// A corner clicked near a key point of the drawing snaps onto it, and a first side
// nearly level keeps level; neither becomes a relationship of the rectangle.
TEST_F(shapepen_Rect, SensedPointsOnlySnapTheInput) {
  Click(10, 10);
  Click(40, 10);
  Click(40, 30);
  Click(40.2, 30.1);  // near the far corner of the first rectangle
  Click(60, 30.2);    // within the locate tolerance of level
  Click(60, 40);
  auto rects = Rectangles();
  ASSERT_EQ(rects.size(), 2u);
  // Without snapping, the width would be 60 - 40.2 = 19.8 and the angle slightly off zero. The
  // exact 20 and 0 show that both corrections were made.
  ExpectRect(rects[1], {40, 30, 20, 10, 0});
  EXPECT_TRUE(Dump()["relationships"].empty());
  EXPECT_EQ(UndoSteps(), 2u);
}

TEST_F(shapepen_Rect, TheThirdPointGivesTheHeightAndItsSide) {
  // In the slanted case the first side runs (24, 18), 30 long, so its left normal is (-0.6, 0.8).
  // The third point is (-6, 8) from the side's end, which makes the height 10. Below a rightward
  // side and right of an upward one the same measure comes out negative.
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    Rect expected;
  } cases[] = {
      {"above a rightward side", 40, 10, 40, 30, {10, 10, 30, 20, 0}},
      {"below a rightward side", 40, 10, 35, 0, {10, 10, 30, -10, 0}},
      {"left of an upward side", 10, 40, 0, 40, {10, 10, 30, 10, M_PI / 2}},
      {"right of an upward side", 10, 40, 25, 30, {10, 10, 30, -15, M_PI / 2}},
      {"slanted", 34, 28, 28, 36, {10, 10, 30, 10, std::atan2(18, 24)}},
  };
  for (const Case& c : cases) {
    NewSession();
    StartRect();
    Click(10, 10);
    Click(c.x1, c.y1);
    Click(c.x2, c.y2);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyRect(c.expected, c.name));
  }
}

TEST_F(shapepen_Rect, TypedSizesAreTakenByTheirSizeAndZeroIsRefused) {
  for (int field : {IDC_RECT_WIDTH, IDC_RECT_HEIGHT}) {
    NewSession();
    StartRect();
    ExpectTypedSizeRule(field);
  }
  // Runs in the session left by the last pass of the loop. The sign that a size loses is kept for
  // an angle.
  Type(IDC_RECT_ANGLE, "-90");
  BOOL locked = FALSE;
  EXPECT_NEAR(Field(IDC_RECT_ANGLE, &locked), -M_PI / 2, 1e-12) << "an angle is taken as typed";
  EXPECT_TRUE(locked);
}

// Locks shorten the input: with every value typed the first click places the rectangle,
// with width and angle the first side is given, with the height the second click places.
TEST_F(shapepen_Rect, LockedValuesShortenTheInput) {
  // Each row lists just the clicks that its locks leave to give. With width and angle typed, the
  // second click at (25, 4) is 6 below the side and gives a height of -6. With width and height
  // typed, the click at (10, 12) gives only the direction, 90 degrees. With angle and height
  // typed, (80, 53) counts along the level side only, for a width of 30.
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;
    std::vector<std::pair<double, double>> clicks;
    Rect expected;
  } cases[] = {
      {"all three", {{IDC_RECT_WIDTH, "30"}, {IDC_RECT_HEIGHT, "20"}, {IDC_RECT_ANGLE, "90"}}, {{10, 10}}, {10, 10, 30, 20, M_PI / 2}},
      {"width and angle", {{IDC_RECT_WIDTH, "30"}, {IDC_RECT_ANGLE, "0"}}, {{10, 10}, {25, 4}}, {10, 10, 30, -6, 0}},
      {"height", {{IDC_RECT_HEIGHT, "15"}}, {{10, 10}, {10, 40}}, {10, 10, 30, 15, M_PI / 2}},
      {"width and height", {{IDC_RECT_WIDTH, "30"}, {IDC_RECT_HEIGHT, "20"}}, {{10, 10}, {10, 12}}, {10, 10, 30, 20, M_PI / 2}},
      {"angle and height", {{IDC_RECT_ANGLE, "0"}, {IDC_RECT_HEIGHT, "10"}}, {{50, 50}, {80, 53}}, {50, 50, 30, 10, 0}},
  };
  for (const Case& c : cases) {
    NewSession();
    StartRect();
    for (const auto& [field, text] : c.typed) Type(field, text);
    // Moves before the first click so that the locked values are already at work; following the
    // pointer must place nothing.
    Move(c.clicks[0].first + 20, c.clicks[0].second + 20);
    for (const auto& [x, y] : c.clicks) {
      // Checked before each click, so a rectangle that appears one click too early is caught, not
      // just a wrong final one.
      EXPECT_TRUE(Rectangles().empty()) << c.name << ": placed before the last click";
      Click(x, y);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyRect(c.expected, c.name));
    EXPECT_EQ(UndoSteps(), 1u) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

// The angle fixes the first side's direction as rightward from x = 50. A pointer at x = 20 is 30
// behind the corner, so there is no positive width to use. The attempt is dropped whole, and the
// corner has to be given again.
TEST_F(shapepen_Rect, WithAngleAndHeightLockedAFirstSideBehindTheCornerGivesNoRectangle) {
  Type(IDC_RECT_ANGLE, "0");
  Type(IDC_RECT_HEIGHT, "10");
  Click(50, 50);
  Move(20, 52);
  // Looks at the document's own elements, not just its rectangles, so a leftover of any kind would
  // show.
  EXPECT_EQ(session->Document()->Elements().size(), 0u);
  Click(20, 52);
  EXPECT_TRUE(Rectangles().empty());
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Errors(), 0u) << "a refused rectangle is no failure";
  EXPECT_EQ(Prompt(), kCornerPrompt) << "the input starts again";
}

// The side is 20 long when Shift is down, so width and height both lock at 20. The locks outlast
// the key: it is up again before the second click, which still places the square because nothing
// is left to ask for.
TEST_F(shapepen_Rect, ShiftMakesASquareOfTheFirstSide) {
  Click(10, 10);
  Shift(true);
  Move(30, 10);
  BOOL locked = FALSE;
  EXPECT_DOUBLE_EQ(Field(IDC_RECT_WIDTH, &locked), 20.0);
  EXPECT_TRUE(locked) << "the square locks its width";
  EXPECT_DOUBLE_EQ(Field(IDC_RECT_HEIGHT, &locked), 20.0);
  EXPECT_TRUE(locked) << "and its height";
  Shift(false);
  Click(30, 10);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyRect({10, 10, 20, 20, 0}));
}

// With all three values typed, the first click would normally place the rectangle. Here one size
// is 1e-7, which the field accepts but which is too short to build from; the click ends without a
// rectangle and without an error.
TEST_F(shapepen_Rect, SizesBelowTheLeastLengthMakeNoRectangle) {
  for (int tiny : {IDC_RECT_WIDTH, IDC_RECT_HEIGHT}) {
    NewSession();
    StartRect();
    Type(IDC_RECT_WIDTH, tiny == IDC_RECT_WIDTH ? "0.0000001" : "30");
    Type(IDC_RECT_HEIGHT, tiny == IDC_RECT_HEIGHT ? "0.0000001" : "20");
    Type(IDC_RECT_ANGLE, "0");
    Click(10, 10);
    EXPECT_TRUE(Rectangles().empty()) << tiny;
    EXPECT_EQ(Errors(), 0u) << tiny;
  }
}

// A first side of no length has no direction, so the second click is turned down and the corner
// kept. The side then runs 20 upward, and the point 10 to its left gives a positive height of 10.
TEST_F(shapepen_Rect, TwoClicksAtOnePointKeepWaitingForTheEndOfTheFirstSide) {
  Click(10, 10);
  Click(10, 10);
  EXPECT_EQ(Prompt(), kSidePrompt);
  Move(10, 30);
  EXPECT_EQ(Prompt(), kSidePrompt) << "a move does not place the refused point";
  Click(10, 30);
  Click(0, 30);
  auto rects = Rectangles();
  ASSERT_EQ(rects.size(), 1u);
  ExpectRect(rects[0], {10, 10, 20, 10, M_PI / 2});
}

TEST_F(shapepen_Rect, UnlockingAValueLetsThePointFollowThePointerAgain) {
  Click(10, 10);
  Type(IDC_RECT_WIDTH, "5");
  Move(40, 10);
  // The unlock alone has to bring back the live value, with no pointer move in between: from x =
  // 10 to x = 40 is 30.
  Unlock(IDC_RECT_WIDTH);
  ExpectField(IDC_RECT_WIDTH, 30.0, false, "the live width at the last pointer position");
  Click(40, 10);
  Click(40, 20);
  auto rects = Rectangles();
  ASSERT_EQ(rects.size(), 1u);
  ExpectRect(rects[0], {10, 10, 30, 10, 0});
}

// The right click comes with two points given and the height pending, so both points must be
// dropped. The rectangle drawn next starts from its own corner.
TEST_F(shapepen_Rect, ARightClickRestartsAndReopensTheUndoGroup) {
  Click(10, 10);
  Click(40, 10);
  Move(40, 20);
  RightClick(40, 20);
  ExpectRestartedWithItsUndoGroupOpen(kCornerPrompt, 12501);
  EXPECT_TRUE(session->Document()->Elements().empty()) << "the pending rectangle is gone";
  Click(0, 0);
  Click(20, 0);
  Click(20, 5);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyRect({0, 0, 20, 5, 0}));
}

// The width is measured on the side opposite the first one and drawn outside the
// rectangle: on the other side of that side only when the rectangle lies above it.
TEST_F(shapepen_Rect, LockedValuesBecomeDrivingDimensionsOfOneUndoStep) {
  using Sides = std::vector<std::pair<std::string, LONG>>;
  // The first side lies at y = 30, and y2 is where the third click goes: 50 puts the rectangle
  // above it, 10 below. Rows with y2 at 0 are complete before that click and never use it.
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;
    double y2;
    Sides expected;
  } cases[] = {
      {"width, rectangle above", {{IDC_RECT_WIDTH, "30"}}, 50, {{"l2", 1}}},
      {"width, rectangle below", {{IDC_RECT_WIDTH, "30"}}, 10, {{"l2", 0}}},
      {"height", {{IDC_RECT_HEIGHT, "20"}}, 0, {{"l3", 1}}},
      {"all three", {{IDC_RECT_WIDTH, "30"}, {IDC_RECT_HEIGHT, "20"}, {IDC_RECT_ANGLE, "0"}}, 0, {{"l2", 1}, {"l3", 1}, {"l0", 0}}},
  };
  for (const Case& c : cases) {
    NewSession();
    // Set before the command starts, and again for each case, because each runs in a session of
    // its own.
    prefkeeper::SetPreference("DrivingDimensions", "1");
    StartRect();
    for (const auto& [field, text] : c.typed) Type(field, text);
    Click(10, 30);
    // Clicks only as long as no rectangle is there. With all values typed one click is enough,
    // with the height two, with the width three; a click too many would begin another rectangle.
    if (Rectangles().empty()) Click(40, 30);
    if (Rectangles().empty()) Click(40, c.y2);
    ASSERT_EQ(Rectangles().size(), 1u) << c.name;
    EXPECT_EQ(Dimensions(), c.expected) << c.name;
    EXPECT_EQ(UndoSteps(), 1u) << c.name;
    std::string error;
    // A single undo must empty the document. A dimension recorded in a step of its own would leave
    // the rectangle behind.
    ASSERT_TRUE(session->Undo(1, &error)) << error;
    EXPECT_TRUE(session->Document()->Elements().empty()) << c.name << ": undone with its dimensions";
  }
}

TEST_F(shapepen_Rect, ARecognisedStrokeIsPlacedAtOnceAndAnUnrecognisedOneIsAClick) {
  ASSERT_NO_FATAL_FAILURE(DrawRecognisedStroke(kVexStrokeRect, RectStroke({10, 10}, 30, 20), {10, 10}, {40, 30}));
  auto rects = Rectangles();
  ASSERT_EQ(rects.size(), 1u);
  ExpectRect(rects[0], {10, 10, 30, 20, 0});
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_EQ(Prompt(), kCornerPrompt);

  // The first corner is where the button goes up, (52, 12). The clicks at (70, 12) and (70, 20)
  // then give 18 by 8.
  session->Drag(50, 10, 52, 12, 3);  // nothing scripted: the button-up is a click
  EXPECT_EQ(Prompt(), kSidePrompt);
  Click(70, 12);
  Click(70, 20);
  rects = Rectangles();
  ASSERT_EQ(rects.size(), 2u);
  ExpectRect(rects[1], {52, 12, 18, 8, 0});
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_Rect, AHandedOverPointRestartsTheInputAtTheFirstCorner) {
  com::Ref<IVexPlacementCommand> placement = RunningPlacement(*session);
  ASSERT_TRUE(placement);
  tagGPosition2d corner{10, 10}, other{60, 60};
  // Index 2 is offered while the command waits for index 0. The call still reports S_OK, so only
  // the unchanged prompt shows that the point was passed over.
  EXPECT_EQ(placement->SetPoint(2, &other), S_OK);
  EXPECT_EQ(Prompt(), kCornerPrompt) << "a point not asked for is ignored";
  EXPECT_EQ(placement->SetPoint(0, &corner), S_OK);
  EXPECT_EQ(Prompt(), kSidePrompt);
  // The handed corner and the clicks feed the same input: these two points complete the rectangle
  // begun through the interface.
  Click(40, 10);
  Click(40, 30);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyRect({10, 10, 30, 20, 0}));
}

// The solver reads and moves the point being input as the command's own key point.
TEST_F(shapepen_Rect, ThePointBeingInputIsTheCommandsKeyPoint) {
  auto keyPoints = COM_QUERY_AS(IVexKeypointEdit, session->ActiveCommand());
  ASSERT_TRUE(keyPoints);
  Click(10, 10);
  Click(40, 10);
  Move(45, 30);
  tagGPosition at{};
  LONG type = 0;
  // Two clicks have moved the input on to index 2. Points already given can no longer be read this
  // way, so index 1 fails.
  EXPECT_EQ(keyPoints->GetKeyPoint(1, &at, &type, 0), E_FAIL) << "only the point being input";
  ASSERT_EQ(keyPoints->GetKeyPoint(2, &at, &type, 0), S_OK);
  EXPECT_EQ(type, 0x8000);
  // The pointer is at (45, 30), but the third point may only move square to the first side, so x
  // falls back to the side's end at 40.
  EXPECT_NEAR(at.x, 40.0, 1e-9) << "projected across the end of the first side";
  EXPECT_NEAR(at.y, 30.0, 1e-9);
  // Moves the point along that same line, from a height of 20 to 25, and reads it back to show
  // that the command took the new position.
  tagGPosition moved{40.0, 35.0, 0.0};
  EXPECT_EQ(keyPoints->SetKeyPoint(2, &moved), S_OK);
  ASSERT_EQ(keyPoints->GetKeyPoint(2, &at, &type, 0), S_OK);
  EXPECT_NEAR(at.y, 35.0, 1e-9);
}

}  // namespace
}  // namespace shapepen_testing
