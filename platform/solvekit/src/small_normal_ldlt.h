// The damped normal matrix J W Jᵀ + λI of a small component's step, factorised as LDLᵀ
// straight from the Jacobian, with no matrix of its own: each column of the normal matrix is
// summed from the Jacobian's entries as the factorisation reaches it. Its rows are put in a
// minimum degree order, found on a bit matrix of which rows meet (a small component has few
// enough rows for that), and the factor's pattern is worked out once for a Jacobian of a
// given pattern number: the steps of a solve, and the solves of a drag, then only sum,
// factorise and substitute. Everything it keeps lies on the work heap, and its code is a
// small part of the general path's (the normal matrix's plan, its ordering and the library's
// factorisation), which a process's first solve of a small sketch would otherwise run for
// the first time.
#pragma once

#include <cstdint>

#include "jacobian.h"
#include "solvekit/work_allocator.h"
#include "work_dense_vector.h"

namespace solvekit {

class SmallNormalLDLT {
 public:
  // A row's place in the order, and the rows the factor works over, fit in a byte: a small
  // component's tables then take a page or two fewer, each a fault in a first solve.
  using Place = uint8_t;
  static constexpr Place kNoPlace = 255;
  // The most Jacobian rows it factorises: one place is left for none.
  static constexpr int kMostRows = kNoPlace;

  // The order and the factor's pattern for the Jacobian's pattern, over columns columns of
  // weights, worked out again only for another pattern number; then the largest magnitude.
  void Prepare(const Jacobian& jacobian, int columns, const WorkVector<double>& weights);
  // The largest magnitude in J W Jᵀ: on its diagonal, as the matrix is positive semidefinite.
  double Largest() const { return largest_; }
  // Factorises J W Jᵀ + damping I; false when a pivot is zero.
  bool Factorize(const Jacobian& jacobian, const WorkVector<double>& weights, double damping);
  // The solution of the factorised matrix times x = -v, over the Jacobian's rows.
  void SolveNegated(const WorkDenseVector& v, WorkDenseVector& x);

 private:
  // Orders the rows by minimum degree: order_[k] is the row at place k, place_ its inverse.
  void Order(int columns);
  // Each column's entries by the places of their rows (order_).
  void GroupByColumn(const Jacobian& jacobian, int columns);
  // The elimination tree and the count of each of the factor's columns, then its room.
  void Analyse(const Jacobian& jacobian);

  uint64_t analysed_ = 0;  // the pattern number the order and the factor's pattern are for
  int rows_ = 0;
  double largest_ = 0.0;
  WorkVector<Place> order_;
  WorkVector<Place> place_;
  // The entries of column c, their rows' places increasing: entry_[columnStart_[c] ..
  // columnStart_[c + 1]], the places in entryPlace_.
  WorkVector<int> columnStart_;
  WorkVector<int> entry_;
  WorkVector<Place> entryPlace_;
  // The factor: unit lower triangle by columns, and D.
  WorkVector<Place> parent_;  // per place: the next in the elimination tree, or kNoPlace
  WorkVector<Place> count_;   // per place: the entries of its column filled so far
  WorkVector<int> start_;
  WorkVector<Place> lowerRow_;
  WorkVector<double> lower_;
  WorkVector<double> pivot_;
  // Working rows of the factorisation.
  WorkVector<double> sum_;
  WorkVector<Place> pattern_;
  WorkVector<Place> mark_;
};

}  // namespace solvekit
