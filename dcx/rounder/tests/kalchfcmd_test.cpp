// The chamfer command as the user meets it: two lines picked, the chamfer following the
// pointer with its marks, up to two locked values, a click or a stroke that places it as one
// undo step with the lines trimmed to it.
#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/command_interfaces.h"
#include "planar/lines.h"
#include "rounderfixture.h"
#include "rounderids.h"
#include "verbframe/vexdisplaybitmap.h"

namespace rounder_testing {
namespace {

constexpr double kChamferTestPi = 3.14159265358979323846;
constexpr const wchar_t* kChamferFirstPrompt = L"Click the first line to chamfer, or drag across two lines.";
constexpr const wchar_t* kChamferPlacePrompt = L"Click on the side to place the chamfer, or type its setbacks or angle.";

class rounder_Chamfer : public RounderSession {
 protected:
  // The lines shown over the drawing: the chamfer first, its bisector, the line to the corner.
  std::vector<G2dLine> ShownLines() {
    std::vector<G2dLine> lines;
    for (const VexDisplayGType2d::Curve* c : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity()))
      if (c->kind == G2D_KIND_LINE) lines.push_back(c->record.line);
    return lines;
  }
  size_t ShownMarks() { return VexDisplayBitmap::ShownIn(session->DocumentView()->Identity()).size(); }
  static tagGPosition2d EndOf(const G2dLine& line, double t) {
    return {line.base.x + line.direction.x * t, line.base.y + line.direction.y * t};
  }
};

TEST_F(rounder_Chamfer, TheChamferFollowsWithItsMarksAndAClickPlacesItTrimmedAsOneStepThatUndoesExactly) {
  Corner();
  const nlohmann::json before = Drawing();
  Begin("Chamfer_Command");
  EXPECT_EQ(Prompt(), kChamferFirstPrompt);
  PickBoth();
  EXPECT_EQ(Prompt(), kChamferPlacePrompt);
  Move(20, 20);
  // A symmetric chamfer through the pointer from (30, 10) to (10, 30), the bisector from the
  // corner through the pointer, the line from the chamfer's start to the corner.
  auto shows = [&](tagGPosition2d from, tagGPosition2d through) {
    for (const G2dLine& line : ShownLines()) {
      const tagGPosition2d start = EndOf(line, line.t0);
      double t = 0.0, distance = 0.0;
      tagGPosition2d foot{};
      int status = 0;
      G2dLinePointDistance(&line, &through, &foot, &distance, &status);
      G2dLineParamOfPoint(&line, &through, &t, &status);
      if (NumDistance2d(start, from) < 1e-9 && distance < 1e-9 && t >= line.t0 && t <= line.t1) return true;
    }
    return false;
  };
  EXPECT_TRUE(shows({30, 10}, {10, 30})) << "the chamfer";
  EXPECT_TRUE(shows({10, 10}, {20, 20})) << "the bisector";
  EXPECT_TRUE(shows({30, 10}, {10, 10})) << "the line to the corner";
  EXPECT_EQ(ShownArcs().size(), 1u) << "the angle arc";
  EXPECT_EQ(ShownMarks(), 2u) << "the marks A and B";
  session->Pump();
  EXPECT_NEAR(Field(IDC_CHAMFER_ANGLE), kChamferTestPi / 4, 1e-9);
  EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_A), 20, 1e-9);
  Move(15, 15);
  Click(15, 15);

  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_NEAR(floor->Start().x, 20, 1e-9) << "the floor trimmed to the chamfer";
  EXPECT_NEAR(wall->Start().y, 20, 1e-9) << "the wall trimmed to the chamfer";
  EXPECT_EQ(RelationshipKinds(), std::vector<std::string>{"chamfer"});
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Chamfer"});
  EXPECT_FALSE(shows({20, 10}, {10, 20})) << "the placed chamfer is no longer dynamics";
  EXPECT_TRUE(ShownArcs().empty());
  EXPECT_EQ(ShownMarks(), 0u);
  EXPECT_EQ(Prompt(), kChamferFirstPrompt);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
}

TEST_F(rounder_Chamfer, TypedSetbacksPlaceTheChamferAtTheClickAndAThirdValueReleasesOne) {
  Corner();
  Begin("Chamfer_Command");
  PickBoth();
  Type(IDC_CHAMFER_SETBACK_A, "5");
  Type(IDC_CHAMFER_SETBACK_B, "8");
  Move(20, 20);
  Click(20, 20);
  EXPECT_NEAR(floor->Start().x, 15, 1e-9);
  EXPECT_NEAR(wall->Start().y, 18, 1e-9);
  EXPECT_EQ(RelationshipKinds(), std::vector<std::string>{"chamfer"});

  // Typed values are kept for the next chamfer; a typed angle releases B: the angle and A
  // decide (B = 5 sin 30 / sin 60).
  drawcore::Line* roof = AddLine(30, 50, 70, 50);
  drawcore::Line* side = AddLine(70, 50, 70, 20);
  Type(IDC_CHAMFER_ANGLE, "30");
  Move(50, 50);
  Click(50, 50);
  Move(70, 30);
  Click(70, 30);
  Move(65, 45);
  Click(65, 45);
  EXPECT_NEAR(roof->End().x, 65, 1e-9);
  EXPECT_NEAR(side->Start().y, 50 - 5 * 0.5 / std::sqrt(0.75), 1e-9);
  EXPECT_EQ(RelationshipKinds(), (std::vector<std::string>{"chamfer", "chamfer"}));
}

TEST_F(rounder_Chamfer, RefusedValuesBeepAndKeepThePreviousOnes) {
  Corner();
  Begin("Chamfer_Command");
  PickBoth();
  Type(IDC_CHAMFER_ANGLE, "30");
  size_t beeps = Beeps();
  Type(IDC_CHAMFER_ANGLE, "90");
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_NEAR(Field(IDC_CHAMFER_ANGLE), kChamferTestPi / 6, 1e-9);
  beeps = Beeps();
  Type(IDC_CHAMFER_SETBACK_A, "70");  // longer than both lines reach
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(MessageBoxes(IDS_CHAMFER_DOES_NOT_FIT), 1u);
  BOOL locked = TRUE;
  EXPECT_NE(Field(IDC_CHAMFER_SETBACK_A, &locked), 70.0);
  EXPECT_FALSE(locked);
  Type(IDC_CHAMFER_SETBACK_A, "-6");  // taken as its size
  EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_A, &locked), 6, 1e-9);
  EXPECT_TRUE(locked);
  TypeRefused(IDC_CHAMFER_SETBACK_A, "abc");  // no value: nothing changes
  EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_A, &locked), 6, 1e-9);
  EXPECT_TRUE(locked);
  EXPECT_NEAR(Field(IDC_CHAMFER_ANGLE, &locked), kChamferTestPi / 6, 1e-9);
  EXPECT_TRUE(locked);
}

TEST_F(rounder_Chamfer, AStrokeAcrossTwoLinesLocksBothSetbacksAndPlacesTheChamferAtOnce) {
  Corner();
  Begin("Chamfer_Command");
  session->Drag(30, 5, 5, 40, 10);  // crosses the floor 16.43 from the corner... see below
  ASSERT_EQ(Lines().size(), 3u);
  // The stroke from (30, 5) to (5, 40) crosses y = 10 at x = 30 - 25 * 5 / 35 and x = 10 at
  // y = 5 + 35 * 20 / 25.
  EXPECT_NEAR(floor->Start().x, 30 - 25.0 * 5 / 35, 1e-9);
  EXPECT_NEAR(wall->Start().y, 5 + 35.0 * 20 / 25, 1e-9);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Chamfer"});
}

TEST_F(rounder_Chamfer, OnlyPlainLinesOfTheDocumentArePickedAndParallelLinesAreNoPair) {
  AddArc(40, 40, 8, 0, 1.5);
  AddCircle(60, 40, 5);
  AddEllipse(20, 45, 8, 4);
  AddBspline({20, 30}, {30, 50}, {40, 30});  // through (30, 40)
  drawcore::Line* floor = AddLine(10, 10, 60, 10);
  AddLine(10, 20, 60, 20);
  Begin("Chamfer_Command");
  for (const tagGPosition2d& at :
       {tagGPosition2d{48, 40}, tagGPosition2d{65, 40}, tagGPosition2d{28, 45}, tagGPosition2d{30, 40}}) {
    Move(at.x, at.y);
    Click(at.x, at.y);
  }
  EXPECT_TRUE(Highlighted().empty()) << "an arc, a circle, an ellipse or a B-spline curve is never picked";
  Move(30, 10);
  Click(30, 10);
  Move(30, 20);
  Click(30, 20);
  EXPECT_EQ(Highlighted(), std::vector<long>{floor->Id()});
}

TEST_F(rounder_Chamfer, ASelectSetOfTwoLinesStartsWithBothPickedAndIsLeftEmpty) {
  Corner();
  drawcore::Element* circle = AddCircle(40, 40, 5);
  Select({floor, wall, circle});
  Begin("Chamfer_Command");
  EXPECT_EQ(Highlighted(), (std::vector<long>{floor->Id(), wall->Id()}));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Prompt(), kChamferPlacePrompt);
}

TEST_F(rounder_Chamfer, ADoesNotFitChamferAtTheCommitIsDroppedWithTheMessageAndTheCommandStartsOver) {
  Corner();
  const nlohmann::json before = Drawing();
  Begin("Chamfer_Command");
  PickBoth();
  Type(IDC_CHAMFER_SETBACK_A, "45");  // within the floor's reach of 50
  Type(IDC_CHAMFER_SETBACK_B, "45");  // within the floor's reach of 50 too, beyond the wall's 40
  Move(20, 20);
  Click(20, 20);
  EXPECT_EQ(MessageBoxes(IDS_CHAMFER_DOES_NOT_FIT), 1u);
  EXPECT_EQ(Drawing(), before) << "nothing placed, the temporary chamfer gone";
  EXPECT_EQ(Prompt(), kChamferFirstPrompt);
}

TEST_F(rounder_Chamfer, OneClickWhereTwoLinesCrossPicksBoth) {
  floor = AddLine(0, 10, 60, 10);
  wall = AddLine(10, 0, 10, 50);
  Begin("Chamfer_Command");
  Move(10, 10);
  Click(10, 10);
  EXPECT_EQ(Highlighted(), (std::vector<long>{floor->Id(), wall->Id()}));
  EXPECT_EQ(Prompt(), kChamferPlacePrompt);
}

// The angle offered when the picks are complete cuts the corner the picks lie in
// symmetrically (its sign only tells the side); unlocked, it then follows the pointer into
// the corner the pointer is in. The lines cross at 60 degrees at (10, 10).
TEST_F(rounder_Chamfer, TheOfferedAngleCutsThePickedCornerSymmetricallyAndThenFollowsThePointer) {
  const double rise = std::sqrt(3.0);
  floor = AddLine(0, 10, 60, 10);
  AddLine(0, 10 - 10 * rise, 30, 10 + 20 * rise);
  struct OfferCase {
    const char* corner;
    tagGPosition2d onSlope;
    double angle;
  } cases[] = {
      {"the acute corner", {20, 10 + 10 * rise}, kChamferTestPi / 3},
      {"the obtuse corner", {5, 10 - 5 * rise}, kChamferTestPi / 6},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.corner);
    Begin("Chamfer_Command");
    Move(40, 10);
    Click(40, 10);
    Move(c.onSlope.x, c.onSlope.y);
    Click(c.onSlope.x, c.onSlope.y);
    BOOL locked = TRUE;
    EXPECT_NEAR(std::abs(Field(IDC_CHAMFER_ANGLE, &locked)), c.angle, 1e-9);
    EXPECT_FALSE(locked);
  }
  Move(40, 12);
  EXPECT_NEAR(Field(IDC_CHAMFER_ANGLE), kChamferTestPi / 3, 1e-9) << "the pointer in the acute corner";
  Move(8, 12);
  EXPECT_NEAR(Field(IDC_CHAMFER_ANGLE), kChamferTestPi / 6, 1e-9) << "the pointer in the obtuse corner";
}

TEST_F(rounder_Chamfer, ARightClickDropsThePicksAndNeitherTheChamferNorTheSensingCopiesStay) {
  Corner();
  const nlohmann::json before = Drawing();
  Begin("Chamfer_Command");
  PickBoth();
  Move(20, 20);
  ASSERT_FALSE(ShownLines().empty());
  EXPECT_EQ(Lines().size(), 2u) << "the temporary chamfer and the copies are free";
  RightClick(20, 20);
  EXPECT_TRUE(Highlighted().empty());
  // Only the drawing's own lines may still show (the hover highlight), none of the chamfer's.
  for (const G2dLine& shown : ShownLines())
    EXPECT_TRUE(NumDistance2d(shown.base, {10, 10}) < 1e-9 &&
                (NumDistance2d(shown.direction, {1, 0}) < 1e-9 || NumDistance2d(shown.direction, {0, 1}) < 1e-9))
        << "a line of the chamfer's still shows from " << shown.base.x << ", " << shown.base.y;
  EXPECT_EQ(Prompt(), kChamferFirstPrompt);
  EXPECT_EQ(Drawing(), before);
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(rounder_Chamfer, TheMarksStillDrawAfterTheCommandSleptAndWoke) {
  Corner();
  Begin("Chamfer_Command");
  PickBoth();
  Move(20, 20);
  ASSERT_EQ(ShownMarks(), 2u);
  IVexCommand* command = nullptr;
  ASSERT_EQ(session->ActiveCommand()->QueryInterface(IID_IVexCommand, reinterpret_cast<void**>(&command)), S_OK);
  ASSERT_EQ(command->Sleep(0), S_OK);
  EXPECT_EQ(ShownMarks(), 0u);
  ASSERT_EQ(command->WakeUp(0), S_OK);
  command->Release();
  const size_t errors = Errors();
  Move(22, 22);
  const auto shown = VexDisplayBitmap::ShownIn(session->DocumentView()->Identity());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].name, L"IDB_CHAMFA");
  EXPECT_EQ(shown[1].name, L"IDB_CHAMFB");
  EXPECT_EQ(Errors(), errors) << "no deleted bitmap was drawn";
}

}  // namespace
}  // namespace rounder_testing
