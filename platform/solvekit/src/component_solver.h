// Solves one connected component of a sketch: the equations that share parameters, over
// the parameters they reach. Attempts free the tiers in the order sketch.h states, each
// over only the parameters it frees and the equations that read them; each attempt is a
// damped Gauss-Newton iteration whose steps have the least weighted norm. A component
// that no attempt satisfies is put back as it was.
#pragma once

#include <span>
#include <vector>

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "equation_rows.h"
#include "jacobian.h"
#include "normal_matrix.h"
#include "preordered_ldlt.h"
#include "small_normal_ldlt.h"
#include "solvekit/sketch.h"
#include "solvekit/work_allocator.h"
#include "work_dense_vector.h"

namespace solvekit {

// A factorisation and the structure it was analysed for, kept by the sketch between solves
// of a large component: a drag solves the same component at every pointer move.
struct SolverWorkspace {
  // A small component's: its normal matrix factorised from the Jacobian.
  SmallNormalLDLT compact;
  // A large component's. Over the normal matrix as it keeps it: already ordered, upper triangle.
  PreorderedLDLT ldlt;
  NormalMatrix normal;
  int analysedPlan = -1;  // the plan of normal that ldlt was analysed for
  Jacobian jacobian;       // at the current step
  Jacobian trialJacobian;  // and at the trial step
  // The iteration's vectors, kept with their room from one step and one solve to the next.
  WorkDenseVector x, residual, trialResidual, ordered, step;
  bool used = false;  // by a solve since the sketch's workspaces were last taken
};

class ComponentSolver {
 public:
  struct Outcome {
    SolveStatus status = SolveStatus::Solved;
    std::vector<int> failed;  // equation indices
    // Per equation of the component, in the order given: its largest residual row after
    // the solve, infinite where the equation has no meaning.
    WorkVector<double> worst;
  };

  // columnOf maps every parameter of the sketch to -1; the solver borrows it and leaves it
  // so. small: the workspace of a small component, shared by the components of one solve
  // (a workspace is only reused for a matrix of the structure it was made for). One solver
  // solves the components of a solve one after the other, its buffers keeping their room.
  ComponentSolver(Sketch& sketch, WorkVector<int>& columnOf, SolverWorkspace& small);
  // params: the component's parameter indices; equations: its equation indices.
  Outcome Solve(std::span<const int> params, std::span<const int> equations, SolveReach reach);

 private:
  // Moves the parameters of the tiers in movable (a bit per tier); true when the equations hold.
  bool Attempt(int attempt, unsigned movable);
  // The Jacobian entries the loaded equation's rows have, at most.
  int RowEntries() const;
  // Records the tiers that an equation not holding at the start reads (its reads from firstRead on).
  void NoteBroken(int firstRead);
  // Whether every equation not holding at the start reads a parameter of a movable tier:
  // what Activate answers, without activating.
  bool Reaches(unsigned movable) const;
  // Columns for the movable parameters, rows for the equations that read one of them;
  // false when an equation that reads none does not hold.
  bool Activate(unsigned movable);
  void Deactivate();
  // The damped Gauss-Newton iteration over the active rows and columns.
  bool Iterate(SolverWorkspace& workspace);
  // Whether this attempt's rows are few enough for the small components' workspace and its
  // compact factorisation.
  bool Small() const;
  // Makes ready to factorise J W Jᵀ of jacobian; gives its largest magnitude.
  double PrepareNormal(SolverWorkspace& workspace, const Jacobian& jacobian);
  // Factorises J W Jᵀ + damping I; false when that failed.
  bool FactorizeNormal(SolverWorkspace& workspace, const Jacobian& jacobian, double damping);
  // The multipliers y of (J W Jᵀ + damping I) y = -residual, by the factorisation.
  void SolveNormal(SolverWorkspace& workspace, const WorkDenseVector& residual, WorkDenseVector& multipliers);
  // False when a row that does not hold has no slope to move it by.
  bool BrokenRowsMove(const Jacobian& jacobian, const WorkDenseVector& residual) const;
  // The workspace of this component's attempt: the sketch's for a large one.
  SolverWorkspace& Workspace(int attempt);
  // Residual rows at the current parameters, and their Jacobian over the columns when
  // asked; false when a value is not finite or the geometry became degenerate. The
  // Jacobian's pattern keeps like's number when it is like's pattern (like may be jacobian
  // itself, as it was).
  bool Evaluate(WorkDenseVector& residual, Jacobian* jacobian, const Jacobian* like);
  // Jᵀ y over the columns into product.
  void TransposeTimes(const Jacobian& jacobian, const WorkDenseVector& y, WorkDenseVector& product) const;
  std::vector<int> FailedEquations() const;
  // Loads equation i (a position in equations_) into rows_.
  void LoadRows(int i);
  // The largest residual rows of the equations as the parameters now stand: the start's,
  // and where the last attempt solved, its rows.
  WorkVector<double> WorstRows(bool solved) const;
  // The rows of lastResidual_; none when the last attempt took no step.
  Eigen::Map<const Eigen::VectorXd, Eigen::AlignedMax> LastResidual() const;
  void SetColumns(const WorkDenseVector& values);
  void Restore();
  // Takes a component: its parameters and equations, the buffers emptied with their room kept.
  void Start(std::span<const int> params, std::span<const int> equations);

  Sketch& sketch_;
  // The component's, as given: the caller's lists, which last through the solve.
  std::span<const int> params_;
  std::span<const int> equations_;
  WorkVector<int>& column_;  // per sketch parameter: its column in this attempt, or -1
  WorkVector<double> original_;
  WorkVector<signed char> sides_;     // per equation: tangency side found at the start (+1 or -1)
  WorkVector<bool> heldAtStart_;      // per equation: it held before the solve
  bool brokenTiers_[32] = {};         // by tier bits: some equation not holding at the start reads those tiers
  WorkVector<double> startWorst_;     // per equation: its largest residual row before the solve
  WorkVector<char> direct_;           // per equation: its inputs are the parameters it reads
  WorkVector<char> rowCount_;         // per equation
  WorkVector<int> entries_;           // per equation: its rows' Jacobian entries, at most
  WorkVector<int> readsFirst_;        // per equation: where its parameters start in reads_
  WorkVector<int> reads_;             // the parameters each equation reads
  WorkVector<int> active_;            // this attempt's equations (positions in equations_)
  WorkVector<int> idleBroken_;        // equations of no column that do not hold
  WorkVector<int> rowEquation_;       // per row: position in equations_
  size_t jacobianBound_ = 0;          // most entries this attempt's Jacobian can have
  WorkVector<int> columnParam_;       // per column: parameter index
  WorkVector<double> inverseWeight_;   // per column
  double tolerance_ = 1e-12;  // residual at which the iteration stops
  double acceptance_ = 1e-9;  // largest residual still counted as holding when progress stops
  // The residual the last attempt's iteration ended with (its workspace's), or none.
  const WorkDenseVector* lastResidual_ = nullptr;
  EquationRows rows_;
  SolverWorkspace& small_;
};

}  // namespace solvekit
