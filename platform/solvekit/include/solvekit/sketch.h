// The numeric heart of the relationship solver: geometry as parameter blocks, relationships
// as equations over them, solved per connected component with sparse least squares.
//
//   solvekit::Sketch sketch;
//   auto a = sketch.AddEntity(solvekit::EntityKind::Line, {0, 0, 10, 0.2});
//   sketch.AddEquation({.kind = solvekit::EquationKind::Horizontal, .a = {a, 0}, .b = {a, 1}});
//   solvekit::SolveReport report = sketch.Solve();   // report.status, report.failed
//
// What moves, in every solve:
//   1. Fixed geometry, fixed key points and type-16 relationships never move.
//   2. Values the user has given (a clicked point that the command fixes, a typed and
//      locked value, the pointer position of a dragged point) hold exactly unless they
//      conflict, in which case the solve reports the conflict and nothing moves.
//   3. The element being placed or edited (the command's temporary element, the dragged
//      element, the modified selection) moves as its relationships demand.
//   4. Any other element moves only when a relationship that joins it to what is being
//      edited cannot be met otherwise, and then as little as possible; an element whose
//      relationships are already met never moves.
// Callers say which is which with parameter tiers (ParamTier): Locked for 1 and for a point
// the command fixes (a typed value is an equation of its own), Free for 3, Settled for 4.
// A position the pointer gives (a command's point) and the parameters of an element the
// caller changed itself are Changed, the rest of such an element Held: they give way
// only when no attempt that keeps them can meet the equations, Changed before Held.
//
// The solver frees the tiers in that order, one attempt each: Free alone; then Settled
// too; then Changed; then Held. An attempt works over only the parameters it frees and
// the equations that read them (an equation that reads none must already hold), and takes
// the step of least weighted norm (Gauss-Newton with Levenberg-Marquardt damping), so what
// need not move stays where it is. A component whose equations no attempt satisfies is
// left exactly as it was and its unsatisfiable equations are named. Solve(EditedOnly)
// makes the first attempt only: the check of a caller that solves what can move first and
// widens to everything only when that fails.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "solvekit/work_allocator.h"

namespace solvekit {

// Parameters of each kind, in order:
//   Point          x, y                                 key point 0 (or -1) the point
//   Line           x0, y0, x1, y1                       0 start, 1 end, 2 middle
//   Circle         cx, cy, r                            0 centre
//   Arc            cx, cy, r, startAngle, sweep         0 centre, 1 start, 2 end
//   Ellipse        cx, cy, a, b, angle                  0 centre (a, b half axes)
//   EllipticalArc  cx, cy, a, b, angle, start, sweep    0 centre, 1 start, 2 end
//   Points         x0, y0, x1, y1, ...                  key point i = (x_i, y_i)
//   Custom         any                                  key points and measures computed
//                                                       by the entity's CustomShape
//   Parameter      t                                    none: a value an equation solves for
//                                                       (where a tangent touches a curve)
enum class EntityKind { Point, Line, Circle, Arc, Ellipse, EllipticalArc, Points, Custom, Parameter };

using EntityId = int;

// A key point of an entity; keyPoint -1 stands for the entity itself where an equation
// takes a point (a Point entity).
struct PointRef {
  EntityId entity = -1;
  int keyPoint = -1;
  bool operator==(const PointRef&) const = default;
};

enum class EquationKind {
  Coincident,       // a == b (two rows)
  Horizontal,       // a.y == b.y
  Vertical,         // a.x == b.x
  Distance,         // |b - a| == value
  Angle,            // direction from a to b == value (radians)
  PointOnLine,      // a lies on the carrier of line e (without e: of the line through b and c)
  PointOnCircle,    // a lies on circle or arc e
  Radius,           // radius of circle or arc e == value (an ellipse: its major half axis)
  Sweep,            // sweep of arc or elliptical arc e == value
  MajorAxis,        // major half axis of ellipse e == value
  MinorAxis,        // minor half axis of ellipse e == value
  AxisAngle,        // angle of ellipse e == value
  Parallel,         // lines e and f
  Perpendicular,    // lines e and f
  EqualLength,      // lines e and f
  EqualRadius,      // circles or arcs e and f
  Tangent,          // line or circle e and circle f (or two circles); side kept as found
  Collinear,        // line f on the carrier of line e (two rows)
  Concentric,       // circles or arcs e and f (two rows)
  Symmetric,        // b is a's mirror image about the carrier of line e (two rows)
  EqualAxes,        // ellipses or elliptical arcs e and f: both half axes (two rows)
  PointOnEllipse,   // a lies on ellipse or elliptical arc e
  CurveTangent,     // line, circle or arc f touches curve e (an ellipse, an elliptical arc or a
                    // custom shape's curve) at the curve parameter that Parameter entity
                    // a.entity holds: there they meet and run along each other (two rows; a
                    // circle's side kept as found). An elliptical arc counts as its ellipse.
  PointOnCurve,     // a lies on custom shape e's curve at the curve parameter that Parameter
                    // entity b.entity holds (two rows)
};

struct Equation {
  EquationKind kind = EquationKind::Coincident;
  PointRef a;
  PointRef b;
  EntityId e = -1;
  EntityId f = -1;
  double value = 0.0;
  PointRef c;
};

// Geometry whose key points and measures come from functions of its parameters (a
// rectangle, a B-spline, an ellipse stored another way); their gradients are taken by
// central differences.
struct CustomShape {
  int keyPointCount = 0;
  // Key point index at params; false when the parameters make no such point.
  std::function<bool(std::span<const double> params, int keyPoint, double& x, double& y)> keyPoint;
  // The measure that equation kind takes (Radius, Sweep, MajorAxis, MinorAxis, AxisAngle);
  // false when the shape has none of that kind. May be empty.
  std::function<bool(std::span<const double> params, EquationKind measure, double& value)> measure;
  // The point and unit tangent of the shape's curve at parameter t of [curveStart, curveEnd]
  // (t outside is taken at the nearer end); false when the parameters make no curve. Empty
  // for a shape that no tangent can touch.
  std::function<bool(std::span<const double> params, double t, double& x, double& y, double& tx, double& ty)> curvePoint;
  double curveStart = 0.0;
  double curveEnd = 0.0;
};

// How much moving a parameter costs; see the file comment.
enum class ParamTier { Free, Settled, Changed, Held, Locked };

// Whether a solve may widen past the Free parameters; see the file comment.
enum class SolveReach { Widening, EditedOnly };

enum class SolveStatus {
  Solved,      // every equation holds
  Failed,      // some component's equations contradict each other: it was left as it was
  Degenerate,  // some equation has no meaning on its geometry (zero length, coincident centres)
  Invalid,     // an equation names a missing entity or key point
};

struct SolveReport {
  SolveStatus status = SolveStatus::Solved;
  std::vector<int> failed;      // equations that could not hold (Failed, Degenerate, Invalid)
  std::vector<int> satisfied;   // 1 per equation when it holds after the solve
  int componentsSolved = 0;
};

struct SolverWorkspace;
// Factorisations of large components, by (first equation, attempt); see Sketch::TakeWorkspaces.
using SolverWorkspaces = std::map<std::pair<int, int>, std::shared_ptr<SolverWorkspace>>;

class Sketch {
 public:
  Sketch() = default;
  Sketch(const Sketch&) = default;
  Sketch(Sketch&&) = default;
  Sketch& operator=(const Sketch&) = default;
  Sketch& operator=(Sketch&&) = default;
  // Its workspaces go to the thread's spares, for the next sketch to solve.
  ~Sketch();

  // Room for that many entities, parameters and equations in all, for a caller that knows
  // them: a large sketch is then built without copying its tables as they grow.
  void Reserve(size_t entities, size_t params, size_t equations);
  EntityId AddEntity(EntityKind kind, std::span<const double> params);
  EntityId AddEntity(EntityKind kind, std::initializer_list<double> params) {
    return AddEntity(kind, std::span<const double>(params.begin(), params.size()));
  }
  EntityId AddCustomEntity(std::span<const double> params, CustomShape shape);
  const CustomShape* Custom(EntityId entity) const;
  int EntityCount() const { return static_cast<int>(entities_.size()); }
  EntityKind Kind(EntityId entity) const { return entities_[entity].kind; }
  std::span<const double> Params(EntityId entity) const;
  std::span<double> MutableParams(EntityId entity);
  // Every parameter, entity after entity; entity's first one is at FirstParam(entity).
  const WorkVector<double>& AllParams() const { return params_; }
  int FirstParam(EntityId entity) const { return entities_[entity].first; }
  void SetTier(EntityId entity, ParamTier tier);
  void SetTier(EntityId entity, int param, ParamTier tier);
  ParamTier Tier(EntityId entity, int param) const;
  // Locks the parameters that key point is made of when it is one of them directly (a
  // line end, a centre, a point); false when it is computed (an arc end).
  bool LockKeyPoint(PointRef point);

  int AddEquation(const Equation& equation);
  void RemoveLastEquation() { equations_.pop_back(); }
  int EquationCount() const { return static_cast<int>(equations_.size()); }
  const Equation& EquationAt(int index) const { return equations_[index]; }
  void SetEquationValue(int index, double value) { equations_[index].value = value; }

  // Position of a key point; false when the entity has no such key point.
  bool KeyPoint(PointRef point, double& x, double& y) const;
  // Residual of one equation (the larger row of two-row ones); 0 when it holds.
  double Residual(int equation) const;

  // Solves every component that holds at least one equation.
  SolveReport Solve(SolveReach reach = SolveReach::Widening);
  // The same into report, which keeps its room: a sketch solved again and again (a drag's
  // steps) reports without allocating.
  void Solve(SolveReach reach, SolveReport& report);
  // The factorisations the solves of this sketch used, for a caller that builds a new sketch
  // of the same drawing for every solve: handed to the next one, a drag's repeated solve
  // reuses them (a workspace is only reused for a matrix of the structure it was made for).
  SolverWorkspaces TakeWorkspaces();
  void KeepWorkspaces(SolverWorkspaces workspaces) { workspaces_ = std::move(workspaces); }

 private:
  friend class ComponentSolver;
  struct Entity {
    EntityKind kind;
    int first;  // index of its first parameter
    int count;
    int custom;  // index of its shape in custom_, -1 for the other kinds
  };
  WorkVector<Entity> entities_;
  WorkVector<double> params_;
  WorkVector<ParamTier> tiers_;
  WorkVector<Equation> equations_;
  std::vector<CustomShape> custom_;
  // Factorisations of large components kept between solves.
  SolverWorkspaces workspaces_;
};

}  // namespace solvekit
