// The road of a handle drag on a line: the select tool hands the selection to the line's
// modify command, shows its handles and hands it the drag in phases inside one undo step.
#include <cmath>

#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/line.h"
#include "kalnwcmd.h"  // the state values
#include "prefkeeper/cmdassocprefs.h"
#include "render/timer.h"
#include "selectorfixture.h"
#include "shell/handledragsteps.h"
#include "solvekit/solvekit.h"

namespace selector_testing {
namespace {

// The class id that two tests compare with ModifyClsid(). IsEqualGUID compares by value, so this
// id must equal the one the tool reports for a selected line.
VEX_IID(CLSID_ModifyLine, 756C10D0-FCD1-11CD-8AEA-08003601B44A);


// The helpers read the document or the probe anew at each call and keep nothing, so a check after
// a drag or an undo sees the state of that moment.
class HandleFixture : public ProbeSession {
 protected:
  // The base class tears down first, while the host the test ran on is still in place. The host is
  // then put back to default options, so that what a test set on it, such as a process start made
  // to fail, does not reach the next test.
  void TearDown() override {
    ProbeSession::TearDown();
    win::Host::Reset(win::HostOptions{});
  }
  // The cast is unchecked: the id must belong to a line in this session's document.
  drawcore::Line* LineOf(long id) { return static_cast<drawcore::Line*>(session->Document()->FindElement(id)); }
  size_t HandlesShown() { return Probe()->ModifyHandlesShown(); }
  std::wstring ModifyUndoText() { return shell::testing::HandlesUndoText(Probe()->ModifyHandles()); }
  // The names keep the order of UndoSteps(); the tests read the front one as the newest step.
  std::vector<std::wstring> UndoNames() {
    std::vector<std::wstring> names;
    for (const auto& step : session->Document()->Undo().UndoSteps()) names.push_back(step.name);
    return names;
  }
  // Parses a fresh dump of the document, so the result is a snapshot that later drags do not
  // change.
  nlohmann::json Relationships() { return nlohmann::json::parse(session->DumpText())["relationships"]; }
  // Both coordinates are checked even when the first is off, since EXPECT does not end the test;
  // the label tells which of several checks failed.
  static void ExpectAt(const tagGPosition2d& p, double x, double y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
  }
};
using selector_Handles = HandleFixture;

TEST_F(selector_Handles, APressOnALineHandsItToItsModifyCommandWithHandles) {
  long id = AddLine(100, 300, 300, 300);
  EXPECT_EQ(Probe()->ModifyCommand(), nullptr);
  session->Click(200, 300);
  ASSERT_EQ(Selected(), Ids{id});
  ASSERT_NE(Probe()->ModifyCommand(), nullptr);
  EXPECT_TRUE(IsEqualGUID(Probe()->ModifyClsid(), CLSID_ModifyLine)) << "ModifyLine_Command, by class id";
  EXPECT_TRUE(Probe()->ModifyLocatedElement() != nullptr) << "the command was woken for the selection";
  // At least one handle for each end; the exact number is left open.
  EXPECT_GE(HandlesShown(), 2u);
  EXPECT_TRUE(Probe()->ModifyHandlesActive());
  EXPECT_EQ(Errors(), 0u);
}

// Each move of the drag reaches the command at once, inside the group opened at its start.
TEST_F(selector_Handles, TheEndFollowsEveryMoveInsideOneOpenGroup) {
  long id = AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  session->Press(300, 300);
  // Only the one bit is tested here, as the press may set others too; once the drag runs, the
  // state is compared as a whole.
  EXPECT_EQ(Probe()->State() & KalNWArrowCmd2d::kStateOnHandle, KalNWArrowCmd2d::kStateOnHandle);
  EXPECT_EQ(Probe()->OpenUndoGroups(), 0) << "no group before the drag threshold";
  session->Move(320, 320);
  EXPECT_EQ(Probe()->State(), KalNWArrowCmd2d::kStateHandleDrag);
  EXPECT_EQ(Probe()->OpenUndoGroups(), 1);
  ExpectAt(LineOf(id)->End(), 320, 320, "first move");
  session->Move(340, 360);
  ExpectAt(LineOf(id)->End(), 340, 360, "second move");
  ExpectAt(LineOf(id)->Start(), 100, 300, "the other end stays");
  // The release lies beyond the last move, (350, 380) against (340, 360), so the end gets there
  // only if the release itself passes its position on to the command.
  session->Release(350, 380);
  ExpectAt(LineOf(id)->End(), 350, 380, "the release");
  EXPECT_EQ(Probe()->OpenUndoGroups(), 0);
  EXPECT_EQ(Errors(), 0u);
}

// A handle drag shows its dynamics from the start to the release; the pointer resting on a
// handle between drags leaves the handle to the next press (no pause over it).
TEST_F(selector_Handles, AHandleDragShowsItsRubberBandUntilTheRelease) {
  long id = AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
  session->Press(300, 300);
  session->Move(305, 310);
  session->Move(320, 320);
  EXPECT_EQ(render::ShownDynamicsDisplays().size(), 1u) << "the drag's rubber band";
  session->Release(330, 330);
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
  // No click on the line comes between the two drags: this press finds a handle only if the
  // handles were shown again at (330, 330), where the release left the end.
  session->Drag(330, 330, 340, 350, 4);
  ExpectAt(LineOf(id)->End(), 340, 350, "a second drag from where the first ended");
  EXPECT_EQ(Errors(), 0u);
}

// Another command starting in the middle of a drag ends the drag where it is, as one step.
TEST_F(selector_Handles, ADragCutShortByAnotherCommandEndsAsOneStep) {
  long id = AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  const size_t stepsBefore = UndoNames().size();
  session->Press(300, 300);
  session->Move(320, 320);
  ASSERT_EQ(Probe()->OpenUndoGroups(), 1);
  // Taken before Line_Command starts, so that the group count below is asked of the tool that had
  // the drag, whatever Probe() answers by then.
  ISelectToolProbe* tool = Probe();
  std::string error;
  // No release is sent before this: the start of the other command alone has to close the open
  // group.
  ASSERT_TRUE(session->Start("Line_Command", "", &error)) << error;
  EXPECT_EQ(tool->OpenUndoGroups(), 0);
  EXPECT_EQ(UndoNames().size(), stepsBefore + 1);
  ExpectAt(LineOf(id)->End(), 320, 320, "the end stays where the drag was cut");
  ExpectAt(LineOf(id)->Start(), 100, 300, "the other end stays");
}

TEST_F(selector_Handles, AnEndDraggedIsOneUndoStepNamedByTheModifyCommand) {
  long id = AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  IUnknown* command = Probe()->ModifyCommand();
  ASSERT_NE(command, nullptr);
  // Read before the drag, while these handles are shown. The check that it is not empty keeps the
  // comparison with the step's name from passing on two empty texts.
  const std::wstring text = ModifyUndoText();
  ASSERT_FALSE(text.empty());
  const size_t stepsBefore = UndoNames().size();

  session->Drag(300, 300, 350, 380, 4);

  drawcore::Line* line = LineOf(id);
  ExpectAt(line->Start(), 100, 300, "the other end stays");
  ExpectAt(line->End(), 350, 380, "the dragged end follows the pointer");
  std::vector<std::wstring> names = UndoNames();
  ASSERT_EQ(names.size(), stepsBefore + 1);
  EXPECT_EQ(names.front(), text);
  EXPECT_EQ(Probe()->OpenUndoGroups(), 0);
  EXPECT_EQ(Probe()->State(), KalNWArrowCmd2d::kStateIdle);
  EXPECT_EQ(Selected(), Ids{id});
  // The command must outlive the drag: the pointer is the one taken before it, so a command ended
  // and made again would fail here.
  EXPECT_EQ(Probe()->ModifyCommand(), command) << "the same class keeps its running command";
  EXPECT_GE(HandlesShown(), 2u) << "the handles are shown again for the moved line";

  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  // Looked up again by id, so the checks do not rely on the undo keeping the same line object.
  line = LineOf(id);
  ExpectAt(line->Start(), 100, 300, "undo keeps the other end");
  ExpectAt(line->End(), 300, 300, "undo puts the end back");
  EXPECT_EQ(Errors(), 0u);
}

// A small move on a handle is a click: nothing is dragged, nothing recorded.
TEST_F(selector_Handles, APressOnAHandleWithoutDragChangesNothing) {
  long id = AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  const size_t stepsBefore = UndoNames().size();
  session->Drag(300, 300, 301, 300, 1);
  ExpectAt(LineOf(id)->End(), 300, 300, "no drag below the threshold");
  EXPECT_EQ(UndoNames().size(), stepsBefore);
  EXPECT_EQ(Selected(), Ids{id});
}

TEST_F(selector_Handles, ShiftKeepsTheDraggedLinesAngle) {
  long id = AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  session->Drag(300, 300, 350, 340, 4, shell::kShift);
  drawcore::Line* line = LineOf(id);
  ExpectAt(line->Start(), 100, 300, "the other end stays");
  // The line is horizontal, so keeping its angle means y stays 300 although the pointer ends at
  // 340.
  EXPECT_NEAR(line->End().y, 300, 1e-6) << "the angle is kept";
  // Only a lower bound, as the way the length is taken is left open: the pointer's x gives 350,
  // its distance from the start, the root of 250² + 40², gives about 353.2, and both pass.
  EXPECT_GT(line->End().x, 330) << "the length follows the pointer";
}

TEST_F(selector_Handles, AltDropsTheLinesRelationshipsBeforeTheDrag) {
  long id = AddLine(100, 300, 300, 300);
  long other = AddLine(100, 300, 100, 500);
  // The lines meet at (100, 300), while both drags below move the first line's other end.
  ASSERT_EQ(RelAddConnectPoints(LineOf(id)->Identity(), 0, LineOf(other)->Identity(), 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(Relationships().size(), 1u);
  session->Click(200, 300);
  session->Drag(300, 300, 320, 320, 4);
  EXPECT_EQ(Relationships().size(), 1u) << "a plain drag keeps them";
  // Starts at (320, 320), where the plain drag left the end; from any other place the press would
  // miss the handle.
  session->Drag(320, 320, 340, 320, 4, shell::kAlt);
  EXPECT_TRUE(Relationships().empty());
  ExpectAt(LineOf(id)->End(), 340, 320, "the Alt drag moved the end");
}

TEST_F(selector_Handles, ASecondSelectedElementHidesTheHandles) {
  AddLine(100, 300, 300, 300);
  AddLine(100, 100, 300, 100);
  session->Click(200, 300);
  ASSERT_GE(HandlesShown(), 2u);
  session->Click(200, 100, shell::kShift);
  ASSERT_EQ(Selected().size(), 2u);
  ASSERT_NE(Probe()->ModifyCommand(), nullptr) << "two lines share the line's command";
  // A running command does not imply handles: with two lines selected the command is there and the
  // handles are null.
  EXPECT_EQ(Probe()->ModifyHandles(), nullptr);
  EXPECT_EQ(HandlesShown(), 0u);
  session->Click(500, 500);
  EXPECT_EQ(Probe()->ModifyCommand(), nullptr) << "an empty selection ends the command";
}

TEST_F(selector_Handles, AnotherLineKeepsTheRunningCommandAndMovesTheHandles) {
  AddLine(100, 300, 300, 300);
  long second = AddLine(100, 100, 300, 100);
  session->Click(200, 300);
  IUnknown* command = Probe()->ModifyCommand();
  ASSERT_NE(command, nullptr);
  session->Click(200, 100);
  ASSERT_EQ(Selected(), Ids{second});
  EXPECT_EQ(Probe()->ModifyCommand(), command);
  // The same command now works on the second line, so it was given the new element instead of
  // being started again.
  EXPECT_EQ(Probe()->ModifyLocatedElement(), LineOf(second)->Identity());
  EXPECT_GE(HandlesShown(), 2u);
}

// Ten elements or more get no command until the ribbon's expand button asks for one.
TEST_F(selector_Handles, TenElementsWaitForTheExpandButton) {
  NewSession(false);
  // Set before StartTool, so the tool starts with the limit in place.
  session->Document()->SetLimitHandOff(1);
  StartTool();
  // The lines lie at y from 100 to 280 and x from 100 to 300, so the fence from (50, 50) to (400,
  // 400) holds all ten.
  for (int i = 0; i < 10; ++i) AddLine(100, 100 + 20 * i, 300, 100 + 20 * i);
  session->Drag(50, 50, 400, 400, 4);
  ASSERT_EQ(Selected().size(), 10u);
  EXPECT_EQ(Probe()->ModifyCommand(), nullptr);
  ASSERT_NE(Ribbon(), nullptr);
  CWnd* expander = Ribbon()->GetDlgItem(IDC_NW_EXPAND);
  ASSERT_NE(expander, nullptr);
  EXPECT_TRUE(expander->GetStyle() & WS_VISIBLE) << "the expand button is shown";
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(IDC_NW_EXPAND, &error)) << error;
  ASSERT_NE(Probe()->ModifyCommand(), nullptr);
  EXPECT_TRUE(IsEqualGUID(Probe()->ModifyClsid(), CLSID_ModifyLine));
  EXPECT_EQ(Probe()->ModifyHandles(), nullptr) << "no handles for several elements";
}

// Without an association of its class and without the default one, an element gets no modify
// command.
TEST_F(selector_Handles, AClassWithoutAssociationGetsNoModifyCommand) {
  KalCmdAssocPrefs::Association none;
  // Both associations have to be emptied: with the default one left, the line would still get a
  // command.
  ASSERT_EQ(KalCmdAssocPrefs().SetAssociation(KalCmdAssocPrefs::CmdAssocModify, CLSID_Line2d, none), S_OK);
  ASSERT_EQ(KalCmdAssocPrefs().SetDefaultAssociation(KalCmdAssocPrefs::CmdAssocModify, none), S_OK);
  long id = AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  ASSERT_EQ(Selected(), Ids{id});
  EXPECT_EQ(Probe()->ModifyCommand(), nullptr);
  // The drag goes by (50, 80), so a move of the whole line takes the start from (100, 300) to
  // (150, 380). The start decides the matter, as a handle drag would bring the end to (350, 380)
  // too.
  session->Drag(300, 300, 350, 380, 4);
  // No handles, no handle drag: the press on the line's end drags the whole line.
  ExpectAt(LineOf(id)->Start(), 150, 380, "the line moved as a whole");
  ExpectAt(LineOf(id)->End(), 350, 380, "the line moved as a whole");
}

// The modify command's start failure is CreateModifyCommand's answer: a macro program that
// cannot be started fails the macro runner's start. A macro name with a double quote is
// refused before the macro runner is asked.
TEST_F(selector_Handles, CreateModifyCommandAnswersTheFailureOfTheStart) {
  // The Win32 code 2 as an HRESULT, 0x80070002.
  constexpr HRESULT kFileNotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  DeclareProgramMacro(L"Tidy", L"/macros/tidy");
  KalCmdAssocPrefs::Association macro;
  macro.kind = KalCmdAssocPrefs::CommandMacro;
  macro.macro = L"Tidy";
  ASSERT_EQ(KalCmdAssocPrefs().SetAssociation(KalCmdAssocPrefs::CmdAssocModify, CLSID_Line2d, macro), S_OK);
  long id = AddLine(100, 300, 300, 300);
  // Selected through the document instead of by a click, as the test calls CreateModifyCommand
  // itself to see its answer.
  ASSERT_EQ(Doc()->Selection()->Add(session->Document()->FindElement(id)->Identity()), S_OK);
  // Holds for one start only: the first call below fails, the second one starts the program.
  win::Host::Current().FailNextProcessStart(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Probe()->CreateModifyCommand(), kFileNotFound) << "the macro runner could not start the program";
  EXPECT_EQ(Probe()->ModifyCommand(), nullptr);
  const auto boxes = session->Events().OfType("messageBox");
  ASSERT_EQ(boxes.size(), 1u) << "the runner tells the user";
  EXPECT_NE(boxes[0].text.find(L"/macros/tidy"), std::wstring::npos);
  EXPECT_EQ(Probe()->CreateModifyCommand(), S_OK) << "a program that starts runs";
  // Two calls but one process event: the failed start left none.
  EXPECT_EQ(session->Events().OfType("process").size(), 1u);
  macro.macro = L"Tidy\" /erase";
  ASSERT_EQ(KalCmdAssocPrefs().SetAssociation(KalCmdAssocPrefs::CmdAssocModify, CLSID_Line2d, macro), S_OK);
  // Cleared so that the one error counted below comes from the refused name alone.
  session->Events().Clear();
  EXPECT_EQ(Probe()->CreateModifyCommand(), E_INVALIDARG);
  EXPECT_EQ(Probe()->ModifyCommand(), nullptr);
  const auto errors = session->Events().OfType("error");
  ASSERT_EQ(errors.size(), 1u) << "the refusal is reported, nothing else is tried";
  EXPECT_EQ(errors[0].hr, E_INVALIDARG);
}

}  // namespace
}  // namespace selector_testing
