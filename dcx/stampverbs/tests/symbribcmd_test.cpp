/*
 * Drives the symbol ribbon bar through a test session: starting its command shows or hides the
 * bar, and the fields and buttons are then worked as a user would. Results are read back from two
 * sides, the controls themselves and the placement preferences that the ribbon reads and writes.
 * The create button's state is looked at after an idle update sent by hand, so a test that changes
 * the selection or the sheet calls Idle before looking.
 */
#include <gtest/gtest.h>

#include "drawcore/mainframe.h"
#include "prefkeeper/prefsplacement.h"
#include "stampverbsfixture.h"
#include "stampverbsids.h"

namespace stampverbs_testing {
namespace {

constexpr int kRotation = 19002, kScale = 19003, kStyle = 19004, kCreate = 19006;

class stampverbs_SymbolRibbon : public StampVerbsSession {
 protected:
  // Collects each bar with the ribbon's id instead of stopping at the first, so that a duplicate
  // can be noticed. Without a main frame the list is empty.
  std::vector<CControlBar*> Bars() {
    std::vector<CControlBar*> bars;
    if (VexMainFrame* frame = EngGetMainFrame())
      for (CControlBar* bar : frame->ControlBars())
        if (bar->GetDlgCtrlID() == kSymbolRibbonBarId) bars.push_back(bar);
    return bars;
  }
  // Answers false for a hidden bar but also for no bar or two bars, which is why the toggle test
  // checks the count separately.
  bool Shown() {
    const std::vector<CControlBar*> bars = Bars();
    return bars.size() == 1 && (bars[0]->GetStyle() & WS_VISIBLE) != 0;
  }
  // The id serves twice: it finds the awake ribbon that has the control, then the control's window
  // inside it. Without such a ribbon the answer is null.
  HWND Control(int id) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
    return ribbon ? ::GetDlgItem(ribbon->GetSafeHwnd(), id) : nullptr;
  }
  void Idle() {
    for (CControlBar* bar : Bars()) bar->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  }
  // Each call makes a new object, so a value set through one and read through another must have
  // been stored outside both.
  static KalPrefsSymbolUsr Preferences() { return {}; }
};

TEST_F(stampverbs_SymbolRibbon, TheFirstStartShowsTheBarAndLaterStartsToggleTheOneBar) {
  Start("SymbolRibbonBarCMD");
  ASSERT_EQ(Bars().size(), 1u);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(CommandState(CLSID_SymbolRibbonBarCMD), kVexCommandEnabledChecked);
  Start("SymbolRibbonBarCMD");
  EXPECT_EQ(Bars().size(), 1u) << "no second bar and no second permanent command";
  EXPECT_FALSE(Shown());
  EXPECT_EQ(CommandState(CLSID_SymbolRibbonBarCMD), kVexCommandEnabled);
  Start("SymbolRibbonBarCMD");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(stampverbs_SymbolRibbon, TheFieldsShowAndSetThePlacementPreferences) {
  // Set before the ribbon starts, so the 2.5 expected in the field has to come from the
  // preference.
  ASSERT_EQ(Preferences().SetScaleFactor(2.5), S_OK);
  Start("SymbolRibbonBarCMD");
  EXPECT_DOUBLE_EQ(Field(kScale), 2.5);
  Type(kRotation, "90 deg");
  double rotation = 0.0;
  Preferences().GetRotation(&rotation);
  // The typed angle is in degrees and the stored one in radians: 90 * pi / 180 = pi / 2, about
  // 1.5708.
  EXPECT_NEAR(rotation, M_PI / 2, 1e-9);
  Type(kScale, "4");
  double scale = 0.0;
  Preferences().GetScaleFactor(&scale);
  EXPECT_DOUBLE_EQ(scale, 4.0);
  EXPECT_EQ(Beeps(), 0u);
  Type(kScale, "-1");
  EXPECT_EQ(Beeps(), 1u) << "a factor below zero is refused";
  EXPECT_DOUBLE_EQ(Field(kScale), 4.0) << "the kept factor shows again";
  Preferences().GetScaleFactor(&scale);
  EXPECT_DOUBLE_EQ(scale, 4.0);
}

// The same style chosen again writes nothing: a preference changed behind the ribbon's back
// stays as it is.
TEST_F(stampverbs_SymbolRibbon, ChoosingTheSameStyleAgainWritesNoPreference) {
  Start("SymbolRibbonBarCMD");
  std::string error;
  ASSERT_TRUE(session->ChooseInRibbon(kStyle, "#1", &error)) << error;
  int style = -1;
  Preferences().GetStyleSetting(&style);
  EXPECT_EQ(style, 1);
  // Setting 2 here makes a second write visible: choosing "#1" again would turn the preference
  // back to 1.
  ASSERT_EQ(Preferences().SetStyleSetting(2), S_OK);
  ASSERT_TRUE(session->ChooseInRibbon(kStyle, "#1", &error)) << error;
  Preferences().GetStyleSetting(&style);
  EXPECT_EQ(style, 2) << "not written again";
}

TEST_F(stampverbs_SymbolRibbon, TheCreateButtonNeedsASelectionAndStartsCreateSymbol) {
  Start("SymbolRibbonBarCMD");
  Idle();
  ASSERT_NE(Control(kCreate), nullptr);
  EXPECT_FALSE(IsWindowEnabled(Control(kCreate))) << "nothing selected";
  Select({AddLine(0, 0, 10, 0)});
  Idle();
  EXPECT_TRUE(IsWindowEnabled(Control(kCreate)));
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(kCreate, &error)) << error;
  ASSERT_NE(Running(), nullptr);
  EXPECT_EQ(Prompt(), L"Click the symbol's origin.") << "the create symbol command runs";
}

// Symbols are made from a working sheet: with the view on a background sheet the button is
// disabled whatever is selected, and enabled again on another working sheet.
TEST_F(stampverbs_SymbolRibbon, TheCreateButtonIsDisabledWhileABackgroundSheetIsShown) {
  Start("SymbolRibbonBarCMD");
  Select({AddLine(0, 0, 10, 0)});
  std::string error;
  ASSERT_TRUE(session->AddSheet(L"Border", true, &error)) << error;
  ASSERT_TRUE(session->AddSheet(L"Plan", false, &error)) << error;
  const struct {
    const wchar_t* sheet;
    bool enabled;
  } cases[] = {{L"Border", false}, {L"Plan", true}, {L"Border", false}};
  // Going Border, Plan, Border checks the change in both directions, not just the first disabling.
  for (const auto& c : cases) {
    ASSERT_TRUE(session->ShowSheet(c.sheet, &error)) << error;
    Idle();
    EXPECT_EQ(IsWindowEnabled(Control(kCreate)) != FALSE, c.enabled) << c.sheet;
  }
  // The line is still selected at the end, so the disabled state came from the sheet and not from
  // a lost selection.
  EXPECT_EQ(SelectedCount(), 1);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace stampverbs_testing
