/*
 * Checks the rotate command by turning a line about a clicked centre and reading its direction
 * back from the dump. A rotation takes three inputs in order: the centre, a position point that
 * fixes the starting direction, and a rotation point or typed angle that commits. Most tests give
 * the first two through StartAtCentre and vary the last with steps, typed angles, copies or
 * connected elements. Angles are typed in degrees, whereas the fields are read back in radians, so
 * expected field values pass through Radians. The arm drawn between centre and pointer has to stay
 * out of the document throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "onelinesession.h"
#include "moverids.h"
#include "shell/clickpoints.h"

namespace mover_testing {
namespace {

using shell::testing::ClickPoints;

// Text id expected on the undo stack for a rotate step.
constexpr int kUndoRotate = 12532;
constexpr double kPi = std::numbers::pi;

double Radians(double degrees) { return degrees * kPi / 180.0; }

class mover_Rotate : public OneLineSession {
 protected:
  // The command started on the line selected, the centre clicked at (10, 10) and the
  // position point at (20, 10): the rotation starts along +x.
  void StartAtCentre() { StartOnLine("Rotate_Command", {{10, 10}, {20, 10}}); }
  // Points the pointer at angle degrees from +x, radius away from the centre.
  std::pair<double, double> Toward(double degrees, double radius = 40) {
    return {10 + radius * std::cos(Radians(degrees)), 10 + radius * std::sin(Radians(degrees))};
  }
  // The line's direction in degrees, once posted messages are delivered.
  double LineDegrees(size_t index = 0) {
    session->Pump();
    const nlohmann::json lines = Lines();
    const auto [x0, y0] = shell::testing::Start(lines[index]);
    const auto [x1, y1] = shell::testing::End(lines[index]);
    // atan2 gives the direction from -180 to 180, so a turn to the right reads as negative, and a
    // line pointing along -x may come out with either sign.
    return std::atan2(y1 - y0, x1 - x0) * 180.0 / kPi;
  }
};

TEST_F(mover_Rotate, TheFieldsShowTheSweepAndTheArmsDirectionAndOneClickIsOneStep) {
  struct Case {
    double pointerX, pointerY;
    double shownRotation, shownPosition, lineDegrees;
  } cases[] = {
      {10, 20, kPi / 2, kPi / 2, 90},         // a quarter turn to the left
      {10, 0, kPi / 2, 3 * kPi / 2, -90},     // to the right: shown as its size, the arm at 3/2 pi
  };
  for (const Case& c : cases) {
    StartAtCentre();
    EXPECT_EQ(Prompt(), L"Click the rotation point, or type the rotation angle.");
    const nlohmann::json before = Drawing();
    Move(c.pointerX, c.pointerY);
    EXPECT_NEAR(Field(IDC_ROTATE_ANGLE), c.shownRotation, 1e-9);
    EXPECT_NEAR(Field(IDC_ROTATE_POSITION), c.shownPosition, 1e-9);
    EXPECT_EQ(Drawing(), before) << "nothing in the document turns before the commit";
    EXPECT_FALSE(Dump()["display"]["selectedElementList"]["transform"].is_null());
    Click(c.pointerX, c.pointerY);
    EXPECT_NEAR(LineDegrees(), c.lineDegrees, 1e-9);
    EXPECT_EQ(shell::testing::Start(Lines()[0]), std::make_pair(10.0, 10.0)) << "about the centre";
    ASSERT_EQ(UndoSteps(), 1u);
    EXPECT_EQ(Dump()["undo"][0]["textId"], kUndoRotate);
    EXPECT_EQ(session->ActiveCommandName(), "") << "started on a selection it ends after one commit";
    // The line is put back by undo, so the comparison covers the whole element data and not just
    // its direction.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Drawing()["elements"], before["elements"]);
    Fresh();
  }
}

TEST_F(mover_Rotate, AStepRoundsTheRotationAtTheHalfStepOnBothSides) {
  struct Case {
    double pointerDegrees, lineDegrees;
  } cases[] = {{22, 15}, {23, 30}, {-22, -15}, {-23, -30}, {7, 0}};
  for (const Case& c : cases) {
    StartAtCentre();
    Type(IDC_ROTATE_STEP, "15");
    const auto [x, y] = Toward(c.pointerDegrees);
    Move(x, y);
    EXPECT_NEAR(Field(IDC_ROTATE_ANGLE), Radians(std::fabs(c.lineDegrees)), 1e-9) << c.pointerDegrees;
    Click(x, y);
    EXPECT_NEAR(LineDegrees(), c.lineDegrees, 1e-9) << c.pointerDegrees;
    Fresh();
  }
}

TEST_F(mover_Rotate, AStepChosenFromTheListRoundsAsATypedOne) {
  StartAtCentre();
  std::string error;
  // Picks an entry from the step list instead of typing one; the field must then hold its value in
  // radians like any other.
  ASSERT_TRUE(session->ChooseInRibbon(IDC_ROTATE_STEP, "#2", &error)) << error;  // 45 degrees
  EXPECT_NEAR(Field(IDC_ROTATE_STEP), Radians(45), 1e-9);
  const auto [x, y] = Toward(70);
  Move(x, y);
  EXPECT_NEAR(Field(IDC_ROTATE_ANGLE), Radians(90), 1e-9) << "70 degrees round to two steps of 45";
  Click(x, y);
  EXPECT_NEAR(LineDegrees(), 90, 1e-9);
}

TEST_F(mover_Rotate, ATypedRotationIsTakenAsItsSizeAndThePointerChoosesItsSense) {
  // The pointer at 20 or -20 degrees gives the sense alone; the size stays at the typed 30, so the
  // line ends at 30 or -30.
  for (double side : {20.0, -20.0}) {
    StartAtCentre();
    Type(IDC_ROTATE_ANGLE, "-30");
    BOOL locked = FALSE;
    EXPECT_NEAR(Field(IDC_ROTATE_ANGLE, &locked), Radians(30), 1e-9);
    EXPECT_TRUE(locked);
    EXPECT_EQ(Prompt(), L"Click on the side to rotate to.");
    const auto [x, y] = Toward(side);
    ClickPoints(*session, {{x, y}});
    EXPECT_NEAR(LineDegrees(), side > 0 ? 30.0 : -30.0, 1e-9);
    Fresh();
  }
}

// Whole turns fall out of what the fields show, at once however many there are; a rotation
// beyond any a drawing can show is refused at the field.
TEST_F(mover_Rotate, ARotationOfManyTurnsShowsWithinOneTurnAndAnAbsurdOneIsRefused) {
  StartAtCentre();
  // 3630 = 10 * 360 + 30, and both fields must show the remaining 30 degrees.
  Type(IDC_ROTATE_ANGLE, "3630");  // ten turns and 30 degrees
  const auto [x, y] = Toward(20);
  Move(x, y);
  EXPECT_NEAR(Field(IDC_ROTATE_ANGLE), Radians(30), 1e-9);
  EXPECT_NEAR(Field(IDC_ROTATE_POSITION), Radians(30), 1e-9);
  for (const char* absurd : {"1e15", "1e300", "-1e300", "nan", "inf"}) {
    const size_t beeps = Beeps();
    // After each refusal the position field must still give 30 degrees, which shows that the
    // accepted rotation is kept and not cleared by the bad text.
    TypeRefused(IDC_ROTATE_ANGLE, absurd);
    EXPECT_EQ(Beeps(), beeps + 1) << absurd;
    Move(x, y);
    EXPECT_NEAR(Field(IDC_ROTATE_POSITION), Radians(30), 1e-9) << absurd;
  }
  Click(x, y);
  EXPECT_NEAR(LineDegrees(), 30.0, 1e-6);
}

TEST_F(mover_Rotate, TypingZeroAsTheRotationDoesNothing) {
  StartAtCentre();
  const auto [x, y] = Toward(40);
  Move(x, y);
  const nlohmann::json before = Drawing();
  Type(IDC_ROTATE_ANGLE, "0");
  // The prompt for a locked rotation would ask for a side to rotate to; this one shows that zero
  // has set no lock.
  EXPECT_EQ(Prompt(), L"Click the rotation point, or type the rotation angle.");
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  Click(x, y);
  // No step or typed value applies, so the result carries the pixel rounding of the pointer, which
  // the wide tolerance allows for.
  EXPECT_NEAR(LineDegrees(), 40.0, 0.2) << "the pointer still gives the rotation";
}

TEST_F(mover_Rotate, APositionAngleTypedForTheRotationPointCommitsAtOnce) {
  StartAtCentre();
  Move(30, 30);
  // The line began along +x and so did the arm, so a position of 90 degrees is also a rotation of
  // 90.
  Type(IDC_ROTATE_POSITION, "90");
  EXPECT_NEAR(LineDegrees(), 90.0, 1e-9);
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(mover_Rotate, APositionAngleTypedForTheStartDirectionIsWhereStepsCountFrom) {
  Select({line});
  StartCommand("Rotate_Command");
  ClickPoints(*session, {{10, 10}});
  Move(30, 12);
  // Typed in place of the position point, so the arm starts at 90 degrees and not at the pointer's
  // direction.
  Type(IDC_ROTATE_POSITION, "90");
  EXPECT_EQ(Prompt(), L"Click the rotation point, or type the rotation angle.");
  Type(IDC_ROTATE_STEP, "45");
  // 140 - 90 = 50 degrees, which rounds to one step of 45. Counted from +x it would be 140, or
  // three steps, and the line would end at 135.
  const auto [x, y] = Toward(140);  // 50 degrees from the typed start: one step
  ClickPoints(*session, {{x, y}});
  EXPECT_NEAR(LineDegrees(), 45.0, 1e-9);
}

TEST_F(mover_Rotate, CopyModePlacesOneRotatedCopyPerClickEachFromTheLastArm) {
  StartAtCentre();
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(kCopyBox, &error)) << error;
  // The clicks put the arm at 90 and then at 180 degrees. Each copy turns by the quarter since the
  // previous arm, so the copies lie at 90 and 180.
  ClickPoints(*session, {{10, 20}, {0, 10}});
  session->Pump();
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_NEAR(LineDegrees(0), 0.0, 1e-9) << "the source stays";
  EXPECT_NEAR(LineDegrees(1), 90.0, 1e-9);
  // The sign is dropped because a direction along -x can read as 180 or -180.
  EXPECT_NEAR(std::fabs(LineDegrees(2)), 180.0, 1e-9) << "a quarter turn from the last arm";
  EXPECT_EQ(UndoSteps(), 2u) << "one step per copy";
  EXPECT_EQ(session->ActiveCommandName(), "Rotate_Command");
}

TEST_F(mover_Rotate, TheArmElementNeverJoinsTheDocument) {
  StartAtCentre();
  Move(10, 20);
  EXPECT_EQ(Dump()["elements"].size(), 1u) << "while the arm is drawn";
  EXPECT_FALSE(Dump()["display"]["dynamics"].empty());
  RightClick(10, 20);
  session->Pump();
  EXPECT_EQ(Dump()["elements"].size(), 1u);
  EXPECT_EQ(UndoSteps(), 0u) << "a right click before the commit leaves no step";
  EXPECT_EQ(session->ActiveCommandName(), "");

  Fresh();
  StartAtCentre();
  ClickPoints(*session, {{10, 20}});
  session->Pump();
  EXPECT_EQ(Dump()["elements"].size(), 1u) << "after the commit";
}

TEST_F(mover_Rotate, ConnectedElementsTurnTogetherAsOneRigidShape) {
  drawcore::Line* beam = AddLine(20, 10, 20, 15);
  solvekit::RelationshipSpec connect;
  connect.kind = solvekit::RelKind::Connect;
  // Ties key point 1 of line, its end at (20, 10), to key point 0 of beam, its start at the same
  // place.
  connect.members = {{line->Identity(), 1}, {beam->Identity(), 0}};
  ASSERT_EQ(solvekit::CreateRelationship(connect, nullptr), S_OK);
  Select({beam});
  StartAtCentre();
  ClickPoints(*session, {{10, 20}});
  session->Pump();
  const nlohmann::json lines = Lines();
  const auto expectAt = [](std::pair<double, double> point, double x, double y) {
    EXPECT_NEAR(point.first, x, 1e-9);
    EXPECT_NEAR(point.second, y, 1e-9);
  };
  expectAt(End(lines[0]), 10, 20);
  expectAt(Start(lines[1]), 10, 20);  // turned once, not dragged along and turned again
  // The beam's end (20, 15) lies (10, 5) from the centre; a quarter turn makes that (-5, 10),
  // hence (5, 20).
  expectAt(End(lines[1]), 5, 20);
}

TEST_F(mover_Rotate, TheCentreAndThePositionPointSnapToWhatTheySense) {
  AddLine(30, 30, 40, 30);
  Doc()->Undo().Clear();
  Select({line});
  StartCommand("Rotate_Command");
  Move(30.2, 29.9);
  Click(30.2, 29.9);  // the centre senses the other line's start (30, 30)
  Move(39.8, 30.2);
  Click(39.8, 30.2);  // the position point its end: the rotation starts along +x
  Move(30, 50);
  // Relative to (30, 30) the line's start (10, 10) is (-20, -20) and turns to (20, -20), hence
  // (50, 10); its end (20, 10) goes to (50, 20). An unsnapped centre would miss these by far more
  // than the tolerance.
  Click(30, 50);  // a quarter turn about (30, 30)
  session->Pump();
  const nlohmann::json lines = Lines();
  ASSERT_EQ(lines.size(), 2u) << "the arm element never joins the document";
  const auto [x0, y0] = shell::testing::Start(lines[0]);
  const auto [x1, y1] = shell::testing::End(lines[0]);
  EXPECT_NEAR(x0, 50, 1e-9);
  EXPECT_NEAR(y0, 10, 1e-9);
  EXPECT_NEAR(x1, 50, 1e-9);
  EXPECT_NEAR(y1, 20, 1e-9);
}

}  // namespace
}  // namespace mover_testing
