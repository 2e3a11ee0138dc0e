// The associative offset command: one element, the copy tied to its source by an offset
// relationship that the solver keeps, one step per placement; what it takes and refuses;
// a tie that cannot be made.
#include <gtest/gtest.h>

#include "contourerfixture.h"
#include "drawcore/elements/bspline_curve.h"
#include "planar/bsplines.h"
#include "solvekit/solvekit.h"

namespace {

using contourer_testing::ContourerSession;
using contourer_testing::kOffsetDistanceField;
using contourer_testing::kOffsetNotOffsettable;

constexpr long kAssociativeTieRefused = 12033;

class contourer_AssociativeOffset : public ContourerSession {
 protected:
  size_t OffsetRelationships() {
    size_t count = 0;
    for (const std::string& kind : RelationshipKinds()) count += kind == "offset" ? 1 : 0;
    return count;
  }
  // Moves the line's start and end by dy, as the engine does for a change by another command.
  void MoveLine(drawcore::Line* line, double dy) {
    G2dLine record{};
    line->GetCurve(&record);
    record.base.y += dy;
    ASSERT_EQ(line->SetCurve(&record), S_OK);
    EngRecompute();
  }
};

TEST_F(contourer_AssociativeOffset, APreselectedLineIsOffsetAndTiedAndTheCopyFollowsItsSource) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Associative_Offset_Command");
  Move(20, 14);
  EXPECT_NEAR(Field(kOffsetDistanceField), 4.0, 1e-9) << "exactly the pointer's distance";
  Click(20, 14);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_NEAR(shell::testing::Start(Lines()[1]).second, 14.0, 1e-9);
  EXPECT_EQ(OffsetRelationships(), 1u);
  EXPECT_EQ(UndoNames().front(), L"Associative Offset");
  MoveLine(line, 5.0);
  EXPECT_NEAR(shell::testing::Start(Lines()[1]).second, 19.0, 1e-6) << "the solver moves the copy";
}

TEST_F(contourer_AssociativeOffset, TwoElementsAreRefusedAtTheFirstPlacingMove) {
  Select({AddLine(10, 10, 30, 10), AddLine(10, 20, 30, 20)});
  Begin("Associative_Offset_Command");
  Move(20, 30);
  EXPECT_EQ(MessageBoxes(kOffsetNotOffsettable), 1u);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(contourer_AssociativeOffset, ALineCannotBePickedInsideTheCommandButABsplineCan) {
  AddLine(10, 10, 30, 10);
  const tagGPosition2d through[] = {{10, 30}, {20, 40}, {30, 30}};
  G2dBspline record{};
  int status = 0;
  G2dBsplineFromPoints(through, 3, 4, &record, &status);
  ASSERT_EQ(status, 0);
  auto* curve = PutDirectly(drawcore::BsplineCurve::Create(record));
  G2dBsplineFreeArrays(&record, &status);
  Begin("Associative_Offset_Command");
  Click(20, 10);
  EXPECT_TRUE(Selected().empty()) << "a line is taken only as a preselection";
  Click(10, 30);
  EXPECT_EQ(Selected(), std::vector<long>{curve->Id()});
}

TEST_F(contourer_AssociativeOffset, ATypedZeroPutsTheCopyOnTheSource) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Associative_Offset_Command");
  Move(20, 14);
  Type(kOffsetDistanceField, "0");
  Click(20, 14);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[1]["geometry"], Lines()[0]["geometry"]);
  EXPECT_EQ(OffsetRelationships(), 1u);
}

TEST_F(contourer_AssociativeOffset, TheDistanceShownAtTheStartIsTheLastEitherOffsetCommandUsed) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Offset_Command");
  Type(kOffsetDistanceField, "7");
  session->StopActiveCommand();
  Begin("Associative_Offset_Command");
  EXPECT_DOUBLE_EQ(Field(kOffsetDistanceField), 7.0);
  Move(20, 12);
  EXPECT_NEAR(Field(kOffsetDistanceField), 2.0, 1e-9) << "the pointer drives it from the first move";
}

TEST_F(contourer_AssociativeOffset, ATieTheSolverRefusesIsToldAndTheCopyStaysAPlainOffset) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Associative_Offset_Command");
  Move(20, 14);
  FailEngineCall("RelAddOffset", static_cast<HRESULT>(0x80040210), 1);
  Click(20, 14);
  EXPECT_EQ(MessageBoxes(kAssociativeTieRefused), 1u);
  EXPECT_EQ(Lines().size(), 2u) << "the copy is kept";
  EXPECT_EQ(OffsetRelationships(), 0u);
  EXPECT_EQ(UndoNames().front(), L"Associative Offset") << "in the placement's own step";
}

TEST_F(contourer_AssociativeOffset, AFailingTieIsReportedAndTheStepHoldsTheCopy) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Associative_Offset_Command");
  Move(20, 14);
  FailEngineCall("RelAddOffset", E_FAIL, 1);
  const size_t errors = Errors();
  Click(20, 14);
  EXPECT_GT(Errors(), errors);
  EXPECT_EQ(Lines().size(), 2u);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Lines().size(), 1u) << "the copy was one step, taken back whole";
}

// Disabled until the associative command reads a complex string through its curve list
// (IVexComplexString2d); it finds no members today and makes no copy.
TEST_F(contourer_AssociativeOffset, DISABLED_AComplexStringGivesOneComplexStringTiedWithPointOnRelationships) {
  std::string error;
  ASSERT_TRUE(session->MakeComplexString("la", {10, 10, 30, 10, 30, 10, 35, 15, 30, 20}, &error)) << error;
  Begin("Associative_Offset_Command");
  Click(20, 10);
  ASSERT_EQ(Selected().size(), 1u) << "a complex string is picked inside the command";
  Move(20, 8);
  Click(20, 8);
  size_t strings = 0;
  const nlohmann::json dump = Dump();
  for (const auto& e : dump["elements"]) strings += e["kind"] == "complexString" ? 1 : 0;
  EXPECT_EQ(strings, 2u) << "the copy is one complex string";
  EXPECT_EQ(OffsetRelationships(), 1u);
  size_t pointOns = 0;
  for (const std::string& kind : RelationshipKinds()) pointOns += kind == "pointOn" ? 1 : 0;
  EXPECT_EQ(pointOns, 2u) << "one per member of the source";
  EXPECT_EQ(UndoNames().front(), L"Associative Offset");
}

}  // namespace
