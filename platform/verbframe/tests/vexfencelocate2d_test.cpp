/*
 * Runs the fence locate over a small drawing and compares the elements it takes, in order. The
 * checks go through Fenced, which turns model corners into pixels, builds a locate from a relation
 * test and an exclusion filter, and returns what was found. The expected lists show the rule: a
 * composite counts as one element, judged by its own relation to the fence, even where the walk
 * goes by its members.
 */
#include <gmock/gmock.h>

#include "compositeelement.h"
#include "drawcore/geometry_interfaces.h"
#include "sensing_fixture.h"
#include "verbframe/vexfencelocate2d.h"

namespace verbframe_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A plain line (0,30)-(40,30) and, on top of it, a composite of two lines (50,30)-(60,30)
// and (50,40)-(60,40).
class verbframe_FenceLocate : public SensingFixture {
 protected:
  void SetUp() override {
    SensingFixture::SetUp();
    plain = PlaceLine(0, 30, 40, 30);
    composite = CompositeElement::Create(document);
    for (double y : {30.0, 40.0}) {
      drawcore::Line* line = FreeLine(50, y, 60, y);
      ASSERT_EQ(document->AddMember(composite->Members(), line), S_OK);
      line->Release();
    }
    ASSERT_EQ(document->AddMember(document->Root(), composite), S_OK);
    // Membership in the document keeps the composite alive, so the pointer stays usable after the
    // creating reference is given back.
    composite->Release();
  }
  std::vector<IUnknown*> Fenced(double x0, double y0, double x1, double y1, bool leaf, LONG fenceType = 2,
                                IUnknown* excluded = nullptr) {
    // An overlap fence also takes what lies wholly inside. In the fence (-5,25)-(55,35) the plain
    // line is inside and the composite crosses at x = 55, so testing for overlap alone would lose
    // the plain line.
    const LONG taken = fenceType == kVexLocateOverlap ? kVexLocateInside | kVexLocateOverlap : fenceType;
    // The first callback takes a result by its relation, the second reports an element to leave
    // out. With excluded null no element matches, so nothing is left out.
    VexFenceLocate2d fence([taken](const tagVexLOCATERESULT& r) { return (r.relation & taken) != 0; },
                           [excluded](IUnknown* element, bool* out) {
                             *out = element == excluded;
                             return S_OK;
                           });
    VexArray<IUnknown*, IUnknown*> elements;
    EXPECT_EQ(fence.Locate(View(), Device(x0, y0), Device(x1, y1), leaf, elements), S_OK);
    std::vector<IUnknown*> found(elements.GetData(), elements.GetData() + elements.GetSize());
    // Locate hands over a reference with each element. The returned pointers are only compared,
    // while the document keeps the elements alive.
    for (IUnknown* element : found) element->Release();
    return found;
  }

  drawcore::Line* plain = nullptr;
  CompositeElement* composite = nullptr;
};

TEST_F(verbframe_FenceLocate, TakesTopLevelElementsInsideOnceWhateverTheCornersOrderOrTheWalk) {
  IUnknown* line = plain->Identity();
  IUnknown* group = composite->Identity();
  struct Case {
    double x0, y0, x1, y1;
    bool leaf;
    std::vector<IUnknown*> expected;
  };
  const std::vector<Case> cases = {
      {-5, 20, 70, 50, false, {group, line}},  // both inside, top-most first
      {70, 50, -5, 20, false, {group, line}},  // the other corners
      {-5, 20, 70, 50, true, {group, line}},   // both members climb to their composite once
      {45, 25, 65, 35, true, {}},              // one member inside, its composite across: nothing
      {45, 25, 65, 35, false, {}},
      {-5, 25, 20, 35, false, {}},             // the plain line only crosses
  };
  for (const Case& c : cases)
    EXPECT_EQ(Fenced(c.x0, c.y0, c.x1, c.y1, c.leaf), c.expected) << c.x0 << " " << c.y0 << " " << c.leaf;
}

TEST_F(verbframe_FenceLocate, AnOverlapFenceAndTheCallersFilter) {
  EXPECT_THAT(Fenced(-5, 25, 55, 35, false, 4), ElementsAre(composite->Identity(), plain->Identity()));
  EXPECT_THAT(Fenced(-5, 25, 55, 35, true, 4), ElementsAre(composite->Identity(), plain->Identity()));
  // Refusing the composite must not let its members through in its place, although this walk goes
  // by members.
  EXPECT_THAT(Fenced(-5, 20, 70, 50, true, 2, composite->Identity()), ElementsAre(plain->Identity()));
  EXPECT_THAT(Fenced(-5, 20, 70, 50, false, 2, plain->Identity()), ElementsAre(composite->Identity()));
  EXPECT_THAT(Fenced(80, 60, 90, 70, true), IsEmpty());
}

}  // namespace
}  // namespace verbframe_testing
