#include "normal_matrix.h"

#include <algorithm>
#include <cmath>

namespace solvekit {

bool NormalMatrix::SameStructure(const std::vector<Entry>& jacobian, Eigen::Index rows) const {
  if (rows != rows_ || jacobian.size() != structure_.size()) return false;
  for (size_t i = 0; i < jacobian.size(); ++i)
    if (jacobian[i].row() != structure_[i].first || jacobian[i].col() != structure_[i].second) return false;
  return true;
}

namespace {

// The positions of entries grouped by key (a counting sort): group k is
// order[start[k]] .. order[start[k + 1]].
struct NormalGroups {
  std::vector<int> start;
  std::vector<int> order;
  template <typename Key>
  NormalGroups(const std::vector<Eigen::Triplet<double>>& entries, int keys, Key key)
      : start(static_cast<size_t>(keys) + 1, 0), order(entries.size()) {
    for (const auto& e : entries) ++start[key(e) + 1];
    for (int k = 0; k < keys; ++k) start[k + 1] += start[k];
    std::vector<int> next(start.begin(), start.end() - 1);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) order[next[key(entries[i])]++] = i;
  }
};

}  // namespace

// Column j of the normal matrix (row j of J) meets row i >= j wherever the two rows share
// a column of J; each such pair of entries adds to the value (i, j). Every row has its
// diagonal, so the damping always has a place.
void NormalMatrix::Plan(const std::vector<Entry>& jacobian, Eigen::Index rows) {
  rows_ = rows;
  structure_.clear();
  int columns = 0;
  for (const Entry& e : jacobian) {
    structure_.emplace_back(e.row(), e.col());
    columns = std::max(columns, e.col() + 1);
  }
  const NormalGroups byColumn(jacobian, columns, [](const Entry& e) { return e.col(); });
  const NormalGroups byRow(jacobian, static_cast<int>(rows), [](const Entry& e) { return e.row(); });

  const auto m = static_cast<int>(rows);
  std::vector<int> outer(static_cast<size_t>(m) + 1, 0);
  std::vector<int> inner;
  std::vector<int> seen(static_cast<size_t>(m), -1);  // per row: the last column it was met in
  struct Pending {
    int row, a, b;
  };
  std::vector<Pending> pending;
  products_.clear();
  diagonal_.assign(static_cast<size_t>(m), -1);
  for (int j = 0; j < m; ++j) {
    const size_t first = inner.size();
    inner.push_back(j);
    seen[j] = j;
    pending.clear();
    for (int p = byRow.start[j]; p < byRow.start[j + 1]; ++p) {
      const int b = byRow.order[p];
      const int c = jacobian[b].col();
      for (int q = byColumn.start[c]; q < byColumn.start[c + 1]; ++q) {
        const int a = byColumn.order[q];
        const int i = jacobian[a].row();
        if (i < j) continue;
        if (seen[i] != j) {
          seen[i] = j;
          inner.push_back(i);
        }
        pending.push_back({i, a, b});
      }
    }
    std::sort(inner.begin() + static_cast<std::ptrdiff_t>(first), inner.end());
    // For a moment seen tells each row's place in the column, then it is cleared for the next.
    for (size_t k = first; k < inner.size(); ++k) seen[inner[k]] = static_cast<int>(k);
    diagonal_[j] = seen[j];
    for (const Pending& p : pending) products_.push_back({seen[p.row], p.a, p.b});
    for (size_t k = first; k < inner.size(); ++k) seen[inner[k]] = -1;
    outer[j + 1] = static_cast<int>(inner.size());
  }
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
