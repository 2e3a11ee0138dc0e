// Dragging the selection with the select tool: a rigid picture when nothing ties it to the
// rest of the drawing, through the solver when something does, copies with Ctrl; one undo
// step named "Drag" that undo takes back exactly, and no group left open on any way out.
#include <array>
#include <map>
#include <vector>

#include "drawcore/application.h"
#include "drawcore/eng.h"
#include "prefkeeper/preferences.h"
#include "win/api.h"
#include "win/dragdrop_answers.h"
#include "win/host.h"
#include "render/timer.h"
#include "selectorfixture.h"
#include "shell/bench/chainedrectangles.h"
#include "solvekit/solvekit.h"

namespace selector_testing {
namespace {

class DragFixture : public SelectorSession {
 protected:
  int OpenGroups() { return Doc()->Undo().GroupDepth(); }
  void Connect(long a, LONG kpA, long b, LONG kpB) {
    ASSERT_EQ(RelAddConnectPoints(Doc()->FindElement(a)->Identity(), kpA, Doc()->FindElement(b)->Identity(), kpB,
                                  nullptr, nullptr, 0),
              S_OK);
    EngRecompute();
  }
  // A chain of rectangles (shell/bench/chainedrectangles.h) that moving one moves whole, solved;
  // per rectangle the ids of its lines, bottom, right, top and left.
  std::vector<std::array<long, 4>> AddChain(int count, const shell::bench::ChainLayout& layout) {
    const auto chain = shell::bench::AddChainedRectangles(Doc(), count, false, layout);
    EXPECT_TRUE(chain.built);
    EngRecompute();
    std::vector<std::array<long, 4>> ids;
    for (const auto& lines : chain.rectangles) ids.push_back({lines[0]->Id(), lines[1]->Id(), lines[2]->Id(), lines[3]->Id()});
    return ids;
  }
  size_t Redraws(int displayId) {
    size_t count = 0;
    for (const auto& e : session->Events().OfType("dynamicsRedraw"))
      if (e.textId == displayId) ++count;
    return count;
  }
};
using selector_Drag = DragFixture;

TEST_F(selector_Drag, AnUnrelatedSelectionDragsAsARigidPictureAndOneUndoStep) {
  long dragged = AddLine(100, 300, 300, 300);
  long other = AddLine(100, 100, 300, 100);
  session->Click(150, 300);
  ASSERT_EQ(Selected(), std::vector<long>{dragged});
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  session->Press(150, 300);
  for (double d : {10.0, 30.0}) {
    session->Move(150 + d, 300 + d);
    EXPECT_EQ(Dump()["elements"], before) << "no solver step moves the document while the pointer moves";
    const nlohmann::json transform = Dump()["display"]["selectedElementList"]["transform"];
    ASSERT_TRUE(transform.is_array()) << "the selection is shown as a picture";
    EXPECT_NEAR(transform[12].get<double>(), d, 1e-9) << "the picture follows the pointer";
    EXPECT_NEAR(transform[13].get<double>(), d, 1e-9);
  }
  EXPECT_TRUE(Doc()->Undo().GroupOpen()) << "the drag's group is open while it runs";
  EXPECT_EQ(render::ShownDynamicsDisplays().size(), 1u) << "the selection's picture is shown";
  session->Release(200, 350);
  ExpectAt(StartOf(dragged), 150, 350);
  ExpectAt(EndOf(dragged), 350, 350);
  ExpectAt(StartOf(other), 100, 100);
  EXPECT_EQ(OpenGroups(), 0);
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Drag");
  EXPECT_EQ(Selected(), std::vector<long>{dragged});
  EXPECT_TRUE(Dump()["display"]["selectedElementList"]["transform"].is_null()) << "the picture is gone";
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], before);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(selector_Drag, AConnectedPartnerFollowsEveryMoveOfASolvedDrag) {
  long dragged = AddLine(100, 300, 300, 300);
  long partner = AddLine(300, 300, 400, 200);
  Connect(dragged, 1, partner, 0);
  session->Click(150, 300);
  ASSERT_EQ(Selected(), std::vector<long>{dragged});
  session->Press(150, 300);
  for (double y : {310.0, 330.0, 350.0}) {
    session->Move(150, y);
    ExpectAt(EndOf(dragged), 300, y);  // the solver moves the selection at once
    ExpectAt(StartOf(partner), 300, y);  // the connected end follows
    ExpectAt(EndOf(partner), 400, 200);
  }
  EXPECT_TRUE(Dump()["display"]["selectedElementList"]["transform"].is_null())
      << "no picture: the document itself moves";
  EXPECT_EQ(render::ShownDynamicsDisplays().size(), 1u) << "the drag's rubber band";
  session->Release(170, 360);
  for (const auto& e : session->Events().OfType("error")) {
    std::string text;
    resfile::WideToUtf8(e.text, text);
    ADD_FAILURE() << text;
  }
  ExpectAt(EndOf(dragged), 320, 360);
  ExpectAt(StartOf(partner), 320, 360);
  EXPECT_EQ(Relationships()[0]["satisfied"], true);
  EXPECT_EQ(UndoNames().front(), L"Drag");
  ASSERT_TRUE(Undo());
  ExpectAt(StartOf(partner), 300, 300);
  ExpectAt(EndOf(dragged), 300, 300);
  EXPECT_EQ(OpenGroups(), 0);
}

// A solved drag that moves a whole chain, hundreds of lines at every step: the chain's far
// end follows each step, a click finds it where the drag left it, and the drag is one undo
// step that undo and redo give back exactly.
TEST_F(selector_Drag, AChainFollowingASolvedDragIsFoundWhereItIsAndUndoneExactly) {
  const auto chain = AddChain(65, {.left = 20, .bottom = 300, .pitch = 11, .width = 10, .height = 30});  // 260 lines
  const long dragged = chain[32][2], far = chain[0][2];
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  session->Click(377, 330);  // the middle of rectangle 32's top
  ASSERT_EQ(Selected(), std::vector<long>{dragged});
  session->Press(377, 330);
  for (double y : {340.0, 355.0, 350.0}) {
    session->Move(377, y);
    const double moved = StartOf(dragged).second - 330.0;
    EXPECT_NEAR(moved, y - 330.0, 0.5) << "the dragged line follows the pointer";
    ExpectAt(StartOf(far), 30, 330 + moved);
    ExpectAt(StartOf(chain[0][0]), 20, 300 + moved);
  }
  session->Release(377, 350);
  const double moved = StartOf(dragged).second - 330.0;
  ExpectAt(StartOf(far), 30, 330 + moved);
  EXPECT_EQ(Errors(), 0u);
  ASSERT_EQ(UndoSteps(), steps + 1);
  const nlohmann::json after = Dump()["elements"];

  session->Click(25, 330 + moved);
  EXPECT_EQ(Selected(), std::vector<long>{far}) << "found where the drag left it";
  session->Click(25, 330);
  EXPECT_TRUE(Selected().empty()) << "nothing left where it was";
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], before);
  session->Click(25, 330);
  EXPECT_EQ(Selected(), std::vector<long>{far}) << "found where undo put it back";
  std::string error;
  ASSERT_TRUE(session->Redo(1, &error)) << error;
  EXPECT_EQ(Dump()["elements"], after);
}

// Drags of a chain one after another, with undo and redo between them: each drag moves every
// line of the chain by what the pointer moved from where the one before (or undo, or redo)
// left it, the locate finds it there, and each drag is one step that undo takes back exactly.
TEST_F(selector_Drag, DragsOfAChainBetweenUndoAndRedoEachMoveEveryLineFromWhereItWas) {
  const auto chain = AddChain(65, {.left = 20, .bottom = 300, .pitch = 11, .width = 10, .height = 30});  // 260 lines
  const long far = chain[0][2];
  const auto starts = [this] {
    std::map<long, Point> at;
    for (const auto& line : Lines()) at[line["id"].get<long>()] = Start(line);
    return at;
  };
  // A drag of rectangle 32's top from height y by dy; every line moves by what the top moved.
  const auto drag = [&](double y, double dy) {
    const std::map<long, Point> before = starts();
    EXPECT_EQ(before.size(), 4 * chain.size());
    const size_t steps = UndoSteps();
    session->Click(377, y);
    session->Press(377, y);
    for (double step : {0.5, 1.0}) session->Move(377, y + step * dy);
    session->Release(377, y + dy);
    EXPECT_EQ(UndoSteps(), steps + 1);
    const std::map<long, Point> after = starts();
    const double moved = after.at(chain[32][2]).second - before.at(chain[32][2]).second;
    EXPECT_NEAR(moved, dy, 0.5) << "the dragged line follows the pointer";
    for (const auto& [id, start] : before) ExpectAt(after.at(id), start.first, start.second + moved);
    session->Click(25, after.at(far).second);
    EXPECT_EQ(Selected(), std::vector<long>{far}) << "found where the drag left it";
    return moved;
  };
  const nlohmann::json atFirst = Dump()["elements"];
  drag(330, 20);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], atFirst);

  const double second = drag(330, -15);
  const nlohmann::json afterSecond = Dump()["elements"];
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], atFirst);
  session->Click(25, 330);
  EXPECT_EQ(Selected(), std::vector<long>{far}) << "found where undo put it back";
  std::string error;
  ASSERT_TRUE(session->Redo(1, &error)) << error;
  EXPECT_EQ(Dump()["elements"], afterSecond);

  drag(330 + second, 10);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], afterSecond);
  session->Click(25, 330 + second);
  EXPECT_EQ(Selected(), std::vector<long>{far}) << "found where undo put it back";
}

TEST_F(selector_Drag, ASelectionHoldingFixedGeometryIsSolvedAndTheFixedElementHolds) {
  long fixed = AddLine(100, 300, 300, 300);
  ASSERT_EQ(solvekit::CreateRelationship({solvekit::RelKind::Fix, {{Doc()->FindElement(fixed)->Identity(), -1}}},
                                         nullptr),
            S_OK);
  session->Click(150, 300);
  session->Press(150, 300);
  session->Move(170, 330);
  EXPECT_TRUE(Dump()["display"]["selectedElementList"]["transform"].is_null()) << "solved, not a picture";
  session->Release(180, 340);
  ExpectAt(StartOf(fixed), 100, 300);
  EXPECT_EQ(OpenGroups(), 0);
}

TEST_F(selector_Drag, ACtrlDragLeavesTheOriginalsAndMovesSelectedCopiesWithTheirRelationships) {
  long a = AddLine(100, 300, 300, 300);
  long b = AddLine(300, 300, 300, 500);
  Connect(a, 1, b, 0);
  ClickToSelect({{150, 300}, {300, 400}});
  ASSERT_EQ(Selected().size(), 2u);
  session->KeyDown(VK_CONTROL);
  session->Press(150, 300);
  session->Move(170, 280);
  session->Release(200, 250);
  session->KeyUp(VK_CONTROL);
  ASSERT_EQ(Lines().size(), 4u);
  ExpectAt(StartOf(a), 100, 300);
  ExpectAt(EndOf(b), 300, 500);
  const std::vector<long> copies = Selected();
  ASSERT_EQ(copies.size(), 2u);
  for (long copy : copies) EXPECT_TRUE(copy != a && copy != b) << "the copies are selected";
  ExpectAt(StartOf(copies[0]), 150, 250);
  ExpectAt(EndOf(copies[1]), 350, 450);
  EXPECT_EQ(Relationships().size(), 2u) << "the copies' connection came with them";
  EXPECT_EQ(drawcore::Application::Get().CopyDrag(), 1) << "the application hears a copy drag ended";
  EXPECT_EQ(UndoNames().front(), L"Drag");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Lines().size(), 2u) << "one step takes the copies back";
  EXPECT_EQ(OpenGroups(), 0);
  session->Click(150, 300);
  session->Drag(150, 300, 170, 320, 2);
  ExpectAt(StartOf(a), 120, 320);
  EXPECT_EQ(drawcore::Application::Get().CopyDrag(), 0) << "a plain drag ended";
}

// With the grid on, the drag runs from the grid point nearest the press to the one nearest
// the release: the element moves by whole grid steps.
TEST_F(selector_Drag, WithTheGridOnTheDragRunsFromGridPointToGridPoint) {
  NewSession(false);
  ASSERT_EQ(prefkeeper::SetPreference("GridOn", "1"), S_OK);
  ASSERT_EQ(prefkeeper::SetPreference("GridSpacing", "50000000"), S_OK);  // 50 units
  StartTool();
  long line = AddLine(100, 300, 300, 300);
  AddLine(100, 100, 300, 100);  // a second element: no modify handles on the pressed line
  ClickToSelect({{160, 300}, {160, 100}});
  ASSERT_EQ(Selected().size(), 2u);
  session->Press(162, 302);  // grid point (150, 300)
  session->Move(190, 330);
  session->Release(218, 337);  // grid point (200, 350)
  ExpectAt(StartOf(line), 150, 350);
  ExpectAt(EndOf(line), 350, 350);
  EXPECT_EQ(OpenGroups(), 0);
  EXPECT_EQ(Errors(), 0u);
}

// Another command started in the middle of a drag ends it as a release at the last point.
TEST_F(selector_Drag, AnotherCommandMidDragEndsItAsAReleaseWithItsGroupClosed) {
  long dragged = AddLine(100, 300, 300, 300);
  session->Click(150, 300);
  session->Press(150, 300);
  session->Move(170, 320);
  ASSERT_TRUE(Doc()->Undo().GroupOpen());
  StartCommand("Line_Command");
  ASSERT_EQ(OpenGroups(), 1) << "only the line command's own group";
  EXPECT_EQ(Doc()->Undo().OpenGroup()->textId, 12493);
  ExpectAt(StartOf(dragged), 120, 320);
  EXPECT_EQ(UndoNames().front(), L"Drag");
  EXPECT_FALSE(render::TimerCallbackInstalled());
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
}

// A move the solver cannot meet (the selection is tied to fixed geometry) is reported and
// taken back: the drag ends where its last good step left the elements, its group closed.
TEST_F(selector_Drag, AFailingSolverStepIsReportedAndTheDragEndsAtTheLastGoodStep) {
  long dragged = AddLine(100, 300, 300, 300);
  long anchor = AddLine(300, 300, 400, 200);
  Connect(dragged, 1, anchor, 0);
  ASSERT_EQ(solvekit::CreateRelationship({solvekit::RelKind::Fix, {{Doc()->FindElement(anchor)->Identity(), -1}}},
                                         nullptr),
            S_OK);
  session->Click(150, 300);
  ASSERT_EQ(Selected(), std::vector<long>{dragged});
  session->Press(150, 300);
  session->Move(170, 330);
  EXPECT_GE(Errors(), 1u) << "the failing step is reported";
  ExpectAt(EndOf(dragged), 300, 300);
  session->Release(180, 340);
  ExpectAt(StartOf(dragged), 100, 300);
  ExpectAt(EndOf(dragged), 300, 300);
  ExpectAt(StartOf(anchor), 300, 300);
  EXPECT_EQ(OpenGroups(), 0);
  EXPECT_EQ(session->ActiveCommandName(), "KALNWArrow_Command");
}

TEST_F(selector_Drag, ADragThatCannotStartChangesNothingAndLeavesNoStep) {
  NewSession(false);
  long line = AddLine(100, 300, 300, 300);
  Doc()->SetDragAllowed(0);
  StartTool();
  session->Click(150, 300);
  const size_t steps = UndoSteps();
  session->Press(150, 300);
  session->Move(180, 330);
  session->Release(200, 350);
  ExpectAt(StartOf(line), 100, 300);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(OpenGroups(), 0);
  EXPECT_EQ(Errors(), 0u);
}

// The selection emptied under a pressed element (by the engine, not by the tool): the moves
// drag nothing and the release leaves no step.
TEST_F(selector_Drag, APressWhoseSelectionEmptiedDragsNothing) {
  long line = AddLine(100, 300, 300, 300);
  session->Click(150, 300);
  const size_t steps = UndoSteps();
  session->Press(150, 300);
  ASSERT_EQ(static_cast<IVexSelectSet*>(Doc()->Selection())->Clear(), S_OK);
  session->Move(180, 330);
  EXPECT_EQ(OpenGroups(), 0) << "no group opened for an empty selection";
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
  session->Release(200, 350);
  ExpectAt(StartOf(line), 100, 300);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(OpenGroups(), 0);
  EXPECT_FALSE(render::TimerCallbackInstalled());
  EXPECT_EQ(Errors(), 0u);
}

// The redraw timer asks for a redraw of the drag's picture only while the pointer is farther
// than the drag threshold from the last point the drag broadcast.
TEST_F(selector_Drag, TheRedrawTimerAsksOnlyForTheDragsOwnDisplayWhenThePointerRanAhead) {
  AddLine(100, 300, 300, 300);
  session->Click(150, 300);
  session->Press(150, 300);
  session->Move(170, 320);
  const std::vector<int> shown = render::ShownDynamicsDisplays();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_TRUE(render::TimerCallbackInstalled());
  session->Wait(30);
  EXPECT_EQ(Redraws(shown[0]), 0u) << "the pointer is where the drag last broadcast";
  POINT cursor{};
  GetCursorPos(&cursor);
  SetCursorPos(cursor.x + 2, cursor.y);
  session->Wait(10);
  EXPECT_EQ(Redraws(shown[0]), 0u) << "within the drag threshold";
  SetCursorPos(cursor.x + 40, cursor.y);
  session->Wait(10);
  EXPECT_EQ(Redraws(shown[0]), 1u);
  const int another = render::NewDisplayId();
  render::ShowDynamicsDisplay(another);
  SetCursorPos(cursor.x + 80, cursor.y);
  session->Wait(10);
  EXPECT_EQ(Redraws(shown[0]), 2u);
  EXPECT_EQ(Redraws(another), 0u) << "another display is never redrawn for the drag";
  render::HideDynamicsDisplay(another);
  session->Release(170, 320);
  EXPECT_FALSE(render::TimerCallbackInstalled());
}

// A solved drag shows its rubber band, and the timer asks for that display alone.
TEST_F(selector_Drag, TheRedrawTimerAsksForTheRubberBandOfASolvedDrag) {
  long dragged = AddLine(100, 300, 300, 300);
  Connect(dragged, 1, AddLine(300, 300, 400, 200), 0);
  session->Click(150, 300);
  session->Press(150, 300);
  session->Move(170, 320);
  const std::vector<int> shown = render::ShownDynamicsDisplays();
  ASSERT_EQ(shown.size(), 1u);
  POINT cursor{};
  GetCursorPos(&cursor);
  SetCursorPos(cursor.x + 40, cursor.y);
  session->Wait(10);
  EXPECT_EQ(Redraws(shown[0]), 1u);
  session->Release(170, 320);
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty()) << "the rubber band ends with the drag";
  EXPECT_FALSE(render::TimerCallbackInstalled());
}

// ---- Out of the view ---------------------------------------------------------------------------

class DragOutFixture : public DragFixture {
 protected:
  void AnswerDragDrop(int effect, double x = 0, double y = 0) {
    win::DragDropAnswer answer{effect, session->ToDevice(x, y)};
    ClientToScreen(session->ViewWindow(), &answer.at);
    win::QueueDragDropAnswer(answer);
  }
  // A selected line (100, 300)-(300, 300) pressed and dragged out, where the drag-and-drop
  // loop answers "none" with the pointer back in the view at (250, 350); answers its id.
  long PressAndDragALineOutThatComesBack() {
    long dragged = AddLine(100, 300, 300, 300);
    session->Click(150, 300);
    AnswerDragDrop(0, 250, 350);
    session->Press(150, 300);
    session->Move(200, 330);
    return dragged;
  }
  std::vector<int> DragDropEffects() {
    std::vector<int> effects;
    for (const auto& e : session->Events().OfType("dragDrop")) effects.push_back(e.answer);
    return effects;
  }
};
using selector_DragOut = DragOutFixture;

TEST_F(selector_DragOut, NothingDroppedPutsTheElementsBackWhereTheyWere) {
  for (bool rigid : {true, false}) {
    NewSession();
    long dragged = AddLine(100, 300, 300, 300);
    if (!rigid) Connect(dragged, 1, AddLine(300, 300, 400, 200), 0);
    const nlohmann::json before = Dump()["elements"];
    session->Click(150, 300);
    AnswerDragDrop(1);
    session->Press(150, 300);
    session->Move(200, 330);
    session->Move(900, 330);  // beyond the view's 800 pixels
    EXPECT_EQ(DragDropEffects(), std::vector<int>{1}) << rigid;
    EXPECT_EQ(Dump()["elements"], before) << rigid;
    EXPECT_EQ(OpenGroups(), 0) << rigid;
    EXPECT_EQ(GetCapture(), nullptr) << rigid;
    session->Release(900, 330);
    EXPECT_EQ(Dump()["elements"], before) << rigid;
    EXPECT_EQ(Selected(), std::vector<long>{dragged}) << rigid;
    EXPECT_EQ(Errors(), 0u) << rigid;
  }
}

TEST_F(selector_DragOut, ACopyDragDroppedNowhereLeavesNoCopy) {
  long original = AddLine(100, 300, 300, 300);
  session->Click(150, 300);
  AnswerDragDrop(1);
  session->KeyDown(VK_CONTROL);
  session->Press(150, 300);
  session->Move(200, 330);
  ASSERT_EQ(Lines().size(), 2u) << "the copy is dragged";
  session->Move(900, 330);
  session->Release(900, 330);
  session->KeyUp(VK_CONTROL);
  ASSERT_EQ(Lines().size(), 1u);
  ExpectAt(StartOf(original), 100, 300);
  EXPECT_TRUE(Selected().empty()) << "the copies were the selection";
  EXPECT_EQ(OpenGroups(), 0);
}

TEST_F(selector_DragOut, ADragResumedInTheViewGoesOnAndEndsWhereItIsReleased) {
  long dragged = PressAndDragALineOutThatComesBack();
  session->Move(900, 330);
  EXPECT_EQ(DragDropEffects(), std::vector<int>{0});
  EXPECT_TRUE(Doc()->Undo().GroupOpen()) << "the drag goes on in the view";
  EXPECT_EQ(render::ShownDynamicsDisplays().size(), 1u);
  session->Move(260, 360);
  session->Release(260, 360);
  ExpectAt(StartOf(dragged), 210, 360);
  ExpectAt(EndOf(dragged), 410, 360);
  EXPECT_EQ(OpenGroups(), 0);
  EXPECT_EQ(UndoNames().front(), L"Drag");
  EXPECT_EQ(Errors(), 0u);
}

// Resumed after the button came up elsewhere: the drag ends where the pointer came back.
TEST_F(selector_DragOut, AResumedDragWithTheButtonUpEndsAtOnce) {
  long dragged = PressAndDragALineOutThatComesBack();
  win::Host::Current().Input().keyDown[VK_LBUTTON] = false;
  session->Move(900, 330);
  ExpectAt(StartOf(dragged), 200, 350);
  EXPECT_EQ(OpenGroups(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace selector_testing
