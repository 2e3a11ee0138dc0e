/*
 * Drives the modify ellipse command through typed ribbon values and dragged handles, and reads the
 * outcome back from the ellipses, the ribbon fields, the undo list and the relationships. Tests
 * put ellipses in directly, start the command for them, then type or drag; a later selection goes
 * through Reselect while the command runs. Most checks compare a whole Shape, so a change that
 * should touch one axis also shows that centre, other axis and angle came out right. Where a test
 * loops over cases, each begins with Fresh and creates its ellipses anew, since the one before has
 * changed them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/elements/ellipse.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/ellipses.h"
#include "reshaperfixture.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

constexpr double kNear = 1e-6;

// The angle is in radians, as the typed "90 deg" case shows by expecting half of pi.
struct Shape {
  double cx, cy, major, minor, angle;  // half axes
};

// The modify ellipse command on ellipses of the session. Handles are dragged through the
// line fixture's select-tool order of calls.
class reshaper_ModifyEllipse : public ModifySession {
 protected:
  reshaper_ModifyEllipse() : ModifySession("ModifyEllipse_Command") {}

  drawcore::Ellipse* AddEllipse(Shape s, bool ccw = true) {
    G2dEllipse record{};
    tagGPosition2d centre{s.cx, s.cy};
    int status = 0;
    // This call takes full axis lengths while Shape holds half axes, hence the doubling: kFlat
    // passes 60 and 20.
    G2dEllipseFromCenterAxes(&centre, 2 * s.major, 2 * s.minor, s.angle, &record, &status);
    // Sense 0 makes the ellipse clockwise. The shape stays the same, but the minor end numbered 2
    // changes sides, from (50, 60) to (50, 40) for kFlat.
    if (!ccw) G2dEllipseSetSense(&record, 0, &status);
    EXPECT_EQ(status, 0);
    return PutDirectly(drawcore::Ellipse::Create(record));
  }
  static Shape ShapeOf(drawcore::Ellipse* ellipse) {
    Shape s{};
    ellipse->GetCenter(&s.cx, &s.cy);
    ellipse->GetMajorRadius(&s.major);
    ellipse->GetMinorRadius(&s.minor);
    ellipse->GetAngle(&s.angle);
    return s;
  }
  static void ExpectShape(drawcore::Ellipse* ellipse, Shape expected, const std::string& what) {
    Shape s = ShapeOf(ellipse);
    EXPECT_NEAR(s.cx, expected.cx, kNear) << what;
    EXPECT_NEAR(s.cy, expected.cy, kNear) << what;
    EXPECT_NEAR(s.major, expected.major, kNear) << what;
    EXPECT_NEAR(s.minor, expected.minor, kNear) << what;
    EXPECT_NEAR(s.angle, expected.angle, kNear) << what;
  }
};

const Shape kFlat{50, 50, 30, 10, 0};  // handles: 1 (80, 50), 2 (50, 60), 3 (20, 50), 4 (50, 40)

TEST_F(reshaper_ModifyEllipse, TheRibbonShowsTheValuesAllSelectedEllipsesShare) {
  struct Case {
    const char* what;
    Shape second;
    double major, minor, angle;
  };
  // A value the two ellipses don't share is expected as 0: minor axes of 10 and 12 give 0, while
  // the major axis and angle still show. The last case differs by 1e-10 and must count as equal.
  // The centres differ in every case and have no part in this.
  const Case cases[] = {
      {"all equal", {120, 50, 30, 10, 0.5}, 30, 10, 0.5},
      {"other minor", {120, 50, 30, 12, 0.5}, 30, 0, 0.5},
      {"other angle", {120, 50, 30, 10, 0.7}, 30, 10, 0},
      {"other major within tolerance", {120, 50, 30 + 1e-10, 10, 0.5}, 30, 10, 0.5},
  };
  for (const Case& c : cases) {
    Fresh();
    drawcore::Ellipse* a = AddEllipse({50, 50, 30, 10, 0.5});
    drawcore::Ellipse* b = AddEllipse(c.second);
    ExpectSharedValuesAndNoHandles({a->Identity(), b->Identity()},
                                   {{IDC_ELLIPSE_MAJOR, c.major}, {IDC_ELLIPSE_MINOR, c.minor}, {IDC_ELLIPSE_ANGLE, c.angle}}, 50, 50, c.what);
  }
}

TEST_F(reshaper_ModifyEllipse, OneEllipseShowsItsCentreAxisEndsAndScaleHandle) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  StartFor({ellipse->Identity()});
  EXPECT_NEAR(Field(IDC_ELLIPSE_MAJOR), 30, 1e-9);
  EXPECT_NEAR(Field(IDC_ELLIPSE_MINOR), 10, 1e-9);
  // Both the cosine and the sine of 45°, which puts the scale handle at about (71.21, 57.07),
  // between the major end 1 and the minor end 2.
  const double c = std::sqrt(0.5);
  struct Case {
    double x, y;
    LONG handle;
  } cases[] = {{50, 50, 0}, {80, 50, 1}, {50, 60, 2}, {20, 50, 3}, {50, 40, 4}, {50 + 30 * c, 50 + 10 * c, 5}};
  for (const Case& h : cases) EXPECT_EQ(HandleAt(h.x, h.y), h.handle) << h.x << "," << h.y;
  EXPECT_EQ(UndoText(), L"Modify Ellipse");
}

TEST_F(reshaper_ModifyEllipse, ATypedValueReshapesEverySelectedEllipseInOneUndoStep) {
  struct Case {
    int field;
    const char* typed;
    Shape expected;  // of the first ellipse, the second keeps its centre alike
  };
  // Typed lengths are half axes, so "40" gives a major of 40 with the centre kept, unlike a
  // dragged axis end, which shifts the centre.
  const Case cases[] = {
      {IDC_ELLIPSE_MAJOR, "40", {50, 50, 40, 10, 0}},
      {IDC_ELLIPSE_MINOR, "5", {50, 50, 30, 5, 0}},
      {IDC_ELLIPSE_ANGLE, "90 deg", {50, 50, 30, 10, std::acos(-1.0) / 2}},
  };
  for (const Case& c : cases) {
    Fresh();
    drawcore::Ellipse* a = AddEllipse(kFlat);
    drawcore::Ellipse* b = AddEllipse({150, 50, 30, 10, 0});
    StartFor({a->Identity(), b->Identity()});
    // Both counts are taken after the command has started, so whatever starting it adds doesn't
    // count. Two ellipses changed by one entry must add a single step, and one Undo must restore
    // both.
    const size_t steps = UndoNames().size(), beeps = Beeps();
    Type(c.field, c.typed);
    ExpectShape(a, c.expected, c.typed);
    ExpectShape(b, {150, 50, c.expected.major, c.expected.minor, c.expected.angle}, c.typed);
    EXPECT_EQ(Beeps(), beeps) << c.typed;
    ASSERT_EQ(UndoNames().size(), steps + 1) << c.typed;
    EXPECT_EQ(UndoNames().front(), L"Modify Ellipse");
    std::string error;
    ASSERT_TRUE(session->Undo(1, &error)) << error;
    ExpectShape(a, kFlat, std::string("undone: ") + c.typed);
    ExpectShape(b, {150, 50, 30, 10, 0}, std::string("undone: ") + c.typed);
  }
}

TEST_F(reshaper_ModifyEllipse, AnAxisOfNoLengthOrEqualToTheOtherIsRefusedWithABeep) {
  struct Case {
    int field;
    const char* typed;
    double previous;
  };
  // Besides zero, a value equal to the other axis is refused: 10 for the major meets the minor of
  // 10, and 30 for the minor meets the major of 30. The last number is the value from before the
  // entry.
  const Case cases[] = {{IDC_ELLIPSE_MAJOR, "0", 30}, {IDC_ELLIPSE_MINOR, "0", 10}, {IDC_ELLIPSE_MAJOR, "10", 30}, {IDC_ELLIPSE_MINOR, "30", 10}};
  for (const Case& c : cases) {
    Fresh();
    drawcore::Ellipse* ellipse = AddEllipse(kFlat);
    StartFor({ellipse->Identity()});
    ExpectTypedValueRefused(c.field, c.typed, c.previous);
    ExpectShape(ellipse, kFlat, c.typed);
  }
}

TEST_F(reshaper_ModifyEllipse, ANegativeAxisIsTakenAsTyped) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  StartFor({ellipse->Identity()});
  const size_t steps = UndoNames().size(), beeps = Beeps();
  Type(IDC_ELLIPSE_MAJOR, "-40");
  EXPECT_EQ(Beeps(), beeps) << "only values of no length are refused";
  EXPECT_EQ(UndoNames().size(), steps + 1);
  // The typed -40 is accepted as an edit, yet the ellipse reports a half axis of 40, so the sign
  // doesn't survive in its radius.
  EXPECT_NEAR(ShapeOf(ellipse).major, 40, kNear);
}

TEST_F(reshaper_ModifyEllipse, DraggingAnAxisEndMovesItAlongItsAxisWhileTheOppositeEndStays) {
  struct Case {
    const char* what;
    bool ccw;
    double fromX, fromY, toX, toY;
    Shape expected;
  };
  // Only the pointer's part along the axis counts, and the opposite end is the fixed point.
  // Dragging (80, 50) to (90, 57) ignores the 7 and spans 20 to 90, so the centre is 55 and the
  // half axis 35. For the minor end 2 the span is 40 to 64, giving centre 52 and half axis 12. The
  // clockwise case grabs end 2 at (50, 40), where that sense puts it.
  const Case cases[] = {
      {"major end 1 outward", true, 80, 50, 90, 57, {55, 50, 35, 10, 0}},
      {"major end 3 inward", true, 20, 50, 30, 45, {55, 50, 25, 10, 0}},
      {"minor end 2 outward", true, 50, 60, 45, 64, {50, 52, 30, 12, 0}},
      {"minor end 4 outward", true, 50, 40, 52, 36, {50, 48, 30, 12, 0}},
      {"minor end 2 of a clockwise ellipse", false, 50, 40, 45, 36, {50, 48, 30, 12, 0}},
  };
  for (const Case& c : cases) {
    Fresh();
    drawcore::Ellipse* ellipse = AddEllipse(kFlat, c.ccw);
    StartFor({ellipse->Identity()});
    const size_t steps = UndoNames().size();
    ASSERT_EQ(DragHandle(c.fromX, c.fromY, c.toX, c.toY), S_OK) << c.what;
    ExpectShape(ellipse, c.expected, c.what);
    ASSERT_EQ(UndoNames().size(), steps + 1) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Modify Ellipse");
    std::string error;
    ASSERT_TRUE(session->Undo(1, &error)) << error;
    ExpectShape(ellipse, kFlat, std::string("undone: ") + c.what);
  }
}

TEST_F(reshaper_ModifyEllipse, AnAxisEndDragThatWouldSwapTheAxesOrCrossTheOtherEndIsNotTaken) {
  struct Case {
    const char* what;
    double fromX, fromY, toX, toY;
  };
  // With the opposite major end at 20, a drop at 10 lies beyond it and one at 20 leaves no length.
  // A drop at 35 gives a half axis of 7.5, below the minor's 10. The minor end at 110 would give
  // (110 - 40) / 2 = 35, above the major's 30.
  const Case cases[] = {
      {"major end across the centre", 80, 50, 10, 50},
      {"major end onto the opposite end", 80, 50, 20, 50},
      {"major end shorter than the minor", 80, 50, 35, 50},
      {"minor end longer than the major", 50, 60, 50, 110},
  };
  for (const Case& c : cases) {
    Fresh();
    drawcore::Ellipse* ellipse = AddEllipse(kFlat);
    StartFor({ellipse->Identity()});
    // A drag that isn't taken still returns S_OK, so only the unchanged shape tells that it was
    // refused.
    ASSERT_EQ(DragHandle(c.fromX, c.fromY, c.toX, c.toY, 1), S_OK) << c.what;
    ExpectShape(ellipse, kFlat, c.what);
  }
}

TEST_F(reshaper_ModifyEllipse, TheScaleHandleScalesAboutTheCentreByItsFootOnTheLineThroughIt) {
  const double c = std::sqrt(0.5);
  const tagGPosition2d handle{50 + 30 * c, 50 + 10 * c};
  const tagGPosition2d along{2 * (handle.x - 50), 2 * (handle.y - 50)};  // twice the reach
  const tagGPosition2d across{-along.y / 10, along.x / 10};               // off the line
  struct Case {
    const char* what;
    double toX, toY;
    double scale;
  };
  // The scale is the pointer's foot on the line through centre and handle, measured in units of
  // the handle's distance. Twice the reach gives 2, and adding the perpendicular offset leaves
  // that at 2. A quarter of the doubled vector is half the reach and gives 0.5. Behind the centre
  // the foot would be at -0.5, and the ellipse keeps its size.
  const Case cases[] = {
      {"along the line", 50 + along.x, 50 + along.y, 2},
      {"beside the line: only the foot counts", 50 + along.x + across.x, 50 + along.y + across.y, 2},
      {"toward the centre", 50 + along.x / 4, 50 + along.y / 4, 0.5},
      {"behind the centre: nothing", 50 - along.x / 4, 50 - along.y / 4, 1},
  };
  for (const Case& k : cases) {
    Fresh();
    drawcore::Ellipse* ellipse = AddEllipse(kFlat);
    StartFor({ellipse->Identity()});
    ASSERT_EQ(DragHandle(handle.x, handle.y, k.toX, k.toY, 1), S_OK) << k.what;
    Shape s = ShapeOf(ellipse);
    EXPECT_NEAR(s.major, 30 * k.scale, 0.15) << k.what << " (the pointer lands on a pixel)";
    // The size depends on the pixel the pointer lands on, but both axes take the same factor, so
    // their ratio is held far tighter. The shape check that follows is given the measured axes and
    // therefore tests only the centre and the angle.
    EXPECT_NEAR(s.minor / s.major, 1.0 / 3, 1e-9) << k.what;
    ExpectShape(ellipse, {50, 50, s.major, s.minor, 0}, k.what);
  }
}

TEST_F(reshaper_ModifyEllipse, TheCentreAndShiftDraggedAxisEndsAreTheEllipsesOwnEdit) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  StartFor({ellipse->Identity()});
  ASSERT_EQ(DragHandle(50, 50, 60, 70), S_OK);
  ExpectShape(ellipse, {60, 70, 30, 10, 0}, "the centre moves the ellipse");
  Reselect({ellipse->Identity()});
  // After the move the major end is at (90, 70). The target (60, 100) is straight above the centre
  // at the same distance of 30, so only the angle changes.
  ASSERT_EQ(DragHandle(90, 70, 60, 100, 4, 1), S_OK);  // Shift
  ExpectShape(ellipse, {60, 70, 30, 10, std::acos(-1.0) / 2}, "the major axis turns to the pointer, centre kept");
}

TEST_F(reshaper_ModifyEllipse, DraggingTheEllipseOffItsHandlesChangesNothing) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  StartFor({ellipse->Identity()});
  // At 120° of the parameter the point is about (35, 58.66), between the minor end 2 at 90° and
  // the major end 3 at 180°, away from the scale handle at 45°.
  const double on = 2 * std::acos(-1.0) / 3;
  const double x = 50 + 30 * std::cos(on), y = 50 + 10 * std::sin(on);
  ASSERT_EQ(HandleAt(x, y), -1) << "on the ellipse, off its handles";
  ASSERT_EQ(DragHandle(x, y, x + 10, y + 10), S_OK);
  ExpectShape(ellipse, kFlat, "no handle dragged");
}

TEST_F(reshaper_ModifyEllipse, OnlyTheDraggedPointIsTheCommandsOwnKeyPoint) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  StartFor({ellipse->Identity()});
  // The key points are asked of the command's handle object itself through a second interface, not
  // of the ellipse.
  auto own = handles.As<IVexKeypointEdit>(IID_IVexKeypointEdit);
  ASSERT_TRUE(own);
  tagGPosition position{};
  LONG type = 0;
  for (LONG index = 0; index < 12; ++index)
    EXPECT_EQ(own->GetKeyPoint(index, &position, &type, 0), E_FAIL) << "no drag under way: " << index;
  POINT end = session->ToDevice(80, 50), away = session->ToDevice(90, 50);
  ASSERT_EQ(HandleAt(80, 50), 1);
  ASSERT_EQ(handles->DragHandle(1, nullptr, 0, 0, end.x, end.y, nullptr), S_OK);
  handles->DragHandle(3, nullptr, 0, 0, away.x, away.y, nullptr);
  // The button is still down here, since the release comes only after this loop. For the dragged
  // handle 1 just index 7 answers, with the place the end has been dragged to; the other eleven
  // must fail as they did before the press.
  for (LONG index = 0; index < 12; ++index) {
    const bool dragged = index == 1 + 6;
    EXPECT_EQ(own->GetKeyPoint(index, &position, &type, 0), dragged ? S_OK : E_FAIL) << index;
    if (dragged) {
      EXPECT_NEAR(position.x, 90, kNear);
      EXPECT_EQ(type, 0x8000);
    }
  }
  handles->DragHandle(5, nullptr, 0, 0, away.x, away.y, nullptr);
  ExpectShape(ellipse, {55, 50, 35, 10, 0}, "the dragged end");
}

TEST_F(reshaper_ModifyEllipse, AfterADragThePointerMovingOnShowsTheLiveValues) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  StartFor({ellipse->Identity()});
  ASSERT_EQ(DragHandle(80, 50, 90, 50), S_OK);
  // The pointer moves with no drag under way, and the field must show the reshaped ellipse: the
  // span 20 to 90 gives 35, not the 30 from the start.
  session->Move(10, 10);
  EXPECT_NEAR(Field(IDC_ELLIPSE_MAJOR), 35, kNear);
  EXPECT_NEAR(Field(IDC_ELLIPSE_MINOR), 10, kNear);
  EXPECT_NEAR(ShapeOf(ellipse).major, 35, kNear);
}

TEST_F(reshaper_ModifyEllipse, DroppingALockShowsTheFieldAsZeroAndUnlocked) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  StartFor({ellipse->Identity()});
  Type(IDC_ELLIPSE_MINOR, "6");
  BOOL locked = FALSE;
  EXPECT_NEAR(Field(IDC_ELLIPSE_MINOR, &locked), 6, kNear);
  EXPECT_TRUE(locked);
  std::string error;
  // Typing locked the field. Once unlocked it reads 0, which here means that no value is set and
  // not that the axis has no length.
  ASSERT_TRUE(session->UnlockRibbonField(IDC_ELLIPSE_MINOR, &error)) << error;
  EXPECT_EQ(Field(IDC_ELLIPSE_MINOR, &locked), 0);
  EXPECT_FALSE(locked);
  EXPECT_NEAR(ShapeOf(ellipse).minor, 6, kNear) << "the ellipse keeps its minor axis";
}

TEST_F(reshaper_ModifyEllipse, OtherElementsOfTheSelectionAreSkipped) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  drawcore::Line* line = AddLine(0, 0, 50, 0);
  // The line comes first in the selection, so a command that looked only at the first element
  // would fail here.
  StartFor({line->Identity(), ellipse->Identity()});
  EXPECT_NEAR(Field(IDC_ELLIPSE_MAJOR), 30, 1e-9) << "the ellipse's values alone";
  EXPECT_NEAR(Field(IDC_ELLIPSE_MINOR), 10, 1e-9);
  Type(IDC_ELLIPSE_MAJOR, "35");
  EXPECT_NEAR(ShapeOf(ellipse).major, 35, kNear);
  EXPECT_NEAR(line->End().x, 50, 1e-9) << "the line is no ellipse";
  Reselect({line->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(50, 0), -2) << "a single element that is no ellipse shows no handles";
}

TEST_F(reshaper_ModifyEllipse, ATypedAxisAFixedEllipseCannotTakeIsDroppedAndTheEllipseStays) {
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  // The Fix relationship holds the ellipse against the typed 40, and the field must go back to the
  // real 30 so that it doesn't show a value the ellipse never took.
  ASSERT_EQ(Relate(solvekit::RelKind::Fix, {ellipse->Identity()}), S_OK);
  StartFor({ellipse->Identity()});
  Type(IDC_ELLIPSE_MAJOR, "40");
  ExpectShape(ellipse, kFlat, "fixed");
  EXPECT_NEAR(Field(IDC_ELLIPSE_MAJOR), 30, kNear) << "the field shows the axis the ellipse kept";
}

TEST_F(reshaper_ModifyEllipse, WhatAnAxisEndSensesAtItsEndBecomesARelationshipOfThatEnd) {
  drawcore::Line* line = AddLine(90, 50, 120, 70);
  drawcore::Ellipse* ellipse = AddEllipse(kFlat);
  StartFor({ellipse->Identity()});
  handles->ShowHandles();
  // The drop is 0.2 and 0.1 off the line's start, but the end snaps to exactly (90, 50): the span
  // 20 to 90 gives centre 55 and half axis 35.
  ASSERT_EQ(DragHandle(80, 50, 90.2, 50.1), S_OK);
  ExpectShape(ellipse, {55, 50, 35, 10, 0}, "the end snapped to the line's end");
  ASSERT_EQ(Relationships().size(), 1u);
  Reselect({ellipse->Identity()});
  // The connected end now goes to 100 while the end at 20 stays, giving centre 60 and half axis
  // 40. The line's start must come along, which shows that the relationship belongs to the major
  // end and not to the ellipse as a whole.
  ASSERT_EQ(DragHandle(90, 50, 100, 50), S_OK);
  ExpectShape(ellipse, {60, 50, 40, 10, 0}, "the end dragged on");
  EXPECT_NEAR(line->Start().x, 100, 1e-6) << "the line's end goes with the ellipse's major end";
  EXPECT_NEAR(line->Start().y, 50, 1e-6);
}

}  // namespace
}  // namespace reshaper_testing
