// A session test that leaves a fresh host behind: once the session has ended, the host is
// put back as a new one, so that what a test left in it reaches no later test.
#pragma once

#include "shell/sessiontest.h"
#include "win/host.h"

namespace shell::testing {

class FreshHostSessionTest : public SessionTest {
 protected:
  void TearDown() override {
    SessionTest::TearDown();
    win::Host::Reset(win::HostOptions{});
  }
};

}  // namespace shell::testing
