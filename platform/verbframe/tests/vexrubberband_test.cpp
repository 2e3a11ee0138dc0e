#include "verbframe/vexrubberband.h"

#include <gtest/gtest.h>

#include "commandfixture.h"
#include "render/timer.h"

namespace verbframe_testing {
namespace {

using verbframe_RubberBand = CommandFixture;

// Started, the band is a dynamics display of its own id; ended, it is gone, and ending it
// again or destroying it changes nothing more.
TEST_F(verbframe_RubberBand, ShowsItsDisplayWhileStarted) {
  IUnknown* view = reinterpret_cast<IUnknown*>(0x10);  // never called through
  {
    VexRubberBand band;
    EXPECT_EQ(band.StartDynamics(nullptr, 1), E_POINTER);
    EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
    ASSERT_EQ(band.StartDynamics(view, 1), S_OK);
    EXPECT_TRUE(band.Running());
    EXPECT_EQ(render::ShownDynamicsDisplays(), std::vector<int>{band.DisplayId()});
    EXPECT_EQ(band.EndDynamics(), S_OK);
    EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
    EXPECT_EQ(band.EndDynamics(), S_FALSE);
    ASSERT_EQ(band.StartDynamics(view, 1), S_OK);
  }
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty()) << "a destroyed band ends its dynamics";
}

}  // namespace
}  // namespace verbframe_testing
