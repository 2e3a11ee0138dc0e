// The border type list's codes: every list position stands for its type and back, a
// position outside the list reads as type 0, and a type the list lacks has no position.
#include <gtest/gtest.h>

#include <set>

#include "propspt/kalbordertypes.h"

namespace {

TEST(propspt_BorderTypes, PositionsAndTypesMapBothWaysAndOutsideTheListToNone) {
  std::set<int> types;
  for (int position = 0; position < 24; ++position) {
    const int type = KalBorderTypeCombo::TypeAtPosition(position);
    EXPECT_EQ(KalBorderTypeCombo::PositionOfType(type), position);
    types.insert(type);
  }
  EXPECT_EQ(types.size(), 24u);
  EXPECT_EQ(*types.begin(), 1);
  EXPECT_EQ(*types.rbegin(), 24);
  struct Case {
    int position;
    int type;
  };
  for (const Case& c : {Case{0, 2}, Case{1, 13}, Case{14, 1}, Case{21, 6}, Case{12, 7}, Case{23, 8}})
    EXPECT_EQ(KalBorderTypeCombo::TypeAtPosition(c.position), c.type) << c.position;
  EXPECT_EQ(KalBorderTypeCombo::TypeAtPosition(-1), 0) << "no choice reads back 0";
  EXPECT_EQ(KalBorderTypeCombo::TypeAtPosition(24), 0);
  EXPECT_EQ(KalBorderTypeCombo::PositionOfType(0), -1) << "code 0 shows no entry";
  EXPECT_TRUE(KalBorderTypeCombo::DrawsNoFill(6));
  EXPECT_TRUE(KalBorderTypeCombo::DrawsNoFill(7));
  EXPECT_FALSE(KalBorderTypeCombo::DrawsNoFill(1));
}

}  // namespace
