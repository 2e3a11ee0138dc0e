#include "normal_matrix.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <Eigen/OrderingMethods>

#include "fresh_pages.h"

namespace solvekit {

void NormalMatrix::GroupByColumn(const Jacobian& jacobian, const WorkVector<int>& rowOf) {
  const auto columns = static_cast<int>(columnStart_.size()) - 1;
  const size_t entries = jacobian.Columns().size();
  for (int c = 0; c < columns; ++c) columnStart_[c + 1] += columnStart_[c];
  ReserveMapped(byColumn_, entries);
  ReserveMapped(pairsFrom_, entries);
  byColumn_.resize(entries);
  pairsFrom_.resize(entries);
  WorkVector<int> next = MappedVector<WorkVector<int>>(columnStart_.begin(), columnStart_.end() - 1);
  for (int e = 0; e < static_cast<int>(entries); ++e) byColumn_[next[jacobian.Columns()[e]]++] = e;
  for (int c = 0; c < columns; ++c) {
    int run = columnStart_[c];  // where the entries of the current row start
    for (int q = columnStart_[c]; q < columnStart_[c + 1]; ++q) {
      if (rowOf[byColumn_[q]] != rowOf[byColumn_[run]]) run = q;
      pairsFrom_[byColumn_[q]] = run;
    }
  }
}

// Column j of the normal matrix (row j of J) meets row i >= j wherever the two rows share
// a column of J. Every row has its diagonal, so the damping always has a place.
void NormalMatrix::Plan(const Jacobian& jacobian) {
  const auto m = static_cast<int>(jacobian.Rows());
  const WorkVector<int>& rowStart = jacobian.RowStart();
  const WorkVector<int>& columns = jacobian.Columns();
  rows_ = m;
  const int columnCount = columns.empty() ? 0 : *std::max_element(columns.begin(), columns.end()) + 1;
  columnStart_.assign(static_cast<size_t>(columnCount) + 1, 0);
  for (const int c : columns) ++columnStart_[c + 1];
  KeepRoom(columns.size(), m);
  WorkVector<int> rowOf;
  ReserveMapped(rowOf, columns.size());
  for (int j = 0; j < m; ++j) rowOf.insert(rowOf.end(), rowStart[j + 1] - rowStart[j], j);
  GroupByColumn(jacobian, rowOf);
  size_t pairs = 0;
  for (size_t b = 0; b < columns.size(); ++b)
    pairs += static_cast<size_t>(columnStart_[columns[b] + 1] - pairsFrom_[b]);
  // The lower triangle in the rows' own order: column j's rows (ascending, the diagonal
  // first) are inner[outer[j] .. outer[j + 1]].
  WorkVector<int> outer = MappedVector<WorkVector<int>>(static_cast<size_t>(m) + 1, 0);
  WorkVector<int> inner;
  ReserveInHugePages(inner, pairs + static_cast<size_t>(m));  // the diagonal and one value per pair at most
  WorkVector<int> seen = MappedVector<WorkVector<int>>(static_cast<size_t>(m), -1);  // per row: the last column it was met in
  for (int j = 0; j < m; ++j) {
    const auto first = static_cast<std::ptrdiff_t>(inner.size());
    inner.push_back(j);
    seen[j] = j;
    for (int b = rowStart[j]; b < rowStart[j + 1]; ++b) {
      const int c = columns[b];
      for (int q = pairsFrom_[b]; q < columnStart_[c + 1]; ++q) {
        const int i = rowOf[byColumn_[q]];
        if (seen[i] == j) continue;
        seen[i] = j;
        inner.push_back(i);
      }
    }
    std::sort(inner.begin() + first + 1, inner.end());  // the diagonal, the least, stays first
    outer[j + 1] = static_cast<int>(inner.size());
  }
  const WorkVector<int> valueAt = Reorder(outer, inner);
  // Where each pair adds, in the order Assemble meets them.
  ReserveMapped(pairTarget_, pairs);
  pairTarget_.resize(pairs);
  WorkVector<int>& target = seen;  // per row: where its value in the column at hand lies
  size_t pair = 0;
  for (int j = 0; j < m; ++j) {
    for (int k = outer[j]; k < outer[j + 1]; ++k) target[inner[k]] = valueAt[k];
    for (int b = rowStart[j]; b < rowStart[j + 1]; ++b) {
      const int c = columns[b];
      for (int q = pairsFrom_[b]; q < columnStart_[c + 1]; ++q) pairTarget_[pair++] = target[rowOf[byColumn_[q]]];
    }
  }
  assert(pair == pairs);
  undampedDiagonal_.resize(static_cast<size_t>(m));
  planned_ = jacobian.Pattern();
  ++plans_;
}

// Taken before the plan's working lists: those, given back in the order opposite to their
// taking once the plan is made, then leave the work heap's room free for the solve's next
// buffers. Each entry pairs with itself and those below it in its column, but where a column
// comes twice in a row.
void NormalMatrix::KeepRoom(size_t entries, int rows) {
  size_t pairs = 0;
  for (size_t c = 0; c + 1 < columnStart_.size(); ++c) {
    const auto n = static_cast<size_t>(columnStart_[c + 1]);
    pairs += n * (n + 1) / 2;
  }
  ReserveMapped(byColumn_, entries);
  ReserveMapped(pairsFrom_, entries);
  ReserveMapped(pairTarget_, pairs);
  ReserveMapped(place_, static_cast<size_t>(rows));
  ReserveMapped(diagonal_, static_cast<size_t>(rows));
  ReserveMapped(undampedDiagonal_, static_cast<size_t>(rows));
}

namespace {

// The symmetric pattern whose lower triangle is given, whole, one byte per entry, with the
// room the minimum degree ordering grows its quotient graph into already reserved. A
// column's rows are in the order a self-adjoint view of the lower triangle copies them.
Eigen::SparseMatrix<signed char> WholePattern(const WorkVector<int>& outer, const WorkVector<int>& inner) {
  const auto m = static_cast<int>(outer.size()) - 1;
  WorkVector<int> next = MappedVector<WorkVector<int>>(static_cast<size_t>(m), 0);
  for (int j = 0; j < m; ++j)
    for (int q = outer[j]; q < outer[j + 1]; ++q) {
      ++next[j];
      if (inner[q] != j) ++next[inner[q]];
    }
  const int nonZeros = 2 * static_cast<int>(inner.size()) - m;
  Eigen::SparseMatrix<signed char> whole(m, m);
  const int room = nonZeros + nonZeros / 5 + 2 * m;
  whole.reserve(room);
  whole.resizeNonZeros(nonZeros);
  MapForWriting(whole.innerIndexPtr(), static_cast<size_t>(room) * sizeof(int));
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
Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> MinimumDegreeOrder(const WorkVector<int>& outer,
                                                                                const WorkVector<int>& inner) {
  Eigen::SparseMatrix<signed char> whole = WholePattern(outer, inner);
  Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order;
  Eigen::internal::minimum_degree_ordering(whole, order);
  return order;
}

}  // namespace

// Entry (i, j) of the lower triangle goes to (place(i), place(j)), kept above the diagonal.
WorkVector<int> NormalMatrix::Reorder(const WorkVector<int>& outer, const WorkVector<int>& inner) {
  const auto m = static_cast<int>(outer.size()) - 1;
  const auto nonZeros = static_cast<Eigen::Index>(inner.size());
  WorkVector<int> valueAt;  // the caller's, taken before the lists given back here
  ReserveMapped(valueAt, inner.size());
  const Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> byPlace = MinimumDegreeOrder(outer, inner);
  ReserveMapped(place_, static_cast<size_t>(m));
  place_.resize(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) place_[byPlace.indices()[k]] = k;

  // Each entry of the upper triangle goes to its column by a count; a column's few rows are
  // then sorted in place, with no copy of the whole pattern per key.
  WorkVector<int> start = MappedVector<WorkVector<int>>(static_cast<size_t>(m) + 1, 0);
  for (int j = 0; j < m; ++j)
    for (int q = outer[j]; q < outer[j + 1]; ++q) ++start[std::max(place_[inner[q]], place_[j]) + 1];
  for (int c = 0; c < m; ++c) start[c + 1] += start[c];
  WorkVector<std::pair<int, int>> slots;  // (row, entry of the lower pattern)
  ReserveMapped(slots, inner.size());
  slots.resize(inner.size());
  WorkVector<int> next = MappedVector<WorkVector<int>>(start.begin(), start.end() - 1);
  for (int j = 0; j < m; ++j)
    for (int q = outer[j]; q < outer[j + 1]; ++q) {
      const int a = place_[inner[q]], b = place_[j];
      slots[next[std::max(a, b)]++] = {std::min(a, b), q};
    }
  matrix_ = Eigen::SparseMatrix<double>(m, m);
  matrix_.resizeNonZeros(nonZeros);
  MapForWriting(matrix_.valuePtr(), static_cast<size_t>(nonZeros) * sizeof(double));
  MapForWriting(matrix_.innerIndexPtr(), static_cast<size_t>(nonZeros) * sizeof(int));
  std::copy(start.begin(), start.end(), matrix_.outerIndexPtr());
  valueAt.resize(inner.size());
  for (int c = 0; c < m; ++c) {
    std::sort(slots.begin() + start[c], slots.begin() + start[c + 1]);
    for (int k = start[c]; k < start[c + 1]; ++k) {
      matrix_.innerIndexPtr()[k] = slots[k].first;
      valueAt[slots[k].second] = k;
    }
  }
  ReserveMapped(diagonal_, static_cast<size_t>(m));
  diagonal_.resize(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j) diagonal_[j] = valueAt[outer[j]];
  return valueAt;
}

void NormalMatrix::Ordered(const WorkDenseVector& v, WorkDenseVector& ordered) const {
  ordered.Resize(v.size());
  for (Eigen::Index i = 0; i < v.size(); ++i) ordered[place_[i]] = v[i];
}

void NormalMatrix::Unordered(const WorkDenseVector& v, WorkDenseVector& unordered) const {
  unordered.Resize(v.size());
  for (Eigen::Index i = 0; i < v.size(); ++i) unordered[i] = v[place_[i]];
}

// Each value's pairs add in one fixed order: by its column's entries, then down the
// shared column of J.
void NormalMatrix::Assemble(const Jacobian& jacobian, const WorkVector<double>& weights) {
  if (jacobian.Pattern() == 0 || jacobian.Pattern() != planned_) Plan(jacobian);
  double* values = matrix_.valuePtr();
  const Eigen::Index count = matrix_.nonZeros();
  std::fill(values, values + count, 0.0);
  const int* target = pairTarget_.data();
  const int* byColumn = byColumn_.data();
  const int* columnEnd = columnStart_.data() + 1;
  const int* columns = jacobian.Columns().data();
  const int* pairsFrom = pairsFrom_.data();
  const double* weight = weights.data();
  const double* slopes = jacobian.Values().data();
  const auto size = static_cast<int>(jacobian.Values().size());
  for (int b = 0; b < size; ++b) {  // row by row
    const int c = columns[b];
    const double w = weight[c], slope = slopes[b];
    for (const int *a = byColumn + pairsFrom[b], *end = byColumn + columnEnd[c]; a != end; ++a, ++target)
      values[*target] += slopes[*a] * w * slope;
  }
  largest_ = 0.0;
  for (Eigen::Index k = 0; k < count; ++k) largest_ = std::max(largest_, std::abs(values[k]));
  for (int j = 0; j < rows_; ++j) undampedDiagonal_[j] = values[diagonal_[j]];
}

const Eigen::SparseMatrix<double>& NormalMatrix::Damped(double damping) {
  for (int j = 0; j < rows_; ++j) matrix_.valuePtr()[diagonal_[j]] = undampedDiagonal_[j] + damping;
  return matrix_;
}

}  // namespace solvekit
