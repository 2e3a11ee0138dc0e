// Ellipses, circles, arcs and rectangles: conventions callers rely on, main paths and degenerate input.
#include <cstring>

#include "test_util.h"

using namespace planar_test;

TEST(PlanarEllipses, FromCenterAxesTakesFullAxisLengths) {
  P c{1, 2};
  G2dEllipse e{};
  int st = -1;
  // The lengths passed are full axes, 10 and 4, while the getters answer half axes, so 5 and 2 are
  // expected below. The angle π/2 turns the major axis from +x to +y.
  G2dEllipseFromCenterAxes(&c, 10.0, 4.0, kPi / 2, &e, &st);
  ASSERT_EQ(st, 0);
  double a = 0, b = 0;
  G2dEllipseMajorRadius(&e, &a, &st);
  G2dEllipseMinorRadius(&e, &b, &st);
  EXPECT_DOUBLE_EQ(a, 5.0);
  EXPECT_DOUBLE_EQ(b, 2.0);
  P centre, major, minor, p0;
  G2dEllipseCenter(&e, &centre, &st);
  G2dEllipseMajorAxis(&e, &major, &st);
  G2dEllipseMinorAxis(&e, &minor, &st);
  EXPECT_TRUE(Near(centre, c));
  EXPECT_TRUE(Near(major, {0, 5}));
  EXPECT_TRUE(Near(minor, {-2, 0}));  // counter-clockwise: major turned +90°
  // Angle 0 is the tip of the major half axis: centre (1, 2) plus (0, 5) gives (1, 7).
  G2dEllipsePointAtAngle(&e, 0.0, &p0, &st);
  EXPECT_TRUE(Near(p0, {1, 7}));
  // A circle is the ellipse with equal axes; its radius is half the given length.
  G2dEllipse circle = Circle({0, 0}, 3.0);
  G2dEllipseMajorRadius(&circle, &a, &st);
  EXPECT_DOUBLE_EQ(a, 3.0);
}

TEST(PlanarEllipses, LongerMinorSwapsRolesAndDegenerateAxesFail) {
  P c{0, 0};
  G2dEllipse e{};
  int st = -1;
  // The axis along the given angle is the shorter one here, with half lengths 1 along x and 3
  // along y. The record stores the longer one as major, so major becomes (0, 3).
  G2dEllipseFromCenterAxes(&c, 2.0, 6.0, 0.0, &e, &st);
  ASSERT_EQ(st, 0);
  double a = 0;
  G2dEllipseMajorRadius(&e, &a, &st);
  EXPECT_DOUBLE_EQ(a, 3.0);
  P q;
  // Angles count from the stored major axis. Without the swap the point at π would be (-1, 0);
  // with it the point is the far tip of the 3-long half axis.
  G2dEllipsePointAtAngle(&e, kPi, &q, &st);
  EXPECT_TRUE(Near(q, {0, -3}));  // the point at π moved: callers see the roles change
  // An axis need not be exactly zero to be refused: 1e-7 falls under the tolerance as well. The
  // status is reset to 0 before the call, so a code left from an earlier round cannot satisfy the
  // check.
  for (double bad : {0.0, 1e-7}) {
    st = 0;
    G2dEllipseFromCenterAxes(&c, 2.0, bad, 0.0, &e, &st);
    EXPECT_EQ(st, G2D_DEGENERATE);
  }
  // A value that is not a number is a bad argument, which callers can tell apart from a
  // well-formed but degenerate size.
  G2dEllipseFromCenterAxes(&c, NAN, 1.0, 0.0, &e, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
}

TEST(PlanarEllipses, SettersScaleAboutTheCentreAndSenseMirrors) {
  P c{0, 0};
  G2dEllipse e{};
  int st = -1, valid = 0;
  G2dEllipseFromCenterAxes(&c, 8.0, 4.0, 0.3, &e, &st);
  // The half axes start as 4 and 2. Setting the major radius gives 6, and the ratio 0.5 then fixes
  // the minor at 6 * 0.5 = 3. The ratio is applied last, so the result does not depend on what the
  // first setter does to the minor axis.
  G2dEllipseSetMajorRadius(&e, 6.0, &st);
  G2dEllipseSetAxisRatio(&e, 0.5, &st);
  double a = 0, b = 0;
  G2dEllipseMajorRadius(&e, &a, &st);
  G2dEllipseMinorRadius(&e, &b, &st);
  EXPECT_NEAR(a, 6.0, 1e-12);
  EXPECT_NEAR(b, 3.0, 1e-12);
  // A zero ratio would flatten the ellipse to a segment. The same record is used further down and
  // must still be valid there, so the refused call may not leave a collapsed minor axis behind.
  G2dEllipseSetAxisRatio(&e, 0.0, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  P nc{5, 5};
  G2dEllipseSetCenter(&e, &nc, &st);
  EXPECT_TRUE(Near(e.centre, nc));
  G2dEllipseSetSense(&e, 0, &st);
  // The sign of the cross product major × minor carries the sense: positive is counter-clockwise,
  // negative clockwise. With half axes 6 and 3 it is about -18 here, and a clockwise record still
  // counts as valid.
  EXPECT_LT(e.major.x * e.minor.y - e.major.y * e.minor.x, 0.0);
  G2dEllipseIsValid(&e, &valid, &st);
  EXPECT_EQ(valid, 1);
  G2dEllipse skew = e;
  // Parallel half axes make the cross product zero, so they span no ellipse although neither of
  // them has zero length.
  skew.minor = skew.major;
  G2dEllipseIsValid(&skew, &valid, &st);
  EXPECT_EQ(valid, 0);
}

TEST(PlanarEllipses, IsCircleTellsEqualHalfAxesAndReadsAnArcRecord) {
  struct Case {
    G2dEllipse ellipse;
    // The rows cover a plain circle, one whose axes are turned a quarter about another centre,
    // half axes that differ by 3e-6, which is already too much for a circle, and a clear ellipse.
    int isCircle;
  } cases[] = {
      {{{0, 0}, {3, 0}, {0, 3}}, 1},
      {{{5, 5}, {0, 2}, {-2, 0}}, 1},
      {{{0, 0}, {3, 0}, {0, 3 * (1 + 1e-6)}}, 0},
      {{{0, 0}, {4, 0}, {0, 1}}, 0},
  };
  for (const Case& c : cases) {
    int isCircle = -1, st = -1;
    G2dEllipseIsCircle(&c.ellipse, &isCircle, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(isCircle, c.isCircle) << c.ellipse.minor.y;
  }
  const G2dArc arc{{{0, 0}, {2, 0}, {0, 1}}, 0.0, 0.25};
  int isCircle = -1, st = -1;
  G2dEllipseIsCircle(&arc.ellipse, &isCircle, &st);
  EXPECT_EQ(isCircle, 0);
  // Both half axes have the same length, zero, yet the answer is an error status and not "circle".
  const G2dEllipse degenerate{{0, 0}, {0, 0}, {0, 0}};
  G2dEllipseIsCircle(&degenerate, &isCircle, &st);
  EXPECT_NE(st, 0);
  G2dEllipseIsCircle(&arc.ellipse, nullptr, &st);
  EXPECT_NE(st, 0);
}

TEST(PlanarEllipses, CircleFromThreePoints) {
  struct Case {
    P a, b, c;
    int status;
    P centre;
    double r;
  };
  // The second row is the first one moved by 1000, so the 1e-9 tolerance also has to hold away
  // from the origin. The last row has two equal points; any such triple is collinear too, and the
  // coincidence is what gets reported.
  const Case cases[] = {
      {{1, 0}, {0, 1}, {-1, 0}, 0, {0, 0}, 1.0},
      {{1001, 1000}, {1000, 1001}, {999, 1000}, 0, {1000, 1000}, 1.0},
      {{0, 0}, {1, 1}, {2, 2}, G2D_NO_SUCH_CURVE, {}, 0},
      {{0, 0}, {0, 0}, {2, 2}, G2D_DEGENERATE, {}, 0},
  };
  for (const auto& c : cases) {
    G2dEllipse e{};
    int st = -1;
    G2dCircleFromThreePoints(&c.a, &c.b, &c.c, &e, &st);
    EXPECT_EQ(st, c.status);
    if (st == 0) {
      EXPECT_TRUE(Near(e.centre, c.centre));
      // The radius is read as the length of the major vector, because the direction in which the
      // constructor lays that vector is not part of the expectation.
      EXPECT_NEAR(std::hypot(e.major.x, e.major.y), c.r, 1e-9);
    }
  }
}

TEST(PlanarArcs, FirstBytesAreTheCircleRecordAndSweepIsLaidOffFromTheStart) {
  P c{2, 3};
  G2dEllipse circle = Circle(c, 5.0);
  int st = -1;
  G2dEllipseSetSense(&circle, 1, &st);
  G2dArc arc{};
  std::memcpy(&arc, &circle, sizeof(circle));
  // Start and end are fractions of a full turn, not radians: 0 to 1 is the whole circle and reads
  // back as a sweep of 2π.
  arc.start = 0.0;
  arc.end = 1.0;
  double sweep = 0;
  G2dArcSweepAngle(&arc, &sweep, &st);
  EXPECT_NEAR(sweep, 2 * kPi, 1e-12);
  // The start stays at (2 + 5, 3) = (7, 3), and a quarter turn counter-clockwise puts the end at
  // (2, 3 + 5) = (2, 8).
  G2dArcSetSweepAngle(&arc, kPi / 2, &st);
  ASSERT_EQ(st, 0);
  G2dArcSweepAngle(&arc, &sweep, &st);
  EXPECT_NEAR(sweep, kPi / 2, 1e-12);
  P s, e;
  G2dArcEndPoints(&arc, &s, &e, &st);
  EXPECT_TRUE(Near(s, {7, 3}));
  EXPECT_TRUE(Near(e, {2, 8}));
  // A positive sweep on a counter-clockwise arc may change the fractions but not one byte of the
  // leading ellipse record.
  EXPECT_EQ(std::memcmp(&arc, &circle, sizeof(circle)), 0);
  P centre;
  G2dArcCenter(&arc, &centre, &st);
  EXPECT_TRUE(Near(centre, c));
  G2dArcSetSweepAngle(&arc, 0.0, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
}

TEST(PlanarArcs, ConstructionsAndTheirDegenerateInput) {
  struct Case {
    const char* name;
    P a, b, c;
    int status;
    P centre;
    char sense;
  };
  // The points are start, end and the point passed through, in that order. The third one picks the
  // side: over (0, 1) the arc runs counter-clockwise, sense 1, and over (0, -1) clockwise, sense
  // 0.
  const Case cases[] = {
      {"through upper point", {1, 0}, {-1, 0}, {0, 1}, 0, {0, 0}, 1},
      {"through lower point", {1, 0}, {-1, 0}, {0, -1}, 0, {0, 0}, 0},
      {"collinear", {0, 0}, {2, 0}, {1, 0}, G2D_NO_SUCH_CURVE, {}, 0},
      {"coincident", {0, 0}, {0, 0}, {1, 1}, G2D_DEGENERATE, {}, 0},
  };
  for (const auto& c : cases) {
    G2dArc arc{};
    int st = -1;
    G2dArcFromThreePoints(&c.a, &c.b, &c.c, &arc, &st);
    EXPECT_EQ(st, c.status) << c.name;
    if (st != 0) continue;
    P s, e, centre;
    char sense = -1;
    G2dArcEndPoints(&arc, &s, &e, &st);
    G2dArcCenter(&arc, &centre, &st);
    G2dArcGetSense(&arc, &sense, &st);
    EXPECT_TRUE(Near(s, c.a) && Near(e, c.b) && Near(centre, c.centre)) << c.name;
    EXPECT_EQ(sense, c.sense) << c.name;
    P mid;
    // The through points of the successful rows lie halfway between the ends, so the middle of the
    // arc must hit them.
    G2dArcPointAtFraction(&arc, 0.5, &mid, &st);
    EXPECT_TRUE(Near(mid, c.c)) << c.name;
  }
  G2dArc arc{};
  P centre{0, 0}, start{0, 0}, end{1, 1};
  int st = -1;
  // The start lies on the centre, which leaves a radius of zero.
  G2dArcFromCenterStartEnd(&centre, &start, &end, &arc, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
}

TEST(PlanarArcs, CentreStartEndIsCounterClockwiseAndSenseKeepsTheEnds) {
  G2dArc arc = ArcCSE({0, 0}, {1, 0}, {0, 2});  // end taken by direction
  int st = -1;
  double sweep = 0, s = 0, e = 0;
  G2dArcSweepAngle(&arc, &sweep, &st);
  EXPECT_NEAR(sweep, kPi / 2, 1e-12);
  G2dArcAngles(&arc, &s, &e, &st);
  EXPECT_NEAR(s, 0.0, 1e-12);
  EXPECT_NEAR(e, kPi / 2, 1e-12);
  // Changing the sense keeps both ends and takes the other way round: from (1, 0) clockwise to (0,
  // 1) is 2π - π/2 = 1.5π.
  G2dArcSetSense(&arc, 0, &st);
  P ps, pe;
  G2dArcEndPoints(&arc, &ps, &pe, &st);
  EXPECT_TRUE(Near(ps, {1, 0}) && Near(pe, {0, 1}));
  G2dArcSweepAngle(&arc, &sweep, &st);
  EXPECT_NEAR(sweep, 1.5 * kPi, 1e-12);
  P mid;
  // Half of the 1.5π sweep, taken clockwise from angle 0, ends at -135°, which is the point
  // expected below.
  G2dArcPointAtSweepFraction(&arc, 0.5, &mid, &st);
  EXPECT_TRUE(Near(mid, {-std::sqrt(0.5), -std::sqrt(0.5)}));
  // Angles stay counter-clockwise whatever the sense.
  G2dArcAngles(&arc, &s, &e, &st);
  EXPECT_NEAR(e, kPi / 2, 1e-12);
  double phi = 0;
  P q{-3, 0};
  // The point need not lie on the arc; its direction from the centre gives the angle. The centre
  // itself has no direction, hence the degenerate status further down.
  G2dArcAngleOfPoint(&arc, &q, &phi, &st);
  EXPECT_NEAR(phi, kPi, 1e-12);
  P centre{0, 0};
  G2dArcAngleOfPoint(&arc, &centre, &phi, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  // The tangent at the end runs along the travel (clockwise here).
  P t;
  G2dArcEndTangent(&arc, 1, &t, &st);
  EXPECT_TRUE(Near(t, {1, 0}));
  // A negative sweep reverses the sense about the start.
  G2dArc b = ArcCSE({0, 0}, {1, 0}, {0, 1});
  G2dArcSetSweepAngle(&b, -kPi / 2, &st);
  G2dArcEndPoints(&b, &ps, &pe, &st);
  EXPECT_TRUE(Near(ps, {1, 0}) && Near(pe, {0, -1}));
}

TEST(PlanarArcs, RadiusConstructions) {
  P p0{-1, 0}, p1{1, 0}, below{0, -0.5}, above{0, 5};
  P centres[2];
  int index = -1, st = -1;
  // Half the chord is 1 and the radius 2, so the centres lie √(4 - 1) = √3 off the chord. The
  // first entry is the centre left of p0->p1, the second the one on the right.
  G2dCircleCentersFromEndsRadius(&p0, &p1, 2.0, &below, centres, &index, &st);
  ASSERT_EQ(st, 0);
  double h = std::sqrt(3.0);
  EXPECT_TRUE(Near(centres[0], {0, h}) && Near(centres[1], {0, -h}));
  EXPECT_EQ(index, 1) << "(0, -0.5) lies right of p0->p1, the side of the lower centre";
  // The side, not the nearer circle, decides, however close to the chord the point is.
  for (P side : {P{0, 1e-6}, P{0.9, 0.01}, P{0, 4}, P{-3, 0.5}}) {
    G2dCircleCentersFromEndsRadius(&p0, &p1, 2.0, &side, centres, &index, &st);
    EXPECT_EQ(index, 0) << side.x << ", " << side.y;
    const P mirrored{side.x, -side.y};
    G2dCircleCentersFromEndsRadius(&p0, &p1, 2.0, &mirrored, centres, &index, &st);
    EXPECT_EQ(index, 1) << mirrored.x << ", " << mirrored.y;
  }
  // A radius of 0.5 spans at most a diameter of 1, less than the chord of 2, so no circle exists.
  // Equal end points are a separate failure, since they give no chord direction at all.
  G2dCircleCentersFromEndsRadius(&p0, &p1, 0.5, &below, centres, &index, &st);
  EXPECT_EQ(st, G2D_NO_SUCH_CURVE);
  G2dCircleCentersFromEndsRadius(&p0, &p0, 2.0, &below, centres, &index, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  // Chord exactly the diameter: one centre.
  G2dCircleCentersFromEndsRadius(&p0, &p1, 1.0, &below, centres, &index, &st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Near(centres[0], {0, 0}) && Near(centres[1], {0, 0}));
  // The arc through the reference: the major arc about the upper centre reaches (0, h + 2).
  G2dArc arc{};
  // The chord subtends 60° at either centre, as half of it over the radius is 1/2. The minor arc
  // therefore sweeps 60° and the major one 300°, and the latter is the arc that comes near (0, 5).
  G2dArcFromStartRadiusEnd(&p0, 2.0, &p1, &above, &arc, &st);
  ASSERT_EQ(st, 0);
  P centre;
  G2dArcCenter(&arc, &centre, &st);
  EXPECT_TRUE(Near(centre, {0, h}));
  double sweep = 0;
  G2dArcSweepAngle(&arc, &sweep, &st);
  EXPECT_GT(sweep, kPi);
  // With the reference on the chord the minor arc counter-clockwise about the left centre.
  G2dArcFromStartRadiusEnd(&p0, 2.0, &p1, &p1, &arc, &st);
  G2dArcSweepAngle(&arc, &sweep, &st);
  EXPECT_LT(sweep, kPi);
  char sense = -1;
  G2dArcGetSense(&arc, &sense, &st);
  EXPECT_EQ(sense, 1);
  P c;
  // The same reference made G2dCircleCentersFromEndsRadius choose the lower centre. Here the arc
  // nearer to the reference decides and not the side of the centre, so the two functions answer
  // differently and cannot replace each other.
  G2dArcCenterFromEndsRadius(&p0, &p1, 2.0, &below, &c, &st);
  EXPECT_TRUE(Near(c, {0, h}));  // the minor arc about the upper centre bulges down to (0, h − 2)
  G2dArcCenterFromEndsRadius(&p0, &p1, 0.1, &below, &c, &st);
  EXPECT_EQ(st, G2D_NO_SUCH_CURVE);
}

TEST(PlanarArcs, TangentToLineAtPoint) {
  G2dLine l = Line({0, 0}, {1, 0});
  P t{0, 0}, end{1, 1};
  G2dArc arc{};
  int st = -1;
  // The centre lies on the normal at the tangent point, at (0, k), equally far from (0, 0) and (1,
  // 1). That gives 1 + (1 - k)² = k², so k = 1.
  G2dArcTangentToLineAtPoint(&l, &t, &end, &arc, &st);
  ASSERT_EQ(st, 0);
  P centre, tangent;
  G2dArcCenter(&arc, &centre, &st);
  EXPECT_TRUE(Near(centre, {0, 1}));
  G2dArcEndTangent(&arc, 0, &tangent, &st);
  EXPECT_TRUE(Near(tangent, {1, 0}));
  P below{1, -1};
  // With the end below the line the arc bends the other way, but it still leaves along the line's
  // direction, so the start tangent is unchanged.
  G2dArcTangentToLineAtPoint(&l, &t, &below, &arc, &st);
  G2dArcEndTangent(&arc, 0, &tangent, &st);
  EXPECT_TRUE(Near(tangent, {1, 0}));
  P onLine{5, 0};
  // An end on the line itself would need an infinite radius, so there is no arc. An end equal to
  // the tangent point is reported as degenerate instead.
  G2dArcTangentToLineAtPoint(&l, &t, &onLine, &arc, &st);
  EXPECT_EQ(st, G2D_NO_SUCH_CURVE);
  G2dArcTangentToLineAtPoint(&l, &t, &t, &arc, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
}

TEST(PlanarArcs, SetEndPointsRadiiValidityAndArcArcContact) {
  G2dArc arc = ArcCSE({0, 0}, {2, 0}, {0, 2});
  P s{0, 5}, e{-3, 0};
  int st = -1, valid = 0;
  // The new ends need not lie on the circle. Their directions from the centre are used and the
  // radius 2 is kept, so (0, 5) becomes (0, 2) and (-3, 0) becomes (-2, 0).
  G2dArcSetEndPoints(&arc, &s, &e, &st);
  P ps, pe;
  G2dArcEndPoints(&arc, &ps, &pe, &st);
  EXPECT_TRUE(Near(ps, {0, 2}) && Near(pe, {-2, 0}));
  G2dArcSetMajorRadius(&arc, 4.0, &st);
  G2dArcSetMinorRadius(&arc, 4.0, &st);
  G2dArcEndPoints(&arc, &ps, &pe, &st);
  EXPECT_TRUE(Near(ps, {0, 4}) && Near(pe, {-4, 0}));
  G2dArcIsValid(&arc, &valid, &st);
  EXPECT_EQ(valid, 1);
  G2dArc bad = arc;
  // Equal fractions mean an empty arc, not a full turn; a full turn is written as 0 to 1.
  bad.end = bad.start;
  G2dArcIsValid(&bad, &valid, &st);
  EXPECT_EQ(valid, 0);
  double sweep = 0;
  G2dArcSweepAngle(&bad, &sweep, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  // A fillet arc touching a neighbour circle: one contact point on the line of centres.
  G2dArc big = ArcCSE({0, 0}, {3, 0}, {0, 3});
  G2dArc fillet = ArcCSE({4, 0}, {3, 0}, {4, 1});
  P mid, contact;
  int count = -1;
  G2dArcPointAtFraction(&fillet, 0.5, &mid, &st);
  // The centres are 4 apart, the sum of the radii 3 and 1, so the circles touch from outside at
  // (3, 0).
  G2dArcArcProjectPoint(&fillet, &big, &mid, &count, &contact, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(Near(contact, {3, 0}));
  G2dArc crossing = ArcCSE({3, 0}, {4, 0}, {3, 1});
  // The full circles decide, not the arcs' extents: they meet at x = 17/6, y ≈ ±0.99, and the
  // lower point is outside the quarter that big covers.
  G2dArcArcProjectPoint(&crossing, &big, &mid, &count, &contact, &st);
  EXPECT_EQ(count, 2);
  G2dArc same = ArcCSE({0, 0}, {0, 3}, {-3, 0});
  P far{10, 0};
  // Both arcs lie on one circle, so there is no separate meeting point. The single answer is the
  // circle's point nearest to the reference, (3, 0) for (10, 0).
  G2dArcArcProjectPoint(&same, &big, &far, &count, &contact, &st);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(Near(contact, {3, 0}));
  // A circle crossing an ellipse stays two meeting points (a tangent contact the numbers
  // find twice counts once).
  const G2dArc oval{{{0, 0}, {6, 0}, {0, 3}}, 0.0, 1.0};
  P top{0, 3};
  // The circle's lowest point is at y = 2.9, just 0.1 under the oval's top at 3. The two crossings
  // are close together on either side of x = 0 and must not be merged into one contact.
  const G2dArc dipping{{{0, 4.9}, {2, 0}, {0, 2}}, 0.0, 1.0};
  G2dArcArcProjectPoint(&dipping, &oval, &top, &count, &contact, &st);
  EXPECT_EQ(count, 2) << "a real crossing stays two points";
}

TEST(PlanarRects, OriginSizeCornersAndValidity) {
  P o{1, 1};
  G2dRect r{};
  int st = -1, valid = 0;
  G2dRectFromOriginSize(&r, &o, 4.0, -2.0, 0.0, &st);
  ASSERT_EQ(st, 0);
  // A negative height lies below the origin: the rectangle's far corner.
  tagGCurve2d buffer = Buffer(r);
  G2dCurveRef ref = Ref(&buffer, G2D_KIND_RECT);
  P corner, nearest;
  double t = 0, d = 0;
  P probe{6, -2};
  G2dCurveNearestPoint(&ref, &probe, &t, &nearest, &d, &st);
  EXPECT_TRUE(Near(nearest, {5, -1}));
  // The parameter counts corners from the origin, so the corner opposite the origin is at 2.
  EXPECT_NEAR(t, 2.0, 1e-12);
  (void)corner;
  G2dRectIsValid(&r, &valid, &st);
  EXPECT_EQ(valid, 1);
  G2dRectFromOriginSize(&r, &o, 4.0, 0.0, 0.0, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  P a{5, 7}, b{1, 2};
  // The corners may come in any order: the origin becomes the smaller x and y, and both sizes come
  // out positive.
  G2dRectFromCorners(&r, &a, &b, &st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(Near(r.origin, {1, 2}));
  EXPECT_DOUBLE_EQ(r.width, 4.0);
  EXPECT_DOUBLE_EQ(r.height, 5.0);
  EXPECT_DOUBLE_EQ(r.angle, 0.0);
  // This corner shares x = 5 with the first one, which leaves a width of zero.
  P c{5, 2};
  G2dRectFromCorners(&r, &a, &c, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  G2dRect nan{{NAN, 0}, 1, 1, 0};
  G2dRectIsValid(&nan, &valid, &st);
  EXPECT_EQ(valid, 0);
}
