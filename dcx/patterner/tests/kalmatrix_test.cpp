// The pattern base as both pattern commands show it: the selection taken at the start, the
// preview box, one undo step per pattern that takes every copy back, the sources no longer
// selected, Escape during the preview, and a pattern failing part-way leaving nothing.
#include <gtest/gtest.h>

#include "drawcore/elements/line.h"
#include "drawcore/elements/point.h"
#include "numerics/numerics.h"
#include "patternerfixture.h"
#include "patternerids.h"
#include "planar/records.h"

namespace patterner_testing {
namespace {


class patterner_Pattern : public PatternSession {};

TEST_F(patterner_Pattern, AnEmptySelectSetShowsTheCommandsMessageAndEndsIt) {
  struct Case {
    const char* command;
    long message;
  };
  for (const Case& c : {Case{"Rec_Matrix_Command", 12224}, Case{"Cir_Matrix_Command", 12232}}) {
    Fresh();
    AddLine(0, 0, 10, 0);
    const size_t steps = UndoSteps();
    StartCommand(c.command);
    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.command;
    EXPECT_EQ(boxes[0].textId, c.message);
    EXPECT_EQ(boxes[0].flags & MB_TASKMODAL, static_cast<UINT>(MB_TASKMODAL));
    EXPECT_FALSE(Running()) << "the command ended";
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(patterner_Pattern, ADegenerateSelectionGetsASquareOrWidenedPreviewBox) {
  const double tolerance = NumZeroTolerance();
  struct Case {
    const char* name;
    bool point;
    double boxWidth, boxHeight;
  };
  for (const Case& c : {Case{"a point", true, 100 * tolerance, 100 * tolerance}, Case{"a horizontal line", false, 8, 8}}) {
    Fresh();
    if (c.point) Select({PutDirectly(drawcore::Point::Create({5, 5}))});
    else Select({AddLine(1, 5, 9, 5)});
    StartCommand("Rec_Matrix_Command");
    auto boxes = ShownOfKind(G2D_KIND_RECT);
    ASSERT_EQ(boxes.size(), 5u) << c.name << ": one box per copy of the 3 x 2 grid";
    const G2dRect& first = boxes[0]->record.rect;
    EXPECT_NEAR(first.width, c.boxWidth, 1e-12) << c.name;
    EXPECT_NEAR(first.height, c.boxHeight, 1e-12) << c.name;
    // The first box is the selection's own moved one column on: its centre lies on the
    // selection's centre moved by the spacing, 1.5 times the box.
    EXPECT_NEAR(first.origin.x + first.width / 2, 5 + 1.5 * c.boxWidth, 1e-9) << c.name;
    EXPECT_NEAR(first.origin.y + first.height / 2, 5, 1e-9) << c.name;
  }
}

TEST_F(patterner_Pattern, OnePatternIsOneUndoStepThatTakesEveryCopyBackAndTheSourcesEndUnselected) {
  drawcore::Line* line = AddLine(0, 0, 2, 1);
  Select({line});
  const size_t steps = UndoSteps();
  StartCommand("Rec_Matrix_Command");
  Press(IDC_RECPATTERN_FINISH);
  EXPECT_FALSE(Running());
  EXPECT_EQ(Lines().size(), 6u);
  EXPECT_TRUE(Selected().empty()) << "the sources are no longer selected";
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Rectangular Pattern");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Lines().size(), 1u) << "undo removes every copy";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(patterner_Pattern, EscapeHeldWhileTheViewTimerFiresEndsTheCommandWithoutCopies) {
  Select({AddLine(0, 0, 2, 1)});
  const size_t steps = UndoSteps();
  StartCommand("Rec_Matrix_Command");
  session->KeyDown(VK_ESCAPE);
  session->Wait(1000);
  session->KeyUp(VK_ESCAPE);
  EXPECT_FALSE(Running());
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(patterner_Pattern, APatternFailingPartWayLeavesTheDocumentAsBeforeTheFinish) {
  drawcore::Line* line = AddLine(0, 0, 2, 1);
  Select({line});
  const size_t steps = UndoSteps();
  StartCommand("Rec_Matrix_Command");
  const nlohmann::json before = Drawing();
  FailEngineCall("EngEndCopies", kInjectedFailure);
  Press(IDC_RECPATTERN_FINISH);
  EXPECT_FALSE(Running());
  EXPECT_EQ(Drawing(), before) << "the copies made before the failure are taken back";
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_GE(ErrorsFrom("EngEndCopies"), 1u) << "the failure was reported";
}

}  // namespace
}  // namespace patterner_testing
