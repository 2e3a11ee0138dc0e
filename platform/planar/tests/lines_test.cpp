// Lines: construction conventions, queries, intersection and degenerate input.
#include <cstring>

#include "test_util.h"

using namespace planar_test;

// Checks how line records are built, queried, offset and intersected, and what each call answers
// to degenerate input. A line is a base, a direction of length 1 and a range, so parameters are
// plain distances: here (3, 4) has length 5, the range is 0 to 5 and the direction (0.6, 0.8).
// Results come back through pointers with a status beside them, and tests read the built line
// through its end points more than through its fields. G2D_DEGENERATE stands for geometry without
// a direction or length, G2D_BAD_ARGUMENT for input that cannot be used at all.
TEST(PlanarLines, FromPointsRunsFromFirstToSecondWithDistanceParameters) {
  G2dLine l = Line({1, 1}, {4, 5});
  int st = -1;
  double t0, t1, len;
  G2dLineParamRange(&l, &t0, &t1, &st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(t0, 0.0);
  EXPECT_DOUBLE_EQ(t1, 5.0);
  G2dLineLength(&l, &len, &st);
  EXPECT_DOUBLE_EQ(len, 5.0);
  P s, e, d;
  G2dLineEndPoints(&l, &s, &e, &st);
  EXPECT_TRUE(Near(s, {1, 1}) && Near(e, {4, 5}));
  G2dLineDirection(&l, &d, &st);
  EXPECT_TRUE(Near(d, {0.6, 0.8}));
  P mid;
  // Half of the length 5: (1, 1) + 2.5 * (0.6, 0.8) = (2.5, 3).
  G2dLinePointAtParam(&l, 2.5, &mid, &st);  // a distance from the start
  EXPECT_TRUE(Near(mid, {2.5, 3}));
}

// Building from equal points succeeds, so status 0 alone does not promise a usable line; callers
// that need a direction have to ask G2dLineIsValid. The flag starts at 1 to prove that the call
// writes 0.
TEST(PlanarLines, CoincidentPointsGiveAZeroLengthMarkerLine) {
  P p{3, 4};
  G2dLine l{};
  int st = -1, valid = 1;
  G2dLineFromPoints(&l, &p, &p, &st);
  EXPECT_EQ(st, 0);
  double len = -1;
  G2dLineLength(&l, &len, &st);
  EXPECT_EQ(len, 0.0);
  G2dLineIsValid(&l, &valid, &st);
  EXPECT_EQ(valid, 0);
}

// The direction is brought to length 1 first, so (0, 0.001) with a range of 0 to 1 still ends at
// (0, 1), and (3, 4) needs 5 to reach (3, 4).
TEST(PlanarLines, FromPointDirectionTakesDistancesWhateverTheDirectionLength) {
  struct Case {
    P dir;
    double t0, t1;
    P start, end;
  };
  const Case cases[] = {
      {{10, 0}, -2, 3, {-2, 0}, {3, 0}},
      {{0, 0.001}, 0, 1, {0, 0}, {0, 1}},
      {{3, 4}, 0, 5, {0, 0}, {3, 4}},
      {{1, 0}, 3, -1, {3, 0}, {-1, 0}},  // reversed bounds keep their ends
  };
  for (const auto& c : cases) {
    G2dLine l{};
    P base{0, 0}, s, e;
    int st = -1;
    G2dLineFromPointDirection(&l, &base, &c.dir, c.t0, c.t1, &st);
    ASSERT_EQ(st, 0);
    G2dLineEndPoints(&l, &s, &e, &st);
    EXPECT_TRUE(Near(s, c.start)) << s.x << "," << s.y;
    EXPECT_TRUE(Near(e, c.end)) << e.x << "," << e.y;
    // Bounds given as 3 and -1 must be stored in rising order and yet start at (3, 0). A direction
    // of (-1, 0) with the range -3 to 1 does both.
    EXPECT_LE(l.t0, l.t1);
    P end1;
    G2dLineEndPoint(&l, 1, &end1, &st);
    EXPECT_TRUE(Near(end1, c.end));
  }
  G2dLine l{};
  P base{0, 0}, zero{0, 0};
  int st = 0;
  G2dLineFromPointDirection(&l, &base, &zero, 0, 1, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
}

TEST(PlanarLines, TowardAngleLengthPerpendicularOffset) {
  P a{1, 1}, b{1, 5};
  G2dLine l{};
  int st = -1;
  // The second point gives only the direction, so the line stops 2 along the way at (1, 3) and
  // does not run on to (1, 5).
  G2dLineFromPointToward(&l, &a, &b, 2.0, &st);
  P e;
  G2dLineEndPoint(&l, 1, &e, &st);
  EXPECT_TRUE(Near(e, {1, 3}));
  G2dLineFromPointToward(&l, &a, &a, 2.0, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  G2dLineFromPointAngleLength(&l, &a, kPi / 2, 3.0, &st);
  G2dLineEndPoint(&l, 1, &e, &st);
  EXPECT_TRUE(Near(e, {1, 4}));
  // A length of 0 is refused here, unlike coincident points in G2dLineFromPoints.
  G2dLineFromPointAngleLength(&l, &a, 0.0, 0.0, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  // Perpendicular through a point: starts at the point, turned +90°, may overwrite its input.
  G2dLine h = Line({0, 0}, {4, 0});
  P q{2, 0};
  // Input and output are the same record, so the call must have read what it needs before it
  // writes. The result keeps the length 4 of the original.
  G2dLinePerpendicularThroughPoint(&h, &q, &h, &st);
  P s;
  G2dLineEndPoints(&h, &s, &e, &st);
  EXPECT_TRUE(Near(s, {2, 0}) && Near(e, {2, 4}));
  // Offset: positive side is left of the direction.
  G2dLine x = Line({0, 0}, {1, 0}), y{};
  G2dLineOffset(&x, 1, 2.0, &y, &st);
  EXPECT_TRUE(Near(y.base, {0, 2}));
  G2dLineOffset(&x, -1, 2.0, &y, &st);
  EXPECT_TRUE(Near(y.base, {0, -2}));
  // The side is a sign; 0 names neither side and is refused.
  G2dLineOffset(&x, 0, 2.0, &y, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
}

// The point (12, 3) lies past the end of a line of length 10. With flag 1 the projection goes on
// to 12, with 0 it stops at the end, 10. The distance is measured to the endless line, giving 3;
// to the end point it would be about 3.6.
TEST(PlanarLines, ProjectionDistanceAndPointAtDistance) {
  G2dLine l = Line({0, 0}, {10, 0});
  P p{12, 3}, foot;
  double t = 0, d = 0;
  int st = -1;
  G2dPointProjectOnLine(&p, &l, 1, &t, &foot, &st);
  EXPECT_DOUBLE_EQ(t, 12.0);
  EXPECT_TRUE(Near(foot, {12, 0}));
  G2dPointProjectOnLine(&p, &l, 0, &t, &foot, &st);
  EXPECT_DOUBLE_EQ(t, 10.0);
  G2dLineParamOfPoint(&l, &p, &t, &st);
  EXPECT_DOUBLE_EQ(t, 12.0);
  G2dLinePointDistance(&l, &p, &foot, &d, &st);
  EXPECT_DOUBLE_EQ(d, 3.0);
  P from{5, 1}, out;
  // The start point is first dropped onto the line at (5, 0), then moved by -7 to (-2, 0), past
  // the line's own start.
  G2dLinePointAtDistance(&l, &from, &out, -7.0, &st);
  EXPECT_TRUE(Near(out, {-2, 0}));
}

// Coincident lines have no single point, so they report count 0 with the coincident flag set,
// which tells them apart from parallel ones. Without extension an end still counts as part of the
// segment. In the last row b falls by 1e-6 per unit from y = 1 and so reaches y = 0 at x = 1e6.
TEST(PlanarLines, LineLineIntersectionCases) {
  struct Case {
    const char* name;
    P a0, a1, b0, b1;
    int extend, count, coincident;
    P point;
    double ta, tb;
  };
  const Case cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, 1, 0, {1, 1}, std::sqrt(2.0), std::sqrt(2.0)},
      {"beyond the segments, extended", {0, 0}, {1, 0}, {5, -1}, {5, 1}, 1, 1, 0, {5, 0}, 5, 1},
      {"beyond the segments, bounded", {0, 0}, {1, 0}, {5, -1}, {5, 1}, 0, 0, 0, {}, 0, 0},
      {"touching an end, bounded", {0, 0}, {1, 0}, {1, -1}, {1, 1}, 0, 1, 0, {1, 0}, 1, 1},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 1, 0, 0, {}, 0, 0},
      {"coincident", {0, 0}, {1, 0}, {3, 0}, {5, 0}, 1, 0, 1, {}, 0, 0},
      {"nearly parallel is still one point", {0, 0}, {1, 0}, {0, 1}, {1, 1 - 1e-6}, 1, 1, 0, {1e6, 0}, 1e6, 1e6},
  };
  for (const auto& c : cases) {
    G2dLine a = Line(c.a0, c.a1), b = Line(c.b0, c.b1);
    int count = -1, coincident = -1, st = -1;
    P point{};
    double ta = 0, tb = 0;
    G2dLineLineIntersect(&a, &b, c.extend, &count, &point, &ta, &tb, &coincident, &st);
    ASSERT_EQ(st, 0) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(coincident, c.coincident) << c.name;
    if (c.count == 1) {
      // The tolerance grows with the expected value: at 1e6 it is about 1, since a tiny rounding
      // in the slope moves such a far point a lot.
      EXPECT_TRUE(Near(point, c.point, 1e-6 * (1 + std::fabs(c.point.x)))) << c.name;
      EXPECT_NEAR(ta, c.ta, 1e-6 * (1 + std::fabs(c.ta))) << c.name;
      EXPECT_NEAR(tb, c.tb, 1e-6 * (1 + std::fabs(c.tb))) << c.name;
    }
  }
}

// Collinear lines may run in opposite directions, as a and b do. A NaN is a bad argument, while a
// zeroed line is degenerate.
TEST(PlanarLines, CollinearAndValidityAndBadInput) {
  G2dLine a = Line({0, 0}, {1, 1}), b = Line({3, 3}, {2, 2}), c = Line({0, 1}, {1, 2});
  int col = -1, st = -1, valid = -1;
  G2dLinesCollinear(&a, &b, &col, &st);
  EXPECT_EQ(col, 1);
  G2dLinesCollinear(&a, &c, &col, &st);
  EXPECT_EQ(col, 0);
  G2dLineIsValid(&a, &valid, &st);
  EXPECT_EQ(valid, 1);
  G2dLine bad = a;
  bad.base.x = NAN;
  double t = 7;
  P p{0, 0};
  G2dLineParamOfPoint(&bad, &p, &t, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  EXPECT_EQ(t, 7);  // untouched
  G2dLineIsValid(&bad, &valid, &st);
  EXPECT_EQ(valid, 0);
  G2dLine zero{};
  G2dLineParamOfPoint(&zero, &p, &t, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  G2dLineParamOfPoint(nullptr, &p, &t, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
}

// The range is open at -pi and closed at pi, so a line pointing left gives pi. The start value 99
// lies outside it and shows that the angle was written.
TEST(PlanarLines, AngleIsTheDirectionsAgainstTheXAxisInTheHalfOpenHalfTurn) {
  struct AngleCase {
    P from, to;
    double angle;
  } cases[] = {{{0, 0}, {5, 0}, 0.0},
               {{0, 0}, {0, 3}, M_PI / 2},
               {{2, 2}, {-1, 2}, M_PI},
               {{1, 1}, {1, -4}, -M_PI / 2},
               {{0, 0}, {-2, -2}, -3 * M_PI / 4}};
  for (const AngleCase& c : cases) {
    G2dLine l = Line(c.from, c.to);
    int st = -1;
    double angle = 99.0;
    G2dLineAngle(&l, &angle, &st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(angle, c.angle, 1e-12) << c.to.x << ", " << c.to.y;
  }
  int st = 0;
  G2dLine l = Line({0, 0}, {1, 0});
  G2dLineAngle(&l, nullptr, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
}
