// The chamfer command's first pick: a click on the first line picks it and asks for the
// second; nothing is placed yet, so the user hears no beep.
#include <gtest/gtest.h>

#include "rounderfixture.h"

namespace rounder_testing {
namespace {

class rounder_ChamferPick : public RounderSession {};

TEST_F(rounder_ChamferPick, TheFirstPickOnALineIsSilent) {
  AddLine(0, 0, 40, 0);
  AddLine(0, 0, 0, 30);
  Begin("Chamfer_Command");
  Move(20, 0);
  Click(20, 0);
  EXPECT_EQ(Beeps(), 0u);
  EXPECT_EQ(Highlighted().size(), 1u) << "the first line is picked";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace rounder_testing
