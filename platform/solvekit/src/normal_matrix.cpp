#include "normal_matrix.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace solvekit {

bool NormalMatrix::SameStructure(const std::vector<Entry>& jacobian, Eigen::Index rows) const {
  if (rows != rows_ || jacobian.size() != structure_.size()) return false;
  for (size_t i = 0; i < jacobian.size(); ++i)
    if (jacobian[i].row() != structure_[i].first || jacobian[i].col() != structure_[i].second) return false;
  return true;
}

// Two entries of one column, in rows i >= j, add to the value (i, j). Every row has its
// diagonal, so the damping always has a place.
void NormalMatrix::Plan(const std::vector<Entry>& jacobian, Eigen::Index rows) {
  rows_ = rows;
  structure_.clear();
  int columns = 0;
  for (const Entry& e : jacobian) {
    structure_.emplace_back(e.row(), e.col());
    columns = std::max(columns, e.col() + 1);
  }
  std::vector<int> columnStart(static_cast<size_t>(columns) + 1, 0);
  for (const Entry& e : jacobian) ++columnStart[e.col() + 1];
  for (int c = 0; c < columns; ++c) columnStart[c + 1] += columnStart[c];
  std::vector<int> byColumn(jacobian.size());
  std::vector<int> next(columnStart.begin(), columnStart.end() - 1);
  for (int i = 0; i < static_cast<int>(jacobian.size()); ++i) byColumn[next[jacobian[i].col()]++] = i;

  // Pairs as (column of the normal matrix, row of it, a, b), then sorted into its pattern.
  struct Pair {
    int column, row, a, b;
  };
  std::vector<Pair> pairs;
  for (Eigen::Index r = 0; r < rows; ++r) pairs.push_back({static_cast<int>(r), static_cast<int>(r), -1, -1});
  for (int c = 0; c < columns; ++c)
    for (int p = columnStart[c]; p < columnStart[c + 1]; ++p)
      for (int q = columnStart[c]; q < columnStart[c + 1]; ++q) {
        const int a = byColumn[p], b = byColumn[q];
        if (jacobian[a].row() >= jacobian[b].row()) pairs.push_back({jacobian[b].row(), jacobian[a].row(), a, b});
      }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
    return std::tie(x.column, x.row, x.a, x.b) < std::tie(y.column, y.row, y.a, y.b);
  });

  std::vector<int> outer(static_cast<size_t>(rows) + 1, 0);
  std::vector<int> inner;
  products_.clear();
  diagonal_.assign(static_cast<size_t>(rows), -1);
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    if (i == 0 || p.column != pairs[i - 1].column || p.row != pairs[i - 1].row) {
      inner.push_back(p.row);
      ++outer[p.column + 1];
      if (p.row == p.column) diagonal_[p.row] = static_cast<int>(inner.size()) - 1;
    }
    if (p.a >= 0) products_.push_back({static_cast<int>(inner.size()) - 1, p.a, p.b});
  }
  for (Eigen::Index c = 0; c < rows; ++c) outer[c + 1] += outer[c];
  matrix_ = Eigen::SparseMatrix<double>(rows, rows);
  matrix_.resizeNonZeros(static_cast<Eigen::Index>(inner.size()));
  std::copy(outer.begin(), outer.end(), matrix_.outerIndexPtr());
  std::copy(inner.begin(), inner.end(), matrix_.innerIndexPtr());
  undamped_.assign(inner.size(), 0.0);
}

void NormalMatrix::Assemble(const std::vector<Entry>& jacobian, Eigen::Index rows, const std::vector<double>& weights) {
  if (!SameStructure(jacobian, rows)) Plan(jacobian, rows);
  std::fill(undamped_.begin(), undamped_.end(), 0.0);
  for (const Product& p : products_) {
    const Entry& a = jacobian[p.a];
    undamped_[p.value] += a.value() * weights[a.col()] * jacobian[p.b].value();
  }
  largest_ = 0.0;
  for (double v : undamped_) largest_ = std::max(largest_, std::abs(v));
}

const Eigen::SparseMatrix<double>& NormalMatrix::Damped(double damping) {
  std::copy(undamped_.begin(), undamped_.end(), matrix_.valuePtr());
  for (int d : diagonal_) matrix_.valuePtr()[d] += damping;
  return matrix_;
}

}  // namespace solvekit
