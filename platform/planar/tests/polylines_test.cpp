// Polylines (kind 'h'): allocation, copy, freeing, the closed test and the end points.
#include <cstdlib>

#include "test_util.h"

using namespace planar_test;

namespace {

// Checks polyline records from allocation through copying and queries to freeing. The point array
// is separate from the record, which allows two ways to free: the array alone for a record on the
// stack, or both for one in planar memory. The helper builds the second sort, and whoever calls it
// has to free the result. Queries test the record before they write, so a refused one leaves the
// outputs as they were.
class PlanarPolyline : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the test early, so a forced allocation failure cannot leak into
  // the next test.
  void TearDown() override { G2dFailAllocationsAfter(-1); }

  // A planar-memory record holding the points, as an element hands one out.
  static G2dPolyline* MakePolyline(std::initializer_list<P> points, bool closed = false) {
    auto* polyline = static_cast<G2dPolyline*>(G2dAlloc(sizeof(G2dPolyline)));
    int status = -1;
    G2dKindHAlloc(static_cast<int>(points.size()), polyline, &status);
    EXPECT_EQ(status, 0);
    int i = 0;
    // Allocation has already set count and capacity to the list's size, so only the coordinates
    // remain to be filled in.
    for (const P& p : points) polyline->points[i++] = p;
    polyline->closed = closed ? 1 : 0;
    return polyline;
  }
};

TEST_F(PlanarPolyline, AllocGivesCountPointsAtTheOriginAndRefusesFewerThanTwo) {
  G2dPolyline polyline{};
  int status = -1;
  G2dKindHAlloc(3, &polyline, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(polyline.count, 3);
  EXPECT_EQ(polyline.capacity, 3);
  EXPECT_EQ(polyline.closed, 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(polyline.points[i], {0, 0}));
  G2dKindHFreeArrays(&polyline, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(polyline.points, nullptr);
  EXPECT_EQ(polyline.count, 0);
  // The first call cleared points and count, which is what makes this one harmless.
  G2dKindHFreeArrays(&polyline, &status);
  EXPECT_EQ(status, 0) << "a second free finds nothing to free";

  struct Case {
    int count;
    int status;
  };
  // A single point is a valid number but no polyline, hence degenerate; a negative count is a bad
  // argument.
  for (Case c : {Case{1, G2D_DEGENERATE}, Case{-1, G2D_BAD_ARGUMENT}}) {
    G2dPolyline untouched{};
    G2dKindHAlloc(c.count, &untouched, &status);
    EXPECT_EQ(status, c.status) << c.count;
    EXPECT_EQ(untouched.points, nullptr) << c.count;
  }
  G2dFailAllocationsAfter(0);
  G2dKindHAlloc(4, &polyline, &status);
  EXPECT_EQ(status, G2D_NO_MEMORY);
  EXPECT_EQ(polyline.points, nullptr);
}

// What matters is the target's capacity, not its count. Room for 4 takes 3 points: count drops to
// 3 and capacity stays 4, so the spare room is remembered. Room for 2 is refused before anything
// is written.
TEST_F(PlanarPolyline, CopyFillsAnAllocatedTargetAndRefusesOneTooSmall) {
  G2dPolyline* source = MakePolyline({{0, 0}, {4, 0}, {4, 3}}, true);
  G2dPolyline target{};
  int status = -1;
  G2dKindHAlloc(source->count + 1, &target, &status);
  ASSERT_EQ(status, 0);
  G2dKindHCopy(source, &target, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(target.count, 3);
  EXPECT_EQ(target.capacity, 4);
  EXPECT_EQ(target.closed, 1);
  EXPECT_NE(target.points, source->points) << "the copy has its own points";
  EXPECT_TRUE(Near(target.points[2], {4, 3}));

  G2dPolyline small{};
  G2dKindHAlloc(2, &small, &status);
  G2dKindHCopy(source, &small, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  EXPECT_EQ(small.count, 2);
  EXPECT_TRUE(Near(small.points[1], {0, 0})) << "the target is left as it was";

  // Targets on the stack give back only their points; source was allocated as a whole, so
  // G2dKindHFree releases its record too.
  G2dKindHFreeArrays(&small, &status);
  G2dKindHFreeArrays(&target, &status);
  G2dKindHFree(source, &status);  // the sanitizer build finds a leak of the points or the record
  EXPECT_EQ(status, 0);
  G2dKindHFree(nullptr, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
}

// With the flag set the end point is the start again, (0, 0), although the last stored point is
// (4, 3). Ends that meet also close a polyline, but not one of just two points: that is a segment
// of length zero and stays open.
TEST_F(PlanarPolyline, ClosedByItsFlagOrByItsEndsMeetingAndItsEndPointsFollow) {
  struct Case {
    const char* what;
    G2dPolyline* polyline;
    int closed;
    P start;
    P end;
  };
  Case cases[] = {
      {"open", MakePolyline({{0, 0}, {4, 0}, {4, 3}}), 0, {0, 0}, {4, 3}},
      {"flagged closed", MakePolyline({{0, 0}, {4, 0}, {4, 3}}, true), 1, {0, 0}, {0, 0}},
      {"ends meeting", MakePolyline({{0, 0}, {4, 0}, {4, 3}, {0, 0}}), 1, {0, 0}, {0, 0}},
      {"two points on one spot", MakePolyline({{1, 1}, {1, 1}}), 0, {1, 1}, {1, 1}},
  };
  for (Case& c : cases) {
    int closed = -1, status = -1;
    G2dKindHIsClosed(c.polyline, &closed, &status);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(closed, c.closed) << c.what;
    P start{}, end{};
    G2dKindHEndPoints(c.polyline, &start, &end, &status);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_TRUE(Near(start, c.start)) << c.what;
    EXPECT_TRUE(Near(end, c.end)) << c.what;
    G2dKindHFree(c.polyline, &status);
  }
}

TEST_F(PlanarPolyline, MalformedRecordsAreRefusedAndTheOutValuesLeftAlone) {
  G2dPolyline* polyline = MakePolyline({{0, 0}, {4, 0}});
  polyline->points[1].x = std::nan("");
  G2dPolyline empty{};
  // A plain copy of the record shares the points with the original, so only polyline is freed at
  // the end.
  G2dPolyline overfull = *polyline;
  // A count above the capacity would make a reader run past the array, so it has to be refused
  // before the points are read.
  overfull.count = overfull.capacity + 1;
  const G2dPolyline* bads[] = {polyline, &empty, &overfull, nullptr};
  for (const G2dPolyline* bad : bads) {
    int closed = -1, status = -1;
    G2dKindHIsClosed(bad, &closed, &status);
    EXPECT_EQ(status, G2D_BAD_ARGUMENT);
    EXPECT_EQ(closed, -1);
    P start{7, 7}, end{7, 7};
    G2dKindHEndPoints(bad, &start, &end, &status);
    EXPECT_EQ(status, G2D_BAD_ARGUMENT);
    EXPECT_TRUE(Near(start, {7, 7}));
  }
  int status = -1;
  G2dKindHFree(polyline, &status);
}

TEST_F(PlanarPolyline, ACurveReferenceToAPolylineFreesItsPointsWithTheRecord) {
  G2dCurveRef reference{static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d))), G2D_KIND_POLYLINE};
  int status = -1;
  // Here the polyline sits inside a general curve record, and the single free below has to release
  // both the points and that record.
  G2dKindHAlloc(5, &reference.curve->polyline, &status);
  ASSERT_EQ(status, 0);
  G2dCurveRefFree(&reference, &status);  // the sanitizer build finds a leak of the points
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reference.curve, nullptr);
}

}  // namespace
