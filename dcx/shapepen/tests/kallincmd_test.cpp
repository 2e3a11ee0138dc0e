#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "prefkeeper/prefstessel.h"
#include "shapepenfixture.h"

namespace shapepen_testing {
namespace {

using Kinds = std::vector<std::string>;

double Length(const nlohmann::json& line) {
  const auto& s = line["geometry"]["start"];
  const auto& e = line["geometry"]["end"];
  return std::hypot(e[0].get<double>() - s[0].get<double>(), e[1].get<double>() - s[1].get<double>());
}

class shapepen_Line : public LineSession {};

TEST_F(shapepen_Line, TwoClicksPlaceAHorizontalLineAsOneNamedUndoStep) {
  EXPECT_EQ(Prompt(), L"Click for the first point of the line.");
  Click(10, 10);
  EXPECT_EQ(Prompt(), L"Click for the end point of the line, or type a length and an angle.");
  Move(25, 10);
  EXPECT_NEAR(Field(kLength), 15.0, 1e-9) << "the ribbon shows the live length";
  Click(40, 10);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["geometry"]["start"], nlohmann::json::array({10.0, 10.0}));
  EXPECT_EQ(lines[0]["geometry"]["end"], nlohmann::json::array({40.0, 10.0}));
  EXPECT_EQ(RelationshipKinds(), Kinds{"horizontal"});
  auto undo = Dump()["undo"];
  ASSERT_EQ(undo.size(), 1u);
  EXPECT_EQ(undo[0]["textId"], 12493);
  EXPECT_EQ(undo[0]["name"], "Line");
}

TEST_F(shapepen_Line, TwoClicksAtOnePointBeepAndKeepWaitingForTheEndPoint) {
  Click(10, 10);
  size_t beeps = Beeps();
  Click(10, 10);
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Prompt(), L"Click for the end point of the line, or type a length and an angle.");
  Click(20, 10);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(shapepen_Line, ALockedLengthIsKeptByTheSolverWhateverThePointerDoes) {
  Click(10, 10);
  Type(kLength, L"5");
  Move(30, 17);
  Click(30, 17);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(Length(lines[0]), 5.0, 1e-6);
  EXPECT_EQ(lines[0]["geometry"]["start"], nlohmann::json::array({10.0, 10.0}));
}

TEST_F(shapepen_Line, BothValuesLockedPlaceTheLineAtTheFirstClick) {
  Type(kLength, L"10");
  Type(kAngle, L"90");
  Click(5, 5);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]["geometry"]["end"][0].get<double>(), 5.0, 1e-6);
  EXPECT_NEAR(lines[0]["geometry"]["end"][1].get<double>(), 15.0, 1e-6);
}

TEST_F(shapepen_Line, AZeroLengthIsRefusedAndANegativeOneTurnsPositive) {
  Type(kLength, L"7");
  size_t beeps = Beeps();
  Type(kLength, L"0");
  EXPECT_EQ(Beeps(), beeps + 1);
  BOOL locked = FALSE;
  EXPECT_DOUBLE_EQ(Field(kLength, &locked), 7.0) << "the previous value comes back";
  EXPECT_TRUE(locked);
  Type(kLength, L"-5");
  EXPECT_DOUBLE_EQ(Field(kLength, &locked), 5.0);
  EXPECT_TRUE(locked);
}

TEST_F(shapepen_Line, HorizontalAndVerticalRelationshipsFollowTheToleranceAltAndThePreference) {
  struct Case {
    const char* name;
    double x1, y1;
    int modifiers;
    int preference;
    Kinds expected;
  } cases[] = {
      {"horizontal", 30, 10, 0, 1, {"horizontal"}},
      {"vertical", 10, 30, 0, 1, {"vertical"}},
      {"slanted", 30, 30.1, 0, 1, {}},
      {"alt held", 30, 10, shell::kAlt, 1, {}},
      {"preference off", 30, 10, 0, 0, {}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    KalPrefsTessel().SetShowRelationship(KalPrefsTessel::TslHorizontalVertical, c.preference);
    session->StopActiveCommand();
    std::string error;
    ASSERT_TRUE(session->Start("Line_Command", "", &error)) << error;
    Click(10, 10);
    Click(c.x1, c.y1, c.modifiers);
    ASSERT_EQ(Lines().size(), 1u) << c.name;
    EXPECT_EQ(RelationshipKinds(), c.expected) << c.name;
  }
}

TEST_F(shapepen_Line, AChainConnectsEachLineToThePreviousEndAndClosesOnItsStart) {
  Click(0, 0);
  Click(20, 0);
  Click(20, 20);
  Click(0, 0);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["geometry"]["start"], lines[0]["geometry"]["end"]);
  EXPECT_EQ(lines[2]["geometry"]["start"], lines[1]["geometry"]["end"]);
  EXPECT_EQ(Connections(), (Pairs{{{lines[1]["id"], 0}, {lines[0]["id"], 1}},
                                  {{lines[2]["id"], 0}, {lines[1]["id"], 1}},
                                  {{lines[2]["id"], 1}, {lines[0]["id"], 0}}}))
      << "each start on the previous end, and the closing end on the chain's start";
  EXPECT_EQ(Prompt(), L"Click for the first point of the line.") << "the closed chain waits for a new start";
  EXPECT_EQ(Dump()["undo"].size(), 3u);
}

TEST_F(shapepen_Line, ARightClickDropsThePendingStartAndReopensTheUndoGroup) {
  Click(0, 0);
  RightClick(5, 5);
  EXPECT_EQ(Prompt(), L"Click for the first point of the line.");
  EXPECT_EQ(Dump()["openUndoGroup"]["textId"], 12493);
  Click(10, 10);
  Click(10, 30);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["geometry"]["start"], nlohmann::json::array({10.0, 10.0}));
}

TEST_F(shapepen_Line, UndoRemovesEachLineWithItsRelationships) {
  Click(0, 0);
  Click(20, 0);
  Click(20, 20);
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(RelationshipKinds(), Kinds{"horizontal"});
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(RelationshipKinds().empty());
}

}  // namespace
}  // namespace shapepen_testing
