// Freeing the helper's working copy and letting its curve go answer what they did: S_OK with
// a copy and with none, and the copy is gone after either.
#include "geomspt_fixture.h"

namespace geomspt::testing {
namespace {

class geomspt_CopyFreeing : public CurveFixture {};

TEST_F(geomspt_CopyFreeing, FreeingAndReleasingAnswerSuccessWithOrWithoutACopy) {
  BezierCurve curve = MakeCurve(4, 7, false);
  Attach(curve);
  G2dBspline record = curve.Record();
  ASSERT_EQ(helper.SetGeometryCopy(record), S_OK);
  ASSERT_TRUE(helper.HasGeometryCopy());
  EXPECT_EQ(helper.FreeGeometryCopy(), S_OK);
  EXPECT_FALSE(helper.HasGeometryCopy());
  EXPECT_EQ(helper.FreeGeometryCopy(), S_OK) << "nothing to free";

  ASSERT_EQ(helper.SetGeometryCopy(record), S_OK);
  EXPECT_EQ(helper.Release(), S_OK);
  EXPECT_FALSE(helper.HasGeometryCopy());
  EXPECT_EQ(helper.Curve(), nullptr);
  EXPECT_EQ(helper.Release(), S_OK) << "nothing held";
}

}  // namespace
}  // namespace geomspt::testing
