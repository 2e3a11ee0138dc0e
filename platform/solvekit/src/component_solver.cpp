/*
 * Finds small parameter changes by solving in residual space: each step factorises J W Jᵀ plus
 * damping, gets one multiplier per row and maps these back to parameters through W Jᵀ. Solve first
 * records how every equation stands at the start, then runs attempts that free more and more
 * tiers, putting the parameters back after one that fails. Activate lays out an attempt's columns
 * and rows, Iterate and its helpers work on those lists alone, and Deactivate clears them from the
 * borrowed column_, which must be all -1 between attempts. lastResidual_ points into the workspace
 * of the last attempt, so results are read from it before another component is solved.
 */
#include "component_solver.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <Eigen/SparseCholesky>

#include "fresh_pages.h"
#include "workspace_pool.h"

namespace solvekit {
namespace {

// What moving a parameter of each tier costs, relative to a free one.
double Cost(ParamTier tier) {
  // Activate uses the reciprocal as the parameter's weight. With equal slopes in a row, a Free
  // parameter therefore moves 100 times as far as a Settled one and 10000 times as far as a
  // Changed one.
  switch (tier) {
    case ParamTier::Free: return 1.0;
    case ParamTier::Settled: return 1e2;
    case ParamTier::Changed: return 1e4;
    case ParamTier::Held: return 1e6;
    // No mask in kAttempts holds Locked, so Activate never asks for its cost.
    case ParamTier::Locked: break;
  }
  return 1e8;
}

// Sets of tiers are ORs of these bits and also index brokenTiers_, whose 32 places need tier
// values below 5.
constexpr unsigned Bit(ParamTier tier) { return 1u << static_cast<unsigned>(tier); }

// The tiers each attempt moves, in the order sketch.h states.
constexpr unsigned kAttempts[] = {
    Bit(ParamTier::Free),
    Bit(ParamTier::Free) | Bit(ParamTier::Settled),
    Bit(ParamTier::Free) | Bit(ParamTier::Settled) | Bit(ParamTier::Changed),
    Bit(ParamTier::Free) | Bit(ParamTier::Settled) | Bit(ParamTier::Changed) | Bit(ParamTier::Held),
};

// Rows from which a component's factorisation is kept between solves; fewer are factorised
// by the small components' compact factorisation.
constexpr size_t kKeptWorkspaceRows = 200;
// The largest small component has 199 rows, and the compact factorisation must have room for them.
static_assert(kKeptWorkspaceRows <= SmallNormalLDLT::kMostRows + 1);

constexpr int kMaxIterations = 100;
constexpr double kInitialDamping = 1e-9;  // relative to the largest diagonal entry
// From 1e-9, 17 refused trials in a row, each multiplying the damping by 8, pass this limit and
// end the iteration.
constexpr double kMaxDamping = 1e6;

}  // namespace

ComponentSolver::ComponentSolver(Sketch& sketch, WorkVector<int>& columnOf, SolverWorkspace& small)
    : sketch_(sketch), column_(columnOf), small_(small) {}

void ComponentSolver::Start(std::span<const int> params, std::span<const int> equations) {
  params_ = params;
  equations_ = equations;
  double scale = 1.0;
  original_.clear();
  ReserveMapped(original_, params_.size());
  for (int p : params_) {
    original_.push_back(sketch_.params_[p]);
    scale = std::max(scale, std::abs(sketch_.params_[p]));
  }
  // Both limits grow with the largest coordinate but never fall below those of scale 1: a largest
  // parameter of 500 gives 5e-10 to stop at and 5e-7 to accept.
  tolerance_ = 1e-12 * scale;
  acceptance_ = 1e-9 * scale;
  for (auto* v : {&readsFirst_, &reads_, &entries_, &active_, &idleBroken_, &rowEquation_, &columnParam_}) v->clear();
  sides_.clear();
  rowCount_.clear();
  heldAtStart_.clear();
  std::fill(std::begin(brokenTiers_), std::end(brokenTiers_), false);
  startWorst_.clear();
  direct_.clear();
  inverseWeight_.clear();
  // The workspace it pointed into may be the small one that this component is about to overwrite.
  lastResidual_ = nullptr;
  // Room for the lists kept per equation, each taken once (most equations read four parameters).
  const size_t count = equations_.size();
  ReserveMapped(readsFirst_, count + 1);
  ReserveMapped(reads_, 4 * count);
  ReserveMapped(sides_, count);
  ReserveMapped(startWorst_, count);
  ReserveMapped(direct_, count);
  ReserveMapped(rowCount_, count);
  ReserveMapped(entries_, count);
  heldAtStart_.reserve(count);
}

void ComponentSolver::Restore() {
  for (size_t i = 0; i < params_.size(); ++i) sketch_.params_[params_[i]] = original_[i];
}

// The equations read their inputs from the sketch, so trial values must be written there before
// Evaluate can see them.
void ComponentSolver::SetColumns(const WorkDenseVector& values) {
  for (size_t c = 0; c < columnParam_.size(); ++c) sketch_.params_[columnParam_[c]] = values[static_cast<Eigen::Index>(c)];
}

ComponentSolver::Outcome ComponentSolver::Solve(std::span<const int> params, std::span<const int> equations,
                                                SolveReach reach) {
  Start(params, equations);
  Outcome outcome;
  // Validity, tangency sides, degeneracy and what each equation reads, as the geometry stands.
  Dual rows[2];  // every row an equation has is written whole by its evaluation
  for (int e : equations_) {
    readsFirst_.push_back(static_cast<int>(reads_.size()));
    const Equation& equation = sketch_.equations_[e];
    if (!rows_.Load(sketch_, equation)) {
      // The per-equation lists are indexed by position, so each gets a placeholder to stay
      // aligned. The loop goes on to find the other invalid equations, and no attempt runs
      // afterwards.
      outcome.status = SolveStatus::Invalid;
      outcome.failed.push_back(e);
      sides_.push_back(1);
      heldAtStart_.push_back(false);
      startWorst_.push_back(INFINITY);
      direct_.push_back(0);
      rowCount_.push_back(0);
      entries_.push_back(0);
      continue;
    }
    for (const Tracked& input : rows_.Inputs())
      for (const Tracked::Term& term : input.terms) reads_.push_back(term.param);
    int direct[kDualInputs];
    direct_.push_back(rows_.DirectParams(sketch_, equation, direct) ? 1 : 0);
    bool degenerate = false;
    // The side is chosen once and passed to every later evaluation, so a step cannot carry a
    // tangency over to its other solution. A Side() of exactly 0 counts as -1.
    sides_.push_back(rows_.Side() > 0.0 ? 1 : -1);
    rows_.Evaluate(sides_.back(), rows, degenerate);
    if (degenerate && outcome.status != SolveStatus::Invalid) {
      outcome.status = SolveStatus::Degenerate;
      outcome.failed.push_back(e);
    }
    double worst = degenerate ? INFINITY : 0.0;
    // std::max(worst, NaN) would return worst and let a NaN row pass as holding. As infinity it
    // cannot be lowered by a later row.
    for (int r = 0; r < rows_.RowCount(); ++r) worst = std::isnan(rows[r].v) ? INFINITY : std::max(worst, std::abs(rows[r].v));
    startWorst_.push_back(worst);
    heldAtStart_.push_back(worst <= acceptance_);
    // This has to come before the next equation's reads are appended, since NoteBroken takes
    // everything from firstRead to the end of reads_.
    if (!heldAtStart_.back()) NoteBroken(readsFirst_.back());
    rowCount_.push_back(static_cast<char>(rows_.RowCount()));
    entries_.push_back(RowEntries());
  }
  // The closing entry lets equation i read from readsFirst_[i] up to readsFirst_[i + 1], the last
  // one included: equations reading 4 and 2 parameters give 0, 4, 6.
  readsFirst_.push_back(static_cast<int>(reads_.size()));
  if (outcome.status != SolveStatus::Solved) {
    outcome.worst = WorstRows(false);
    return outcome;
  }

  // With only Free and Changed parameters present, the first attempt moves Free, the second is
  // skipped because no Settled parameter exists, and the third is the last because nothing is
  // Held.
  unsigned present = 0;
  for (int p : params_) present |= Bit(sketch_.tiers_[p]);
  unsigned tried = 0;
  for (int attempt = 0; attempt < static_cast<int>(std::size(kAttempts)); ++attempt) {
    const unsigned movable = kAttempts[attempt];
    // An attempt that frees no tier more than the one before would repeat it.
    if (tried && !(movable & ~tried & present)) continue;
    const bool first = !tried;
    tried = movable;
    const bool last = (first && reach == SolveReach::EditedOnly) || !(kAttempts[std::size(kAttempts) - 1] & ~movable & present);
    // One that could not even start is passed over, unless it is the last, whose failures are named.
    if (!last && !Reaches(movable)) continue;
    const bool solved = Attempt(attempt, movable);
    if (solved) {
      outcome.worst = WorstRows(true);
      return outcome;
    }
    // The next attempt starts from the original geometry again, and a component that fails
    // altogether is left unmoved. The residual of the failed attempt outlives this, and
    // FailedEquations judges by it.
    Restore();
    if (first && reach == SolveReach::EditedOnly) break;
  }
  outcome.status = SolveStatus::Failed;
  outcome.failed = FailedEquations();
  outcome.worst = WorstRows(false);
  return outcome;
}

// An equation the last attempt did not reach reads nothing it moved: its rows are the start's.
WorkVector<double> ComponentSolver::WorstRows(bool solved) const {
  WorkVector<double> worst(startWorst_.begin(), startWorst_.end());
  if (!solved) return worst;
  // Rows of the attempt replace the start's figure, so the entry is cleared before the largest row
  // is taken; otherwise an old, larger residual would remain.
  for (int i : active_) worst[i] = 0.0;
  const auto residual = LastResidual();
  for (Eigen::Index r = 0; r < residual.size(); ++r) {
    double& w = worst[rowEquation_[r]];
    w = std::max(w, std::abs(residual[r]));
  }
  return worst;
}

Eigen::Map<const Eigen::VectorXd, Eigen::AlignedMax> ComponentSolver::LastResidual() const {
  if (!lastResidual_) return {nullptr, 0};
  return {lastResidual_->data(), lastResidual_->size()};
}

void ComponentSolver::LoadRows(int i) {
  const Equation& equation = sketch_.equations_[equations_[i]];
  if (!direct_[i]) {
    rows_.Load(sketch_, equation);
    return;
  }
  // The parameter indices found at the start are still valid, since only values change during a
  // solve.
  const int first = readsFirst_[i];
  rows_.LoadDirect(sketch_, equation, std::span<const int>(reads_.data() + first, readsFirst_[i + 1] - first));
}

// The terms of the inputs each of the loaded equation's rows reads: a row's entries at most.
int ComponentSolver::RowEntries() const {
  const std::span<const Tracked> inputs = rows_.Inputs();
  int entries = 0;
  for (int k = 0; k < rows_.RowCount(); ++k) {
    // Bit n stands for input n: a row with mask 5 reads inputs 0 and 2, and if those have 1 and 2
    // terms it counts 3 entries. Terms of parameters without a column are counted too, so this is
    // an upper bound.
    const unsigned reads = rows_.RowInputs(k);
    for (size_t in = 0; in < inputs.size(); ++in)
      if (reads >> in & 1u) entries += static_cast<int>(inputs[in].terms.size());
  }
  return entries;
}

std::vector<int> ComponentSolver::FailedEquations() const {
  const auto residual = LastResidual();
  const double worst = residual.size() ? residual.cwiseAbs().maxCoeff() : 0.0;
  // A failed iteration spreads its error over many rows, so only those above a thousandth of the
  // worst are named: with a worst of 2.0, a row at 0.001 is left out.
  const double threshold = std::max(acceptance_, 1e-3 * worst);
  std::vector<int> failed;
  for (int i : idleBroken_) failed.push_back(equations_[i]);
  for (Eigen::Index r = 0; r < residual.size(); ++r) {
    const int e = equations_[rowEquation_[r]];
    // The rows of one equation are adjacent, so comparing with the last name is enough to avoid
    // duplicates. An idle equation has no rows here and cannot be named twice either.
    if (std::abs(residual[r]) > threshold && (failed.empty() || failed.back() != e)) failed.push_back(e);
  }
  std::sort(failed.begin(), failed.end());
  return failed;
}

void ComponentSolver::NoteBroken(int firstRead) {
  // Equations are folded into at most 32 tier sets, so Reaches need not walk them all. One that
  // reads nothing lands in set 0, which no attempt reaches.
  unsigned tiers = 0;
  for (auto p = reads_.begin() + firstRead; p != reads_.end(); ++p) tiers |= Bit(sketch_.tiers_[*p]);
  brokenTiers_[tiers] = true;
}

bool ComponentSolver::Reaches(unsigned movable) const {
  for (unsigned tiers = 0; tiers < std::size(brokenTiers_); ++tiers)
    if (brokenTiers_[tiers] && !(tiers & movable)) return false;
  return true;
}

bool ComponentSolver::Activate(unsigned movable) {
  columnParam_.clear();
  inverseWeight_.clear();
  ReserveMapped(columnParam_, params_.size());
  ReserveMapped(inverseWeight_, params_.size());
  for (int p : params_) {
    const ParamTier tier = sketch_.tiers_[p];
    if (!(movable & Bit(tier))) continue;
    column_[p] = static_cast<int>(columnParam_.size());
    columnParam_.push_back(p);
    inverseWeight_.push_back(1.0 / Cost(tier));
  }
  active_.clear();
  ReserveMapped(active_, equations_.size());
  jacobianBound_ = 0;
  idleBroken_.clear();
  ReserveMapped(rowEquation_, 2 * equations_.size());
  rowEquation_.clear();
  for (int i = 0; i < static_cast<int>(equations_.size()); ++i) {
    const bool reached = std::any_of(reads_.begin() + readsFirst_[i], reads_.begin() + readsFirst_[i + 1],
                                     [&](int p) { return column_[p] >= 0; });
    // Nothing this equation reads can move, so it needs no row if it held at the start, and cannot
    // be mended by this attempt if it did not.
    if (!reached) {
      if (!heldAtStart_[i]) idleBroken_.push_back(i);
      continue;
    }
    active_.push_back(i);
    rowEquation_.insert(rowEquation_.end(), rowCount_[i], i);
    jacobianBound_ += static_cast<size_t>(entries_[i]);
  }
  return idleBroken_.empty();
}

void ComponentSolver::Deactivate() {
  // Only the entries Activate set are reset, which spares a walk over the whole sketch. It must
  // follow every Activate, even one that returned false.
  for (int p : columnParam_) column_[p] = -1;
}

bool ComponentSolver::Evaluate(WorkDenseVector& residual, Jacobian* jacobian, const Jacobian* like) {
  // Rows are written in the order Activate listed them in rowEquation_. On a false return the
  // residual and Jacobian are only partly filled and must not be used.
  residual.Resize(static_cast<Eigen::Index>(rowEquation_.size()));
  if (jacobian) jacobian->Begin(rowEquation_.size(), jacobianBound_, like);
  Eigen::Index row = 0;
  Dual rows[2];  // every row an equation has is written whole by its evaluation
  for (int i : active_) {
    LoadRows(i);
    bool degenerate = false;
    rows_.Evaluate(sides_[i], rows, degenerate);
    if (degenerate) return false;
    for (int k = 0; k < rows_.RowCount(); ++k, ++row) {
      if (!std::isfinite(rows[k].v)) return false;
      residual[row] = rows[k].v;
      if (!jacobian) continue;
      const auto& inputs = rows_.Inputs();
      const unsigned reads = rows_.RowInputs(k);
      for (size_t in = 0; in < inputs.size(); ++in) {
        if (!(reads >> in & 1u)) continue;
        // A zero slope of an input the row reads is kept as an entry: the pattern of the
        // Jacobian then depends on which parameters each row reads, not on the values at
        // this step.
        const double slope = rows[k].d[in];
        // By the chain rule, an input made of p5 - p2 with slope 0.5 adds 0.5 in the column of p5
        // and -0.5 in that of p2. A parameter this attempt holds still has no column and drops
        // out.
        for (const Tracked::Term& term : inputs[in].terms)
          if (const int c = column_[term.param]; c >= 0) jacobian->Add(c, slope * term.coefficient);
      }
      jacobian->EndRow();
    }
  }
  if (jacobian) jacobian->End();
  return true;
}

bool ComponentSolver::Attempt(int attempt, unsigned movable) {
  lastResidual_ = nullptr;
  const bool reachable = Activate(movable);
  // Workspace chooses by the row count, so it can only be asked once Activate has filled
  // rowEquation_.
  const bool solved = reachable && Iterate(Workspace(attempt));
  Deactivate();
  return solved;
}

// The row count is fixed from Activate to the end of the attempt, so preparing, factorising and
// solving all take the same branch.
bool ComponentSolver::Small() const { return rowEquation_.size() < kKeptWorkspaceRows; }

SolverWorkspace& ComponentSolver::Workspace(int attempt) {
  if (Small()) return small_;
  // Components share no equation, so the first one's index tells them apart. The attempt is part
  // of the key because each frees other columns and so has another matrix structure.
  std::shared_ptr<SolverWorkspace>& kept = sketch_.workspaces_[{equations_.front(), attempt}];
  if (!kept) kept = TakeSpareWorkspace(Room::Most);
  kept->used = true;
  return *kept;
}

void ComponentSolver::TransposeTimes(const Jacobian& jacobian, const WorkDenseVector& y, WorkDenseVector& product) const {
  product.Resize(static_cast<Eigen::Index>(columnParam_.size()));
  product.setZero();
  const WorkVector<int>& start = jacobian.RowStart();
  for (Eigen::Index r = 0; r < jacobian.Rows(); ++r)
    for (int k = start[r]; k < start[r + 1]; ++k) product[jacobian.Columns()[k]] += jacobian.Values()[k] * y[r];
}

// A row that no free parameter moves (all its slopes zero) and that does not hold can never hold.
bool ComponentSolver::BrokenRowsMove(const Jacobian& jacobian, const WorkDenseVector& residual) const {
  const WorkVector<int>& start = jacobian.RowStart();
  const WorkVector<double>& slopes = jacobian.Values();
  // A row without entries counts as unmovable too, since all_of is true for an empty range.
  for (Eigen::Index i = 0; i < residual.size(); ++i)
    if (std::abs(residual[i]) > acceptance_ &&
        std::all_of(slopes.begin() + start[i], slopes.begin() + start[i + 1], [](double s) { return s == 0.0; }))
      return false;
  return true;
}

double ComponentSolver::PrepareNormal(SolverWorkspace& workspace, const Jacobian& jacobian) {
  if (Small()) {
    workspace.compact.Prepare(jacobian, static_cast<int>(columnParam_.size()), inverseWeight_);
    return workspace.compact.Largest();
  }
  workspace.normal.Assemble(jacobian, inverseWeight_);
  return workspace.normal.Largest();
}

bool ComponentSolver::FactorizeNormal(SolverWorkspace& workspace, const Jacobian& jacobian, double damping) {
  if (Small()) return workspace.compact.Factorize(jacobian, inverseWeight_, damping);
  const Eigen::SparseMatrix<double>& damped = workspace.normal.Damped(damping);
  // The analysis depends on the pattern alone, so new values or another damping repeat only the
  // numeric factorisation.
  if (workspace.analysedPlan != workspace.normal.Plans()) {
    workspace.ldlt.Analyse(damped);
    workspace.analysedPlan = workspace.normal.Plans();
  }
  workspace.ldlt.factorize(damped);
  return workspace.ldlt.info() == Eigen::Success;
}

void ComponentSolver::SolveNormal(SolverWorkspace& workspace, const WorkDenseVector& residual, WorkDenseVector& multipliers) {
  if (Small()) return workspace.compact.SolveNegated(residual, multipliers);
  workspace.normal.Ordered(residual, workspace.ordered);
  // The same vector holds the reordered residual, its negative and then the solution, which
  // Unordered puts back into row order.
  workspace.ordered = -workspace.ordered;
  workspace.ldlt.SolveInPlace(workspace.ordered);
  workspace.normal.Unordered(workspace.ordered, multipliers);
}

bool ComponentSolver::Iterate(SolverWorkspace& workspace) {
  if (rowEquation_.empty()) return true;
  const auto n = static_cast<Eigen::Index>(columnParam_.size());
  WorkDenseVector& x = workspace.x;
  x.Resize(n);
  for (Eigen::Index c = 0; c < n; ++c) x[c] = sketch_.params_[columnParam_[c]];
  const Eigen::Map<const Eigen::VectorXd> winv(inverseWeight_.data(), n);

  Jacobian& jacobian = workspace.jacobian;
  Jacobian& trialJacobian = workspace.trialJacobian;
  WorkDenseVector& r = workspace.residual;
  WorkDenseVector& trialResidual = workspace.trialResidual;
  WorkDenseVector& step = workspace.step;
  // Passing the kept Jacobian as its own model lets an unchanged pattern keep its number, so a
  // large component's earlier analysis can serve again.
  if (!Evaluate(r, &jacobian, &jacobian)) return false;
  // Every way out of the iteration leaves the residual it ends with in r.
  lastResidual_ = &r;
  double damping = kInitialDamping;
  double norm = r.squaredNorm();
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    if (r.cwiseAbs().maxCoeff() <= tolerance_) return true;
    if (!BrokenRowsMove(jacobian, r)) return false;
    // The damping is relative to this value; the floor keeps it above zero when the matrix is all
    // zeros.
    const double largest = std::max(PrepareNormal(workspace, jacobian), 1e-300);
    bool accepted = false;
    while (!accepted && damping < kMaxDamping) {
      if (FactorizeNormal(workspace, jacobian, damping * largest)) {
        // Until the trial step is evaluated, its residual's room holds J's multipliers.
        SolveNormal(workspace, r, trialResidual);
        // The step is W Jᵀ y. For one row with slopes 1 and 1, weights 1 and 0.01 and residual -1,
        // y is 1 / 1.01, and the parameters move by about 0.990 and 0.0099, together the 1 that
        // was missing.
        TransposeTimes(jacobian, trialResidual, step);
        step.array() *= winv.array();
        const bool finite = step.allFinite();
        step += x;  // the trial step's parameters
        SetColumns(step);
        if (finite && Evaluate(trialResidual, &trialJacobian, &jacobian) && trialResidual.squaredNorm() < norm) {
          // A gain this small is rounding noise, so the looser acceptance_ decides instead of
          // further iterations.
          const bool stalled = norm - trialResidual.squaredNorm() <= 1e-14 * norm;
          x.Swap(step);
          // Swapping exchanges contents, not addresses, so lastResidual_ still points at the
          // current residual. The trial Jacobian already belongs to the new x and need not be
          // evaluated again.
          r.Swap(trialResidual);
          std::swap(jacobian, trialJacobian);
          norm = r.squaredNorm();
          damping = std::max(damping / 4.0, 1e-15);
          accepted = true;
          if (stalled) return r.cwiseAbs().maxCoeff() <= acceptance_;
          // This leaves the inner loop, as accepted is now set, and skips the rollback below.
          continue;
        }
      }
      // The sketch still holds the refused trial values. The raised damping carries over to later
      // iterations: two refusals and an acceptance take 1e-9 to 6.4e-8 and then to 1.6e-8.
      SetColumns(x);
      damping *= 8.0;
    }
    if (!accepted) break;
  }
  SetColumns(x);
  return r.cwiseAbs().maxCoeff() <= acceptance_;
}

}  // namespace solvekit
