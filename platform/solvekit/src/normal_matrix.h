// The damped normal matrix J W Jᵀ + λI of a step of least weighted norm, assembled straight
// from the Jacobian's entries. Its pattern, and which pairs of entries sum into each of its
// values, are worked out once for a Jacobian of a given structure; the steps of a solve, and
// the solves of a drag, then only multiply and add. The matrix is kept with its rows and
// columns in a fill-reducing order found with the plan, and only its upper triangle, which
// is all a symmetric factorisation reads: the factorisation then takes it as it stands,
// with no ordering and no copy of its own at every step.
#pragma once

#include <vector>

#include <Eigen/SparseCore>

namespace solvekit {

class NormalMatrix {
 public:
  using Entry = Eigen::Triplet<double>;

  // The values of J W Jᵀ for the Jacobian's entries (duplicates summed) over rows rows,
  // weights the per-column W. The pattern is worked out again only when the entries' rows
  // and columns differ from the last call's.
  void Assemble(const std::vector<Entry>& jacobian, Eigen::Index rows, const std::vector<double>& weights);
  // J W Jᵀ + damping I.
  const Eigen::SparseMatrix<double>& Damped(double damping);
  // The largest magnitude in J W Jᵀ.
  double Largest() const { return largest_; }
  // A vector over the Jacobian's rows in the matrix's order, and back.
  void Ordered(const Eigen::VectorXd& v, Eigen::VectorXd& ordered) const;
  void Unordered(const Eigen::VectorXd& v, Eigen::VectorXd& unordered) const;

 private:
  bool SameStructure(const std::vector<Entry>& jacobian, Eigen::Index rows) const;
  void Plan(const std::vector<Entry>& jacobian, Eigen::Index rows);
  // Puts the lower triangle planned in the rows' own order into the fill-reducing order.
  void Reorder(const std::vector<int>& outer, const std::vector<int>& inner);

  struct Product {
    int value;  // where in the matrix's values it adds
    int a;      // the two Jacobian entries it multiplies
    int b;
  };
  Eigen::Index rows_ = -1;
  std::vector<std::pair<int, int>> structure_;  // row and column of each Jacobian entry
  std::vector<Product> products_;
  std::vector<int> diagonal_;                   // per row: where its diagonal value is
  std::vector<int> place_;                      // per Jacobian row: its place in the matrix's order
  std::vector<double> undamped_;
  double largest_ = 0.0;
  Eigen::SparseMatrix<double> matrix_;
};

}  // namespace solvekit
