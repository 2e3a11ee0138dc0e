// The associative offset command: one element, the copy tied to its source by an offset
// relationship that the solver keeps, one step per placement; what it takes and refuses;
// a tie that cannot be made.
#include <gtest/gtest.h>

#include <vector>

#include "contourerfixture.h"
#include "drawcore/elements/bspline_curve.h"
#include "planar/bsplines.h"
#include "solvekit/solvekit.h"

namespace {

using contourer_testing::ContourerSession;
using contourer_testing::kOffsetBadDistance;
using contourer_testing::kOffsetDistanceField;
using contourer_testing::kOffsetNotOffsettable;

// The text id counted by MessageBoxes: one box is expected when RelAddOffset gives 0x80040210,
// none when the tie is made.
constexpr long kAssociativeTieRefused = 12033;

class contourer_AssociativeOffset : public ContourerSession {
 protected:
  // Counts over the whole document, so a test with a single source and copy expects exactly 1.
  size_t OffsetRelationships() {
    size_t count = 0;
    for (const std::string& kind : RelationshipKinds()) count += kind == "offset" ? 1 : 0;
    return count;
  }
  // Moves the line's start and end by dy, as the engine does for a change by another command.
  void MoveLine(drawcore::Line* line, double dy) {
    // The record is read back first and only its base is changed, so whatever else describes the
    // line is written again as it was.
    G2dLine record{};
    line->GetCurve(&record);
    record.base.y += dy;
    // A failed ASSERT leaves only this helper: the recompute is skipped, but the calling test goes
    // on.
    ASSERT_EQ(line->SetCurve(&record), S_OK);
    EngRecompute();
  }
};

TEST_F(contourer_AssociativeOffset, APreselectedLineIsOffsetAndTiedAndTheCopyFollowsItsSource) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Associative_Offset_Command");
  Move(20, 14);
  // The line lies at y = 10 and the pointer at y = 14, so the distance is 14 - 10 = 4.
  EXPECT_NEAR(Field(kOffsetDistanceField), 4.0, 1e-9) << "exactly the pointer's distance";
  Click(20, 14);
  ASSERT_EQ(Lines().size(), 2u);
  // Lines() gives the source first, as it was added first; index 1 is the copy.
  EXPECT_NEAR(shell::testing::Start(Lines()[1]).second, 14.0, 1e-9);
  EXPECT_EQ(OffsetRelationships(), 1u);
  EXPECT_EQ(UndoNames().front(), L"Associative Offset");
  MoveLine(line, 5.0);
  // The source is now at y = 15 and the distance is still 4, so the copy belongs at 15 + 4 = 19.
  EXPECT_NEAR(shell::testing::Start(Lines()[1]).second, 19.0, 1e-6) << "the solver moves the copy";
}

TEST_F(contourer_AssociativeOffset, TwoElementsAreRefusedAtTheFirstPlacingMove) {
  Select({AddLine(10, 10, 30, 10), AddLine(10, 20, 30, 20)});
  Begin("Associative_Offset_Command");
  Move(20, 30);
  // Beginning with two elements selected is not itself the refusal; the message is counted after
  // the move, which also leaves the selection empty.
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
  // The arrays belong to the record and are freed once the element is made; the element is used
  // afterwards, so it must not rely on them.
  G2dBsplineFreeArrays(&record, &status);
  Begin("Associative_Offset_Command");
  // This point is the middle of the line, so the empty selection comes from what the command takes
  // and not from a missed pick.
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
  // Typed after the move, so it has to win over the pointer: the click at y = 14 alone would place
  // the copy 4 away.
  Type(kOffsetDistanceField, "0");
  Click(20, 14);
  ASSERT_EQ(Lines().size(), 2u);
  // The whole geometry is compared, ends and order included, so a copy that is merely close or
  // reversed would fail.
  EXPECT_EQ(Lines()[1]["geometry"], Lines()[0]["geometry"]);
  EXPECT_EQ(OffsetRelationships(), 1u);
}

TEST_F(contourer_AssociativeOffset, ATypedNegativeDistanceIsRefusedAndThePointerDrivesItAgain) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Associative_Offset_Command");
  Move(20, 14);
  Type(kOffsetDistanceField, "5");
  Move(20, 15);
  ASSERT_DOUBLE_EQ(Field(kOffsetDistanceField), 5.0) << "locked";
  Move(20, 14);
  // The pointer is back at y = 14 before this entry. After the refusal the field can thus be told
  // apart: 4 is the pointer's distance, 5 the earlier typed one, 3 the entry without its sign.
  Type(kOffsetDistanceField, "-3");
  EXPECT_EQ(MessageBoxes(kOffsetBadDistance), 1u);
  EXPECT_DOUBLE_EQ(Field(kOffsetDistanceField), 4.0) << "the pointer's distance, not the typed one";
  Move(20, 16);
  // 16 - 10 = 6: the field follows the pointer again, which a distance still locked at 4 or 5
  // would not do.
  EXPECT_NEAR(Field(kOffsetDistanceField), 6.0, 1e-9) << "unlocked";
  Click(20, 16);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_NEAR(shell::testing::Start(Lines()[1]).second, 16.0, 1e-9);
  EXPECT_EQ(OffsetRelationships(), 1u);
}

TEST_F(contourer_AssociativeOffset, TheDistanceShownAtTheStartIsTheLastEitherOffsetCommandUsed) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Offset_Command");
  Type(kOffsetDistanceField, "7");
  // The first command is stopped without placing anything, so typing the 7 is enough for it to be
  // remembered.
  session->StopActiveCommand();
  Begin("Associative_Offset_Command");
  EXPECT_DOUBLE_EQ(Field(kOffsetDistanceField), 7.0);
  Move(20, 12);
  // The remembered 7 is a starting value, not a lock: at y = 12 the field shows 12 - 10 = 2.
  EXPECT_NEAR(Field(kOffsetDistanceField), 2.0, 1e-9) << "the pointer drives it from the first move";
}

TEST_F(contourer_AssociativeOffset, ATieTheSolverRefusesIsToldAndTheCopyStaysAPlainOffset) {
  auto* line = AddLine(10, 10, 30, 10);
  Select({line});
  Begin("Associative_Offset_Command");
  Move(20, 14);
  // This result is answered with a message box; the next test injects a different failure into the
  // same call and expects an error report instead.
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
  FailEngineCall("RelAddOffset", kInjectedFailure, 1);
  // Taken just before the click, so that errors reported earlier cannot satisfy the comparison.
  const size_t errors = Errors();
  Click(20, 14);
  EXPECT_GT(Errors(), errors);
  EXPECT_GE(ErrorsFrom("RelAddOffset"), 1u) << "reported with the failing call's own result";
  EXPECT_EQ(Lines().size(), 2u);
  ASSERT_TRUE(Undo());
  // One undo leaves the source alone, which shows that the copy did not need a second step
  // although its tie failed.
  EXPECT_EQ(Lines().size(), 1u) << "the copy was one step, taken back whole";
}

// Planar offsets one B-spline, open or closed, to one B-spline (it joins only consecutive
// pieces), so the copy is always made; a result of several curves, which the command would
// not make into an element, does not arise from one B-spline.
TEST_F(contourer_AssociativeOffset, ABsplineIsOffsetToOneBsplineTiedToIt) {
  struct Case {
    const char* name;
    std::vector<tagGPosition2d> through;
  };
  // The second case ends on its first point, (10, 10), which closes the curve.
  const std::vector<Case> cases = {
      {"open", {{10, 10}, {30, 20}, {50, 10}}},
      {"closed where it started", {{10, 10}, {30, 20}, {50, 10}, {30, 0}, {10, 10}}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh session: the element count, the tie count and the list of undo names
    // below are exact and would otherwise include the previous case.
    NewSession();
    G2dBspline record{};
    int status = 0;
    G2dBsplineFromPoints(c.through.data(), static_cast<int>(c.through.size()), 4, &record, &status);
    ASSERT_EQ(status, 0) << c.name;
    PutDirectly(drawcore::BsplineCurve::Create(record));
    G2dBsplineFreeArrays(&record, &status);
    Begin("Associative_Offset_Command");
    // (30, 20) is a point that both curves are made through, so one click picks either of them.
    Click(30, 20);
    ASSERT_EQ(Selected().size(), 1u) << c.name;
    Move(30, 23);
    // The dynamics lists: the highlight, the selection, then the arrow's three lines and the result.
    const nlohmann::json shown = Dynamics();
    // Must come before back(), which has no last entry to give when nothing is shown.
    ASSERT_FALSE(shown.empty()) << c.name;
    EXPECT_EQ(shown.back(), nlohmann::json::array({G2D_KIND_LINE, G2D_KIND_LINE, G2D_KIND_LINE, G2D_KIND_BSPLINE}))
        << c.name;
    Click(30, 23);
    const nlohmann::json elements = Dump()["elements"];
    ASSERT_EQ(elements.size(), 2u) << c.name;
    EXPECT_EQ(elements[1]["kind"], elements[0]["kind"]) << c.name;
    EXPECT_EQ(OffsetRelationships(), 1u) << c.name;
    // The full list is compared, so the curve put in directly must have left no undo step of its
    // own.
    EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Associative Offset"}) << c.name;
  }
}

TEST_F(contourer_AssociativeOffset, AComplexStringGivesOneComplexStringInItsStyleTiedToIt) {
  std::string error;
  // One letter per member: four numbers for the line from (10, 10) to (30, 10), then six for the
  // arc, which begins at the line's end (30, 10).
  ASSERT_TRUE(session->MakeComplexString("la", {10, 10, 30, 10, 30, 10, 35, 15, 30, 20}, &error)) << error;
  Begin("Associative_Offset_Command");
  Click(20, 10);
  ASSERT_EQ(Selected().size(), 1u) << "a complex string is picked inside the command";
  Move(20, 8);
  Click(20, 8);
  std::vector<nlohmann::json> strings;
  // Kept in a named variable because the loops run over references into it; looping over a part of
  // a temporary dump could outlive the dump.
  const nlohmann::json dump = Dump();
  for (const auto& e : dump["elements"])
    if (e["kind"] == "complexString") strings.push_back(e);
  ASSERT_EQ(strings.size(), 2u) << "the copy is one complex string";
  EXPECT_EQ(strings[1]["geometry"]["members"].size(), 2u) << "the line's and the arc's offsets";
  EXPECT_EQ(strings[1]["symbology"], strings[0]["symbology"]) << "in the source's line style";
  EXPECT_EQ(OffsetRelationships(), 1u);
  // Each member of the source is held on its string: the line through its end, the arc
  // through its start, both satisfied and nothing refused.
  std::vector<nlohmann::json> ties;
  for (const auto& r : dump["relationships"])
    if (r["kind"] == "pointOn") ties.push_back(r);
  ASSERT_EQ(ties.size(), 2u);
  for (const nlohmann::json& tie : ties) {
    // In these ties the member comes first and its string second. Both must name the source
    // string, strings[0], and not the copy.
    EXPECT_EQ(tie["elements"][1], strings[0]["id"]) << tie.dump();
    EXPECT_EQ(tie["satisfied"], true) << tie.dump();
  }
  // Two ties on the same member would also pass the count and the checks above, so the members are
  // compared too.
  EXPECT_NE(ties[0]["elements"][0], ties[1]["elements"][0]) << "one tie per member";
  EXPECT_EQ(MessageBoxes(kAssociativeTieRefused), 0u);
  EXPECT_EQ(UndoNames().front(), L"Associative Offset");
}

}  // namespace
