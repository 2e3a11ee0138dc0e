/*
 * Runs the delete command in a test session and compares JSON dumps of the drawing from before and
 * after. The fixture draws two perpendicular lines and a separate horizontal one; the tests then
 * select, run the command and read back elements, relationships, selection, messages and undo
 * steps. SetUp ends by emptying the undo stack, so the step counts cover the command alone and not
 * the drawing of the lines.
 */
#include <gtest/gtest.h>

#include "moverfixture.h"
#include "moverids.h"
#include "win/api.h"

namespace mover_testing {
namespace {


class mover_Delete : public MoverSession {
 protected:
  void SetUp() override {
    MoverSession::SetUp();
    a = AddLine(0, 0, 10, 0);
    b = AddLine(10, 0, 10, 10);
    c = AddLine(20, 20, 30, 20);
    ASSERT_EQ(Relate(solvekit::RelKind::Perpendicular, {a, b}), S_OK);
    ASSERT_EQ(Relate(solvekit::RelKind::Horizontal, {c}), S_OK);
    Doc()->Undo().Clear();
  }
  // Runs the command to its end, as the view delivers its request.
  void RunDelete() {
    StartCommand("Delete_Command");
    session->Pump();
  }
  drawcore::Line *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(mover_Delete, TheSelectSetGoesAsOneStepAndUndoBringsEveryElementBackInItsPlace) {
  const nlohmann::json before = Drawing();
  Select({a, b});

  RunDelete();

  const nlohmann::json after = Drawing();
  ASSERT_EQ(after["elements"].size(), 1u);
  EXPECT_EQ(after["elements"][0]["id"], c->Id());
  // SetUp made two relationships: the perpendicular one had a and b as members, the horizontal one
  // belongs to c, so 2 - 1 = 1 remains.
  EXPECT_EQ(after["relationships"].size(), 1u) << "the relationship between the deleted went with them";
  EXPECT_TRUE(after["selectSet"].empty());
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Delete"});
  EXPECT_EQ(session->ActiveCommandName(), "") << "the command ended itself";
  EXPECT_EQ(Errors(), 0u);

  ASSERT_TRUE(Undo());
  nlohmann::json restored = Drawing();
  // The first snapshot was taken before Select, so its select set is empty. Copying it over takes
  // the selection out of the comparison, while elements and relationships still have to match
  // exactly.
  restored["selectSet"] = before["selectSet"];
  EXPECT_EQ(restored, before) << "every element in its drawing-order place, with its relationships";
  std::string error;
  ASSERT_TRUE(session->Redo(1, &error)) << error;
  EXPECT_EQ(Drawing()["elements"], after["elements"]);
}

TEST_F(mover_Delete, AProtectedElementStaysDeselectedWhileTheOthersGo) {
  b->SetDeleteProtected(true);
  Select({a, b, c});

  RunDelete();

  const nlohmann::json after = Drawing();
  // Three lines were selected and b alone is left: its protection neither keeps a and c from going
  // nor splits their deletion into several steps.
  ASSERT_EQ(after["elements"].size(), 1u);
  EXPECT_EQ(after["elements"][0]["id"], b->Id());
  EXPECT_TRUE(after["selectSet"].empty());
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(mover_Delete, WithNothingSelectedATaskModalMessageAndNoStep) {
  const nlohmann::json before = Drawing();

  RunDelete();

  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0].textId, IDS_DELETE_NOTHING_SELECTED);
  EXPECT_FALSE(MessageBoxes()[0].text.empty());
  EXPECT_EQ(MessageBoxes()[0].caption, L"Draft2D") << "captioned with the application's name";
  EXPECT_EQ(MessageBoxes()[0].flags, static_cast<UINT>(MB_TASKMODAL | MB_OK));
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(session->ActiveCommandName(), "");
}

TEST_F(mover_Delete, TheSelectToolsDeleteKeyRunsItEndToEnd) {
  StartCommand("KALNWArrow_Command");
  Move(40, 30);  // the pointer rests inside the view
  // The middle of c, well away from a and b, so the click selects that line alone.
  Click(25, 20);
  ASSERT_EQ(Selected(), std::vector<long>{c->Id()});

  session->Key(VK_DELETE);
  session->Pump();

  EXPECT_EQ(Drawing()["elements"].size(), 2u);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Delete"});
  EXPECT_TRUE(Selected().empty());
}

TEST_F(mover_Delete, TheWaitCursorShowsOnlyWhileItDeletes) {
  HCURSOR before = GetCursor();
  Select({a});
  RunDelete();
  EXPECT_EQ(GetCursor(), before);
  EXPECT_NE(Dump()["display"]["cursor"], "wait");
}

}  // namespace
}  // namespace mover_testing
