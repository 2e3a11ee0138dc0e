// The damped normal matrix J W Jᵀ + λI of a step of least weighted norm, assembled straight
// from the Jacobian's entries. Its pattern, and which pairs of entries sum into each of its
// values, are worked out once for a Jacobian of a given structure; the steps of a solve, and
// the solves of a drag, then only multiply and add. The matrix is kept with its rows and
// columns in a fill-reducing order found with the plan, and only its upper triangle, which
// is all a symmetric factorisation reads: the factorisation then takes it as it stands,
// with no ordering and no copy of its own at every step.
#pragma once

#include <cstdint>

#include <Eigen/SparseCore>

#include "jacobian.h"
#include "solvekit/work_allocator.h"
#include "work_dense_vector.h"

namespace solvekit {

class NormalMatrix {
 public:
  // The values of J W Jᵀ (duplicates summed), weights the per-column W. The pattern is
  // worked out again only for a Jacobian of another pattern number than the last call's.
  void Assemble(const Jacobian& jacobian, const WorkVector<double>& weights);
  // J W Jᵀ + damping I.
  const Eigen::SparseMatrix<double>& Damped(double damping);
  // The largest magnitude in J W Jᵀ.
  double Largest() const { return largest_; }
  // How many times the pattern was worked out: an analysis of the matrix holds while this
  // is unchanged.
  int Plans() const { return plans_; }
  // A vector over the Jacobian's rows in the matrix's order, and back.
  void Ordered(const WorkDenseVector& v, WorkDenseVector& ordered) const;
  void Unordered(const WorkDenseVector& v, WorkDenseVector& unordered) const;

 private:
  void Plan(const Jacobian& jacobian);
  // Room for the tables the plan keeps, columnStart_ holding each column's entry count.
  void KeepRoom(size_t entries, int rows);
  // Groups the entries by column and finds where each one's pairs start; rowOf: per entry, its row.
  void GroupByColumn(const Jacobian& jacobian, const WorkVector<int>& rowOf);
  // Puts the lower triangle planned in the rows' own order, column j's rows
  // inner[outer[j] .. outer[j + 1]], into the fill-reducing order; gives where each of its
  // values lies in the matrix's values.
  WorkVector<int> Reorder(const WorkVector<int>& outer, const WorkVector<int>& inner);

  int rows_ = 0;
  uint64_t planned_ = 0;  // the pattern number planned for
  // The entries of column c, rows never decreasing: byColumn_[columnStart_[c] ..
  // columnStart_[c + 1]]. Entry b pairs with those from byColumn_[pairsFrom_[b]] on: the
  // entries a of its column with row(a) >= row(b), each pair adding a W b to value
  // (row(a), row(b)), which lies at the next place of pairTarget_ when the entries b are
  // taken in order.
  WorkVector<int> columnStart_;
  WorkVector<int> byColumn_;
  WorkVector<int> pairsFrom_;
  WorkVector<int> pairTarget_;
  WorkVector<int> diagonal_;   // per row: where its diagonal value is
  WorkVector<int> place_;      // per Jacobian row: its place in the matrix's order
  WorkVector<double> undampedDiagonal_;  // the matrix's values are J W Jᵀ but on the diagonal
  double largest_ = 0.0;
  int plans_ = 0;
  Eigen::SparseMatrix<double> matrix_;
};

}  // namespace solvekit
