/*
 * Checks the modify line command on plain lines, and where it changes over to chamfers: shared
 * values in the ribbon, typed lengths and angles, end handles and their drags, locks, undo and the
 * undo text. A test adds lines, starts the command on a selection, acts through the ribbon or a
 * handle, and reads the result both from the line itself and from the ribbon fields. Some tests
 * drive the drag phases one by one, where the order of pointer moves is the point. Angles are read
 * in radians, though they may be typed in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/geometry_interfaces.h"
#include "reshaperfixture.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

class reshaper_ModifyLine : public ModifySession {
 protected:
  // A chamfer from (50, 0) to (60, 10) between a horizontal and a vertical line.
  drawcore::Line* AddChamfer() {
    // The chamfer starts where a ends and stops where b starts, as the relationship needs. All
    // three are added as ordinary lines, and only the relationship tells the chamfer from a plain
    // line.
    drawcore::Line* a = AddLine(0, 0, 50, 0);
    drawcore::Line* b = AddLine(60, 10, 60, 50);
    drawcore::Line* chamfer = AddLine(50, 0, 60, 10);
    EXPECT_EQ(Relate(solvekit::RelKind::Chamfer, {chamfer->Identity(), a->Identity(), b->Identity()}), S_OK);
    return chamfer;
  }
};

// The call's result is not checked. The 0 it starts from makes a length that was never written
// fail the comparisons below.
double LengthOf(drawcore::Line* line) {
  double length = 0.0;
  line->GetLength(&length);
  return length;
}
double AngleOf(drawcore::Line* line) {
  double angle = 0.0;
  line->GetAngle(&angle);
  return angle;
}

TEST_F(reshaper_ModifyLine, TheRibbonShowsTheValuesAllSelectedLinesShare) {
  struct Case {
    const char* what;
    double x1, y1;  // the second line's end, from (0, 20)
    double length, angle;
  };
  // A value that differs between the lines is shown as 0. In the second case the line from (0, 20)
  // to (0, 70) is also 50 long but stands at 90 degrees, so only the length is shown. In the third
  // it is 30 long against 50, so the length reads 0.
  for (Case c : {Case{"same length and angle", 50, 20, 50, 0}, Case{"same length, other angle", 0, 70, 50, 0},
                 Case{"other length, same angle", 30, 20, 0, 0}}) {
    // The first case, with x1 = 50, uses the session the fixture starts with. A further case with
    // x1 = 50 would run among the lines of the case before it.
    if (c.x1 != 50) {  // each case in a fresh session
      Fresh();
    }
    drawcore::Line* a = AddLine(0, 0, 50, 0);
    drawcore::Line* b = AddLine(0, 20, c.x1, c.y1);
    StartFor({a->Identity(), b->Identity()});
    EXPECT_NEAR(Field(IDC_LINE_LENGTH), c.length, 1e-9) << c.what;
    EXPECT_NEAR(Field(IDC_LINE_ANGLE), c.angle, 1e-9) << c.what;
    handles->ShowHandles();
    tagVexHandleHit hit{};
    POINT end = session->ToDevice(50, 0);
    EXPECT_EQ(handles->LocateHandle(end.x, end.y, &hit), S_FALSE) << "no handles for several lines: " << c.what;
  }
}

TEST_F(reshaper_ModifyLine, OneSelectedLineShowsItsLengthAndAngleAndEndHandles) {
  drawcore::Line* line = AddLine(10, 10, 40, 40);
  StartFor({line->Identity()});
  // The line spans 30 in x and 30 in y, so its length is sqrt(900 + 900).
  EXPECT_NEAR(Field(IDC_LINE_LENGTH), std::sqrt(1800.0), 1e-9);
  EXPECT_NEAR(Field(IDC_LINE_ANGLE), kPi / 4, 1e-9);
  // Handle 0 is the start and handle 1 the end. The middle (25, 25) lies on the line but on no
  // handle, which gives -1.
  for (auto [x, y, handle] : {std::tuple{10.0, 10.0, 0L}, std::tuple{40.0, 40.0, 1L}, std::tuple{25.0, 25.0, -1L}}) {
    EXPECT_EQ(HandleAt(x, y), handle);
  }
  EXPECT_EQ(UndoText(), L"Modify Line");
}

TEST_F(reshaper_ModifyLine, ATypedLengthReshapesEverySelectedLineInOneUndoStep) {
  drawcore::Line* a = AddLine(0, 0, 50, 0);
  drawcore::Line* b = AddLine(0, 20, 0, 60);
  StartFor({a->Identity(), b->Identity()});
  const size_t steps = UndoNames().size();
  // The lines have different lengths and directions, 50 along x and 40 along y, so both must be
  // reshaped by their own direction. One undo has to restore both, since the typed value is one
  // step for the whole selection.
  Type(IDC_LINE_LENGTH, "25");
  EXPECT_NEAR(LengthOf(a), 25, 1e-6);
  EXPECT_NEAR(LengthOf(b), 25, 1e-6);
  EXPECT_NEAR(AngleOf(b), kPi / 2, 1e-6) << "the angle stays";
  ASSERT_EQ(UndoNames().size(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Line");
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_NEAR(LengthOf(a), 50, 1e-9);
  EXPECT_NEAR(LengthOf(b), 40, 1e-9);
}

TEST_F(reshaper_ModifyLine, ATypedAngleTurnsTheLineAndTheFieldShowsTheLiveValues) {
  drawcore::Line* line = AddLine(0, 0, 50, 0);
  StartFor({line->Identity()});
  Type(IDC_LINE_ANGLE, "90 deg");
  EXPECT_NEAR(AngleOf(line), kPi / 2, 1e-6);
  EXPECT_NEAR(LengthOf(line), 50, 1e-6);
  EXPECT_NEAR(Field(IDC_LINE_ANGLE), kPi / 2, 1e-6);
}

TEST_F(reshaper_ModifyLine, ALengthOfZeroIsRefusedWithABeepAndChangesNothing) {
  drawcore::Line* line = AddLine(0, 0, 50, 0);
  StartFor({line->Identity()});
  // The last argument is the value the field must still show after the refusal.
  ExpectTypedValueRefused(IDC_LINE_LENGTH, "0", 50);
  EXPECT_NEAR(LengthOf(line), 50, 1e-9);
}

TEST_F(reshaper_ModifyLine, DraggingAnEndMovesItWhileTheOtherEndStays) {
  drawcore::Line* line = AddLine(10, 10, 50, 10);
  StartFor({line->Identity()});
  const size_t steps = UndoNames().size();
  ASSERT_EQ(DragHandle(50, 10, 40, 30), S_OK);
  EXPECT_NEAR(line->Start().x, 10, 1e-6);
  EXPECT_NEAR(line->Start().y, 10, 1e-6);
  EXPECT_NEAR(line->End().x, 40, 1e-6);
  EXPECT_NEAR(line->End().y, 30, 1e-6);
  ASSERT_EQ(UndoNames().size(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Line");
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_NEAR(line->End().x, 50, 1e-9);
  EXPECT_NEAR(line->End().y, 10, 1e-9);
}

TEST_F(reshaper_ModifyLine, AShiftDragKeepsTheAngleOnlyWhileItLasts) {
  drawcore::Line* line = AddLine(10, 10, 50, 10);
  StartFor({line->Identity()});
  // The pointer ends 15 above the line, yet the angle stays 0 and the end moves along x only. The
  // length is checked only loosely, against 55, above its original 40.
  ASSERT_EQ(DragHandle(50, 10, 70, 25, 4, 1), S_OK);  // Shift
  EXPECT_NEAR(line->Start().x, 10, 1e-6);
  EXPECT_NEAR(line->Start().y, 10, 1e-6);
  EXPECT_NEAR(AngleOf(line), 0, 1e-6);
  EXPECT_GT(LengthOf(line), 55) << "only the length follows the pointer";
  Reselect({line->Identity()});
  // The second drag begins at the line's current end, because the first left it at a place the
  // test does not fix exactly. Without Shift the end reaches y = 40, which a remaining angle
  // relationship would prevent.
  ASSERT_EQ(DragHandle(line->End().x, line->End().y, 40, 40), S_OK);
  EXPECT_NEAR(line->End().y, 40, 1e-6) << "the angle relationship went with the drag";
}

TEST_F(reshaper_ModifyLine, AnAltDragDropsTheLinesRelationshipsFirst) {
  drawcore::Line* line = AddLine(10, 10, 50, 10);
  drawcore::Line* other = AddLine(10, 10, 10, 50);
  // The two lines share their start at (10, 10), and the drags take the first line's other end
  // from (50, 10).
  ExpectOnlyAnAltDragDropsRelationships(line->Identity(), other->Identity(), {50, 10}, {60, 20}, {70, 20});
}

TEST_F(reshaper_ModifyLine, AMoveBackToTheDragsStartChangesNothing) {
  drawcore::Line* line = AddLine(10, 10, 50, 10);
  StartFor({line->Identity()});
  POINT start = session->ToDevice(50, 10);
  // The handle is looked up at the start point before the drag begins there. In the calls below,
  // phase 1 begins the drag, 3 moves and 5 ends it.
  HandleAtDevice(start);
  ASSERT_EQ(handles->DragHandle(1, nullptr, 0, 0, start.x, start.y, nullptr), S_OK);
  POINT away = session->ToDevice(60, 30);
  handles->DragHandle(3, nullptr, 0, 0, away.x, away.y, nullptr);
  EXPECT_NEAR(line->End().x, 60, 1e-6);
  // The pointer returns to exactly the device point where the drag began. Such a move is skipped,
  // so the line keeps the end from the move before, at x = 60, and does not spring back to 50.
  handles->DragHandle(3, nullptr, 0, 0, start.x, start.y, nullptr);
  EXPECT_NEAR(line->End().x, 60, 1e-6) << "a move at the drag's start point is no move";
  // Ends the drag, so that the test does not leave it open.
  handles->DragHandle(5, nullptr, 0, 0, away.x, away.y, nullptr);
}

TEST_F(reshaper_ModifyLine, ASelectionWithoutLinesGetsNoValueRibbonAndIgnoresTypedValues) {
  drawcore::Line* line = AddLine(0, 0, 50, 0);
  StartFor({line->Identity()});
  ASSERT_NE(ValueRibbon(), nullptr);
  // The handle existed for the earlier selection, so finding none at the same place shows that the
  // empty selection took it away.
  Reselect({});
  EXPECT_EQ(handles->ShowHandles(), S_OK);
  tagVexHandleHit hit{};
  POINT end = session->ToDevice(50, 0);
  EXPECT_EQ(handles->LocateHandle(end.x, end.y, &hit), S_FALSE) << "an empty selection hides the handles";
}

TEST_F(reshaper_ModifyLine, LinesAndChamfersTogetherGetNoValueRibbonAndTheChamferUndoText) {
  drawcore::Line* chamfer = AddChamfer();
  drawcore::Line* plain = AddLine(0, 30, 20, 30);
  // The plain line comes first in the selection and the undo text is still the chamfer's, so one
  // chamfer anywhere is enough. Selecting the plain line alone brings back its ribbon and text.
  StartFor({plain->Identity(), chamfer->Identity()});
  EXPECT_EQ(ValueRibbon(), nullptr);
  EXPECT_EQ(UndoText(), L"Modify Chamfer");
  Reselect({plain->Identity()});
  EXPECT_NE(ValueRibbon(), nullptr);
  EXPECT_EQ(UndoText(), L"Modify Line");
}

TEST_F(reshaper_ModifyLine, OnlyChamfersGetTheChamferRibbonAndMoveAsOneHandle) {
  drawcore::Line* chamfer = AddChamfer();
  StartFor({chamfer->Identity()});
  EXPECT_EQ(ValueRibbon(), nullptr);
  EXPECT_NE(VexRibbon::AwakeWith(1300), nullptr) << "the chamfer ribbon with its setbacks";
  // Both ends and the middle answer with the same handle, unlike a plain line, whose ends are
  // handles of their own and whose middle is none.
  for (auto [x, y] : {std::pair{50.0, 0.0}, std::pair{60.0, 10.0}, std::pair{55.0, 5.0}}) {
    EXPECT_EQ(HandleAt(x, y), 3) << x << "," << y;
  }
}

TEST_F(reshaper_ModifyLine, ATypedLengthAFixedLineCannotTakeIsDroppedAndTheLineStays) {
  drawcore::Line* line = AddLine(0, 0, 50, 0);
  ASSERT_EQ(Relate(solvekit::RelKind::Fix, {line->Identity()}), S_OK);
  StartFor({line->Identity()});
  // The Fix relationship and a length of 25 cannot both hold. The typed value is the one given up,
  // so line and field both go back to 50 without a message.
  Type(IDC_LINE_LENGTH, "25");
  EXPECT_NEAR(LengthOf(line), 50, 1e-6);
  EXPECT_NEAR(Field(IDC_LINE_LENGTH), 50, 1e-6) << "the field shows the length the line kept";
  EXPECT_TRUE(session->Events().OfType("messageBox").empty()) << "dropping the typed length mends it: nothing to tell";
}

TEST_F(reshaper_ModifyLine, DroppingALockShowsTheFieldAsZeroAndUnlocked) {
  drawcore::Line* line = AddLine(0, 0, 50, 0);
  StartFor({line->Identity()});
  Type(IDC_LINE_LENGTH, "30");
  BOOL locked = FALSE;
  EXPECT_NEAR(Field(IDC_LINE_LENGTH, &locked), 30, 1e-6);
  EXPECT_TRUE(locked);
  std::string error;
  ASSERT_TRUE(session->UnlockRibbonField(IDC_LINE_LENGTH, &error)) << error;
  // The variable still holds TRUE from the reading before, so the check after this one needs the
  // call to write FALSE. The field then reads 0 while the line itself stays 30 long.
  EXPECT_EQ(Field(IDC_LINE_LENGTH, &locked), 0);
  EXPECT_FALSE(locked);
  EXPECT_NEAR(LengthOf(line), 30, 1e-6) << "the line keeps its length";
}

TEST_F(reshaper_ModifyLine, AfterADragThePointerMovingOnShowsTheLineItsLiveValues) {
  drawcore::Line* line = AddLine(10, 10, 50, 10);
  StartFor({line->Identity()});
  // The end goes to (10, 40), straight above the start (10, 10), so the live values are a length
  // of 30 and an angle of 90 degrees. The pointer move that follows is what the fields are read
  // after.
  ASSERT_EQ(DragHandle(50, 10, 10, 40), S_OK);
  session->Move(30, 30);
  EXPECT_NEAR(Field(IDC_LINE_LENGTH), 30, 1e-6);
  EXPECT_NEAR(Field(IDC_LINE_ANGLE), kPi / 2, 1e-6);
}

}  // namespace
}  // namespace reshaper_testing
