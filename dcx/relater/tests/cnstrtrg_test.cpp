// The relationship command base, acting as the user through the parallel command: the hover
// highlight, the pause cursor by tolerance zone and background, the pick list, a move to the
// same pixel, and the right click that drops the picks.
#include <gtest/gtest.h>

#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "relaterfixture.h"

namespace relater_testing {
namespace {

// The helpers read a new dump on each call, so a value kept before a move can be compared with one
// read after it. The redraw count is meant to be compared between two calls and not with a fixed
// number.
class relater_Base : public RelaterSession {
 protected:
  nlohmann::json Display() { return Dump()["display"]; }
  nlohmann::json Cursor() { return Display()["cursor"]; }
  size_t DynamicsRedraws() { return session->Events().OfType("dynamicsRedraw").size(); }
};

// Both settings of the preference must give the same highlights, and no wait follows the moves, so
// the highlight may not depend on a pause. The point (70, 50) lies off both lines and must leave
// nothing highlighted.
TEST_F(relater_Base, TheHoverHighlightFollowsThePointerWithOrWithoutShowOnPause) {
  for (int onPause : {0, 1}) {
    SCOPED_TRACE(onPause);
    ASSERT_EQ(KalPrefsTessel().SetShowRelationshipOnPause(onPause), S_OK);
    drawcore::Line* a = AddLine(10, 10, 50, 10);
    drawcore::Line* b = AddLine(10, 30, 50, 30);
    StartCommand("Prl_Command");
    Move(30, 10);
    EXPECT_EQ(ShownAs("highlighted"), (nlohmann::json{a->Id()}));
    Move(30, 30);
    EXPECT_EQ(ShownAs("highlighted"), (nlohmann::json{b->Id()}));
    Move(70, 50);
    EXPECT_TRUE(ShownAs("highlighted").empty());
    Click(30, 10);
    EXPECT_EQ(ShownAs("selected"), (nlohmann::json{a->Id()})) << "the first pick shows as selected";
    Fresh();
  }
}

TEST_F(relater_Base, APauseOverSeveralElementsShowsTheZonesMultipleHitCursor) {
  // The normal cursor is 128 plus the zone, or 138 plus the zone on the grey background: zone 3
  // gives 131 or 141. The multiple-hit cursor is entry zone - 3 of kMultipleHitCursors whatever
  // the background; zones 9 and 10 stand on either side of the drop from 1049 to 1031.
  struct Case {
    int zone;
    bool grey;
    int cursor;
    int several;
  } cases[] = {{3, false, 131, 1037}, {9, false, 137, 1049}, {10, false, 138, 1031},
               {12, false, 140, 1035}, {3, true, 141, 1037}, {12, true, 150, 1035}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ASSERT_EQ(KalPrefsTessel().SetToleranceZone(c.zone), S_OK);
    // The other colour differs from 0x808080 by one, so a near grey must still get the ordinary
    // cursor.
    ASSERT_EQ(KalPrefsColor().SetColor(0, c.grey ? 0x808080 : 0x808081), S_OK);
    AddLine(10, 10, 50, 10);
    AddLine(30, 0, 30, 20);
    StartCommand("Prl_Command");
    EXPECT_EQ(Cursor(), c.cursor);
    Move(40, 10);
    session->Wait(750);
    EXPECT_EQ(Cursor(), c.cursor) << "one element keeps the normal cursor";
    Move(30, 10);
    session->Wait(750);
    EXPECT_EQ(Cursor(), c.several) << "two under the pointer";
    // No wait follows this move: the move itself must bring the normal cursor back, although the
    // pointer is just one unit from the crossing.
    Move(31, 10);
    EXPECT_EQ(Cursor(), c.cursor) << "until the next move";
    Fresh();
  }
}

TEST_F(relater_Base, AMoveToTheSamePixelDoesNothing) {
  AddLine(10, 10, 50, 10);
  StartCommand("Prl_Command");
  Move(30, 10);
  // Count and display are taken after the first move, which may itself redraw and highlight; the
  // repeated move must add nothing to them.
  const size_t redraws = DynamicsRedraws();
  const nlohmann::json display = Display();
  Move(30, 10);
  EXPECT_EQ(DynamicsRedraws(), redraws);
  EXPECT_EQ(Display(), display);
}

TEST_F(relater_Base, WhileThePickListIsOpenInputIsIgnoredAndPickChooses) {
  // The first two lines coincide, so a click on them is ambiguous and opens the list; the third
  // lies apart and gives a plain second pick.
  drawcore::Line* a = AddLine(10, 10, 50, 10);
  drawcore::Line* b = AddLine(10, 10, 50, 10);
  drawcore::Line* c = AddLine(10, 40, 50, 45);
  StartCommand("Prl_Command");
  const std::wstring first = Prompt();
  Click(30, 10);
  EXPECT_EQ(Prompt(), first) << "the pick list opened, nothing was picked";
  const nlohmann::json display = Display();
  Click(30, 42.5);
  RightClick(30, 42.5);
  Move(20, 42);
  EXPECT_EQ(Prompt(), first) << "ignored while the list is open";
  session->Key(VK_ESCAPE);
  EXPECT_EQ(session->ActiveCommandName(), "") << "Escape closes the list, then ends the command as ever";
  StartCommand("Prl_Command");
  Click(30, 10);
  std::string error;
  ASSERT_TRUE(session->Pick(2, &error)) << error;
  EXPECT_NE(Prompt(), first);
  Click(30, 42.5);
  const nlohmann::json relationships = Relationships();
  ASSERT_EQ(relationships.size(), 1u);
  EXPECT_EQ(relationships[0]["elements"][1], c->Id());
  // Which of the coinciding lines is second in the list is left open, so either id is accepted.
  const long chosen = relationships[0]["elements"][0];
  EXPECT_TRUE(chosen == a->Id() || chosen == b->Id());
  EXPECT_FALSE(session->Pick(1, &error)) << "the list is closed";
}

}  // namespace
}  // namespace relater_testing
