// The commands that relate two whole elements, acting as the user: each pair of picks makes
// its relationship, the solve makes the geometry hold it, one undo step named by the command
// takes it back exactly; the filters decide what the second pick may be.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "relaterfixture.h"
#include "relatergeometry.h"
#include "solvekit/solvekit.h"

namespace relater_testing {
namespace {

using relater_Pairs = RelaterSession;

// The geometry readers of the checks below (dump entries).
std::pair<double, double> CentreOf(const nlohmann::json& e) { return shell::testing::At(e["geometry"]["center"]); }
// Needs an entry that carries a radius, which here means a circle or an arc; an ellipse is read
// through MajorOf instead.
double RadiusOf(const nlohmann::json& e) { return e["geometry"]["radius"]; }
// The dump gives the major axis as a vector from the centre, so its length is the half axis: 8 for
// AddEllipse(27, 35, 8, 3). Multiplied by the entry's ratio it gives the minor half axis.
double MajorOf(const nlohmann::json& e) { return std::hypot(e["geometry"]["majorAxis"][0].get<double>(), e["geometry"]["majorAxis"][1].get<double>()); }

// Each round places a pair, picks both, checks the relationship and the solved geometry, then
// undoes. The element placed first must be the one picked first, because the relationship's
// elements are compared with the dump in that order.
TEST_F(relater_Pairs, EachCommandMakesItsRelationshipAndTheSolveHoldsIt) {
  struct Case {
    const char* command;
    const wchar_t* undo;
    const char* kind;
    std::function<void()> place;  // two elements, picked at (30, 10) and (30, 35)
    std::function<void(const nlohmann::json& elements)> holds;
  } cases[] = {
      {"Prp_Command", L"Perpendicular", "perpendicular",
       [this] { AddLine(10, 10, 50, 10), AddLine(25, 25, 35, 45); },
       [](const nlohmann::json& e) { EXPECT_NEAR(std::cos(RelaterSession::Slope(e[0]) - RelaterSession::Slope(e[1])), 0, 1e-9); }},
      {"Prp_Command", L"Perpendicular", "perpendicular",
       [this] { AddLine(10, 9, 50, 11), AddCircle(30, 40, 5); },
       [](const nlohmann::json& e) {
         // The carrier is the endless line through the segment, so the centre need not lie between
         // the line's ends. The tilted line from (10, 9) to (50, 11) still has its midpoint (30,
         // 10) under the first click.
         auto [cx, cy] = CentreOf(e[1]);
         EXPECT_NEAR(OffCarrier(e[0], cx, cy), 0, 1e-9) << "the line passes through the centre";
       }},
      {"Con_Command", L"Concentric", "concentric",
       [this] { AddCircle(25, 10, 5), AddCircle(27, 35, 3); },
       [](const nlohmann::json& e) {
         // The centres start apart at (25, 10) and (27, 35), so a zero distance can come only from
         // the solve.
         auto [ax, ay] = CentreOf(e[0]);
         auto [bx, by] = CentreOf(e[1]);
         EXPECT_NEAR(std::hypot(ax - bx, ay - by), 0, 1e-9);
       }},
      {"Equ_Command", L"Equal", "equal",
       [this] { AddLine(10, 10, 50, 10), AddLine(25, 35, 35, 35); },
       [](const nlohmann::json& e) { EXPECT_NEAR(LineLength(e[0]), LineLength(e[1]), 1e-9); }},
      {"Equ_Command", L"Equal", "equal",
       [this] { AddCircle(25, 10, 5), AddArc(27, 35, 3, 0.0, std::numbers::pi); },
       [](const nlohmann::json& e) { EXPECT_NEAR(RadiusOf(e[0]), RadiusOf(e[1]), 1e-9); }},
      {"Con_Command", L"Concentric", "concentric",
       [this] { AddCircle(25, 10, 5), AddEllipse(27, 35, 8, 3); },
       [](const nlohmann::json& e) {
         auto [ax, ay] = CentreOf(e[0]);
         auto [bx, by] = CentreOf(e[1]);
         EXPECT_NEAR(std::hypot(ax - bx, ay - by), 0, 1e-9);
       }},
      {"Equ_Command", L"Equal", "equal",
       [this] { AddEllipse(22, 10, 8, 4), AddEllipse(27, 35, 6, 2); },
       [](const nlohmann::json& e) {
         // Equal ellipses must agree in both half axes, so the major one alone is not enough.
         // Before the solve they are 8 and 4 against 6 and 2.
         EXPECT_NEAR(MajorOf(e[0]), MajorOf(e[1]), 1e-9);
         EXPECT_NEAR(MajorOf(e[0]) * e[0]["geometry"]["ratio"].get<double>(), MajorOf(e[1]) * e[1]["geometry"]["ratio"].get<double>(), 1e-9);
       }},
      {"Tgt_Command", L"Tangent", "tangent",
       [this] { AddLine(10, 10, 50, 10), AddCircle(30, 40, 5); },
       [](const nlohmann::json& e) {
         // The offset from the carrier is signed by side, hence the absolute value. The centre
         // starts 30 away from the line with a radius of 5, so the solve has to close a real gap.
         auto [cx, cy] = CentreOf(e[1]);
         EXPECT_NEAR(std::abs(OffCarrier(e[0], cx, cy)), RadiusOf(e[1]), 1e-9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    c.place();
    const nlohmann::json before = Drawing();
    const size_t steps = UndoSteps();
    StartCommand(c.command);
    Click(30, 10);
    // Read so that the second click can be worked out from the element's own geometry; a fixed
    // (30, 35) would miss some of the curves.
    const nlohmann::json second = Dump()["elements"][1];
    const bool round = second["kind"] == "circle" || second["kind"] == "arc";
    // Round elements are clicked at their rightmost point: centre (30, 40) with radius 5 gives
    // (35, 40). This suits the arc too, because it starts at angle 0.
    if (round) {
      auto [cx, cy] = CentreOf(second);
      Click(cx + RadiusOf(second), cy);
    } else if (second["kind"] == "ellipse") {
      auto [cx, cy] = CentreOf(second);
      Click(cx + MajorOf(second), cy);
    } else {
      Click(30, 35);
    }
    // Stops the whole test on failure, since the geometry check below means nothing without the
    // relationship.
    ASSERT_TRUE(HoldsOnly(Relationships(),
                          {{"kind", c.kind},
                           {"elements", {before["elements"][0]["id"], before["elements"][1]["id"]}},
                           {"satisfied", true}}));
    c.holds(Dump()["elements"]);
    // The new relationship and the geometry the solve moved must share one step, or the single
    // Undo below could not restore the drawing.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(UndoNames().front(), c.undo);
    EXPECT_EQ(session->ActiveCommandName(), c.command) << "it waits for the next pair";
    Undo();
    EXPECT_EQ(Drawing(), before) << "undo takes the relationship and the solve back exactly";
    Fresh();
  }
}

// Which second picks each command takes after its first one (the first element placed
// first, the candidate second, clicked where it is alone).
TEST_F(relater_Pairs, TheFiltersDecideWhatTheSecondPickMayBe) {
  // The candidate's kind is judged against the first pick, so the order inside place matters: it
  // decides which element is dumped first and clicked first.
  struct Case {
    const char* what;
    const char* command;
    std::function<void()> place;
    double x, y;  // where the candidate is clicked
    bool taken;
  } cases[] = {
      {"parallel: a circle", "Prl_Command", [this] { AddLine(10, 10, 50, 10), AddCircle(30, 35, 5); }, 35, 35, false},
      {"perpendicular: an ellipse second", "Prp_Command", [this] { AddLine(10, 10, 50, 10), AddEllipse(30, 35, 8, 4); }, 38, 35, true},
      {"equal: a circle after a line", "Equ_Command", [this] { AddLine(10, 10, 50, 10), AddCircle(30, 35, 5); }, 35, 35, false},
      {"equal: a circular arc after a circle", "Equ_Command", [this] { AddCircle(30, 10, 5), AddArc(30, 35, 4, 0.0, std::numbers::pi); }, 34, 35, true},
      {"equal: an ellipse after a circle", "Equ_Command", [this] { AddCircle(30, 10, 5), AddEllipse(30, 35, 8, 4); }, 38, 35, false},
      {"equal: a circle after an ellipse", "Equ_Command", [this] { AddEllipse(30, 10, 8, 4), AddCircle(30, 35, 5); }, 35, 35, false},
      {"equal: an elliptical arc after an ellipse", "Equ_Command", [this] { AddEllipse(30, 10, 8, 4), AddEllipticalArc(30, 35, 8, 4); }, 30, 39, true},
      {"equal: a circular arc after an ellipse", "Equ_Command", [this] { AddEllipse(30, 10, 8, 4), AddArc(30, 35, 4, 0.0, std::numbers::pi); }, 30, 39, false},
      {"tangent: a line after a line", "Tgt_Command", [this] { AddLine(10, 10, 50, 10), AddLine(10, 35, 50, 35); }, 30, 35, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.place();
    StartCommand(c.command);
    const nlohmann::json first = Dump()["elements"][0];
    // The first pick goes where its kind has a point: the middle of the line, or the rightmost
    // point of the curve, 30 + 8 = 38 for the ellipse and 30 + 5 = 35 for the circle.
    if (first["kind"] == "line") Click(30, 10);
    else if (first["kind"] == "ellipse") Click(38, 10);
    else Click(35, 10);
    const std::wstring waiting = Prompt();
    Move(c.x, c.y);
    Click(c.x, c.y);
    // Either sign counts as taken. A pair that passes the filter but is then refused by the solver
    // leaves no relationship, yet the prompt has moved on from asking for the second element.
    const bool taken = Prompt() != waiting || !Relationships().empty();
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(Errors(), 0u);
    Fresh();
  }
}

// Both kinds are accepted by this command as a second pick after a line, so an unchanged prompt
// here shows that the first pick has a stricter filter of its own.
TEST_F(relater_Pairs, ThePerpendicularCommandsFirstPickIsALine) {
  AddCircle(30, 10, 5);
  AddEllipse(30, 35, 8, 4);
  StartCommand("Prp_Command");
  const std::wstring first = Prompt();
  Click(35, 10);
  Click(38, 35);
  EXPECT_EQ(Prompt(), first) << "neither was taken";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(relater_Pairs, APairingTheSolverRefusesIsShownAfterTheStepClosedAndChangesNothing) {
  AddLine(10, 10, 50, 10);
  AddCurve({{20, 30}, {25, 45}, {35, 45}, {40, 30}});
  const nlohmann::json before = Drawing();
  const size_t steps = UndoSteps();
  StartCommand("Prp_Command");
  Click(30, 10);
  // The middle of the curve: at t = 0.5 the poles weigh 1, 3, 3 and 1 eighths, giving x = (20 + 75
  // + 105 + 40) / 8 = 30 and y = (30 + 135 + 135 + 30) / 8 = 41.25.
  Click(30, 41.25);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), steps) << "the closed step recorded nothing";
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0].textId, 12033);
  EXPECT_FALSE(MessageBoxes()[0].text.empty());
  EXPECT_EQ(MessageBoxes()[0].caption, L"Draft2D");
  EXPECT_EQ(MessageBoxes()[0].flags, static_cast<UINT>(MB_TASKMODAL | MB_ICONINFORMATION));
  EXPECT_EQ(session->ActiveCommandName(), "Prp_Command");
  EXPECT_EQ(Errors(), 0u);
}

// Two fixed lines can never be made parallel: the solve reports the new relationship
// unsatisfied and the command removes it again without a word.
TEST_F(relater_Pairs, ARelationshipTheSolveCannotSatisfyIsRemovedSilently) {
  drawcore::Line* a = AddLine(10, 10, 50, 10);
  drawcore::Line* b = AddLine(10, 30, 50, 40);
  // The index -1 stands for the element as a whole instead of one of its key points. With both
  // lines held, the slopes 0 and 10 / 40 can't be brought together.
  for (drawcore::Line* held : {a, b}) ASSERT_EQ(RelAddFix(held->Identity(), -1, nullptr, nullptr, 0), S_OK);
  // Taken after the fixes are added, so the comparison below covers only what the command does.
  const nlohmann::json before = Drawing();
  StartCommand("Prl_Command");
  Click(30, 10);
  Click(30, 35);
  EXPECT_EQ(Drawing(), before) << "no parallel relationship stays and nothing moved";
  EXPECT_TRUE(MessageBoxes().empty());
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(session->ActiveCommandName(), "Prl_Command");
}

// A builder that fails outright is reported and changes nothing; the picks and the open undo
// group stay as they were, so the next pointer move commits the same pair once the engine
// answers again, as the one step of the group.
TEST_F(relater_Pairs, AFailingBuilderIsReportedAndKeepsThePicksAndTheUndoGroup) {
  AddLine(10, 10, 50, 10);
  AddLine(10, 30, 50, 40);
  const nlohmann::json before = Drawing();
  const size_t steps = UndoSteps();
  StartCommand("Prl_Command");
  // Set up after the command has started and before the picks, so the first attempt to commit the
  // pair meets the failure. No later call lifts it, yet the Move below must succeed.
  FailEngineCall("RelAddParallel", kInjectedFailure);
  Click(30, 10);
  const std::wstring secondPrompt = Prompt();
  Click(30, 35);
  EXPECT_EQ(Errors(), 1u) << "the failure is reported";
  EXPECT_GE(ErrorsFrom("RelAddParallel"), 1u) << "reported with the failing call's own result";
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), steps) << "no step was closed";
  // A committed pair would have returned to the prompt for the first element; still asking for the
  // second shows that the command did not reset.
  EXPECT_EQ(Prompt(), secondPrompt);
  EXPECT_TRUE(MessageBoxes().empty()) << "a failure is no refusal";
  // The point (32, 20) lies on neither line, which pass x = 32 at y = 10 and y = 35.5, so the pair
  // committed here can come only from the kept picks.
  Move(32, 20);
  const nlohmann::json relationships = Relationships();
  ASSERT_EQ(relationships.size(), 1u) << "the kept picks are committed";
  EXPECT_EQ(relationships[0]["kind"], "parallel");
  EXPECT_EQ(relationships[0]["elements"], (nlohmann::json{before["elements"][0]["id"], before["elements"][1]["id"]}));
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Parallel");
  // Still the one error from the first attempt: the retry adds none.
  EXPECT_EQ(Errors(), 1u);
}

}  // namespace
}  // namespace relater_testing
