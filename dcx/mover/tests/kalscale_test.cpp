/*
 * Tests the scale command on a horizontal line running from (10, 10) to (20, 10), mostly with the
 * origin clicked at its start. The factor is the pointer's distance from the origin divided by a
 * reference length, unless it is typed, and the tests read it from the ribbon field and from where
 * the line's end lands. With the origin at x = 10 that end is at 10 + 10 * factor, which ties each
 * expected coordinate to its factor.
 */
#include <gtest/gtest.h>

#include "onelinesession.h"
#include "moverids.h"
#include "shell/clickpoints.h"

namespace mover_testing {
namespace {

using shell::testing::ClickPoints;

// Text id expected on the undo stack for a scale step.
constexpr int kUndoScale = 12534;

class mover_Scale : public OneLineSession {
 protected:
  // The command started on the line selected, the origin clicked at (10, 10).
  void StartAtOrigin() { StartOnLine("Scale_Command", {{10, 10}}); }
  double LineEndX() {
    session->Pump();
    return shell::testing::End(Lines()[0]).first;
  }
};

TEST_F(mover_Scale, TheFactorIsThePointersDistanceOverTheReferenceRoundedToTheStep) {
  struct Case {
    const char* step;
    double factor;
  } cases[] = {{"0", 2.5}, {"1", 3.0}, {"2", 2.0}};
  for (const Case& c : cases) {
    StartAtOrigin();
    Type(IDC_SCALE_REFERENCE, "2");
    Type(IDC_SCALE_STEP, c.step);
    Move(15, 10);
    EXPECT_NEAR(Field(IDC_SCALE_FACTOR), c.factor, 1e-9) << c.step;
    Click(15, 10);
    EXPECT_NEAR(LineEndX(), 10 + 10 * c.factor, 1e-9) << c.step;
    ASSERT_EQ(Dump()["undo"].size(), 1u);
    EXPECT_EQ(Dump()["undo"][0]["textId"], kUndoScale);
    Fresh();
  }
}

TEST_F(mover_Scale, ThePointerOnTheOriginKeepsTheLastFactor) {
  StartAtOrigin();
  Type(IDC_SCALE_REFERENCE, "2");
  Move(14, 10);
  // Here the distance is 0, which would scale the line to nothing, so the factor 4 / 2 = 2 from
  // the move before stays.
  Move(10, 10);
  EXPECT_NEAR(Field(IDC_SCALE_FACTOR), 2.0, 1e-9);
}

TEST_F(mover_Scale, TheDefaultReferenceIsASixthOfTheViewRoundedToAQuarterUnit) {
  StartAtOrigin();
  EXPECT_DOUBLE_EQ(Field(IDC_SCALE_REFERENCE), 10.0) << "600 pixels / 6 at 0.1 units per pixel";
}

TEST_F(mover_Scale, WithoutAReferenceAReferencePointOnTheOriginIsRefused) {
  StartAtOrigin();
  // A reference of 0 adds an extra input: the next click sets the length instead of committing a
  // scale.
  Type(IDC_SCALE_REFERENCE, "0");
  Move(12, 10);
  const size_t beeps = Beeps();
  Click(10, 10);
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(Prompt(), L"Click a reference point: its distance from the origin is the reference length.");
  Move(14, 10);
  Click(14, 10);  // reference 4
  Move(18, 10);
  Click(18, 10);  // factor 2
  EXPECT_NEAR(LineEndX(), 30.0, 1e-9);
}

TEST_F(mover_Scale, TypedFactorsAreTakenAsTheirSizeAndZeroIsRefused) {
  StartAtOrigin();
  Move(12, 10);
  const nlohmann::json before = Drawing();
  const size_t beeps = Beeps();
  Type(IDC_SCALE_FACTOR, "0");
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(Drawing(), before);
  Type(IDC_SCALE_FACTOR, "-2");  // in the scale point's state: applied at once
  EXPECT_NEAR(LineEndX(), 30.0, 1e-9);
}

TEST_F(mover_Scale, AFactorTypedBeforeTheOriginIsAppliedByTheOriginsClick) {
  Select({line});
  StartCommand("Scale_Command");
  Type(IDC_SCALE_FACTOR, "3");
  // The origin is the line's end, so that point stays at 20 while the start goes to 20 - 3 * 10 =
  // -10.
  ClickPoints(*session, {{20, 10}});
  EXPECT_NEAR(shell::testing::Start(Lines()[0]).first, -10.0, 1e-9);
  EXPECT_NEAR(LineEndX(), 20.0, 1e-9);
}

TEST_F(mover_Scale, TheFactorAndTheStepArePlainNumbersAndTextWithAUnitIsRefused) {
  StartAtOrigin();
  Type(IDC_SCALE_REFERENCE, "2");
  Move(15, 10);
  const nlohmann::json before = Drawing();
  // Both fields must refuse the unit, and the factor must still show the 5 / 2 = 2.5 of the move
  // above.
  for (int field : {IDC_SCALE_FACTOR, IDC_SCALE_STEP}) {
    const size_t beeps = Beeps();
    TypeRefused(field, "2 mm");
    EXPECT_EQ(Beeps(), beeps + 1) << "a plain number has no unit";
  }
  EXPECT_EQ(Drawing(), before);
  EXPECT_NEAR(Field(IDC_SCALE_FACTOR), 2.5, 1e-9);
  EXPECT_EQ(VexRibbon::AwakeWith(IDC_SCALE_FACTOR)->FieldText(IDC_SCALE_FACTOR), L"2.50") << "shown without a unit";
  Type(IDC_SCALE_STEP, "0.5");
  EXPECT_EQ(VexRibbon::AwakeWith(IDC_SCALE_STEP)->FieldText(IDC_SCALE_STEP), L"0.50");
  // The distance 6.2 over the reference 2 gives 3.1, and the nearest multiple of 0.5 is 3.
  Move(16.2, 10);  // 3.1 rounds to 3
  EXPECT_EQ(VexRibbon::AwakeWith(IDC_SCALE_FACTOR)->FieldText(IDC_SCALE_FACTOR), L"3.00");
}

TEST_F(mover_Scale, TheFactorAndTheStepShowTheDecimalsTheDocumentSetsForPlainNumbers) {
  // Must show up as three digits after the point in both fields, where the test above sees two.
  ASSERT_EQ(Doc()->SetDecimals(1, 3), S_OK);
  StartAtOrigin();
  Type(IDC_SCALE_REFERENCE, "2");
  Move(15, 10);
  EXPECT_EQ(VexRibbon::AwakeWith(IDC_SCALE_FACTOR)->FieldText(IDC_SCALE_FACTOR), L"2.500");
  Type(IDC_SCALE_STEP, "0.25");
  EXPECT_EQ(VexRibbon::AwakeWith(IDC_SCALE_STEP)->FieldText(IDC_SCALE_STEP), L"0.250");
}

}  // namespace
}  // namespace mover_testing
