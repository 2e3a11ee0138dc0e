// A rectangle's corners and side middles tied to another element: the rectangle's key points
// are solved like any other point, the tie holds after the solve and the rectangle keeps its
// shape (a side's middle stays halfway between its corners).
#include <cmath>
#include <string>

#include "com/ref.h"
#include "drawcore/elements/rectangle.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

class solvekit_RectangleKeyPoint : public DocumentFixture {
 public:
  drawcore::Rectangle* Box() { return Add(drawcore::Rectangle::Create({{0, 0}, 20, 10, 0})); }
  static tagGPosition2d KeyPoint(drawcore::Rectangle* box, LONG index) {
    drawcore::KeyPoint k;
    EXPECT_TRUE(drawcore::Rectangle::KeyPointOf(box->Record(), index, k));
    return {k.x, k.y};
  }
  static bool Holds(IUnknown* made) {
    com::Ref<IVexRelationship> relationship = COM_QUERY_AS(IVexRelationship, made);
    LONG satisfied = 0;
    return relationship && SUCCEEDED(relationship->IsSatisfied(&satisfied)) && satisfied == 1;
  }
  // A rectangle is never anything else; what the solve can spoil is its size.
  static void ExpectSound(drawcore::Rectangle* box) {
    const G2dRect& r = box->Record();
    EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.angle));
    EXPECT_GT(std::abs(r.width), 1.0) << "the width stays";
    EXPECT_GT(std::abs(r.height), 1.0) << "the height stays";
  }
};

// How far p lies from the carrier of line.
double GapToLine(drawcore::Line* line, const tagGPosition2d& p) {
  const std::vector<double> e = DocumentFixture::Ends(line);
  const double dx = e[2] - e[0], dy = e[3] - e[1];
  return std::abs(dx * (p.y - e[1]) - dy * (p.x - e[0])) / std::hypot(dx, dy);
}

// Each corner (0..3) and each side's middle (4..7) held on a slanted line that passes off it:
// the key point lands on the line.
TEST_F(solvekit_RectangleKeyPoint, EachKeyPointHeldOnALineLiesOnIt) {
  for (LONG index = 0; index < 8; ++index) {
    SCOPED_TRACE("key point " + std::to_string(index));
    drawcore::Rectangle* box = Box();
    const tagGPosition2d at = KeyPoint(box, index);
    drawcore::Line* line = Place(at.x + 3, at.y - 30, at.x + 5, at.y + 30);
    com::Ref<IUnknown> made;
    ASSERT_EQ(RelAddPointOn(box->Identity(), index, line->Identity(), nullptr, made.put(), 0), S_OK);
    ASSERT_EQ(EngRecompute(), S_OK);
    EXPECT_LT(GapToLine(line, KeyPoint(box, index)), 1e-7);
    EXPECT_TRUE(Holds(made.get()));
    ExpectSound(box);
  }
}

// Each corner kept level with a line's start that lies above it: one of them moves level
// with the other.
TEST_F(solvekit_RectangleKeyPoint, EachCornerKeptLevelWithALinesStartIsLevelWithIt) {
  for (LONG corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE("corner " + std::to_string(corner));
    drawcore::Rectangle* box = Box();
    const tagGPosition2d at = KeyPoint(box, corner);
    drawcore::Line* line = Place(at.x + 40, at.y + 4, at.x + 60, at.y + 9);
    com::Ref<IUnknown> made;
    ASSERT_EQ(RelAddHorizontalPoints(box->Identity(), corner, line->Identity(), 0, nullptr, made.put(), 0), S_OK);
    ASSERT_EQ(EngRecompute(), S_OK);
    EXPECT_NEAR(KeyPoint(box, corner).y, Ends(line)[1], 1e-7);
    EXPECT_TRUE(Holds(made.get()));
    ExpectSound(box);
  }
}

}  // namespace
}  // namespace solvekit::testing
