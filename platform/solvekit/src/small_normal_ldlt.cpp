#include "small_normal_ldlt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace solvekit {

void SmallNormalLDLT::Prepare(const Jacobian& jacobian, int columns, const WorkVector<double>& weights) {
  if (jacobian.Pattern() == 0 || jacobian.Pattern() != analysed_) {
    rows_ = static_cast<int>(jacobian.Rows());
    order_.resize(static_cast<size_t>(rows_));
    place_.resize(static_cast<size_t>(rows_));
    std::iota(order_.begin(), order_.end(), 0);
    GroupByColumn(jacobian, columns);  // by the rows themselves, for the order
    Order(columns);
    GroupByColumn(jacobian, columns);
    Analyse(jacobian);
    analysed_ = jacobian.Pattern();
  }
  const WorkVector<int>& rowStart = jacobian.RowStart();
  const WorkVector<int>& column = jacobian.Columns();
  const WorkVector<double>& slope = jacobian.Values();
  largest_ = 0.0;
  for (int r = 0; r < rows_; ++r) {
    double diagonal = 0.0;
    for (int b = rowStart[r]; b < rowStart[r + 1]; ++b) {
      const double s = slope[b] * weights[column[b]];
      for (int a = rowStart[r]; a < rowStart[r + 1]; ++a)
        if (column[a] == column[b]) diagonal += slope[a] * s;
    }
    largest_ = std::max(largest_, std::abs(diagonal));
  }
}

// A column's entries are filled in by the places of their rows; each start then stands at
// its column's end, and moves back one column.
void SmallNormalLDLT::GroupByColumn(const Jacobian& jacobian, int columns) {
  const WorkVector<int>& rowStart = jacobian.RowStart();
  const WorkVector<int>& column = jacobian.Columns();
  columnStart_.assign(static_cast<size_t>(columns) + 1, 0);
  for (const int c : column) ++columnStart_[c + 1];
  std::partial_sum(columnStart_.begin(), columnStart_.end(), columnStart_.begin());
  entry_.resize(column.size());
  entryPlace_.resize(column.size());
  for (int k = 0; k < rows_; ++k) {
    const int r = order_[k];
    for (int b = rowStart[r]; b < rowStart[r + 1]; ++b) {
      const int q = columnStart_[column[b]]++;
      entry_[q] = b;
      entryPlace_[q] = static_cast<Place>(k);
    }
  }
  std::copy_backward(columnStart_.begin(), columnStart_.end() - 1, columnStart_.end());
  columnStart_[0] = 0;
}

// Two rows meet where they share a column. Each step takes the row of fewest neighbours
// left (the first of them), whose neighbours then all meet one another. The rows left are
// counted by degree, and no row before scanFrom has the fewest: each step finds its row
// from the last step's, without looking at every row.
void SmallNormalLDLT::Order(int columns) {
  const auto m = static_cast<size_t>(rows_);
  const size_t words = (m + 63) / 64;
  WorkVector<uint64_t> meets(m * words, 0);
  WorkVector<int> degree(m, 0);  // of a row left; -1 for a row taken
  const auto join = [&](int i, int j) {
    uint64_t& word = meets[static_cast<size_t>(i) * words + static_cast<size_t>(j) / 64];
    const uint64_t bit = uint64_t{1} << (j % 64);
    if (!(word & bit)) ++degree[i];
    word |= bit;
  };
  for (int c = 0; c < columns; ++c)
    for (int q = columnStart_[c]; q < columnStart_[c + 1]; ++q)
      for (int p = q + 1; p < columnStart_[c + 1]; ++p)
        if (entryPlace_[p] != entryPlace_[q]) {
          join(entryPlace_[p], entryPlace_[q]);
          join(entryPlace_[q], entryPlace_[p]);
        }
  WorkVector<uint64_t> left(words, ~uint64_t{0});
  if (m % 64) left.back() = (uint64_t{1} << (m % 64)) - 1;
  WorkVector<int> ofDegree(m, 0);  // rows left of each degree (at most m - 1)
  int fewest = rows_;
  for (const int d : degree) {
    ++ofDegree[d];
    fewest = std::min(fewest, d);
  }
  int scanFrom = 0;
  for (int k = 0; k < rows_; ++k) {
    for (; ofDegree[fewest] == 0; ++fewest) scanFrom = 0;
    const int best = static_cast<int>(std::find(degree.begin() + scanFrom, degree.end(), fewest) - degree.begin());
    order_[k] = static_cast<Place>(best);
    place_[best] = static_cast<Place>(k);
    --ofDegree[fewest];
    degree[best] = -1;
    scanFrom = best + 1;
    left[static_cast<size_t>(best) / 64] &= ~(uint64_t{1} << (best % 64));
    const uint64_t* from = &meets[static_cast<size_t>(best) * words];
    for (size_t w = 0; w < words; ++w)
      for (uint64_t bits = from[w] & left[w]; bits; bits &= bits - 1) {
        const int j = static_cast<int>(w * 64) + std::countr_zero(bits);
        uint64_t* to = &meets[static_cast<size_t>(j) * words];
        // Its neighbours left: less the row taken, with that row's it did not meet.
        int d = degree[j] - 1;
        for (size_t v = 0; v < words; ++v) {
          uint64_t added = from[v] & ~to[v] & left[v];
          if (v == static_cast<size_t>(j) / 64) added &= ~(uint64_t{1} << (j % 64));
          to[v] |= added;
          for (; added; added &= added - 1) ++d;  // a step adds few
        }
        --ofDegree[degree[j]];
        ++ofDegree[d];
        degree[j] = d;
        if (d < fewest) {
          fewest = d;
          scanFrom = j;
        } else if (d == fewest) {
          scanFrom = std::min(scanFrom, j);
        }
      }
  }
}

// Column k's rows above the diagonal are those of the Jacobian rows that share a column
// with row k and lie at a lower place.
void SmallNormalLDLT::Analyse(const Jacobian& jacobian) {
  const auto m = static_cast<size_t>(rows_);
  parent_.resize(m);
  count_.resize(m);
  mark_.resize(m);
  pattern_.resize(m);
  pivot_.resize(m);
  sum_.assign(m, 0.0);
  start_.resize(m + 1);
  const WorkVector<int>& rowStart = jacobian.RowStart();
  const WorkVector<int>& column = jacobian.Columns();
  for (int k = 0; k < rows_; ++k) {
    const auto place = static_cast<Place>(k);
    parent_[k] = kNoPlace;
    mark_[k] = place;
    count_[k] = 0;
    const int r = order_[k];
    for (int b = rowStart[r]; b < rowStart[r + 1]; ++b) {
      const int c = column[b];
      for (int q = columnStart_[c]; q < columnStart_[c + 1] && entryPlace_[q] < k; ++q)
        for (int i = entryPlace_[q]; mark_[i] != k; i = parent_[i]) {
          if (parent_[i] == kNoPlace) parent_[i] = place;
          ++count_[i];
          mark_[i] = place;
        }
    }
  }
  start_[0] = 0;
  for (size_t k = 0; k < m; ++k) start_[k + 1] = start_[k] + count_[k];
  lowerRow_.resize(static_cast<size_t>(start_[m]));
  lower_.resize(static_cast<size_t>(start_[m]));
}

// Row k of the factor by a sparse triangular solve over the rows its column of J W Jᵀ
// reaches in the elimination tree.
bool SmallNormalLDLT::Factorize(const Jacobian& jacobian, const WorkVector<double>& weights, double damping) {
  const int* rowStart = jacobian.RowStart().data();
  const int* column = jacobian.Columns().data();
  const double* slope = jacobian.Values().data();
  for (int k = 0; k < rows_; ++k) {
    const auto place = static_cast<Place>(k);
    int top = rows_;
    mark_[k] = place;
    count_[k] = 0;
    const int r = order_[k];
    for (int b = rowStart[r]; b < rowStart[r + 1]; ++b) {
      const int c = column[b];
      const double s = slope[b] * weights[c];
      for (int q = columnStart_[c]; q < columnStart_[c + 1] && entryPlace_[q] <= k; ++q) {
        int i = entryPlace_[q];
        sum_[i] += slope[entry_[q]] * s;
        int length = 0;
        for (; mark_[i] != k; i = parent_[i]) {
          pattern_[length++] = static_cast<Place>(i);
          mark_[i] = place;
        }
        while (length > 0) pattern_[--top] = pattern_[--length];
      }
    }
    double d = sum_[k] + damping;
    sum_[k] = 0.0;
    for (; top < rows_; ++top) {
      const int i = pattern_[top];
      const double yi = sum_[i];
      sum_[i] = 0.0;
      const double l = yi / pivot_[i];
      const int end = start_[i] + count_[i];
      for (int p = start_[i]; p < end; ++p) sum_[lowerRow_[p]] -= lower_[p] * yi;
      d -= l * yi;
      lowerRow_[end] = place;
      lower_[end] = l;
      ++count_[i];
    }
    pivot_[k] = d;
    if (d == 0.0) return false;
  }
  return true;
}

void SmallNormalLDLT::SolveNegated(const WorkDenseVector& v, WorkDenseVector& x) {
  for (int r = 0; r < rows_; ++r) sum_[place_[r]] = -v[r];
  for (int j = 0; j < rows_; ++j)
    if (const double t = sum_[j]; t != 0.0)
      for (int p = start_[j]; p < start_[j + 1]; ++p) sum_[lowerRow_[p]] -= t * lower_[p];
  for (int j = 0; j < rows_; ++j) sum_[j] /= pivot_[j];
  for (int j = rows_ - 1; j >= 0; --j) {
    double t = sum_[j];
    for (int p = start_[j]; p < start_[j + 1]; ++p) t -= lower_[p] * sum_[lowerRow_[p]];
    sum_[j] = t;
  }
  x.Resize(static_cast<Eigen::Index>(rows_));
  for (int r = 0; r < rows_; ++r) x[r] = sum_[place_[r]];
  std::fill(sum_.begin(), sum_.end(), 0.0);
}

}  // namespace solvekit
