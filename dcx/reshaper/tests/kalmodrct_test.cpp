/*
 * Exercises the modify rectangle command from two ends, values typed into its ribbon and drags of
 * a rectangle's handles, and compares the outcome with the rectangle's own record. A test puts its
 * elements into the document, calls StartFor to select them and start the command, then acts
 * through Type or the handle interface that StartFor fetched, so nothing can be dragged before it.
 * Results are read back from the record, the ribbon fields with their locks, the undo names, the
 * beeps and the relationships. Tests that loop over cases call Fresh first in each round, so no
 * selection, lock or undo step carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawcore/elements/rectangle.h"
#include "reshaperfixture.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

// Rectangles in the document and the modify rectangle command started for them; drags,
// typed values and undo come from the line command's session.
class reshaper_ModifyRectangle : public ModifySession {
 protected:
  reshaper_ModifyRectangle() : ModifySession("ModifyRectangle_Command") {}

  // The point is the corner the sides start from, not the centre, and the angle is in radians. A
  // side may be negative: (10, 10) with height -20 reaches down to y = -10.
  drawcore::Rectangle* AddRectangle(double x, double y, double width, double height, double angle = 0.0) {
    return PutDirectly(drawcore::Rectangle::Create(G2dRect{{x, y}, width, height, angle}));
  }
};

// Compares the stored form, not the outline: {10, 10, 40, -20} and {10, -10, 40, 20} cover the
// same area, yet one does not pass for the other. A drag or typed value must therefore also keep
// the right origin corner and sign.
void ExpectRectangle(drawcore::Rectangle* rectangle, G2dRect expected, const std::string& what = "") {
  const G2dRect& r = rectangle->Record();
  EXPECT_NEAR(r.origin.x, expected.origin.x, 1e-6) << what;
  EXPECT_NEAR(r.origin.y, expected.origin.y, 1e-6) << what;
  EXPECT_NEAR(r.width, expected.width, 1e-6) << what;
  EXPECT_NEAR(r.height, expected.height, 1e-6) << what;
  EXPECT_NEAR(r.angle, expected.angle, 1e-6) << what;
}

TEST_F(reshaper_ModifyRectangle, TheRibbonShowsTheValuesAllSelectedRectanglesShare) {
  struct Case {
    const char* what;
    double width, height, angle;  // of the second rectangle; the first is 40 x 20 at 0.3
    double shownWidth, shownHeight, shownAngle;
  };
  // A value the two rectangles do not share is expected as 0, so 40 x 20 beside 30 x 10 shows 0
  // for both sides but still 0.3 for the angle. In the last case the widths differ by 1e-13 and
  // must count as shared, giving 40 and not 0.
  for (Case c : {Case{"all equal", 40, 20, 0.3, 40, 20, 0.3}, Case{"only the angle shared", 30, 10, 0.3, 0, 0, 0.3},
                 Case{"only the sides shared", 40, 20, 1.0, 40, 20, 0},
                 Case{"within the zero tolerance", 40 + 1e-13, 20, 0.3, 40, 20, 0.3}}) {
    Fresh();
    drawcore::Rectangle* a = AddRectangle(0, 0, 40, 20, 0.3);
    drawcore::Rectangle* b = AddRectangle(100, 100, c.width, c.height, c.angle);
    // The point (0, 0) is the first rectangle's origin corner, where handle 0 would be found if
    // that rectangle were selected alone.
    ExpectSharedValuesAndNoHandles({a->Identity(), b->Identity()},
                                   {{IDC_RECT_WIDTH, c.shownWidth}, {IDC_RECT_HEIGHT, c.shownHeight}, {IDC_RECT_ANGLE, c.shownAngle}}, 0,
                                   0, c.what);
  }
}

TEST_F(reshaper_ModifyRectangle, OneRectangleShowsItsValuesAndEightHandles) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, -20);
  StartFor({rectangle->Identity()});
  EXPECT_NEAR(Field(IDC_RECT_WIDTH), 40, 1e-9);
  EXPECT_NEAR(Field(IDC_RECT_HEIGHT), -20, 1e-9) << "the signed side";
  EXPECT_NEAR(Field(IDC_RECT_ANGLE), 0, 1e-9);
  handles->ShowHandles();
  struct Spot {
    double x, y;
    LONG handle;
  };
  // Handles 0 to 3 are the corners, from the origin along the width and then the height; 4 to 7
  // are the middles of the sides that follow each corner. Handle 5 lies between corners 1 (50, 10)
  // and 2 (50, -10), hence at (50, 0).
  for (Spot s : {Spot{10, 10, 0}, Spot{50, 10, 1}, Spot{50, -10, 2}, Spot{10, -10, 3}, Spot{30, 10, 4},
                 Spot{50, 0, 5}, Spot{30, -10, 6}, Spot{10, 0, 7}})
    EXPECT_EQ(HandleAt(s.x, s.y), s.handle) << s.x << ", " << s.y;
  EXPECT_EQ(UndoText(), L"Modify Rectangle");
}

TEST_F(reshaper_ModifyRectangle, ElementsOtherThanRectanglesAreSkipped) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20, 0.5);
  drawcore::Line* line = AddLine(200, 200, 250, 200);
  // The line goes first in the selection, so a command that took its values from the first element
  // alone would fail here.
  StartFor({line->Identity(), rectangle->Identity()});
  EXPECT_NEAR(Field(IDC_RECT_WIDTH), 40, 1e-9) << "the line neither gives nor spoils a value";
  EXPECT_NEAR(Field(IDC_RECT_HEIGHT), 20, 1e-9);
  EXPECT_NEAR(Field(IDC_RECT_ANGLE), 0.5, 1e-9);
  Type(IDC_RECT_WIDTH, "25");
  EXPECT_NEAR(rectangle->Record().width, 25, 1e-6);
  EXPECT_NEAR(line->End().x, 250, 1e-9) << "the line is left alone";
  Reselect({line->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(200, 200), -2) << "a lone line gets no handles";
}

TEST_F(reshaper_ModifyRectangle, ATypedValueReshapesEverySelectedRectangleInOneUndoStep) {
  struct Case {
    const char* what;
    int field;
    const char* typed;
    G2dRect a, b;  // expected, from 40 x 20 at (0, 0) and 30 x 10 at (100, 0) turned 0.5
  };
  // Only the typed value changes; origin, other side and angle stay each rectangle's own. For
  // "zero angle" the first rectangle already lies at 0 and only the second turns, and that still
  // has to make one undo step.
  for (Case c : {Case{"width", IDC_RECT_WIDTH, "25", {{0, 0}, 25, 20, 0}, {{100, 0}, 25, 10, 0.5}},
                 Case{"height", IDC_RECT_HEIGHT, "15", {{0, 0}, 40, 15, 0}, {{100, 0}, 30, 15, 0.5}},
                 Case{"negative height", IDC_RECT_HEIGHT, "-3", {{0, 0}, 40, -3, 0}, {{100, 0}, 30, -3, 0.5}},
                 Case{"angle", IDC_RECT_ANGLE, "90 deg", {{0, 0}, 40, 20, kPi / 2}, {{100, 0}, 30, 10, kPi / 2}},
                 Case{"zero angle", IDC_RECT_ANGLE, "0", {{0, 0}, 40, 20, 0}, {{100, 0}, 30, 10, 0}}}) {
    Fresh();
    drawcore::Rectangle* a = AddRectangle(0, 0, 40, 20);
    drawcore::Rectangle* b = AddRectangle(100, 0, 30, 10, 0.5);
    StartFor({a->Identity(), b->Identity()});
    // Counted after the command has started, so that only steps made by the typed value are
    // measured.
    const size_t steps = UndoNames().size();
    Type(c.field, c.typed);
    ExpectRectangle(a, c.a, c.what);
    ExpectRectangle(b, c.b, c.what);
    BOOL locked = FALSE;
    Field(c.field, &locked);
    EXPECT_TRUE(locked) << c.what;
    ASSERT_EQ(UndoNames().size(), steps + 1) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Modify Rectangle") << c.what;
    // A single undo has to restore both rectangles, which shows that they were changed in the same
    // step.
    Undo();
    ExpectRectangle(a, {{0, 0}, 40, 20, 0}, std::string("undone ") + c.what);
    ExpectRectangle(b, {{100, 0}, 30, 10, 0.5}, std::string("undone ") + c.what);
  }
}

TEST_F(reshaper_ModifyRectangle, ATypedSideIsSolvedSoAConnectedLineFollows) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20);
  drawcore::Line* line = AddLine(50, 30, 80, 60);
  // Joins the rectangle's key point 2, the corner at (50, 30), to the line's start. With width 60
  // that corner moves to x = 10 + 60 = 70 and the line's start must go with it.
  ASSERT_EQ(RelAddConnectPoints(rectangle->Identity(), 2, line->Identity(), 0, nullptr, nullptr, 0), S_OK);
  StartFor({rectangle->Identity()});
  Type(IDC_RECT_WIDTH, "60");
  ExpectRectangle(rectangle, {{10, 10}, 60, 20, 0});
  EXPECT_NEAR(line->Start().x, 70, 1e-6) << "the line's end follows the corner";
  EXPECT_NEAR(line->Start().y, 30, 1e-6);
  EXPECT_NEAR(line->End().x, 80, 1e-6) << "its other end stays";
}

TEST_F(reshaper_ModifyRectangle, ADraggedCornerTakesAConnectedLineAlong) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20);
  drawcore::Line* line = AddLine(50, 30, 80, 60);
  ASSERT_EQ(RelAddConnectPoints(rectangle->Identity(), 2, line->Identity(), 0, nullptr, nullptr, 0), S_OK);
  StartFor({rectangle->Identity()});
  ASSERT_EQ(HandleAt(50, 30), 2);
  POINT press = session->ToDevice(50, 30), on = session->ToDevice(58, 35);
  // The phases are called by hand instead of through DragHandle so that the line can be checked
  // between the move (3) and the end (5), while the drag is still open.
  ASSERT_EQ(handles->DragHandle(1, nullptr, 0, 0, press.x, press.y, nullptr), S_OK);
  handles->DragHandle(3, nullptr, 0, 0, on.x, on.y, nullptr);
  EXPECT_NEAR(line->Start().x, 58, 1e-6) << "the line follows while the corner moves";
  EXPECT_NEAR(line->Start().y, 35, 1e-6);
  handles->DragHandle(5, nullptr, 0, 0, on.x, on.y, nullptr);
  Reselect({rectangle->Identity()});
  // Starts where the first drag left the corner. The origin stays at (10, 10), so the sides become
  // 65 - 10 = 55 and 42 - 10 = 32.
  ASSERT_EQ(DragHandle(58, 35, 65, 42), S_OK);
  ExpectRectangle(rectangle, {{10, 10}, 55, 32, 0});
  EXPECT_NEAR(line->Start().x, 65, 1e-6) << "the line's end is where the corner ended";
  EXPECT_NEAR(line->Start().y, 42, 1e-6);
}

TEST_F(reshaper_ModifyRectangle, ADraggedCornerNeverSensesItsOwnRectangle) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20);
  StartFor({rectangle->Identity()});
  // The drop point is only 0.3 above the rectangle's own lower side, y = 10. Had the corner sensed
  // that side, the height would be 0 and a relationship might remain.
  ASSERT_EQ(DragHandle(50, 30, 60.2, 10.3), S_OK);
  ExpectRectangle(rectangle, {{10, 10}, 50.2, 0.3, 0}, "the corner lands beside its own side, not on it");
  EXPECT_TRUE(Relationships().empty());
}

TEST_F(reshaper_ModifyRectangle, ASideBelowTheZeroToleranceIsRefusedWithABeep) {
  for (const char* typed : {"0", "1e-12", "-1e-12"}) {
    for (int field : {IDC_RECT_WIDTH, IDC_RECT_HEIGHT}) {
      Fresh();
      drawcore::Rectangle* rectangle = AddRectangle(0, 0, 40, 20);
      StartFor({rectangle->Identity()});
      Type(IDC_RECT_HEIGHT, "30");  // a locked value to come back
      // The width was never typed, so it returns to 40 unlocked; the height returns to the typed
      // 30 with its lock. The refusal goes by size and not by sign, as -1e-12 is turned down too.
      ExpectTypedValueRefused(field, typed, field == IDC_RECT_WIDTH ? 40 : 30, field == IDC_RECT_HEIGHT);
      ExpectRectangle(rectangle, {{0, 0}, 40, 30, 0}, typed);
    }
  }
}

TEST_F(reshaper_ModifyRectangle, ASideTheRectanglesCannotTakeLeavesThemAllAsTheyWere) {
  drawcore::Rectangle* a = AddRectangle(0, 0, 40, 20);
  drawcore::Rectangle* b = AddRectangle(100, 0, 40, 10);
  StartFor({a->Identity(), b->Identity()});
  const size_t steps = UndoNames().size(), beeps = Beeps();
  Type(IDC_RECT_WIDTH, "5e-7");  // above the zero tolerance, below what a rectangle's side may be
  ExpectRectangle(a, {{0, 0}, 40, 20, 0}, "first");
  ExpectRectangle(b, {{100, 0}, 40, 10, 0}, "second");
  EXPECT_EQ(UndoNames().size(), steps) << "no undo step";
  EXPECT_EQ(Beeps(), beeps + 1);
  // Starts as the opposite of what is expected, so the check below passes only if Field really
  // writes the lock state.
  BOOL locked = TRUE;
  EXPECT_NEAR(Field(IDC_RECT_WIDTH, &locked), 40, 1e-9) << "the common width comes back";
  EXPECT_FALSE(locked);
  bool reported = false;
  for (const auto& e : session->Events().OfType("error")) reported = reported || e.source == "dcx\\reshaper\\kalmodrct";
  EXPECT_TRUE(reported) << "the rectangle's refusal is reported";
}

TEST_F(reshaper_ModifyRectangle, DroppingALockShowsTheFieldAsZeroAndUnlocked) {
  drawcore::Rectangle* rectangle = AddRectangle(0, 0, 40, 20);
  StartFor({rectangle->Identity()});
  Type(IDC_RECT_ANGLE, "15 deg");
  BOOL locked = FALSE;
  EXPECT_NEAR(Field(IDC_RECT_ANGLE, &locked), kPi / 12, 1e-9);
  EXPECT_TRUE(locked);
  std::string error;
  ASSERT_TRUE(session->UnlockRibbonField(IDC_RECT_ANGLE, &error)) << error;
  // Unlocking clears what the field shows, not what the rectangle holds: the record still has 15
  // degrees, kPi / 12.
  EXPECT_EQ(Field(IDC_RECT_ANGLE, &locked), 0);
  EXPECT_FALSE(locked);
  EXPECT_NEAR(rectangle->Record().angle, kPi / 12, 1e-9) << "the rectangle keeps its angle";
}

TEST_F(reshaper_ModifyRectangle, DraggingAHandleMovesItsKeyPointInOneUndoStep) {
  struct Case {
    const char* what;
    double fromX, fromY, toX, toY;
    G2dRect expected;  // from 40 x 20 at (10, 10)
  };
  // A dragged corner leaves the opposite one in place: moving the origin to (0, 5) keeps (50, 30),
  // so the sides become 50 and 25. A middle handle moves its side only at right angles to itself:
  // from (30, 30) to (33, 50) the height becomes 40 and the 3 in x is ignored.
  for (Case c : {Case{"far corner", 50, 30, 70, 45, {{10, 10}, 60, 35, 0}},
                 Case{"origin corner", 10, 10, 0, 5, {{0, 5}, 50, 25, 0}},
                 Case{"middle of the top side", 30, 30, 33, 50, {{10, 10}, 40, 40, 0}},
                 Case{"middle of the right side", 50, 20, 80, 27, {{10, 10}, 70, 20, 0}}}) {
    Fresh();
    drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20);
    StartFor({rectangle->Identity()});
    const size_t steps = UndoNames().size();
    ASSERT_EQ(DragHandle(c.fromX, c.fromY, c.toX, c.toY), S_OK) << c.what;
    ExpectRectangle(rectangle, c.expected, c.what);
    ASSERT_EQ(UndoNames().size(), steps + 1) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Modify Rectangle") << c.what;
    EXPECT_TRUE(handles->ShowHandles() == S_OK);
    EXPECT_EQ(HandleAt(c.expected.origin.x + c.expected.width, c.expected.origin.y + c.expected.height), 2)
        << "the handles follow the rectangle: " << c.what;
    Undo();
    ExpectRectangle(rectangle, {{10, 10}, 40, 20, 0}, std::string("undone ") + c.what);
  }
}

TEST_F(reshaper_ModifyRectangle, AfterADragThePointerMovingOnShowsTheRectanglesLiveValues) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20, 0.2);
  StartFor({rectangle->Identity()});
  // The rectangle is turned by 0.2, so the press point is taken from its computed corners; index 2
  // is the corner opposite the origin.
  const auto corners = drawcore::Rectangle::Corners(rectangle->Record());
  ASSERT_EQ(DragHandle(corners[2].x, corners[2].y, corners[2].x + 10, corners[2].y + 10), S_OK);
  session->Move(150, 150);
  EXPECT_NEAR(Field(IDC_RECT_WIDTH), rectangle->Record().width, 1e-9);
  EXPECT_NEAR(Field(IDC_RECT_HEIGHT), rectangle->Record().height, 1e-9);
  EXPECT_NEAR(Field(IDC_RECT_ANGLE), 0.2, 1e-9) << "a corner drag keeps the angle";
  // Guards against a drag that did nothing, which would satisfy the comparisons above as well.
  EXPECT_GT(rectangle->Record().width, 40) << "the drag changed the sides the fields show";
}

TEST_F(reshaper_ModifyRectangle, ACornerDroppedOnALineEndSnapsThereAndStaysConnected) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20);
  drawcore::Line* line = AddLine(70, 50, 120, 50);
  StartFor({rectangle->Identity()});
  const size_t relationships = Relationships().size();
  // Drops the corner 0.2 off the line's end in both x and y. Without the snap the sides would be
  // 60.2 and 40.2 instead of 60 and 40.
  ASSERT_EQ(DragHandle(50, 30, 70.2, 50.2), S_OK);
  ExpectRectangle(rectangle, {{10, 10}, 60, 40, 0}, "snapped to the line's end");
  EXPECT_GT(Relationships().size(), relationships) << "what was sensed at the end stays";
  EXPECT_NEAR(line->Start().x, 70, 1e-9) << "the line stays";
}

TEST_F(reshaper_ModifyRectangle, AnAltDragDropsTheRectanglesRelationshipsFirst) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20);
  drawcore::Line* other = AddLine(10, 10, -30, -30);
  // Both elements have key point 0 at (10, 10), where the helper connects them. The drags take the
  // opposite corner, so the plain one has no need to break that connection.
  ExpectOnlyAnAltDragDropsRelationships(rectangle->Identity(), other->Identity(), {50, 30}, {60, 40}, {70, 40});
}

TEST_F(reshaper_ModifyRectangle, MovesAtTheLastDevicePointOrWithoutAHandleMoveNothing) {
  drawcore::Rectangle* rectangle = AddRectangle(10, 10, 40, 20);
  StartFor({rectangle->Identity()});
  ASSERT_EQ(HandleAt(50, 30), 2);
  ASSERT_EQ(DragPhase(1, 50, 30), S_OK);
  DragPhase(3, 70, 40);
  ExpectRectangle(rectangle, {{10, 10}, 60, 30, 0}, "moved");
  DragPhase(3, 70, 40);
  ExpectRectangle(rectangle, {{10, 10}, 60, 30, 0}, "the same point again");
  DragPhase(5, 70, 40);

  ASSERT_EQ(HandleAt(30, 20), -2) << "inside the rectangle is no handle";
  ASSERT_EQ(HandleAt(20, 10), -1) << "its side is the element, not a handle";
  ASSERT_EQ(DragPhase(1, 20, 10), S_OK);
  POINT away = session->ToDevice(70, 40);
  // Shifted by 30 device units so that it differs from the last point of the drag before.
  // Otherwise the rectangle could stay put merely because the point was repeated, not because no
  // handle is held.
  handles->DragHandle(3, nullptr, 0, 0, away.x + 30, away.y + 30, nullptr);
  handles->DragHandle(5, nullptr, 0, 0, away.x + 30, away.y + 30, nullptr);
  ExpectRectangle(rectangle, {{10, 10}, 60, 30, 0}, "a drag of no handle moves no key point");
}

}  // namespace
}  // namespace reshaper_testing
