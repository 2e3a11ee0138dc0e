/*
 * Applies 2D transforms to drawing elements through their COM interfaces and checks where the
 * geometry ends up. A test creates elements, hands a matrix to Apply, then reads key points or the
 * geometry record back and compares them with the same points mapped by plain matrix arithmetic.
 * Transforms change an element in place, so the state before a transform has to be read first. The
 * tests hold raw references and release them by hand.
 */
#include <cmath>

#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

class PicturexTransform : public PicturexFixture {
 protected:
  // Every kind, the B-spline curve included: (name, free element).
  std::vector<std::pair<std::string, IUnknown*>> MakeAll() {
    // The caller receives one reference per entry and must release it.
    std::vector<std::pair<std::string, IUnknown*>> all;
    for (const Kind& kind : Kinds()) all.emplace_back(kind.name, Make(kind));
    Cubic cubic;
    G2dBspline record = cubic.Record();
    IUnknown* curve = nullptr;
    // EXPECT is needed here because ASSERT returns without a value, which a function returning a
    // vector cannot do.
    EXPECT_EQ(PixCreateBsplineCurve(nullptr, &record, 0, &curve, 1), S_OK);
    all.emplace_back("bspline", curve);
    return all;
  }
  // Reads the key points in index order, so lists taken before and after a transform can be
  // compared entry by entry. The z and type outputs are discarded.
  static std::vector<tagGPosition2d> KeyPointsOf(IUnknown* element) {
    std::vector<tagGPosition2d> points;
    Through<IVexKeypoints>(element, IID_IVexKeypoints, [&](IVexKeypoints* k) {
      LONG count = 0;
      k->GetKeyPointCount(&count);
      for (LONG i = 0; i < count; ++i) {
        tagGPosition2d p{};
        double z = 0;
        LONG type = 0;
        k->GetKeyPoint(i, &p.x, &p.y, &z, &type, nullptr);
        points.push_back(p);
      }
      return S_OK;
    });
    return points;
  }
  static HRESULT Apply(IUnknown* element, const tagGMatrix2d& m) {
    // Transform takes a 3D record, so the planar matrix is widened first.
    tagGTransform3d record = NumMatrix3dFrom2d(m);
    // The result of Transform is passed back, which lets tests tell a refusal (E_INVALIDARG) from
    // success.
    return Through<IVexTransformable>(element, IID_IVexTransformable,
                                      [&](IVexTransformable* t) { return t->Transform(&record, 0); });
  }
};

TEST_F(PicturexTransform, MovesTurnsScalesAndMirrorsCarryEveryKeyPointExactly) {
  // These four keep angles and scale all directions equally, so a circle stays a circle and a
  // rectangle stays a rectangle; no kind has a reason to refuse.
  const std::pair<const char*, tagGMatrix2d> transforms[] = {
      {"move", NumMatrix2dTranslation({3.5, -2.25})},
      {"rotate", NumMatrix2dRotationAbout(0.7, {1.0, -1.0})},
      {"scale", NumMatrix2dScalingAbout(2.5, {-2.0, 3.0})},
      {"mirror", NumMatrix2dMirror({1.0, 2.0}, {0.5, 0.5})},
  };
  for (const auto& [what, m] : transforms) {
    // Fresh elements are built for each transform, so the effects do not add up.
    for (auto& [name, element] : MakeAll()) {
      SCOPED_TRACE(std::string(what) + " " + name);
      std::vector<tagGPosition2d> before = KeyPointsOf(element);
      ASSERT_EQ(Apply(element, m), S_OK);
      std::vector<tagGPosition2d> after = KeyPointsOf(element);
      // Stops before the loop below could index past the end of a shorter list.
      ASSERT_EQ(after.size(), before.size());
      for (size_t i = 0; i < before.size(); ++i) {
        tagGPosition2d expected = NumPoint2dTransformed(before[i], m);
        // The tolerance is absolute near zero and relative for large values: 1e-12 at an expected
        // 0, 1e-10 at 99.
        EXPECT_NEAR(after[i].x, expected.x, 1e-12 * (1 + std::abs(expected.x))) << "key point " << i;
        EXPECT_NEAR(after[i].y, expected.y, 1e-12 * (1 + std::abs(expected.y))) << "key point " << i;
      }
      // A count of zero shows that neither the transform nor the interface queries kept a
      // reference.
      EXPECT_EQ(element->Release(), 0u);
    }
  }
}

TEST_F(PicturexTransform, AMirroredArcTurnsTheOtherWay) {
  G2dArc arc = ArcRecord();
  IUnknown* element = nullptr;
  ASSERT_EQ(PixCreateArc(nullptr, &arc, 0, &element, 1), S_OK);
  ASSERT_EQ(Apply(element, NumMatrix2dMirror({1.0, 0.0}, {0.0, 0.0})), S_OK);
  // Starting from 0 makes a failed read fail the check below.
  double sweep = 0;
  Through<IVexArcGeometry>(element, IID_IVexArcGeometry, [&](IVexArcGeometry* a) { return a->GetSweepAngle(&sweep); });
  // A reflection keeps the size of the angle and flips its sign, hence a negative quarter turn.
  EXPECT_NEAR(sweep, -kPi / 2, 1e-15);
  element->Release();
}

TEST_F(PicturexTransform, KindsThatCannotStayWhatTheyAreRefuseAndKeepTheirRecord) {
  // Doubling x alone turns a circle of radius 1 into a 2 by 1 ellipse. The sides of a rectangle at
  // 30° run along (0.87, 0.5) and (-0.5, 0.87); stretched to (1.73, 0.5) and (-1, 0.87), they are
  // no longer perpendicular.
  const tagGMatrix2d stretch = NumMatrix2dScaling(2.0, 1.0);
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    IUnknown* element = Make(kind);
    bool refused = kind.name == "circle" || kind.name == "arc" || kind.name == "rectangle";  // 30° rectangle
    EXPECT_EQ(Apply(element, stretch), refused ? E_INVALIDARG : S_OK);
    std::vector<unsigned char> record(kind.record.size());
    kind.read(element, record.data());
    if (refused) {
      // Compared byte for byte, so a refusal may not leave a partly updated record.
      EXPECT_EQ(record, kind.record);
    }
    EXPECT_EQ(element->Release(), 0u);
  }
  // A rectangle stretched along its own sides stays a rectangle.
  G2dRect square{{1, 1}, 2.0, 2.0, 0.0};
  IUnknown* rectangle = nullptr;
  PixCreateRectangle(nullptr, &square, 0, &rectangle, 1);
  ASSERT_EQ(Apply(rectangle, stretch), S_OK);
  G2dRect after{};
  Through<IVexRectangleGeometry>(rectangle, IID_IVexRectangleGeometry,
                                 [&](IVexRectangleGeometry* r) { return r->GetRectangle(&after); });
  // The origin (1, 1) goes to (2, 1) and the width from 2 to 4, while the height stays 2. Factors
  // 2 and 1 introduce no rounding, so exact comparison works.
  EXPECT_EQ(after.origin.x, 2.0);
  EXPECT_EQ(after.width, 4.0);
  EXPECT_EQ(after.height, 2.0);
  rectangle->Release();
}

TEST_F(PicturexTransform, AnEllipseUnderShearBecomesTheImageEllipse) {
  // A shear does not keep right angles, so the images of the old half axes are not the half axes
  // of the new ellipse; a new perpendicular pair has to be found.
  const tagGMatrix2d shear = {{{1.0, 0.0}, {0.8, 1.0}, {0.5, -1.0}}, {0, 0}};
  G2dEllipse original = EllipseRecord();
  G2dArc arc = EllipticalArcRecord();
  IUnknown *ellipse = nullptr, *elliptical = nullptr;
  ASSERT_EQ(PixCreateEllipse(nullptr, &original, 0, &ellipse, 1), S_OK);
  ASSERT_EQ(PixCreateEllipticalArc(nullptr, &arc, 0, &elliptical, 1), S_OK);
  ASSERT_EQ(Apply(ellipse, shear), S_OK);
  G2dEllipse image{};
  Through<IVexEllipseGeometry>(ellipse, IID_IVexEllipseGeometry,
                               [&](IVexEllipseGeometry* e) { return e->GetEllipse(&image); });
  EXPECT_NEAR(NumVector2dDot(image.major, image.minor), 0.0, 1e-12);
  for (int i = 0; i < 16; ++i) {  // every image point lies on the new ellipse
    double t = i * kPi / 8;
    tagGPosition2d p =
        NumPointPlusVector(original.centre, NumPointPlusVector(NumVector2dScale(original.major, std::cos(t)),
                                                               NumVector2dScale(original.minor, std::sin(t))));
    tagGPosition2d d = NumVector2dBetween(image.centre, NumPoint2dTransformed(p, shear));
    // u and v are the point's coordinates measured in half axes, which makes the ellipse equation
    // u² + v² = 1. This relies on the axes being perpendicular, as checked above.
    double u = NumVector2dDot(d, image.major) / NumVector2dDot(image.major, image.major);
    double v = NumVector2dDot(d, image.minor) / NumVector2dDot(image.minor, image.minor);
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-12);
  }
  // The elliptical arc keeps its ends on the images of its ends.
  std::vector<tagGPosition2d> before = KeyPointsOf(elliptical);
  ASSERT_EQ(Apply(elliptical, shear), S_OK);
  std::vector<tagGPosition2d> after = KeyPointsOf(elliptical);
  for (size_t i : {0u, 1u, 2u}) {
    tagGPosition2d expected = NumPoint2dTransformed(before[i], shear);
    EXPECT_NEAR(after[i].x, expected.x, 1e-12);
    EXPECT_NEAR(after[i].y, expected.y, 1e-12);
  }
  ellipse->Release();
  elliptical->Release();
}

TEST_F(PicturexTransform, MoveByPointsAndASingularTransform) {
  // Relies on the first entry of Kinds being the line.
  IUnknown* line = Make(Kinds()[0]);
  tagGPosition2d from{1, 1}, to{3, 0};
  ASSERT_EQ(Through<IVexElementUpdate>(line, IID_IVexElementUpdate,
                                       [&](IVexElementUpdate* u) { return u->MoveByPoints(&from, &to); }),
            S_OK);
  // The move is to − from = (2, -1), so the line's first point goes from (1, 2) to (3, 1).
  EXPECT_EQ(KeyPointsOf(line)[0].x, 3.0);
  EXPECT_EQ(KeyPointsOf(line)[0].y, 1.0);
  // A line may collapse to a point marker; a circle may not.
  EXPECT_EQ(Apply(line, NumMatrix2dScaling(0.0)), S_OK);
  G2dEllipse c = CircleRecord();
  IUnknown* circle = nullptr;
  PixCreateCircle(nullptr, &c, 0, &circle, 1);
  // Scaling by zero sends every point to the origin, leaving the circle without a radius.
  EXPECT_EQ(Apply(circle, NumMatrix2dScaling(0.0)), E_INVALIDARG);
  line->Release();
  circle->Release();
}

}  // namespace
}  // namespace picturex::testing
