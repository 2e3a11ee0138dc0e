// The arc commands' constructions, case by case: where the arc runs (its ends, centre, sweep
// and a point in its middle) and which inputs allow no arc.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geomspt/kalarcbuild.h"
#include "planar/arcs.h"
#include "planar/lines.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Absolute tolerance, used for coordinates and for sweeps in radians alike.
constexpr double kTol = 1e-9;

struct P {
  double x, y;
};

// What a built arc must show; NaN fields are not checked.
struct Expected {
  // Rows that expect a refusal leave this as {}, all zeros; that is harmless because the loops
  // compare an arc after S_OK alone.
  P start, end, centre, middle;
  double sweep;
};

// Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
G2dLine LineThrough(P a, P b) {
  G2dLine line{};
  tagGPosition2d from{a.x, a.y}, to{b.x, b.y};
  int status = 0;
  G2dLineFromPoints(&line, &from, &to, &status);
  EXPECT_EQ(status, 0);
  return line;
}

// Looks for NaN in x alone, so a point is skipped or compared as a whole; a NaN in y alone would
// fail the comparison.
void ExpectNear(const tagGPosition2d& got, P want, const std::string& what) {
  if (std::isnan(want.x)) return;
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
}

// An ASSERT that fails here leaves this function but not the calling loop, so the remaining cases
// still run. The case name in each message tells them apart.
void ExpectArc(const G2dArc& arc, const Expected& e, const std::string& name) {
  int status = 0;
  tagGPosition2d start{}, end{}, centre{}, middle{};
  double sweep = 0;
  G2dArcEndPoints(&arc, &start, &end, &status);
  ASSERT_EQ(status, 0) << name;
  G2dArcCenter(&arc, &centre, &status);
  G2dArcSweepAngle(&arc, &sweep, &status);
  // The middle point settles which side the arc runs on. Half circles over and under the chord (0,
  // 0) to (2, 0) share ends, centre and sweep, and differ just in (1, 1) against (1, -1).
  G2dArcPointAtSweepFraction(&arc, 0.5, &middle, &status);
  ASSERT_EQ(status, 0) << name;
  ExpectNear(start, e.start, name + ": start");
  ExpectNear(end, e.end, name + ": end");
  ExpectNear(centre, e.centre, name + ": centre");
  ExpectNear(middle, e.middle, name + ": middle");
  if (!std::isnan(e.sweep)) {
    EXPECT_NEAR(sweep, e.sweep, kTol) << name << ": sweep";
  }
}

// NaN compares unequal even to itself, so the checks must use std::isnan and not ==.
constexpr double kAny = NAN;
constexpr P kAnyPoint{NAN, NAN};
// The sine and cosine of 45 degrees, about 0.7071. At radius 1 a chord of twice this, 1.4142,
// spans a quarter turn.
const double kRoot2 = std::sqrt(0.5);

// The start stays the start whichever way the arc turns: over the top runs clockwise and under the
// chord counter-clockwise, yet both report a sweep of +pi. Collinear points and coincident ends
// fix no circle and are refused.
TEST(geomspt_ArcBuild, ThroughThreePoints) {
  struct Case {
    const char* name;
    P start, end, through;
    HRESULT result;
    Expected arc;
  } cases[] = {
      {"over the top", {0, 0}, {2, 0}, {1, 1}, S_OK, {{0, 0}, {2, 0}, {1, 0}, {1, 1}, kPi}},
      {"under the chord", {0, 0}, {2, 0}, {1, -1}, S_OK, {{0, 0}, {2, 0}, {1, 0}, {1, -1}, kPi}},
      {"collinear", {0, 0}, {2, 0}, {1, 0}, E_INVALIDARG, {}},
      {"coincident ends", {1, 1}, {1, 1}, {2, 2}, E_INVALIDARG, {}},
  };
  for (const Case& c : cases) {
    G2dArc arc{};
    ASSERT_EQ(ArcThroughPoints({c.start.x, c.start.y}, {c.end.x, c.end.y}, {c.through.x, c.through.y}, &arc), c.result)
        << c.name;
    if (c.result == S_OK) ExpectArc(arc, c.arc, c.name);
  }
}

// Radius 1 throughout: a short chord gives the short arc, counter-clockwise whichever way the
// chord runs; a chord of a diameter or more gives the half circle from the start.
TEST(geomspt_ArcBuild, OfRadiusFromEndsNeverPassesHalfATurn) {
  struct Case {
    const char* name;
    P start, end;
    // For the rightward short chord the centre lies to its left at (0.7071, 0.7071). Seen from
    // there the start is at 225 degrees and the end at 315, so the middle is at 270, the point
    // (0.7071, -0.2929). For the chord to (5, 0) the centre is one radius along it, (1, 0), and
    // the arc ends at (2, 0), short of the given end.
    Expected arc;
  } cases[] = {
      {"short chord rightward", {0, 0}, {kRoot2 * 2, 0}, {{0, 0}, {kRoot2 * 2, 0}, {kRoot2, kRoot2}, {kRoot2, kRoot2 - 1}, kPi / 2}},
      {"short chord leftward", {kRoot2 * 2, 0}, {0, 0}, {{kRoot2 * 2, 0}, {0, 0}, {kRoot2, -kRoot2}, {kRoot2, 1 - kRoot2}, kPi / 2}},
      {"a diameter", {0, 0}, {2, 0}, {{0, 0}, {2, 0}, {1, 0}, {1, -1}, kPi}},
      {"longer than a diameter", {0, 0}, {5, 0}, {{0, 0}, {2, 0}, {1, 0}, {1, -1}, kPi}},
      {"long and upward", {0, 0}, {0, 7}, {{0, 0}, {0, 2}, {0, 1}, {1, 1}, kPi}},
  };
  for (const Case& c : cases) {
    G2dArc arc{};
    ASSERT_EQ(ArcOfRadiusFromEnds({c.start.x, c.start.y}, {c.end.x, c.end.y}, 1.0, &arc), S_OK) << c.name;
    ExpectArc(arc, c.arc, c.name);
  }
}

// The side point picks a side and need not lie on the arc. With radius 2 and half a chord of 1,
// the centre sits sqrt(4 - 1) = 1.732 away across the chord, so the arc rises just 2 - 1.732 =
// 0.268 toward the side point. Radius 0.5 cannot span the chord and is refused, where
// ArcOfRadiusFromEnds would move the end instead.
TEST(geomspt_ArcBuild, OfRadiusOnSideRunsThroughTheSidePointsPart) {
  struct Case {
    const char* name;
    double radius;
    P side;
    HRESULT result;
    Expected arc;
  } cases[] = {
      {"half circle, side above", 1.0, {1, 3}, S_OK, {{0, 0}, {2, 0}, {1, 0}, {1, 1}, kPi}},
      {"half circle, side below", 1.0, {1, -3}, S_OK, {{0, 0}, {2, 0}, {1, 0}, {1, -1}, kPi}},
      {"large radius, side above", 2.0, {1, 0.5}, S_OK, {{0, 0}, {2, 0}, {1, -std::sqrt(3.0)}, {1, 2 - std::sqrt(3.0)}, kAny}},
      {"large radius, side below", 2.0, {1, -0.5}, S_OK, {{0, 0}, {2, 0}, {1, std::sqrt(3.0)}, {1, std::sqrt(3.0) - 2}, kAny}},
      {"radius too small for the ends", 0.5, {1, 1}, E_INVALIDARG, {}},
  };
  for (const Case& c : cases) {
    G2dArc arc{};
    ASSERT_EQ(ArcOfRadiusOnSide({0, 0}, {2, 0}, c.radius, {c.side.x, c.side.y}, &arc), c.result) << c.name;
    if (c.result == S_OK) ExpectArc(arc, c.arc, c.name);
  }
}

// The tangent line is the x axis through the start (0, 0), running toward +x. Radius 0: the
// arc ends at the pointer (ArcTangentToLineToward); else it has that radius and ends on the
// ray from its centre to the pointer (ArcTangentOfRadius).
TEST(geomspt_ArcBuild, TangentArcsLeaveAlongTheLineTowardThePointer) {
  struct Case {
    const char* name;
    double radius;
    P pointer;
    HRESULT result;
    // The centre lies on the normal at the start, here x = 0. For pointer (1, 1) its height is (1
    // + 1) / (2 * 1) = 1. With radius 2 and pointer (10, -2) the centre is (0, -2) and the ray to
    // the pointer meets the circle at (2, -2). Pointer (0, 1) lies on the ray from the centre (0,
    // 2) back to the start, which leaves no sweep.
    Expected arc;
  } cases[] = {
      {"ahead and above", 0, {1, 1}, S_OK, {{0, 0}, {1, 1}, {0, 1}, {kRoot2, 1 - kRoot2}, kPi / 2}},
      {"behind and above", 0, {-1, 1}, S_OK, {{0, 0}, {-1, 1}, {0, 1}, {-kRoot2, 1 - kRoot2}, kPi / 2}},
      {"ahead and below", 0, {1, -1}, S_OK, {{0, 0}, {1, -1}, {0, -1}, {kRoot2, kRoot2 - 1}, kPi / 2}},
      {"on the line", 0, {3, 0}, E_INVALIDARG, {}},
      {"radius 2, ahead and above", 2, {2, 2}, S_OK, {{0, 0}, {2, 2}, {0, 2}, {2 * kRoot2, 2 - 2 * kRoot2}, kPi / 2}},
      {"radius 2, behind and above", 2, {-2, 2}, S_OK, {{0, 0}, {-2, 2}, {0, 2}, {-2 * kRoot2, 2 - 2 * kRoot2}, kPi / 2}},
      {"radius 2, far ahead, below", 2, {10, -2}, S_OK, {{0, 0}, {2, -2}, {0, -2}, {2 * kRoot2, 2 * kRoot2 - 2}, kPi / 2}},
      {"radius 2, on the line", 2, {3, 0}, E_INVALIDARG, {}},
      {"radius 2, toward the start from the centre", 2, {0, 1}, E_INVALIDARG, {}},
  };
  // The same line serves all cases; a pointer with negative x still makes the arc leave toward -x,
  // so the line's own direction does not decide the way.
  const G2dLine tangent = LineThrough({0, 0}, {1, 0});
  for (const Case& c : cases) {
    G2dArc arc{};
    const tagGPosition2d pointer{c.pointer.x, c.pointer.y};
    const HRESULT result = c.radius == 0 ? ArcTangentToLineToward(tangent, {0, 0}, pointer, &arc)
                                         : ArcTangentOfRadius(tangent, {0, 0}, pointer, c.radius, &arc);
    ASSERT_EQ(result, c.result) << c.name;
    if (c.result == S_OK) ExpectArc(arc, c.arc, c.name);
  }
}

// Unlike the arc from two ends, the sweep may pass half a turn. Three quarters from 180 degrees
// ends at 450, that is 90, the point (1, 2), with its middle at 315 degrees.
TEST(geomspt_ArcBuild, AboutCentreSweepsCounterClockwiseFromTheStartAngle) {
  struct Case {
    const char* name;
    double radius, startAngle, sweep;
    Expected arc;
  } cases[] = {
      {"quarter from +x", 2.0, 0.0, kPi / 2, {{3, 1}, {1, 3}, {1, 1}, {1 + 2 * kRoot2, 1 + 2 * kRoot2}, kPi / 2}},
      {"half from +y", 1.0, kPi / 2, kPi, {{1, 2}, {1, 0}, {1, 1}, {0, 1}, kPi}},
      {"three quarters from -x", 1.0, kPi, 1.5 * kPi, {{0, 1}, {1, 2}, {1, 1}, {1 + kRoot2, 1 - kRoot2}, 1.5 * kPi}},
  };
  for (const Case& c : cases) {
    G2dArc arc{};
    ASSERT_EQ(ArcAboutCentre({1, 1}, c.radius, c.startAngle, c.sweep, &arc), S_OK) << c.name;
    ExpectArc(arc, c.arc, c.name);
  }
}

}  // namespace
