/*
 * Checks the predicates that decide whether a chamfer or a fillet arc fits its two neighbouring
 * curves. Small builders turn points, radii and turn fractions into planar lines and arcs, thin
 * wrappers pair the returned flag with the status, and tables of named cases run through them. The
 * pairing matters because there are two kinds of refusal: a contact outside a segment or sweep
 * gives 0 with status 0, while geometry that cannot form a single contact or a corner gives 0 with
 * a non-zero status. The last tests check a fillet against both neighbours at once, where only a
 * flag comes back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "geomspt/kalcrnsweep.h"
#include "planar/lines.h"

namespace {


// The check on the status is non-fatal: a failed construction is recorded and the test goes on
// with whatever line came out.
G2dLine Line(tagGPosition2d a, tagGPosition2d b) {
  G2dLine line{};
  int status = 0;
  G2dLineFromPoints(&line, &a, &b, &status);
  EXPECT_EQ(status, 0);
  return line;
}

// Arc about centre of the radius from fraction start to end of the turn, counter-clockwise
// (or clockwise when ccw is false: the minor half axis turned −90°).
G2dArc Arc(tagGPosition2d centre, double radius, double start, double end, bool ccw = true) {
  // Fractions run from the major towards the minor half axis, so flipping the minor one reverses
  // the sense: 0.125 lies at 45° when ccw is true and at −45° when it is false.
  return {{centre, {radius, 0.0}, {0.0, ccw ? radius : -radius}}, start, end};
}

// Takes degrees about the origin, whereas Arc takes fractions of a turn: 45 here is 0.125 there.
tagGPosition2d Polar(double radius, double degrees) {
  return {radius * std::cos(degrees * std::numbers::pi / 180), radius * std::sin(degrees * std::numbers::pi / 180)};
}

struct Result {
  int passed;
  int status;
};

void ExpectResult(Result actual, Result expected) {
  EXPECT_EQ(actual.passed, expected.passed);
  EXPECT_EQ(actual.status, expected.status);
}

// ---- chamfer between two lines ----
// The corner lies at the origin, beyond the start of both segments: q runs (2, 0)–(10, 0), r (0, 2)–(0, 10).

Result Corner(G2dLine p, KalCornerBounds bounds = KalCornerBounds::Strict) {
  const G2dLine q = Line({2, 0}, {10, 0});
  const G2dLine r = Line({0, 2}, {0, 10});
  // Seeded with −1 so that a call which leaves the status unwritten cannot pass for the expected
  // 0.
  int status = -1;
  const int passed = IsValidCorner(&p, &q, &r, &status, bounds);
  return {passed, status};
}

TEST(geomspt_Corner, AChamferFitsWhenItCutsBothLinesInsideOrBeforeTheCorner) {
  struct Case {
    std::string name;
    G2dLine chamfer;
    Result strict;
    Result inclusive;
  };
  // Each chamfer is judged by where it cuts the two axes. From (4, 0) to (0, 4) it cuts q at 4,
  // inside 2 to 10, and r likewise; at 12 it is past the far end, and one such cut is enough to
  // refuse. Cuts exactly at 2 or 10 are the only cases where Strict and Inclusive differ. A miss
  // keeps status 0.
  const Case cases[] = {
      {"inside both segments", Line({4, 0}, {0, 4}), {1, 0}, {1, 0}},
      {"between segments and corner", Line({1, 0}, {0, 1}), {1, 0}, {1, 0}},
      {"beyond q's far end", Line({12, 0}, {0, 12}), {0, 0}, {0, 0}},
      {"inside q, beyond r's far end", Line({4, 0}, {0, 12}), {0, 0}, {0, 0}},
      {"on the segments' start", Line({2, 0}, {0, 2}), {0, 0}, {1, 0}},
      {"on q's far end", Line({10, 0}, {0, 10}), {0, 0}, {1, 0}},
      {"on the far side of the corner", Line({-1, 0}, {0, -1}), {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result strict = Corner(c.chamfer);
    EXPECT_EQ(strict.passed, c.strict.passed);
    EXPECT_EQ(strict.status, c.strict.status);
    const Result inclusive = Corner(c.chamfer, KalCornerBounds::Inclusive);
    EXPECT_EQ(inclusive.passed, c.inclusive.passed);
    EXPECT_EQ(inclusive.status, c.inclusive.status);
  }
}

TEST(geomspt_Corner, DegenerateCornersAreRejected) {
  struct Case {
    std::string name;
    G2dLine p, q, r;
    int status;
  };
  const G2dLine q = Line({2, 0}, {10, 0});
  const G2dLine r = Line({0, 2}, {0, 10});
  // The first two chamfers run through the origin in opposite directions, so the order of the end
  // points must not matter. The last one is written out with a zero direction vector and expects
  // status 1 instead of the geometry rejection.
  const Case cases[] = {
      {"chamfer through the corner", Line({0, 0}, {3, 3}), q, r, KAL_GEOMETRY_REJECTED},
      {"chamfer ending on the corner", Line({3, 3}, {0, 0}), q, r, KAL_GEOMETRY_REJECTED},
      {"parallel lines", Line({4, 0}, {0, 4}), q, Line({0, 5}, {10, 5}), KAL_GEOMETRY_REJECTED},
      {"coincident lines", Line({4, 0}, {0, 4}), q, Line({-5, 0}, {1, 0}), KAL_GEOMETRY_REJECTED},
      {"chamfer parallel to q", Line({0, 3}, {5, 3}), q, r, KAL_GEOMETRY_REJECTED},
      {"chamfer of no direction", G2dLine{{1, 1}, {0, 0}, 0, 1}, q, r, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = -1;
    EXPECT_EQ(IsValidCorner(&c.p, &c.q, &c.r, &status), 0);
    EXPECT_EQ(status, c.status);
  }
}

// ---- fillet arc against a line ----

Result InSegment(const G2dArc& arc, const G2dLine& line) {
  int status = -1;
  const int passed = IsIntersectionInSegment(&arc, &line, &status);
  return {passed, status};
}

TEST(geomspt_Segment, AFilletArcMustTouchTheLineOnceInsideItsSegment) {
  struct Case {
    std::string name;
    G2dArc arc;
    G2dLine line;
    Result expected;
  };
  const G2dLine line = Line({-5, 0}, {5, 0});
  // A circle of radius 1 centred at height 1 touches the x axis once, directly below its centre;
  // at height 0.5 it cuts twice and at height 3 not at all. In the second case the contact is at
  // 270° while the arc sweeps only 0° to 90°, and it still passes: the contact is held against the
  // line's segment, not the fillet's own sweep. A contact on the segment's start is refused.
  const Case cases[] = {
      {"tangent inside", Arc({0, 1}, 1, 0.5, 0.75), line, {1, 0}},
      {"tangent inside, contact outside the arc's own sweep", Arc({1, 1}, 1, 0.0, 0.25), line, {1, 0}},
      {"tangent at the segment's start", Arc({0, 1}, 1, 0.5, 0.75), Line({0, 0}, {10, 0}), {0, 0}},
      {"tangent beyond the segment", Arc({8, 1}, 1, 0.5, 0.75), line, {0, 0}},
      {"crossing twice", Arc({0, 0.5}, 1, 0.5, 0.75), line, {0, KAL_GEOMETRY_REJECTED}},
      {"apart", Arc({0, 3}, 1, 0.5, 0.75), line, {0, KAL_GEOMETRY_REJECTED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectResult(InSegment(c.arc, c.line), c.expected);
  }
}

// ---- fillet arc against an arc ----
// The neighbour: radius 5 about the origin; fillets of radius 1 touch it from inside.

Result InSweep(const G2dArc& fillet, const G2dArc& neighbour) {
  int status = -1;
  const int passed = IsPointInArcSweep(&fillet, &neighbour, &status);
  return {passed, status};
}

// The centre lies 4 from the origin, so with radius 1 the fillet reaches exactly 5 and touches the
// neighbour's circle from inside, at the given angle. Its own sweep stays 0° to 180° whatever the
// angle, so a contact at −45° lies outside it.
G2dArc FilletTouchingAt(double degrees) {
  const tagGPosition2d centre = Polar(4, degrees);
  return Arc(centre, 1, 0.0, 0.5);
}

TEST(geomspt_Sweep, AFilletMustTouchTheNeighbourArcInsideItsSweep) {
  struct Case {
    std::string name;
    G2dArc fillet;
    G2dArc neighbour;
    Result expected;
  };
  const G2dArc quarter = Arc({0, 0}, 5, 0.0, 0.25);                    // 0° to 90° counter-clockwise
  const G2dArc clockwise = Arc({0, 0}, 5, 0.0, 0.25, false);           // 0° to −90°
  // The end fraction exceeds 1, so a contact at 10° (about 0.028) has to be recognised as 1.028 to
  // fall between 0.875 and 1.125.
  const G2dArc acrossZero = Arc({0, 0}, 5, 0.875, 1.125);              // −45° to 45°
  const Case cases[] = {
      {"inside the sweep", FilletTouchingAt(45), quarter, {1, 0}},
      {"outside the sweep", FilletTouchingAt(135), quarter, {0, 0}},
      {"just inside the end", FilletTouchingAt(89), quarter, {1, 0}},
      {"just beyond the end", FilletTouchingAt(91), quarter, {0, 0}},
      {"clockwise neighbour, inside", FilletTouchingAt(-45), clockwise, {1, 0}},
      {"clockwise neighbour, on the mirrored side", FilletTouchingAt(45), clockwise, {0, 0}},
      {"sweep across zero", FilletTouchingAt(10), acrossZero, {1, 0}},
      {"crossing the neighbour", Arc(Polar(5, 45), 1, 0.0, 0.5), quarter, {0, KAL_GEOMETRY_REJECTED}},
      {"apart from the neighbour", Arc({0, 0.5}, 1, 0.0, 0.5), quarter, {0, KAL_GEOMETRY_REJECTED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectResult(InSweep(c.fillet, c.neighbour), c.expected);
  }
}

TEST(geomspt_Sweep, AContactOnTheStartAngleIsOutsideTheSweep) {
  // The contact at 0° (where the neighbour starts) counts as a full turn away, not as zero.
  const G2dArc neighbour = Arc({0, 0}, 5, 0.0, 0.25);
  const G2dArc fillet = Arc({4, 0}, 1, 0.0, 0.5);
  ExpectResult(InSweep(fillet, neighbour), {0, 0});
}

TEST(geomspt_Sweep, AnArcOfZeroSweepIsAPlanarFailure) {
  const G2dArc neighbour = Arc({0, 0}, 5, 0.0, 0.25);
  const G2dArc empty = Arc(Polar(4, 45), 1, 0.25, 0.25);
  // Starts at 0 so that the non-zero expectations hold only if the call itself writes a failure.
  int status = 0;
  EXPECT_EQ(IsPointInArcSweep(&empty, &neighbour, &status), 0);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, KAL_GEOMETRY_REJECTED);
  // Without this reset the failure left by the first call would satisfy the check below.
  status = 0;
  const G2dArc fillet = FilletTouchingAt(45);
  // Here the empty arc is the neighbour and shares the fillet's centre and radius; only a non-zero
  // status is required, not a particular kind.
  EXPECT_EQ(IsPointInArcSweep(&fillet, &empty, &status), 0);
  EXPECT_NE(status, 0);
}

}  // namespace

// ---- fillet against both neighbours ----

TEST(geomspt_Fillet, OnlyLineAndArcNeighboursAreTestedAndEachMustPass) {
  G2dLine line = Line({-5, 0}, {5, 0});
  G2dLine shortLine = Line({2, 0}, {5, 0});
  G2dArc quarter = Arc({0, 0}, 5, 0.0, 0.25);
  // The same circle as the quarter arc's, but passed as an ellipse: the kind decides whether a
  // neighbour is tested. The fillet at the line reaches only 2 from the origin and never touches
  // this circle, so testing it would turn the passing cases into refusals.
  G2dEllipse circle{{0, 0}, {5, 0}, {0, 5}};
  // The curve references below point into these buffers, which must outlive them; the kind given
  // with each has to match the member filled here.
  tagGCurve2d lineBuffer{.line = line}, shortBuffer{.line = shortLine}, arcBuffer{.arc = quarter},
      circleBuffer{.ellipse = circle};
  const G2dCurveRef onLine{&lineBuffer, G2D_KIND_LINE}, beyondLine{&shortBuffer, G2D_KIND_LINE},
      onArc{&arcBuffer, G2D_KIND_ARC}, untested{&circleBuffer, G2D_KIND_ELLIPSE};
  const G2dArc touchingLine = Arc({0, 1}, 1, 0.5, 0.75);  // touches the line at the origin
  // Its lowest possible point is about 2.83 − 1 = 1.83 above the x axis, so it cannot touch the
  // line.
  const G2dArc insideArc = FilletTouchingAt(45);
  struct Case {
    std::string name;
    const G2dArc* arc;
    const G2dCurveRef *a, *b;
    int valid;
  };
  const Case cases[] = {
      {"line passes, circle untested", &touchingLine, &onLine, &untested, 1},
      {"circle untested, line passes", &touchingLine, &untested, &onLine, 1},
      {"circle untested, line touched outside its segment", &touchingLine, &untested, &beyondLine, 0},
      {"line touched outside its segment, circle untested", &touchingLine, &beyondLine, &untested, 0},
      {"two untested neighbours", &touchingLine, &untested, &untested, 1},
      {"arc neighbour passes", &insideArc, &onArc, &untested, 1},
      {"arc neighbour passes, line never touched", &insideArc, &onArc, &onLine, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFilletArcValid(c.arc, c.a, c.b), c.valid) << c.name;
}

// The fillet command's form: an arc of either sense that fits a line and an arc neighbour
// of either sense, and the same arc against a line that ends before the contact or an arc
// whose sweep ends before it.
TEST(geomspt_Fillet, AFilletArcOnCurvesFitsBothOrIsRefused) {
  const tagGPosition2d centre = Polar(4, 45);  // touches radius 5 about the origin at 45°
  // The fillet's point at 135°, about (2.12, 3.54). The direction below is at 45°, perpendicular
  // to that radius, which makes the line through this point tangent to the fillet.
  const tagGPosition2d touch = {centre.x + std::cos(3 * std::numbers::pi / 4), centre.y + std::sin(3 * std::numbers::pi / 4)};
  const tagGPosition2d along = {std::cos(std::numbers::pi / 4), std::sin(std::numbers::pi / 4)};
  auto at = [&](double s) { return tagGPosition2d{touch.x + s * along.x, touch.y + s * along.y}; };
  // The contact is at s = 0: the first line has it in its middle, the second starts half a unit
  // past it.
  tagGCurve2d through{.line = Line(at(-3), at(3))}, endsBefore{.line = Line(at(0.5), at(5))};
  // Clockwise fractions 0.75 to 1.0 run from 90° back to 0°, so both arcs cover the same quarter
  // in opposite senses.
  tagGCurve2d quarter{.arc = Arc({0, 0}, 5, 0.0, 0.25)}, clockwiseQuarter{.arc = Arc({0, 0}, 5, 0.75, 1.0, false)};
  // Covers 60° to 90°, which leaves out the contact at 45°.
  tagGCurve2d lateSweep{.arc = Arc({0, 0}, 5, 1.0 / 6, 0.25)};
  const G2dCurveRef line{&through, G2D_KIND_LINE}, shortLine{&endsBefore, G2D_KIND_LINE};
  const G2dCurveRef arc{&quarter, G2D_KIND_ARC}, clockwiseArc{&clockwiseQuarter, G2D_KIND_ARC};
  const G2dCurveRef late{&lateSweep, G2D_KIND_ARC};
  // The counter-clockwise half contains both contacts, at 45° and 135°; the clockwise one runs
  // from 0° to −180° and contains neither, yet is expected to fit when the neighbours do.
  const G2dArc counterClockwise = Arc(centre, 1, 0.0, 0.5), clockwise = Arc(centre, 1, 0.0, 0.5, false);
  struct Case {
    std::string name;
    G2dArc fillet;
    const G2dCurveRef *a, *b;
    int fits;
  } cases[] = {
      {"counter-clockwise arc, line and arc", counterClockwise, &line, &arc, 1},
      {"clockwise arc, arc and line", clockwise, &arc, &line, 1},
      {"clockwise neighbour arc", counterClockwise, &line, &clockwiseArc, 1},
      {"a line ending before the contact", counterClockwise, &shortLine, &arc, 0},
      {"an arc whose sweep starts after the contact", clockwise, &line, &late, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFilletArcOnCurves(c.fillet, c.a, c.b), c.fits) << c.name;
}
