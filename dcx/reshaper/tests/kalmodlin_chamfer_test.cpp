/*
 * Checks how the modify line command treats chamfers: what the ribbon shows, what typed values and
 * handle drags do to the geometry, and what is drawn beside the handles. The fixture builds a
 * corner from two lines and a chamfer, StartFor runs the command on the selected chamfers, and
 * each test then types, drags or undoes and compares the chamfer and its neighbours with computed
 * positions. Handles have to be shown before the feedback tests read the displayed curves and
 * bitmaps. Undo steps, message boxes, beeps and errors are counted before an action and compared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include <cmath>

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/arcs.h"
#include "verbframe/vexdisplaybitmap.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "reshaperfixture.h"
#include "shell/docwriter.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

// Chamfers of the modify line command: each between a horizontal line A, ending at the
// chamfer's start, and a vertical line B, starting at its end.
class reshaper_ModifyChamfer : public ModifySession {
 protected:
  struct Chamfer {
    drawcore::Line* line;
    drawcore::Line* a;
    drawcore::Line* b;
  };
  // The corner at (cx, cy); A from lengthA before the corner, setbacks s1 on A and s2 on B.
  Chamfer AddChamfer(double cx, double cy, double s1 = 10, double s2 = 10, double lengthA = 60) {
    // With the defaults and a corner at (60, 0), A runs from (0, 0) to (50, 0), the chamfer from
    // (50, 0) to (60, 10) and B from (60, 10) to (60, 50). Many expected numbers below rest on
    // these, including the far ends at 60 before and 50 above the corner.
    Chamfer c{};
    c.a = AddLine(cx - lengthA, cy, cx - s1, cy);
    c.b = AddLine(cx, cy + s2, cx, cy + 50);
    c.line = AddLine(cx - s1, cy, cx, cy + s2);
    // The member order is chamfer, A, B, matching the two setback fields. This is an EXPECT
    // because the fatal ASSERT macros return without a value and so cannot be used in a function
    // that returns one.
    EXPECT_EQ(Relate(solvekit::RelKind::Chamfer, {c.line->Identity(), c.a->Identity(), c.b->Identity()}), S_OK);
    return c;
  }
  static tagGPosition2d Start(drawcore::Line* line) {
    tagGPosition2d p{};
    line->GetStartPoint(&p.x, &p.y);
    return p;
  }
  static tagGPosition2d End(drawcore::Line* line) {
    tagGPosition2d p{};
    line->GetEndPoint(&p.x, &p.y);
    return p;
  }
  static void ExpectAt(const tagGPosition2d& p, double x, double y, const std::string& what) {
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
  }
  // The chamfer from (x0, y0) to (x1, y1), its neighbours meeting it there.
  static void ExpectChamfer(const Chamfer& c, double x0, double y0, double x1, double y1, const std::string& what) {
    // Checks all four meeting points, so a chamfer that moves without trimming or extending its
    // neighbours fails too.
    ExpectAt(Start(c.line), x0, y0, what + ": chamfer start");
    ExpectAt(End(c.line), x1, y1, what + ": chamfer end");
    ExpectAt(End(c.a), x0, y0, what + ": A meets it");
    ExpectAt(Start(c.b), x1, y1, what + ": B meets it");
  }
  // Counts the message boxes of the whole session so far, so callers take the count first and
  // compare the difference.
  size_t Boxes() { return session->Events().OfType("messageBox").size(); }
};

TEST_F(reshaper_ModifyChamfer, TheRibbonShowsTheValuesAllSelectedChamfersShare) {
  struct Case {
    const char* what;
    double s1, s2;  // the second chamfer's
    double angle, setback1, setback2;
  };
  // A value the chamfers do not share is shown as 0. With setbacks 10 and 20 the second chamfer's
  // angle is atan(20 / 10) against 45 degrees for the first, so angle and second setback both read
  // 0 while the first setback still reads 10.
  for (Case c : {Case{"equal chamfers", 10, 10, kPi / 4, 10, 10}, Case{"other second setback", 10, 20, 0, 10, 0}}) {
    // Every case puts its chamfers at the same corners, so without a new session the second case's
    // lines would lie on top of the first's.
    Fresh();
    const Chamfer first = AddChamfer(60, 0);
    const Chamfer second = AddChamfer(260, 0, c.s1, c.s2);
    StartFor({first.line->Identity(), second.line->Identity()});
    EXPECT_NEAR(Field(IDC_CHAMFER_ANGLE), c.angle, 1e-9) << c.what;
    EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_A), c.setback1, 1e-9) << c.what;
    EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_B), c.setback2, 1e-9) << c.what;
  }
}

TEST_F(reshaper_ModifyChamfer, ATypedSetbackMovesEverySelectedChamferAlongItsLinesInOneUndoStep) {
  const Chamfer first = AddChamfer(60, 0);
  const Chamfer second = AddChamfer(260, 100);
  StartFor({first.line->Identity(), second.line->Identity()});
  const size_t steps = UndoNames().size();
  // Only the setback on A changes: the starts move to 60 - 15 = 45 and 260 - 15 = 245, while the
  // setback on B stays 10 and the angle follows from the two.
  Type(IDC_CHAMFER_SETBACK_A, "-15");
  EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_A), 15, 1e-9) << "a negative setback is taken by its size";
  ExpectChamfer(first, 45, 0, 60, 10, "first");
  ExpectChamfer(second, 245, 100, 260, 110, "second");
  ASSERT_EQ(UndoNames().size(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Chamfer");

  // The angle is measured from A and keeps the setback of 15 there, so the setback on B becomes 15
  // * tan(60 degrees) = 15 * sqrt(3), about 25.98. That still lies below B's far end, 50 above the
  // corner.
  Type(IDC_CHAMFER_ANGLE, "60 deg");
  ExpectChamfer(first, 45, 0, 60, 15 * std::sqrt(3.0), "first, 60 degrees");
  ExpectChamfer(second, 245, 100, 260, 100 + 15 * std::sqrt(3.0), "second, 60 degrees");

  // Each typed value made its own step, so two undos lead back to the setbacks of 10.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  ExpectChamfer(first, 50, 0, 60, 10, "first, undone");
}

TEST_F(reshaper_ModifyChamfer, OneSelectedChamferShowsItsValuesAfterEachTypedValue) {
  const Chamfer c = AddChamfer(60, 0);
  StartFor({c.line->Identity()});
  // The setback on A keeps its 10 when the one on B is typed, so the angle is what gives way:
  // atan2(20, 10), about 63.4 degrees.
  Type(IDC_CHAMFER_SETBACK_B, "20");
  EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_B), 20, 1e-9);
  EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_A), 10, 1e-9);
  EXPECT_NEAR(Field(IDC_CHAMFER_ANGLE), std::atan2(20.0, 10.0), 1e-9) << "the angle the new chamfer makes with A";
  ExpectChamfer(c, 50, 0, 60, 20, "second setback 20");
}

TEST_F(reshaper_ModifyChamfer, AChamferPushedPastTheEndOfItsLineIsPutBackAndTheOthersChange) {
  const Chamfer roomy = AddChamfer(60, 0);
  const Chamfer cramped = AddChamfer(260, 0, 10, 10, 30);  // A ends 30 before its corner
  StartFor({roomy.line->Identity(), cramped.line->Identity()});
  const size_t boxes = Boxes();
  // A setback of 40 puts the roomy chamfer's start at 60 - 40 = 20, inside its A, which begins at
  // 0. The cramped one would start at 260 - 40 = 220, before its A begins at 230, so it alone is
  // put back, and one message box tells of it.
  Type(IDC_CHAMFER_SETBACK_A, "40");
  ExpectChamfer(roomy, 20, 0, 60, 10, "the roomy chamfer changes");
  ExpectChamfer(cramped, 250, 0, 260, 10, "the cramped chamfer is put back");
  ExpectAt(Start(cramped.a), 230, 0, "its line A as it was");
  auto shown = session->Events().OfType("messageBox");
  ASSERT_EQ(shown.size(), boxes + 1);
  EXPECT_EQ(shown.back().text, L"The chamfer does not fit between its lines and was left as it was.");
  EXPECT_EQ(shown.back().caption, L"Chamfer");
}

TEST_F(reshaper_ModifyChamfer, ACutExactlyAtTheEndOfALineIsRejected) {
  const Chamfer c = AddChamfer(60, 0);  // A's far end lies 60 before the corner
  StartFor({c.line->Identity()});
  const size_t boxes = Boxes();
  // The limit itself is excluded: a setback of 60 would cut A at its own far end (0, 0) and leave
  // it no length. With 59 one unit of A remains, and the box count must not rise again.
  Type(IDC_CHAMFER_SETBACK_A, "60");
  ExpectChamfer(c, 50, 0, 60, 10, "put back");
  EXPECT_EQ(Boxes(), boxes + 1);
  Type(IDC_CHAMFER_SETBACK_A, "59");
  ExpectChamfer(c, 1, 0, 60, 10, "just inside");
  EXPECT_EQ(Boxes(), boxes + 1);
}

TEST_F(reshaper_ModifyChamfer, ASetbackOfZeroOrTextThatIsNoNumberIsRefusedAndChangesNothing) {
  const Chamfer c = AddChamfer(60, 0);
  StartFor({c.line->Identity()});
  const size_t steps = UndoNames().size();
  for (const char* text : {"0", "ten"}) {
    const size_t beeps = Beeps();
    std::string refused;  // by the command ("0") or, as no value, by the ribbon ("ten")
    // Both texts must have the same visible result, whichever side refuses them: one beep, the old
    // value in the field, unchanged geometry and no new undo step. The message is collected but
    // not compared.
    session->TypeIntoRibbon(IDC_CHAMFER_SETBACK_A, text, &refused);
    EXPECT_EQ(Beeps(), beeps + 1) << text;
    EXPECT_NEAR(Field(IDC_CHAMFER_SETBACK_A), 10, 1e-9) << text;
    ExpectChamfer(c, 50, 0, 60, 10, text);
    EXPECT_EQ(UndoNames().size(), steps) << text;
  }
}

TEST_F(reshaper_ModifyChamfer, DroppingALockShowsTheFieldAsZeroAndUnlocked) {
  const Chamfer c = AddChamfer(60, 0);
  StartFor({c.line->Identity()});
  for (int field : {IDC_CHAMFER_ANGLE, IDC_CHAMFER_SETBACK_A, IDC_CHAMFER_SETBACK_B}) {
    // The typed values equal what the chamfer already has, since setbacks of 10 and 10 make 45
    // degrees. Typing therefore locks the field without moving anything, and the final check can
    // expect the original geometry.
    Type(field, field == IDC_CHAMFER_ANGLE ? "45 deg" : "10");
    Unlock(field);
    // Starts as TRUE so that the check below passes only if reading the field really writes FALSE.
    BOOL locked = TRUE;
    EXPECT_EQ(Field(field, &locked), 0) << field;
    EXPECT_FALSE(locked) << field;
  }
  ExpectChamfer(c, 50, 0, 60, 10, "the chamfer keeps its values");
}

TEST_F(reshaper_ModifyChamfer, ADraggedChamferMovesParallelToItselfAlongItsLinesInOneUndoStep) {
  const Chamfer c = AddChamfer(60, 0);
  StartFor({c.line->Identity()});
  handles->ShowHandles();
  const size_t steps = UndoNames().size();
  // The moved chamfer passes through the pointer with its old slope. Its line is x - y = 57 - 3 =
  // 54, which meets A (y = 0) at x = 54 and B (x = 60) at y = 6.
  ASSERT_EQ(DragHandle(55, 5, 57, 3), S_OK);
  ExpectChamfer(c, 54, 0, 60, 6, "toward the corner");
  ASSERT_EQ(UndoNames().size(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Chamfer");
  ASSERT_TRUE(Undo());
  ExpectChamfer(c, 50, 0, 60, 10, "undone");
}

TEST_F(reshaper_ModifyChamfer, AChamferStopsFollowingWherePlacingItBetweenItsLinesFails) {
  struct Case {
    const char* what;
    double x, y;  // where the pointer goes from the chamfer's middle
    double endOnA;  // where the chamfer then starts on A
  };
  // A line of the chamfer's slope through the pointer meets A at x - y. For (-5, 5) that is -10,
  // before A begins at 0; for (61, -1) it is 62, past the corner at 60. For (70, 20) it is 50, the
  // chamfer's own line, but the pointer lies outside the segment between the cuts. In each case
  // the start stays at 50.
  for (Case c : {Case{"beyond A's far end", -5, 5, 50}, Case{"outside the segment between the cuts", 70, 20, 50},
                 Case{"on, then beyond the corner's side", 61, -1, 50}}) {
    Fresh();
    const Chamfer chamfer = AddChamfer(60, 0);
    StartFor({chamfer.line->Identity()});
    handles->ShowHandles();
    // A single step takes the pointer straight to the target, so no intermediate position can move
    // the chamfer first.
    ASSERT_EQ(DragHandle(55, 5, c.x, c.y, 1), S_OK) << c.what;
    ExpectAt(Start(chamfer.line), c.endOnA, 0, c.what);
  }
  // Along a path that leaves the allowed interval the chamfer stays at its last good place.
  Fresh();
  const Chamfer chamfer = AddChamfer(60, 0);
  StartFor({chamfer.line->Identity()});
  handles->ShowHandles();
  // 5 units a step away from the corner: the cut on B reaches B's far end (60, 50) at the
  // fourth step, so the third is the last place.
  ASSERT_EQ(DragHandle(55, 5, 5, 55, 10), S_OK);
  // At the third step the pointer is at (40, 20), so x - y = 20 gives the cuts (20, 0) and (60,
  // 40). The fourth, at (35, 25), would cut B at (60, 50), its far end. The later steps fail as
  // well and must not disturb the third's result.
  ExpectChamfer(chamfer, 20, 0, 60, 40, "the last place between the lines");
}

TEST_F(reshaper_ModifyChamfer, ShownHandlesComeWithTheCornerLineAndTheAngleArcWhereItFits) {
  // The feedback distance is 14 pixels, 1.4 model units in the test's view.
  struct Case {
    double setback;
    size_t arcs;
  };
  // A setback of 10 leaves room for the arc beside the feedback distance of 1.4, while 0.5 is
  // smaller than that distance, so only the corner line is shown.
  for (Case c : {Case{10, 1}, Case{0.5, 0}}) {
    Fresh();
    const Chamfer chamfer = AddChamfer(60, 0, c.setback, c.setback);
    StartFor({chamfer.line->Identity()});
    ASSERT_EQ(handles->ShowHandles(), S_OK);
    auto shown = VexDisplayGType2d::ShownIn(session->DocumentView()->Identity());
    size_t lines = 0, arcs = 0;
    for (const auto* curve : shown) {
      if (curve->kind == G2D_KIND_LINE) {
        ++lines;
        tagGPosition2d end{};
        // The line record holds a base, a direction and parameters, so its end point is computed
        // as base + t1 * direction.
        end = {curve->record.line.base.x + curve->record.line.t1 * curve->record.line.direction.x,
               curve->record.line.base.y + curve->record.line.t1 * curve->record.line.direction.y};
        ExpectAt(end, 60, 0, "the line runs to the corner");
      }
      if (curve->kind == G2D_KIND_ARC) {
        ++arcs;
        double sweep = 0.0;
        int status = 0;
        G2dArcSweepAngle(&curve->record.arc, &sweep, &status);
        // Equal setbacks make an angle of 45 degrees with A.
        EXPECT_NEAR(sweep, kPi / 4, 1e-9) << "the chamfer's angle with A";
      }
    }
    EXPECT_EQ(lines, 1u) << c.setback;
    EXPECT_EQ(arcs, c.arcs) << c.setback;
    handles->HideHandles();
    EXPECT_TRUE(VexDisplayGType2d::ShownIn(session->DocumentView()->Identity()).empty()) << c.setback;
  }
}

TEST_F(reshaper_ModifyChamfer, TheMarksBeyondTheChamfersEndsAreShownAlsoAfterTheCommandSleptAndWoke) {
  const Chamfer c = AddChamfer(60, 0);
  StartFor({c.line->Identity()});
  auto command = COM_QUERY_AS(IVexCommand, session->ActiveCommand());
  ASSERT_TRUE(command);
  // The second pass puts the command to sleep, expects the marks to be gone, wakes it and repeats
  // all checks, because the marks have to be drawable again afterwards. The error count around
  // ShowHandles would reveal a bitmap that did not survive.
  for (int wake = 0; wake < 2; ++wake) {
    if (wake == 1) {
      ASSERT_EQ(command->Sleep(0), S_OK);
      EXPECT_TRUE(VexDisplayBitmap::ShownIn(session->DocumentView()->Identity()).empty());
      ASSERT_EQ(command->WakeUp(0), S_OK);
    }
    const size_t errors = Errors();
    ASSERT_EQ(handles->ShowHandles(), S_OK);
    auto shown = VexDisplayBitmap::ShownIn(session->DocumentView()->Identity());
    ASSERT_EQ(shown.size(), 2u) << "wake " << wake;
    EXPECT_EQ(shown[0].name, L"IDB_CHAMFA");
    EXPECT_EQ(shown[1].name, L"IDB_CHAMFB");
    EXPECT_EQ(Errors(), errors) << "no deleted bitmap drawn";
    const POINT start = session->ToDevice(50, 0), end = session->ToDevice(60, 10), middle = session->ToDevice(55, 5);
    // Compares the dot product of middle-to-mark and middle-to-end with the squared length of
    // middle-to-end. It is larger only if the mark's projection on that direction lies past the
    // end. Working in device coordinates, it does not depend on which way the y axis points.
    auto beyond = [&](POINT mark, POINT from) {  // farther from the middle, on the same side
      return (mark.x - middle.x) * (from.x - middle.x) + (mark.y - middle.y) * (from.y - middle.y) >
             (from.x - middle.x) * (from.x - middle.x) + (from.y - middle.y) * (from.y - middle.y);
    };
    EXPECT_TRUE(beyond(shown[0].at, start)) << "A beyond the start";
    EXPECT_TRUE(beyond(shown[1].at, end)) << "B beyond the end";
    const std::string svg = shell::DocumentSvg(*session);
    const size_t dynamics = svg.find("<g id=\"dynamics\"");
    for (const char* name : {"IDB_CHAMFA", "IDB_CHAMFB"}) {
      // The search begins at the dynamics group, so a mention earlier in the document does not
      // count. If the group is absent, the start position is npos and the search finds nothing,
      // which fails the assertion.
      const size_t mark = svg.find(std::string("data-name=\"") + name + "\"", dynamics);
      ASSERT_NE(mark, std::string::npos) << name << " drawn among the dynamics: " << svg;
      // The line after the mark's own must begin with six spaces and "<rect", 11 characters, which
      // shows that the element has drawn content and not just a name.
      EXPECT_EQ(svg.compare(svg.find('\n', mark) + 1, 11, "      <rect"), 0) << name << " drawn by its pixels";
    }
    handles->HideHandles();
    EXPECT_TRUE(VexDisplayBitmap::ShownIn(session->DocumentView()->Identity()).empty());
    EXPECT_EQ(shell::DocumentSvg(*session).find("IDB_CHAMF"), std::string::npos);
  }
}

}  // namespace
}  // namespace reshaper_testing
