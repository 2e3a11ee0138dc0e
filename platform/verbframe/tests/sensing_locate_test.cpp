/*
 * Checks which elements VexLocate2d finds at a device point or in a device rectangle, and in what
 * order. Each search replaces the results of the one before, also when it finds nothing. Positions
 * are given in model units and converted with Device; at 0.25 units per pixel a tolerance of 4
 * pixels is 1 unit. An interface filter set on the locator narrows the searches that follow it.
 */
#include <gmock/gmock.h>

#include "drawcore/geometry_interfaces.h"
#include "sensing_fixture.h"
#include "verbframe/vexlocate2d.h"

namespace verbframe_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class verbframe_Locate : public SensingFixture {
 protected:
  // The pointers are borrowed from the locator: nothing is released here, so they serve for
  // comparing only.
  std::vector<IUnknown*> Found(const VexLocate2d& locate) {
    std::vector<IUnknown*> found;
    for (LONG i = 0; i < locate.GetCount(); ++i) found.push_back(locate.GetElement(i));
    return found;
  }
};

TEST_F(verbframe_Locate, PointFindsCurvesWithinThePixelToleranceTopMostFirst) {
  drawcore::Line* low = PlaceLine(0, 10, 40, 10);
  drawcore::Line* high = PlaceLine(20, 0, 20, 40);
  drawcore::Circle* circle = PlaceCircle(60, 20, 10);
  struct Case {
    double x, y;
    LONG pixels;
    std::vector<IUnknown*> expected;
  };
  // Distances are measured to the curve, not to its box: the circle's centre is 40 pixels from the
  // rim and finds nothing, while (70.75, 20) is 3 pixels outside it and does.
  const std::vector<Case> cases = {
      {10, 10.75, 4, {low->Identity()}},                   // 3 pixels from the line
      {10, 11, 4, {low->Identity()}},                      // 4 pixels: the edge counts
      {10, 11.25, 4, {}},                                   // 5 pixels: beyond
      {10, 11.25, 5, {low->Identity()}},                    // within a tolerance of 5
      {20.5, 10.5, 4, {high->Identity(), low->Identity()}}, // both, the later one first
      {60, 20, 4, {}},                                      // inside the circle's box, far from it
      {70.75, 20, 4, {circle->Identity()}},                 // near its rim
  };
  for (const Case& c : cases) {
    VexLocate2d locate;
    HRESULT hr = locate.LocateElements(View(), 2, Device(c.x, c.y), c.pixels);
    EXPECT_EQ(hr, c.expected.empty() ? S_FALSE : S_OK) << c.x << ", " << c.y;
    EXPECT_EQ(Found(locate), c.expected) << c.x << ", " << c.y;
  }
}

TEST_F(verbframe_Locate, InterfaceFilterKeepsOnlyElementsThatAnswerIt) {
  drawcore::Line* line = PlaceLine(0, 0, 40, 0);
  // The circle touches the line at (0, 0), so the point searched is within reach of both and only
  // the filter can part them.
  PlaceCircle(0, 5, 5);
  VexLocate2d locate;
  ASSERT_EQ(locate.SetInterface(IID_IVexLine2d), S_OK);
  ASSERT_EQ(locate.LocateElements(View(), 2, Device(0.2, 0.2), 4), S_OK);
  EXPECT_THAT(Found(locate), ElementsAre(line->Identity()));

  // Several interfaces widen the filter: an element is kept when it answers any one of them, as
  // neither of these answers both.
  const IID both[] = {IID_IVexLine2d, IID_IVexCircle2d};
  ASSERT_EQ(locate.SetInterfaceArray(2, both), S_OK);
  ASSERT_EQ(locate.LocateElements(View(), 2, Device(0.2, 0.2), 4), S_OK);
  EXPECT_EQ(locate.GetCount(), 2);
  EXPECT_EQ(locate.SetInterfaceArray(-1, both), E_INVALIDARG);
}

TEST_F(verbframe_Locate, RectangleTellsInsideFromAcross) {
  drawcore::Line* inside = PlaceLine(2, 2, 8, 8);
  drawcore::Line* across = PlaceLine(5, 5, 30, 5);
  PlaceLine(50, 50, 60, 60);
  VexLocate2d locate;
  // The model corners (0, 10) and (10, 0) give the rectangle's left top and right bottom. The line
  // from (5, 5) to (30, 5) leaves it on the right and so overlaps; the line at 50 is outside.
  POINT a = Device(0, 10), b = Device(10, 0);
  ASSERT_EQ(locate.LocateElements(View(), 2, RECT{a.x, a.y, b.x, b.y}), S_OK);
  ASSERT_EQ(locate.GetCount(), 2);
  EXPECT_EQ(locate.GetElement(0), across->Identity());
  EXPECT_EQ(locate.Results()[0].relation, kVexLocateOverlap);
  EXPECT_EQ(locate.GetElement(1), inside->Identity());
  EXPECT_EQ(locate.Results()[1].relation, kVexLocateInside);
  for (const tagVexLOCATERESULT& result : locate.Results()) {  // top-level results: no member mark
    EXPECT_EQ(result.flags & kVexLocateMember, 0);
    EXPECT_EQ(result.depth, kVexLocateTopLevel);
  }
}

TEST_F(verbframe_Locate, LocateInfoHandsTheResultsOnWithReferences) {
  drawcore::Line* line = PlaceLine(0, 0, 40, 0);
  VexLocate2d locate;
  ASSERT_EQ(locate.LocateElements(View(), 2, Device(10, 0), 4), S_OK);
  IVexLocateInfoArray* info = nullptr;
  ASSERT_EQ(locate.GetLocateInfo(&info), S_OK);
  // The array must hold its results by itself; clearing the locator may not empty it.
  locate.Clear();
  LONG count = 0;
  ASSERT_EQ(info->GetCount(&count), S_OK);
  ASSERT_EQ(count, 1);
  tagVexLOCATERESULT result;
  LONG next = 0;
  ASSERT_EQ(info->GetNext(0, &next, &result), S_OK);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(result.element, line->Identity());
  EXPECT_EQ(result.word & 1, 1);
  // GetNext hands out the element with a reference that the caller has to release, unlike
  // GetElement on the locator.
  result.element->Release();
  // Reading on past the end is the normal way to finish and gives S_FALSE; asking for a result by
  // an index out of range is an error.
  EXPECT_EQ(info->GetNext(1, &next, &result), S_FALSE);
  EXPECT_EQ(info->GetResult(1, &result), E_INVALIDARG);
  info->Release();
}

TEST_F(verbframe_Locate, FollowsTheDrawingThroughEditsAndRefusesNonViews) {
  drawcore::Line* line = PlaceLine(0, 0, 40, 0);
  VexLocate2d locate;
  ASSERT_EQ(locate.LocateElements(View(), 2, Device(10, 0), 4), S_OK);
  // The line now passes through (10, 15), about 54 pixels from the point searched. The search must
  // use the new geometry and also drop the earlier hit.
  ASSERT_EQ(line->SetStartPoint(0, 20), S_OK);
  EXPECT_EQ(locate.LocateElements(View(), 2, Device(10, 0), 4), S_FALSE);
  EXPECT_THAT(Found(locate), IsEmpty());
  // An object that is not a view is refused with the same code as a null pointer.
  EXPECT_EQ(locate.LocateElements(Document(), 2, POINT{0, 0}, 4), E_POINTER);
  EXPECT_EQ(locate.LocateElements(nullptr, 2, POINT{0, 0}, 4), E_POINTER);
}

}  // namespace
}  // namespace verbframe_testing
