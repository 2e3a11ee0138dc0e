/*
 * Runs the circle modify command in a test session and checks what it leaves in the drawing, the
 * ribbon fields, the handles, the relationships and the undo list. A test puts circles into the
 * document, starts the command for chosen elements, then types into a field or drags a handle.
 * Results are read twice where it matters: from the circle itself and from the radius and diameter
 * fields, which must agree at one to two. Drag tests show the handles before they press on one,
 * and loops over several cases begin again with Fresh so that no circle carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "drawcore/elements/circle.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/ellipses.h"
#include "reshaperfixture.h"
#include "solvekit/solvekit.h"
#include "verbframe/kalmodify.h"

namespace reshaper_testing {
namespace {

// The modify circle command started for circles of the document.
class reshaper_ModifyCircle : public ModifySession {
 protected:
  reshaper_ModifyCircle() : ModifySession("ModifyCircle_Command") {}

  drawcore::Circle* AddCircle(double cx, double cy, double r) {
    G2dEllipse record{};
    tagGPosition2d centre{cx, cy};
    int status = 0;
    // Both axes are full lengths, so r = 10 goes in as 20 by 20; equal axes make the ellipse a
    // circle.
    G2dEllipseFromCenterAxes(&centre, 2 * r, 2 * r, 0.0, &record, &status);
    drawcore::Circle* circle = drawcore::Circle::Create(record);
    EXPECT_NE(circle, nullptr);
    return PutDirectly(circle);
  }
  // Reads the element, not the ribbon, so a test can tell a wrong field from a wrong circle.
  static double RadiusOf(drawcore::Circle* circle) {
    double radius = 0.0;
    circle->GetRadius(&radius);
    return radius;
  }
  static tagGPosition2d CentreOf(drawcore::Circle* circle) {
    tagGPosition2d centre{};
    circle->GetCenter(&centre.x, &centre.y);
    return centre;
  }
};

TEST_F(reshaper_ModifyCircle, TheRibbonShowsTheRadiusAndDiameterAllSelectedCirclesShare) {
  struct Case {
    const char* what;
    double secondRadius;
    double radius, diameter;
  };
  // The first case uses the session the fixture starts with; only the later ones have to start
  // over.
  bool fresh = true;
  // A 0 means that the circles share no value: radii 10 and 12 leave both fields at 0, while 10
  // and 10 + 1e-12 count as equal and show 10 and 20.
  for (Case c : {Case{"equal circles", 10, 10, 20}, Case{"different circles", 12, 0, 0},
                 Case{"a difference below the tolerance", 10 + 1e-12, 10, 20}}) {
    if (!fresh) {
      Fresh();
    }
    fresh = false;
    drawcore::Circle* a = AddCircle(0, 0, 10);
    drawcore::Circle* b = AddCircle(50, 0, c.secondRadius);
    // The point 0, 0 is the centre of the first circle, where handle 0 would be if that circle
    // were selected alone.
    ExpectSharedValuesAndNoHandles({a->Identity(), b->Identity()}, {{IDC_CIRCLE_RADIUS, c.radius}, {IDC_CIRCLE_DIAMETER, c.diameter}},
                                   0, 0, c.what);
  }
}

TEST_F(reshaper_ModifyCircle, OneSelectedCircleShowsItsValuesAndTwoHandles) {
  drawcore::Circle* circle = AddCircle(30, 20, 10);
  StartFor({circle->Identity()});
  EXPECT_NEAR(Field(IDC_CIRCLE_RADIUS), 10, 1e-9);
  EXPECT_NEAR(Field(IDC_CIRCLE_DIAMETER), 20, 1e-9);
  handles->ShowHandles();
  // Handle 1 sits at the centre's x plus the radius, 30 + 10 = 40. The point (30, 30) is on the
  // circle too but has no handle, which gives -1; a selection without circles gives -2 instead.
  EXPECT_EQ(HandleAt(30, 20), 0) << "the centre";
  EXPECT_EQ(HandleAt(40, 20), 1) << "the point on the circle";
  EXPECT_EQ(HandleAt(30, 30), -1) << "the circle itself";
  EXPECT_EQ(UndoText(), L"Modify Circle");
}

TEST_F(reshaper_ModifyCircle, ItServesCirclesAndNamesTheUndoStepsOfEachChangeType) {
  drawcore::Circle* circle = AddCircle(0, 0, 10);
  StartFor({circle->Identity()});
  auto* command = dynamic_cast<KalModify*>(VexMsgTarget::FromCommand(session->ActiveCommand()));
  // Stops the test here if the active command is not a KalModify, since the calls below go through
  // this pointer.
  ASSERT_NE(command, nullptr);
  CLSID clsid{};
  EXPECT_EQ(command->GetObjectClsid(&clsid), 0);
  EXPECT_EQ(clsid, CLSID_Circle2d);
  // The class id is optional: a null pointer still returns 0.
  EXPECT_EQ(command->GetObjectClsid(nullptr), 0);
  // The change types with a text are single powers of two. A combination such as 3, which is 1 and
  // 2 together, has none and gives 0, as does 0 itself.
  for (auto [type, id] : {std::pair{1L, 12606u}, std::pair{2L, 12544u}, std::pair{4L, 12608u}, std::pair{8L, 12570u},
                          std::pair{3L, 0u}, std::pair{0L, 0u}})
    EXPECT_EQ(command->GetUndoResourceID(type), id) << "change type " << type;
}

// Alt without Shift frees the circle from its relationships before the drag.
TEST_F(reshaper_ModifyCircle, AnAltDragDropsTheCirclesRelationships) {
  drawcore::Circle* circle = AddCircle(0, 0, 10);
  drawcore::Circle* equal = AddCircle(50, 0, 10);
  ASSERT_EQ(Relate(solvekit::RelKind::Equal, {circle->Identity(), equal->Identity()}), S_OK);
  StartFor({circle->Identity()});
  handles->ShowHandles();
  // The drop point (0, 15) is 15 away from the centre at (0, 0), so the radius grows from 10 to 15
  // although the pointer also went round the circle.
  ASSERT_EQ(DragHandle(10, 0, 0, 15, 4, 2), S_OK);  // Alt
  EXPECT_TRUE(Relationships().empty());
  EXPECT_NEAR(RadiusOf(circle), 15, 1e-6);
  EXPECT_NEAR(RadiusOf(equal), 10, 1e-6) << "the other circle no longer follows";
}

TEST_F(reshaper_ModifyCircle, ASelectionWithoutCirclesShowsNoValuesAndNoHandles) {
  drawcore::Circle* circle = AddCircle(30, 20, 10);
  drawcore::Line* line = AddLine(0, 0, 50, 0);
  StartFor({circle->Identity()});
  handles->ShowHandles();
  // Shows that the handle was there before the selection changes, so the -2 below comes from the
  // change and not from handles that were never shown.
  ASSERT_EQ(HandleAt(30, 20), 0);
  Reselect({line->Identity()});
  EXPECT_EQ(Field(IDC_CIRCLE_RADIUS), 0);
  EXPECT_EQ(Field(IDC_CIRCLE_DIAMETER), 0);
  EXPECT_EQ(HandleAt(30, 20), -2);
  EXPECT_EQ(HandleAt(0, 0), -2) << "a line gets no handles from the circle command";
  Type(IDC_CIRCLE_RADIUS, "15");
  EXPECT_NEAR(RadiusOf(circle), 10, 1e-9) << "a typed value goes to selected circles only";
}

TEST_F(reshaper_ModifyCircle, ATypedValueResizesEverySelectedCircleInOneUndoStep) {
  struct Case {
    int field;
    const char* typed;
    double radius, diameter;
  };
  bool fresh = true;
  // Either field sets the same property: a diameter of 50 must give both circles radius 25,
  // whatever their sizes were before.
  for (Case c : {Case{IDC_CIRCLE_RADIUS, "15", 15, 30}, Case{IDC_CIRCLE_DIAMETER, "50", 25, 50}}) {
    if (!fresh) {
      Fresh();
    }
    fresh = false;
    drawcore::Circle* a = AddCircle(0, 0, 10);
    drawcore::Circle* b = AddCircle(60, 0, 20);
    StartFor({a->Identity(), b->Identity()});
    // Counted after the command has started, so the difference below is the typing alone.
    const size_t steps = UndoNames().size();
    Type(c.field, c.typed);
    EXPECT_NEAR(RadiusOf(a), c.radius, 1e-6) << c.typed;
    EXPECT_NEAR(RadiusOf(b), c.radius, 1e-6) << c.typed;
    EXPECT_NEAR(CentreOf(b).x, 60, 1e-6) << "the centres stay";
    BOOL locked = FALSE;
    EXPECT_NEAR(Field(IDC_CIRCLE_RADIUS), c.radius, 1e-6) << "each field shows the other's value converted";
    EXPECT_NEAR(Field(IDC_CIRCLE_DIAMETER), c.diameter, 1e-6);
    // Reads the field again for its lock: the field typed into is the locked one. The flag starts
    // as FALSE, so TRUE can only come from this call.
    Field(c.field, &locked);
    EXPECT_TRUE(locked);
    // Must hold before the next line, because front needs a list that is not empty.
    ASSERT_EQ(UndoNames().size(), steps + 1);
    EXPECT_EQ(UndoNames().front(), L"Modify Circle");
    EXPECT_TRUE(Relationships().empty()) << "the radius relationships were temporary";
    std::string error;
    // A single undo has to give each circle its own old radius back, 10 and 20, not a common one.
    ASSERT_TRUE(session->Undo(1, &error)) << error;
    EXPECT_NEAR(RadiusOf(a), 10, 1e-9);
    EXPECT_NEAR(RadiusOf(b), 20, 1e-9);
  }
}

TEST_F(reshaper_ModifyCircle, AValueBelowTheToleranceIsRefusedWithABeepInEitherField) {
  // The second value is what the field shows before the typing: the circle of radius 10 has
  // diameter 20.
  for (auto [field, previous] : {std::pair{IDC_CIRCLE_RADIUS, 10.0}, std::pair{IDC_CIRCLE_DIAMETER, 20.0}}) {
    Fresh();
    drawcore::Circle* circle = AddCircle(0, 0, 10);
    StartFor({circle->Identity()});
    ExpectTypedValueRefused(field, "0", previous);
    EXPECT_NEAR(RadiusOf(circle), 10, 1e-9);
  }
}

TEST_F(reshaper_ModifyCircle, ATypedRadiusGoesThroughTheSolverToWhatIsRelatedToTheCircle) {
  drawcore::Circle* circle = AddCircle(0, 0, 10);
  drawcore::Circle* equal = AddCircle(50, 0, 10);
  ASSERT_EQ(Relate(solvekit::RelKind::Equal, {circle->Identity(), equal->Identity()}), S_OK);
  StartFor({circle->Identity()});
  // Typed as a diameter, so 30 means radius 15 for this circle and, through the equal
  // relationship, for the other one.
  Type(IDC_CIRCLE_DIAMETER, "30");
  EXPECT_NEAR(RadiusOf(circle), 15, 1e-6);
  EXPECT_NEAR(RadiusOf(equal), 15, 1e-6) << "the equal circle follows";
  EXPECT_EQ(Relationships().size(), 1u) << "only the permanent relationship stays";
}

TEST_F(reshaper_ModifyCircle, ANegativeValueGoesOnAsTypedAndTheFieldsShowTheCirclesSize) {
  drawcore::Circle* circle = AddCircle(0, 0, 10);
  StartFor({circle->Identity()});
  // The sign is lost in the result: -15 gives radius 15, and a diameter of -40 gives radius 20.
  // Both cases use the same circle, so the second starts from radius 15.
  for (auto [field, typed, radius] : {std::tuple{IDC_CIRCLE_RADIUS, "-15", 15.0}, std::tuple{IDC_CIRCLE_DIAMETER, "-40", 20.0}}) {
    // Taken anew for each case; unlike a typed 0, a negative value must not add a beep.
    const size_t beeps = Beeps();
    Type(field, typed);
    EXPECT_EQ(Beeps(), beeps) << typed;
    EXPECT_NEAR(RadiusOf(circle), radius, 1e-6) << typed;
    EXPECT_NEAR(Field(IDC_CIRCLE_RADIUS), radius, 1e-6) << typed;
    EXPECT_NEAR(Field(IDC_CIRCLE_DIAMETER), 2 * radius, 1e-6) << typed;
  }
}

TEST_F(reshaper_ModifyCircle, ARadiusAFixedCircleCannotTakeIsDroppedAndTheFieldsShowItsRadius) {
  drawcore::Circle* circle = AddCircle(0, 0, 10);
  ASSERT_EQ(Relate(solvekit::RelKind::Fix, {circle->Identity()}), S_OK);
  StartFor({circle->Identity()});
  // The fix relationship holds the radius at 10, so the fields have to fall back to 10 and 20
  // instead of keeping the typed 25 and its double.
  Type(IDC_CIRCLE_RADIUS, "25");
  EXPECT_NEAR(RadiusOf(circle), 10, 1e-6);
  EXPECT_NEAR(Field(IDC_CIRCLE_RADIUS), 10, 1e-6);
  EXPECT_NEAR(Field(IDC_CIRCLE_DIAMETER), 20, 1e-6);
}

TEST_F(reshaper_ModifyCircle, UnlockingEitherFieldClearsBothValuesAndTheLock) {
  for (int field : {IDC_CIRCLE_RADIUS, IDC_CIRCLE_DIAMETER}) {
    Fresh();
    drawcore::Circle* circle = AddCircle(0, 0, 10);
    StartFor({circle->Identity()});
    // Both texts mean radius 12, so the check of the circle at the end of the loop fits either
    // field.
    Type(field, field == IDC_CIRCLE_RADIUS ? "12" : "24");  // the field typed into is the one locked
    std::string error;
    ASSERT_TRUE(session->UnlockRibbonField(field, &error)) << error;
    for (int shown : {IDC_CIRCLE_RADIUS, IDC_CIRCLE_DIAMETER}) {
      // Starts as TRUE so that the check below fails unless the call clears it.
      BOOL locked = TRUE;
      EXPECT_EQ(Field(shown, &locked), 0) << shown << " after unlocking " << field;
      EXPECT_FALSE(locked);
    }
    EXPECT_NEAR(RadiusOf(circle), 12, 1e-6) << "the circle keeps its radius";
  }
}

TEST_F(reshaper_ModifyCircle, DraggingThePointOnTheCircleChangesItsRadiusAroundTheCentre) {
  drawcore::Circle* circle = AddCircle(30, 20, 10);
  StartFor({circle->Identity()});
  handles->ShowHandles();
  const size_t steps = UndoNames().size();
  // The new radius is the distance from the centre to the drop point: from (30, 20) to (30, 45) is
  // 25, although the handle was taken at the right of the circle.
  ASSERT_EQ(DragHandle(40, 20, 30, 45), S_OK);
  EXPECT_NEAR(RadiusOf(circle), 25, 1e-6);
  EXPECT_NEAR(CentreOf(circle).x, 30, 1e-6);
  EXPECT_NEAR(CentreOf(circle).y, 20, 1e-6);
  ASSERT_EQ(UndoNames().size(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Circle");
  // The drag is over, so this move far from the circle must not resize it; the fields still read
  // 25 and 50.
  session->Move(100, 100);
  EXPECT_NEAR(Field(IDC_CIRCLE_RADIUS), 25, 1e-6) << "the fields follow the circle";
  EXPECT_NEAR(Field(IDC_CIRCLE_DIAMETER), 50, 1e-6);
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_NEAR(RadiusOf(circle), 10, 1e-9);
}

TEST_F(reshaper_ModifyCircle, WhatTheDraggedHandleSensesAtItsEndBecomesARelationship) {
  drawcore::Line* line = AddLine(60, 20, 90, 20);
  drawcore::Circle* circle = AddCircle(30, 20, 10);
  StartFor({circle->Identity()});
  handles->ShowHandles();
  // The drop point misses the line's start at (60, 20) by 0.2 and 0.1, near enough to snap to it
  // exactly.
  ASSERT_EQ(DragHandle(30, 20, 60.2, 20.1), S_OK);
  EXPECT_NEAR(CentreOf(circle).x, 60, 1e-6) << "the centre snapped to the line's end";
  EXPECT_NEAR(CentreOf(circle).y, 20, 1e-6);
  ASSERT_EQ(Relationships().size(), 1u);
  Reselect({circle->Identity()});
  ASSERT_EQ(DragHandle(60, 20, 60, 50), S_OK);
  // Compared with the centre rather than with (60, 50), because the rule is that the two points
  // stay together.
  EXPECT_NEAR(line->Start().x, CentreOf(circle).x, 1e-6) << "the line's end goes with the centre";
  EXPECT_NEAR(line->Start().y, CentreOf(circle).y, 1e-6);
}

TEST_F(reshaper_ModifyCircle, DraggingTheCentreMovesTheCircleAndKeepsItsRadius) {
  drawcore::Circle* circle = AddCircle(30, 20, 10);
  StartFor({circle->Identity()});
  handles->ShowHandles();
  // Handle 0 shifts the whole circle, here by 25 and 15, where handle 1 would change its radius.
  ASSERT_EQ(DragHandle(30, 20, 55, 35), S_OK);
  EXPECT_NEAR(CentreOf(circle).x, 55, 1e-6);
  EXPECT_NEAR(CentreOf(circle).y, 35, 1e-6);
  EXPECT_NEAR(RadiusOf(circle), 10, 1e-6);
  EXPECT_EQ(HandleAt(55, 35), 0) << "the handles are active again at the new place";
}

TEST_F(reshaper_ModifyCircle, AMoveAtTheLastDragPointOrOfNoHandleChangesNothing) {
  drawcore::Circle* circle = AddCircle(30, 20, 10);
  StartFor({circle->Identity()});
  handles->ShowHandles();
  POINT start = session->ToDevice(40, 20);
  ASSERT_EQ(HandleAt(40, 20), 1);
  // The first argument is the stage of the drag: 1 starts it, 3 is a move and 5 ends it. Points
  // are in device units, hence the ToDevice calls.
  ASSERT_EQ(handles->DragHandle(1, nullptr, 0, 0, start.x, start.y, nullptr), S_OK);
  handles->DragHandle(3, nullptr, 0, 0, start.x, start.y, nullptr);
  EXPECT_NEAR(RadiusOf(circle), 10, 1e-9) << "a move at the drag's start point is no move";
  POINT away = session->ToDevice(50, 20);
  handles->DragHandle(3, nullptr, 0, 0, away.x, away.y, nullptr);
  // Read before the drag ends: the circle already follows each move, and (50, 20) is 20 away from
  // its centre.
  EXPECT_NEAR(RadiusOf(circle), 20, 1e-6);
  handles->DragHandle(5, nullptr, 0, 0, away.x, away.y, nullptr);

  // With radius 20 the circle passes through (30, 40), while its handles are at (30, 20) and (50,
  // 20).
  ASSERT_EQ(HandleAt(30, 40), -1) << "on the circle, away from its handles";
  POINT body = session->ToDevice(30, 40);
  ASSERT_EQ(handles->DragHandle(1, nullptr, 0, 0, body.x, body.y, nullptr), S_OK);
  // About 78 away from the centre, so a drag that wrongly took hold of the radius or the centre
  // would show clearly in the checks below.
  POINT further = session->ToDevice(80, 80);
  handles->DragHandle(3, nullptr, 0, 0, further.x, further.y, nullptr);
  handles->DragHandle(5, nullptr, 0, 0, further.x, further.y, nullptr);
  EXPECT_NEAR(RadiusOf(circle), 20, 1e-6) << "a drag of no handle only records the point";
  EXPECT_NEAR(CentreOf(circle).x, 30, 1e-6);
}

}  // namespace
}  // namespace reshaper_testing
