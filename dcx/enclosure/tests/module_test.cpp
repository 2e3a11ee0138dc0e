// The frame module registers the grid control's messages when it loads.
#include <gtest/gtest.h>

#include <iterator>

#include "cellsheet/gridmsgs.h"
#include "shell/moduletest.h"
#include "win/api.h"

namespace {

// Loads the module, registers a probe name afterwards and compares message numbers to tell which
// names were there first.
class enclosure_Module : public shell::testing::ModuleTest {};

TEST_F(enclosure_Module, LoadingRegistersTheGridControlsSeventeenMessages) {
  ASSERT_EQ(std::size(kVexGridMessageNames), 17u);
  ASSERT_TRUE(Load(L"enclosure.dcx"));
  const UINT after = RegisterWindowMessage(L"enclosure_Module probe after");
  for (const wchar_t* name : kVexGridMessageNames) {
    // Registering a known name returns its existing number; a new one would be numbered after the
    // probe.
    const UINT number = RegisterWindowMessage(name);
    EXPECT_LT(number, after) << "registered by the time the module loaded";
  }
}

}  // namespace
