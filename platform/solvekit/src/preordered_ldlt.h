// A sparse LDLᵀ factorisation of a matrix whose rows and columns are already in a
// fill-reducing order and of which only the upper triangle is kept. The analysis then reads
// that triangle as it stands: it neither builds the whole symmetric matrix to ask the natural
// ordering for nothing nor copies the triangle, which is all the general analysis does beyond
// the elimination tree and the column counts. The factorisation and the solves are the
// library's own.
#pragma once

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "fresh_pages.h"
#include "work_dense_vector.h"

namespace solvekit {

class PreorderedLDLT : public Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Upper, Eigen::NaturalOrdering<int>> {
 public:
  // The symbolic analysis of upper, as analyzePattern gives it for the natural order.
  void Analyse(const Eigen::SparseMatrix<double>& upper) {
    m_P.resize(0);
    m_Pinv.resize(0);
    analyzePattern_preordered(upper, true);
    const auto nonZeros = static_cast<std::size_t>(m_matrix.nonZeros());
    MapForWriting(m_matrix.valuePtr(), nonZeros * sizeof(double));
    MapForWriting(m_matrix.innerIndexPtr(), nonZeros * sizeof(int));
  }
  // The solve of the factorised matrix, v its right-hand side and then its solution: the
  // library's steps without its copy into a second vector.
  void SolveInPlace(WorkDenseVector& v) const { _solve_impl(v, v); }
};

}  // namespace solvekit
