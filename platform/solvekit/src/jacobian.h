// The Jacobian of a component's active rows over its columns, row by row: row r's entries
// are RowStart()[r] .. RowStart()[r + 1], entry k in column Columns()[k] with the slope
// Values()[k] (a column may come twice in a row: the two add). Its pattern (row starts and
// columns) has a number: two Jacobians whose numbers are equal have equal patterns, so what
// was planned for one serves the other without comparing them.
#pragma once

#include <cstddef>
#include <cstdint>

#include <Eigen/Core>

#include "solvekit/work_allocator.h"

namespace solvekit {

class Jacobian {
 public:
  const WorkVector<int>& RowStart() const { return rowStart_; }
  const WorkVector<int>& Columns() const { return columns_; }
  const WorkVector<double>& Values() const { return values_; }
  uint64_t Pattern() const { return pattern_; }
  Eigen::Index Rows() const { return rowStart_.empty() ? 0 : static_cast<Eigen::Index>(rowStart_.size()) - 1; }

  // Fills it anew with rows rows of about entries entries in all: Add each row's entries,
  // then EndRow, and End after the last. Its pattern keeps like's number when it comes out
  // like's (like may be this Jacobian as it was); until End it has no number.
  void Begin(size_t rows, size_t entries, const Jacobian* like);
  void Add(int column, double value) {
    // A shape's slopes by differences leave out the parameters that do not move its point
    // at the values of the start, which a later step may move: the room grows then.
    if (entry_ == values_.size()) Grow();
    same_ = same_ && entry_ < likeEntries_ && like_->columns_[entry_] == column;
    columns_[entry_] = column;
    values_[entry_++] = value;
  }
  void EndRow() {
    ++row_;
    same_ = same_ && like_->rowStart_[row_] == static_cast<int>(entry_);
    rowStart_[row_] = static_cast<int>(entry_);
  }
  void End();

 private:
  void Grow();

  WorkVector<int> rowStart_;
  WorkVector<int> columns_;
  WorkVector<double> values_;
  uint64_t pattern_ = 0;  // 0: none
  // While it is filled: what it is compared with, and where it is.
  const Jacobian* like_ = nullptr;
  size_t likeEntries_ = 0;
  uint64_t likePattern_ = 0;
  bool same_ = false;
  size_t entry_ = 0;
  size_t row_ = 0;
};

}  // namespace solvekit
