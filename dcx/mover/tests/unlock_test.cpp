#include <gtest/gtest.h>

#include "moverfixture.h"
#include "moverids.h"
#include "shell/clickpoints.h"

namespace mover_testing {
namespace {

using shell::testing::ClickPoints;


using mover_Unlock = MoverSession;

// A typed distance or step given up no longer holds the move: the pointer's own offset
// (3, 4) from the from point shows again, and the field shows 0 unlocked (the step's lock
// box keeps what the step's use says).
TEST_F(mover_Unlock, AValueGivenUpLetsThePointerPlaceTheMoveAgain) {
  struct Case {
    int field;
    const char* typed;
  } cases[] = {{IDC_MOVE_DX, "7"}, {IDC_MOVE_DY, "7"}, {IDC_MOVE_STEP, "5"}};
  for (const Case& c : cases) {
    Select({AddLine(10, 10, 20, 10)});
    StartCommand("Move_Command");
    ClickPoints(*session, {{10, 10}});
    Type(c.field, c.typed);
    Move(13, 14);
    ASSERT_TRUE(Field(IDC_MOVE_DX) != 3.0 || Field(IDC_MOVE_DY) != 4.0) << c.field << ": the typed value holds";

    Unlock(c.field);
    BOOL locked = TRUE;
    EXPECT_EQ(Field(c.field, &locked), 0.0) << c.field;
    if (c.field != IDC_MOVE_STEP) {
      EXPECT_FALSE(locked) << c.field;
    }
    Move(12, 12);
    Move(13, 14);
    EXPECT_NEAR(Field(IDC_MOVE_DX), 3.0, 1e-3) << c.field;
    EXPECT_NEAR(Field(IDC_MOVE_DY), 4.0, 1e-3) << c.field;
    Fresh();
  }
}

}  // namespace
}  // namespace mover_testing
