// The balloon command as the user drives it: free and attached balloons, the chain, typed
// heights and numbers of sides, the shape without an outline, and one undo step a balloon.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calloutribbons.h"
#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/element.h"
#include "picturex/picturex.h"
#include "prefkeeper/preferences.h"
#include "prefkeeper/prefstessel.h"
#include "shell/sessiontest.h"

namespace {

using namespace callout_testing;

class callout_Balloon : public shell::testing::SessionTest {
 protected:
  void Begin() { StartCommand("Balloon_Command"); }
  nlohmann::json Balloons() { return Elements("balloon"); }
  void PressButton(int id) {
    std::string error;
    ASSERT_TRUE(session->PressRibbonButton(id, &error)) << error;
  }
  void EditStyle(const std::string& text) {
    std::string error;
    ASSERT_TRUE(session->EditRibbonCombo(kAnnotateBalloonStyle, text, &error)) << error;
  }
  void ChooseStyle(const std::string& entry) {
    std::string error;
    ASSERT_TRUE(session->ChooseInRibbon(kAnnotateBalloonStyle, entry, &error)) << error;
  }
  static std::pair<double, double> At(const nlohmann::json& balloon) {
    const nlohmann::json& v = balloon["geometry"]["vertices"];
    return {v[v.size() - 1][0], v[v.size() - 1][1]};
  }
};

TEST_F(callout_Balloon, WithoutLeaderLineOrChainEmptySpaceCommitsAtOnceAndATargetTakesTwoClicks) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
  AddLine(10, 10, 40, 10);
  const size_t steps = UndoSteps();
  Begin();
  Click(0.5, 0.5);  // the origin's neighbourhood is no stale point: taken at once
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"]["start"]["element"], 0);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Balloon");

  Click(25, 10);  // on the line: attached, placed by the next click
  EXPECT_EQ(UndoSteps(), steps + 1);
  Move(30, 25);
  Click(30, 25);
  ASSERT_EQ(Balloons().size(), 2u);
  const long line = Lines()[0]["id"];
  EXPECT_EQ(Balloons()[1]["geometry"]["start"]["element"], line);
  EXPECT_EQ(At(Balloons()[1]), std::make_pair(30.0, 25.0));
  EXPECT_EQ(UndoSteps(), steps + 2);
  EXPECT_EQ(UndoNames().front(), L"Balloon");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Balloons().size(), 1u);
}

TEST_F(callout_Balloon, WithTheChainOnAClickOnABalloonChainsToItAndEveryLaterOneToTheOneBefore) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
  Begin();
  Click(20, 20);  // a free balloon to chain to
  PressButton(kAnnotateChain);
  Click(20, 20);
  Click(30, 20);
  const nlohmann::json balloons = Balloons();
  ASSERT_EQ(balloons.size(), 3u);
  EXPECT_EQ(balloons[1]["geometry"]["start"]["element"], balloons[0]["id"]);
  EXPECT_EQ(balloons[2]["geometry"]["start"]["element"], balloons[1]["id"]);
  EXPECT_EQ(UndoSteps(), 3u);
}

TEST_F(callout_Balloon, TypedHeightsAndSidesAreCheckedAndTakenByTheBalloon) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonShape", "2"), S_OK);
  Begin();
  Type(kAnnotateHeight, "0");
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(Field(kAnnotateHeight), 2.0);
  Type(kAnnotateHeight, "-5");
  EXPECT_EQ(Field(kAnnotateHeight), 5.0);
  for (const char* refused : {"2", "19"}) Type(kAnnotateSides, refused);
  EXPECT_EQ(Beeps(), 3u);
  EXPECT_EQ(Field(kAnnotateSides), 3.0);
  Type(kAnnotateSides, "7.9");
  EXPECT_EQ(Field(kAnnotateSides), 7.0);
  Click(20, 20);
  Move(30, 30);
  Click(30, 30);
  const nlohmann::json balloon = Balloons()[0]["geometry"];
  EXPECT_EQ(balloon["height"], 5.0);
  EXPECT_EQ(balloon["shape"], 2);
  EXPECT_EQ(balloon["sides"], 7);
}

TEST_F(callout_Balloon, ShapeZeroKeepsTheLeaderLineAndASecondClickOnTheFirstPointBeeps) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonShape", "0"), S_OK);
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
  Begin();
  std::string refused;
  EXPECT_FALSE(session->PressRibbonButton(kAnnotateLeaderLine, &refused)) << "disabled: the user cannot press it";
  EXPECT_NE(refused.find("is disabled"), std::string::npos) << refused;
  Click(10, 10);
  EXPECT_TRUE(UndoSteps() == 0u) << "the leader line is on: a second click places it";
  Click(10, 10);
  EXPECT_EQ(Beeps(), 1u);
  Click(20, 15);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"]["leaderLine"], true);
  RightClick(5, 5);
  EXPECT_EQ(Balloons().size(), 1u);
}

TEST_F(callout_Balloon, PreferencesLoadTheirDefaultsWhenReadsFailAndASaveStopsAtTheFirstFailingKey) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonShape", "5"), S_OK);
  ASSERT_EQ(prefkeeper::SetPreference("BalloonHeight", "7"), S_OK);
  for (const char* key : {"GetBalloonLeaderLine", "GetBalloonBreakLine", "GetBalloonChain", "GetBalloonHeight",
                          "GetBalloonText", "GetBalloonShape", "GetBalloonSides", "GetBalloonLengthRatio"})
    FailEngineCall((std::string("KalPrefsAnnotation::") + key).c_str(), E_FAIL);
  Begin();
  EXPECT_EQ(Field(kAnnotateHeight), 2.0);
  Click(10, 10);  // the leader line is on by default: two clicks
  EXPECT_EQ(UndoSteps(), 0u);
  Click(20, 25);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"]["shape"], 1);
  EXPECT_EQ(Balloons()[0]["geometry"]["height"], 2.0);
  PressButton(kAnnotateChain);
  FailEngineCall("KalPrefsAnnotation::SetBalloonBreakLine", kInjectedFailure);
  const size_t errors = Errors();
  session->StopActiveCommand();
  EXPECT_EQ(Errors(), errors + 1);
  EXPECT_GE(ErrorsFrom("KalPrefsAnnotation::SetBalloonBreakLine"), 1u) << "reported with the failing call's own result";
  EXPECT_EQ(prefkeeper::GetPreference("BalloonLeaderLine"), "1") << "the keys before it are written";
  EXPECT_EQ(prefkeeper::GetPreference("BalloonChain"), "0") << "later keys are not written";
  EXPECT_EQ(prefkeeper::GetPreference("BalloonShape"), "5");
}

// The balloon takes the active dimension style's terminator; the leader command keeps its own
// stored terminator, which it loads and saves but does not put on the leader.
TEST_F(callout_Balloon, TheTerminatorComesFromTheActiveStyleAndTheLeadersPreferenceIsOnlyKept) {
  ChangeActiveStyle([](DimensionStyleData& record) { record.terminatorType = 3; });
  ASSERT_EQ(prefkeeper::SetPreference("LeaderTerminatorType", "5"), S_OK);
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
  Begin();
  Click(20, 20);
  EXPECT_EQ(Balloons()[0]["geometry"]["terminator"], 3);
  session->StopActiveCommand();
  StartCommand("Add_Leader_Command");
  Click(10, 10);
  Click(30, 10);
  session->StopActiveCommand();
  EXPECT_EQ(Elements("leader")[0]["geometry"]["terminator"], 3);
  EXPECT_EQ(prefkeeper::GetPreference("LeaderTerminatorType"), "5");
}

// A command that cannot read the active dimension style's terminator does not start: the
// failure is reported with the call that failed, and the next start, which reads it, runs.
TEST_F(callout_Balloon, AnUnreadableActiveStyleKeepsEitherCommandFromStarting) {
  for (const char* command : {"Balloon_Command", "Add_Leader_Command"}) {
    Fresh();
    FailEngineCall("GetActiveStyleId", kInjectedFailure);
    std::string error;
    EXPECT_FALSE(session->Start(command, "", &error)) << command;
    EXPECT_EQ(session->ActiveCommand(), nullptr) << command;
    EXPECT_GE(ErrorsFrom("GetActiveStyleId"), 1u) << command;
    StartCommand(command);
    EXPECT_NE(session->ActiveCommand(), nullptr) << command;
  }
}

// The balloon locates leaves: over a group it points at the member under the pointer, and
// goes with it when the whole group moves.
TEST_F(callout_Balloon, OverAGroupItPointsAtTheMemberUnderThePointerAndFollowsTheGroup) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
  AddLine(10, 10, 40, 10);
  AddLine(10, 30, 40, 30);
  const long lower = Lines()[0]["id"];
  std::string error;
  ASSERT_TRUE(session->MakeGroup(2, &error)) << error;
  const long group = Elements("group")[0]["id"];
  Begin();
  Click(25, 10);
  Move(25, 20);
  Click(25, 20);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"]["start"]["element"], lower);
  const nlohmann::json before = Balloons()[0]["geometry"]["vertices"][0];

  session->StopActiveCommand();
  Doc()->Undo().BeginGroup(1, L"Move");
  tagGPosition2d from{0, 0}, to{5, 0};
  ASSERT_EQ(Doc()->FindElement(group)->MoveByPoints(&from, &to), S_OK);
  Doc()->Undo().EndGroup(false);
  const nlohmann::json after = Balloons()[0]["geometry"]["vertices"][0];
  EXPECT_EQ(after[0].get<double>(), before[0].get<double>() + 5.0);
  EXPECT_EQ(after[1].get<double>(), before[1].get<double>());
}

// A balloon placed in two clicks is shown in the dynamics until the second click commits it.
TEST_F(callout_Balloon, TheBalloonBeingPlacedIsShownInTheDynamicsUntilItIsCommitted) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
  AddLine(10, 10, 40, 10);
  Begin();
  Click(25, 10);
  Move(30, 25);
  const nlohmann::json shown = Dump()["display"]["displayedElements"];
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["elements"], nlohmann::json::array({Balloons()[0]["id"]}));
  Click(30, 25);
  EXPECT_TRUE(Dump()["display"]["displayedElements"].empty());
}

// Put aside under another command, the balloon command takes the balloon in progress away
// with the step it recorded; woken again, it shows the same balloon, placed by the next click.
TEST_F(callout_Balloon, PutAsideAndWokenAgainItShowsTheSameBalloonInProgress) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonText", "7"), S_OK);
  AddLine(10, 10, 40, 10);
  const size_t steps = UndoSteps();
  std::string error;
  ASSERT_TRUE(session->SetIdle("Balloon_Command", &error)) << error;
  Click(25, 10);  // on the line: attached, placed by the next click
  Move(30, 25);
  ASSERT_EQ(Balloons().size(), 1u);
  const nlohmann::json before = Balloons()[0]["geometry"];
  StartCommand("Add_Leader_Command");
  EXPECT_TRUE(Balloons().empty());
  session->StopActiveCommand();  // the balloon command wakes again
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"], before);
  EXPECT_EQ(Dump()["display"]["displayedElements"][0]["elements"], nlohmann::json::array({Balloons()[0]["id"]}));
  Click(30, 25);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"]["start"]["element"], Lines()[0]["id"]);
  EXPECT_EQ(UndoSteps(), steps + 1);
  ASSERT_TRUE(session->SetIdle("", &error)) << error;
}

// A number of sides typed while a balloon is placed builds that balloon anew at its first
// point, still attached there and reaching the pointer.
TEST_F(callout_Balloon, ASidesChangeRebuildsTheBalloonInProgress) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonShape", "2"), S_OK);
  AddLine(10, 10, 40, 10);
  Begin();
  Click(25, 10);
  Move(30, 25);
  const long built = Balloons()[0]["id"];
  Type(kAnnotateSides, "5");
  ASSERT_EQ(Balloons().size(), 1u);
  const nlohmann::json rebuilt = Balloons()[0];
  EXPECT_NE(rebuilt["id"], built);
  EXPECT_EQ(rebuilt["geometry"]["sides"], 5);
  EXPECT_EQ(rebuilt["geometry"]["start"]["element"], Lines()[0]["id"]);
  EXPECT_EQ(At(rebuilt), std::make_pair(30.0, 25.0));
  Click(30, 25);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"]["sides"], 5);
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Balloons().empty()) << "one step, and nothing left of the first build";
}

// Each balloon senses afresh: the one committed before is not lined up with.
TEST_F(callout_Balloon, TheNextBalloonIsNotLinedUpWithTheOneCommittedBefore) {
  ASSERT_EQ(KalPrefsTessel().SetShowRelationship(6, 1), S_OK);  // level with a key point
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
  Begin();
  Click(10, 30);
  Click(80, 30.3);  // three pixels off the first balloon's level, far from it
  ASSERT_EQ(Balloons().size(), 2u);
  EXPECT_GT(At(Balloons()[1]).second, 30.2);
}

// Before the first click the pointer highlights every element under it a balloon may point
// at; once the balloon hangs on its target, nothing is highlighted any more.
TEST_F(callout_Balloon, BeforeTheFirstClickThePointerHighlightsEveryTargetUnderIt) {
  const long along = AddLine(10, 10, 40, 10)->Id();
  const long across = AddLine(25, 0, 25, 20)->Id();
  Begin();
  Move(25, 10);
  nlohmann::json shown = ShownAs("highlighted");
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (nlohmann::json{along, across}));
  Move(15, 10);
  EXPECT_EQ(ShownAs("highlighted"), (nlohmann::json{along}));
  Move(60, 50);
  EXPECT_TRUE(ShownAs("highlighted").empty());
  Click(15, 10);
  Move(25, 5);  // over the other line
  EXPECT_TRUE(ShownAs("highlighted").empty());
}

// The second point is where the balloon goes: it is not drawn to a key point near it.
TEST_F(callout_Balloon, TheSecondPointSensesNothing) {
  ASSERT_EQ(KalPrefsTessel().SetShowRelationship(1, 1), S_OK);
  ASSERT_EQ(KalPrefsTessel().SetShowRelationship(2, 1), S_OK);
  AddLine(10, 10, 40, 10);
  AddLine(50, 50, 70, 50);
  Begin();
  Click(25, 10);
  Move(50.2, 50.2);  // two pixels off the other line's end
  Click(50.2, 50.2);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_NEAR(At(Balloons()[0]).first, 50.2, 1e-9);
  EXPECT_NEAR(At(Balloons()[0]).second, 50.2, 1e-9);
}

// The break-line button and a style chosen in the style box build the balloon in progress
// anew (a new element) with the new value, still on its target and reaching the pointer.
TEST_F(callout_Balloon, TheBreakLineAndTheStyleBoxRebuildTheBalloonInProgress) {
  const long line = AddLine(10, 10, 40, 10)->Id();
  const size_t steps = UndoSteps();
  Begin();
  Click(25, 10);
  Move(30, 25);
  const long built = Balloons()[0]["id"];
  PressButton(kAnnotateBreakLine);
  ASSERT_EQ(Balloons().size(), 1u);
  nlohmann::json rebuilt = Balloons()[0];
  EXPECT_NE(rebuilt["id"], built);
  EXPECT_EQ(rebuilt["geometry"]["breakLine"], true);
  EXPECT_EQ(rebuilt["geometry"]["start"]["element"], line);
  EXPECT_EQ(At(rebuilt), std::make_pair(30.0, 25.0));

  EditStyle("Callouts");  // a new style, not yet the active one
  ChooseStyle("Callouts");
  ASSERT_EQ(Balloons().size(), 1u);
  const long styled = Balloons()[0]["id"];
  EXPECT_NE(styled, rebuilt["id"]);
  EXPECT_EQ(Balloons()[0]["geometry"]["style"], "Callouts");
  EXPECT_EQ(Balloons()[0]["geometry"]["breakLine"], true);

  Click(30, 25);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"]["style"], "Callouts");
  EXPECT_EQ(UndoSteps(), steps + 1);
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Balloons().empty()) << "one step, and nothing left of the earlier builds";
}

// The leader-line button starts a balloon hung on an element again: with the leader line off
// the next click on empty space places a free balloon at once.
TEST_F(callout_Balloon, TheLeaderLineButtonDropsABalloonHungOnAnElement) {
  AddLine(10, 10, 40, 10);
  const size_t steps = UndoSteps();
  Begin();
  Click(25, 10);  // the leader line is on: hung on the line, placed by the next click
  Move(30, 25);
  ASSERT_EQ(Balloons().size(), 1u);
  PressButton(kAnnotateLeaderLine);
  EXPECT_TRUE(Balloons().empty());
  Move(30, 25);
  Click(30, 25);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Balloons()[0]["geometry"]["start"]["element"], 0);
  EXPECT_EQ(UndoSteps(), steps + 1);
}

}  // namespace
