// The modify balloon command as the select tool runs it for selected balloons: the ribbon
// shows what they share, typed values are checked, each change is one undo step for all of
// them, and the leader's anchor end is dragged onto another element.
#include <gtest/gtest.h>

#include <string>

#include "calloutribbons.h"
#include "prefkeeper/preferences.h"
#include "shell/script.h"
#include "shell/sessiontest.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

using namespace callout_testing;

class callout_ModifyBalloon : public shell::testing::SessionTest {
 protected:
  // A balloon placed free at (x, y) with the shape and height given.
  void PlaceFreeBalloon(double x, double y, const char* shape, const char* height) {
    ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
    ASSERT_EQ(prefkeeper::SetPreference("BalloonShape", shape), S_OK);
    ASSERT_EQ(prefkeeper::SetPreference("BalloonHeight", height), S_OK);
    StartCommand("Balloon_Command");
    Click(x, y);
    session->StopActiveCommand();
  }
  void UseSelectTool() {
    std::string error;
    ASSERT_TRUE(session->SetIdle("KALNWArrow_Command", &error)) << error;
  }
  void Choose(int control, const std::string& entry) {
    std::string error;
    ASSERT_TRUE(session->ChooseInRibbon(control, entry, &error)) << error;
  }
  static int ShownShape() {
    for (VexRibbon* ribbon : VexRibbon::Awake())
      if (ribbon->DialogId() == kModBalloonRibbon)
        if (CWnd* set = ribbon->GetDlgItem(kAnnotateShapeSet))
          return static_cast<int>(set->SendMessage(LB_GETCURSEL));
    return -1;
  }
  nlohmann::json Balloon(size_t i) { return Elements("balloon")[i]["geometry"]; }
  // Both balloons selected through the select tool.
  void SelectBoth() {
    UseSelectTool();
    Click(20, 20);
    Click(40, 20, shell::kShift);
    ASSERT_EQ(Selected().size(), 2u);
  }
};

TEST_F(callout_ModifyBalloon, MixedHeightsShowTwoAndMixedShapesShowTheCircle) {
  PlaceFreeBalloon(20, 20, "3", "4");
  PlaceFreeBalloon(40, 20, "5", "6");
  SelectBoth();
  EXPECT_EQ(Field(kAnnotateHeight), 2.0);
  EXPECT_EQ(ShownShape(), 1);
  Click(20, 20);  // one balloon alone shows its own values
  EXPECT_EQ(Field(kAnnotateHeight), 4.0);
  EXPECT_EQ(ShownShape(), 3);
}

TEST_F(callout_ModifyBalloon, EachChangeSetsEverySelectedBalloonAsOneNamedStep) {
  PlaceFreeBalloon(20, 20, "1", "4");
  PlaceFreeBalloon(40, 20, "1", "6");
  SelectBoth();
  const size_t steps = UndoSteps();
  Type(kAnnotateHeight, "-3");
  EXPECT_EQ(Balloon(0)["height"], 3.0);
  EXPECT_EQ(Balloon(1)["height"], 3.0);
  EXPECT_EQ(Field(kAnnotateHeight), 3.0) << "a negative height is taken as its size";
  Choose(kAnnotateShapeSet, "#2");
  Type(kAnnotateSides, "5.7");
  EXPECT_EQ(Balloon(0)["shape"], 2);
  EXPECT_EQ(Balloon(1)["sides"], 5);
  EXPECT_EQ(UndoSteps(), steps + 3);
  EXPECT_EQ(UndoNames().front(), L"Modify Balloon");
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Balloon(0)["shape"], 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Balloon(0)["height"], 4.0);
  EXPECT_EQ(Balloon(1)["height"], 6.0);
}

TEST_F(callout_ModifyBalloon, RefusedValuesBeepAndChangeNoBalloon) {
  PlaceFreeBalloon(20, 20, "2", "4");
  PlaceFreeBalloon(40, 20, "2", "4");
  SelectBoth();
  const nlohmann::json before = Elements("balloon");
  const size_t steps = UndoSteps(), beeps = Beeps();
  Type(kAnnotateHeight, "0");
  for (const char* sides : {"2", "19"}) Type(kAnnotateSides, sides);
  EXPECT_EQ(Beeps(), beeps + 3);
  EXPECT_EQ(Field(kAnnotateHeight), 4.0);
  EXPECT_EQ(Field(kAnnotateSides), 3.0);
  EXPECT_EQ(Elements("balloon"), before);
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(callout_ModifyBalloon, ShapeZeroIsRefusedWhileTheLeaderLineIsOff) {
  PlaceFreeBalloon(20, 20, "3", "4");
  UseSelectTool();
  Click(20, 20);
  const size_t steps = UndoSteps();
  Choose(kAnnotateShapeSet, "#0");
  EXPECT_EQ(ShownShape(), 3) << "the picker snaps back";
  EXPECT_EQ(Balloon(0)["shape"], 3);
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(callout_ModifyBalloon, DraggingTheAnchorEndReattachesItThroughTheLeaderFace) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "1"), S_OK);
  AddLine(0, 10, 20, 10);
  AddLine(0, 40, 20, 40);
  StartCommand("Balloon_Command");
  Click(10, 10);
  Move(40, 25);
  Click(40, 25);
  session->StopActiveCommand();
  const long first = Lines()[0]["id"], second = Lines()[1]["id"];
  ASSERT_EQ(Balloon(0)["start"]["element"], first);
  UseSelectTool();
  Click(40, 25);
  session->Drag(10, 10, 10, 40, 4);
  EXPECT_EQ(Balloon(0)["start"]["element"], second);
  EXPECT_EQ(UndoNames().front(), L"Modify Balloon");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Balloon(0)["start"]["element"], first);
}

// Filling the ribbon with the selection's values sets its text field, which tells the command
// of the change as typing does; heard then, or while the command sleeps under another
// command, such a change reaches no balloon.
TEST_F(callout_ModifyBalloon, AChangeWhileTheRibbonFillsOrTheCommandSleepsReachesNoBalloon) {
  ASSERT_EQ(prefkeeper::SetPreference("BalloonText", "A"), S_OK);
  PlaceFreeBalloon(20, 20, "1", "4");
  ASSERT_EQ(prefkeeper::SetPreference("BalloonText", "B"), S_OK);
  PlaceFreeBalloon(40, 20, "1", "4");
  const size_t steps = UndoSteps();
  SelectBoth();  // the texts differ: the field is filled empty
  VexRibbon* ribbon = VexRibbon::AwakeWith(kModBalloonText);
  ASSERT_NE(ribbon, nullptr);
  EXPECT_EQ(ribbon->FieldText(kModBalloonText), L"");
  EXPECT_EQ(Balloon(0)["text"], "A");
  EXPECT_EQ(Balloon(1)["text"], "B");
  EXPECT_EQ(UndoSteps(), steps);

  const HWND text = ribbon->GetDlgItem(kModBalloonText)->GetSafeHwnd();
  StartCommand("Add_Leader_Command");  // the select tool and its modify command sleep
  ASSERT_TRUE(IsWindow(text));
  SetWindowText(text, L"C");
  EXPECT_EQ(Balloon(0)["text"], "A");
  EXPECT_EQ(Balloon(1)["text"], "B");
  EXPECT_EQ(UndoSteps(), steps);
}

}  // namespace
