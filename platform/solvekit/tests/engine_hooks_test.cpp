// The relationship locate that solvekit installs in drawcore: a located element's connects
// and point-ons whose place lies within reach of the point, each found once per element and
// handed out with a reference; relationships without a place are never located.
#include <cmath>

#include "com/ref.h"
#include "drawcore/elements/point.h"
#include "drawcore/relation_interfaces.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

using solvekit_EngineHooks = DocumentFixture;

// The relationship kinds drawcore::LocateRelationships answers for element at (x, y).
std::vector<LONG> LocatedKinds(drawcore::Element* element, double x, double y, double reach) {
  std::vector<LONG> kinds;
  for (IUnknown* found : drawcore::LocateRelationships(element->Identity(), {x, y}, reach)) {
    com::Ref<IVexRelationship> relationship = COM_QUERY_AS(IVexRelationship, found);
    LONG type = -1;
    if (relationship) relationship->GetRelationshipType(&type);
    kinds.push_back(type);
    found->Release();
  }
  return kinds;
}

TEST_F(solvekit_EngineHooks, ARelationshipIsLocatedAtItsPlaceOnly) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 10, 5);
  drawcore::Line* c = Place(0, 3, 4, 3);
  drawcore::Point* dot = drawcore::Point::Create({6, 3});
  ASSERT_EQ(document->AddMember(document->Root(), dot), S_OK);
  dot->Release();
  ASSERT_EQ(RelAddFix(a->Identity(), -1, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddPerpendicular(a->Identity(), b->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddPointOn(c->Identity(), 1, a->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddPointOn(dot->Identity(), -1, a->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  const LONG connect = 2, pointOn = 3;
  EXPECT_EQ(LocatedKinds(a, 10.2, 0.1, 0.3), std::vector<LONG>{connect}) << "the perpendicular has no place";
  EXPECT_EQ(LocatedKinds(b, 10.2, 0.1, 0.3), std::vector<LONG>{connect}) << "from either element";
  EXPECT_TRUE(LocatedKinds(a, 10.5, 0.5, 0.3).empty()) << "out of reach";
  EXPECT_EQ(LocatedKinds(a, 4, 0, 0.3), std::vector<LONG>{pointOn}) << "c's end, moved onto a";
  EXPECT_EQ(LocatedKinds(dot, 6, 0, 0.3), std::vector<LONG>{pointOn}) << "a point element names itself";
  EXPECT_TRUE(LocatedKinds(c, 2, 3, 0.3).empty());
}

}  // namespace
}  // namespace solvekit::testing
