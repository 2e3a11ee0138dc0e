/*
 * Tests the command that reshapes arcs, through typed ribbon values and through dragged handles.
 * The same command treats an arc as a fillet when a fillet relationship ties it to two neighbours,
 * and then offers another ribbon, other handles and another undo text. The fixture builds plain
 * arcs and fillets with known touching points; a test starts the command on a selection, types or
 * drags, and compares geometry, ribbon fields, relationships and undo steps. Typed values reach
 * all selected arcs, but each fillet is rebuilt or left alone on its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/elements/arc.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "reshaperfixture.h"
#include "solvekit/solvekit.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace reshaper_testing {
namespace {

// The modify arc command started for arcs of the document.
class reshaper_ModifyArc : public ModifySession {
 protected:
  reshaper_ModifyArc() : ModifySession("ModifyArc_Command") {}

  // A fillet of radius 10 between a horizontal and a vertical line that run from the corner
  // at (ox, oy), where they meet.
  drawcore::Arc* AddFillet(double ox, double oy) {
    // Both lines start at the corner and run past the touching points, so neither has an end on
    // the fillet. They stay put when the radius changes, and there is room for any radius up to
    // 60.
    drawcore::Line* a = AddLine(ox, oy, ox + 60, oy);
    drawcore::Line* b = AddLine(ox, oy, ox, oy + 60);
    // The arc starts at -90 degrees, at (ox + 10, oy) on the horizontal line, and sweeps clockwise
    // by 90 degrees to (ox, oy + 10) on the vertical one.
    drawcore::Arc* fillet = AddArc(ox + 10, oy + 10, 10, -kPi / 2, -kPi / 2);
    // The relationship alone makes this arc a fillet; it is created like any other arc. The fillet
    // goes first in the list, before its two neighbours.
    EXPECT_EQ(Relate(solvekit::RelKind::Fillet, {fillet->Identity(), a->Identity(), b->Identity()}), S_OK);
    return fillet;
  }
  // A fillet of radius 8 between the arc of radius 10 about (ox, oy) from 40 to 90 degrees and
  // the vertical line x = ox + 20, outside the arc: its centre lies 18 from the arc's centre.
  drawcore::Arc* AddFilletOnArc(double ox, double oy) {
    drawcore::Arc* neighbour = AddArc(ox, oy, 10, 40 * kPi / 180, 50 * kPi / 180);
    drawcore::Line* line = AddLine(ox + 20, oy - 10, ox + 20, oy + 40);
    // The centre lies 20 - 8 = 12 to the right of the arc's centre and 10 + 8 = 18 away from it,
    // which leaves a height of about 13.42.
    const double y = std::sqrt(18.0 * 18.0 - 12.0 * 12.0);
    // It starts at angle 0, where it touches the line, and runs clockwise for 180 - 48.2 = 131.8
    // degrees. There its radius points back at the neighbour's centre, which is where the two
    // circles touch.
    drawcore::Arc* fillet = AddArc(ox + 12, oy + y, 8, 0, -(kPi - std::atan2(y, 12.0)));
    EXPECT_EQ(Relate(solvekit::RelKind::Fillet, {fillet->Identity(), neighbour->Identity(), line->Identity()}), S_OK);
    return fillet;
  }
  // The fillet of AddFillet with both lines trimmed to it: A from (ox + 10, oy) and B from
  // (ox, oy + 10), each 50 long, starting where the fillet ends.
  struct JoinedFillet {
    drawcore::Arc* arc;
    drawcore::Line* a;
    drawcore::Line* b;
  };
  // Unlike in AddFillet, the lines begin exactly at the fillet's ends. Those joined ends have to
  // follow when the fillet is rebuilt.
  JoinedFillet AddJoinedFillet(double ox, double oy) {
    JoinedFillet f{};
    f.a = AddLine(ox + 10, oy, ox + 60, oy);
    f.b = AddLine(ox, oy + 10, ox, oy + 60);
    f.arc = AddArc(ox + 10, oy + 10, 10, -kPi / 2, -kPi / 2);
    EXPECT_EQ(Relate(solvekit::RelKind::Fillet, {f.arc->Identity(), f.a->Identity(), f.b->Identity()}), S_OK);
    return f;
  }
  // Looks the ribbon up by a control on it. The result is null while no such ribbon is shown, and
  // the tests rely on that to see which kind is up.
  VexRibbon* ArcRibbon() { return VexRibbon::AwakeWith(IDC_ARC_RADIUS); }
  VexRibbon* FilletRibbon() { return VexRibbon::AwakeWith(IDC_FILLET_RADIUS); }
};

void ExpectPoint(const tagGPosition2d& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-6) << what;
  EXPECT_NEAR(p.y, y, 1e-6) << what;
}

TEST_F(reshaper_ModifyArc, TheRibbonShowsTheRadiusAndSweepAllSelectedArcsShare) {
  struct Case {
    const char* what;
    double r2, sweep2;  // the second arc's
    double radius, sweep;
  };
  // A value the arcs do not share is shown as 0, each field by itself: radii 10 and 20 with equal
  // sweeps give radius 0 but still a sweep of 90 degrees. A difference of 1e-14 counts as equal.
  for (Case c : {Case{"both equal", 10, kPi / 2, 10, kPi / 2}, Case{"equal radius, other sweep", 10, kPi, 10, 0},
                 Case{"other radius, equal sweep", 20, kPi / 2, 0, kPi / 2},
                 Case{"within the tolerance", 10 + 1e-14, kPi / 2, 10, kPi / 2}}) {
    Fresh();
    drawcore::Arc* a = AddArc(0, 0, 10, 0, kPi / 2);
    drawcore::Arc* b = AddArc(50, 50, c.r2, 0, c.sweep2);
    StartFor({a->Identity(), b->Identity()});
    ASSERT_NE(ArcRibbon(), nullptr) << c.what;
    EXPECT_NEAR(Field(IDC_ARC_RADIUS), c.radius, 1e-9) << c.what;
    EXPECT_NEAR(Field(IDC_ARC_SWEEP), c.sweep, 1e-9) << c.what;
    handles->ShowHandles();
    // HandleAt answers -2 where there is no handle. Index 0 would be the centre of a single
    // selected arc.
    EXPECT_EQ(HandleAt(0, 0), -2) << "no handles for several arcs: " << c.what;
  }
}

TEST_F(reshaper_ModifyArc, OneSelectedArcShowsFourHandlesAndTheArcUndoText) {
  drawcore::Arc* arc = AddArc(20, 20, 10, 0, kPi / 2);
  StartFor({arc->Identity()});
  handles->ShowHandles();
  // The middle handle sits at 45 degrees, half the sweep, at about (27.07, 27.07). The indices run
  // centre, start, end, middle.
  const double m = 20 + 10 * std::cos(kPi / 4);
  EXPECT_EQ(HandleAt(20, 20), 0);
  EXPECT_EQ(HandleAt(30, 20), 1);
  EXPECT_EQ(HandleAt(20, 30), 2);
  EXPECT_EQ(HandleAt(m, m), 3);
  EXPECT_EQ(UndoText(), L"Modify Arc");
}

TEST_F(reshaper_ModifyArc, ATypedValueReshapesEverySelectedArcInOneNamedUndoStep) {
  struct Case {
    int field;
    const char* text;
    double radius, sweep;
  };
  for (Case c : {Case{IDC_ARC_RADIUS, "25", 25, kPi / 2}, Case{IDC_ARC_SWEEP, "60 deg", 10, kPi / 3}}) {
    Fresh();
    drawcore::Arc* a = AddArc(0, 0, 10, 0, kPi / 2);
    drawcore::Arc* b = AddArc(100, 0, 10, kPi, kPi / 2);
    StartFor({a->Identity(), b->Identity()});
    const size_t steps = UndoNames().size();
    Type(c.field, c.text);
    for (drawcore::Arc* arc : {a, b}) {
      EXPECT_NEAR(arc->Radius(), c.radius, 1e-6) << c.text;
      EXPECT_NEAR(arc->Sweep(), c.sweep, 1e-6) << c.text;
    }
    ASSERT_EQ(UndoNames().size(), steps + 1) << c.text;
    EXPECT_EQ(UndoNames().front(), L"Modify Arc");
    std::string error;
    ASSERT_TRUE(session->Undo(1, &error)) << error;
    for (drawcore::Arc* arc : {a, b}) {
      EXPECT_NEAR(arc->Radius(), 10, 1e-9) << c.text;
      EXPECT_NEAR(arc->Sweep(), kPi / 2, 1e-9) << c.text;
    }
  }
}

TEST_F(reshaper_ModifyArc, ARadiusOrSweepOfZeroIsRefusedWithABeepAndChangesNothing) {
  // The value 1e-15 is not exactly zero but is refused like zero, so the check works with a
  // tolerance.
  for (auto [field, text] : {std::pair{IDC_ARC_RADIUS, "0"}, std::pair{IDC_ARC_RADIUS, "1e-15"}, std::pair{IDC_ARC_SWEEP, "0"}}) {
    Fresh();
    drawcore::Arc* arc = AddArc(0, 0, 10, 0, kPi / 2);
    StartFor({arc->Identity()});
    // The last argument is read before anything is typed, so it holds the value the field showed
    // before the refused entry.
    ExpectTypedValueRefused(field, text, Field(field));
    EXPECT_NEAR(arc->Radius(), 10, 1e-9);
    EXPECT_NEAR(arc->Sweep(), kPi / 2, 1e-9);
  }
}

TEST_F(reshaper_ModifyArc, ANegativeRadiusIsTakenAsTypedWithoutABeep) {
  drawcore::Arc* arc = AddArc(0, 0, 10, 0, kPi / 2);
  StartFor({arc->Identity()});
  const size_t beeps = Beeps();
  Type(IDC_ARC_RADIUS, "-5");
  EXPECT_EQ(Beeps(), beeps);
  // The sign is lost on the way: -5 gives an arc of radius 5. A fillet refuses the same entry with
  // a message.
  EXPECT_NEAR(arc->Radius(), 5, 1e-6);
}

TEST_F(reshaper_ModifyArc, DroppingALockShowsTheFieldAsZeroAndUnlocked) {
  drawcore::Arc* arc = AddArc(0, 0, 10, 0, kPi / 2);
  StartFor({arc->Identity()});
  // Both rounds work on the same arc, so the radius of 30 from the first is still there after the
  // second. Unlocking clears what the field shows and leaves the arc alone.
  for (auto [field, text, value] : {std::tuple{IDC_ARC_RADIUS, "30", 30.0}, std::tuple{IDC_ARC_SWEEP, "45 deg", kPi / 4}}) {
    Type(field, text);
    BOOL locked = FALSE;
    EXPECT_NEAR(Field(field, &locked), value, 1e-6) << text;
    EXPECT_TRUE(locked) << text;
    std::string error;
    ASSERT_TRUE(session->UnlockRibbonField(field, &error)) << error;
    EXPECT_EQ(Field(field, &locked), 0) << text;
    EXPECT_FALSE(locked) << text;
  }
  EXPECT_NEAR(arc->Radius(), 30, 1e-6) << "the arc keeps its values";
  EXPECT_NEAR(arc->Sweep(), kPi / 4, 1e-6);
}

TEST_F(reshaper_ModifyArc, AfterADragThePointerMovingOnShowsTheArcItsLiveValues) {
  drawcore::Arc* arc = AddArc(50, 50, 20, 0, kPi);
  StartFor({arc->Identity()});
  ASSERT_EQ(DragHandle(50, 70, 50, 80, 4, 1), S_OK);  // Shift: only the radius changes
  session->Move(10, 10);
  // With Shift the radius is the distance from the fixed centre (50, 50) to the release point (50,
  // 80). The fields must show this live value and not 0 or the old 20.
  EXPECT_NEAR(Field(IDC_ARC_RADIUS), 30, 1e-6);
  EXPECT_NEAR(Field(IDC_ARC_SWEEP), kPi, 1e-6);
}

TEST_F(reshaper_ModifyArc, DraggingTheCentreMovesTheArcInOneUndoStep) {
  drawcore::Arc* arc = AddArc(20, 20, 10, 0, kPi / 2);
  StartFor({arc->Identity()});
  const size_t steps = UndoNames().size();
  ASSERT_EQ(DragHandle(20, 20, 35, 40), S_OK);
  ExpectPoint(arc->Center(), 35, 40, "the centre follows");
  EXPECT_NEAR(arc->Radius(), 10, 1e-6);
  EXPECT_NEAR(arc->Sweep(), kPi / 2, 1e-6);
  ASSERT_EQ(UndoNames().size(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Arc");
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  ExpectPoint(arc->Center(), 20, 20, "undone");
}

TEST_F(reshaper_ModifyArc, TheMiddleHandleChangesTheBulgeThroughTheEndsOrWithShiftAboutTheCentre) {
  // A half circle about (50, 50) of radius 20 from (70, 50) to (30, 50); its middle (50, 70).
  {
    drawcore::Arc* arc = AddArc(50, 50, 20, 0, kPi);
    StartFor({arc->Identity()});
    ASSERT_EQ(DragHandle(50, 70, 53, 60), S_OK);  // off the radial line: only its projection counts
    ExpectPoint(arc->Start(), 70, 50, "the start stays");
    ExpectPoint(arc->End(), 30, 50, "the end stays");
    // The arc through (70, 50), (30, 50) and the release point's own position (53, 60).
    const double cy = (3.0 * 3 + 60 * 60 - 20 * 20 - 50 * 50) / (2 * 60 - 2 * 50);
    // The centre stays at x = 50, halfway between the fixed ends. Equal distances to (70, 50) and
    // (53, 60) mean 400 + (50 - cy)^2 = 9 + (60 - cy)^2, so cy = 709 / 20 = 35.45.
    EXPECT_NEAR(arc->Center().x, 50, 1e-6);
    EXPECT_NEAR(arc->Center().y, cy, 1e-6);
  }
  Fresh();
  {
    drawcore::Arc* arc = AddArc(50, 50, 20, 0, kPi);
    StartFor({arc->Identity()});
    ASSERT_EQ(DragHandle(50, 70, 50, 80, 4, 1), S_OK);  // Shift
    ExpectPoint(arc->Center(), 50, 50, "the centre stays");
    EXPECT_NEAR(arc->Radius(), 30, 1e-6);
    EXPECT_NEAR(arc->Sweep(), kPi, 1e-6);
  }
}

TEST_F(reshaper_ModifyArc, AnEndLeavingAlongTheTangentKeepsTheCircleAndAcrossItKeepsTheMiddle) {
  // A quarter about (50, 50) of radius 20 from (70, 50) to (50, 70); the tangent at its end
  // runs along -x.
  {
    drawcore::Arc* arc = AddArc(50, 50, 20, 0, kPi / 2);
    StartFor({arc->Identity()});
    // Leaves the end along the tangent, then goes on to a point off the circle.
    ASSERT_EQ(DragHandle(50, 70, 40, 70, 20), S_OK);
    ExpectPoint(arc->Center(), 50, 50, "the circle stays");
    EXPECT_NEAR(arc->Radius(), 20, 1e-6);
    ExpectPoint(arc->Start(), 70, 50, "the other end stays");
    // The release point (40, 70) is about 22.4 from the centre, off the circle. Only its direction
    // counts: the end lands at about 116.6 degrees on the old circle, near (41.06, 67.89).
    EXPECT_NEAR(std::atan2(arc->End().y - 50, arc->End().x - 50), std::atan2(20.0, -10.0), 1e-6);
  }
  Fresh();
  {
    drawcore::Arc* arc = AddArc(50, 50, 20, 0, kPi / 2);
    const tagGPosition2d middle{50 + 20 * std::cos(kPi / 4), 50 + 20 * std::sin(kPi / 4)};
    StartFor({arc->Identity()});
    // From the end (50, 70) the pointer goes 5 left and 15 up, about 72 degrees away from the
    // tangent and well outside the 30 degrees that count as along it. The arc is then refitted
    // through its start, its old middle and the pointer.
    ASSERT_EQ(DragHandle(50, 70, 45, 85, 20), S_OK);  // across the tangent
    ExpectPoint(arc->Start(), 70, 50, "the other end stays");
    ExpectPoint(arc->End(), 45, 85, "the end follows");
    EXPECT_NEAR(NumDistance2d(arc->Center(), middle), arc->Radius(), 1e-6) << "through the middle";
    EXPECT_GT(arc->Sweep(), 0) << "the sense stays";
  }
}

TEST_F(reshaper_ModifyArc, ShownHandlesComeWithTheRadiiToBothEndsAndAfterAnEndDragItsZone) {
  drawcore::Arc* arc = AddArc(50, 50, 20, 0, kPi / 2);
  StartFor({arc->Identity()});
  ASSERT_EQ(handles->ShowHandles(), S_OK);
  auto shown = VexDisplayGType2d::ShownIn(session->DocumentView()->Identity());
  size_t lines = 0;
  // Adding the comparison's result counts the matches. Style 1 picks out the two radii here;
  // further down, style 0 picks out the two lines of the zone.
  for (const auto* curve : shown) lines += curve->kind == G2D_KIND_LINE && curve->style == 1;
  EXPECT_EQ(lines, 2u) << "centre to start and centre to end";
  ASSERT_EQ(DragHandle(50, 70, 40, 70, 20), S_OK);
  handles->ShowHandles();
  // The list has to be fetched again, because the earlier one describes what was shown before the
  // drag.
  shown = VexDisplayGType2d::ShownIn(session->DocumentView()->Identity());
  size_t circles = 0;
  lines = 0;
  for (const auto* curve : shown) {
    circles += curve->kind == G2D_KIND_ELLIPSE;
    lines += curve->kind == G2D_KIND_LINE && curve->style == 0;
  }
  EXPECT_EQ(circles, 1u) << "the zone around the end";
  EXPECT_EQ(lines, 2u) << "30 degrees either side of the tangent";
  handles->HideHandles();
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(session->DocumentView()->Identity()).empty());
}

TEST_F(reshaper_ModifyArc, AnEndComingBackIntoItsZoneDecidesAnew) {
  drawcore::Arc* arc = AddArc(50, 50, 20, 0, kPi / 2);
  StartFor({arc->Identity()});
  POINT press = session->ToDevice(50, 70);
  ASSERT_NE(HandleAtDevice(press), -2);
  Doc()->BeginUndoGroup(0, UndoText().c_str(), 0);
  // The drag is driven by hand here so that the pointer can take a path with turns. Phase 1 is the
  // press, 2 to 4 are sent at each point on the way, and 5 is the release. The undo group around
  // it has to be opened and closed by hand too.
  ASSERT_EQ(handles->DragHandle(1, nullptr, 0, 0, press.x, press.y, nullptr), S_OK);
  // Out across the tangent, back into the zone, out along the tangent.
  for (auto [x, y] : {std::pair{51.0, 75.0}, std::pair{50.0, 70.2}, std::pair{45.0, 70.0}, std::pair{40.0, 70.0}}) {
    POINT p = session->ToDevice(x, y);
    // The first point leaves the end by (1, 5), across the tangent, which would refit the arc
    // through its middle. At (50, 70.2) the pointer is only 0.2 from the end, back in the zone, so
    // that choice is dropped. The next point leaves along the tangent, and the circle is kept to
    // the end of the drag.
    for (LONG phase : {2, 3, 4}) handles->DragHandle(phase, nullptr, 0, 0, p.x, p.y, nullptr);
  }
  POINT end = session->ToDevice(40, 70);
  handles->DragHandle(5, nullptr, 0, 0, end.x, end.y, nullptr);
  Doc()->EndUndoGroup(0);
  ExpectPoint(arc->Center(), 50, 50, "the circle stays");
  EXPECT_NEAR(arc->Radius(), 20, 1e-6);
  ExpectPoint(arc->Start(), 70, 50, "the other end stays");
}

TEST_F(reshaper_ModifyArc, AMoveBackToTheDragsStartChangesNothing) {
  drawcore::Arc* arc = AddArc(20, 20, 10, 0, kPi / 2);
  StartFor({arc->Identity()});
  ASSERT_EQ(DragHandle(20, 20, 20, 20), S_OK);
  ExpectPoint(arc->Center(), 20, 20, "nothing moved");
  EXPECT_NEAR(arc->Radius(), 10, 1e-9);
}

TEST_F(reshaper_ModifyArc, ArcsAndFilletsTogetherGetNoValueRibbon) {
  drawcore::Arc* fillet = AddFillet(0, 0);
  drawcore::Arc* plain = AddArc(200, 200, 10, 0, kPi / 2);
  StartFor({plain->Identity()});
  EXPECT_NE(ArcRibbon(), nullptr);
  // With both kinds selected neither ribbon fits, so the arc ribbon already up must go away and
  // not stay with old values.
  Reselect({plain->Identity(), fillet->Identity()});
  EXPECT_EQ(ArcRibbon(), nullptr) << "the ribbon shown is released";
  EXPECT_EQ(FilletRibbon(), nullptr);
  Reselect({fillet->Identity()});
  EXPECT_NE(FilletRibbon(), nullptr);
  EXPECT_NEAR(Field(IDC_FILLET_RADIUS), 10, 1e-9);
  EXPECT_EQ(UndoText(), L"Modify Fillet");
}

TEST_F(reshaper_ModifyArc, AFilletRadiusTooSmallIsRefusedWithAMessageAndTheFieldKeepsIt) {
  drawcore::Arc* fillet = AddFillet(0, 0);
  StartFor({fillet->Identity()});
  for (const char* text : {"0", "-5"}) {
    // The counts are taken anew in each round, because the first round has already added a beep
    // and a message box.
    const size_t steps = UndoNames().size(), beeps = Beeps(), boxes = session->Events().OfType("messageBox").size();
    Type(IDC_FILLET_RADIUS, text);
    EXPECT_EQ(Beeps(), beeps + 1) << text;
    auto shown = session->Events().OfType("messageBox");
    ASSERT_EQ(shown.size(), boxes + 1) << text;
    EXPECT_EQ(shown.back().text, L"The fillet radius must be greater than zero.");
    EXPECT_EQ(shown.back().caption, L"Fillet");
    // Unlike text that is no number, a number that is too small stays in the field after the
    // message. The field and the fillet's real radius therefore differ from here on.
    EXPECT_NEAR(Field(IDC_FILLET_RADIUS), std::atof(text), 1e-9) << "the field keeps the typed value";
    EXPECT_NEAR(fillet->Radius(), 10, 1e-9);
    EXPECT_EQ(UndoNames().size(), steps);
  }
}

TEST_F(reshaper_ModifyArc, ATypedFilletRadiusRebuildsTheFilletTouchingItsNeighbours) {
  drawcore::Arc* fillet = AddFillet(0, 0);
  StartFor({fillet->Identity()});
  Type(IDC_FILLET_RADIUS, "5");
  EXPECT_NEAR(fillet->Radius(), 5, 1e-6);
  EXPECT_NEAR(std::abs(fillet->Center().y), 5, 1e-6) << "it touches the horizontal line";
  EXPECT_NEAR(std::abs(fillet->Center().x), 5, 1e-6) << "it touches the vertical line";
  ExpectPoint(fillet->Start(), 5, 0, "it starts where it touches the horizontal line");
  ExpectPoint(fillet->End(), 0, 5, "it ends where it touches the vertical line");
  EXPECT_EQ(UndoNames().front(), L"Modify Fillet");
}

TEST_F(reshaper_ModifyArc, AFilletRadiusItsNeighboursCannotTakeKeepsThatFilletOnly) {
  drawcore::Arc* near = AddFillet(0, 0);
  // A radius of 40 would touch at (240, 200), but this line ends at x = 230. The other line
  // reaches up to y = 260 and would have room for it.
  drawcore::Line* shortA = AddLine(210, 200, 230, 200);  // ends before a radius of 40 would touch
  drawcore::Line* shortB = AddLine(200, 210, 200, 260);
  drawcore::Arc* cramped = AddArc(210, 210, 10, -kPi / 2, -kPi / 2);
  ASSERT_EQ(Relate(solvekit::RelKind::Fillet, {cramped->Identity(), shortA->Identity(), shortB->Identity()}), S_OK);
  StartFor({near->Identity(), cramped->Identity()});
  Type(IDC_FILLET_RADIUS, "40");
  EXPECT_NEAR(near->Radius(), 40, 1e-6) << "the fillet with room changes";
  ExpectPoint(near->Start(), 40, 0, "on its horizontal neighbour");
  EXPECT_NEAR(cramped->Radius(), 10, 1e-9) << "the cramped fillet keeps its geometry";
  ExpectPoint(cramped->Center(), 210, 210, "the cramped fillet stays");
  ExpectPoint(shortA->End(), 230, 200, "the neighbours stay");
}

TEST_F(reshaper_ModifyArc, AFilletThatWouldLeaveItsNeighbourArcsSweepKeepsItsGeometryWhileTheOthersChange) {
  drawcore::Arc* corner = AddFillet(0, 0);
  drawcore::Arc* onArc = AddFilletOnArc(200, 0);
  StartFor({corner->Identity(), onArc->Identity()});
  // Kept from before both entries, when the centre was at x = 212. The entry of 9 moves it to 211,
  // and the last check shows that the refused 6 left it there and did not bring the first geometry
  // back.
  const tagGPosition2d centre = onArc->Center();

  Type(IDC_FILLET_RADIUS, "9");  // touches the arc at 42 degrees, inside its sweep
  EXPECT_NEAR(corner->Radius(), 9, 1e-6);
  EXPECT_NEAR(onArc->Radius(), 9, 1e-6);
  EXPECT_NEAR(NumDistance2d(onArc->Center(), {200, 0}), 19, 1e-6) << "tangent to the arc's circle";
  EXPECT_NEAR(onArc->Center().x, 211, 1e-6) << "tangent to the line";

  // With radius r the centre is 20 - r to the right of the neighbour's centre and 10 + r away from
  // it. For 6 that is 14 / 16, an angle of 29 degrees, while the neighbour's sweep starts at 40.
  // Nothing is joined to the fillet's end, so the neighbour cannot be extended to meet it.
  Type(IDC_FILLET_RADIUS, "6");  // would touch the arc at 29 degrees, before its sweep starts
  EXPECT_NEAR(corner->Radius(), 6, 1e-6) << "the corner fillet changes";
  ExpectPoint(corner->Center(), 6, 6, "tangent to both lines");
  EXPECT_NEAR(onArc->Radius(), 9, 1e-6) << "the fillet on the arc keeps its last geometry";
  EXPECT_NE(onArc->Center().x, centre.x);
  EXPECT_EQ(UndoNames().front(), L"Modify Fillet");
}

TEST_F(reshaper_ModifyArc, TextThatIsNoNumberInTheFilletFieldIsRefusedAndChangesNothing) {
  drawcore::Arc* fillet = AddFillet(0, 0);
  StartFor({fillet->Identity()});
  const size_t steps = UndoNames().size(), beeps = Beeps();
  TypeRefused(IDC_FILLET_RADIUS, "five");
  EXPECT_EQ(Beeps(), beeps + 1) << "the ribbon refuses it";
  EXPECT_NEAR(Field(IDC_FILLET_RADIUS), 10, 1e-9) << "the field shows the radius again";
  EXPECT_NEAR(fillet->Radius(), 10, 1e-9);
  EXPECT_EQ(UndoNames().size(), steps);
}

TEST_F(reshaper_ModifyArc, AFilletDraggedWhereNoFilletPassesStaysAsItWas) {
  drawcore::Arc* fillet = AddFillet(0, 0);
  StartFor({fillet->Identity()});
  handles->ShowHandles();
  // The fillet's middle, its point nearest the corner, is at about 2.93 in both coordinates. Since
  // a refused drag leaves the fillet in place, the second round can grab it at the same point.
  const double m = 10 - 10 * std::cos(kPi / 4);
  for (auto [x, y] : {std::pair{-5.0, 5.0}, std::pair{30.0, -4.0}}) {  // beyond a neighbour line
    ASSERT_EQ(DragHandle(m, m, x, y, 1), S_OK);
    EXPECT_NEAR(fillet->Radius(), 10, 1e-9) << x << ", " << y;
    ExpectPoint(fillet->Center(), 10, 10, "the fillet stays");
  }
}

TEST_F(reshaper_ModifyArc, AnAltDragOfAFilletKeepsItsRelationshipsAndOfAPlainArcDropsThem) {
  drawcore::Arc* fillet = AddFillet(0, 0);
  drawcore::Arc* plain = AddArc(200, 200, 10, 0, kPi / 2);
  drawcore::Line* line = AddLine(210, 200, 260, 200);
  // Key point 1 of the arc is its start at (210, 200), and key point 0 of the line is its start at
  // the same place, so the connection holds from the beginning.
  ASSERT_EQ(RelAddConnectPoints(plain->Identity(), 1, line->Identity(), 0, nullptr, nullptr, 0), S_OK);
  const size_t relationships = Relationships().size();
  StartFor({fillet->Identity()});
  const double m = 10 - 10 * std::cos(kPi / 4);
  ASSERT_EQ(DragHandle(m, m, 2, 2, 4, 2), S_OK);  // Alt
  EXPECT_EQ(Relationships().size(), relationships);
  Reselect({plain->Identity()});
  // The same Alt drag on the plain arc gives up its connection, so one relationship fewer is left.
  // The fillet needs its relationship to be a fillet at all, which is why the drag above keeps it.
  ASSERT_EQ(DragHandle(200, 200, 200, 220, 4, 2), S_OK);
  EXPECT_EQ(Relationships().size(), relationships - 1);
  ExpectPoint(plain->Center(), 200, 220, "the arc moved without its line");
  ExpectPoint(line->Start(), 210, 200, "the line stays");
}

TEST_F(reshaper_ModifyArc, EveryHandleOfAFilletIsOneAndItsDragCommitsNoRelationship) {
  drawcore::Arc* fillet = AddFillet(0, 0);
  StartFor({fillet->Identity()});
  handles->ShowHandles();
  const double m = 10 - 10 * std::cos(kPi / 4);
  // A plain arc answers 3 at its middle and 0 at its centre. A fillet gives 4 for both, because
  // grabbing it anywhere does the same thing.
  EXPECT_EQ(HandleAt(m, m), 4);
  EXPECT_EQ(HandleAt(10, 10), 4);
  const size_t relationships = Relationships().size();
  // A fillet of radius r has its centre at (r, r), and its side towards the corner passes through
  // (2, 2) when (r - 2) * sqrt(2) = r. That gives a radius of about 6.83.
  ASSERT_EQ(DragHandle(m, m, 2, 2), S_OK);
  EXPECT_EQ(Relationships().size(), relationships);
  EXPECT_LT(fillet->Radius(), 10) << "rebuilt nearer the corner";
  EXPECT_NEAR(NumDistance2d(fillet->Center(), {2, 2}), fillet->Radius(), 1e-6) << "through the pointer";
  EXPECT_NEAR(fillet->Center().x, fillet->Radius(), 1e-6) << "still touching the vertical line";
  EXPECT_NEAR(fillet->Center().y, fillet->Radius(), 1e-6) << "still touching the horizontal line";
}

TEST_F(reshaper_ModifyArc, LinesJoinedToAFilletFollowItsTypedRadiusAndComeBackWithOneUndo) {
  struct Case {
    const char* radius;
    double touch;  // where the fillet touches both lines, from the corner
  };
  // For the last case the expected value is the old radius of 10, because touching at 70 would lie
  // past the lines' ends at 60. The fillet and both lines then stay as they were.
  for (Case c : {Case{"5", 5}, Case{"40", 40}, Case{"70", 10}}) {  // 70 would touch beyond the lines' far ends
    Fresh();
    const JoinedFillet f = AddJoinedFillet(0, 0);
    StartFor({f.arc->Identity()});
    const size_t steps = UndoSteps();
    Type(IDC_FILLET_RADIUS, c.radius);
    EXPECT_NEAR(f.arc->Radius(), c.touch, 1e-6) << c.radius;
    ExpectPoint(f.arc->Start(), c.touch, 0, c.radius);
    ExpectPoint(f.a->Start(), c.touch, 0, "A starts where the fillet starts");
    ExpectPoint(f.b->Start(), 0, c.touch, "B starts where the fillet ends");
    ExpectPoint(f.a->End(), 60, 0, "A's far end stays");
    ExpectPoint(f.b->End(), 0, 60, "B's far end stays");
    // The refused radius changed nothing that an undo could be checked against.
    if (c.touch == 10) continue;
    EXPECT_EQ(UndoSteps(), steps + 1) << c.radius;
    ASSERT_TRUE(Undo());
    EXPECT_NEAR(f.arc->Radius(), 10, 1e-9);
    ExpectPoint(f.a->Start(), 10, 0, "undone together");
    ExpectPoint(f.b->Start(), 0, 10, "undone together");
  }
}

TEST_F(reshaper_ModifyArc, LinesJoinedToADraggedFilletFollowItThroughThePointer) {
  const JoinedFillet f = AddJoinedFillet(0, 0);
  StartFor({f.arc->Identity()});
  handles->ShowHandles();
  const double m = 10 - 10 * std::cos(kPi / 4);
  const size_t steps = UndoSteps();
  // The same relation as for (2, 2) applies, now with (r - 1) * sqrt(2) = r, so the radius comes
  // to about 3.41 and both line starts move there.
  ASSERT_EQ(DragHandle(m, m, 1, 1), S_OK);
  const double r = f.arc->Radius();
  EXPECT_LT(r, 10) << "rebuilt nearer the corner";
  EXPECT_NEAR(NumDistance2d(f.arc->Center(), {1, 1}), r, 1e-6) << "through the pointer";
  ExpectPoint(f.a->Start(), r, 0, "A follows the fillet's start");
  ExpectPoint(f.b->Start(), 0, r, "B follows the fillet's end");
  EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(reshaper_ModifyArc, AnArcJoinedToAFilletFollowsItsTypedRadiusAlongItsCircle) {
  // The neighbour arc of AddFilletOnArc, trimmed to start where the fillet ends.
  const double y = std::sqrt(18.0 * 18.0 - 12.0 * 12.0), touch = std::atan2(y, 12.0);
  // The arc starts at about 48.2 degrees, exactly at the fillet's end, and runs up to 90 degrees.
  // This shared point is what makes it a joined neighbour.
  drawcore::Arc* neighbour = AddArc(0, 0, 10, touch, kPi / 2 - touch);
  drawcore::Line* line = AddLine(20, -10, 20, 40);
  drawcore::Arc* fillet = AddArc(12, y, 8, 0, -(kPi - touch));
  ASSERT_EQ(Relate(solvekit::RelKind::Fillet, {fillet->Identity(), neighbour->Identity(), line->Identity()}), S_OK);
  StartFor({fillet->Identity()});
  Type(IDC_FILLET_RADIUS, "6");  // touches the circle at 29 degrees, before the arc's start
  // The same radius is refused when the neighbour merely passes the touching point. Here the arc's
  // end belongs to the joint, so it does not limit where the new fillet may touch.
  ASSERT_NEAR(fillet->Radius(), 6, 1e-6) << "the joined end is let go for the check";
  // The new touching point is at about (8.75, 4.84). The arc is lengthened back along its own
  // circle to reach it, so its centre, radius and other end do not change.
  ExpectPoint(neighbour->Start(), fillet->End().x, fillet->End().y, "the arc starts where the fillet ends");
  ExpectPoint(neighbour->End(), 0, 10, "its other end stays");
  EXPECT_NEAR(NumDistance2d(neighbour->Center(), {0, 0}), 0, 1e-9);
  EXPECT_NEAR(neighbour->Radius(), 10, 1e-9);
  // The fillet touches this line somewhere between its ends and not at one of them, so there is no
  // end to move along.
  ExpectPoint(line->Start(), 20, -10, "the line, not joined, stays");
  ExpectPoint(line->End(), 20, 40, "the line, not joined, stays");
}

}  // namespace
}  // namespace reshaper_testing
