// What a typed value moves: the line being modified and its free end; a line connected to
// it only as far as the connection demands.
#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "reshaperfixture.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

class reshaper_ModifyLineSolve : public ModifySession {};

std::vector<double> Ends(drawcore::Line* line) {
  double x0, y0, x1, y1;
  line->GetStartPoint(&x0, &y0);
  line->GetEndPoint(&x1, &y1);
  return {x0, y0, x1, y1};
}

TEST_F(reshaper_ModifyLineSolve, ATypedLengthMovesTheModifiedLinesFreeEndAndLeavesTheConnectedLine) {
  drawcore::Line* a = AddLine(0, 0, 50, 0);
  drawcore::Line* b = AddLine(50, 0, 50, 30);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::vector<double> beforeA = Ends(a);
  StartFor({b->Identity()});
  Type(IDC_LINE_LENGTH, "20");
  EXPECT_EQ(Ends(a), beforeA) << "the connection was met where it was";
  const std::vector<double> ends = Ends(b);
  EXPECT_NEAR(ends[0], 50, 1e-9) << "the connected end stays";
  EXPECT_NEAR(ends[1], 0, 1e-9);
  EXPECT_NEAR(ends[2], 50, 1e-9) << "the free end keeps the direction";
  EXPECT_NEAR(ends[3], 20, 1e-9);
}

// With the connected end's neighbour free to follow only by moving, the typed value still
// holds; the neighbour follows as far as the connection demands, its far end stays.
TEST_F(reshaper_ModifyLineSolve, AConnectionThatCannotHoldOtherwiseMovesTheNeighboursNearEndOnly) {
  drawcore::Line* a = AddLine(0, 0, 50, 0);
  drawcore::Line* b = AddLine(50, 0, 50, 30);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  // b's top is fixed: its length can change only by moving its lower end, and a's end with it.
  ASSERT_EQ(solvekit::CreateRelationship({solvekit::RelKind::Fix, {{b->Identity(), 1}}}, nullptr), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  StartFor({b->Identity()});
  Type(IDC_LINE_LENGTH, "20");
  const std::vector<double> ends = Ends(b);
  EXPECT_NEAR(ends[2], 50, 1e-9);
  EXPECT_NEAR(ends[3], 30, 1e-9) << "the fixed end stays";
  EXPECT_NEAR(ends[1], 10, 1e-6) << "the length holds";
  const std::vector<double> endsA = Ends(a);
  EXPECT_EQ(endsA[0], 0.0) << "a's far end does not move";
  EXPECT_EQ(endsA[1], 0.0);
  EXPECT_NEAR(endsA[2], ends[0], 1e-9) << "a's near end follows the connection";
  EXPECT_NEAR(endsA[3], ends[1], 1e-9);
}

}  // namespace
}  // namespace reshaper_testing
