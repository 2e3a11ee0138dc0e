/*
 * Checks the command that reshapes a line string by dragging its vertices. A single selected
 * string gets one handle per vertex, numbered like the vertices, and a drag moves that vertex in
 * one undo step; other selections get no handles. Tests compare the complete vertex list after
 * each action, so an unintended change of a neighbouring vertex is caught too. One test goes
 * through the select tool instead and makes the engine refuse the change, to check that a failed
 * drag leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drawcore/elements/line_string.h"
#include "reshaperfixture.h"

namespace reshaper_testing {
namespace {

// The modify line string command started for line strings of the document.
class reshaper_ModifyLineString : public ModifySession {
 protected:
  // Passes the base session the command to start, which StartFor then runs on the chosen elements.
  reshaper_ModifyLineString() : ModifySession("ModifyLineString_Command") {}

  drawcore::LineString* AddLineString(std::vector<tagGPosition2d> vertices, bool closed = false) {
    return PutDirectly(drawcore::LineString::Create(vertices, closed));
  }
  static void ExpectVertices(const drawcore::LineString* string, std::vector<tagGPosition2d> expected) {
    // The sizes are compared first because the loop indexes the string's vertices by the expected
    // count. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(string->Vertices().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(string->Vertices()[i].x, expected[i].x, 1e-6) << "vertex " << i;
      EXPECT_NEAR(string->Vertices()[i].y, expected[i].y, 1e-6) << "vertex " << i;
    }
  }
};

TEST_F(reshaper_ModifyLineString, ASingleLineStringShowsOneHandlePerVertex) {
  drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}, {-5, 30}});
  StartFor({string->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(0, 0), 0);
  EXPECT_EQ(HandleAt(20, 0), 1);
  EXPECT_EQ(HandleAt(20, 15), 2);
  EXPECT_EQ(HandleAt(-5, 30), 3);
  // -1 means that handles are shown but none lies here; -2, in the tests below, is the answer when
  // the selection has no handles at all.
  EXPECT_EQ(HandleAt(10, 0), -1) << "on the string between its vertices";
  EXPECT_EQ(UndoText(), L"Drag");
}

TEST_F(reshaper_ModifyLineString, DraggingAHandleMovesItsVertexAsOneNamedStepThatUndoes) {
  drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}});
  StartFor({string->Identity()});
  handles->ShowHandles();
  const size_t steps = UndoSteps();
  EXPECT_EQ(DragHandle(20, 0, 31, -8), S_OK);
  ExpectVertices(string, {{0, 0}, {31, -8}, {20, 15}});
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Drag");
  // Looked up without another ShowHandles call, so the drag itself must have renewed the handles
  // at the new place.
  EXPECT_EQ(HandleAt(31, -8), 1) << "the handles follow the moved vertex and are active again";
  ASSERT_TRUE(Undo());
  ExpectVertices(string, {{0, 0}, {20, 0}, {20, 15}});
}

TEST_F(reshaper_ModifyLineString, ADragOffTheHandlesMovesNoVertex) {
  drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}});
  StartFor({string->Identity()});
  handles->ShowHandles();
  // The drag starts on the segment between the first two vertices, where no handle lies. Its
  // result is not checked, only that the string stays as it was.
  DragHandle(10, 0, 14, 9);
  ExpectVertices(string, {{0, 0}, {20, 0}, {20, 15}});
}

TEST_F(reshaper_ModifyLineString, SeveralElementsOrAnotherClassShowNoHandles) {
  struct Case {
    const char* what;
    bool twoStrings;
  };
  for (Case c : {Case{"two line strings", true}, Case{"a line", false}}) {
    Fresh();
    drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}});
    // In the first case both strings are selected, in the second only the line. The three-vertex
    // string is in the document either way, so the drag below would show if it were changed by
    // mistake.
    IUnknown* other = c.twoStrings ? AddLineString({{50, 50}, {60, 50}})->Identity() : AddLine(50, 50, 60, 50)->Identity();
    if (c.twoStrings)
      StartFor({string->Identity(), other});
    else
      StartFor({other});
    handles->ShowHandles();
    EXPECT_EQ(HandleAt(0, 0), -2) << c.what;
    EXPECT_EQ(HandleAt(50, 50), -2) << c.what;
    // Tries the drag that moves vertex 1 when the string is selected alone, to show that the
    // missing handles also mean no change.
    DragHandle(20, 0, 31, -8);
    ExpectVertices(string, {{0, 0}, {20, 0}, {20, 15}});
  }
}

TEST_F(reshaper_ModifyLineString, HandlesFollowTheSelectionToASingleLineString) {
  drawcore::LineString* a = AddLineString({{0, 0}, {20, 0}});
  drawcore::LineString* b = AddLineString({{50, 50}, {60, 50}, {60, 70}});
  StartFor({a->Identity(), b->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(60, 70), -2);
  // The command keeps running while the selection shrinks to one string. The handles must then be
  // those of b, where (60, 70) is vertex 2, and none may remain at a's vertex (0, 0).
  Reselect({b->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(60, 70), 2);
  EXPECT_EQ(HandleAt(0, 0), -2);
}

// Through the select tool: while the engine refuses every key-point change, a handle drag is
// reported and leaves the string as it was, with no step and no undo group left open; once
// the engine takes changes again the same handle drags as before.
TEST_F(reshaper_ModifyLineString, ADragWhoseKeyPointChangeTheEngineRefusesIsReportedAndChangesNothing) {
  drawcore::LineString* string = AddLineString({{0, 0}, {20, 0}, {20, 15}});
  StartCommand("KALNWArrow_Command");
  // Clicks on the first segment, between two vertices, to select the string by its body.
  Click(10, 0);
  ASSERT_EQ(Selected(), std::vector<long>{string->Id()});
  const size_t steps = UndoSteps(), errors = Errors();
  // The refusal has to outlast the whole drag, since several pointer moves may each try the
  // change. It is lifted straight afterwards, before the results are read.
  FailEngineCall("EngNotifyModify", kInjectedFailure, 1000);
  session->Drag(20, 0, 31, -8, 4);
  FailEngineCall("EngNotifyModify", S_OK, 0);
  EXPECT_GT(Errors(), errors) << "the failure is reported";
  EXPECT_GE(ErrorsFrom("EngNotifyModify"), 1u) << "reported with the failing call's own result";
  ExpectVertices(string, {{0, 0}, {20, 0}, {20, 15}});
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null()) << "no undo group stays open";

  // Repeats the same drag without selecting again, so it also shows that the failed one left the
  // selection and the handles usable.
  session->Drag(20, 0, 31, -8, 4);
  ExpectVertices(string, {{0, 0}, {31, -8}, {20, 15}});
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Drag");
}

}  // namespace
}  // namespace reshaper_testing
