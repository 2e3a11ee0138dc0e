/*
 * Checks that the select tool's ribbon and the locate preferences agree in both directions:
 * preferences stored before the tool starts decide which buttons are checked, and pressed buttons
 * write the preferences back. The ribbon's presence follows the selection, and its bottom-up
 * button also reverses the order in which the pick list offers stacked elements.
 */
#include "prefkeeper/prefslocate.h"
#include "selectorfixture.h"

namespace selector_testing {
namespace {

// The ribbon shows the locate preferences it was built with and hides the expand button.
struct RibbonCase {
  int topDown, inside;
  int checkedMethod, uncheckedMethod, checkedFence, uncheckedFence;
};

class selector_RibbonStart : public SelectorSession, public ::testing::WithParamInterface<RibbonCase> {};

TEST_P(selector_RibbonStart, ShowsThePreferences) {
  const RibbonCase& c = GetParam();
  // The session opens without the tool, so that both preferences are stored before StartTool
  // builds the ribbon from them.
  NewSession(false);
  KalPrefsLocate prefs;
  prefs.SetLocateTopDown(c.topDown);
  prefs.SetFenceInside(c.inside);
  StartTool();
  VexRibbon* ribbon = Ribbon();
  ASSERT_NE(ribbon, nullptr);
  EXPECT_EQ(ribbon->DialogId(), 6008u);
  EXPECT_TRUE(Checked(c.checkedMethod));
  EXPECT_FALSE(Checked(c.uncheckedMethod));
  EXPECT_TRUE(Checked(c.checkedFence));
  EXPECT_FALSE(Checked(c.uncheckedFence));
  CWnd* expander = ribbon->GetDlgItem(IDC_NW_EXPAND);
  ASSERT_NE(expander, nullptr);
  EXPECT_FALSE(expander->IsWindowVisible());
}

// The mixed case {1, 0}, named TopDownOverlap, would catch the two preferences being swapped or
// tied together, which equal values cannot show.
INSTANTIATE_TEST_SUITE_P(Preferences, selector_RibbonStart,
                         ::testing::Values(RibbonCase{1, 1, IDC_NW_TOPDOWN, IDC_NW_BOTTOMUP, IDC_NW_INSIDE, IDC_NW_OVERLAP},
                                           RibbonCase{0, 0, IDC_NW_BOTTOMUP, IDC_NW_TOPDOWN, IDC_NW_OVERLAP, IDC_NW_INSIDE},
                                           RibbonCase{1, 0, IDC_NW_TOPDOWN, IDC_NW_BOTTOMUP, IDC_NW_OVERLAP, IDC_NW_INSIDE}),
                         [](const auto& info) {
                           return std::string(info.param.topDown ? "TopDown" : "BottomUp") +
                                  (info.param.inside ? "Inside" : "Overlap");
                         });

TEST_F(selector_Ribbon, ButtonsChangeThePreferencesAndTheChecks) {
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(IDC_NW_BOTTOMUP, &error)) << error;
  ASSERT_TRUE(session->PressRibbonButton(IDC_NW_OVERLAP, &error)) << error;
  session->Pump();
  EXPECT_TRUE(Checked(IDC_NW_BOTTOMUP));
  EXPECT_FALSE(Checked(IDC_NW_TOPDOWN));
  EXPECT_TRUE(Checked(IDC_NW_OVERLAP));
  EXPECT_FALSE(Checked(IDC_NW_INSIDE));
  // Neither getter may leave -1 behind, so one that writes nothing cannot pass for the expected 0.
  int topDown = -1, inside = -1;
  KalPrefsLocate prefs;
  prefs.GetLocateTopDown(&topDown);
  prefs.GetFenceInside(&inside);
  EXPECT_EQ(topDown, 0);
  EXPECT_EQ(inside, 0);
}

// The ribbon sleeps while something is selected and wakes when the selection empties.
TEST_F(selector_Ribbon, SleepsWhileSomethingIsSelectedByAFence) {
  AddLine(100, 100, 300, 100);
  ASSERT_NE(Ribbon(), nullptr);
  // The fence from (50, 50) to (450, 350) encloses the whole line, so it selects it under Inside
  // and Overlap alike.
  session->Drag(50, 50, 450, 350, 4);
  EXPECT_EQ(Ribbon(), nullptr);
  session->Click(700, 500);
  EXPECT_NE(Ribbon(), nullptr);
}

// Bottom-up locate lists the bottom-most element of a stack first.
TEST_F(selector_PickList, BottomUpListsTheBottomMostFirst) {
  long a = AddLine(100, 100, 300, 300);
  AddLine(100, 300, 300, 100);
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(IDC_NW_BOTTOMUP, &error)) << error;
  session->Click(200, 200);
  ASSERT_EQ(PickListsShown(), 1u);
  // The message counts entries from 0. The line added first lies at the bottom, so it is entry 0
  // here; top-down locate would make it entry 1.
  SendToView(VexSelectionControlClick, 0);
  EXPECT_EQ(Selected(), std::vector<long>{a});
}

}  // namespace
}  // namespace selector_testing
