/*
 * Tests the fence measuring command, which adds a segment with each click and shows its length,
 * plus a running total from the third point. Unlike a live measurement, moving the pointer only
 * carries the label block along and leaves the values alone. The copy tests send the active value
 * to the clipboard by the copy letter and by the edit command, with Tab choosing the row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

class surveyor_Fence : public SurveyorTest {
 protected:
  void SetUp() override {
    SurveyorTest::SetUp();
    StartCommand(kMeasureFence);
  }
  void EditCopy() {
    // Sends the copy as a window command, a different route from the typed letter, and pumps so
    // that it has been handled before the clipboard is read.
    SendMessage(session->ViewWindow(), WM_COMMAND, 57634, 0);
    session->Pump();
  }
  std::string Active() {
    for (const auto& label : Labels())
      if (label["color"] == kActiveText) return label["text"];
    return "";
  }
};

TEST_F(surveyor_Fence, EachAddedPointShowsItsSegmentInLengthUnitsAndTheTotalFromTheThird) {
  Click(10, 10);
  EXPECT_TRUE(Labels().empty()) << "the first click shows nothing";
  EXPECT_EQ(Prompt(), kNextPrompt);
  Click(40, 50);
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"Distance:", Length(50)})) << "a length, not an area";
  EXPECT_EQ(Prompt(), kMorePrompt);
  Click(40, 50);
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"Distance:", Length(50)})) << "a click on the anchor adds nothing";
  Click(40, 20);
  // The steps from (40, 50) to (40, 20) give 30, and 50 + 30 = 80. The repeated click before it
  // added neither a point nor a total row.
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"Distance:", Length(30), "Total:", Length(80)}));
  const double before = Labels()[0]["x"];
  Move(20, 20);
  EXPECT_NE(Labels()[0]["x"].get<double>(), before) << "the block follows the pointer";
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"Distance:", Length(30), "Total:", Length(80)}));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Fence, TheCopyLetterAndTheEditCopyPutTheActiveValueAndTabSwitchesRows) {
  Click(10, 10);
  Chars(L"c");
  EditCopy();
  EXPECT_TRUE(Clipboard()["formats"].empty()) << "a zero segment is not copied";
  Click(10, 30);
  Tab();
  EXPECT_EQ(Active(), Length(20)) << "without a total row Tab changes nothing";
  Chars(L"c");
  EXPECT_EQ(Clipboard()["text"], Length(20));
  Click(30, 30);
  EXPECT_EQ(Active(), Length(20));
  Tab();
  // Both segments measure 20, so 40 can only be the total.
  EXPECT_EQ(Active(), Length(40)) << "the total";
  EditCopy();
  EXPECT_EQ(Clipboard()["text"], Length(40));
  Tab();
  EXPECT_EQ(Active(), Length(20)) << "back to the segment";
}

}  // namespace
}  // namespace surveyor_testing
