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
  Move(30, 10);
  Click(30, 10);
  Move(30, 30);
  Click(30, 30);
  session->StopActiveCommand();
  std::string error;
  ASSERT_TRUE(session->SetIdle("KALNWArrow_Command", &error)) << error;
  Click(20, 10);
  const long leader = Leader()["id"];

  session->Drag(30, 30, 20, 10, 4);  // the connect end onto the leader's own first segment

  EXPECT_EQ(Leader()["geometry"]["connect"]["element"], 0) << "not attached to " << leader;
  EXPECT_EQ(Leader()["geometry"]["vertices"].back(), nlohmann::json::array({20.0, 10.0}));
  session->Drag(10, 10, 30, 20, 4);  // the start end onto its own second segment
  EXPECT_EQ(Leader()["geometry"]["start"]["element"], 0);
}

}  // namespace
