// The end of a move by drag and drop: the engine starts the command after a move out of the
// view; one message later it removes the dragged elements as one step.
#include <gtest/gtest.h>

#include "com/unknown_enum.h"
#include "threelinesession.h"
#include "win/dragdrop_answers.h"

namespace copy_testing {
namespace {

class copy_EndDrop : public ThreeLineSession {
 protected:
  // The drag of the selection out of the view, dropped elsewhere as a move.
  void DropSelectionAsMove() {
    win::QueueDragDropAnswer({3, {}});
    LONG effect = 0;
    com::Ref<IUnknown> target;
    ASSERT_EQ(Doc()->DragDrop(session->DocumentView()->Identity(), &effect, target.put()), S_OK);
    EXPECT_EQ(effect, 3);
  }
};

TEST_F(copy_EndDrop, AMoveOutOfTheViewRemovesTheDraggedElementsOneMessageLaterAsOneStep) {
  Select({a, b});
  DropSelectionAsMove();
  EXPECT_EQ(Lines().size(), 3u) << "nothing happens before the drop's message comes back";
  session->Pump();
  const nlohmann::json lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(shell::testing::Start(lines[0]), (std::pair<double, double>{40, 40}));
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Move by Drag and Drop"});
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(session->ActiveCommandName(), "") << "the engine ends the command";
  EXPECT_EQ(Errors(), 0u);
}

// A command made by the test with a block of its own: dragged elements that are not selected
// go and leave the select set alone; a selected one clears it once.
TEST_F(copy_EndDrop, TheSelectSetIsClearedOnlyWhenItHoldsADraggedElement) {
  for (bool draggedSelected : {false, true}) {
    NewSession();
    drawcore::Line* dragged = AddLine(10, 10, 20, 10);
    drawcore::Line* other = AddLine(40, 40, 50, 50);
    Select({other});
    if (draggedSelected) Select({dragged});
    auto items = com::Ref<IEnumUnknown>::Adopt(com::UnknownEnum::Create({dragged->Identity()}));
    VexEndDropBlock block{Doc()->Identity(), session->DocumentView()->Identity(), items.get()};
    const EndDropBlockScope handed(block);
    com::Ref<IVexCommand> end = Make(CLSID_EndDropCmd, reinterpret_cast<LPCOLESTR>(&block));
    ASSERT_TRUE(end);
    ASSERT_EQ(end->WakeUp(1), S_OK);
    LRESULT result = 0;
    ASSERT_EQ(end->WindowProc(nullptr, nullptr, 1165, 0, 0, &result), S_OK);
    EXPECT_EQ(Lines().size(), 1u) << draggedSelected;
    EXPECT_EQ(Selected().size(), draggedSelected ? 0u : 1u) << draggedSelected;
    end->Sleep(1);
  }
}

TEST_F(copy_EndDrop, OtherMessagesAreNotHandledAndAMissingArgumentKeepsNothing) {
  auto items = com::Ref<IEnumUnknown>::Adopt(com::UnknownEnum::Create({a->Identity()}));
  VexEndDropBlock block{Doc()->Identity(), session->DocumentView()->Identity(), items.get()};
  const EndDropBlockScope handed(block);
  com::Ref<IVexCommand> end = Make(CLSID_EndDropCmd, reinterpret_cast<LPCOLESTR>(&block));
  LRESULT result = 1;
  EXPECT_EQ(end->WindowProc(nullptr, nullptr, WM_MOUSEMOVE, 0, 0, &result), S_FALSE);
  EXPECT_EQ(Lines().size(), 3u);

  com::Ref<IVexCommand> refused;
  ASSERT_EQ(CoCreateInstance(CLSID_EndDropCmd, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, refused.put_void()), S_OK);
  const ULONG documentRefs = Doc()->RefCount();
  EXPECT_EQ(refused->Init(Doc()->Identity(), session->DocumentView()->Identity(), nullptr), E_INVALIDARG);
  VexEndDropBlock partial{Doc()->Identity(), nullptr, items.get()};
  const EndDropBlockScope handedPartial(partial);
  EXPECT_EQ(refused->Init(Doc()->Identity(), session->DocumentView()->Identity(),
                          reinterpret_cast<LPCOLESTR>(&partial)),
            E_INVALIDARG);
  // A text, as a script or a user would start the command with, is never read as a block.
  EXPECT_EQ(refused->Init(Doc()->Identity(), session->DocumentView()->Identity(), L"x"), E_INVALIDARG);
  VexEndDropBlock notHanded{Doc()->Identity(), session->DocumentView()->Identity(), items.get()};
  EXPECT_EQ(refused->Init(Doc()->Identity(), session->DocumentView()->Identity(),
                          reinterpret_cast<LPCOLESTR>(&notHanded)),
            E_INVALIDARG);
  EXPECT_EQ(Doc()->RefCount(), documentRefs) << "nothing kept";
}

TEST_F(copy_EndDrop, AFailingDeletionIsReportedAndTheStepKeepsWhatWasRemoved) {
  Select({a, b});
  FailEngineCall("EngDeleteObject", kInjectedFailure);
  DropSelectionAsMove();
  session->Pump();
  EXPECT_EQ(ErrorsFrom("EngDeleteObject"), 1u);
  EXPECT_FALSE(GroupOpen());
  EXPECT_EQ(Lines().size(), 3u) << "the first deletion failed: nothing went";
  EXPECT_EQ(UndoSteps(), 0u);
}

}  // namespace
}  // namespace copy_testing
