// The chamfer builders cut the corner on the steering point's side with the values given;
// the readers measure a chamfer against its lines; placing trims the lines and relates the three.
#include <cmath>
#include <functional>

#include "cornerjoins.h"
#include "drawcore/eng.h"
#include "picturex_fixture.h"
#include "planar/lines.h"
#include "solvekit/solvekit.h"

namespace picturex::testing {
namespace {

constexpr double kChamferPi = 3.14159265358979323846;

class PicturexChamfer : public PicturexFixture {
 protected:
  // A line's start and end points in that order. The tests rely on a chamfer starting on the first
  // line passed and ending on the second.
  static std::pair<tagGPosition2d, tagGPosition2d> Ends(IUnknown* line) {
    std::pair<tagGPosition2d, tagGPosition2d> ends;
    Through<IVexLineGeometry>(line, IID_IVexLineGeometry, [&](IVexLineGeometry* g) {
      g->GetStartPoint(&ends.first.x, &ends.first.y);
      return g->GetEndPoint(&ends.second.x, &ends.second.y);
    });
    return ends;
  }
};

// The lines meet at a right angle in the origin, so each expected point follows from plain
// trigonometry. For 30 degrees with 10 on b, the setback on a is 10 / tan(30°) = 10 * sqrt(3),
// about 17.32. At 45 degrees through (30, 30) the chamfer is x + y = 60, which meets the lines at
// (60, 0) and (0, 60).
TEST_F(PicturexChamfer, EachFormCutsTheCornerOnTheSteeringPointsSideAndTheReadersMeasureIt) {
  IUnknown* a = Line(0, 0, 100, 0);
  IUnknown* b = Line(0, 0, 0, 100);
  const double q = kChamferPi / 4;
  struct Case {
    const char* what;
    std::function<HRESULT(IUnknown**)> create;
    tagGPosition2d onA, onB;
  } cases[] = {
      {"setbacks 10 and 20", [&](IUnknown** e) { return PixCreateChamferAB(nullptr, a, b, 30, 30, 10, 20, 0, e); },
       {10, 0}, {0, 20}},
      {"the other side", [&](IUnknown** e) { return PixCreateChamferAB(nullptr, a, b, -30, 30, 10, 20, 0, e); },
       {-10, 0}, {0, 20}},
      {"45 degrees and A 10", [&](IUnknown** e) { return PixCreateChamferAngleA(nullptr, a, b, 30, 30, q, 10, 0, e); },
       {10, 0}, {0, 10}},
      {"30 degrees and B 10",
       [&](IUnknown** e) { return PixCreateChamferAngleB(nullptr, a, b, 30, 30, kChamferPi / 6, 10, 0, e); },
       {10 * std::sqrt(3.0), 0}, {0, 10}},
      {"45 degrees through the steering point",
       [&](IUnknown** e) { return PixCreateChamferAngle(nullptr, a, b, 30, 30, q, 0, e); }, {60, 0}, {0, 60}},
  };
  for (const Case& c : cases) {
    IUnknown* chamfer = nullptr;
    ASSERT_EQ(c.create(&chamfer), S_OK) << c.what;
    auto [start, end] = Ends(chamfer);
    EXPECT_NEAR(start.x, c.onA.x, 1e-9) << c.what;
    EXPECT_NEAR(start.y, c.onA.y, 1e-9) << c.what;
    EXPECT_NEAR(end.x, c.onB.x, 1e-9) << c.what;
    EXPECT_NEAR(end.y, c.onB.y, 1e-9) << c.what;
    double setbackA = 0, setbackB = 0, angle = 0;
    ASSERT_EQ(PixGetChamferSetbackA(chamfer, a, b, &setbackA), S_OK);
    ASSERT_EQ(PixGetChamferSetbackB(chamfer, a, b, &setbackB), S_OK);
    ASSERT_EQ(PixGetChamferAngle(chamfer, a, b, &angle), S_OK);
    // With the corner at the origin a setback is the distance of the chamfer's end from it, so it
    // stays positive on the other side too: (-10, 0) reads back as 10.
    EXPECT_NEAR(setbackA, std::hypot(c.onA.x, c.onA.y), 1e-9) << c.what;
    EXPECT_NEAR(setbackB, std::hypot(c.onB.x, c.onB.y), 1e-9) << c.what;
    // The angle is the one at line a: setbacks 10 and 20 give atan2(20, 10), about 63.4 degrees.
    EXPECT_NEAR(angle, std::atan2(setbackB, setbackA), 1e-9) << c.what;
    chamfer->Release();
  }
}

TEST_F(PicturexChamfer, ASetbackAloneTakesTheChamferThroughTheSteeringPoint) {
  IUnknown* a = Line(0, 0, 100, 0);
  IUnknown* b = Line(0, 0, 0, 100);
  IUnknown* chamfer = nullptr;
  ASSERT_EQ(PixCreateChamferAB(nullptr, a, b, 30, 30, 10, 10, 0, &chamfer), S_OK);
  // The closing 0 reshapes the existing chamfer without placing it, so a and b keep their ends and
  // the later updates start from the same corner. From (50, 0) to (30, 30) the line rises 30 over
  // 20, hence 75 over the full 50.
  ASSERT_EQ(PixUpdateChamferA(nullptr, a, b, 30, 30, 50, 0, &chamfer, 0), S_OK);
  EXPECT_NEAR(Ends(chamfer).second.y, 75, 1e-9);  // through (30, 30) from (50, 0)
  // The mirrored case: a fixed end at (0, 50) on b sends the line through (30, 30) down to (75,
  // 0).
  ASSERT_EQ(PixUpdateChamferB(nullptr, a, b, 30, 30, 50, 0, &chamfer, 0), S_OK);
  EXPECT_NEAR(Ends(chamfer).first.x, 75, 1e-9);
  // From (20, 0) through (30, 30) the line climbs 3 per unit of x and so meets b's carrier at (0,
  // -60), across the corner from the steering point.
  EXPECT_EQ(PixUpdateChamferA(nullptr, a, b, 30, 30, 20, 0, &chamfer, 0), E_FAIL) << "no line from (20, 0) through";
  EXPECT_NEAR(Ends(chamfer).first.x, 75, 1e-9) << "a refusal changes nothing";
  chamfer->Release();
}

// The lines run in opposite senses relative to the corner, so trimming has to move a's start but
// b's end. The far ends are checked as well, since picking the wrong end would still leave one
// point on the chamfer.
TEST_F(PicturexChamfer, PlacingTrimsBothLinesToTheChamferAndRelatesTheThree) {
  IUnknown* a = Line(0, 0, 100, 0);
  IUnknown* b = Line(0, 100, 0, 0);  // runs toward the corner
  IUnknown* chamfer = nullptr;
  ASSERT_EQ(PixCreateChamferAB(nullptr, a, b, 30, 30, 10, 20, 0, &chamfer), S_OK);
  // The closing 1 asks for placement, which trims the lines and adds the relationship on top of
  // the reshaping.
  ASSERT_EQ(PixUpdateChamferAB(Root(), a, b, 30, 30, 10, 20, 0, &chamfer, 1), S_OK);
  EXPECT_NEAR(Ends(a).first.x, 10, 1e-9);
  EXPECT_NEAR(Ends(a).second.x, 100, 1e-9);
  EXPECT_NEAR(Ends(b).second.y, 20, 1e-9);
  EXPECT_NEAR(Ends(b).first.y, 100, 1e-9);
  // A fatal assertion inside a helper only returns from that helper; the wrapper makes it stop
  // this test too.
  ASSERT_NO_FATAL_FAILURE(ExpectCornerJoins(RelGetChamferInfo, chamfer, a, b));
  chamfer->Release();
}

TEST_F(PicturexChamfer, TheConnectionAtTheCutCornerGoesOtherRelationshipsStay) {
  IUnknown* a = Line(0, 0, 100, 0);
  IUnknown* b = Line(0, 0, 0, 100);
  IUnknown* c = Line(100, 0, 100, 100);
  // The second and fourth arguments pick a line's end, 0 for the start and 1 for the end: a and b
  // are joined at (0, 0), then a and c at (100, 0).
  ASSERT_EQ(RelAddConnectPoints(a, 0, b, 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddConnectPoints(a, 1, c, 0, nullptr, nullptr, 0), S_OK);
  IUnknown* chamfer = nullptr;
  ASSERT_EQ(PixCreateChamferAB(nullptr, a, b, 30, 30, 10, 20, 0, &chamfer), S_OK);
  ASSERT_EQ(PixUpdateChamferAB(Root(), a, b, 30, 30, 10, 20, 0, &chamfer, 1), S_OK);
  // Recomputing gives the solver a chance to act: a connection left between a and b would ask for
  // their trimmed ends, (10, 0) and (0, 20), to coincide again.
  EXPECT_EQ(EngRecompute(), S_OK);
  EXPECT_NEAR(Ends(a).first.x, 10, 1e-9) << "the solver does not pull the trimmed end back";
  LONG count = 0;
  LONG* types = nullptr;
  ASSERT_EQ(RelGetElementRelationships(a, &count, nullptr, nullptr, &types), S_OK);
  int connects = 0, chamfers = 0;
  for (LONG i = 0; i < count; ++i) {
    // Each comparison adds 1 or 0. Line a began with two connections, so one must be gone and one
    // chamfer added.
    connects += types[i] == static_cast<LONG>(solvekit::RelKind::Connect);
    chamfers += types[i] == static_cast<LONG>(solvekit::RelKind::Chamfer);
  }
  RelFreeRelationshipLists(0, nullptr, types, 0, nullptr, nullptr);
  EXPECT_EQ(connects, 1) << "the far corner's connection stays";
  EXPECT_EQ(chamfers, 1);
  chamfer->Release();
}

TEST_F(PicturexChamfer, TheCheckRefusesAnEndBeyondItsLinesReachAndParallelLinesHaveNoChamfer) {
  IUnknown* a = Line(0, 0, 5, 0);
  IUnknown* b = Line(0, 3, 0, 100);  // stops short of the corner: its stretch reaches it
  IUnknown* chamfer = nullptr;
  // Starts at neither expected answer, so the first comparison also proves that the check wrote a
  // result.
  LONG doesNotFit = -1;
  ASSERT_EQ(PixCreateChamferAB(nullptr, a, b, 3, 3, 4, 2, 0, &chamfer), S_OK);
  // The setback of 4 lies within a's length of 5. On b the chamfer ends at (0, 2), in the gap
  // between the corner and b's start at (0, 3), and that is accepted.
  ASSERT_EQ(PixCheckChamfer(chamfer, a, b, &doesNotFit), S_OK);
  EXPECT_EQ(doesNotFit, 0);
  // Reshaped without placement, so a still ends at (5, 0) when the check meets the new setback of
  // 10.
  ASSERT_EQ(PixUpdateChamferAB(nullptr, a, b, 3, 3, 10, 2, 0, &chamfer, 0), S_OK);
  ASSERT_EQ(PixCheckChamfer(chamfer, a, b, &doesNotFit), S_OK);
  EXPECT_EQ(doesNotFit, 1) << "(10, 0) lies beyond the first line's end";
  chamfer->Release();
  // Runs along y = 10 while a runs along y = 0, so their carriers have no corner to cut, and the
  // refusal must leave the output null.
  IUnknown* parallel = Line(0, 10, 100, 10);
  IUnknown* none = nullptr;
  EXPECT_EQ(PixCreateChamferAB(nullptr, a, parallel, 3, 3, 4, 2, 0, &none), E_FAIL);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace picturex::testing
