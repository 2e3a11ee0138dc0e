// The numeric solver on sketches built directly: what moves, what holds, what fails.
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "solvekit/sketch.h"

namespace solvekit {
namespace {

constexpr double kTight = 1e-9;

double Length(const Sketch& s, EntityId line) {
  auto p = s.Params(line);
  return std::hypot(p[2] - p[0], p[3] - p[1]);
}

// A line whose end was just moved: the end is the change, the start what it had.
EntityId EditedLine(Sketch& s, std::initializer_list<double> params) {
  EntityId line = s.AddEntity(EntityKind::Line, params);
  s.SetTier(line, ParamTier::Held);
  s.SetTier(line, 2, ParamTier::Changed);
  s.SetTier(line, 3, ParamTier::Changed);
  return line;
}

TEST(solvekit_Sketch, HorizontalLineWithAMovedEndKeepsTheOtherEndsY) {
  Sketch s;
  EntityId line = EditedLine(s, {1, 2, 10, 3});
  s.AddEquation({.kind = EquationKind::Horizontal, .a = {line, 0}, .b = {line, 1}});
  SolveReport report = s.Solve();
  ASSERT_EQ(report.status, SolveStatus::Solved);
  auto p = s.Params(line);
  EXPECT_DOUBLE_EQ(p[0], 1);
  EXPECT_DOUBLE_EQ(p[1], 2);
  EXPECT_NEAR(p[2], 10, kTight);
  EXPECT_NEAR(p[3], 2, kTight);
  EXPECT_EQ(report.satisfied, std::vector<int>{1});
}

TEST(solvekit_Sketch, ChainOfConnectedLinesFollowsAMovedEnd) {
  Sketch s;
  EntityId a = EditedLine(s, {0, 0, 10, 5});  // its end was at (10, 0)
  EntityId b = s.AddEntity(EntityKind::Line, {10, 0, 20, 0});
  EntityId c = s.AddEntity(EntityKind::Line, {20, 0, 30, 0});
  s.AddEquation({.kind = EquationKind::Coincident, .a = {a, 1}, .b = {b, 0}});
  s.AddEquation({.kind = EquationKind::Coincident, .a = {b, 1}, .b = {c, 0}});
  s.AddEquation({.kind = EquationKind::Distance, .a = {b, 0}, .b = {b, 1}, .value = 10});
  ASSERT_EQ(s.Solve().status, SolveStatus::Solved);
  EXPECT_EQ(std::vector<double>(s.Params(a).begin(), s.Params(a).end()), (std::vector<double>{0, 0, 10, 5}));
  auto pb = s.Params(b);
  auto pc = s.Params(c);
  EXPECT_NEAR(pb[0], 10, kTight);
  EXPECT_NEAR(pb[1], 5, kTight);
  EXPECT_NEAR(Length(s, b), 10, kTight);
  EXPECT_NEAR(pc[0], pb[2], kTight);
  EXPECT_NEAR(pc[1], pb[3], kTight);
  // The far end of the chain did not need to move.
  EXPECT_DOUBLE_EQ(pc[2], 30);
  EXPECT_DOUBLE_EQ(pc[3], 0);
}

TEST(solvekit_Sketch, LengthOnAFreeLineWithFixedStartKeepsItsDirection) {
  Sketch s;
  EntityId line = s.AddEntity(EntityKind::Line, {1, 1, 4, 5});  // length 5 along (0.6, 0.8)... made 5 -> 2.5
  s.SetTier(line, ParamTier::Changed);
  ASSERT_TRUE(s.LockKeyPoint({line, 0}));
  s.AddEquation({.kind = EquationKind::Distance, .a = {line, 0}, .b = {line, 1}, .value = 2.5});
  ASSERT_EQ(s.Solve().status, SolveStatus::Solved);
  auto p = s.Params(line);
  EXPECT_NEAR(Length(s, line), 2.5, kTight);
  EXPECT_DOUBLE_EQ(p[0], 1);
  EXPECT_DOUBLE_EQ(p[1], 1);
  EXPECT_NEAR(p[2], 1 + 1.5, kTight);
  EXPECT_NEAR(p[3], 1 + 2.0, kTight);
}

TEST(solvekit_Sketch, LockedKeyPointsNeverMove) {
  Sketch s;
  EntityId a = s.AddEntity(EntityKind::Line, {0, 0, 10, 0});
  EntityId b = s.AddEntity(EntityKind::Line, {12, 3, 20, 3});
  ASSERT_TRUE(s.LockKeyPoint({a, 1}));
  s.SetTier(b, ParamTier::Changed);
  s.AddEquation({.kind = EquationKind::Coincident, .a = {a, 1}, .b = {b, 0}});
  ASSERT_EQ(s.Solve().status, SolveStatus::Solved);
  EXPECT_DOUBLE_EQ(s.Params(a)[2], 10);
  EXPECT_DOUBLE_EQ(s.Params(a)[3], 0);
  EXPECT_NEAR(s.Params(b)[0], 10, kTight);
  EXPECT_NEAR(s.Params(b)[1], 0, kTight);
}

TEST(solvekit_Sketch, RedundantButConsistentEquationsAreAccepted) {
  Sketch s;
  EntityId a = s.AddEntity(EntityKind::Point, {0, 0});
  EntityId b = s.AddEntity(EntityKind::Point, {3, 1});
  s.AddEquation({.kind = EquationKind::Distance, .a = {a, 0}, .b = {b, 0}, .value = 5});
  s.AddEquation({.kind = EquationKind::Distance, .a = {b, 0}, .b = {a, 0}, .value = 5});
  SolveReport report = s.Solve();
  ASSERT_EQ(report.status, SolveStatus::Solved);
  EXPECT_TRUE(report.failed.empty());
  double ax, ay, bx, by;
  s.KeyPoint({a, 0}, ax, ay);
  s.KeyPoint({b, 0}, bx, by);
  EXPECT_NEAR(std::hypot(bx - ax, by - ay), 5, kTight);
}

// Points a and b, 5 and 7 apart (equations 0 and 1), and a horizontal line apart from them
// (equation 2); the entities a, b and the line.
std::array<EntityId, 3> ContradictingSketch(Sketch& s) {
  EntityId a = s.AddEntity(EntityKind::Point, {0, 0});
  EntityId b = s.AddEntity(EntityKind::Point, {3, 1});
  EntityId other = s.AddEntity(EntityKind::Line, {0, 5, 4, 6});
  s.AddEquation({.kind = EquationKind::Distance, .a = {a, 0}, .b = {b, 0}, .value = 5});
  s.AddEquation({.kind = EquationKind::Distance, .a = {a, 0}, .b = {b, 0}, .value = 7});
  s.AddEquation({.kind = EquationKind::Horizontal, .a = {other, 0}, .b = {other, 1}});
  return {a, b, other};
}

TEST(solvekit_Sketch, ContradictingEquationsFailNamedAndMoveNothing) {
  Sketch s;
  const auto [a, b, other] = ContradictingSketch(s);
  SolveReport report = s.Solve();
  EXPECT_EQ(report.status, SolveStatus::Failed);
  EXPECT_EQ(report.failed, (std::vector<int>{0, 1}));
  EXPECT_EQ(std::vector<double>(s.Params(b).begin(), s.Params(b).end()), (std::vector<double>{3, 1}));
  EXPECT_EQ(std::vector<double>(s.Params(a).begin(), s.Params(a).end()), (std::vector<double>{0, 0}));
  // The other component is solved all the same.
  EXPECT_NEAR(s.Params(other)[3], s.Params(other)[1], kTight);
  EXPECT_EQ(report.satisfied, (std::vector<int>{0, 0, 1}));
}

// A report solved into again (as a kept sketch's is) tells only of the last solve: the
// failures of one before it are gone once its equations hold, and come back when they do not.
TEST(solvekit_Sketch, AReportSolvedIntoAgainTellsOnlyOfTheLastSolve) {
  Sketch s;
  ContradictingSketch(s);
  SolveReport report;
  s.Solve(SolveReach::Widening, report);
  EXPECT_EQ(report.status, SolveStatus::Failed);
  EXPECT_EQ(report.failed, (std::vector<int>{0, 1}));
  EXPECT_EQ(report.componentsSolved, 2);

  s.SetEquationValue(1, 5);
  s.Solve(SolveReach::Widening, report);
  EXPECT_EQ(report.status, SolveStatus::Solved);
  EXPECT_TRUE(report.failed.empty());
  EXPECT_EQ(report.componentsSolved, 2);
  EXPECT_EQ(report.satisfied, (std::vector<int>{1, 1, 1}));

  s.SetEquationValue(1, 7);
  s.Solve(SolveReach::Widening, report);
  EXPECT_EQ(report.status, SolveStatus::Failed);
  EXPECT_EQ(report.failed, (std::vector<int>{0, 1}));
  EXPECT_EQ(report.satisfied, (std::vector<int>{1, 0, 1})) << "the points stay 5 apart, not 7";
}

// An attempt that frees nothing a broken equation reads is passed over: the solve widens to
// the tier that can meet it, and when none can, the equation is named and nothing moves.
TEST(solvekit_Sketch, ABrokenEquationWidensToTheTierItReadsOrIsNamed) {
  {
    Sketch s;
    EntityId fixed = s.AddEntity(EntityKind::Point, {0, 0});
    EntityId held = s.AddEntity(EntityKind::Point, {0, 1});
    EntityId settled = s.AddEntity(EntityKind::Point, {3, 7});
    s.SetTier(fixed, ParamTier::Locked);
    s.SetTier(held, ParamTier::Held);
    s.SetTier(settled, ParamTier::Settled);
    s.AddEquation({.kind = EquationKind::Horizontal, .a = {fixed, 0}, .b = {held, 0}});
    s.AddEquation({.kind = EquationKind::Vertical, .a = {held, 0}, .b = {settled, 0}});
    SolveReport report = s.Solve();
    ASSERT_EQ(report.status, SolveStatus::Solved);
    EXPECT_NEAR(s.Params(held)[1], 0, kTight);
    EXPECT_NEAR(s.Params(settled)[0], s.Params(held)[0], kTight);
    EXPECT_EQ(report.satisfied, (std::vector<int>{1, 1}));
  }
  {
    Sketch s;
    EntityId a = s.AddEntity(EntityKind::Point, {0, 0});
    EntityId b = s.AddEntity(EntityKind::Point, {1, 1});
    EntityId settled = s.AddEntity(EntityKind::Point, {5, 5});
    s.SetTier(a, ParamTier::Locked);
    s.SetTier(b, ParamTier::Locked);
    s.SetTier(settled, ParamTier::Settled);
    s.AddEquation({.kind = EquationKind::Horizontal, .a = {a, 0}, .b = {b, 0}});
    s.AddEquation({.kind = EquationKind::Vertical, .a = {b, 0}, .b = {settled, 0}});
    SolveReport report = s.Solve();
    EXPECT_EQ(report.status, SolveStatus::Failed);
    EXPECT_EQ(report.failed, std::vector<int>{0});
    EXPECT_EQ(std::vector<double>(s.Params(settled).begin(), s.Params(settled).end()), (std::vector<double>{5, 5}));
  }
}

TEST(solvekit_Sketch, DegenerateGeometryGivesAStatusAndNoNaN) {
  struct Case {
    const char* name;
    EquationKind kind;
    std::initializer_list<double> line;
  };
  const Case cases[] = {
      {"horizontal of a zero-length line", EquationKind::Horizontal, {2, 2, 2, 2}},
      {"angle of a zero-length line", EquationKind::Angle, {1, 1, 1, 1}},
      {"length of a zero-length line", EquationKind::Distance, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sketch s;
    EntityId line = s.AddEntity(EntityKind::Line, c.line);
    s.AddEquation({.kind = c.kind, .a = {line, 0}, .b = {line, 1}, .value = 3});
    SolveReport report = s.Solve();
    EXPECT_EQ(report.status, SolveStatus::Degenerate);
    EXPECT_EQ(report.failed, std::vector<int>{0});
    for (double v : s.Params(line)) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(std::vector<double>(s.Params(line).begin(), s.Params(line).end()), std::vector<double>(c.line));
  }
}

TEST(solvekit_Sketch, NearbySolvesNeverFlipToTheMirroredSolution) {
  // A circle tangent to a line keeps the side of the line it is on.
  Sketch s;
  EntityId line = s.AddEntity(EntityKind::Line, {0, 0, 10, 0});
  EntityId circle = s.AddEntity(EntityKind::Circle, {5, -1.5, 2});
  s.SetTier(line, ParamTier::Locked);
  s.AddEquation({.kind = EquationKind::Tangent, .e = line, .f = circle});
  ASSERT_EQ(s.Solve().status, SolveStatus::Solved);
  EXPECT_LT(s.Params(circle)[1], 0);
  EXPECT_NEAR(std::abs(s.Params(circle)[1]), s.Params(circle)[2], kTight);
  // An angle of pi on a line pointing at 170 degrees turns it to 180, not to 0.
  Sketch t;
  EntityId l = t.AddEntity(EntityKind::Line, {0, 0, -10, 1.7});
  t.LockKeyPoint({l, 0});
  t.AddEquation({.kind = EquationKind::Angle, .a = {l, 0}, .b = {l, 1}, .value = M_PI});
  ASSERT_EQ(t.Solve().status, SolveStatus::Solved);
  EXPECT_LT(t.Params(l)[2], 0);
  EXPECT_NEAR(t.Params(l)[3], 0, kTight);
}

TEST(solvekit_Sketch, InvalidReferencesAreReported) {
  Sketch s;
  EntityId p = s.AddEntity(EntityKind::Point, {0, 0});
  s.AddEquation({.kind = EquationKind::Coincident, .a = {p, 0}, .b = {7, 0}});
  s.AddEquation({.kind = EquationKind::Radius, .e = p, .value = 1});
  SolveReport report = s.Solve();
  EXPECT_EQ(report.status, SolveStatus::Invalid);
  EXPECT_EQ(report.failed, (std::vector<int>{0, 1}));
}

TEST(solvekit_Sketch, ArcsCirclesAndEllipsesTakeTheirValues) {
  Sketch s;
  EntityId arc = s.AddEntity(EntityKind::Arc, {0, 0, 2, 0, 1});
  EntityId ellipse = s.AddEntity(EntityKind::Ellipse, {0, 0, 4, 2, 0.1});
  EntityId line = s.AddEntity(EntityKind::Line, {3, 3, 6, 4});
  s.AddEquation({.kind = EquationKind::Radius, .e = arc, .value = 3});
  s.AddEquation({.kind = EquationKind::Sweep, .e = arc, .value = M_PI / 2});
  s.AddEquation({.kind = EquationKind::MajorAxis, .e = ellipse, .value = 5});
  s.AddEquation({.kind = EquationKind::MinorAxis, .e = ellipse, .value = 1});
  s.AddEquation({.kind = EquationKind::AxisAngle, .e = ellipse, .value = 0.5});
  s.AddEquation({.kind = EquationKind::Coincident, .a = {arc, 2}, .b = {line, 0}});
  ASSERT_EQ(s.Solve().status, SolveStatus::Solved);
  EXPECT_NEAR(s.Params(arc)[2], 3, kTight);
  EXPECT_NEAR(s.Params(arc)[4], M_PI / 2, kTight);
  EXPECT_NEAR(s.Params(ellipse)[2], 5, kTight);
  EXPECT_NEAR(s.Params(ellipse)[3], 1, kTight);
  EXPECT_NEAR(s.Params(ellipse)[4], 0.5, kTight);
  double ex, ey;
  ASSERT_TRUE(s.KeyPoint({arc, 2}, ex, ey));
  EXPECT_NEAR(ex, s.Params(line)[0], kTight);
  EXPECT_NEAR(ey, s.Params(line)[1], kTight);
  EXPECT_NEAR(std::hypot(ex - s.Params(arc)[0], ey - s.Params(arc)[1]), 3, kTight);
}

// Equations whose rows each read only some of their inputs (an x row of a coincidence
// reads no y): with either side locked, the other side's slopes alone must bring it to hold.
TEST(solvekit_Sketch, EquationsOfRowsReadingPartOfTheirInputsHoldWhicheverSideMoves) {
  struct Case {
    const char* name;
    EntityKind kind;
    std::vector<double> first, second;
    Equation equation;  // entities 0 and 1 of the sketch
  };
  const Case cases[] = {
      {"coincident", EntityKind::Point, {0, 0}, {3, 4}, {.kind = EquationKind::Coincident, .a = {0, 0}, .b = {1, 0}}},
      {"horizontal", EntityKind::Point, {0, 0}, {5, 2}, {.kind = EquationKind::Horizontal, .a = {0, 0}, .b = {1, 0}}},
      {"vertical", EntityKind::Point, {0, 0}, {5, 2}, {.kind = EquationKind::Vertical, .a = {0, 0}, .b = {1, 0}}},
      {"concentric", EntityKind::Circle, {0, 0, 1}, {2, 3, 2}, {.kind = EquationKind::Concentric, .e = 0, .f = 1}},
      {"equal radius", EntityKind::Circle, {0, 0, 1}, {2, 3, 2}, {.kind = EquationKind::EqualRadius, .e = 0, .f = 1}},
      {"equal axes", EntityKind::Ellipse, {0, 0, 3, 1, 0}, {5, 5, 4, 2, 0.3}, {.kind = EquationKind::EqualAxes, .e = 0, .f = 1}},
  };
  for (const Case& c : cases) {
    for (int locked : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (locked ? ", second locked" : ", first locked"));
      Sketch s;
      s.AddEntity(c.kind, c.first);
      s.AddEntity(c.kind, c.second);
      s.SetTier(locked, ParamTier::Locked);
      s.AddEquation(c.equation);
      const std::vector<double> before(s.Params(locked).begin(), s.Params(locked).end());
      EXPECT_EQ(s.Solve().status, SolveStatus::Solved);
      EXPECT_LT(s.Residual(0), kTight);
      EXPECT_EQ(std::vector<double>(s.Params(locked).begin(), s.Params(locked).end()), before);
    }
  }
}

TEST(solvekit_Sketch, ARectangleOfConnectedLinesTakesItsWidthAndHeight) {
  Sketch s;
  EntityId l[4] = {s.AddEntity(EntityKind::Line, {0, 0, 9, 0.3}), s.AddEntity(EntityKind::Line, {9, 0.3, 9.2, 4}),
                   s.AddEntity(EntityKind::Line, {9.2, 4, 0.1, 4.2}), s.AddEntity(EntityKind::Line, {0.1, 4.2, 0, 0})};
  for (int i = 0; i < 4; ++i) s.AddEquation({.kind = EquationKind::Coincident, .a = {l[i], 1}, .b = {l[(i + 1) % 4], 0}});
  for (int i : {0, 2}) s.AddEquation({.kind = EquationKind::Horizontal, .a = {l[i], 0}, .b = {l[i], 1}});
  for (int i : {1, 3}) s.AddEquation({.kind = EquationKind::Vertical, .a = {l[i], 0}, .b = {l[i], 1}});
  s.AddEquation({.kind = EquationKind::Distance, .a = {l[0], 0}, .b = {l[0], 1}, .value = 8});
  s.AddEquation({.kind = EquationKind::Distance, .a = {l[1], 0}, .b = {l[1], 1}, .value = 5});
  s.AddEquation({.kind = EquationKind::EqualLength, .e = l[0], .f = l[2]});  // redundant
  SolveReport report = s.Solve();
  ASSERT_EQ(report.status, SolveStatus::Solved);
  EXPECT_NEAR(Length(s, l[2]), 8, kTight);
  EXPECT_NEAR(Length(s, l[3]), 5, kTight);
  EXPECT_EQ(report.componentsSolved, 1);
}

// A custom shape whose key point is made of twenty parameters, of which only the last
// four may move: the solver must see all of them to move the point.
TEST(solvekit_Sketch, ACustomKeyPointOfManyParametersMovesThroughAllOfThem) {
  constexpr int kCount = 20;
  CustomShape shape;
  shape.keyPointCount = 1;
  shape.keyPoint = [](std::span<const double> p, int, double& x, double& y) {
    x = 0.0;
    for (double v : p) x += v / kCount;
    y = p[kCount - 1];
    return true;
  };
  Sketch s;
  const std::vector<double> start(kCount, 1.0);
  EntityId custom = s.AddCustomEntity(start, shape);
  for (int i = 0; i < kCount - 4; ++i) s.SetTier(custom, i, ParamTier::Locked);
  EntityId target = s.AddEntity(EntityKind::Point, {3.0, 2.0});
  s.SetTier(target, ParamTier::Locked);
  s.AddEquation({.kind = EquationKind::Coincident, .a = {custom, 0}, .b = {target, 0}});
  ASSERT_EQ(s.Solve().status, SolveStatus::Solved);
  double x = 0, y = 0;
  ASSERT_TRUE(s.KeyPoint({custom, 0}, x, y));
  EXPECT_NEAR(x, 3.0, 1e-7);
  EXPECT_NEAR(y, 2.0, 1e-7);
  for (int i = 0; i < kCount - 4; ++i) EXPECT_EQ(s.Params(custom)[i], 1.0);
}

// Far from the origin, with one side exactly horizontal: slopes that are exactly zero at
// one step and not at the next must not leave the factorisation working on a stale
// structure (the sanitizer build checks the memory it touches).
TEST(solvekit_Sketch, ARectangleFarFromTheOriginWithAnExactlyHorizontalSideSolves) {
  const std::initializer_list<double> sides[4] = {
      {1073534.9879999999, -0.2286, 1073544.7875999999, -0.2286},
      {1073544.7875999999, -0.2286, 1073544.8415999999, 5.2046000000000001},
      {1073544.8415999999, 5.2046000000000001, 1073534.7852, 5.0750000000000002},
      {1073534.7852, 5.0750000000000002, 1073534.9879999999, -0.2286}};
  Sketch s;
  EntityId l[4];
  for (int i = 0; i < 4; ++i) l[i] = s.AddEntity(EntityKind::Line, sides[i]);
  for (int i = 0; i < 4; ++i) s.AddEquation({.kind = EquationKind::Coincident, .a = {l[i], 1}, .b = {l[(i + 1) % 4], 0}});
  for (int i : {0, 2}) s.AddEquation({.kind = EquationKind::Horizontal, .a = {l[i], 0}, .b = {l[i], 1}});
  for (int i : {1, 3}) s.AddEquation({.kind = EquationKind::Vertical, .a = {l[i], 0}, .b = {l[i], 1}});
  s.AddEquation({.kind = EquationKind::Distance, .a = {l[0], 0}, .b = {l[0], 1}, .value = 10});
  s.AddEquation({.kind = EquationKind::Distance, .a = {l[1], 0}, .b = {l[1], 1}, .value = 5});
  SolveReport report = s.Solve();
  ASSERT_EQ(report.status, SolveStatus::Solved);
  EXPECT_EQ(report.satisfied, std::vector<int>(10, 1));
  EXPECT_NEAR(Length(s, l[2]), 10, 1e-6);
  EXPECT_NEAR(Length(s, l[3]), 5, 1e-6);
  EXPECT_NEAR(s.Params(l[0])[0], 1073535, 1.0) << "the rectangle stays where it was drawn";
}

// count rectangles of four connected lines, each level and sized, corners off their places
// by an amount that depends on seed; chained, each also kept level with and at a distance
// from the one before (its first corner, or its second: the same sizes, another
// structure), which makes one component of them all; contradicting, the last one is also
// given a second width it cannot take.
struct Rectangles {
  int count = 1;
  bool chained = false;
  int seed = 0;
  bool contradicting = false;
  int chainedCorner = 0;
};

std::vector<double> SolveRectangles(const Rectangles& r, SolveStatus& status) {
  Sketch s;
  EntityId previous = -1;
  for (int i = 0; i < r.count; ++i) {
    const double x = 15.0 * i, off = 0.1 * ((i * 7 + r.seed * 3) % 5) - 0.2;
    const double corner[4][2] = {{x + off, -off}, {x + 10, off}, {x + 10 - off, 5}, {x, 5 + off}};
    EntityId l[4];
    for (int k = 0; k < 4; ++k)
      l[k] = s.AddEntity(EntityKind::Line, {corner[k][0], corner[k][1], corner[(k + 1) % 4][0], corner[(k + 1) % 4][1]});
    for (int k = 0; k < 4; ++k) s.AddEquation({.kind = EquationKind::Coincident, .a = {l[k], 1}, .b = {l[(k + 1) % 4], 0}});
    for (int k : {0, 2}) s.AddEquation({.kind = EquationKind::Horizontal, .a = {l[k], 0}, .b = {l[k], 1}});
    for (int k : {1, 3}) s.AddEquation({.kind = EquationKind::Vertical, .a = {l[k], 0}, .b = {l[k], 1}});
    s.AddEquation({.kind = EquationKind::Distance, .a = {l[0], 0}, .b = {l[0], 1}, .value = 10.0 + 0.1 * r.seed});
    s.AddEquation({.kind = EquationKind::Distance, .a = {l[1], 0}, .b = {l[1], 1}, .value = 5});
    if (r.chained && previous >= 0) {
      const PointRef from{previous, r.chainedCorner};
      s.AddEquation({.kind = EquationKind::Horizontal, .a = from, .b = {l[0], 0}});
      s.AddEquation({.kind = EquationKind::Distance, .a = from, .b = {l[0], 0}, .value = r.chainedCorner ? 5.0 : 15.0});
    }
    previous = l[0];
  }
  if (r.contradicting)
    s.AddEquation({.kind = EquationKind::Distance, .a = {previous, 0}, .b = {previous, 1}, .value = 3.0 + 0.1 * r.seed});
  status = s.Solve().status;
  return {s.AllParams().begin(), s.AllParams().end()};
}

// Chains of rectangles of nearly as many rows as a small component may have (twelve: 190
// rows, factorised in the small components' way) and of a few more (thirteen: 206 rows):
// each rectangle takes its width and height, and each stands level with the one before at
// its pitch.
TEST(solvekit_Sketch, ChainsOfRectanglesAboutTheSmallComponentsLimitTakeTheirMeasures) {
  for (const int count : {12, 13}) {
    SolveStatus status = SolveStatus::Invalid;
    const std::vector<double> p = SolveRectangles({.count = count, .chained = true, .seed = 2}, status);
    ASSERT_EQ(status, SolveStatus::Solved) << count;
    // Line k of rectangle i as (x0, y0, x1, y1).
    const auto line = [&](int i, int k) { return &p[static_cast<size_t>(4 * (4 * i + k))]; };
    for (int i = 0; i < count; ++i) {
      const double* bottom = line(i, 0);
      const double* right = line(i, 1);
      EXPECT_NEAR(bottom[2] - bottom[0], 10.2, kTight) << count << " rectangles, rectangle " << i;
      EXPECT_NEAR(bottom[3], bottom[1], kTight) << count << " rectangles, rectangle " << i;
      EXPECT_NEAR(right[3] - right[1], 5.0, kTight) << count << " rectangles, rectangle " << i;
      if (i == 0) continue;
      EXPECT_NEAR(bottom[0] - line(i - 1, 0)[0], 15.0, kTight) << count << " rectangles, rectangle " << i;
      EXPECT_NEAR(bottom[1], line(i - 1, 0)[1], kTight) << count << " rectangles, rectangle " << i;
    }
  }
}

// The solver keeps its buffers from one sketch to the next in a thread: whatever was
// solved before, a sketch solves to the very parameters it solves to first in a thread.
TEST(solvekit_Sketch, ASketchSolvesAlikeWhateverTheThreadSolvedBefore) {
  const Rectangles kinds[] = {
      {.count = 30, .chained = true},                  // one large component
      {.count = 30, .chained = true, .seed = 5, .chainedCorner = 1},  // of another structure
      {.count = 25, .chained = true, .seed = 1},       // another of another size
      {.count = 12, .seed = 2},                        // small ones
      {.count = 40, .chained = true, .seed = 3, .contradicting = true},
      {.count = 1, .seed = 4, .contradicting = true},
  };
  struct Result {
    SolveStatus status = SolveStatus::Invalid;
    std::vector<double> params;
  };
  std::vector<Result> first;
  for (const Rectangles& kind : kinds) {
    Result r;
    std::thread([&] { r.params = SolveRectangles(kind, r.status); }).join();
    first.push_back(r);
  }
  EXPECT_EQ(first[0].status, SolveStatus::Solved);
  EXPECT_EQ(first[1].status, SolveStatus::Solved);
  EXPECT_EQ(first[3].status, SolveStatus::Solved);
  EXPECT_EQ(first[4].status, SolveStatus::Failed);
  EXPECT_EQ(first[5].status, SolveStatus::Failed);
  for (int round = 0; round < 2; ++round)
    for (size_t k = 0; k < std::size(kinds); ++k) {
      const size_t i = round == 0 ? k : std::size(kinds) - 1 - k;
      SolveStatus status = SolveStatus::Invalid;
      EXPECT_EQ(SolveRectangles(kinds[i], status), first[i].params) << "kind " << i << ", round " << round;
      EXPECT_EQ(status, first[i].status) << "kind " << i << ", round " << round;
    }
}

}  // namespace
}  // namespace solvekit
