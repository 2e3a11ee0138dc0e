/*
 * Fills a Jacobian row by row and checks each entry against an earlier one as it goes, so an
 * unchanged pattern keeps its number and any difference gets a new one. Begin comes first; End
 * trims the arrays to what was added.
 */
#include "jacobian.h"

#include <algorithm>
#include <atomic>

#include "fresh_pages.h"

namespace solvekit {
namespace {

uint64_t NewPattern() {
  static std::atomic<uint64_t> last{0};
  // Counts from 1, since 0 stands for no pattern.
  return ++last;
}

}  // namespace

// Each entry is compared with like's before it is written over: like may be this Jacobian.
void Jacobian::Begin(size_t rows, size_t entries, const Jacobian* like) {
  like_ = like;
  likeEntries_ = like ? like->columns_.size() : 0;
  likePattern_ = like ? like->pattern_ : 0;
  same_ = likePattern_ != 0 && like->Rows() == static_cast<Eigen::Index>(rows);
  pattern_ = 0;
  entry_ = 0;
  row_ = 0;
  ReserveMapped(columns_, entries);
  ReserveMapped(values_, entries);
  ReserveMapped(rowStart_, rows + 1);
  // Not shrunk yet: when like is this Jacobian, its old columns are still to be compared.
  columns_.resize(std::max(columns_.size(), entries));
  values_.resize(entries);
  rowStart_.resize(rows + 1);
  rowStart_[0] = 0;
}

void Jacobian::Grow() {
  const size_t room = std::max<size_t>(2 * values_.size(), 16);
  ReserveMapped(columns_, room);
  ReserveMapped(values_, room);
  columns_.resize(std::max(columns_.size(), room));
  values_.resize(room);
}

void Jacobian::End() {
  columns_.resize(entry_);
  values_.resize(entry_);
  pattern_ = same_ && entry_ == likeEntries_ ? likePattern_ : NewPattern();
  like_ = nullptr;
}

}  // namespace solvekit
