/*
 * Drives the module's toggles through a document session and compares stored preferences, the
 * view's redraw count and reported command states with the expected ones. The fixture starts
 * commands and reads preferences back, and each toggle test sets or reads its own starting values
 * instead of counting on defaults. The last test needs no session and looks only at how the module
 * registers its classes.
 */
#include <gtest/gtest.h>

#include "drawcore/views/commandmanager.h"
#include "drawcore/views/commandstate.h"
#include "drawcore/views/view.h"
#include "prefkeeper/prefstessel.h"
#include "shell/moduletest.h"
#include "shell/sessiontest.h"

namespace snapsense_testing {
namespace {

// The registration test at the end spells the same three ids as strings, so an id has to change in
// both places.
VEX_IID(CLSID_TesselMenuToggle, C72C3CB0-9C6F-11CE-A502-08003601E8DE);
VEX_IID(CLSID_TesselDlg, 0EC65140-5A20-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_StackToggle, 3F2FD8C0-22B9-11CF-99AB-08003601E26D);

class snapsense_Toggle : public shell::testing::SessionTest {
 protected:
  // Run as the engine runs a one-shot command.
  void Run(const std::string& command, const std::string& argument = "") {
    std::string error;
    ASSERT_TRUE(session->Start(command, argument, &error)) << error;
    session->StopActiveCommand();
  }
  int Display() {
    // Starting at -1 keeps a getter that stored nothing from passing for a real 0 or 1.
    int display = -1;
    EXPECT_EQ(prefs.GetConstraintDisplay(&display), S_OK);
    return display;
  }
  int Shown(int kind) {
    int shown = -1;
    EXPECT_EQ(prefs.GetShowRelationship(kind, &shown), S_OK);
    return shown;
  }
  int Remembered(int kind) {
    int remembered = -1;
    EXPECT_EQ(prefs.GetRememberRelationship(kind, &remembered), S_OK);
    return remembered;
  }
  LONG State(const CLSID& clsid, const wchar_t* argument) {
    return session->Commands()->CommandState(clsid, argument);
  }
  KalPrefsTessel prefs;
};

TEST_F(snapsense_Toggle, TheDisplayTogglesFlipTheRelationshipDisplayAndRedrawEveryView) {
  for (const char* command : {"TesselMenuToggle", "StackToggle"}) {
    // Read anew for each command: the second starts from what the first left, so the pair covers
    // both directions, 1 to 0 and 0 to 1.
    const int before = Display();
    const int redraws = session->DocumentView()->RedrawCount();
    Run(command, std::string(command) == "StackToggle" ? "" : "VIEW_DISPLAY_CNSTR");
    EXPECT_EQ(Display(), !before) << command;
    EXPECT_GT(session->DocumentView()->RedrawCount(), redraws) << command;
  }
}

TEST_F(snapsense_Toggle, RememberingSetsEveryKindToTheOppositeOfKindOne) {
  ASSERT_EQ(prefs.SetRememberRelationship(1, 1), S_OK);
  // Kind 5 starts opposite to kind 1. Were each kind flipped by itself, it would become 1, but the
  // first run must bring all to 0.
  ASSERT_EQ(prefs.SetRememberRelationship(5, 0), S_OK);
  Run("TesselMenuToggle", "TOOLS_REMEMBER_CNSTR");
  for (int kind = 0; kind < 20; ++kind) EXPECT_EQ(Remembered(kind), 0) << kind;
  Run("TesselMenuToggle", "TOOLS_REMEMBER_CNSTR");
  for (int kind = 0; kind < 20; ++kind) EXPECT_EQ(Remembered(kind), 1) << kind;
}

TEST_F(snapsense_Toggle, TheAlignmentToggleSetsSixAndSevenTogetherAndAnUnknownArgumentFlipsNothing) {
  // The pair starts unequal: the new value is the opposite of kind 6, so 0 and 1 become 1 and 1,
  // not 1 and 0.
  ASSERT_EQ(prefs.SetShowRelationship(6, 0), S_OK);
  ASSERT_EQ(prefs.SetShowRelationship(7, 1), S_OK);
  Run("TesselMenuToggle", "TOOLS_ALIGNHORIZONTALORVERTICAL");
  EXPECT_EQ(Shown(6), 1);
  EXPECT_EQ(Shown(7), 1);
  const int display = Display();
  // Arguments are compared with their case, so the lower-case text names no toggle.
  Run("TesselMenuToggle", "view_display_cnstr");
  EXPECT_EQ(Display(), display);
  EXPECT_EQ(Shown(6), 1);
}

TEST_F(snapsense_Toggle, TheCommandStateFollowsClassArgumentPreferenceAndContainer) {
  struct Case {
    const CLSID* clsid;
    const wchar_t* argument;
    int display;
    LONG state;
  };
  const Case cases[] = {
      {&CLSID_TesselMenuToggle, L"VIEW_DISPLAY_CNSTR", 1, kVexCommandEnabledChecked},
      {&CLSID_TesselMenuToggle, L"VIEW_DISPLAY_CNSTR", 0, kVexCommandEnabled},
      {&CLSID_StackToggle, nullptr, 1, kVexCommandEnabledChecked},
      {&CLSID_StackToggle, nullptr, 0, kVexCommandEnabled},
      {&CLSID_TesselMenuToggle, L"SOMETHING_ELSE", 1, kVexCommandEnabled},
      {&CLSID_TesselDlg, nullptr, 1, kVexCommandDisabled},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(prefs.SetConstraintDisplay(c.display), S_OK);
    EXPECT_EQ(State(*c.clsid, c.argument), c.state) << (c.argument ? "menu" : "stack") << c.display;
  }
  ASSERT_EQ(prefs.SetConstraintDisplay(1), S_OK);
  // The preference is still 1 here, so a plain disabled answer shows that the check mark goes too.
  session->DocumentView()->Close();
  EXPECT_EQ(State(CLSID_StackToggle, nullptr), kVexCommandDisabled) << "no view to ask";
}

TEST(snapsense_Module, RegistersItsCommandsUnderTheirOwnClassIds) {
  const shell::testing::ClassRows expected = {
      {L"TesselMenuToggle", L"{C72C3CB0-9C6F-11CE-A502-08003601E8DE}"},
      {L"TesselDlg", L"{0EC65140-5A20-11CE-9CA3-08003601E8DE}"},
      {L"StackToggle", L"{3F2FD8C0-22B9-11CF-99AB-08003601E26D}"},
  };
  EXPECT_EQ(shell::testing::RegisteredClasses(L"snapsense.dcx"), expected);
}

}  // namespace
}  // namespace snapsense_testing
