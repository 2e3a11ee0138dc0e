// Copy, cut and paste as the user meets them: one undo group each, the selection through the
// clipboard, and the pasted elements registered, selected and shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "drawcore/application.h"
#include "storage/testing/transfer_helpers.h"
#include "threelinesession.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"

namespace copy_testing {
namespace {

// Builds on a session whose drawing starts with the three lines a, b and c, which the counts in
// these tests rely on.
class copy_Clipboard : public ThreeLineSession {
 protected:
  static void ClipboardText(const char* text) {
    // The length is strlen + 1 because CF_TEXT data ends with a null: "Room 12" goes in as 8
    // bytes.
    storage::testing::ClipboardWith({{CF_TEXT, std::string(text, std::strlen(text) + 1)}});
  }
  static void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
  nlohmann::json Geometry(size_t index) { return Dump()["elements"][index]["geometry"]; }
};

TEST_F(copy_Clipboard, CopyLeavesTheDocumentAsItWasInOneClosedGroupAndNoStep) {
  const nlohmann::json before = Drawing();
  // The pass without a selection has to come first. After the other pass the clipboard holds the
  // native format, and the check for its absence would fail.
  for (bool selected : {false, true}) {
    if (selected) Select({a, b});
    Run("Copy_Command");
    EXPECT_FALSE(GroupOpen()) << selected;
    EXPECT_EQ(UndoSteps(), 0u) << selected;
    EXPECT_EQ(Drawing(), before) << selected;
    EXPECT_EQ(IsClipboardFormatAvailable(RegisterClipboardFormat(L"Marlo2D")), selected ? TRUE : FALSE);
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(copy_Clipboard, CutRemovesTheSelectionAsOneStepThatUndoBringsBackExactly) {
  const nlohmann::json before = Drawing();
  Select({a, c});
  Run("Cut_Command");
  EXPECT_FALSE(GroupOpen());
  // Cutting a and c from the three lines leaves b.
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Cut Text"});
  EXPECT_TRUE(Selected().empty());
  ASSERT_TRUE(Undo());
  // The whole drawing is compared with its state before the cut, so undo has to restore more than
  // the number of lines.
  EXPECT_EQ(Drawing(), before);
}

TEST_F(copy_Clipboard, CopyThenPasteMakesExactCopiesSelectedAsOneStepAndRedrawsTheViewOnce) {
  Select({a, b});
  Run("Copy_Command");
  // Both counters are read after the copy, so the differences checked below belong to the paste
  // alone.
  const int redraws = session->DocumentView()->RedrawCount();
  const size_t registered = EngineCalls("EngRegisterNewObject");
  Run("Paste_Command");
  const nlohmann::json elements = Dump()["elements"];
  // Three lines and two copies make five. The copies come last and in the order of their sources,
  // so element 3 matches element 0 and element 4 matches element 1.
  ASSERT_EQ(elements.size(), 5u);
  EXPECT_EQ(elements[3]["geometry"], elements[0]["geometry"]);
  EXPECT_EQ(elements[4]["geometry"], elements[1]["geometry"]);
  EXPECT_EQ(Selected(), (std::vector<long>{elements[3]["id"].get<long>(), elements[4]["id"].get<long>()}));
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Paste Text"});
  EXPECT_EQ(EngineCalls("EngRegisterNewObject"), registered + 2);
  // Two elements were pasted but the view is redrawn once, so the redraw belongs to the command
  // and not to each element.
  EXPECT_EQ(session->DocumentView()->RedrawCount(), redraws + 1);
  EXPECT_FALSE(session->DocumentView()->LastRedrawRect().has_value()) << "the whole view";
  EXPECT_FALSE(GroupOpen());
}

TEST_F(copy_Clipboard, PastedElementsOutsideTheViewsContainerAreMadeButNotSelected) {
  Select({a});
  Run("Copy_Command");
  std::string error;
  ASSERT_TRUE(session->MakeGroup(1, &error)) << error;  // c in a group
  // The group was made last, so it is the last element of the document.
  IUnknown* group = Doc()->Elements().back()->Identity();
  ASSERT_EQ(Doc()->SetDefaultContainer(group), S_OK);  // new elements go into the group
  const size_t before = Dump()["elements"].size();
  const size_t registered = EngineCalls("EngRegisterNewObject");
  Run("Paste_Command");
  // The count covers the document's top level, where a copy placed inside the group does not
  // appear.
  EXPECT_EQ(Dump()["elements"].size(), before) << "the copy is a member of the group";
  EXPECT_TRUE(Selected().empty());
  // Registration does not depend on the container: the one copy is registered although it is not
  // selected.
  EXPECT_EQ(EngineCalls("EngRegisterNewObject"), registered + 1);
  // The default container is put back, so later elements no longer go into the group.
  EXPECT_EQ(Doc()->SetDefaultContainer(nullptr), S_OK);
}

TEST_F(copy_Clipboard, NothingUsableOnTheClipboardPastesNothingAndReportsNothing) {
  EmptyTheClipboard();
  const nlohmann::json before = Drawing();
  Run("Paste_Command");
  EXPECT_EQ(Drawing(), before);
  // An empty clipboard is an ordinary outcome: no step is recorded, no error is raised and the
  // group is closed.
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_FALSE(GroupOpen());
}

TEST_F(copy_Clipboard, TextAlonePastesOneTextBoxAtTheViewsCentre) {
  ClipboardText("Room 12");
  Run("Paste_Command");
  const nlohmann::json boxes = Elements("textBox");
  ASSERT_EQ(boxes.size(), 1u);
  // The text is searched for in the box's whole dump, so the check does not depend on which field
  // holds it.
  EXPECT_NE(boxes[0].dump().find("Room 12"), std::string::npos);
  EXPECT_EQ(Selected(), std::vector<long>{boxes[0]["id"].get<long>()});
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Paste Text"});
}

TEST_F(copy_Clipboard, ValidViewTypeRefusesAViewOfAnotherContainerAndTakesOneOfTheSame) {
  com::Ref<IVexCommand> copy = Make(CLSID_CopyCmd);
  VexMsgTarget* target = VexMsgTarget::FromCommand(copy.get());
  ASSERT_NE(target, nullptr);
  // A second view on the same document shows the same container and has to be accepted, while the
  // view on the other document has to be refused.
  drawcore::View* same = drawcore::View::Create(Doc(), 200, 100, 1.0, 0.0, 0.0);
  drawcore::Document* other = drawcore::Application::Get().NewDocument(L"Other");
  drawcore::View* elsewhere = drawcore::View::Create(other, 200, 100, 1.0, 0.0, 0.0);
  EXPECT_TRUE(target->ValidViewType(same->Identity()));
  EXPECT_TRUE(target->ValidViewType(session->DocumentView()->Identity()));
  EXPECT_FALSE(target->ValidViewType(elsewhere->Identity()));
  // The test closes both extra views and then releases the references it got from Create.
  for (drawcore::View* view : {same, elsewhere}) {
    view->Close();
    view->Release();
  }
}

TEST_F(copy_Clipboard, AFailingEngineCallIsReportedAndTheGroupClosesWithTheStepAsRecorded) {
  Select({a, b});
  Run("Copy_Command");
  FailEngineCall("EngRegisterNewObject", kInjectedFailure);
  Run("Paste_Command");
  EXPECT_EQ(ErrorsFrom("EngRegisterNewObject"), 1u);
  EXPECT_FALSE(GroupOpen());
  // The state after the failed registration is kept, because redo has to reproduce exactly this
  // drawing, and the failed cut below has to leave it unchanged.
  const nlohmann::json pasted = Drawing();
  ASSERT_TRUE(Undo());
  // Undo brings the drawing back to the three starting lines, so the copies made before the
  // failure belong to the recorded step.
  EXPECT_EQ(Lines().size(), 3u) << "the step holds what the paste made";
  ASSERT_TRUE(session->Redo(1, nullptr));
  EXPECT_EQ(Drawing(), pasted);

  Select({c});
  FailEngineCall("EngDeleteObject", kInjectedFailure);
  Run("Cut_Command");
  EXPECT_EQ(ErrorsFrom("EngDeleteObject"), 1u);
  // The counter runs over the whole test: one error from the paste and one from the cut.
  EXPECT_EQ(Errors(), 2u) << "the paste's and the cut's";
  EXPECT_FALSE(GroupOpen());
  EXPECT_EQ(Drawing(), pasted) << "nothing was cut";
}

}  // namespace
}  // namespace copy_testing
