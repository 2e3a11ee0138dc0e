#include "normal_matrix.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <Eigen/OrderingMethods>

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
  template <typename Entry, typename Key>
  NormalGroups(const std::vector<Entry>& entries, int keys, Key key)
      : start(static_cast<size_t>(keys) + 1, 0), order(entries.size()) {
    for (const auto& e : entries) ++start[key(e) + 1];
    for (int k = 0; k < keys; ++k) start[k + 1] += start[k];
    std::vector<int> next(start.begin(), start.end() - 1);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) order[next[key(entries[i])]++] = i;
  }
};

// The products of a plan: the ordered pairs of entries (a, b) of one column of J with
// row(a) >= row(b). A column of k entries has k (k + 1) / 2 of them, and one more for each
// pair of its entries on one row (a duplicate pairs with it both ways).
size_t ProductCount(const std::vector<NormalMatrix::Entry>& jacobian, const NormalGroups& byColumn, int rows) {
  std::vector<int> column(static_cast<size_t>(rows), -1);  // per row: the last column it was met in
  std::vector<int> onRow(static_cast<size_t>(rows), 0);    // and its entries met there so far
  size_t count = 0;
  const auto columns = static_cast<int>(byColumn.start.size()) - 1;
  for (int c = 0; c < columns; ++c) {
    const auto k = static_cast<size_t>(byColumn.start[c + 1] - byColumn.start[c]);
    count += k * (k + 1) / 2;
    for (int q = byColumn.start[c]; q < byColumn.start[c + 1]; ++q) {
      const int i = jacobian[byColumn.order[q]].row();
      if (column[i] != c) {
        column[i] = c;
        onRow[i] = 0;
      }
      count += static_cast<size_t>(onRow[i]++);
    }
  }
  return count;
}

}  // namespace

// Column j of the normal matrix (row j of J) meets row i >= j wherever the two rows share
// a column of J; each such pair of entries adds to the value (i, j). Every row has its
// diagonal, so the damping always has a place. Every array is sized once by a count and
// filled in place.
void NormalMatrix::Plan(const std::vector<Entry>& jacobian, Eigen::Index rows) {
  rows_ = rows;
  const auto m = static_cast<int>(rows);
  structure_.resize(jacobian.size());
  int columns = 0;
  for (size_t k = 0; k < jacobian.size(); ++k) {
    structure_[k] = {jacobian[k].row(), jacobian[k].col()};
    columns = std::max(columns, jacobian[k].col() + 1);
  }
  const NormalGroups byColumn(jacobian, columns, [](const Entry& e) { return e.col(); });
  const NormalGroups byRow(jacobian, m, [](const Entry& e) { return e.row(); });
  std::vector<int> seen(static_cast<size_t>(m), -1);  // per row: the last column it was met in
  products_.resize(ProductCount(jacobian, byColumn, m));
  std::vector<int> outer(static_cast<size_t>(m) + 1, 0);
  std::vector<int> inner(products_.size() + static_cast<size_t>(m));  // no more values than that
  diagonal_.assign(static_cast<size_t>(m), -1);
  size_t values = 0, made = 0;
  for (int j = 0; j < m; ++j) {
    const size_t first = values, firstMade = made;
    inner[values++] = j;
    seen[j] = j;
    for (int p = byRow.start[j]; p < byRow.start[j + 1]; ++p) {
      const int b = byRow.order[p];
      const int c = jacobian[b].col();
      for (int q = byColumn.start[c]; q < byColumn.start[c + 1]; ++q) {
        const int a = byColumn.order[q];
        const int i = jacobian[a].row();
        if (i < j) continue;
        if (seen[i] != j) {
          seen[i] = j;
          inner[values++] = i;
        }
        products_[made++] = {i, a, b};  // its row, until the column's places are known
      }
    }
    const auto begin = inner.begin();
    std::sort(begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(values));
    // For a moment seen tells each row's place in the column, then it is cleared for the next.
    for (size_t k = first; k < values; ++k) seen[inner[k]] = static_cast<int>(k);
    diagonal_[j] = seen[j];
    for (size_t k = firstMade; k < made; ++k) products_[k].value = seen[products_[k].value];
    for (size_t k = first; k < values; ++k) seen[inner[k]] = -1;
    outer[j + 1] = static_cast<int>(values);
  }
  assert(made == products_.size());
  inner.resize(values);
  Reorder(outer, inner);
  undamped_.assign(inner.size(), 0.0);
}

namespace {

// The symmetric pattern whose lower triangle is given, whole, one byte per entry, with the
// room the minimum degree ordering grows its quotient graph into already reserved. A
// column's rows are in the order a self-adjoint view of the lower triangle copies them.
Eigen::SparseMatrix<signed char> WholePattern(const std::vector<int>& outer, const std::vector<int>& inner) {
  const auto m = static_cast<int>(outer.size()) - 1;
  std::vector<int> next(static_cast<size_t>(m), 0);
  for (int j = 0; j < m; ++j)
    for (int q = outer[j]; q < outer[j + 1]; ++q) {
      ++next[j];
      if (inner[q] != j) ++next[inner[q]];
    }
  const int nonZeros = 2 * static_cast<int>(inner.size()) - m;
  Eigen::SparseMatrix<signed char> whole(m, m);
  whole.reserve(nonZeros + nonZeros / 5 + 2 * m);
  whole.resizeNonZeros(nonZeros);
  int* start = whole.outerIndexPtr();
  start[0] = 0;
  for (int j = 0; j < m; ++j) start[j + 1] = start[j] + next[j];
  std::copy(start, start + m, next.begin());
  int* rows = whole.innerIndexPtr();
  for (int j = 0; j < m; ++j)
    for (int q = outer[j]; q < outer[j + 1]; ++q) {
      const int i = inner[q];
      rows[next[j]++] = i;
      if (i != j) rows[next[i]++] = j;
    }
  return whole;
}

// The approximate minimum degree order of that pattern. The ordering reads only the
// pattern: no values are filled or copied, and the pattern is never moved to a larger block.
Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> MinimumDegreeOrder(const std::vector<int>& outer,
                                                                                const std::vector<int>& inner) {
  Eigen::SparseMatrix<signed char> whole = WholePattern(outer, inner);
  Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order;
  Eigen::internal::minimum_degree_ordering(whole, order);
  return order;
}

}  // namespace

// Entry (i, j) of the lower triangle goes to (place(i), place(j)), kept above the diagonal.
void NormalMatrix::Reorder(const std::vector<int>& outer, const std::vector<int>& inner) {
  const auto m = static_cast<int>(outer.size()) - 1;
  const auto nonZeros = static_cast<Eigen::Index>(inner.size());
  const Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> byPlace = MinimumDegreeOrder(outer, inner);
  place_.assign(static_cast<size_t>(m), 0);
  for (int k = 0; k < m; ++k) place_[byPlace.indices()[k]] = k;

  // Each entry of the upper triangle goes to its column by a count; a column's few rows are
  // then sorted in place, with no copy of the whole pattern per key.
  std::vector<int> start(static_cast<size_t>(m) + 1, 0);
  for (int j = 0; j < m; ++j)
    for (int q = outer[j]; q < outer[j + 1]; ++q) ++start[std::max(place_[inner[q]], place_[j]) + 1];
  for (int c = 0; c < m; ++c) start[c + 1] += start[c];
  std::vector<std::pair<int, int>> slots(inner.size());  // (row, entry of the lower pattern)
  std::vector<int> next(start.begin(), start.end() - 1);
  for (int j = 0; j < m; ++j)
    for (int q = outer[j]; q < outer[j + 1]; ++q) {
      const int a = place_[inner[q]], b = place_[j];
      slots[next[std::max(a, b)]++] = {std::min(a, b), q};
    }
  matrix_ = Eigen::SparseMatrix<double>(m, m);
  matrix_.resizeNonZeros(nonZeros);
  std::copy(start.begin(), start.end(), matrix_.outerIndexPtr());
  std::vector<int> to(inner.size());
  for (int c = 0; c < m; ++c) {
    std::sort(slots.begin() + start[c], slots.begin() + start[c + 1]);
    for (int k = start[c]; k < start[c + 1]; ++k) {
      matrix_.innerIndexPtr()[k] = slots[k].first;
      to[slots[k].second] = k;
    }
  }
  for (Product& p : products_) p.value = to[p.value];
  for (int& d : diagonal_) d = to[d];
}

void NormalMatrix::Ordered(const Eigen::VectorXd& v, Eigen::VectorXd& ordered) const {
  ordered.resize(v.size());
  for (Eigen::Index i = 0; i < v.size(); ++i) ordered[place_[i]] = v[i];
}

void NormalMatrix::Unordered(const Eigen::VectorXd& v, Eigen::VectorXd& unordered) const {
  unordered.resize(v.size());
  for (Eigen::Index i = 0; i < v.size(); ++i) unordered[i] = v[place_[i]];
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
