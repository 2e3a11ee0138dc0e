/*
 * Checks how a ribbon refreshes its buttons from the message map of the command it belongs to.
 * Three commands are tried: one with an update handler, one with only a command handler and one
 * with neither. Each test ribbon has its controls put into a known state, is refreshed, and is
 * then asked through the window which controls are enabled.
 */
#include <gtest/gtest.h>

#include "afx/cmdui.h"
#include "commandfixture.h"
#include "verbframe/kalribbon.h"
#include "verbframe/vexmsgtarget.h"

namespace verbframe_testing {
namespace {

// A command that can run its apply button only while it has something to apply.
class ApplyingCommand : public VexMsgTarget {
 public:
  bool canApply = false;

 protected:
  // Has nothing to do: the tests never press the button and depend only on the map entry.
  void OnApply() {}
  void OnUpdateApply(CCmdUI* state) { state->Enable(canApply); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ApplyingCommand, VexMsgTarget)
  ON_COMMAND(kApplyButton, OnApply)
  ON_UPDATE_COMMAND_UI(kApplyButton, OnUpdateApply)
END_MESSAGE_MAP()

// A command that runs the apply button whenever it is pressed.
class AlwaysApplyingCommand : public VexMsgTarget {
 protected:
  void OnApply() {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AlwaysApplyingCommand, VexMsgTarget)
  ON_COMMAND(kApplyButton, OnApply)
END_MESSAGE_MAP()

class verbframe_KalRibbon : public CommandFixture {
 protected:
  // Whether a control of the ribbon is enabled after the ribbon refreshed its buttons.
  static bool Enabled(KalRibbon* ribbon, UINT id) { return ::IsWindowEnabled(::GetDlgItem(ribbon->GetSafeHwnd(), static_cast<int>(id))); }
  static void Disable(KalRibbon* ribbon, UINT id, bool disabled) {
    ::EnableWindow(::GetDlgItem(ribbon->GetSafeHwnd(), static_cast<int>(id)), !disabled);
  }
};

TEST_F(verbframe_KalRibbon, UpdatingTheButtonsAsksTheCommandAndLeavesFieldsAlone) {
  struct Case {
    const char* name;
    VexMsgTarget* command;
    bool wasDisabled;
    bool applyEnabled;
  };
  auto* gated = new ApplyingCommand;
  auto* always = new AlwaysApplyingCommand;
  auto* none = new VexMsgTarget;
  gated->canApply = true;
  // wasDisabled puts the button in the opposite of the expected state, so each case passes only if
  // the refresh really changes it.
  for (const Case& c : {Case{"update handler: yes", gated, true, true}, Case{"command handler only", always, true, true},
                        Case{"no handler", none, false, false}}) {
    auto* ribbon = new KalRibbon(document->Identity(), c.command, kRibbonId, resources);
    ASSERT_TRUE(ribbon->IsBuilt()) << c.name;
    Disable(ribbon, kApplyButton, c.wasDisabled);
    // One field is disabled and the angle field is left enabled; both must come through the
    // refresh unchanged.
    Disable(ribbon, kLengthField, true);
    ribbon->UpdateButtons();
    EXPECT_EQ(Enabled(ribbon, kApplyButton), c.applyEnabled) << c.name;
    EXPECT_FALSE(Enabled(ribbon, kLengthField)) << c.name << ": an edit field is no button";
    EXPECT_TRUE(Enabled(ribbon, kAngleField)) << c.name;
    ribbon->ExternalRelease();
  }
  auto* ribbon = new KalRibbon(document->Identity(), gated, kRibbonId, resources);
  // The answer changes between two refreshes of one ribbon, so it has to be asked for each time
  // and not remembered.
  gated->canApply = false;
  ribbon->UpdateButtons();
  EXPECT_FALSE(Enabled(ribbon, kApplyButton)) << "the update handler says no";
  gated->canApply = true;
  ribbon->UpdateButtons();
  EXPECT_TRUE(Enabled(ribbon, kApplyButton));
  ribbon->ExternalRelease();
  // The commands are released after the ribbons that were built on them.
  for (VexMsgTarget* command : {static_cast<VexMsgTarget*>(gated), static_cast<VexMsgTarget*>(always), none})
    command->ExternalRelease();
}

}  // namespace
}  // namespace verbframe_testing
