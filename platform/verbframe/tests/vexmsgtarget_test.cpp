/*
 * Exercises the base class for commands through a small recording command. Messages enter through
 * the command interface's WindowProc and reach handlers in the message map, with the command's
 * resource library current while they run. The other tests cover coordinate conversion, undo
 * groups and prompts. Init has to bind a document and a view first, since conversion fails without
 * a view. The command is reference counted: the fixture creates it and gives it back through its
 * interface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandfixture.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/elements/line.h"
#include "planar/lines.h"
#include "afx/modstate.h"
#include "verbframe/vexmsgtarget.h"

namespace verbframe_testing {
namespace {

// A command that records the messages its map takes.
class RecordingTarget : public VexMsgTarget {
 public:
  explicit RecordingTarget(HINSTANCE resources) : resources_(resources) {}
  // Answers 1 with the handle, or 0 and *out untouched when there is no library. The second case
  // lets a test run a command that keeps the current library.
  int GetResourceHandle(HINSTANCE* out) override {
    if (!out || !resources_) return 0;
    *out = resources_;
    return 1;
  }
  std::vector<std::string> heard;
  std::vector<HINSTANCE> resourcesCurrent;  // the resource library current in each handler

 protected:
  void OnLButtonUp(UINT flags, CPoint point) {
    heard.push_back("up " + std::to_string(point.x));
    // Read while the handler runs, because the library is switched back once the message is done.
    resourcesCurrent.push_back(AfxGetResourceHandle());
  }
  DECLARE_MESSAGE_MAP()

 private:
  HINSTANCE resources_;
};

BEGIN_MESSAGE_MAP(RecordingTarget, VexMsgTarget)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

class verbframe_MsgTarget : public CommandFixture {
 protected:
  void TearDown() override {
    // The command goes before the base fixture is torn down. A test that released the command
    // itself sets target to null, so that it is not released twice.
    if (target) target->GetCommandInterface()->Release();
    CommandFixture::TearDown();
  }
  // Lends the pointer without adding a reference, so Command()->Release() gives back the one from
  // creation.
  IVexCommand* Command() { return target->GetCommandInterface(); }
  // A line made a member of the document inside the command's open group.
  void AddLine() {
    G2dLine record{};
    tagGPosition2d a{0, 0}, b{3, 4};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    drawcore::Line* line = drawcore::Line::Create(record);
    ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
    // The document holds the line as a member; only the creating reference is dropped.
    line->Release();
  }

  void SetUp() override {
    CommandFixture::SetUp();
    target = new RecordingTarget(resources);
  }

  RecordingTarget* target = nullptr;
};

TEST_F(verbframe_MsgTarget, IsReachedThroughTheCommandInterfaceAndRoutesTheViewsMessages) {
  IVexCommand* command = nullptr;
  ASSERT_EQ(Command()->QueryInterface(IID_IVexCommand, reinterpret_cast<void**>(&command)), S_OK);
  // FromCommand leads from the interface back to the C++ object, so code that holds just an
  // IVexCommand can reach the target.
  EXPECT_EQ(VexMsgTarget::FromCommand(command), target);
  command->Release();
  EXPECT_EQ(Command()->Init(nullptr, view->Identity(), nullptr), E_POINTER) << "no document";
  ASSERT_EQ(Command()->Init(document->Identity(), view->Identity(), nullptr), S_OK);

  LRESULT result = -1;
  // S_OK means a handler took the message and S_FALSE that the map has none. MAKELPARAM puts x in
  // the low word, so (40, 20) is heard as up 40.
  EXPECT_EQ(Command()->WindowProc(nullptr, nullptr, WM_LBUTTONUP, 0, MAKELPARAM(40, 20), &result), S_OK);
  EXPECT_EQ(Command()->WindowProc(nullptr, nullptr, WM_RBUTTONUP, 0, MAKELPARAM(40, 20), &result), S_FALSE)
      << "no handler for it";
  EXPECT_EQ(target->heard, std::vector<std::string>{"up 40"});
}

TEST_F(verbframe_MsgTarget, HandlesMessagesWithItsModulesResourceLibraryCurrent) {
  ASSERT_EQ(Command()->Init(document->Identity(), view->Identity(), nullptr), S_OK);
  const HINSTANCE engines = AfxGetResourceHandle();
  // The two handles have to differ, or the checks below could not tell whether the library was
  // switched.
  ASSERT_NE(engines, resources);
  LRESULT result = 0;
  EXPECT_EQ(Command()->WindowProc(nullptr, nullptr, WM_LBUTTONUP, 0, MAKELPARAM(1, 1), &result), S_OK);
  EXPECT_EQ(target->resourcesCurrent, std::vector<HINSTANCE>{resources});
  EXPECT_EQ(AfxGetResourceHandle(), engines) << "given back after the message";

  RecordingTarget* plain = new RecordingTarget(nullptr);
  ASSERT_EQ(plain->GetCommandInterface()->Init(document->Identity(), view->Identity(), nullptr), S_OK);
  plain->GetCommandInterface()->WindowProc(nullptr, nullptr, WM_LBUTTONUP, 0, MAKELPARAM(1, 1), &result);
  EXPECT_EQ(plain->resourcesCurrent, std::vector<HINSTANCE>{engines}) << "a command without a library keeps the current";
  // This second command is not the fixture's target, so the test has to release it itself.
  plain->GetCommandInterface()->Release();
}

TEST_F(verbframe_MsgTarget, ConvertsBetweenDevicePixelsAndModelUnitsThroughTheView) {
  tagGPosition2d model{};
  EXPECT_EQ(target->DCToModel(POINT{0, 0}, &model), E_POINTER) << "no view yet";
  ASSERT_EQ(Command()->Init(document->Identity(), view->Identity(), nullptr), S_OK);
  // Two pixels make one model unit: x is 100 / 2 = 50 and y is (300 - 200) / 2 = 50. The other
  // way, (10, 20) gives x = 20 and y = 300 - 40 = 260.
  ASSERT_EQ(target->DCToModel(POINT{100, 200}, &model), S_OK);
  EXPECT_DOUBLE_EQ(model.x, 50.0);
  EXPECT_DOUBLE_EQ(model.y, 50.0) << "y runs up from the bottom of the 300-pixel window";
  POINT device{};
  ASSERT_EQ(target->ModelToDC({10.0, 20.0}, &device), S_OK);
  EXPECT_EQ(device.x, 20);
  EXPECT_EQ(device.y, 260);
  double distance = 0.0;
  // This overload converts a length, so the scale applies but neither the origin nor the flip of
  // y: 4 pixels are 2 units.
  ASSERT_EQ(target->DCToModel(4.0, &distance), S_OK);
  EXPECT_DOUBLE_EQ(distance, 2.0);
}

TEST_F(verbframe_MsgTarget, UndoGroupsBecomeStepsNamedByTheirTextOrLeaveNothing) {
  ASSERT_EQ(Command()->Init(document->Identity(), view->Identity(), nullptr), S_OK);
  EXPECT_EQ(target->EndUndoRecording(0), S_FALSE) << "no group open";

  ASSERT_EQ(target->BeginUndoRecording(kUndoText, 0), S_OK);
  AddLine();
  ASSERT_EQ(target->EndUndoRecording(0), S_OK);
  auto steps = document->Undo().UndoSteps();
  ASSERT_EQ(steps.size(), 1u);
  // The step keeps the id of its text as well as the name loaded for that id.
  EXPECT_EQ(steps[0].textId, static_cast<LONG>(kUndoText));
  EXPECT_EQ(steps[0].name, L"Line");

  ASSERT_EQ(target->BeginUndoRecording(kUndoText, 0), S_OK);
  AddLine();
  // An argument of 1 abandons the group where 0 keeps it: the second line is taken out of the
  // document and no step is added, so both counts stay at 1.
  ASSERT_EQ(target->EndUndoRecording(1), S_OK);
  EXPECT_EQ(document->Elements().size(), 1u) << "the abandoned group's line is gone";
  EXPECT_EQ(document->Undo().UndoSteps().size(), 1u);
}

TEST_F(verbframe_MsgTarget, AGroupLeftOpenIsClosedWhenTheCommandGoes) {
  ASSERT_EQ(Command()->Init(document->Identity(), view->Identity(), nullptr), S_OK);
  ASSERT_EQ(target->BeginUndoRecording(kUndoText, 0), S_OK);
  AddLine();
  // Releasing the last reference with a group open abandons it, as the empty document below shows.
  // Clearing target afterwards keeps TearDown from using the destroyed command.
  Command()->Release();
  target = nullptr;
  EXPECT_FALSE(document->Undo().GroupOpen());
  EXPECT_TRUE(document->Elements().empty());
}

TEST_F(verbframe_MsgTarget, PromptsComeFromTheResourceLibraryAndReachTheStatusLine) {
  ASSERT_EQ(Command()->Init(document->Identity(), view->Identity(), nullptr), S_OK);
  GUserText prompts[2];
  const UINT ids[2] = {kFirstPrompt, kSecondPrompt};
  ASSERT_EQ(target->LoadPrompts(2, ids, prompts), S_OK);
  // The prompt goes to two places: the command remembers it as wide text, and the application's
  // status line holds it as narrow text.
  ASSERT_EQ(target->SetPrompt(prompts[1]), S_OK);
  EXPECT_EQ(target->CurrentPrompt(), L"Second point");
  EXPECT_EQ(drawcore::Application::Get().StatusPrompt(), "Second point");
  // No string has this id in the resources, so loading fails as a whole and does not hand back an
  // empty prompt.
  const UINT missing[1] = {4711};
  EXPECT_EQ(target->LoadPrompts(1, missing, prompts), E_FAIL);
  target->ClearPrompt();
  EXPECT_EQ(drawcore::Application::Get().StatusPrompt(), "");
}

}  // namespace
}  // namespace verbframe_testing
