// Solves one connected component of a sketch: the equations that share parameters, over
// the parameters they reach. Attempts keep first the edited parameters (tiers Changed and
// Held) in place, then only the Held ones, then move everything by cost; each attempt is
// a damped Gauss-Newton iteration whose steps have the least weighted norm. A component
// that no attempt satisfies is put back as it was.
#pragma once

#include <vector>

#include <Eigen/SparseCore>

#include "equation_rows.h"
#include "solvekit/sketch.h"

namespace solvekit {

class ComponentSolver {
 public:
  struct Outcome {
    SolveStatus status = SolveStatus::Solved;
    std::vector<int> failed;  // equation indices
  };

  // params: the component's parameter indices; equations: its equation indices.
  ComponentSolver(Sketch& sketch, std::vector<int> params, std::vector<int> equations);
  Outcome Solve();

 private:
  // Locks every parameter whose tier is at least lockFrom; true when the equations hold.
  bool Attempt(ParamTier lockFrom);
  // Residual rows at the current parameters, and their Jacobian over the columns when
  // asked; false when a value is not finite or the geometry became degenerate.
  bool Evaluate(Eigen::VectorXd& residual, std::vector<Eigen::Triplet<double>>* jacobian);
  std::vector<int> FailedEquations(const Eigen::VectorXd& residual) const;
  void SetColumns(const Eigen::VectorXd& values);
  void Restore();

  Sketch& sketch_;
  std::vector<int> params_;
  std::vector<int> equations_;
  std::vector<double> original_;
  std::vector<double> sides_;      // per equation: tangency side found at the start
  std::vector<int> rowEquation_;   // per row: position in equations_
  std::vector<int> column_;        // per parameter of the component: column or -1 when locked
  std::vector<int> columnParam_;   // per column: parameter index
  std::vector<double> inverseWeight_;  // per column
  double tolerance_ = 1e-12;  // residual at which the iteration stops
  double acceptance_ = 1e-9;  // largest residual still counted as holding when progress stops
  Eigen::VectorXd lastResidual_;
  EquationRows rows_;
};

}  // namespace solvekit
