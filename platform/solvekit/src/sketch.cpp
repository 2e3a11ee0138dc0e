/*
 * Holds a sketch in flat arrays and solves it one connected component at a time. Each entity owns
 * a run of params_, with tiers_ kept in step, and equations name entities by id. Solve groups
 * equations and entities by union-find, passes each group that has equations to one
 * ComponentSolver and gathers the outcomes by equation index. Workspaces leave the sketch through
 * TakeWorkspaces or, on destruction, go to the spare pool.
 */
#include "solvekit/sketch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "component_solver.h"
#include "equation_rows.h"
#include "fresh_pages.h"
#include "solvekit/work_allocator.h"
#include "workspace_pool.h"

namespace solvekit {
namespace {

// Union-find over entities.
class Components {
 public:
  explicit Components(int count) : parent_(static_cast<size_t>(count)) { std::iota(parent_.begin(), parent_.end(), 0); }
  // Shortens the path as it climbs by pointing each entity it visits at its grandparent: in the
  // chain 3, 2, 1, 0, Find(3) repoints 3 at 1, steps there and returns 0.
  int Find(int x) {
    while (parent_[x] != x) x = parent_[x] = parent_[parent_[x]];
    return x;
  }
  void Join(int a, int b) {
    if (a >= 0 && b >= 0) parent_[Find(a)] = Find(b);
  }

 private:
  WorkVector<int> parent_;
};

bool Exists(const Sketch& sketch, EntityId entity) { return entity >= 0 && entity < sketch.EntityCount(); }

// The entities an equation names (-1 for none), the first one present first.
std::array<EntityId, 5> Named(const Equation& e) { return {e.a.entity, e.b.entity, e.e, e.f, e.c.entity}; }

// Relies on the values of SolveStatus growing with severity, so a new status must be placed
// accordingly.
SolveStatus Worse(SolveStatus a, SolveStatus b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }

// Whether a residual that large counts as holding, relative to the size of the equation's geometry.
int SatisfiedFlag(const Sketch& sketch, int equation, double worst) {
  // Starting at 1 keeps the tolerance from vanishing for geometry near the origin. With 500 as the
  // largest parameter magnitude, a residual up to 5e-6 holds.
  double scale = 1.0;
  for (EntityId entity : Named(sketch.EquationAt(equation)))
    if (Exists(sketch, entity))
      for (double v : sketch.Params(entity)) scale = std::max(scale, std::abs(v));
  return worst <= 1e-8 * scale ? 1 : 0;
}

// Indices grouped by a key per index (a counting sort; key -1 for none): Of(k) lists the
// indices of key k in increasing order.
class SolveGroups {
 public:
  // Keys {2, -1, 0, 2} with three possible keys give start_ {0, 1, 1, 3} and order_ {2, 0, 3}:
  // Of(0) is {2}, Of(1) is empty and Of(2) is {0, 3}.
  SolveGroups(const WorkVector<int>& keyOf, int keys) : start_(static_cast<size_t>(keys) + 1, 0) {
    for (int key : keyOf)
      if (key >= 0) ++start_[key + 1];
    for (int k = 0; k < keys; ++k) start_[k + 1] += start_[k];
    order_.resize(start_.back());
    // The filling moves these copies forward, so start_ keeps the group bounds that Of reads.
    WorkVector<int> next(start_.begin(), start_.end() - 1);
    for (int i = 0; i < static_cast<int>(keyOf.size()); ++i)
      if (keyOf[i] >= 0) order_[next[keyOf[i]]++] = i;
  }
  std::span<const int> Of(int key) const { return {order_.data() + start_[key], static_cast<size_t>(start_[key + 1] - start_[key])}; }

 private:
  WorkVector<int> start_;
  WorkVector<int> order_;
};

// The equations and the entities of each component, grouped by its root entity. An
// equation that names a missing entity is in none: it is added to invalid.
struct ComponentGroups {
  SolveGroups equations;
  SolveGroups entities;
};

// The tables it works with are given back on return, before the components are solved:
// the solve's own buffers then take their blocks.
ComponentGroups GroupByComponent(const Sketch& sketch, std::vector<int>& invalid) {
  const int entities = sketch.EntityCount();
  const int equations = sketch.EquationCount();
  Components components(entities);
  WorkVector<EntityId> rootOf(static_cast<size_t>(equations), -1);
  for (int i = 0; i < equations; ++i) {
    EntityId first = -1;
    for (EntityId entity : Named(sketch.EquationAt(i))) {
      if (entity < 0) continue;
      if (!Exists(sketch, entity)) {
        invalid.push_back(i);
        // An earlier entity of the same equation may already have set a root; clearing it keeps
        // the equation out of every group.
        rootOf[i] = -1;
        break;
      }
      // Joining each entity to the one before it is enough to connect them all. The equation
      // itself only remembers the first.
      if (first >= 0) components.Join(first, entity);
      else rootOf[i] = entity;
      first = entity;
    }
  }
  // Roots are looked up only once all joins are done, as a later equation can put an earlier root
  // under another one.
  for (EntityId& root : rootOf)
    if (root >= 0) root = components.Find(root);
  WorkVector<EntityId> entityRoot(static_cast<size_t>(entities));
  for (EntityId entity = 0; entity < entities; ++entity) entityRoot[entity] = components.Find(entity);
  // Both groupings use the same root as key, so one id fetches a component's equations and its
  // entities. An entity that no equation names forms a group with no equations.
  return {SolveGroups(rootOf, entities), SolveGroups(entityRoot, entities)};
}

}  // namespace

void Sketch::Reserve(size_t entities, size_t params, size_t equations) {
  ReserveInHugePages(entities_, entities);
  ReserveInHugePages(params_, params);
  ReserveInHugePages(tiers_, params);
  ReserveInHugePages(equations_, equations);
}

EntityId Sketch::AddEntity(EntityKind kind, std::span<const double> params) {
  // Must come before the insertion below: the size of params_ at this point is the index of the
  // entity's first parameter.
  entities_.push_back({kind, static_cast<int>(params_.size()), static_cast<int>(params.size()), -1});
  params_.insert(params_.end(), params.begin(), params.end());
  tiers_.insert(tiers_.end(), params.size(), ParamTier::Free);
  return static_cast<EntityId>(entities_.size()) - 1;
}

EntityId Sketch::AddCustomEntity(std::span<const double> params, CustomShape shape) {
  EntityId id = AddEntity(EntityKind::Custom, params);
  entities_[id].custom = static_cast<int>(custom_.size());
  custom_.push_back(std::move(shape));
  return id;
}

const CustomShape* Sketch::Custom(EntityId entity) const {
  if (!Exists(*this, entity) || entities_[entity].custom < 0) return nullptr;
  return &custom_[entities_[entity].custom];
}

// The span points into params_, so adding an entity may move the storage and leave it dangling.
std::span<const double> Sketch::Params(EntityId entity) const {
  const Entity& e = entities_[entity];
  return {params_.data() + e.first, static_cast<size_t>(e.count)};
}

std::span<double> Sketch::MutableParams(EntityId entity) {
  const Entity& e = entities_[entity];
  return {params_.data() + e.first, static_cast<size_t>(e.count)};
}

void Sketch::SetTier(EntityId entity, ParamTier tier) {
  const Entity& e = entities_[entity];
  std::fill_n(tiers_.begin() + e.first, e.count, tier);
}

void Sketch::SetTier(EntityId entity, int param, ParamTier tier) { tiers_[entities_[entity].first + param] = tier; }

ParamTier Sketch::Tier(EntityId entity, int param) const { return tiers_[entities_[entity].first + param]; }

bool Sketch::LockKeyPoint(PointRef point) {
  if (!Exists(*this, point.entity)) return false;
  TrackedPoint p;
  if (!TrackKeyPoint(*this, point, p)) return false;
  // Only a key point that is two parameters as they stand can be locked by locking them.
  const auto direct = [](const Tracked& t) { return t.terms.size() == 1 && t.terms[0].coefficient == 1.0; };
  // Both coordinates are checked before either tier changes, so a refused point is never left half
  // locked.
  if (!direct(p.x) || !direct(p.y)) return false;
  tiers_[p.x.terms[0].param] = ParamTier::Locked;
  tiers_[p.y.terms[0].param] = ParamTier::Locked;
  return true;
}

int Sketch::AddEquation(const Equation& equation) {
  equations_.push_back(equation);
  return static_cast<int>(equations_.size()) - 1;
}

// Leaves x and y untouched when it returns false.
bool Sketch::KeyPoint(PointRef point, double& x, double& y) const {
  if (!Exists(*this, point.entity)) return false;
  TrackedPoint p;
  if (!TrackKeyPoint(*this, point, p)) return false;
  x = p.x.value;
  y = p.y.value;
  return true;
}

// The largest absolute value among the equation's rows. Rows that cannot be loaded or are
// degenerate give INFINITY, which no tolerance test takes for a small residual. The index is not
// checked.
double Sketch::Residual(int equation) const {
  EquationRows rows;
  if (!rows.Load(*this, equations_[equation])) return INFINITY;
  Dual values[2];
  bool degenerate = false;
  rows.Evaluate(rows.Side(), values, degenerate);
  if (degenerate) return INFINITY;
  double worst = 0.0;
  for (int r = 0; r < rows.RowCount(); ++r) worst = std::max(worst, std::abs(values[r].v));
  return std::isfinite(worst) ? worst : INFINITY;
}

SolveReport Sketch::Solve(SolveReach reach) {
  SolveReport report;
  Solve(reach, report);
  return report;
}

void Sketch::Solve(SolveReach reach, SolveReport& report) {
  // A caller may pass the same report again, so the results of the last solve are cleared first.
  report.status = SolveStatus::Solved;
  report.failed.clear();
  report.componentsSolved = 0;
  const ComponentGroups groups = GroupByComponent(*this, report.failed);
  // Equations naming missing entities do not stop the solve: the components are still solved, and
  // Worse never lowers the status set here.
  if (!report.failed.empty()) report.status = SolveStatus::Invalid;

  WorkVector<int> columnOf(params_.size(), -1);
  std::shared_ptr<SolverWorkspace> small = TakeSpareWorkspace(Room::Least);
  ComponentSolver solver(*this, columnOf, *small);
  WorkVector<int> params;
  params.reserve(params_.size());  // the largest component's, taken once
  // Equations that belong to no component keep this 0 and so read as not satisfied.
  report.satisfied.assign(equations_.size(), 0);
  for (EntityId root = 0; root < EntityCount(); ++root) {
    std::span<const int> equations = groups.equations.Of(root);
    // Skips ids that are not roots, as well as entities that no equation joins.
    if (equations.empty()) continue;
    params.clear();
    // Entities come in increasing order, so the parameter indices do too: runs of four from 0 and
    // of two from 6 give 0, 1, 2, 3, 6, 7.
    for (EntityId entity : groups.entities.Of(root))
      for (int p = 0; p < entities_[entity].count; ++p) params.push_back(entities_[entity].first + p);
    ComponentSolver::Outcome outcome = solver.Solve(params, equations, reach);
    ++report.componentsSolved;
    report.status = Worse(report.status, outcome.status);
    report.failed.insert(report.failed.end(), outcome.failed.begin(), outcome.failed.end());
    // outcome.worst runs parallel to the equations passed in, so k indexes the component while
    // equations[k] indexes the sketch.
    for (size_t k = 0; k < equations.size(); ++k)
      report.satisfied[equations[k]] = SatisfiedFlag(*this, equations[k], outcome.worst[k]);
  }
  // Invalid equations were listed first and each component's failures after them, so only a sort
  // puts the indices in order.
  std::sort(report.failed.begin(), report.failed.end());
  GiveSpareWorkspace(std::move(small));
}

Sketch::~Sketch() {
  for (auto& [key, workspace] : workspaces_) GiveSpareWorkspace(std::move(workspace));
}

// Only what the solves used goes on, so that workspaces of components gone stay behind.
SolverWorkspaces Sketch::TakeWorkspaces() {
  SolverWorkspaces used;
  for (auto& [key, workspace] : workspaces_) {
    if (!workspace->used) {
      GiveSpareWorkspace(std::move(workspace));
      continue;
    }
    // Resetting the mark makes a workspace earn its place again: one that goes unused until the
    // next take goes to the spare pool then.
    workspace->used = false;
    used.emplace(key, std::move(workspace));
  }
  // The entries left have been moved from; without this the destructor would hand them to the pool
  // again.
  workspaces_.clear();
  return used;
}

}  // namespace solvekit
