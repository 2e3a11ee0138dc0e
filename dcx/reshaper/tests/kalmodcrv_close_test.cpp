// The close button of the modify curve command: offered for an open curve unless its ends are
// held by a relationship or it takes part in an offset relationship, which closing would
// break.
#include <gtest/gtest.h>

#include "com/ref.h"
#include "curvefixture.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

class reshaper_ModifyCurveClose : public CurveSession {
 protected:
  // Whether the close button is offered for the open curve, with an offset copy of it or not.
  bool CloseOffered(bool offset) {
    drawcore::BsplineCurve* curve = AddOpenCurve();
    if (offset) {
      drawcore::BsplineCurve* copy = AddCurve({{10, 20}, {15, 25}, {20, 25}, {25, 20}, {30, 15}, {35, 15}, {40, 20}});
      const double distance = 3.0;
      const LONG side = 0;
      com::Ref<IUnknown> relationship;
      EXPECT_EQ(RelAddOffset(curve->Identity(), copy->Identity(), &distance, &side, nullptr, relationship.put(), 0),
                S_OK);
    }
    StartFor({curve->Identity()});
    EXPECT_TRUE(Checked(IDC_CURVE_OPEN));
    return Enabled(IDC_CURVE_CLOSE);
  }
};

TEST_F(reshaper_ModifyCurveClose, AnOpenCurveAloneCanBeClosed) { EXPECT_TRUE(CloseOffered(false)); }

TEST_F(reshaper_ModifyCurveClose, AnOpenCurveInAnOffsetRelationshipCannotBeClosed) { EXPECT_FALSE(CloseOffered(true)); }

}  // namespace
}  // namespace reshaper_testing
