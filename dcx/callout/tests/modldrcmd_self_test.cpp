// A leader's end dragged onto the leader itself stays free: the dragged leader is never its
// own target.
#include <gtest/gtest.h>

#include <string>

#include "shell/sessiontest.h"

namespace {

class callout_ModifyLeaderSelf : public shell::testing::SessionTest {
 protected:
  nlohmann::json Leader() { return Elements("leader")[0]; }
};

TEST_F(callout_ModifyLeaderSelf, AnEndDroppedOnTheLeaderItselfStaysFree) {
  StartCommand("Add_Leader_Command");
  Click(10, 10);
  Move(30, 20);
  Click(30, 20);
  session->StopActiveCommand();
  std::string error;
  ASSERT_TRUE(session->SetIdle("KALNWArrow_Command", &error)) << error;
  Click(20, 15);

  session->Drag(30, 20, 20, 15, 4);  // the connect end back onto the leader's own line
  EXPECT_EQ(Leader()["geometry"]["connect"]["element"], 0) << "not attached to itself";
  EXPECT_EQ(Leader()["geometry"]["vertices"].back(), nlohmann::json::array({20.0, 15.0}));

  session->Drag(10, 10, 15, 12.5, 4);  // the start end onto its own line
  EXPECT_EQ(Leader()["geometry"]["start"]["element"], 0);
  EXPECT_EQ(Leader()["geometry"]["vertices"].front(), nlohmann::json::array({15.0, 12.5}));
}

}  // namespace
