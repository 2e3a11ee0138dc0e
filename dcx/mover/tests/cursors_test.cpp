// The manipulation commands' cursors: by tolerance zone and view background, for gathering
// and for input, each in its copy variant when the copy setting is on.
#include <gtest/gtest.h>

#include "moverfixture.h"
#include "prefkeeper/prefschange.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "shell/clickpoints.h"

namespace mover_testing {
namespace {

using shell::testing::ClickPoints;

// Reads the cursor from the display dump at two moments of the move command: started on nothing,
// while it gathers, and started on a selected line, while it waits for a point.
class mover_Cursors : public MoverSession {
 protected:
  nlohmann::json Cursor() { return Dump()["display"]["cursor"]; }
  // The cursor while gathering and, with a line selected, while waiting for input; with the
  // copy setting on when copy is set.
  std::pair<nlohmann::json, nlohmann::json> GatherAndInput(bool copy = false) {
    // Written for false as well, and before either start, so neither cursor depends on a setting
    // left by an earlier case.
    EXPECT_EQ(KalPrefsChange().SetCopySetting(copy), S_OK);
    StartCommand("Move_Command");
    const nlohmann::json gather = Cursor();
    session->StopActiveCommand();
    // Selected only after the first run has stopped; selected earlier, the line would make that
    // run skip gathering.
    Select({AddLine(10, 10, 20, 10)});
    StartCommand("Move_Command");
    Move(30, 30);
    return {gather, Cursor()};
  }
};

TEST_F(mover_Cursors, TheIdsComeFromTheTablesByZoneAndBackground) {
  // The input ids step evenly with the zone: on white without copy, 131 for zone 3 and 131 + 9 =
  // 140 for zone 12. The gather ids with copy do not: 9119, 9122 and 9127 for zones 6, 7 and 9.
  struct Case {
    int zone;
    bool grey;
    bool copy;
    int gather;
    int input;
  } cases[] = {
      {3, false, false, 1021, 131}, {12, false, false, 1030, 140}, {3, true, false, 1010, 141},
      {12, true, false, 1019, 150}, {6, false, true, 9119, 154},   {7, false, true, 9122, 155},
      {9, false, true, 9127, 157},  {9, true, true, 9126, 167},    {12, true, true, 9133, 170},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(KalPrefsTessel().SetToleranceZone(c.zone), S_OK);
    ASSERT_EQ(KalPrefsColor().SetColor(0, c.grey ? 0x808080 : 0xFFFFFF), S_OK);
    const auto [gather, input] = GatherAndInput(c.copy);
    EXPECT_EQ(gather, c.gather) << c.zone << (c.grey ? " grey" : "") << (c.copy ? " copy" : "");
    EXPECT_EQ(input, c.input) << c.zone << (c.grey ? " grey" : "") << (c.copy ? " copy" : "");
    Fresh();
  }
}

TEST_F(mover_Cursors, AnUnreadableZoneCountsAsZoneThree) {
  ASSERT_TRUE(session->SetRegistryValue(HKEY_CURRENT_USER, "Software\\Norvel\\Applications\\Draft2D\\PrefSets\\Tessel",
                                        "ToleranceZone", "20", true, nullptr));
  // The gather id of the zone 3 row on white, although the stored value is 20.
  EXPECT_EQ(GatherAndInput().first, 1021);
}

TEST_F(mover_Cursors, CtrlHeldShowsTheCopyBoxPressedButTheCursorFollowsTheSetting) {
  Select({AddLine(10, 10, 20, 10)});
  StartCommand("Move_Command");
  ClickPoints(*session, {{10, 10}});
  session->KeyDown(VK_CONTROL);
  session->Pump();
  EXPECT_EQ(Dump()["display"]["buttons"][std::to_string(kCopyBox)]["pressed"], true);
  // One above zone 3's 131: holding Ctrl presses the box without moving the cursor to its copy id.
  EXPECT_EQ(Cursor(), 132) << "the copy setting is off";
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(kCopyBox, &error)) << error;
  EXPECT_EQ(Cursor(), 152) << "a click on the box turns the setting on";
  session->KeyUp(VK_CONTROL);
  session->Pump();
  EXPECT_EQ(Dump()["display"]["buttons"][std::to_string(kCopyBox)]["pressed"], false);
}

}  // namespace
}  // namespace mover_testing
