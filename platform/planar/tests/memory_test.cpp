// Planar memory: allocation, reallocation under failure, and freeing curve references.
#include <cstdlib>
#include <cstring>

#include "test_util.h"

using namespace planar_test;

namespace {

// Checks planar memory by making allocations fail on purpose and by freeing curve references of
// several kinds. The failure hook stays set between calls, so the fixture switches it off after
// each test to keep it out of the next one.
class PlanarMemory : public ::testing::Test {
 protected:
  void TearDown() override { G2dFailAllocationsAfter(-1); }
};

// The record comes from G2dAlloc because G2dCurveRefFree will give it back; the caller takes
// ownership through the returned ref.
G2dCurveRef LineObject(P p0, P p1) {
  auto* curve = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  int status = -1;
  G2dLineFromPoints(&curve->line, &p0, &p1, &status);
  return {curve, G2D_KIND_LINE};
}

TEST_F(PlanarMemory, FailureHookLetsTheGivenNumberThroughThenFailsUntilReset) {
  G2dFailAllocationsAfter(1);
  void* first = G2dAlloc(16);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(G2dAlloc(16), nullptr);
  // A failed reallocation does not release first, so it is still freed below.
  EXPECT_EQ(G2dRealloc(first, 32), nullptr);
  G2dFailAllocationsAfter(-1);
  void* again = G2dAlloc(16);
  EXPECT_NE(again, nullptr);
  G2dFree(first);
  G2dFree(again);
}

TEST_F(PlanarMemory, FailedReallocationKeepsTheBlockAndItsContent) {
  auto* block = static_cast<char*>(G2dAlloc(8));
  // Seven letters and the terminator fill the 8 bytes exactly.
  std::memcpy(block, "abcdefg", 8);
  G2dFailAllocationsAfter(0);
  EXPECT_EQ(G2dRealloc(block, 4096), nullptr);
  EXPECT_STREQ(block, "abcdefg");
  G2dFailAllocationsAfter(-1);
  // After success only grown may be used and freed; the old pointer is no longer valid.
  auto* grown = static_cast<char*>(G2dRealloc(block, 4096));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "abcdefg");
  G2dFree(grown);
}

TEST_F(PlanarMemory, CurveRefFreeReleasesRecordsAndBsplineArraysAndRefusesUnknownKinds) {
  G2dCurveRef line = LineObject({0, 0}, {1, 0});
  int status = -1;
  G2dCurveRefFree(&line, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(line.curve, nullptr);

  G2dCurveRef spline{static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d))), G2D_KIND_BSPLINE};
  const P points[] = {{0, 0}, {1, 1}, {2, 0}};
  G2dBsplineFromPoints(points, 3, 2, &spline.curve->bspline, &status);
  ASSERT_EQ(status, 0);
  G2dCurveRefFree(&spline, &status);  // the sanitizer build finds a leak of the arrays
  EXPECT_EQ(status, 0);
  EXPECT_EQ(spline.curve, nullptr);

  // With no curve there is nothing to free, so even a kind that is otherwise refused gives status
  // 0.
  G2dCurveRef none{nullptr, G2D_KIND_ARRAY_SET};
  G2dCurveRefFree(&none, &status);
  EXPECT_EQ(status, 0);

  // This record lives on the stack, so freeing it would be an error; the refusal must leave the
  // pointer in place.
  G2dArraySet foreign{};
  G2dCurveRef unknown{reinterpret_cast<tagGCurve2d*>(&foreign), G2D_KIND_ARRAY_SET};
  G2dCurveRefFree(&unknown, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  EXPECT_EQ(unknown.curve, reinterpret_cast<tagGCurve2d*>(&foreign));

  G2dCurveRefFree(nullptr, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
}

}  // namespace
