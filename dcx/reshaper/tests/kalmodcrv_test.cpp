#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawcore/eng.h"
#include "verbframe/kalmodify.h"
#include "verbframe/vexmsgtarget.h"

#include "curvefixture.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

// The modify curve command started for a selected curve, as the select tool hands it over.
class reshaper_ModifyCurve : public CurveSession {
 protected:
  // The select tool's click on the curve at a model point.
  void ClickOnCurve(drawcore::BsplineCurve* curve, double x, double y) {
    POINT device = session->ToDevice(x, y);
    ASSERT_EQ(handles->SetElement(curve->Identity(), &device), S_OK);
    session->Pump();
  }
  // Four nodes 0, 3, 6, 9: node 3 symmetric, node 6 a corner.
  drawcore::BsplineCurve* AddFourNodeCurve() {
    return AddCurve({{10, 30}, {12, 35}, {18, 35}, {20, 30}, {22, 25}, {28, 25}, {30, 30}, {30, 36}, {38, 35},
                     {40, 30}});
  }
  static std::vector<tagVexHANDLEDESC> ShownHandles() {
    if (KalModify::Alive().empty()) return {};
    return KalModify::Alive().back()->HandleDisplay().Shown();
  }
  // The styles of the handles the command shows, pole by pole.
  static std::vector<LONG> ShownHandleStyles() {
    std::vector<LONG> styles;
    for (const tagVexHANDLEDESC& handle : ShownHandles()) styles.push_back(handle.type);
    return styles;
  }
  // The node that owns each shown handle (-1: none).
  static std::vector<LONG> ShownOwningNodes() {
    std::vector<LONG> owners;
    for (const tagVexHANDLEDESC& handle : ShownHandles()) owners.push_back(handle.owningNode);
    return owners;
  }
  bool Closed(drawcore::BsplineCurve* curve) {
    LONG closed = 0;
    curve->IsClosed(&closed);
    return closed != 0;
  }
};

TEST_F(reshaper_ModifyCurve, OneSelectedCurveShowsAHandleOnEveryPoleAndNamesItsDragStep) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  handles->ShowHandles();
  for (int pole = 0; pole < 7; ++pole) {
    tagGPosition2d at = Pole(curve, pole);
    EXPECT_EQ(HandleAt(at.x, at.y), pole);
  }
  EXPECT_EQ(UndoText(), L"Modify Curve");
  EXPECT_FALSE(Enabled(IDC_NODE_PREVIOUS)) << "no current node yet";
  EXPECT_TRUE(Checked(IDC_CURVE_OPEN));
  EXPECT_FALSE(Checked(IDC_CURVE_CLOSE));
}

// Each drag of a tangent pole is one step; the opposite pole obeys the node's shape.
TEST_F(reshaper_ModifyCurve, ATangentPoleDragMovesTheOppositePoleByTheNodesType) {
  struct Case {
    const char* what;
    tagGPosition2d out;  // pole 4, the out-tangent of node 3 at (25, 30); pole 2 is at (20, 35)
    tagGPosition2d opposite;  // where pole 2 is after pole 4 goes to (31, 30)
  };
  const double smooth = std::hypot(5.0, 5.0) / 6.0;  // pole 2 keeps its distance, on the line
  for (Case c : {Case{"symmetric", {30, 25}, {19, 30}}, Case{"smooth", {35, 20}, {25 - 6 * smooth, 30}},
                 Case{"corner", {30, 20}, {20, 35}}}) {
    Fresh();
    drawcore::BsplineCurve* curve =
        AddCurve({{10, 30}, {15, 35}, {20, 35}, {25, 30}, c.out, {35, 25}, {40, 30}});
    StartFor({curve->Identity()});
    handles->ShowHandles();
    const size_t steps = UndoSteps();
    ASSERT_EQ(DragHandle(c.out.x, c.out.y, 31, 30), S_OK) << c.what;
    ExpectPole(curve, 4, 31, 30, c.what);
    ExpectPole(curve, 2, c.opposite.x, c.opposite.y, c.what);
    ExpectPole(curve, 3, 25, 30, c.what);
    EXPECT_EQ(UndoSteps(), steps + 1) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Modify Curve") << c.what;
    ASSERT_TRUE(Undo());
    ExpectPole(curve, 2, 20, 35, c.what);
    ExpectPole(curve, 4, c.out.x, c.out.y, c.what);
  }
}

TEST_F(reshaper_ModifyCurve, ANodeDragTakesItsTangentPolesAlong) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  handles->ShowHandles();
  ASSERT_EQ(DragHandle(25, 30, 27, 33), S_OK);
  ExpectPole(curve, 3, 27, 33);
  ExpectPole(curve, 2, 22, 38);
  ExpectPole(curve, 4, 32, 28);
  ExpectPole(curve, 0, 10, 30);
  ExpectPole(curve, 6, 40, 30);
}

// An end or an interior node dragged near another element's key point snaps to it, the
// tangent poles beside it moving with the drag; the end stays connected there, the interior
// node stays free (no relationship holds it).
TEST_F(reshaper_ModifyCurve, AnEndOrAnInteriorNodeDraggedOntoAKeyPointSnapsThereOnlyTheEndConnected) {
  struct Pole {
    int pole;
    double x, y;
    const char* what;
  };
  struct Case {
    const char* what;
    double fromX;  // the dragged pole's, at y 30
    std::vector<Pole> poles;
    std::vector<std::string> relationships;
  };
  const Case cases[] = {
      {"an end",
       40,
       {{6, 50, 30, "the end snapped to the line's start"}, {5, 45.1, 25.1, "the tangent pole moved with the drag"}},
       {"connect"}},
      {"an interior node",
       25,
       {{3, 50, 30, "the node snapped to the line's start"}, {2, 45, 35, "its tangent poles moved with it"},
        {4, 55, 25, ""}},
       {}},
  };
  for (const Case& c : cases) {
    Fresh();
    drawcore::BsplineCurve* curve = AddOpenCurve();
    AddLine(50, 30, 70, 40);
    StartFor({curve->Identity()});
    handles->ShowHandles();
    ASSERT_EQ(DragHandle(c.fromX, 30, 50.1, 30.1), S_OK) << c.what;
    for (const Pole& p : c.poles) ExpectPole(curve, p.pole, p.x, p.y, std::string(c.what) + ": " + p.what);
    EXPECT_EQ(RelationshipKinds(), c.relationships) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Modify Curve") << c.what;
  }
}

TEST_F(reshaper_ModifyCurve, OnAClosedCurveADragOfPoleZeroMovesTheSeamAndBothTangentPoles) {
  drawcore::BsplineCurve* curve = AddClosedCurve();
  StartFor({curve->Identity()});
  EXPECT_TRUE(Checked(IDC_CURVE_CLOSE));
  handles->ShowHandles();
  ASSERT_EQ(DragHandle(20, 20, 22, 17), S_OK);
  ExpectPole(curve, 0, 22, 17);
  ExpectPole(curve, 12, 22, 17, "the seam");
  ExpectPole(curve, 1, 27, 12);
  ExpectPole(curve, 11, 17, 22);
  ExpectPole(curve, 3, 40, 20, "the next node stays");
}

// Through the select tool: a press on the curve hands it to its modify command.
TEST_F(reshaper_ModifyCurve, TheSelectToolHandsACurveToItsModifyCommandWithAHandleOnEveryPole) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  ExpectTheSelectToolShowsItsHandles(curve->Id(), 25, 30, 7);
}

// The arrow keys are told apart by their scan codes; the steps leave no undo step. Node 6 is a
// corner: the ribbon shows the type of the node reached.
TEST_F(reshaper_ModifyCurve, TheArrowKeysStepFromNodeToNodeAndStopAtTheEndsOfAnOpenCurve) {
  drawcore::BsplineCurve* curve = AddFourNodeCurve();
  StartFor({curve->Identity()});
  ClickOnCurve(curve, 20, 30);
  EXPECT_EQ(ShownNodeType(), 0) << "node 3 is symmetric";
  const size_t steps = UndoSteps();
  session->Key(VK_RIGHT);
  EXPECT_EQ(ShownNodeType(), 2) << "node 6";
  EXPECT_TRUE(Enabled(IDC_NODE_NEXT));
  session->Key(VK_RIGHT);
  EXPECT_FALSE(Enabled(IDC_NODE_NEXT)) << "node 9, the last";
  session->Key(VK_RIGHT);
  EXPECT_FALSE(Enabled(IDC_NODE_NEXT)) << "past the last node the step stays";
  session->Key(VK_LEFT);
  EXPECT_EQ(ShownNodeType(), 2) << "node 6 again";
  session->Key(VK_LEFT);
  session->Key(VK_LEFT);
  EXPECT_FALSE(Enabled(IDC_NODE_PREVIOUS)) << "node 0";
  session->Key(VK_LEFT);
  EXPECT_FALSE(Enabled(IDC_NODE_PREVIOUS)) << "the previous step stays at the first node";
  EXPECT_TRUE(Enabled(IDC_NODE_NEXT));
  session->Key(VK_UP);
  EXPECT_FALSE(Enabled(IDC_NODE_PREVIOUS)) << "other keys do not step";
  EXPECT_EQ(UndoSteps(), steps);
  ExpectPole(curve, 7, 30, 36, "stepping changes no pole");
}

// Nodes show style 2, the ends of an open curve too; the current node and its tangent poles 1;
// the other tangent poles 0.
TEST_F(reshaper_ModifyCurve, TheHandlesOfTheCurrentNodeAndItsTangentPolesStandOut) {
  drawcore::BsplineCurve* curve = AddFourNodeCurve();
  StartFor({curve->Identity()});
  ClickOnCurve(curve, 20, 30);
  EXPECT_EQ(ShownHandleStyles(), (std::vector<LONG>{2, 0, 1, 1, 1, 0, 2, 0, 0, 2})) << "node 3 current";
  session->Key(VK_RIGHT);
  EXPECT_EQ(ShownHandleStyles(), (std::vector<LONG>{2, 0, 0, 2, 0, 1, 1, 1, 0, 2})) << "node 6 current";
  session->Key(VK_RIGHT);
  EXPECT_EQ(ShownHandleStyles(), (std::vector<LONG>{2, 0, 0, 2, 0, 0, 2, 0, 1, 2})) << "the last node current: an end keeps 2";
}

// The free tangent poles of the current node are its own: the node drags them along.
TEST_F(reshaper_ModifyCurve, TheCurrentNodeOwnsItsTangentPoleHandles) {
  drawcore::BsplineCurve* curve = AddFourNodeCurve();
  StartFor({curve->Identity()});
  ClickOnCurve(curve, 20, 30);
  EXPECT_EQ(ShownOwningNodes(), (std::vector<LONG>{-1, -1, 3, -1, 3, -1, -1, -1, -1, -1})) << "node 3 current";
  session->Key(VK_RIGHT);
  EXPECT_EQ(ShownOwningNodes(), (std::vector<LONG>{-1, -1, -1, -1, -1, 6, -1, 6, -1, -1})) << "node 6 current";
}

// A closed curve lists its seam once among its key points; the command shows its last pole
// too, on pole 0 and styled as node 0, whose tangent poles lie on both sides of the seam.
TEST_F(reshaper_ModifyCurve, AClosedCurveShowsItsSeamAsALastHandleOnNodeZero) {
  drawcore::BsplineCurve* curve = AddClosedCurve();
  StartFor({curve->Identity()});
  ClickOnCurve(curve, 20, 20);
  const std::vector<tagVexHANDLEDESC> shown = ShownHandles();
  ASSERT_EQ(shown.size(), 13u) << "one handle per pole";
  EXPECT_EQ(shown.back().keyPoint, 12);
  EXPECT_NEAR(shown.back().position.x, 20, 1e-9);
  EXPECT_NEAR(shown.back().position.y, 20, 1e-9);
  EXPECT_EQ(ShownHandleStyles(), (std::vector<LONG>{1, 1, 0, 2, 0, 0, 2, 0, 0, 2, 0, 1, 1})) << "node 0 current";
  EXPECT_EQ(ShownOwningNodes(), (std::vector<LONG>{-1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, -1}));
  session->Key(VK_RIGHT);
  EXPECT_EQ(ShownHandleStyles(), (std::vector<LONG>{2, 0, 1, 1, 1, 0, 2, 0, 0, 2, 0, 0, 2})) << "node 3 current";
}

TEST_F(reshaper_ModifyCurve, TheNodeTypeButtonsReshapeTheCurrentNodeAsOneNamedStepEach) {
  drawcore::BsplineCurve* curve = AddFourNodeCurve();
  StartFor({curve->Identity()});
  ClickOnCurve(curve, 30, 30);  // node 6, a corner: pole 5 at (28, 25), pole 7 at (30, 36)
  ASSERT_EQ(ShownNodeType(), 2);
  const double out = 6.0, in = std::hypot(2.0, 5.0);
  ASSERT_TRUE(Press(IDC_NODE_SMOOTH));
  EXPECT_EQ(UndoNames().front(), L"Smooth Node");
  ExpectPole(curve, 5, 28, 25, "the in-tangent stays");
  ExpectPole(curve, 7, 30 + out * 2 / in, 30 + out * 5 / in, "the out-tangent turns into line at its distance");
  ASSERT_TRUE(Press(IDC_NODE_SYMMETRIC));
  EXPECT_EQ(UndoNames().front(), L"Symmetric Node");
  ExpectPole(curve, 7, 32, 35, "the out-tangent mirrors the in-tangent");
  const size_t steps = UndoSteps();
  ASSERT_TRUE(Press(IDC_NODE_CORNER));
  EXPECT_EQ(UndoSteps(), steps) << "a corner changes nothing of the drawing: its step records nothing";
  ExpectPole(curve, 7, 32, 35, "a corner changes no pole");
  EXPECT_EQ(ShownNodeType(), 2);
  ASSERT_TRUE(Undo());
  ExpectPole(curve, 7, 30 + out * 2 / in, 30 + out * 5 / in, "undo takes back the symmetric step");
}

// With the open button armed, the dragged node is where the curve opens: it starts at the
// node's old place and ends where the drag ended.
TEST_F(reshaper_ModifyCurve, AfterTheOpenButtonANodeDragOpensAClosedCurveThereAsOneStep) {
  drawcore::BsplineCurve* curve = AddClosedCurve();
  StartFor({curve->Identity()});
  ASSERT_TRUE(Press(IDC_CURVE_OPEN));
  EXPECT_TRUE(Checked(IDC_CURVE_OPEN));
  EXPECT_TRUE(Closed(curve)) << "the button alone changes nothing";
  handles->ShowHandles();
  const size_t steps = UndoSteps();
  ASSERT_EQ(DragHandle(40, 40, 50, 50), S_OK);
  EXPECT_FALSE(Closed(curve));
  ExpectPole(curve, 0, 40, 40, "the curve starts at the node's old place");
  ExpectPole(curve, static_cast<int>(PoleTotal(curve)) - 1, 50, 50, "and ends where the drag ended");
  EXPECT_EQ(UndoSteps(), steps + 1);
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Closed(curve));
  EXPECT_EQ(PoleTotal(curve), 13u);
}

TEST_F(reshaper_ModifyCurve, TheCloseButtonRefitsAnOpenCurveThroughItsNodesAsOneNamedStep) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  ASSERT_TRUE(Enabled(IDC_CURVE_CLOSE));
  const size_t steps = UndoSteps();
  ASSERT_TRUE(Press(IDC_CURVE_CLOSE));
  EXPECT_TRUE(Closed(curve));
  EXPECT_TRUE(Checked(IDC_CURVE_CLOSE));
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Close Curve");
  ExpectPole(curve, 0, 40, 30, "the refit starts at the last pole");
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Closed(curve));
  EXPECT_EQ(PoleTotal(curve), 7u);
}

TEST_F(reshaper_ModifyCurve, TheCloseButtonIsDisabledWhileAnEndPoleIsConnectedToAnotherElement) {
  for (int keyPoint : {0, 6, 3}) {
    Fresh();
    drawcore::BsplineCurve* curve = AddOpenCurve();
    drawcore::Line* line = AddLine(0, 0, 10, 30);
    solvekit::RelationshipSpec spec;
    spec.kind = solvekit::RelKind::Connect;
    tagGPosition2d at = Pole(curve, keyPoint);
    line->MoveKeyPoint(1, at.x, at.y);
    spec.members = {{curve->Identity(), keyPoint}, {line->Identity(), 1}};
    ASSERT_EQ(solvekit::CreateRelationship(spec, nullptr), S_OK) << keyPoint;
    StartFor({curve->Identity()});
    EXPECT_EQ(Enabled(IDC_CURVE_CLOSE), keyPoint == 3) << "key point " << keyPoint;
  }
}

// The engine's solve fails after a ribbon action changed the curve: the curve is as it was
// and no undo group stays open.
TEST_F(reshaper_ModifyCurve, ARibbonActionWhoseSolveFailsLeavesTheCurveAsItWasAndNoOpenUndoGroup) {
  for (int button : {IDC_CURVE_CLOSE, IDC_NODE_SMOOTH}) {
    Fresh();
    drawcore::BsplineCurve* curve = AddFourNodeCurve();
    StartFor({curve->Identity()});
    ClickOnCurve(curve, 30, 30);  // node 6, a corner
    const std::vector<tagGPosition2d> before = curve->Geometry().poles;
    const size_t steps = UndoSteps(), errors = Errors();
    drawcore::SetSolver([](IVexPersistManager*) { return E_FAIL; });
    ASSERT_TRUE(Press(button));
    solvekit::InstallEngineHooks();
    EXPECT_GT(Errors(), errors) << button << ": the failure is reported";
    EXPECT_FALSE(Closed(curve)) << button;
    ASSERT_EQ(curve->Geometry().poles.size(), before.size()) << button;
    for (size_t i = 0; i < before.size(); ++i)
      ExpectPole(curve, static_cast<int>(i), before[i].x, before[i].y, std::to_string(button));
    EXPECT_EQ(UndoSteps(), steps) << button;
    EXPECT_EQ(VexMsgTarget::FromCommand(session->ActiveCommand())->OpenUndoGroups(), 0) << button;
  }
}

// Switched to corner, a node keeps its type through a drag start; dragged back into line it is
// smooth again, or symmetric when its tangents match.
TEST_F(reshaper_ModifyCurve, ACornerNodeDraggedBackIntoLineIsReclassifiedAtTheDragsEnd) {
  struct Case {
    const char* what;
    tagGPosition2d to;  // where pole 4 goes; pole 2 is at (20, 35), node 3 at (25, 30)
    int type;
  };
  for (Case c : {Case{"equal tangents", {30, 25}, 0}, Case{"own lengths", {35, 20}, 1}, Case{"still turned", {30, 20}, 2}}) {
    Fresh();
    drawcore::BsplineCurve* curve = AddOpenCurve();
    StartFor({curve->Identity()});
    ClickOnCurve(curve, 25, 30);
    ASSERT_TRUE(Press(IDC_NODE_CORNER));
    handles->ShowHandles();
    ASSERT_EQ(DragHandle(30, 25, 28, 20), S_OK) << c.what;
    ExpectPole(curve, 2, 20, 35, c.what);
    ASSERT_EQ(DragHandle(28, 20, c.to.x, c.to.y), S_OK) << c.what;
    session->Pump();
    EXPECT_EQ(ShownNodeType(), c.type) << c.what;
    ExpectPole(curve, 2, 20, 35, c.what);
  }
}

// The edit state is the module's: the next curve command starts where this one stopped.
TEST_F(reshaper_ModifyCurve, ASecondCurveCommandStartsWhereTheFirstLeftTheRibbon) {
  drawcore::BsplineCurve* curve = AddFourNodeCurve();
  StartFor({curve->Identity()});
  ClickOnCurve(curve, 30, 30);
  session->Key(VK_RIGHT);  // node 9, the last
  ASSERT_TRUE(Press(IDC_NODE_SMOOTH));
  ASSERT_FALSE(Enabled(IDC_NODE_NEXT));
  session->StopActiveCommand();
  std::string error;
  ASSERT_TRUE(session->Start("ModifyCurve_Command", "", &error)) << error;
  EXPECT_EQ(ShownNodeType(), 1);
  EXPECT_TRUE(Checked(IDC_CURVE_OPEN));
  EXPECT_TRUE(Enabled(IDC_NODE_PREVIOUS));
  EXPECT_FALSE(Enabled(IDC_NODE_NEXT)) << "still at the last node";
}

TEST_F(reshaper_ModifyCurve, WithNoCurveSelectedTheCommandShowsNoHandlesAndAClickChangesNothing) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  ClickWithNoCurveSelected("ModifyCurve_Command", 25, 30);
  EXPECT_TRUE(Dump()["handles"].empty());
  ExpectPole(curve, 3, 25, 30);
}

}  // namespace
}  // namespace reshaper_testing
