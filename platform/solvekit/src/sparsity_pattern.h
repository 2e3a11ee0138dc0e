// The non-zero structure of a sparse matrix, kept with a symbolic analysis so that a
// factorisation reuses the analysis only for a matrix of exactly the structure it was made
// for (entries that happen to be zero are part of the structure or not at the whim of the
// arithmetic, so their count alone says nothing).
#pragma once

#include <algorithm>
#include <vector>

#include <Eigen/SparseCore>

namespace solvekit {

class SparsityPattern {
 public:
  bool Matches(const Eigen::SparseMatrix<double>& m) const {
    return m.isCompressed() && m.rows() == rows_ && outer_.size() == static_cast<size_t>(m.outerSize()) + 1 &&
           std::equal(outer_.begin(), outer_.end(), m.outerIndexPtr()) &&
           static_cast<size_t>(m.nonZeros()) == inner_.size() &&
           std::equal(inner_.begin(), inner_.end(), m.innerIndexPtr());
  }
  void Take(const Eigen::SparseMatrix<double>& m) {
    rows_ = m.rows();
    outer_.assign(m.outerIndexPtr(), m.outerIndexPtr() + m.outerSize() + 1);
    inner_.assign(m.innerIndexPtr(), m.innerIndexPtr() + m.nonZeros());
  }

 private:
  Eigen::Index rows_ = -1;
  std::vector<int> outer_;
  std::vector<int> inner_;
};

}  // namespace solvekit
