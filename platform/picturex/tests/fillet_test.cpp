/*
 * Checks how fillet arcs are built, placed and rebuilt against corners whose answer can be worked
 * out by hand. The rebuild tests lay two neighbours and an arc on the sheet, tie them with a
 * Fillet relationship, call PixRecomputeFillet with a radius or a point, and read the arc back
 * through its geometry interface. The relationship has to exist first, since an arc without one is
 * refused. The later tests let PixCreateFillet build the arc and PixUpdateFillet place it, then
 * look at the arc, the trimmed lines and the joins.
 */
#include <cmath>

#include "cornerjoins.h"
#include "picturex_fixture.h"
#include "planar/arcs.h"
#include "planar/lines.h"
#include "solvekit/solvekit.h"

namespace picturex::testing {
namespace {

// Fillets between two neighbours in the document, rebuilt by PixRecomputeFillet.
class PicturexFillet : public PicturexFixture {
 protected:
  // The returned pointer is borrowed: Keep has already released its reference and the document
  // holds the element, so callers must not release it.
  IUnknown* Arc(tagGPosition2d centre, tagGPosition2d start, tagGPosition2d end) {
    G2dArc record{};
    int status = 0;
    G2dArcFromCenterStartEnd(&centre, &start, &end, &record, &status);
    EXPECT_EQ(status, 0);
    return Keep(PixCreateArc, &record);
  }
  // The arc made the fillet of a and b.
  IUnknown* Fillet(IUnknown* arc, IUnknown* a, IUnknown* b) {
    solvekit::RelationshipSpec spec;
    spec.kind = solvekit::RelKind::Fillet;
    // The arc comes first and its two neighbours follow.
    spec.members = {{arc, -1}, {a, -1}, {b, -1}};
    EXPECT_EQ(solvekit::CreateRelationship(spec, nullptr), S_OK);
    return arc;
  }
  G2dArc Record(IUnknown* arc) {
    G2dArc record{};
    Through<IVexArcGeometry>(arc, IID_IVexArcGeometry, [&](IVexArcGeometry* g) { return g->GetArc(&record); });
    return record;
  }
  // A positive radius is used as given; with -1.0 the arc is rebuilt through point instead. The
  // leading 2 matters: the same call with 1 is refused with E_INVALIDARG further down.
  static HRESULT Recompute(IUnknown* arc, double radius, tagGPosition2d point) {
    return PixRecomputeFillet(2, arc, radius, &point, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  static void ExpectArc(const G2dArc& arc, tagGPosition2d centre, double radius, tagGPosition2d start,
                        tagGPosition2d end, const char* what) {
    tagGPosition2d c{}, s{}, e{};
    int status = 0;
    G2dArcCenter(&arc, &c, &status);
    G2dArcEndPoints(&arc, &s, &e, &status);
    // A fatal assertion needs a function returning void and leaves just this helper, so the
    // calling test goes on after it.
    ASSERT_EQ(status, 0) << what;
    EXPECT_NEAR(c.x, centre.x, 1e-7) << what;
    EXPECT_NEAR(c.y, centre.y, 1e-7) << what;
    // The radius is read as the length of the major axis vector, which for a circular arc equals
    // the radius.
    EXPECT_NEAR(NumVector2dLength(arc.ellipse.major), radius, 1e-7) << what;
    EXPECT_NEAR(s.x, start.x, 1e-7) << what;
    EXPECT_NEAR(s.y, start.y, 1e-7) << what;
    EXPECT_NEAR(e.x, end.x, 1e-7) << what;
    EXPECT_NEAR(e.y, end.y, 1e-7) << what;
  }
};

// A corner at (60, 0) between a horizontal and a vertical line, rounded with radius 10.
TEST_F(PicturexFillet, ARadiusRebuildsTheArcTangentToBothLinesAndAPointRebuildsItThroughThePoint) {
  IUnknown* a = Line(0, 0, 50, 0);
  IUnknown* b = Line(60, 10, 60, 50);
  IUnknown* arc = Fillet(Arc({50, 10}, {50, 0}, {60, 10}), a, b);

  // Radius 5 puts the centre 5 from both lines, at (60 - 5, 0 + 5) = (55, 5), and the arc touches
  // them at (55, 0) and (60, 5).
  ASSERT_EQ(Recompute(arc, 5.0, {50, 10}), S_OK);
  ExpectArc(Record(arc), {55, 5}, 5, {55, 0}, {60, 5}, "radius 5");

  // h is about 2.93, so the point is about (57.07, 2.93). It lies 7.07 from (50, 10) in both x and
  // y, which makes the distance 10.
  const double h = 10.0 - 10.0 / std::sqrt(2.0);  // the middle of the radius 10 fillet: (60 - h, h)
  ASSERT_EQ(Recompute(arc, -1.0, {60 - h, h}), S_OK);
  ExpectArc(Record(arc), {50, 10}, 10, {50, 0}, {60, 10}, "through the middle of the radius 10 fillet");
}

TEST_F(PicturexFillet, AnArcNeighbourIsTakenAsItsCircleAndTheArcKeepsItsSense) {
  IUnknown* circleArc = Arc({0, 0}, {10, 0}, {0, 10});
  IUnknown* line = Line(20, -10, 20, 40);
  // Radius 8: centre (12, y) with |centre| = 18 (outside the circle), y = sqrt(180).
  const double y8 = std::sqrt(180.0);
  // The touching point lies on the line from the origin to the fillet's centre, 10 of the 18 units
  // along it: about (6.67, 7.45).
  const tagGPosition2d onCircle{12 * 10.0 / 18, y8 * 10.0 / 18};
  IUnknown* arc = Fillet(Arc({12, y8}, {20, y8}, onCircle), circleArc, line);
  G2dArc clockwise = Record(arc);  // the same fillet run the other way round
  int status = 0;
  // Sense 0 is the clockwise run. The reversed record is written back to the arc so that the
  // rebuild has a sense to preserve.
  G2dArcSetSense(&clockwise, 0, &status);
  Through<IVexArcGeometry>(arc, IID_IVexArcGeometry, [&](IVexArcGeometry* g) { return g->SetArc(&clockwise); });

  ASSERT_EQ(Recompute(arc, 6.0, {12, y8}), S_OK);
  // The centre lies 6 left of the line, x = 20 - 6 = 14, and 10 + 6 = 16 from the origin, so y
  // squared is 256 - 196 = 60. The start is still expected on the line and the end on the circle.
  const double y6 = std::sqrt(60.0);  // centre (14, y6), |centre| = 16
  ExpectArc(Record(arc), {14, y6}, 6, {20, y6}, {14 * 10.0 / 16, y6 * 10.0 / 16}, "radius 6");
  // Starting at 1 makes the check fail if the sense is never written.
  char sense = 1;
  G2dArc now = Record(arc);
  G2dArcGetSense(&now, &sense, &status);
  EXPECT_EQ(sense, 0) << "the arc keeps running clockwise";
}

TEST_F(PicturexFillet, NoSuchArcLeavesTheArcAsItWasAndWhatIsNoFilletIsRefused) {
  IUnknown* a = Line(0, 0, 50, 0);
  IUnknown* b = Line(50, 20, 0, 20);
  IUnknown* arc = Fillet(Arc({50, 10}, {50, 0}, {50, 20}), a, b);  // a half circle between parallels
  const G2dArc before = Record(arc);
  // The lines are 20 apart, so a circle touching both must have radius 10. The answer is S_FALSE,
  // which still passes SUCCEEDED, so a caller has to compare the code itself to notice that
  // nothing was rebuilt.
  EXPECT_EQ(Recompute(arc, 5.0, {50, 10}), S_FALSE) << "parallel lines take no other radius";
  const G2dArc after = Record(arc);
  // The records are compared byte for byte, so even a rounding difference from a needless rewrite
  // would fail.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

  IUnknown* plain = Arc({0, 50}, {10, 50}, {0, 60});
  EXPECT_EQ(Recompute(plain, 5.0, {0, 50}), E_INVALIDARG) << "an arc that is no fillet";
  EXPECT_EQ(PixRecomputeFillet(1, arc, 5.0, &before.ellipse.centre, 0, 0, 0, 0, 0, 0, 0, 0, 0), E_INVALIDARG);
}

// The builders round the corner that holds the steering point; with -1.0 the radius is the
// mean of the steering point's distances to the two carriers.
TEST_F(PicturexFillet, TheBuiltArcLiesInTheSteeringPointsCornerWithTheRadiusGivenOrMeasured) {
  IUnknown* a = Line(0, 0, 100, 0);
  IUnknown* b = Line(0, 0, 0, 100);
  struct Case {
    tagGPosition2d steer;
    double radius;
    tagGPosition2d centre;
    double size;
  } cases[] = {
      {{20, 30}, 10, {10, 10}, 10}, {{-20, 30}, 10, {-10, 10}, 10}, {{-5, -7}, 4, {-4, -4}, 4},
      {{20, 30}, -1.0, {25, 25}, 25}, {{6, 2}, -1.0, {4, 4}, 4},
  };
  // The lines run along the positive axes only, yet steering by (-5, -7) expects the centre (-4,
  // -4): the corner is taken between the endless carriers. With -1.0, steering by (20, 30) gives
  // (30 + 20) / 2 = 25, and (6, 2) gives (2 + 6) / 2 = 4.
  for (const Case& c : cases) {
    IUnknown* arc = nullptr;
    ASSERT_EQ(PixCreateFillet(nullptr, b, a, c.steer.x, c.steer.y, c.radius, 0, &arc, 0, 1), S_OK);
    G2dArc record = Record(arc);
    tagGPosition2d centre{};
    int status = 0;
    G2dArcCenter(&record, &centre, &status);
    double sweep = 0.0;
    G2dArcSweepAngle(&record, &sweep, &status);
    EXPECT_NEAR(centre.x, c.centre.x, 1e-7);
    EXPECT_NEAR(centre.y, c.centre.y, 1e-7);
    EXPECT_NEAR(NumVector2dLength(record.ellipse.major), c.size, 1e-7);
    EXPECT_NEAR(sweep, 3.14159265358979323846 / 2, 1e-9);  // the short way, a quarter turn
    // The arc was handed out with a reference owned by the caller, so each round releases its own.
    arc->Release();
  }
}

TEST_F(PicturexFillet, PlacingTrimsTheLinesToTheArcOnlyWithTrimOneAndJoinsTheThreeAsAFillet) {
  for (LONG trim : {1, 0}) {
    // Each round needs new lines, because trimming in the first round shortens them.
    IUnknown* a = Line(0, 0, 100, 0);
    IUnknown* b = Line(0, 0, 0, 100);
    IUnknown* arc = nullptr;
    ASSERT_EQ(PixCreateFillet(nullptr, b, a, 30, 30, 10, 0, &arc, 0, trim), S_OK);
    ASSERT_EQ(PixUpdateFillet(Root(), a, b, 30, 30, 10, 0, &arc, 1, trim), S_OK);
    // The wrapper ends the test if the helper fails fatally; otherwise the loop would carry on
    // with a broken join.
    ASSERT_NO_FATAL_FAILURE(ExpectCornerJoins(RelGetFilletInfo, arc, a, b));
    // -1 differs from both accepted results, 0 and 10, so a getter that writes nothing is noticed.
    double x = -1, y = -1;
    Through<IVexLineGeometry>(a, IID_IVexLineGeometry, [&](IVexLineGeometry* g) { return g->GetStartPoint(&x, &y); });
    // A radius 10 arc in the corner at the origin touches the lines at (10, 0) and (0, 10). With
    // trim 1 their starts move there; with 0 they stay at the origin.
    EXPECT_NEAR(x, trim ? 10.0 : 0.0, 1e-9) << trim;
    Through<IVexLineGeometry>(b, IID_IVexLineGeometry, [&](IVexLineGeometry* g) { return g->GetStartPoint(&x, &y); });
    EXPECT_NEAR(y, trim ? 10.0 : 0.0, 1e-9) << trim;
    Through<IVexLineGeometry>(a, IID_IVexLineGeometry, [&](IVexLineGeometry* g) { return g->GetEndPoint(&x, &y); });
    EXPECT_NEAR(x, 100.0, 1e-9);
    arc->Release();
  }
}

TEST_F(PicturexFillet, NoArcForParallelLinesOrARadiusThatCannotTouchBoth) {
  IUnknown* a = Line(0, 0, 100, 0);
  IUnknown* parallel = Line(0, 10, 100, 10);
  IUnknown* arc = nullptr;
  // The lines are 10 apart, so only radius 5 touches both and 20 cannot. The output stays null,
  // which leaves nothing to release.
  EXPECT_EQ(PixCreateFillet(nullptr, parallel, a, 50, 5, 20, 0, &arc, 0, 1), E_FAIL);
  EXPECT_EQ(arc, nullptr);
  IUnknown* b = Line(0, 0, 0, 100);
  EXPECT_EQ(PixCreateFillet(nullptr, b, a, 50, 5, 0.0, 0, &arc, 0, 1), E_FAIL);
  G2dRect rect{{200, 200}, 10, 10, 0};
  IUnknown* rectangle = nullptr;
  ASSERT_EQ(PixCreateRectangle(Root(), &rect, 0, &rectangle, 0), S_OK);
  // A rectangle is refused as a neighbour with E_INVALIDARG, apart from the E_FAIL given when the
  // neighbours are fine but no arc fits.
  EXPECT_EQ(PixCreateFillet(nullptr, rectangle, a, 50, 5, 5, 0, &arc, 0, 1), E_INVALIDARG);
  rectangle->Release();
}

}  // namespace
}  // namespace picturex::testing
