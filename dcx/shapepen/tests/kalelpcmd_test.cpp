// The ellipse command driven as a user drives it: pointer input to the view of the
// session (0.1 model units per pixel) and values typed into its ribbon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "drawcore/document.h"
#include "planar/ellipses.h"
#include "prefkeeper/preferences.h"
#include "shapeids.h"
#include "shapepenfixture.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"

namespace shapepen_testing {
namespace {

// Starts the ellipse command in a session, feeds it clicks and ribbon values, and checks the
// drawing through the session's JSON dump. Ellipses in the dump are turned into plain numbers and
// compared within kNear, with a half turn of the major axis counted as the same ellipse. A session
// comes first, then the command with its construction, "CENTER" or "AXIS", and only then input.
// Tests that run a table of cases take a new session for each row, so that counts of ellipses and
// undo steps start from zero.
constexpr double kDegree = M_PI / 180.0;
constexpr double kNear = 1e-9;
VEX_IID(CLSID_Ellipse, 9EE21C00-F030-11CD-8AEA-08003601B44A);

// What the dump tells of a placed ellipse.
struct Placed {
  double cx, cy;  // centre
  double major;   // semi-axes
  double minor;
  double angle;  // direction of the major axis
};

// The dump holds the major semi-axis as a vector and the minor only as a ratio to it. A majorAxis
// of (0, 15) with ratio 0.4 gives major 15, minor 6 and angle pi/2.
Placed Read(const nlohmann::json& ellipse) {
  const auto& g = ellipse["geometry"];
  double ax = g["majorAxis"][0], ay = g["majorAxis"][1];
  double major = std::hypot(ax, ay);
  return {g["center"][0], g["center"][1], major, major * g["ratio"].get<double>(), std::atan2(ay, ax)};
}

// The same direction of an axis: angles equal up to a half turn.
double AxisAngleDifference(double a, double b) {
  // The remainder alone would leave angles just either side of a half turn far apart: 179 and 0
  // degrees give 179, and taking the smaller of 179 and 180 - 179 makes that 1.
  double d = std::fmod(std::fabs(a - b), M_PI);
  return std::min(d, M_PI - d);
}

// The session of the line tests with no command running; each test starts the ellipse
// command with the construction it needs.
class shapepen_Ellipse : public LineSession {
 protected:
  void SetUp() override { NewSession(); }

  // A failed ASSERT leaves only this helper, not the test that called it.
  void Start(const char* argument) {
    std::string error;
    ASSERT_TRUE(session->Start("Ellipse_Command", argument, &error)) << error;
  }
  std::vector<Placed> Ellipses() {
    std::vector<Placed> placed;
    for (const auto& e : Elements("ellipse")) placed.push_back(Read(e));
    return placed;
  }

  // EXPECT rather than ASSERT, so one wrong value does not hide the others.
  static void ExpectEllipse(const Placed& got, const Placed& want, const std::string& what) {
    EXPECT_NEAR(got.cx, want.cx, kNear) << what;
    EXPECT_NEAR(got.cy, want.cy, kNear) << what;
    EXPECT_NEAR(got.major, want.major, kNear) << what;
    EXPECT_NEAR(got.minor, want.minor, kNear) << what;
    EXPECT_NEAR(AxisAngleDifference(got.angle, want.angle), 0.0, kNear) << what;
  }
  // The drawing's one ellipse, against the expected.
  void ExpectOnlyEllipse(const Placed& want, const std::string& what) {
    auto ellipses = Ellipses();
    // Must be fatal, since the next line indexes the first ellipse. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    ASSERT_EQ(ellipses.size(), 1u) << what;
    ExpectEllipse(ellipses[0], want, what);
  }

};

// Three clicks in either construction; the minor point is clicked square to the major axis.
TEST_F(shapepen_Ellipse, ThreeClicksPlaceAnEllipseInEitherConstruction) {
  // In the CENTER row the major is 70 - 50 = 20 and the minor 48 - 40 = 8. In the AXIS row the
  // first two clicks are the ends of the axis: the centre is halfway at (10, 25), the major is
  // half of 30, and the third click lies 6 to the side.
  struct Case {
    const char* argument;
    double clicks[3][2];
    Placed expected;
    std::vector<std::wstring> prompts;
  } cases[] = {
      {"CENTER",
       {{50, 40}, {70, 40}, {50, 48}},
       {50, 40, 20, 8, 0},
       {L"Click for the center of the ellipse, or type the axes and an angle.",
        L"Click for the end of the major axis, or type its length and angle.",
        L"Click for a point of the minor axis, or type its length."}},
      {"AXIS",
       {{10, 10}, {10, 40}, {16, 25}},
       {10, 25, 15, 6, M_PI / 2},
       {L"Click for the first end of the major axis, or type the axes and an angle.",
        L"Click for the other end of the major axis, or type its length and angle.",
        L"Click for a point of the minor axis, or type its length."}},
  };
  for (const Case& c : cases) {
    NewSession();
    Start(c.argument);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Prompt(), c.prompts[i]) << c.argument << " point " << i;
      // The pointer rests one unit off in x and y before each click, so the expected values hold
      // only if the clicked position counts and not the last move.
      Move(c.clicks[i][0] + 1, c.clicks[i][1] + 1);
      Click(c.clicks[i][0], c.clicks[i][1]);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse(c.expected, c.argument));
    auto undo = Dump()["undo"];
    ASSERT_EQ(undo.size(), 1u) << c.argument;
    EXPECT_EQ(undo[0]["textId"], 12498);
    EXPECT_EQ(undo[0]["name"], "Ellipse");
    EXPECT_EQ(Prompt(), c.prompts[0]) << "the next ellipse begins";
    EXPECT_TRUE(Dump()["relationships"].empty()) << "temporary relationships are gone";
    EXPECT_EQ(Errors(), 0u) << c.argument;
  }
}

TEST_F(shapepen_Ellipse, TheRibbonShowsTheLiveValuesOfTheEllipseFollowingThePointer) {
  Start("CENTER");
  Click(50, 40);
  // (50, 70) lies 30 straight above the centre, hence a length of 30 and an angle of a quarter
  // turn.
  ExpectLiveValue(50, 70, IDC_ELLIPSE_MAJOR, 30.0, "the major axis follows the pointer before the ellipse exists");
  EXPECT_NEAR(Field(IDC_ELLIPSE_ANGLE), M_PI / 2, kNear);
  Click(50, 70);
  // The major axis is now vertical through x = 50, so a pointer at x = 45 gives a minor of 5 while
  // the major stays at the clicked 30.
  ExpectLiveValue(45, 40, IDC_ELLIPSE_MINOR, 5.0);
  EXPECT_NEAR(Field(IDC_ELLIPSE_MAJOR), 30.0, kNear);
  EXPECT_NEAR(AxisAngleDifference(Field(IDC_ELLIPSE_ANGLE), M_PI / 2), 0.0, kNear);
  EXPECT_TRUE(Ellipses().empty()) << "the ellipse following the pointer is not in the drawing";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_Ellipse, ZeroOrEqualAxesAreRefusedANegativeAxisTurnsPositiveAndAnAngleIsTakenAsTyped) {
  Start("CENTER");
  // The expected count goes up by one at each refusal. A beep on the accepted -20 would therefore
  // show up at the next check.
  size_t beeps = Beeps();
  Type(IDC_ELLIPSE_MAJOR, "0");
  EXPECT_EQ(Beeps(), ++beeps);
  ExpectField(IDC_ELLIPSE_MAJOR, 0.0, false, "a refused value leaves the field as it was");

  Type(IDC_ELLIPSE_MAJOR, "-20");
  ExpectField(IDC_ELLIPSE_MAJOR, 20.0, true);
  Type(IDC_ELLIPSE_MAJOR, "0");
  EXPECT_EQ(Beeps(), ++beeps);
  ExpectField(IDC_ELLIPSE_MAJOR, 20.0, true, "the previous value and its lock come back");

  // The sign is dropped here too: -20 counts as 20, the length of the locked major. No minor was
  // typed before, so the field falls back to 0 and unlocked.
  Type(IDC_ELLIPSE_MINOR, "-20");
  EXPECT_EQ(Beeps(), ++beeps) << "axes of one length make a circle";
  ExpectField(IDC_ELLIPSE_MINOR, 0.0, false);
  Type(IDC_ELLIPSE_MINOR, "-8");
  ExpectField(IDC_ELLIPSE_MINOR, 8.0, true);

  // Typed in degrees but held in radians, and unlike an axis length it keeps its sign: -30 reads
  // back as about -0.524.
  Type(IDC_ELLIPSE_ANGLE, "-30");
  // Starts as the opposite of what is expected, so the check passes only if Field writes to it.
  BOOL locked = FALSE;
  EXPECT_NEAR(Field(IDC_ELLIPSE_ANGLE, &locked), -30 * kDegree, 1e-12);
  EXPECT_TRUE(locked);
  EXPECT_TRUE(Ellipses().empty());

  Move(50, 40);
  Click(50, 40);  // everything typed: the centre is all that is missing
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse({50, 40, 20, 8, -30 * kDegree}, "typed"));
  BOOL anyLocked = FALSE;
  for (int field : {IDC_ELLIPSE_MAJOR, IDC_ELLIPSE_MINOR, IDC_ELLIPSE_ANGLE}) {
    BOOL fieldLocked = FALSE;
    Field(field, &fieldLocked);
    anyLocked = anyLocked || fieldLocked;
  }
  EXPECT_FALSE(anyLocked) << "locked values do not survive the placement";
  EXPECT_EQ(Errors(), 0u);
}

// With the angle and the major axis typed the point that gives the major axis is skipped.
TEST_F(shapepen_Ellipse, WithTheAngleAndMajorLockedTheSecondClickGivesTheMinorAxis) {
  // The typed 20 at 90 degrees runs straight up from the first click. For CENTER that click is the
  // centre and x = 58 is 8 off the axis. For AXIS it is an end, so the centre lies 20 higher at
  // (10, 30) and x = 16 is 6 off the axis.
  struct Case {
    const char* argument;
    double first[2];
    double minorPoint[2];
    Placed expected;
  } cases[] = {
      {"CENTER", {50, 40}, {58, 40}, {50, 40, 20, 8, M_PI / 2}},
      {"AXIS", {10, 10}, {16, 30}, {10, 30, 20, 6, M_PI / 2}},
  };
  for (const Case& c : cases) {
    NewSession();
    Start(c.argument);
    Type(IDC_ELLIPSE_MAJOR, "20");
    Type(IDC_ELLIPSE_ANGLE, "90");
    MoveAndClick(c.first[0], c.first[1]);
    EXPECT_EQ(Prompt(), L"Click for a point of the minor axis, or type its length.") << c.argument;
    // Two units further from the axis than the click, where the minor would come out 2 larger than
    // expected.
    Move(c.minorPoint[0] + 2, c.minorPoint[1]);
    EXPECT_TRUE(Ellipses().empty()) << c.argument;
    Click(c.minorPoint[0], c.minorPoint[1]);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse(c.expected, c.argument));
    EXPECT_EQ(Errors(), 0u) << c.argument;
  }
}

TEST_F(shapepen_Ellipse, UnlockingTheMajorLetsItFollowThePointerAgain) {
  Start("CENTER");
  Click(50, 40);
  Type(IDC_ELLIPSE_MAJOR, "5");
  Move(50, 70);
  // The pointer is 30 from the centre, yet the locked 5 stays.
  ExpectField(IDC_ELLIPSE_MAJOR, 5.0, true);
  Unlock(IDC_ELLIPSE_MAJOR);
  BOOL locked = TRUE;
  // No move comes between the unlock and this check: the field has to take its value from where
  // the pointer already is.
  EXPECT_NEAR(Field(IDC_ELLIPSE_MAJOR, &locked), 30.0, kNear) << "the live value at the pointer";
  EXPECT_FALSE(locked);
  ExpectLiveValue(90, 40, IDC_ELLIPSE_MAJOR, 40.0);
  Click(90, 40);
  Click(50, 50);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse({50, 40, 40, 10, 0}, "unlocked major"));
}

TEST_F(shapepen_Ellipse, ATypedMinorCompletesTheEllipseAtOnce) {
  // The pointer rests 5 from the axis in the first row and 4 in the second, so a minor of 6 can
  // only come from the typed value. No third click is made.
  struct Case {
    const char* argument;
    double clicks[2][2];
    double pointer[2];
    Placed expected;
  } cases[] = {
      {"CENTER", {{50, 40}, {70, 40}}, {55, 45}, {50, 40, 20, 6, 0}},
      {"AXIS", {{10, 10}, {50, 10}}, {30, 14}, {30, 10, 20, 6, 0}},
  };
  for (const Case& c : cases) {
    NewSession();
    Start(c.argument);
    for (const auto& click : c.clicks) Click(click[0], click[1]);
    Move(c.pointer[0], c.pointer[1]);
    EXPECT_TRUE(Ellipses().empty()) << c.argument;
    Type(IDC_ELLIPSE_MINOR, "6");
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse(c.expected, c.argument));
    EXPECT_EQ(Errors(), 0u) << c.argument;
  }
}

// Freeing a typed angle once the major point was clicked asks for that point again.
TEST_F(shapepen_Ellipse, UnlockingTheAngleAsksForTheMajorAxisPointAgain) {
  Start("CENTER");
  Click(50, 40);
  Type(IDC_ELLIPSE_ANGLE, "90");
  // With the angle held at 90 this click settles a major of 30, and the command goes on to the
  // minor point.
  Click(50, 70);
  Move(56, 40);
  ASSERT_TRUE(Ellipses().empty());
  Unlock(IDC_ELLIPSE_ANGLE);
  BOOL locked = TRUE;
  Field(IDC_ELLIPSE_ANGLE, &locked);
  EXPECT_FALSE(locked);
  EXPECT_EQ(Prompt(), L"Click for the end of the major axis, or type its length and angle.");
  // The new point replaces both the 30 and the 90 degrees: 25 to the right of the centre gives
  // major 25 at angle 0. The centre clicked at the start is kept.
  Click(75, 40);
  Click(50, 44);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse({50, 40, 25, 4, 0}, "after the angle was freed"));
}

TEST_F(shapepen_Ellipse, ClickingTheMinorPointOnTheCentreOrTheAxisPointBeepsAndWaitsForIt) {
  Start("CENTER");
  Click(50, 50);
  Click(70, 50);
  // Both points lie on the line of the major axis, at no distance from it, and so would give a
  // minor of 0.
  for (double x : {50.0, 70.0}) {
    size_t beeps = Beeps();
    MoveAndClick(x, 50);
    EXPECT_EQ(Beeps(), beeps + 1) << x;
    EXPECT_TRUE(Ellipses().empty()) << x;
    EXPECT_EQ(Prompt(), L"Click for a point of the minor axis, or type its length.") << x;
  }
  // The centre and the major point outlast the refusals: 8 above the axis completes the ellipse
  // without clicking them again.
  Click(50, 58);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse({50, 50, 20, 8, 0}, "after the refused clicks"));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_Ellipse, ARightClickDropsTheInputAndReopensTheUndoStep) {
  Start("AXIS");
  Click(10, 10);
  Type(IDC_ELLIPSE_MINOR, "4");
  Move(30, 10);
  RightClick(30, 10);
  EXPECT_EQ(Prompt(), L"Click for the first end of the major axis, or type the axes and an angle.");
  ExpectField(IDC_ELLIPSE_MINOR, 0.0, false, "locked values do not survive a restart");
  ExpectItsUndoGroupOpenAgain(12498);
  EXPECT_TRUE(Dump()["undo"].empty());
  EXPECT_TRUE(Ellipses().empty());
  Click(40, 40);
  Click(60, 40);
  // Gives a minor of 5; had the 4 typed before the right click survived, the ellipse would show
  // it.
  Click(50, 45);
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse({50, 40, 10, 5, 0}, "after the restart"));
}

TEST_F(shapepen_Ellipse, EachEllipseIsOneUndoStep) {
  Start("CENTER");
  // Each pass clicks a centre, a major of 10 and a minor of 4, and the command runs on from one
  // ellipse to the next without a new start.
  for (double x : {20.0, 60.0}) {
    Click(x, 30);
    Click(x + 10, 30);
    Click(x, 34);
  }
  ASSERT_EQ(Ellipses().size(), 2u);
  ASSERT_EQ(Dump()["undo"].size(), 2u);
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  auto ellipses = Ellipses();
  ASSERT_EQ(ellipses.size(), 1u);
  // The ellipse left is the one placed first: undo takes back the newest step.
  EXPECT_NEAR(ellipses[0].cx, 20.0, kNear);
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_TRUE(Ellipses().empty());
  ASSERT_TRUE(session->Redo(2, &error)) << error;
  EXPECT_EQ(Ellipses().size(), 2u);
}

// A centre clicked on the end of a line is connected to it when the ellipse is placed.
TEST_F(shapepen_Ellipse, APointSensedOnAKeyPointIsConnectedToIt) {
  PlaceLine({10, 10}, {30, 10});
  Start("CENTER");
  // Off by 0.1 in x and in y, about 1.4 pixels in this view, yet the centre must land exactly on
  // (30, 10).
  MoveAndClick(30.1, 10.1);
  Click(50, 10);
  Click(30, 15);
  auto ellipses = Elements("ellipse");
  auto lines = Elements("line");
  ASSERT_EQ(ellipses.size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  Placed placed = Read(ellipses[0]);
  EXPECT_NEAR(placed.cx, 30.0, kNear) << "snapped onto the line's end";
  EXPECT_NEAR(placed.cy, 10.0, kNear);
  nlohmann::json connections = nlohmann::json::array();
  // Kept in a variable because the loop below refers into it; a temporary dump could be gone
  // before the first pass.
  const nlohmann::json dump = Dump();
  for (const auto& r : dump["relationships"])
    if (r["kind"] == "connect") connections.push_back({r["elements"], r["keyPoints"]});
  nlohmann::json expected = nlohmann::json::array();
  // The ellipse comes first with its key point 0, the centre, then the line with its key point 1,
  // the end at (30, 10). Comparing the whole list also rules out any further connection.
  expected.push_back({{ellipses[0]["id"], lines[0]["id"]}, {0, 1}});
  EXPECT_EQ(connections, expected) << dump["relationships"].dump();
}

TEST_F(shapepen_Ellipse, TypedAxesBecomeDrivingDimensionsWhenThePreferenceSaysSo) {
  prefkeeper::SetPreference("DrivingDimensions", "1");
  Start("CENTER");
  Type(IDC_ELLIPSE_MAJOR, "20");
  Type(IDC_ELLIPSE_MINOR, "8");
  // The angle is typed like the axes, but the list expected below has no dimension for it.
  Type(IDC_ELLIPSE_ANGLE, "0");
  Click(50, 40);
  ASSERT_EQ(Ellipses().size(), 1u);
  std::vector<std::pair<std::string, double>> dimensions;
  for (const auto& d : Elements("dimension")) {
    dimensions.push_back({d["geometry"]["type"], d["geometry"]["value"]});
    EXPECT_TRUE(d["geometry"]["driving"].get<bool>());
  }
  using Dimensions = std::vector<std::pair<std::string, double>>;
  // The ribbon takes semi-axes and the dimensions measure across the whole ellipse, so 20 and 8
  // become 40 and 16. The order of the dimensions is compared too.
  EXPECT_EQ(dimensions, (Dimensions{{"majorAxis", 40.0}, {"minorAxis", 16.0}})) << "full axes, end to end";
  EXPECT_EQ(Dump()["undo"].size(), 1u) << "the ellipse and its dimensions are one step";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_Ellipse, ARecognisedStrokeIsPlacedAtOnce) {
  Start("CENTER");
  // The stroke is given by its full extents, 30 by 10, which makes semi-axes of 15 and 5. The drag
  // begins at (25, 30), an end of the major axis, but the centre is the stroke's (40, 30) even
  // though the construction starts from a centre.
  ASSERT_NO_FATAL_FAILURE(DrawRecognisedStroke(kVexStrokeEllipse, EllipseStroke({40, 30}, 30, 10), {25, 30}, {55, 30}));
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyEllipse({40, 30, 15, 5, 0}, "recognised"));
  EXPECT_EQ(Dump()["undo"].size(), 1u);
  EXPECT_EQ(Prompt(), L"Click for the center of the ellipse, or type the axes and an angle.");
}

TEST_F(shapepen_Ellipse, OnlyTheTwoConstructionsAreAccepted) {
  std::string error;
  // The lower-case "center" is among the refused: the argument has to match in case.
  for (const char* argument : {"RADIUS", "center", ""})
    EXPECT_FALSE(session->Start("Ellipse_Command", argument, &error)) << argument;
  // The same session still accepts a valid start after the refusals.
  EXPECT_TRUE(session->Start("Ellipse_Command", "AXIS", &error)) << error;
}

TEST(shapepen_EllipseModule, RegistersTheEllipseCommand) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  // Stays false both when no entry has this file and program id and when the entry carries another
  // class id.
  bool found = false;
  for (const auto& c : session.RegisterModules())
    if (c.moduleFile == L"shapepen.dcx" && c.progId == L"Ellipse_Command") found = c.clsid == CLSID_Ellipse;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace shapepen_testing
