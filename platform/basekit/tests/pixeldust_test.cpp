/*
 * Checks the slope and greatest width that CalculateDefaultPixelDust gives for four screen sizes
 * set on the simulated host, and that a null width pointer is refused with E_POINTER.
 */
#include "basekit/pixeldust.h"

#include <gtest/gtest.h>

#include "win/host.h"

namespace {

TEST(BasekitPixelDust, FollowsTheScreensSize) {
  struct Case {
    int width, height;
    double slope;
    UINT maxWidth;
  } cases[] = {{1920, 1080, 1500, 2}, {800, 600, 1200, 1}, {383, 200, 1000, 1}, {3840, 2160, 2000, 4}};
  for (const Case& c : cases) {
    // A fresh host for each case keeps one screen size from carrying over into the next.
    win::Host::Reset(win::HostOptions{});
    win::Host::Current().Input().screenWidth = c.width;
    win::Host::Current().Input().screenHeight = c.height;
    double slope = 0;
    UINT maxWidth = 0;
    ASSERT_EQ(CalculateDefaultPixelDust(&slope, 0, &maxWidth), S_OK);
    EXPECT_DOUBLE_EQ(slope, c.slope) << c.width;
    EXPECT_EQ(maxWidth, c.maxWidth) << c.height;
  }
  double slope = 0;
  EXPECT_EQ(CalculateDefaultPixelDust(&slope, 0, nullptr), E_POINTER);
  win::Host::Reset(win::HostOptions{});
}

}  // namespace
