// A copy-drag that leaves the view and comes back is still one gesture of the user: the copies
// and their move are one "Drag" undo step, which one undo takes back whole.
#include <gtest/gtest.h>

#include "selectorfixture.h"
#include "win/api.h"
#include "win/dragdrop_answers.h"

namespace selector_testing {
namespace {

class selector_CopyDragResume : public SelectorSession {};

TEST_F(selector_CopyDragResume, ACopyDragOutAndBackIsOneDragStep) {
  long original = AddLine(100, 300, 300, 300);
  session->Click(150, 300);
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  win::DragDropAnswer answer{0, session->ToDevice(250, 350)};
  ClientToScreen(session->ViewWindow(), &answer.at);
  win::QueueDragDropAnswer(answer);
  session->KeyDown(VK_CONTROL);
  session->Press(150, 300);
  session->Move(200, 330);
  ASSERT_EQ(Lines().size(), 2u) << "the copy is dragged";
  session->Move(900, 330);  // out of the view, and back: the drag goes on
  session->Move(260, 360);
  session->Release(260, 360);
  session->KeyUp(VK_CONTROL);

  ASSERT_EQ(Lines().size(), 2u) << "the copy stays where it was released";
  ExpectAt(StartOf(original), 100, 300);
  ASSERT_EQ(UndoSteps(), steps + 1) << "one step for the one gesture";
  EXPECT_EQ(UndoNames().front(), L"Drag");
  EXPECT_EQ(Doc()->Undo().GroupDepth(), 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], before) << "one undo takes the copy away";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace selector_testing
