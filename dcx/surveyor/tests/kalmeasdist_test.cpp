/*
 * Tests the point-to-point distance command over a drawing with a single line, whose key points
 * give the pointer something to snap to. On a sensed point the labels show the live distance and
 * its deltas; elsewhere they show the last segment, with a total once there are three points. The
 * tests click and move, then compare the label texts, the active value, the clipboard and the
 * layout of the label block.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

class surveyor_Distance : public SurveyorTest {
 protected:
  void SetUp() override {
    SurveyorTest::SetUp();
    AddLine(10, 10, 40, 10);  // key points at (10, 10), (25, 10), (40, 10)
    StartCommand(kMeasureDistance);
  }
};

TEST_F(surveyor_Distance, LabelsFollowTheClicksAndTheSensedPoints) {
  EXPECT_EQ(Prompt(), kFirstPrompt);
  Click(10, 30);
  EXPECT_EQ(Prompt(), kNextPrompt);
  EXPECT_TRUE(Labels().empty()) << "no label after the first click";
  Move(20, 35);
  EXPECT_TRUE(Labels().empty()) << "nor while the pointer is off sensed points";

  Move(40.1, 10.1);  // snaps onto the line's end
  // From (10, 30) to the line's end at (40, 10) the steps are 30 and -20; the second is shown as
  // 20.
  const std::vector<std::string> live = {"Distance:", Length(std::hypot(30, 20)), Length(30), Length(20)};
  EXPECT_EQ(LabelTexts(), live) << "the live distance with its deltas, never negative";
  EXPECT_EQ(Dump()["display"]["bitmaps"].size(), 2u) << "beside the delta icons";

  Click(40.1, 10.1);
  EXPECT_EQ(Prompt(), kMorePrompt);
  Move(60, 50);
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"Distance:", Length(std::hypot(30, 20))}))
      << "the segment shows; no total before the third point";

  Click(60, 50);
  Move(70, 55);
  // The second point was stored as the snapped (40, 10), so the steps to (60, 50) are exactly 20
  // and 40. The raw click position would have given 19.9 and 39.9.
  const std::vector<std::string> total = {"Distance:", Length(std::hypot(20, 40)), "Total:",
                                          Length(std::hypot(30, 20) + std::hypot(20, 40))};
  EXPECT_EQ(LabelTexts(), total) << "from the third point on, the total row";

  Move(10.2, 10.2);  // the line's start: live values, no total
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"Distance:", Length(std::hypot(50, 40)), Length(50), Length(40)}));
  Move(70, 55);
  EXPECT_EQ(LabelTexts(), total) << "leaving the sensed point brings the last segment back";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Distance, AClickOnTheLastPointAddsNothingAlsoAfterSnapping) {
  Click(40, 10);
  Click(10, 10);
  Move(10.2, 10.2);
  // The raw position differs from the anchor by 0.2 each way, so the comparison with the last
  // point has to use the snapped position. Otherwise a tiny segment would be added and a total
  // would appear.
  Click(10.2, 10.2);  // snaps back onto (10, 10), the anchor
  Move(50, 50);
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"Distance:", Length(30)})) << "still the one segment";
  EXPECT_EQ(Prompt(), kMorePrompt);
  Click(50, 50);
  Move(55, 50);
  EXPECT_EQ(LabelWith("Total:").is_null(), false);
  EXPECT_EQ(LabelTexts()[3], Length(30 + std::hypot(40, 40)));
}

TEST_F(surveyor_Distance, TabCyclesTheShownValuesAndCtrlCCopiesTheActiveOne) {
  Click(10, 30);
  Move(40, 10);  // delta rows
  // Finds the first label drawn in the active colour; an empty string means that no value has the
  // focus.
  auto active = [&] {
    for (const auto& label : Labels())
      if (label["color"] == kActiveText) return label["text"].get<std::string>();
    return std::string();
  };
  EXPECT_EQ(active(), Length(std::hypot(30, 20)));
  Tab();
  EXPECT_EQ(active(), Length(30)) << "distance -> delta X";
  CopyWithCtrl();
  EXPECT_EQ(Clipboard()["text"], Length(30));
  EXPECT_EQ(Clipboard()["formats"], nlohmann::json::array({CF_TEXT}));
  Tab();
  EXPECT_EQ(active(), Length(20)) << "-> delta Y";
  Tab();
  EXPECT_EQ(active(), Length(std::hypot(30, 20))) << "-> distance";

  Click(40, 10);
  Click(40, 50);
  // Away from sensed points the delta rows give way to the total row, so Tab now switches between
  // two values instead of three. The focus is on the segment from (40, 10) to (40, 50).
  Move(60, 55);  // total rows
  EXPECT_EQ(active(), Length(40));
  Tab();
  EXPECT_EQ(active(), Length(std::hypot(30, 20) + 40)) << "distance -> total";
  CopyWithCtrl();
  EXPECT_EQ(Clipboard()["text"], Length(std::hypot(30, 20) + 40));
  Tab();
  EXPECT_EQ(active(), Length(40)) << "-> distance";
}

TEST_F(surveyor_Distance, AZeroSegmentIsNotCopiedAndABusyClipboardIsLeftAsItWas) {
  Click(10, 30);
  CopyWithCtrl();
  EXPECT_TRUE(Clipboard()["text"].is_null()) << "the segment is 0: nothing to copy";
  Click(10, 40);
  CopyWithCtrl();
  EXPECT_EQ(Clipboard()["text"], Length(10));
  Click(10, 60);
  // While the clipboard is held open here the command cannot open it, so the earlier 10 must
  // survive. The same copy succeeds with 20 once CloseClipboard has run.
  ASSERT_TRUE(OpenClipboard(nullptr));  // someone else holds the clipboard open
  CopyWithCtrl();
  CloseClipboard();
  EXPECT_EQ(Clipboard()["text"], Length(10)) << "the clipboard is left as it was";
  CopyWithCtrl();
  EXPECT_EQ(Clipboard()["text"], Length(20));
}

TEST_F(surveyor_Distance, CaptionsAreRightAlignedInOneColumnAndValuesStartAtItsEdge) {
  Click(10, 30);
  Click(10, 40);
  Click(30, 40);
  Move(50, 30);
  const nlohmann::json labels = Labels();
  // The third point brings the total row: slots 0 and 2 are the captions, 1 and 3 their values.
  ASSERT_EQ(labels.size(), 4u);
  const double captionRight = labels[0]["x"].get<double>() + labels[0]["width"].get<double>();
  EXPECT_DOUBLE_EQ(labels[2]["x"].get<double>() + labels[2]["width"].get<double>(), captionRight);
  EXPECT_DOUBLE_EQ(labels[1]["x"].get<double>(), captionRight);
  EXPECT_DOUBLE_EQ(labels[3]["x"].get<double>(), captionRight);
  EXPECT_DOUBLE_EQ(labels[2]["y"].get<double>(), labels[0]["y"].get<double>() + labels[0]["height"].get<double>());
  // The block lies right of and below the pointer by the tolerance zone (4 pixels).
  const POINT pointer = session->ToDevice(50, 30);
  // The captions are aligned on the right, so the wider one starts further left and marks the left
  // edge of the block.
  EXPECT_DOUBLE_EQ(std::min(labels[0]["x"].get<double>(), labels[2]["x"].get<double>()), pointer.x + 4.0);
  EXPECT_DOUBLE_EQ(labels[0]["y"].get<double>(), pointer.y + 4.0);
}

}  // namespace
}  // namespace surveyor_testing
