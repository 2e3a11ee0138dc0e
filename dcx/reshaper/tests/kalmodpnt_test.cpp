/*
 * Checks the command that moves points by typed coordinates or by dragging their one handle. Tests
 * place points directly in the document, start the command on a selection and compare positions,
 * ribbon fields, locks and undo steps. Typed coordinates apply to every selected point, while the
 * handle appears for a single one. Relationships take part as well: the solver moves connected
 * elements after a change, can send a fixed point back, and a drag that ends on another element's
 * end point creates a connection. The ribbon is therefore compared with where the point ended and
 * not just with what was typed.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawcore/elements/point.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "reshaperfixture.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

// The modify point command started for points of the document, with the shared session's
// drags, typing and ribbon reading.
class reshaper_ModifyPoint : public ModifySession {
 protected:
  // Passes the base session the command to start in place of its default.
  reshaper_ModifyPoint() : ModifySession("ModifyPoint_Command") {}

  drawcore::Point* AddPoint(double x, double y) {
    return PutDirectly(drawcore::Point::Create(tagGPosition2d{x, y}));
  }
  void ExpectAt(drawcore::Point* point, double x, double y, const std::string& what = "") {
    EXPECT_NEAR(point->At().x, x, 1e-6) << what;
    EXPECT_NEAR(point->At().y, y, 1e-6) << what;
  }
};

TEST_F(reshaper_ModifyPoint, TheRibbonShowsTheCoordinatesAllSelectedPointsShare) {
  struct Case {
    const char* what;
    double x, y;  // the second point; the first is at (10, 20)
    double shownX, shownY;
  };
  // Half the zero tolerance above 10, so the two x values differ but count as equal, and the
  // ribbon shows 10 instead of the 0 used for values that are not shared.
  const double nearly = 10 + NumZeroTolerance() / 2;
  for (Case c : {Case{"same x, other y", 10, 35, 10, 0}, Case{"other x, same y", -4, 20, 0, 20},
                 Case{"both differ", 1, 2, 0, 0}, Case{"equal within the zero tolerance", nearly, 20, 10, 20}}) {
    Fresh();
    drawcore::Point* a = AddPoint(10, 20);
    drawcore::Point* b = AddPoint(c.x, c.y);
    // The last two numbers are the first point's position, where no handle may be found with two
    // points selected.
    ExpectSharedValuesAndNoHandles({a->Identity(), b->Identity()}, {{IDC_POINT_X, c.shownX}, {IDC_POINT_Y, c.shownY}}, 10, 20,
                                   c.what);
  }
}

TEST_F(reshaper_ModifyPoint, OneSelectedPointShowsItsCoordinatesAndItsHandle) {
  drawcore::Point* point = AddPoint(-12.5, 40);
  StartFor({point->Identity()});
  EXPECT_NEAR(Field(IDC_POINT_X), -12.5, 1e-9);
  EXPECT_NEAR(Field(IDC_POINT_Y), 40, 1e-9);
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(-12.5, 40), 0);
  EXPECT_EQ(UndoText(), L"Modify Point");
}

TEST_F(reshaper_ModifyPoint, ATypedCoordinateMovesEverySelectedPointInOneNamedUndoStep) {
  struct Case {
    int field;
    const char* typed;
    double value;
  };
  // Zero is among the cases because it is an ordinary coordinate, while the line command refuses
  // it as a length. It must move the points and lock the field like any other number.
  for (Case c : {Case{IDC_POINT_X, "35", 35}, Case{IDC_POINT_Y, "-7.25", -7.25}, Case{IDC_POINT_X, "0", 0}, Case{IDC_POINT_Y, "0", 0}}) {
    const std::string what = std::to_string(c.field) + " = " + c.typed;
    Fresh();
    drawcore::Point* a = AddPoint(10, 20);
    drawcore::Point* b = AddPoint(-5, 60);
    drawcore::Line* line = AddLine(0, 0, 50, 0);  // selected too, but no point: left alone
    StartFor({a->Identity(), b->Identity(), line->Identity()});
    const size_t steps = UndoNames().size(), beeps = Beeps();
    Type(c.field, c.typed);
    EXPECT_EQ(Beeps(), beeps) << "any number is a coordinate: " << what;
    const bool x = c.field == IDC_POINT_X;
    // Only the typed axis changes and the other keeps each point's own value. Typing X = 35 takes
    // a from (10, 20) to (35, 20) and b from (-5, 60) to (35, 60).
    ExpectAt(a, x ? c.value : 10, x ? 20 : c.value, what);
    ExpectAt(b, x ? c.value : -5, x ? 60 : c.value, what);
    EXPECT_NEAR(line->End().x, 50, 1e-9) << what;
    // Starts as FALSE, so the lock has to be reported by the reading itself. A field reading of 0
    // alone would not tell a typed zero from an empty field.
    BOOL locked = FALSE;
    EXPECT_NEAR(Field(c.field, &locked), c.value, 1e-9) << what;
    EXPECT_TRUE(locked) << what;
    ASSERT_EQ(UndoNames().size(), steps + 1) << what;
    EXPECT_EQ(UndoNames().front(), L"Modify Point") << what;
    ASSERT_TRUE(Undo());
    ExpectAt(a, 10, 20, what);
    ExpectAt(b, -5, 60, what);
  }
}

TEST_F(reshaper_ModifyPoint, TheSolverRunsAfterATypedCoordinateSoRelatedElementsFollow) {
  drawcore::Point* point = AddPoint(50, 0);
  drawcore::Line* line = AddLine(0, 0, 50, 0);
  // Connects the point to key point 1 of the line, its end. Both already lie at (50, 0), so
  // nothing has to move before the value is typed.
  ASSERT_EQ(RelAddConnectPoints(point->Identity(), 0, line->Identity(), 1, nullptr, nullptr, 0), S_OK);
  StartFor({point->Identity()});
  Type(IDC_POINT_Y, "30");
  EXPECT_NEAR(point->At().y, 30, 1e-6);
  // The end is compared with the point's actual position and not with (50, 30), because only the
  // typed y is demanded; x may be wherever the solver leaves it.
  EXPECT_NEAR(line->End().x, point->At().x, 1e-6) << "the line's end stays on the point";
  EXPECT_NEAR(line->End().y, point->At().y, 1e-6);
  EXPECT_NEAR(Field(IDC_POINT_X), point->At().x, 1e-9) << "the field shows where the point ended";
}

TEST_F(reshaper_ModifyPoint, AFixedPointGoesBackAndTheFieldShowsWhereItStays) {
  drawcore::Point* point = AddPoint(10, 20);
  solvekit::RelationshipSpec fix;
  fix.kind = solvekit::RelKind::Fix;
  fix.members = {{point->Identity(), 0}};
  fix.value = 1.0;  // held at a position of its own
  fix.at = tagGPosition2d{10, 20};
  ASSERT_EQ(solvekit::CreateRelationship(fix, nullptr), S_OK);
  StartFor({point->Identity()});
  // The Fix holds the point at (10, 20), so an x of 35 cannot stand. Both the point and the field
  // must return to 10, which shows that the field is refreshed after solving.
  Type(IDC_POINT_X, "35");
  ExpectAt(point, 10, 20);
  EXPECT_NEAR(Field(IDC_POINT_X), 10, 1e-9);
}

TEST_F(reshaper_ModifyPoint, DroppingTheXLockClearsOnlyX) {
  drawcore::Point* point = AddPoint(10, 20);
  StartFor({point->Identity()});
  Type(IDC_POINT_X, "15");
  Type(IDC_POINT_Y, "25");
  std::string error;
  // Both fields were typed and so both locked. Unlocking X clears its field to 0 but does not move
  // the point, which stays at (15, 25).
  ASSERT_TRUE(session->UnlockRibbonField(IDC_POINT_X, &error)) << error;
  BOOL locked = TRUE;
  EXPECT_EQ(Field(IDC_POINT_X, &locked), 0);
  EXPECT_FALSE(locked);
  EXPECT_NEAR(Field(IDC_POINT_Y, &locked), 25, 1e-9);
  EXPECT_TRUE(locked) << "Y keeps its value and lock";
  ExpectAt(point, 15, 25, "the point stays where it was typed");
}

TEST_F(reshaper_ModifyPoint, DraggingTheHandleMovesThePointInOneUndoStep) {
  drawcore::Point* point = AddPoint(10, 10);
  StartFor({point->Identity()});
  const size_t steps = UndoNames().size();
  ASSERT_EQ(DragHandle(10, 10, 37, 22), S_OK);
  ExpectAt(point, 37, 22);
  ASSERT_EQ(UndoNames().size(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Point");
  // The fields are read after a further pointer move away from the point, which must show the
  // point's coordinates and not the pointer's.
  session->Move(60, 50);
  EXPECT_NEAR(Field(IDC_POINT_X), 37, 1e-6) << "the pointer moving on shows the live values";
  EXPECT_NEAR(Field(IDC_POINT_Y), 22, 1e-6);
  ASSERT_TRUE(Undo());
  ExpectAt(point, 10, 10);
}

TEST_F(reshaper_ModifyPoint, ADragEndingOnALineEndConnectsThePointToIt) {
  drawcore::Point* point = AddPoint(10, 10);
  drawcore::Line* line = AddLine(40, 40, 80, 40);
  StartFor({point->Identity()});
  ASSERT_TRUE(Relationships().empty());
  // The pointer stops about 0.22 units from the line's start at (40, 40), near enough to be caught
  // by it. The point lands on that end exactly, and the one relationship found afterwards is the
  // new connection.
  ASSERT_EQ(DragHandle(10, 10, 40.2, 39.9), S_OK);
  ExpectAt(point, 40, 40, "sensed onto the line's start");
  EXPECT_EQ(Relationships().size(), 1u);
  // Replaces the point by two lines, one of which starts where the point now lies, so a handle
  // left over from the point would be found there.
  Reselect({line->Identity(), AddLine(0, 50, 20, 50)->Identity()});
  EXPECT_EQ(HandleAt(40, 40), -2) << "a selection without points has no handle";
  EXPECT_EQ(Field(IDC_POINT_X), 0) << "nor coordinates";
  EXPECT_EQ(Field(IDC_POINT_Y), 0);
}

TEST_F(reshaper_ModifyPoint, AMoveAtTheLastDragPointChangesNothing) {
  drawcore::Point* point = AddPoint(10, 10);
  StartFor({point->Identity()});
  ASSERT_EQ(HandleAt(10, 10), 0);
  // Phase 1 begins the drag, 3 moves and 5 ends it.
  ASSERT_EQ(DragPhase(1, 10, 10), S_OK);
  DragPhase(3, 30, 30);
  ExpectAt(point, 30, 30);
  // Sets the point directly, outside the drag, so that a repeated move to (30, 30) can be told
  // apart from a skipped one: applying it would bring the point back to (30, 30).
  point->SetPoint(31, 31);  // moved behind the drag's back: a move at the same spot must not undo it
  DragPhase(3, 30, 30);
  ExpectAt(point, 31, 31, "a move at the last drag point is no move");
  // The end of the drag places the point at the pointer even though the pointer has not moved
  // since, so (31, 31) gives way to (30, 30).
  DragPhase(5, 30, 30);
  ExpectAt(point, 30, 30);
}

}  // namespace
}  // namespace reshaper_testing
