// What every measuring command does alike: the locate cursor, the undo bracket that leaves no
// step, the right click that ends it, repeated moves, views of other documents and the point
// markers of a view zoomed far in.
#include <gtest/gtest.h>

#include "drawcore/application.h"
#include "drawcore/views/view.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

class surveyor_Measure : public SurveyorTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // A line whose end (40, 10) the sensing finds, and a circle the along command measures on.
  void Drawing() {
    AddLine(10, 10, 40, 10);
    AddCircle(30, 30, 5);
  }
  // The first click of the command: on the circle (the along command picks it there).
  void FirstClick() { Click(35, 30); }
  void SecondClick() { Click(30, 35); }
  // The kinds of the curves the dynamics lists show.
  std::vector<int> ShownKinds() {
    std::vector<int> kinds;
    const nlohmann::json dump = Dump();
    for (const auto& list : dump["display"]["dynamics"])
      for (const auto& kind : list) kinds.push_back(kind);
    return kinds;
  }
  static bool Has(const std::vector<int>& kinds, int kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  }
};

TEST_P(surveyor_Measure, TheCursorIsTheLocateCursorOfTheZoneAndTheBackground) {
  for (int zone = 3; zone <= 12; ++zone) {
    for (bool grey : {false, true}) {
      NewSession();
      KalPrefsTessel().SetToleranceZone(zone);
      KalPrefsColor().SetColor(0, grey ? RGB(128, 128, 128) : RGB(128, 128, 127));
      StartCommand(GetParam());
      EXPECT_EQ(Dump()["display"]["cursor"], (grey ? 138 : 128) + zone) << zone << (grey ? " grey" : "");
    }
  }
}

TEST_P(surveyor_Measure, AMeasurementIsOneUndoGroupThatKeepsNoStepAndChangesNothing) {
  Drawing();
  const nlohmann::json before = Document();
  const size_t stepsBefore = UndoSteps();
  StartCommand(GetParam());
  FirstClick();
  Move(40, 10);
  SecondClick();
  Click(20, 45);
  Move(10, 10);
  RightClick(50, 50);
  EXPECT_EQ(ActiveCommand(), "") << "the right click ends the command";
  EXPECT_EQ(UndoSteps(), stepsBefore);
  EXPECT_EQ(Document().dump(), before.dump()) << "byte for byte";
  EXPECT_TRUE(Selected().empty());
  const auto brackets = session->Events().OfType("undoGroup");
  ASSERT_EQ(brackets.size(), 2u);
  EXPECT_EQ(brackets[0].text, L"Measure Distance");
  EXPECT_EQ(brackets[0].flags, 0u) << "opened at wake-up";
  EXPECT_EQ(brackets[1].flags, 1u) << "closed with nothing kept";
  EXPECT_EQ(Errors(), 0u);
}

TEST_P(surveyor_Measure, ARightClickEndsTheCommandInEveryState) {
  Drawing();
  for (int clicks = 0; clicks <= 2; ++clicks) {
    StartCommand(GetParam());
    if (clicks >= 1) FirstClick();
    if (clicks >= 2) SecondClick();
    RightClick(60, 50);
    EXPECT_EQ(ActiveCommand(), "") << clicks << " clicks";
    EXPECT_TRUE(Labels().empty());
    EXPECT_TRUE(ShownKinds().empty()) << "its dynamics are gone";
  }
}

// The along command compares the place alone, and takes a move as done only once it put the
// point on its element.
TEST_P(surveyor_Measure, AMoveRepeatedAtTheSamePixelWithTheSameFlagsChangesNothing) {
  Drawing();
  StartCommand(GetParam());
  FirstClick();
  SecondClick();
  Move(25, 30);  // on the circle, off any key point
  const nlohmann::json shown = Dump()["display"];
  AddLine(25.1, 30.1, 20, 20);  // a key point the sensing would now find under the pointer
  Move(25, 30);
  EXPECT_EQ(Dump()["display"], shown) << "the repeated move is passed over";
  session->Move(25, 30, shell::kShift);
  if (std::string(GetParam()) == kMeasureAlong) {
    EXPECT_EQ(Dump()["display"], shown) << "the place alone counts";
  } else {
    EXPECT_NE(Dump()["display"], shown) << "with other flags the move is taken";
  }
}

TEST_P(surveyor_Measure, AViewOfAnotherDocumentTakesNothingAndTheCommandResumesInTheActiveOne) {
  Drawing();
  StartCommand(GetParam());
  drawcore::Application& application = drawcore::Application::Get();
  drawcore::Document* other = application.NewDocument(L"Other");
  application.Activate(Doc());
  drawcore::View* otherView = drawcore::View::Create(other, 400, 300, 0.1, 0.0, 0.0);
  ASSERT_NE(otherView, nullptr);
  const std::wstring prompt = Prompt();
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONUP})
    SendMessage(otherView->Window(), message, 0, MAKELPARAM(350, 200));
  session->Pump();
  EXPECT_EQ(Prompt(), prompt) << "no point was taken";
  EXPECT_TRUE(ShownKinds().empty()) << "nothing is drawn";
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(ActiveCommand(), GetParam());
  FirstClick();
  SecondClick();
  Move(60, 50);
  EXPECT_EQ(LabelTexts().size(), 2u) << "the command measures on in the active document's view";
  otherView->Close();
  otherView->Release();
  application.CloseDocument(other);
}

TEST_P(surveyor_Measure, NoPointMarkerIsDrawnWhenTheZoneIsBelowTwiceTheZeroTolerance) {
  AddLine(-1e-3, 0.0, 1e-3, 0.0);
  session->SetView({800, 600, 1e-12, -4e-10, -3e-10});  // 4 pixels are 4e-12: below 2e-8
  StartCommand(GetParam());
  Click(0.0, 0.0);
  EXPECT_NE(Prompt(), kFirstPrompt) << "the point is taken";
  EXPECT_FALSE(Has(ShownKinds(), G2D_KIND_ELLIPSE)) << "no marker";
  NewSession();
  Drawing();
  StartCommand(GetParam());
  FirstClick();
  EXPECT_TRUE(Has(ShownKinds(), G2D_KIND_ELLIPSE)) << "at the usual zoom the marker shows";
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, surveyor_Measure,
                         ::testing::Values(kMeasureDistance, kMeasureAlong, kMeasureFence),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('_')); });

}  // namespace
}  // namespace surveyor_testing
