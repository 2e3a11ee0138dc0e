// What the four manipulation commands share, case by case: refused input loses nothing, a
// right click before the commit leaves no trace, a command started on nothing gathers,
// commits once and gathers anew, and a commit that an engine call fails is reported and
// leaves the document as it was before the click.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "drawcore/eng.h"
#include "onelinesession.h"
#include "shell/clickpoints.h"

namespace mover_testing {
namespace {

using shell::testing::ClickPoints;

using Point = std::pair<double, double>;

struct Manipulation {
  const char* command;
  int field;                  // a value field of its ribbon
  std::vector<Point> inputs;  // clicks from the first input state to the one that commits
  Point commit;               // the click that commits
  const char* firstPrompt;    // the prompt of the first input state
};

const Manipulation kManipulations[] = {
    {"Move_Command", 1404, {{10, 10}}, {13, 14}, "Click the point to move from."},
    {"Rotate_Command", 1166, {{10, 10}, {20, 10}}, {10, 20}, "Click the centre of rotation."},
    {"Scale_Command", 1194, {{10, 10}}, {30, 10}, "Click the origin to scale about."},
    {"Mirror_Command", 1414, {{20, 20}}, {25, 22},
     "Click a line to mirror about, the axis shown, or the first point of the mirror line."},
};

class mover_CommandLife : public OneLineSession {
 protected:
  void Input(const Manipulation& m) {
    ClickPoints(*session, m.inputs);
    Move(m.commit.first, m.commit.second);
  }
  // The line selected, the command started and its inputs given; answers the drawing as it
  // was before the start.
  nlohmann::json StartWithInputs(const Manipulation& m) {
    Select({line});
    const nlohmann::json before = Drawing();
    StartCommand(m.command);
    Input(m);
    return before;
  }
};

TEST_F(mover_CommandLife, TextThatIsNoNumberAndARightClickBeforeTheCommitChangeNothing) {
  for (const Manipulation& m : kManipulations) {
    SCOPED_TRACE(m.command);
    const nlohmann::json before = StartWithInputs(m);
    const size_t beeps = Beeps();
    TypeRefused(m.field, "plenty");
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(Drawing(), before);
    RightClick(m.commit.first, m.commit.second);
    session->Pump();
    EXPECT_EQ(Drawing(), before);
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_EQ(session->ActiveCommandName(), "") << "started on a selection it ends";
    EXPECT_TRUE(Dump()["display"]["selectedElementList"].is_null());
    EXPECT_EQ(Lines().size(), 1u) << "no feedback element is left";
    Fresh();
  }
}

TEST_F(mover_CommandLife, WhileThePointerMovesOnlyTheListsDisplayTransformFollowsIt) {
  for (const Manipulation& m : kManipulations) {
    SCOPED_TRACE(m.command);
    const nlohmann::json before = StartWithInputs(m);
    const nlohmann::json shown = Dump()["display"]["selectedElementList"]["transform"];
    EXPECT_FALSE(shown.is_null()) << "the selection shows where the pointer puts it";
    Move(m.commit.first + 3, m.commit.second + 2);
    EXPECT_NE(Dump()["display"]["selectedElementList"]["transform"], shown);
    EXPECT_EQ(Drawing(), before) << "the document is not touched before the commit";
    Fresh();
  }
}

TEST_F(mover_CommandLife, StartedOnNothingItGathersCommitsOnceAndGathersAnew) {
  for (const Manipulation& m : kManipulations) {
    SCOPED_TRACE(m.command);
    const nlohmann::json before = Drawing()["elements"];
    StartCommand(m.command);
    EXPECT_EQ(Prompt(), kGatherPrompt);
    ClickPoints(*session, {{15, 10}});
    EXPECT_EQ(Selected(), std::vector<long>{line->Id()});
    EXPECT_EQ(Prompt(), resfile::Utf8ToWideLossy(m.firstPrompt));
    Input(m);
    Click(m.commit.first, m.commit.second);
    session->Pump();
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_NE(Drawing()["elements"], before) << "committed";
    EXPECT_TRUE(Selected().empty()) << "the manipulated elements are let go";
    EXPECT_EQ(session->ActiveCommandName(), m.command);
    EXPECT_EQ(Prompt(), kGatherPrompt);
    EXPECT_EQ(Lines().size(), 1u);
    session->StopActiveCommand();
    Fresh();
  }
}

TEST_F(mover_CommandLife, ACommitThatAnEngineCallFailsIsReportedAndTakenBackWhole) {
  for (const Manipulation& m : kManipulations) {
    for (bool copy : {false, true}) {
      SCOPED_TRACE(std::string(m.command) + (copy ? " copying" : ""));
      drawcore::Line* other = AddLine(20, 20, 30, 20);
      ASSERT_EQ(Relate(solvekit::RelKind::Parallel, {line, other}), S_OK);
      ASSERT_EQ(EngRecompute(), S_OK);  // the tie holds before the command starts
      Doc()->Undo().Clear();
      Select({line});
      StartCommand(m.command);
      std::string error;
      if (copy) {
        ASSERT_TRUE(session->PressRibbonButton(kCopyBox, &error)) << error;
      }
      Input(m);
      const nlohmann::json before = Drawing();
      const nlohmann::json cursor = Dump()["display"]["cursor"];
      const size_t errors = Errors();
      drawcore::SetSolver([](IVexPersistManager*) { return E_FAIL; });
      Click(m.commit.first, m.commit.second);
      solvekit::InstallEngineHooks();
      session->Pump();
      EXPECT_GT(Errors(), errors) << "the failure is reported";
      EXPECT_EQ(Drawing(), before) << "copies, deleted ties and moved elements are all taken back";
      EXPECT_EQ(Dump()["display"]["cursor"], cursor);
      EXPECT_TRUE(UndoNames().empty()) << "nothing is left to merge into the next step";
      Fresh();
    }
  }
}

}  // namespace
}  // namespace mover_testing
